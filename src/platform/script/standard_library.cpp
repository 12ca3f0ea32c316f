/*
 * Builds tables that pair a Pascal declaration with a C++ function and registers them with the
 * engine, along with constants and one macro. The declaration does part of the work: the runtime
 * converts each argument to its declared type before the call and the result afterwards. A null
 * for an integer, float, currency or date parameter makes the result null without reaching the
 * function, while functions with Variant parameters have to deal with null themselves.
 */
#include "platform/script/standard_library.h"

#include "platform/data/value_format.h"
#include "platform/script/engine.h"
#include "platform/script/operators.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace quenley::script {
namespace {

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(script::StandardLibrary)
};

using A = Arguments&;
using Definitions = std::vector<std::pair<const char*, Function>>;

/// The codes of VarType and VarArrayCreate.
constexpr struct
{
    const char* name;
    int code;
    Type type;
} variantTypes[] = {{"varNull", 1, Type::Null},        {"varInteger", 3, Type::Integer},
                    {"varDouble", 5, Type::Float},     {"varCurrency", 6, Type::Currency},
                    {"varDate", 7, Type::DateTime},    {"varBoolean", 11, Type::Boolean},
                    {"varVariant", 12, Type::Variant}, {"varInt64", 20, Type::Integer},
                    {"varString", 256, Type::String},  {"varArray", 8192, Type::Array}};

// Returns the argument as it came, because the conversions to the parameter type and then to the
// result type are the whole function. StrToInt gets a string, and the runtime turns the result
// into an integer.
Variant same(A a)
{
    return a[0];
}

/// For a procedure whose outcome is the new value of one of its parameters.
Function setting(int parameter, Function compute)
{
    // The index must be that of the var parameter in the declaration: 0 for Inc, 1 for Insert. The
    // new value is computed in full before it replaces the old one.
    return [=](A a) {
        a[parameter] = compute(a);
        return Variant();
    };
}

// For functions whose first parameter is a Variant, where the runtime lets null through. Only the
// first argument is tested.
template <typename Compute>
Function unlessNull(Compute compute)
{
    return [=](A a) { return isNull(a[0]) ? Variant() : Variant::fromValue(compute(a)); };
}

// Reads the argument without a null test, so the parameter needs a declared type for which the
// runtime answers null itself.
Function real(double (*compute)(double))
{
    return [=](A a) { return compute(a[0].toDouble()); };
}

// Rounds as a Decimal and gives a 64-bit integer. HalfEven turns 2.5 into 2 and 3.5 into 4.
Function whole(Rounding rounding)
{
    return unlessNull([=](A a) { return toDecimal(a[0]).toInt64(rounding); });
}

template <typename Part>
Function ofDate(Part part)
{
    return [=](A a) { return (toDateTime(a[0]).date().*part)(); };
}

// Tries the conversion and drops its result; an Error means false, and other exceptions pass
// through.
Function converts(Type type)
{
    return [=](A a) {
        try {
            convert(a[0], type);
            return true;
        } catch (const Error&) {
            return false;
        }
    };
}

// Clamps in 64 bits, so that a huge or negative number from a script ends at a bound. Low must not
// exceed high.
qsizetype clamped(const Variant& number, qsizetype low, qsizetype high)
{
    return std::clamp<qint64>(number.toLongLong(), low, high);
}

/// The offset of a character counted from 1.
qsizetype offsetIn(const Variant& text, const Variant& index)
{
    // An index below 1 gives offset 0, and one past the end gives the end itself: for "abc", 9 is
    // held to 4 and gives 3.
    return clamped(index, 1, text.toString().size() + 1) - 1;
}

// Serves Delete with an empty insertion and Insert with a count of 0. Taking 2 characters at
// offset 1 from "Hello" leaves "Hlo"; a count beyond the end removes the rest, since mid() is
// empty there.
QString replaced(QString text, qsizetype offset, qsizetype count, const QString& insertion)
{
    checkTextLength(text.size() + insertion.size());
    return text.left(offset) + insertion + text.mid(offset + count);
}

