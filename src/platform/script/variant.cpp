/*
 * Sorts script values into kinds and converts between them, raising an Error where a value has no
 * such form. typeOf maps the meta type of a QVariant to a Type, and the conversions branch on its
 * answer. Numbers meet in toDecimal and toFloat, which pass each other the kinds they do not treat
 * themselves. convert picks the conversion for a declared type, and Array::set runs the values it
 * stores through it. An Array keeps its low bound, element type and nesting depth beside its
 * items.
 */
#include "platform/script/variant.h"

#include "platform/data/value_format.h"
#include "platform/system/error.h"

#include <QCoreApplication>

#include <cmath>

namespace quenley::script {
namespace {

// One translation context for the free functions and the classes here.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(script::Variant)
};

constexpr qint64 maximumElements = 1'000'000;
constexpr int maximumArrayDepth = 16;
constexpr qint64 maximumTextLength = 16'000'000;
// A double, so that dividing the milliseconds of a time by it keeps the fraction of the day.
constexpr double millisecondsPerDay = 86'400'000;

/// As a number, a date counts the days since this one.
const QDate dayZero(1899, 12, 30);

// Arrays and objects get fixed words because toText would call back here for them without end.
// Other values but Null are quoted, cut to 40 characters.
[[noreturn]] void failConversion(const Variant& value, const QString& wanted)
{
    const Type type = typeOf(value);
    const QString shown = type == Type::Null     ? Texts::tr("Null")
                          : type == Type::Array  ? Texts::tr("An array")
                          : type == Type::Object ? Texts::tr("An object")
                                                 : '\'' + toText(value).left(40) + '\'';
    throw Error(Texts::tr("%1 is not %2").arg(shown, wanted));
}

// The reading without a locale comes first and wins; the default locale is tried for text that the
// first one rejects.
Decimal parseNumber(const Variant& text)
{
    std::optional<Decimal> number = Decimal::parse(text.toString().trimmed());
    if (!number)
        number = Decimal::parse(text.toString().trimmed(), QLocale());
    if (!number)
        failConversion(text, Texts::tr("a number"));
    return *number;
}

// The count comes as a double so that bounds far apart cannot overflow a qint64 before the check.
// Zero is allowed: low 1 and high 0 give an empty array.
qsizetype checkedCount(double count)
{
    if (count < 0 || count > maximumElements)
        throw Error(Texts::tr("An array can have from 0 to %1 elements").arg(maximumElements));
    return qsizetype(count);
}

} // namespace

Variant Object::member(const QString& name) const
{
    throw Error(Texts::tr("Unknown property '%1'").arg(name));
}

void Object::setMember(const QString& name, const Variant&)
{
    throw Error(Texts::tr("The property '%1' cannot be set").arg(name));
}

Variant Object::element(const Variant&) const
{
    throw Error(Texts::tr("The object has no elements"));
}

// Both bounds are inclusive, so 1 to 10 makes 10 items. The initial value is stored as it comes,
// while set converts what it is given.
Array::Array(qint64 low, qint64 high, Type elementType, const Variant& initial)
    : m_low(low),
      m_elementType(elementType),
      m_initial(initial),
      m_items(checkedCount(double(high) - double(low) + 1), initial)
{
    noteDepthOf(initial);
}

// The reference points into the items, so it must not be kept past a change of the array.
const Variant& Array::at(qint64 index) const
{
    return m_items[offset(index)];
}

void Array::set(qint64 index, const Variant& value)
{
    noteDepthOf(value);
    m_items[offset(index)] = convert(value, m_elementType);
}

// The low bound stays and the high one moves: resizing 1 to 3 to a count of 5 adds items 4 and 5
// with the initial value, and a smaller count drops items from the end.
void Array::resize(qint64 count)
{
    m_items.resize(checkedCount(double(count)), m_initial);
}

// With a low bound of -2, index 0 gives offset 2. In an empty array high() is one less than low(),
// so no index passes.
qsizetype Array::offset(qint64 index) const
{
    if (index < low() || index > high())
        throw Error(Texts::tr("Index %1 is out of bounds").arg(index));
    return index - m_low;
}

/// Arrays are destroyed recursively, so their depth is what a script could overflow the stack with.
void Array::noteDepthOf(const Variant& item)
{
    // An array item counts one more than its own depth, so one of depth 15 can still be stored and
    // one of depth 16 cannot.
    const int depth = typeOf(item) == Type::Array ? toArray(item).m_depth + 1 : 1;
    if (depth > maximumArrayDepth)
        throw Error(Texts::tr("Arrays are nested too deeply"));
    // No method lowers the depth again, so overwriting a nested array leaves it as it was.
    m_depth = std::max(m_depth, depth);
}

Type typeOf(const Variant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Type::Null;
    case QMetaType::Bool:
        return Type::Boolean;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Type::Integer;
    case QMetaType::Double:
        return Type::Float;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return Type::DateTime;
    }
    const QMetaType type = value.metaType();
    // Whatever matches nothing above or here counts as String, bytes and unsigned integers among
    // them.
    return type == QMetaType::fromType<Decimal>()         ? Type::Currency
           : type == QMetaType::fromType<Array>()         ? Type::Array
           : type == QMetaType::fromType<ObjectPointer>() ? Type::Object
                                                          : Type::String;
}

bool isNull(const Variant& value)
{
    return typeOf(value) == Type::Null;
}

bool isNumber(const Variant& value)
{
    const Type type = typeOf(value);
    return type == Type::Integer || type == Type::Currency || type == Type::Float;
}

