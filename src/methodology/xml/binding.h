#pragma once

#include "platform/data/decimal.h"
#include "platform/reflect/enums.h"
#include "platform/xml/xml.h"

#include <QDateTime>

#include <optional>

// Typed views of XML elements. A view declares one member for each attribute and child, and holds no data:
//
//     struct TXMLOrder : TXMLNode
//     {
//         using TXMLNode::TXMLNode;
//         TXMLInt64 ID{this, "ID"};
//         TXMLChildren<TXMLLine> Lines{this, "Lines", "Line"};
//     };
//
//     order.ID = 5;
//     order.Lines().Add().Price = price;
//     for (const TXMLLine& line : order.Lines().All())
//         total += line.Price();
//
// Reading a value that is missing or empty never fails. Reaching a child element creates it when it is missing.

namespace quenley {

class TXMLNode
{
public:
    explicit TXMLNode(xml::Element element) : FElement(std::move(element)) {}
    TXMLNode(const TXMLNode&) = default;
    /// It could mean the view or the values.
    TXMLNode& operator=(const TXMLNode&) = delete;

    const xml::Element& Element() const { return FElement; }

private:
    xml::Element FElement;
};

/// The child elements of one name, in document order. Children of other names are passed over.
class TXMLCollectionBase : public TXMLNode
{
public:
    TXMLCollectionBase(xml::Element element, const char* itemTag) : TXMLNode(std::move(element)), FItemTag(itemTag) {}

    qsizetype Count() const { return Elements().size(); }
    /// Raises an error when there is no such item.
    void Delete(qsizetype index) const { ElementAt(index).remove(); }
    void Clear() const;

protected:
    QList<xml::Element> Elements() const { return Element().children(FItemTag); }
    xml::Element ElementAt(qsizetype index) const;
    xml::Element InsertElement(qsizetype index) const;

    const char* FItemTag;
};

template <class Item>
class TXMLCollection : public TXMLCollectionBase
{
public:
    using TXMLCollectionBase::TXMLCollectionBase;

    /// For walking them; operator[] searches each time.
    std::vector<Item> All() const
    {
        std::vector<Item> items;
        for (const xml::Element& element : Elements())
            items.emplace_back(element);
        return items;
    }

    Item operator[](qsizetype index) const { return Item(ElementAt(index)); }
    Item Add() const { return Created(Element().appendChild(FItemTag)); }
    Item Insert(qsizetype index) const { return Created(InsertElement(index)); }

private:
    static Item Created(const xml::Element& element)
    {
        const Item item(element);
        if constexpr (requires { item.Initialize(); })
            item.Initialize();
        return item;
    }
};

/// What the members of a view share: the element, and their name in it.
class TXMLMember
{
public:
    TXMLMember(const TXMLNode* owner, const char* name) : FOwner(owner->Element()), FName(name) {}

protected:
    QString AttributeText() const { return FOwner.attribute(FName); }
    /// No text removes the attribute.
    void SetAttributeText(const std::optional<QString>& text) const;
    /// The attribute as a whole number within the limits, or nothing when it is empty. Any other text is an error.
    std::optional<qint64> StrictInteger(qint64 lowest, qint64 highest) const;
    [[noreturn]] void ThrowUnreadable() const;

    xml::Element FOwner;
    const char* FName;
};

template <class Node>
struct TXMLChild : TXMLMember
{
    using TXMLMember::TXMLMember;

    Node operator()() const { return Node(FOwner.ensureChild(FName)); }
    bool Exists() const { return !FOwner.child(FName).isNull(); }
};

/// A child element that holds a collection.
template <class Item>
class TXMLChildren : public TXMLMember
{
public:
    TXMLChildren(const TXMLNode* owner, const char* name, const char* itemTag)
        : TXMLMember(owner, name), FItemTag(itemTag)
    {
    }

    TXMLCollection<Item> operator()() const { return {FOwner.ensureChild(FName), FItemTag}; }

private:
    const char* FItemTag;
};

/// A value, read by calling the member and written by assigning to it. `Form` says how it stands in the element.
template <class Form>
class TXMLValue : public Form
{
public:
    using Form::Form;
    TXMLValue(const TXMLValue&) = default;
    TXMLValue& operator=(const TXMLValue&) = delete;