// Lowers the whole text, then raises each letter that starts it or follows a non-letter: "mary-ann
// LEE" becomes "Mary-Ann Lee".
QString nameCase(const QString& text)
{
    QString result = text.toLower();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i == 0 || !result[i - 1].isLetter())
            result[i] = result[i].toUpper();
    }
    return result;
}

/// Pascal writes the month as "mm" and the minute as "nn", or as "mm" after the hour.
QString qtDatePattern(const QString& pattern)
{
    // The order of the alternatives matters: quoted text and am/pm must be matched whole before
    // the rule for runs of one letter can split them.
    static const QRegularExpression part(R"re("[^"]*"|'[^']*'|am/pm|([a-z])\1*|.)re",
                                         QRegularExpression::CaseInsensitiveOption);
    QString result;
    QChar previous;
    for (const QRegularExpressionMatch& match : part.globalMatch(pattern)) {
        QString text = match.captured();
        const QChar letter = text[0].toLower();
        if (letter == '"' || letter == '\'')
            text.replace('"', '\'');
        else if (text.toLower() == "am/pm")
            text = "AP";
        else if (letter.isLetter())
            text.fill(letter == 'n' ? 'm' : letter == 'm' && previous != 'h' ? 'M' : letter);
        // Only letters are remembered. In "hh:mm" the colon leaves h as the previous letter, so mm
        // stays the minute; in "dd.mm" the previous letter is d, so mm becomes MM, the month.
        previous = letter.isLetter() ? letter : previous;
        result += text;
    }
    return result;
}

QString formatArgument(QChar conversion, const Variant& value, int precision)
{
    // A missing precision arrives as -1 and means two decimals, ".00"; 3 gives ".000", and 0 drops
    // the point too.
    const QString decimals = precision == 0 ? "" : '.' + QString(precision < 0 ? 2 : precision, '0');
    switch (conversion.toLower().toLatin1()) {
    case 'd':
        return formatNumber(toInteger(value), QString(std::max(precision, 1), '0'));
    case 'x':
        return QString::number(toInteger(value), 16).toUpper().rightJustified(precision, '0');
    case 'f':
        return formatNumber(toDecimal(value), '0' + decimals);
    case 'm':
    case 'n':
        return formatNumber(toDecimal(value), "#,##0" + decimals);
    default:
        // left() with a negative length returns the whole text, so -1 cuts nothing.
        return toText(value).left(precision);
    }
}

// Copies the pattern piece by piece: the text before a specifier, then the value padded to its
// width. "%-5d" with 42 gives "42" and three spaces. A percent sign that starts no specifier is
// copied as ordinary text.
Variant format(A a)
{
    static const QRegularExpression specifier(R"(%(?:%|(-?)(\d{0,3})(?:\.(\d{1,2}))?([a-zA-Z])))");
    const QString pattern = a[0].toString();
    const Array values = toArray(a[1]);
    QString result;
    qsizetype copied = 0;
    // Values are taken in order from the array's own low bound, which need not be 0.
    qint64 next = values.low();
    for (const QRegularExpressionMatch& match : specifier.globalMatch(pattern)) {
        const int precision = match.hasCaptured(3) ? match.captured(3).toInt() : -1;
        // Group 4 is missing only for "%%", which writes a percent sign and uses up no value.
        const QString text =
            match.hasCaptured(4) ? formatArgument(match.captured(4)[0], values.at(next++), precision) : "%";
        const int width = match.captured(2).toInt();
        result += pattern.mid(copied, match.capturedStart() - copied);
        result += match.capturedLength(1) ? text.leftJustified(width) : text.rightJustified(width);
        copied = match.capturedEnd();
        checkTextLength(result.size());
    }
    return QString(result + pattern.mid(copied));
}

// Builds the dimensions from the last to the first. Bounds 1, 3, 1, 2 with code 3 first make an
// array 1..2 of integers, then an array 1..3 of arrays made from it.
Variant createArray(A a)
{
    const QList<Variant> bounds = toArray(a[0]).items();
    const auto kind = std::ranges::find(variantTypes, a[1].toLongLong(), [](const auto& entry) { return entry.code; });
    if (bounds.isEmpty() || bounds.size() % 2 != 0 || kind == std::end(variantTypes))
        throw Error(Texts::tr("An array needs a low and a high bound for each dimension, and a type"));
    Type type = kind->type;
    Variant array = initialValue(type);
    for (qsizetype i = bounds.size() - 2; i >= 0; i -= 2, type = Type::Array)
        array = Variant::fromValue(Array(toInteger(bounds[i]), toInteger(bounds[i + 1]), type, array));
    return array;
}

