/*
 * Computes with decimal numbers held as a 128-bit integer and a count of decimals, so that 12.50
 * is 1250 with scale 2. Text passes through parse and parseMantissa into fromUnits, which keeps
 * the scale between 0 and 37 and also builds the results of the operators. The helpers product and
 * shifted answer with nullopt when a result has more than 37 digits, and the caller then gives up
 * decimals, refuses the text or throws. Sums and comparisons first bring both numbers to the
 * larger of their scales.
 */
#include "platform/data/decimal.h"

#include "platform/data/errors.h"

#include <QCoreApplication>
#include <QHash>

#include <array>

namespace quenley {
namespace {

using Units = Decimal::Units;

// 10^37 leaves room in 128 signed bits (about 1.7 × 10^38) for one more factor of ten, on which
// the long division relies.
constexpr int kMaxDigits = 37;
constexpr int kQuotientDecimals = 20;

constexpr auto kPowers = [] {
    std::array<Units, kMaxDigits + 1> powers{1};
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

Units magnitude(Units units)
{
    return units < 0 ? -units : units;
}

[[noreturn]] void overflow()
{
    throw ValidationError(QCoreApplication::translate("Decimal", "The number is too large."), {});
}

// Both tests are needed: 128 bits also hold some numbers of 38 and 39 digits, which count as too
// large here.
std::optional<Units> product(Units a, Units b)
{
    Units result = 0;
    if (__builtin_mul_overflow(a, b, &result) || magnitude(result) >= kPowers[kMaxDigits])
        return std::nullopt;
    return result;
}

std::optional<Units> shifted(Units units, int digits)
{
    // Zero takes any number of further digits, even more than kPowers has entries for.
    if (units == 0)
        return 0;
    return digits > kMaxDigits ? std::nullopt : product(units, kPowers[digits]);
}

// Expects a positive divisor. The division truncates toward zero, so a mode only decides whether
// to step one further from zero: 25 / 10 leaves 2 with rest 5, a tie, which HalfEven keeps at 2
// and HalfAway raises to 3.
Units roundedQuotient(Units dividend, Units divisor, Rounding rounding)
{
    const Units quotient = dividend / divisor;
    const Units rest = magnitude(dividend % divisor);
    if (rest == 0)
        return quotient;
    // Taken from the dividend, since the quotient of -7 / 10 is 0 and has lost the sign.
    const int sign = dividend < 0 ? -1 : 1;
    const Units lacking = divisor - rest;
    switch (rounding) {
    case Rounding::HalfEven:
        return quotient + (rest > lacking || (rest == lacking && quotient % 2 != 0) ? sign : 0);
    case Rounding::HalfAway:
        return quotient + (rest >= lacking ? sign : 0);
    case Rounding::Floor:
        return quotient - (sign < 0);
    case Rounding::Ceiling:
        return quotient + (sign > 0);
    case Rounding::TowardZero:
        break;
    }
    return quotient;
}

/// Makes room in an operation that does not fit, at the cost of the finest decimal.
void dropFinestDecimal(Decimal& a, Decimal& b)
{
    Decimal& finer = a.scale() >= b.scale() ? a : b;
    // With no decimals left on either side nothing can be given up; this throw is what ends the
    // loops of the callers.
    if (finer.scale() == 0)
        overflow();
    finer = finer.rounded(finer.scale() - 1, Rounding::HalfEven);
}

std::optional<Decimal> parseMantissa(QStringView text)
{
    Units units = 0;
    int scale = 0;
    bool afterPoint = false;
    bool hasDigits = false;
    for (const QChar c : text) {
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        hasDigits = true;
        // Below 10^36 there is room for one more digit. Digits that find no room are dropped after
        // the point; before it they would change the size of the number, so the text is refused.
        if (units < kPowers[kMaxDigits - 1] && scale < kMaxDigits) {
            units = units * 10 + (c.unicode() - '0');
            scale += afterPoint;
        } else if (!afterPoint) {
            return std::nullopt;
        }
    }
    return hasDigits ? std::optional(Decimal::fromUnits(units, scale)) : std::nullopt;
}

} // namespace

Decimal::Decimal(const QString& text)
{
    const std::optional<Decimal> number = parse(text);
    if (!number)
        throw ValidationError(QCoreApplication::translate("Decimal", "\"%1\" is not a number.").arg(text), {});
    *this = *number;
}

Decimal Decimal::fromUnits(Units units, int scale)
{
    Decimal result;
    if (scale < 0) {
        const std::optional<Units> whole = shifted(units, -scale);
        if (!whole)
            overflow();
        result.m_units = *whole;
    } else if (scale > kMaxDigits) {
        const int excess = scale - kMaxDigits;
        // For units below 10^37, dividing by 10^38 or more leaves less than half, so the result is
        // 0 and kPowers is not read past its end.
        result.m_units = excess > kMaxDigits ? 0 : roundedQuotient(units, kPowers[excess], Rounding::HalfEven);
        result.m_scale = kMaxDigits;
    } else {
        result.m_units = units;
        result.m_scale = scale;
    }
    return result;
}

Decimal Decimal::fromDouble(double value)
{
    // Infinity and NaN give text that is no number, so they end in the same error as a value that
    // is too large.
    const std::optional<Decimal> number = parse(QString::number(value, 'g', 15));
    if (!number)
        overflow();
    return *number;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.mid(1);

    short exponent = 0;
    if (const qsizetype e = text.indexOf('e', 0, Qt::CaseInsensitive); e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toShort(&ok);
        if (!ok)
            return std::nullopt;
        text = text.left(e);
    }
    const std::optional<Decimal> mantissa = parseMantissa(text);
    if (!mantissa)
        return std::nullopt;
    // "1.5e3" has units 15 and scale 1, which gives scale -2 and so 1500. The trial shift comes
    // first because fromUnits would throw where parse answers with nullopt.
    const int scale = mantissa->m_scale - exponent;
    if (scale < 0 && !shifted(mantissa->m_units, -scale))
        return std::nullopt;
    return fromUnits(negative ? -mantissa->m_units : mantissa->m_units, scale);
}

std::optional<Decimal> Decimal::parse(const QString& text, const QLocale& locale)
{
    return parse(text, locale.decimalPoint(), locale.groupSeparator());
}

std::optional<Decimal> Decimal::parse(const QString& text, const QString& decimalPoint, const QString& group)
{
    QString plain = text;
    plain.removeIf([](QChar c) { return c.isSpace(); });
    plain.replace("−", "-");

    // "1,5" where the comma groups thousands is a slip of the hand, not fifteen.
    if (!group.isEmpty() && plain.contains(group)) {
        const QString whole = plain.section(decimalPoint, 0, 0);
        // With "," as the group, "1,500.25" passes, "1,5" fails for its last group of one digit,
        // and "100.5,000" fails for a separator after the point.
        if (whole.section(group, -1).size() != 3 || whole.count(group) != plain.count(group))
            return std::nullopt;
        // Must precede the replacement of the decimal point: where "." groups, "1.234,5" would
        // otherwise lose its new point too.
        plain.remove(group);
    }
    return parse(QStringView(plain.replace(decimalPoint, ".")));
}

Decimal Decimal::rounded(int decimals, Rounding rounding) const
{
    if (decimals == m_scale)
        return *this;
    if (decimals > m_scale) {
        const std::optional<Units> units = shifted(m_units, decimals - m_scale);
        return units ? fromUnits(*units, decimals) : *this;
    }
    const int dropped = m_scale - decimals;
    // Past 37 dropped digits the number is less than half a step, so its sign is enough: the half
    // modes give 0, while Ceiling still takes a positive number up one step.
    const Units units = dropped > kMaxDigits ? sign() : m_units;
    // 1250 rounded to -2 decimals gives 12 with rest 50, so 13 under HalfAway, which fromUnits
    // turns into 1300.
    return fromUnits(roundedQuotient(units, kPowers[std::min(dropped, kMaxDigits)], rounding), decimals);
}

Decimal Decimal::normalized() const
{
    Decimal result = *this;
    for (; result.m_scale > 0 && result.m_units % 10 == 0; --result.m_scale)
        result.m_units /= 10;
    return result;
}

qint64 Decimal::toInt64(Rounding rounding) const
{
    const Units whole = rounded(0, rounding).m_units;
    if (whole != static_cast<qint64>(whole))
        overflow();
    return static_cast<qint64>(whole);
}

double Decimal::toDouble() const
{
    // One division of exact operands rounds correctly, which holds for all numbers of up to 15 digits.
    return static_cast<double>(m_units) / static_cast<double>(kPowers[m_scale]);
}

QString Decimal::toString() const
{
    QString text;
    int digits = 0;
    // Digits come out last first. Going on until their count exceeds the scale puts a zero before
    // the point: 5 with scale 2 gives "50.0", reversed "0.05".
    for (Units rest = magnitude(m_units); rest != 0 || digits <= m_scale; rest /= 10) {
        text += QChar('0' + static_cast<int>(rest % 10));
        if (++digits == m_scale)
            text += '.';
    }
    if (m_units < 0)
        text += '-';
    std::ranges::reverse(text);
    return text;
}

Decimal operator+(Decimal a, Decimal b)
{
    for (;; dropFinestDecimal(a, b)) {
        const int scale = std::max(a.m_scale, b.m_scale);
        const std::optional<Units> x = shifted(a.m_units, scale - a.m_scale);
        const std::optional<Units> y = shifted(b.m_units, scale - b.m_scale);
        // 10^36 + 0.5 has no room at scale 1, so 0.5 is rounded to 0 and the next pass adds at
        // scale 0.
        if (x && y && magnitude(*x + *y) < kPowers[kMaxDigits])
            return Decimal::fromUnits(*x + *y, scale);
    }
}

Decimal operator*(Decimal a, Decimal b)
{
    // Trailing zeros are given up before digits that count. A product that fits keeps them: 1.50 *
    // 2.0 is 3.000.
    if (!product(a.m_units, b.m_units)) {
        a = a.normalized();
        b = b.normalized();
    }
    for (;; dropFinestDecimal(a, b)) {
        if (const std::optional<Units> units = product(a.m_units, b.m_units))
            return Decimal::fromUnits(*units, a.m_scale + b.m_scale);
    }
}

Decimal operator/(Decimal a, Decimal b)
{
    if (b.isZero())
        throw DataError(QCoreApplication::translate("Decimal", "Division by zero."));

    const Units divisor = magnitude(b.m_units);
    Units quotient = magnitude(a.m_units) / divisor;
    Units rest = magnitude(a.m_units) % divisor;
    int scale = a.m_scale - b.m_scale;
    // Long division, one decimal a pass. The scale may start below zero: 5 / 0.25 starts as 5 / 25
    // at scale -2, reaches 2 at scale -1, and fromUnits makes 20 of it.
    for (; rest != 0 && scale < kQuotientDecimals && quotient < kPowers[kMaxDigits - 1]; ++scale) {
        quotient = quotient * 10 + rest * 10 / divisor;
        rest = rest * 10 % divisor;
    }
    // Rounds half away from zero, since the sign is applied only afterwards.
    if (rest >= divisor - rest)
        ++quotient;
    return Decimal::fromUnits(a.sign() * b.sign() * quotient, scale);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const std::optional<Units> x = shifted(a.m_units, scale - a.m_scale);
    const std::optional<Units> y = shifted(b.m_units, scale - b.m_scale);
    // A number that cannot take the other's decimals is the one further from zero.
    if (!x)
        return a.sign() <=> 0;
    if (!y)
        return 0 <=> b.sign();
    return *x <=> *y;
}

size_t qHash(const Decimal& value, size_t seed)
{
    // 1.50 and 1.5 are equal and so must hash alike. Units beyond 64 bits lose their upper part,
    // which costs only collisions.
    const Decimal plain = value.normalized();
    return ::qHash(static_cast<qint64>(plain.units()), seed) + plain.scale();
}

} // namespace quenley
