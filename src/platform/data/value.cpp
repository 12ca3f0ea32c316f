/*
 * Holds one database value, null included, and converts, compares and hashes it across field
 * types. Each conversion looks at the alternative held in m_data: numbers mostly go through
 * toDecimal, dates through toDate and toTime, and much of the rest through toString. What cannot
 * be converted is refused with a ValidationError that quotes the value. Comparison and hashing
 * group the types alike, so a change to one must be matched in the other. Record keeps named
 * values in a list and finds them regardless of case.
 */
#include "platform/data/value.h"

#include "platform/data/errors.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// Joins lambdas into one overload set for std::visit. A handler for the exact type wins over a
// generic `const auto&` one, which takes what is left.
template <typename... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

[[noreturn]] void refuse(const Value& value, const char* message)
{
    // Cuts the quoted value to 80 characters, so that a long memo does not fill the message.
    throw ValidationError(QCoreApplication::translate("Value", message).arg(value.toString().left(80)), {});
}

// Only marked for translation here; refuse() translates them when it throws, so the context must
// stay "Value" in both places.
constexpr auto kNoNumber = QT_TRANSLATE_NOOP("Value", "\"%1\" is not a number.");
constexpr auto kOutOfRange = QT_TRANSLATE_NOOP("Value", "The number %1 is too large.");
constexpr auto kNoDate = QT_TRANSLATE_NOOP("Value", "\"%1\" is not a date.");
constexpr auto kNoTime = QT_TRANSLATE_NOOP("Value", "\"%1\" is not a time.");

bool countsAsNumber(FieldType type)
{
    return isNumeric(type) || type == FieldType::Boolean;
}

bool hasDate(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

template <typename T>
std::weak_ordering order(const T& a, const T& b)
{
    return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
}

/// Lets a QVariant that holds a Decimal be shown, compared and set like any number.
const bool kConvertersRegistered = [] {
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    // Through this converter a text that is no number becomes a zero Decimal, without an error.
    QMetaType::registerConverter<QString, Decimal>(
        [](const QString& text) { return Decimal::parse(QStringView(text)).value_or(Decimal()); });
    return true;
}();

} // namespace

bool isNumeric(FieldType type)
{
    using enum FieldType;
    return type == Integer || type == BigInt || type == Decimal || type == Double;
}