// Works on a copy and returns it; setting stores it in the variable. A text is cut or padded with
// blanks: "abc" becomes "ab" for 2 and gains two blanks for 5.
Variant resized(A a)
{
    if (typeOf(a[0]) == Type::String) {
        checkTextLength(a[1].toLongLong());
        return a[0].toString().leftJustified(std::max(a[1].toInt(), 0), ' ', true);
    }
    Array array = toArray(a[0]);
    array.resize(a[1].toLongLong());
    return Variant::fromValue(array);
}

// Goes down one level for each dimension after the first, through the lowest element, whose bounds
// stand for those of its siblings. A dimension of 1 or less gives the outer array, 3 an array two
// levels down.
Array dimension(A a)
{
    Array array = toArray(a[0]);
    for (qint64 level = 1; level < a[1].toLongLong(); ++level)
        array = toArray(array.at(array.low()));
    return array;
}

// Abs, Sqr, Min, Max, Inc and Dec use the script operators, so exact numbers stay exact there,
// while functions such as Sqrt work on doubles. As null sorts first, Min of null and 5 is null and
// Max is 5. RoundTo negates its power: -2 asks for 2 decimal places.
Definitions mathematics()
{
    return {
        {"function Abs(X: Variant): Variant", [](A a) { return compare(a[0], 0) < 0 ? negate(a[0]) : a[0]; }},
        {"function Round(X: Variant): Integer", whole(Rounding::HalfEven)},
        {"function Trunc(X: Variant): Integer", whole(Rounding::TowardZero)},
        {"function Int(X: Variant): Extended", whole(Rounding::TowardZero)},
        {"function Floor(X: Variant): Integer", whole(Rounding::Floor)},
        {"function Ceil(X: Variant): Integer", whole(Rounding::Ceiling)},
        {"function RoundTo(X: Variant; PowerOfTen: Integer): Variant",
         unlessNull([](A a) { return toDecimal(a[0]).rounded(-clamped(a[1], -18, 18), Rounding::HalfEven); })},
        {"function Frac(X: Extended): Extended", real([](double x) { return x - std::trunc(x); })},
        {"function Sqr(X: Variant): Variant", [](A a) { return multiply(a[0], a[0]); }},
        {"function Sqrt(X: Extended): Extended", real(std::sqrt)},
        {"function Exp(X: Extended): Extended", real(std::exp)},
        {"function Ln(X: Extended): Extended", real(std::log)},
        {"function Log10(X: Extended): Extended", real(std::log10)},
        {"function Sin(X: Extended): Extended", real(std::sin)},
        {"function Cos(X: Extended): Extended", real(std::cos)},
        {"function Tan(X: Extended): Extended", real(std::tan)},
        {"function ArcTan(X: Extended): Extended", real(std::atan)},
        {"function Pi: Extended", [](A) { return std::numbers::pi; }},
        {"function Power(Base, Exponent: Extended): Extended",
         [](A a) { return std::pow(a[0].toDouble(), a[1].toDouble()); }},
        {"function Min(A, B: Variant): Variant", [](A a) { return compare(a[0], a[1]) <= 0 ? a[0] : a[1]; }},
        {"function Max(A, B: Variant): Variant", [](A a) { return compare(a[0], a[1]) >= 0 ? a[0] : a[1]; }},
        {"procedure Inc(var X: Variant; Step: Integer = 1)", setting(0, [](A a) { return add(a[0], a[1]); })},
        {"procedure Dec(var X: Variant; Step: Integer = 1)", setting(0, [](A a) { return subtract(a[0], a[1]); })},
    };
}

