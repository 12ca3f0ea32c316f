/*
 * Turns the attributes and text of XML elements into typed values and back, for the views declared
 * in the header. Calling or assigning a member ends in the Read or Write of its form, which goes
 * through the attribute helpers of TXMLMember or works on the element itself. The forms differ
 * mainly in how they treat bad text: strict ones raise an XmlError naming the attribute and its
 * element, lenient ones return a default. Collections find their items by tag and keep no copy, so
 * each call sees the document as it stands.
 */
#include "methodology/xml/binding.h"

#include "platform/reflect/day_count.h"
#include "util/procs/invariant_values.h"

#include <QCoreApplication>
#include <QUuid>

#include <limits>

namespace quenley {

namespace {

// Applied on reading and on writing alike, so an amount does not gain or lose digits on its way
// through the file.
constexpr int kAmountDecimals = 4;

std::optional<qint64> ParseInteger(const QString& text, qint64 lowest = std::numeric_limits<qint64>::min(),
                                   qint64 highest = std::numeric_limits<qint64>::max())
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok && number >= lowest && number <= highest ? std::optional(number) : std::nullopt;
}

} // namespace

void TXMLCollectionBase::Clear() const
{
    // The loop walks a list gathered beforehand, so removing elements does not disturb it.
    // Children with other names stay.
    for (const xml::Element& item : Elements())
        item.remove();
}

xml::Element TXMLCollectionBase::ElementAt(qsizetype index) const
{
    // QList::value gives a null element for a negative or too large index, and the check below
    // turns that into an error.
    const xml::Element item = Elements().value(index);
    if (!item)
        throw xml::XmlError(QCoreApplication::translate("TXMLNode", "List index out of bounds (%1)").arg(index));
    return item;
}

xml::Element TXMLCollectionBase::InsertElement(qsizetype index) const
{
    if (index == Count())
        return Element().appendChild(FItemTag);
    // The index counts only items of this tag, while insertChild counts all children. With
    // children Note, Item, Item, index 1 means the second Item, which stands at position 2. An
    // index beyond Count raises the error in ElementAt.
    return Element().insertChild(Element().children().indexOf(ElementAt(index)), FItemTag);
}

void TXMLMember::SetAttributeText(const std::optional<QString>& text) const
{
    if (text)
        FOwner.setAttribute(FName, *text);
    else
        FOwner.removeAttribute(FName);
}

std::optional<qint64> TXMLMember::StrictInteger(qint64 lowest, qint64 highest) const
{
    const QString text = AttributeText();
    const std::optional<qint64> number = ParseInteger(text, lowest, highest);
    // Empty or absent text is no error and yields nothing. Text that is not a number, or a number
    // outside the limits, raises one: 3000000000 fails for an int but passes for a qint64.
    if (!number && !text.isEmpty())
        ThrowUnreadable();
    return number;
}

void TXMLMember::ThrowUnreadable() const
{
    throw xml::XmlError(QCoreApplication::translate("TXMLNode", "\"%1\" is not a valid value for %2 of %3.")
                            .arg(AttributeText(), FName, FOwner.name()));
}

namespace xml_forms {

template <class T>
T Plain<T>::Read() const
{
    if constexpr (std::is_same_v<T, QString>) {
        return AttributeText();
    } else if constexpr (std::is_same_v<T, bool>) {
        const std::optional<bool> flag = TextToBool(AttributeText());
        if (!flag && !AttributeText().isEmpty())
            ThrowUnreadable();
        return flag.value_or(false);
    } else if constexpr (std::is_integral_v<T>) {
        return T(StrictInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()).value_or(0));
    } else if constexpr (std::is_same_v<T, double>) {
        return InvariantToFloat(AttributeText());
    } else if constexpr (std::is_same_v<T, Decimal>) {
        // Ties go to the even digit: 1.00005 becomes 1.0000 and 1.00015 becomes 1.0002. Text that
        // does not parse counts as 0.
        return Decimal::parse(QStringView(AttributeText())).value_or(0).rounded(kAmountDecimals, Rounding::HalfEven);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        const QDateTime moment = InvariantToDateTime(AttributeText());
        // A moment whose day count is 0 stands for no date and is returned as an invalid
        // QDateTime.
        return toDayCount(moment) == 0 ? QDateTime() : moment;
    } else {
        // Left for the optional integer: unreadable text becomes null here, with no error.
        return ParseInteger(AttributeText());
    }
}

// Only an optional without a value removes the attribute; an empty QString is written as an empty
// attribute.
template <class T>
void Plain<T>::Write(const T& value) const
{
    if constexpr (std::is_same_v<T, QString>)
        SetAttributeText(value);
    else if constexpr (std::is_same_v<T, bool>)
        SetAttributeText(BoolToText(value));
    else if constexpr (std::is_integral_v<T>)
        SetAttributeText(QString::number(value));
    else if constexpr (std::is_same_v<T, double>)
        SetAttributeText(FloatToInvariant(value));
    else if constexpr (std::is_same_v<T, Decimal>)
        SetAttributeText(value.rounded(kAmountDecimals, Rounding::HalfEven).normalized().toString());
    else if constexpr (std::is_same_v<T, QDateTime>)
        SetAttributeText(DateTimeToInvariant(value));
    else
        SetAttributeText(value ? std::optional(QString::number(*value)) : std::nullopt);
}

template <class T>
T Lenient<T>::Read() const
{
    // Absent, unreadable and out-of-range text all end at FDefault, so a caller cannot tell them
    // apart.
    const QString text = this->AttributeText();
    if constexpr (std::is_same_v<T, bool>)
        return TextToBool(text).value_or(FDefault);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return InvariantToDateTime(text, FDefault);
    else
        return T(ParseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()).value_or(FDefault));
}

// The bodies of Read and Write are visible only in this source file, so a view that uses a further
// value type needs its instantiation added here, or it will not link.
template struct Plain<QString>;
template struct Plain<bool>;
template struct Plain<int>;
template struct Plain<qint64>;
template struct Plain<std::optional<qint64>>;
template struct Plain<double>;
template struct Plain<Decimal>;
template struct Plain<QDateTime>;
template struct Lenient<bool>;
template struct Lenient<int>;
template struct Lenient<QDateTime>;

void TextChild::Write(const QString& text) const
{
    const xml::Element child = FOwner.ensureChild(FName);
    // Old content goes first, so that writing twice leaves one CDATA section and not two.
    child.clear();
    child.appendCData(text);
}

QString Content::Read() const
{
    // Refuses child elements, and text spread over several nodes, where the whole text differs
    // from that of the first node.
    if (FOwner.child() || FOwner.text() != FOwner.firstText())
        throw xml::XmlError(
            QCoreApplication::translate("TXMLNode", "Element \"%1\" does not contain a single text node.")
                .arg(FOwner.name()));
    return FOwner.text();
}

ParentID::Type ParentID::Read() const
{
    // Goes through StrictInteger because the Read of Plain would turn unreadable text into null,
    // and a damaged identifier would then pass for a missing parent.
    const Type id = StrictInteger(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    return id == 0 ? std::nullopt : id;
}

void Guid::Write(const QString& text) const
{
    // The new identifier is 32 uppercase hexadecimal digits without braces or hyphens. Text that
    // is not empty is stored as given, with no check of its form.
    Plain::Write(text.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128).toUpper() : text);
}

} // namespace xml_forms

} // namespace quenley
