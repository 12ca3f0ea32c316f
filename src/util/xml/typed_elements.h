#pragma once

#include "platform/xml/xml.h"

#include <QList>

namespace quenley {

/// A 32-bit integer attribute: 0 when it is missing or empty, an error when it is anything but a number.
int IntegerAttribute(const xml::Element& element, const QString& name);
/// The same for a 64-bit integer, such as a key that the database draws.
qint64 Integer64Attribute(const xml::Element& element, const QString& name);

[[noreturn]] void ThrowListIndexError(int index);

/// A view of the children of one name. TItem is a view of one: it is made from the element and names its tag in kTag.
template <class TItem>
class TXMLTypedCollection
{
public:
    explicit TXMLTypedCollection(xml::Element element) : FElement(std::move(element)) {}

    const xml::Element& Element() const { return FElement; }
    int Count() const { return int(Elements().size()); }
    TItem operator[](int index) const { return TItem{ElementAt(index)}; }
    QList<TItem> Items() const
    {
        QList<TItem> items;
        for (const xml::Element& element : Elements())
            items << TItem{element};
        return items;
    }

    TItem Add() const { return TItem{FElement.appendChild(TItem::kTag)}; }
    /// Before the item that stands at `index` now, among the items alone; at the end for the count.
    TItem Insert(int index) const
    {
        const QList<xml::Element> items = Elements();
        if (index < 0 || index > items.size())
            ThrowListIndexError(index);
        const xml::Element element = FElement.appendChild(TItem::kTag);
        if (index < items.size())
            element.moveBefore(items[index]);
        return TItem{element};
    }
    void Delete(int index) const { ElementAt(index).remove(); }
    void Clear() const
    {
        for (const xml::Element& element : Elements())
            element.remove();
    }

private:
    QList<xml::Element> Elements() const { return FElement.children(TItem::kTag); }
    xml::Element ElementAt(int index) const
    {
        const xml::Element element = Elements().value(index);
        if (!element)
            ThrowListIndexError(index);
        return element;
    }

    xml::Element FElement;
};

} // namespace quenley