    typename Form::Type operator()() const { return this->Read(); }
    void operator=(const typename Form::Type& value) const { this->Write(value); }
};

namespace xml_forms {

template <class T>
struct Plain : TXMLMember
{
    using TXMLMember::TXMLMember;
    using Type = T;

protected:
    T Read() const;
    void Write(const T& value) const;
};

/// Text that cannot be read counts as the default.
template <class T>
struct Lenient : Plain<T>
{
    Lenient(const TXMLNode* owner, const char* name, T fallback = {}) : Plain<T>(owner, name), FDefault(fallback) {}

protected:
    T Read() const;

    T FDefault;
};

/// A number that is read as 32 bits, of which the type keeps what it can hold.
template <class T, class Wide = Plain<int>>
struct Narrow : Wide
{
    using Wide::Wide;
    using Type = T;

protected:
    T Read() const { return static_cast<T>(Wide::Read()); }
    void Write(T value) const { Wide::Write(value); }
};

/// A child element that holds one CDATA section.
struct TextChild : TXMLMember
{
    using TXMLMember::TXMLMember;
    using Type = QString;

protected:
    QString Read() const { return FOwner.child(FName).firstText(); }
    void Write(const QString& text) const;
};

/// The element's own text.
struct Content : TXMLMember
{
    explicit Content(const TXMLNode* owner) : TXMLMember(owner, "") {}
    using Type = QString;

protected:
    QString Read() const;
    void Write(const QString& text) const { FOwner.setText(text); }
};

/// An identifier that is null when it is absent, empty or 0.
struct ParentID : Plain<std::optional<qint64>>
{
    using Plain::Plain;

protected:
    Type Read() const;
};

/// An identifier that is never left empty: a new one takes the place of an empty text.
struct Guid : Plain<QString>
{
    using Plain::Plain;

protected:
    void Write(const QString& text) const;
};

/// The identifier of an enumeration's value. Any other text reads as the default.
template <class E>
struct Name : TXMLMember
{
    Name(const TXMLNode* owner, const char* name, E fallback = {}) : TXMLMember(owner, name), FDefault(fallback) {}
    using Type = E;

protected:
    E Read() const { return reflect::enumFromName<E>(AttributeText()).value_or(FDefault); }
    void Write(E value) const { SetAttributeText(reflect::enumName(value)); }

    E FDefault;
};

} // namespace xml_forms

using TXMLText = TXMLValue<xml_forms::Plain<QString>>;
using TXMLTextChild = TXMLValue<xml_forms::TextChild>;
using TXMLContent = TXMLValue<xml_forms::Content>;
using TXMLGuid = TXMLValue<xml_forms::Guid>;
template <class E>
using TXMLEnum = TXMLValue<xml_forms::Name<E>>;

// These raise an error on text that is not of their kind.
using TXMLInteger = TXMLValue<xml_forms::Plain<int>>;
using TXMLInt64 = TXMLValue<xml_forms::Plain<qint64>>;
using TXMLInt16 = TXMLValue<xml_forms::Narrow<qint16>>;
using TXMLInt8 = TXMLValue<xml_forms::Narrow<qint8>>;
using TXMLByte = TXMLValue<xml_forms::Narrow<quint8>>;
using TXMLStrictBoolean = TXMLValue<xml_forms::Plain<bool>>;
using TXMLParentID = TXMLValue<xml_forms::ParentID>;

// These read such text as their default, or as 0, null or an invalid date.
using TXMLBoolean = TXMLValue<xml_forms::Lenient<bool>>;
using TXMLLenientInteger = TXMLValue<xml_forms::Lenient<int>>;
using TXMLLenientInt16 = TXMLValue<xml_forms::Narrow<qint16, xml_forms::Lenient<int>>>;
using TXMLNullableInt64 = TXMLValue<xml_forms::Plain<std::optional<qint64>>>;
using TXMLFloat = TXMLValue<xml_forms::Plain<double>>;
/// Four decimals.
using TXMLAmount = TXMLValue<xml_forms::Plain<Decimal>>;
using TXMLDateTime = TXMLValue<xml_forms::Plain<QDateTime>>;
using TXMLDateTimeOr = TXMLValue<xml_forms::Lenient<QDateTime>>;

} // namespace quenley