bool toBoolean(const Variant& value)
{
    switch (typeOf(value)) {
    case Type::Null:
    case Type::Boolean:
        return value.toBool();
    // The words True and False are matched in any case; other text has to be a number, so "2" is
    // true, "0" is false and "yes" raises an Error.
    case Type::String:
        for (const bool truth : {false, true}) {
            if (value.toString().compare(toText(truth), Qt::CaseInsensitive) == 0)
                return truth;
        }
        [[fallthrough]];
    default:
        return toFloat(value) != 0;
    }
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Integers skip the way through
// Decimal.
qint64 toInteger(const Variant& value)
{
    return typeOf(value) == Type::Integer ? value.toLongLong() : toDecimal(value).toInt64(Rounding::HalfEven);
}

double toFloat(const Variant& value)
{
    // Integer, Float and DateTime are settled here and the rest goes to toDecimal, which sends
    // back just Float and DateTime, so the two cannot call each other in a circle.
    switch (typeOf(value)) {
    case Type::Integer:
    case Type::Float:
        return value.toDouble();
    case Type::DateTime: {
        const QDateTime moment = toDateTime(value);
        // 1899-12-31 06:00 gives 1.25, and 1899-12-29 06:00 gives -0.75, because the time counts
        // forward from midnight before day zero too.
        return dayZero.daysTo(moment.date()) + moment.time().msecsSinceStartOfDay() / millisecondsPerDay;
    }
    default:
        return toDecimal(value).toDouble();
    }
}

Decimal toDecimal(const Variant& value)
{
    switch (typeOf(value)) {
    case Type::Boolean:
    case Type::Integer:
        return value.toLongLong();
    case Type::Currency:
        return value.value<Decimal>();
    case Type::Float:
    case Type::DateTime:
        return Decimal::fromDouble(toFloat(value));
    case Type::String:
        return parseNumber(value);
    default:
        failConversion(value, Texts::tr("a number"));
    }
}

QString toText(const Variant& value)
{
    switch (typeOf(value)) {
    case Type::Boolean:
        return value.toBool() ? "True" : "False";
    case Type::Currency:
    case Type::Float:
        return toDecimal(value).normalized().toString().replace('.', QLocale().decimalPoint());
    case Type::DateTime:
        return formatValue(Value::fromVariant(value));
    case Type::Array:
    case Type::Object:
        failConversion(value, Texts::tr("a text"));
    default:
        return value.toString();
    }
}

QDateTime toDateTime(const Variant& value)
{
    QDateTime moment;
    if (value.typeId() == QMetaType::QTime) {
        // A bare time is placed on day zero, so that toFloat gives the fraction alone: 0.25 for
        // 06:00.
        moment = QDateTime(dayZero, value.toTime());
    } else if (isNumber(value) && std::abs(toFloat(value)) < 3e6) {
        // Rounding down rather than toward zero undoes toFloat for negative numbers: -0.75 is day
        // -1 plus 0.25, so 06:00 on 1899-12-29.
        const double days = std::floor(toFloat(value));
        const int milliseconds = qRound((toFloat(value) - days) * millisecondsPerDay);
        moment = dayZero.addDays(qint64(days)).startOfDay();
        // Rounding can reach a whole day, which QTime does not accept, so the time stops at the
        // last millisecond.
        moment.setTime(QTime::fromMSecsSinceStartOfDay(std::min(milliseconds, int(millisecondsPerDay) - 1)));
    } else if (moment = value.toDateTime(); !moment.isValid() && typeOf(value) == Type::String) {
        // Text that Qt cannot read by itself gets a second try. If that fails too, the empty Value
        // leaves the moment invalid and the check below raises the Error.
        moment = parseValue(value.toString(), FieldType::DateTime).value_or(Value()).toDateTime();
    }
    if (!moment.isValid())
        failConversion(value, Texts::tr("a date"));
    return moment;
}

Array toArray(const Variant& value)
{
    if (typeOf(value) != Type::Array)
        failConversion(value, Texts::tr("an array"));
    return value.value<Array>();
}

ObjectPointer toObject(const Variant& value)
{
    if (typeOf(value) != Type::Object)
        failConversion(value, Texts::tr("an object"));
    return value.value<ObjectPointer>();
}

Variant convert(const Variant& value, Type type)
{
    switch (type) {
    case Type::Boolean:
        return toBoolean(value);
    case Type::Integer:
        return toInteger(value);
    case Type::Currency:
        // Ties at the fifth decimal go to the even digit: 1.00005 is stored as 1.0000 and 1.00015
        // as 1.0002.
        return Variant::fromValue(toDecimal(value).rounded(4, Rounding::HalfEven));
    case Type::Float:
        return checkFinite(toFloat(value));
    case Type::String:
        return toText(value);
    case Type::DateTime:
        // A value that is a date already stays as it is, so a bare QDate or QTime keeps its own
        // type.
        return typeOf(value) == type ? value : toDateTime(value);
    case Type::Array:
        return Variant::fromValue(toArray(value));
    default:
        return value;
    }
}

Variant initialValue(Type type)
{
    // String is set apart because converting 0 would give the text "0". A Boolean starts as False
    // and a DateTime at midnight of day zero.
    return type == Type::Variant ? Variant() : type == Type::String ? Variant(QString()) : convert(0, type);
}

double checkFinite(double number)
{
    if (!std::isfinite(number))
        throw Error(Texts::tr("Invalid floating point operation"));
    return number;
}

void checkTextLength(qint64 length)
{
    if (length > maximumTextLength)
        throw Error(Texts::tr("The text is too long"));
}

} // namespace quenley::script