// Positions count from 1 in the script and from 0 in Qt, so offsetIn converts on the way in and
// Pos adds 1 on the way out; a part that is not found gives -1 + 1 = 0. Copy and Delete take a
// negative count as 0.
Definitions strings()
{
    return {
        {"function Length(S: Variant): Integer",
         [](A a) { return typeOf(a[0]) == Type::Array ? toArray(a[0]).items().size() : toText(a[0]).size(); }},
        {"function Copy(S: string; Index, Count: Integer): string",
         [](A a) { return a[0].toString().mid(offsetIn(a[0], a[1]), clamped(a[2], 0, INT_MAX)); }},
        {"function Pos(Part, S: string): Integer",
         [](A a) { return a[0].toString().isEmpty() ? 0 : a[1].toString().indexOf(a[0].toString()) + 1; }},
        {"procedure Delete(var S: string; Index, Count: Integer)",
         setting(0,
                 [](A a) { return replaced(a[0].toString(), offsetIn(a[0], a[1]), clamped(a[2], 0, INT_MAX), {}); })},
        {"procedure Insert(Part: string; var S: string; Index: Integer)",
         setting(1, [](A a) { return replaced(a[1].toString(), offsetIn(a[1], a[2]), 0, a[0].toString()); })},
        {"function UpperCase(S: string): string", [](A a) { return a[0].toString().toUpper(); }},
        {"function LowerCase(S: string): string", [](A a) { return a[0].toString().toLower(); }},
        {"function NameCase(S: string): string", [](A a) { return nameCase(a[0].toString()); }},
        {"function Trim(S: string): string", [](A a) { return a[0].toString().trimmed(); }},
        {"function CompareText(A, B: string): Integer",
         [](A a) { return a[0].toString().compare(a[1].toString(), Qt::CaseInsensitive); }},
        {"function Chr(Code: Integer): Char", [](A a) { return QString(QChar(char16_t(a[0].toInt()))); }},
        {"function Ord(C: Char): Integer", [](A a) { return int(*a[0].toString().utf16()); }},
        {"function StringOfChar(C: Char; Count: Integer): string",
         [](A a) {
             // Has to precede repeated(), which allocates the whole text; a count below 1 gives an
             // empty one.
             checkTextLength(a[1].toLongLong());
             return a[0].toString().left(1).repeated(a[1].toLongLong());
         }},
    };
}

// DateToStr and TimeToStr hand back only a date or a time and leave the writing to the runtime's
// conversion to string. FormatFloat tests for null itself because its number is a Variant.
Definitions conversions()
{
    return {
        {"function IntToStr(I: Integer): string", same},
        {"function FloatToStr(X: Extended): string", same},
        {"function BoolToStr(B: Boolean): string", same},
        {"function VarToStr(V: Variant): string", same},
        {"function DateToStr(D: TDateTime): string", [](A a) { return toDateTime(a[0]).date(); }},
        {"function TimeToStr(D: TDateTime): string", [](A a) { return toDateTime(a[0]).time(); }},
        {"function DateTimeToStr(D: TDateTime): string", [](A a) { return toDateTime(a[0]); }},
        {"function StrToInt(S: string): Integer", same},
        {"function StrToFloat(S: string): Extended", same},
        {"function StrToDate(S: string): TDateTime", [](A a) { return toDateTime(a[0]).date(); }},
        {"function StrToDateTime(S: string): TDateTime", same},
        {"function ValidFloat(S: string): Boolean", converts(Type::Float)},
        {"function ValidDate(S: string): Boolean", converts(Type::DateTime)},
        {"function Format(Pattern: string; Values: Variant): string", format},
        {"function FormatFloat(Pattern: string; X: Variant): string",
         [](A a) { return isNull(a[1]) ? QString() : formatNumber(toDecimal(a[1]), a[0].toString()); }},
        {"function FormatDateTime(Pattern: string; D: TDateTime): string",
         [](A a) { return formatValue(toDateTime(a[1]), qtDatePattern(a[0].toString())); }},
    };
}