bool isText(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

bool isTemporal(FieldType type)
{
    return hasDate(type) || type == FieldType::Time;
}

Value::Value(double value) : m_data(value) {}

Value::Value(const Decimal& value) : m_data(value) {}

Value::Value(const char* text) : m_data(QString::fromUtf8(text)) {}

Value::Value(QString text) : m_data(std::move(text)) {}

Value::Value(QByteArray bytes) : m_data(std::move(bytes)) {}

Value::Value(QDate date)
{
    // An invalid date leaves the value null, so no invalid date is ever stored; times are treated
    // likewise.
    if (date.isValid())
        m_data = date;
}

Value::Value(QTime time)
{
    if (time.isValid())
        m_data = time;
}

Value::Value(const QDateTime& dateTime)
{
    // Only the local date and time are kept, not the zone: 23:30 UTC becomes 01:30 of the next day
    // where local time is two hours ahead.
    const QDateTime local = dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
    *this = Value(local.date(), local.time());
}

Value::Value(QDate date, QTime time)
{
    // A missing time means midnight, but a missing date makes the whole value null, even with a
    // valid time.
    if (date.isValid())
        m_data = Moment{date, time.isValid() ? time : QTime(0, 0)};
}

Value Value::fromVariant(const QVariant& variant)
{
    if (variant.metaType() == QMetaType::fromType<Value>())
        return variant.value<Value>();
    if (variant.metaType() == QMetaType::fromType<Decimal>())
        return variant.value<Decimal>();
    if (variant.isNull())
        return {};
    // Must come before the switch, which lists only built-in types and would turn an enumeration
    // into text.
    if (variant.metaType().flags() & QMetaType::IsEnumeration)
        return variant.toLongLong();

    switch (variant.typeId()) {
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return variant.toLongLong();
    case QMetaType::Float:
    case QMetaType::Double:
        return variant.toDouble();
    case QMetaType::QByteArray:
        return variant.toByteArray();
    case QMetaType::QDate:
        return variant.toDate();
    case QMetaType::QTime:
        return variant.toTime();
    case QMetaType::QDateTime:
        return variant.toDateTime();
    default:
        return variant.toString();
    }
}

// Wider than null: an empty text or blob counts as empty too, but zero and false do not.
bool Value::isEmpty() const
{
    if (const auto* text = std::get_if<QString>(&m_data))
        return text->isEmpty();
    if (const auto* bytes = std::get_if<QByteArray>(&m_data))
        return bytes->isEmpty();
    return isNull();
}

FieldType Value::type() const
{
    using enum FieldType;
    // Must follow the order of the alternatives in m_data. Integer and Memo do not occur here:
    // whole numbers report BigInt and texts String.
    static constexpr FieldType types[] = {Unknown, Boolean, BigInt, Decimal,  Double,
                                          String,  Date,    Time,   DateTime, Blob};
    return types[m_data.index()];
}

bool Value::toBool() const
{
    if (const auto* text = std::get_if<QString>(&m_data)) {
        const QString word = text->trimmed().toLower();
        if (word == "true" || word == "t" || word == "yes" || word == "y")
            return true;
        if (word == "false" || word == "f" || word == "no" || word == "n")
            return false;
    }
    // Other texts are read as numbers, so "0" is false and "2" is true. Null and empty text give
    // zero, hence false.
    return !toDecimal().isZero();
}

int Value::toInt() const
{
    const qint64 number = toInt64();
    // Refuses rather than truncates: 3000000000 fits a qint64 but not an int.
    if (!std::in_range<int>(number))
        refuse(*this, kOutOfRange);
    return static_cast<int>(number);
}

qint64 Value::toInt64() const
{
    const auto* whole = std::get_if<qint64>(&m_data);
    // Fractions are rounded with halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return whole ? *whole : toDecimal().toInt64(Rounding::HalfAway);
}

double Value::toDouble() const
{
    if (const auto* number = std::get_if<double>(&m_data))
        return *number;
    if (const auto* text = std::get_if<QString>(&m_data)) {
        bool ok = false;
        // Reads the text directly as a double first; only if that fails does it go through
        // toDecimal, which turns an empty text into zero.
        if (const double number = text->toDouble(&ok); ok)
            return number;
    }
    return toDecimal().toDouble();
}

Decimal Value::toDecimal() const
{
    // Null, empty text and empty bytes all give zero. Past this point dates, times and blobs with
    // content are refused.
    if (isEmpty())
        return {};
    return std::visit(Overloaded{[](bool flag) { return Decimal(int(flag)); },
                                 [](qint64 whole) { return Decimal(whole); },
                                 [](const Decimal& number) { return number; },
                                 [](double number) { return Decimal::fromDouble(number); },
                                 [](const QString& text) { return Decimal(text); },
                                 [this](const auto&) -> Decimal { refuse(*this, kNoNumber); }},
                      m_data);
}

QString Value::toString() const
{
    // Milliseconds appear only when there are any: 08:30:00, but 08:30:00.250.
    const auto timeText = [](QTime time) { return time.toString(time.msec() ? Qt::ISODateWithMs : Qt::ISODate); };
    return std::visit(
        Overloaded{[](std::monostate) { return QString(); }, [](bool flag) { return QString(flag ? "true" : "false"); },
                   [](qint64 whole) { return QString::number(whole); },
                   [](const Decimal& number) { return number.toString(); },
                   [](double number) { return QString::number(number, 'g', QLocale::FloatingPointShortest); },
                   [](const QString& text) { return text; }, [](QDate date) { return date.toString(Qt::ISODate); },
                   timeText,
                   [&](const Moment& moment) -> QString {
                       return moment.date.toString(Qt::ISODate) + 'T' + timeText(moment.time);
                   },
                   [](const QByteArray& bytes) { return QString::fromUtf8(bytes); }},
        m_data);
}

QByteArray Value::toBytes() const
{
    const auto* bytes = std::get_if<QByteArray>(&m_data);
    return bytes ? *bytes : toString().toUtf8();
}

QDate Value::toDate() const
{
    if (const auto* moment = std::get_if<Moment>(&m_data))
        return moment->date;
    const auto* date = std::get_if<QDate>(&m_data);
    // toDateTime calls back here only for a Date or DateTime, and both are answered before this
    // call, so the two cannot recurse endlessly.
    return date ? *date : toDateTime().date();
}

QTime Value::toTime() const
{
    if (const auto* time = std::get_if<QTime>(&m_data))
        return *time;
    if (const auto* moment = std::get_if<Moment>(&m_data))
        return moment->time;
    // Nothing gives an invalid time, whereas a date without a time gives midnight.
    if (isEmpty() || type() == FieldType::Date)
        return isEmpty() ? QTime() : QTime(0, 0);
    const QTime time = QTime::fromString(toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        refuse(*this, kNoTime);
    return time;
}

QDateTime Value::toDateTime() const
{
    if (hasDate(type()))
        return QDateTime(toDate(), toTime());
    if (isEmpty())
        return {};
    const QDateTime moment = QDateTime::fromString(toString(), Qt::ISODateWithMs);
    if (!moment.date().isValid())
        refuse(*this, kNoDate);
    return moment;
}

QVariant Value::toVariant() const
{
    // Moment is internal to Value, so it leaves as a QDateTime; the other alternatives leave as
    // their own type.
    return std::visit(Overloaded{[](std::monostate) { return QVariant(); },
                                 [this](const Moment&) { return QVariant(toDateTime()); },
                                 [](const auto& value) { return QVariant::fromValue(value); }},
                      m_data);
}

Value Value::convertedTo(FieldType target) const
{
    if (target == type() || target == FieldType::Unknown)
        return *this;
    // An empty text becomes null for a number, date or flag, not the zero that toDecimal would
    // give; for a text or blob it stays empty.
    if (isNull() || (isEmpty() && !isText(target) && target != FieldType::Blob))
        return {};

    switch (target) {
    case FieldType::Boolean:
        return toBool();
    case FieldType::Integer:
        // Goes through toInt for its range check, though the result again reports BigInt.
        return toInt();
    case FieldType::BigInt:
        return toInt64();
    case FieldType::Decimal:
        return toDecimal();
    case FieldType::Double:
        return toDouble();
    case FieldType::Date:
        return toDate();
    case FieldType::Time:
        return toTime();
    case FieldType::DateTime:
        // A value with a date passes on its two parts directly; a text goes through QDateTime,
        // whose constructor here brings a zone offset to local time.
        return hasDate(type()) ? Value(toDate(), toTime()) : Value(toDateTime());
    case FieldType::Blob:
        return toBytes();
    default:
        return toString();
    }
}

std::weak_ordering operator<=>(const Value& a, const Value& b)
{
    const FieldType x = a.type();
    const FieldType y = b.type();
    // Whole numbers are compared as they are, which is exact and needs no Decimal.
    if (x == FieldType::BigInt && y == FieldType::BigInt)
        return a.toInt64() <=> b.toInt64();
    // Numbers compare by amount whatever their type, so true equals 1 and 1 equals 1.00. If either
    // is a Double, both are compared as doubles.
    if (countsAsNumber(x) && countsAsNumber(y)) {
        const bool inexact = x == FieldType::Double || y == FieldType::Double;
        return inexact ? order(a.toDouble(), b.toDouble()) : a.toDecimal() <=> b.toDecimal();
    }
    // A Date counts as midnight, so it equals a DateTime of that day at 00:00 and comes before any
    // later time on it.
    if (hasDate(x) && hasDate(y))
        return a.toDate() != b.toDate() ? order(a.toDate(), b.toDate()) : order(a.toTime(), b.toTime());
    // Values of unrelated types are ordered by type alone, which gives mixed lists a fixed order
    // and keeps null apart from an empty text.
    if (x != y)
        return x <=> y;
    if (x == FieldType::String)
        return a.toString().compare(b.toString()) <=> 0;
    // Two nulls also arrive here; both give empty bytes and so are equivalent.
    return x == FieldType::Time ? order(a.toTime(), b.toTime()) : order(a.toBytes(), b.toBytes());
}

size_t qHash(const Value& value, size_t seed)
{
    // Equal values of different types must hash alike.
    if (value.type() == FieldType::BigInt)
        return ::qHash(static_cast<double>(value.toInt64()), seed);
    // Whole 3, Decimal 3.00 and Double 3.0 all hash as the double 3.0, and true hashes as 1.0,
    // matching what operator<=> calls equal.
    if (countsAsNumber(value.type()))
        return ::qHash(value.toDouble(), seed);
    // A Date equals a DateTime at midnight, so both hash by the day; any other DateTime hashes by
    // its text.
    if (hasDate(value.type()) && value.toTime() == QTime(0, 0))
        return ::qHash(value.toDate().toJulianDay(), seed);
    return ::qHash(value.toString(), seed);
}

Record::Record(std::initializer_list<Entry> entries) : m_entries(entries) {}

// Replacing a value keeps the entry's place and the spelling of its name; a new name goes to the
// end.
Record& Record::set(const QString& name, Value value)
{
    if (const Value* existing = find(name))
        *const_cast<Value*>(existing) = std::move(value);
    else
        m_entries.emplace_back(name, std::move(value));
    return *this;
}

Record& Record::merge(const Record& other)
{
    // On a name present in both, the value from `other` wins.
    for (const auto& [name, value] : other)
        set(name, value);
    return *this;
}

const Value& Record::operator[](const QString& name) const
{
    const Value* value = find(name);
    if (!value)
        throw DataError(QCoreApplication::translate("Value", "Field \"%1\" not found.").arg(name));
    return *value;
}

const Value* Record::find(QStringView name) const
{
    // Searches from the front, comparing sizes first to skip most names cheaply; the result points
    // into the record itself, or is null if no name matches.
    for (const auto& [key, value] : m_entries) {
        if (key.size() == name.size() && name.compare(key, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

} // namespace quenley