// Qt numbers the days from Monday 1 to Sunday 7; the remainder by 7 plus 1 makes Sunday 1, Monday
// 2 and Saturday 7. DaysInMonth asks the first of the month, and an invalid one, such as month 13,
// gives 0.
Definitions dates()
{
    return {
        {"function Now: TDateTime", [](A) { return QDateTime::currentDateTime(); }},
        {"function Date: TDateTime", [](A) { return QDate::currentDate(); }},
        {"function Time: TDateTime", [](A) { return QTime::currentTime(); }},
        {"function EncodeDate(Year, Month, Day: Integer): TDateTime",
         [](A a) { return toDateTime(QDate(a[0].toInt(), a[1].toInt(), a[2].toInt())).date(); }},
        {"function YearOf(D: TDateTime): Integer", ofDate(qConstOverload<>(&QDate::year))},
        {"function MonthOf(D: TDateTime): Integer", ofDate(qConstOverload<>(&QDate::month))},
        {"function DayOf(D: TDateTime): Integer", ofDate(qConstOverload<>(&QDate::day))},
        {"function DayOfWeek(D: TDateTime): Integer", [](A a) { return toDateTime(a[0]).date().dayOfWeek() % 7 + 1; }},
        {"function DaysInMonth(Year, Month: Integer): Integer",
         [](A a) { return QDate(a[0].toInt(), a[1].toInt(), 1).daysInMonth(); }},
        {"function IsLeapYear(Year: Integer): Boolean", [](A a) { return QDate::isLeapYear(a[0].toInt()); }},
    };
}

// Coalesce gets both values already computed, unlike the macro IIF. RaiseException throws an Error
// without a position; located adds one in the calling statement, which also makes it a ScriptError
// that the script's try can catch. Its return type is written out because a lambda that only
// throws would return void.
Definitions others()
{
    return {
        {"function VarArrayCreate(Bounds: Variant; ElementType: Integer): Variant", createArray},
        {"function VarArrayOf(Values: Variant): Variant", same},
        {"function VarArrayLowBound(A: Variant; Dimension: Integer): Integer", [](A a) { return dimension(a).low(); }},
        {"function VarArrayHighBound(A: Variant; Dimension: Integer): Integer",
         [](A a) { return dimension(a).high(); }},
        {"function Low(A: Variant): Integer", [](A a) { return toArray(a[0]).low(); }},
        {"function High(A: Variant): Integer", [](A a) { return toArray(a[0]).high(); }},
        {"procedure SetLength(var A: Variant; Count: Integer)", setting(0, resized)},
        {"function VarIsNull(V: Variant): Boolean", [](A a) { return isNull(a[0]); }},
        {"function Coalesce(V, IfNull: Variant): Variant", [](A a) { return isNull(a[0]) ? a[1] : a[0]; }},
        {"function VarType(V: Variant): Integer",
         [](A a) {
             // The first entry of a type wins, so an integer gives 3 and not 20; a type without an
             // entry gives 0.
             const auto kind =
                 std::ranges::find(variantTypes, typeOf(a[0]), [](const auto& entry) { return entry.type; });
             return kind == std::end(variantTypes) ? 0 : kind->code;
         }},
        {"procedure RaiseException(Message: string)", [](A a) -> Variant { throw Error(a[0].toString()); }},
    };
}

} // namespace

void addStandardLibrary(Engine& engine)
{
    engine.addConstant("True", true);
    engine.addConstant("False", false);
    engine.addConstant("Null", {});
    for (const auto& entry : variantTypes)
        engine.addConstant(entry.name, entry.code);

    const std::pair<QString, Definitions> categories[] = {{Texts::tr("Mathematical"), mathematics()},
                                                          {Texts::tr("String"), strings()},
                                                          {Texts::tr("Conversion"), conversions()},
                                                          {Texts::tr("Date and time"), dates()},
                                                          {Texts::tr("Other"), others()}};
    for (const auto& [category, definitions] : categories) {
        for (const auto& [declaration, function] : definitions)
            engine.addFunction({declaration, category}, function);
    }
    // A macro receives its arguments as unevaluated expressions, so only the chosen branch runs:
    // IIF(N = 0, 0, Total / N) does not divide when N is 0.
    engine.addMacro({"function IIF(Condition: Boolean; IfTrue, IfFalse: Variant): Variant", Texts::tr("Logical")},
                    [](const std::vector<Expression>& a) -> Expression {
                        // Captures a copy of the expressions, since the vector is only borrowed
                        // and the result runs later.
                        return [a] { return toBoolean(a[0]()) ? a[1]() : a[2](); };
                    });
}

} // namespace quenley::script
