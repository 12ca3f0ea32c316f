#pragma once

#include <QLocale>
#include <QMetaType>
#include <QString>

#include <compare>
#include <concepts>
#include <optional>

namespace quenley {

enum class Rounding {
    HalfEven, ///< 2.5 → 2, 3.5 → 4 ("banker's")
    HalfAway, ///< 2.5 → 3, -2.5 → -3, as the database rounds
    TowardZero,
    Floor,
    Ceiling,
};

/// An exact decimal number of up to 37 digits, for money and quantities.
///
/// Sums, differences and products are exact as long as they fit; beyond that the last decimals
/// are rounded off. A quotient keeps up to 20 decimals. A whole part that does not fit, and
/// division by zero, throw DataError. Equality is numeric: 1.50 == 1.5.
class Decimal
{
public:
    __extension__ typedef __int128 Units;

    constexpr Decimal() = default;
    template <std::integral T>
    constexpr Decimal(T whole) : m_units(whole)
    {
    }
    /// From invariant text, `Decimal{"12.50"}`; throws DataError when it is no number.
    explicit Decimal(const QString& text);

    /// `units` × 10^-`scale`: fromUnits(1250, 2) is 12.50.
    static Decimal fromUnits(Units units, int scale);
    /// The number that `value` shows with 15 significant digits: 0.1 + 0.2 gives 0.3.
    static Decimal fromDouble(double value);
    /// Invariant text: optional sign, digits, ".", optional exponent.
    static std::optional<Decimal> parse(QStringView text);
    /// What a user typed: the locale's decimal point and group separators.
    static std::optional<Decimal> parse(const QString& text, const QLocale& locale);
    static std::optional<Decimal> parse(const QString& text, const QString& decimalPoint, const QString& group);

    Units units() const { return m_units; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_units == 0; }
    int sign() const { return (m_units > 0) - (m_units < 0); }
    Decimal abs() const { return m_units < 0 ? -*this : *this; }

    /// With exactly `decimals` decimals; a negative count rounds to tens, hundreds and so on.
    Decimal rounded(int decimals, Rounding rounding = Rounding::HalfAway) const;
    /// Without trailing zeros among the decimals.
    Decimal normalized() const;

    /// Throws DataError when the number does not fit.
    qint64 toInt64(Rounding rounding = Rounding::TowardZero) const;
    double toDouble() const;
    /// Invariant text with scale() decimals.
    QString toString() const;

    Decimal operator-() const { return fromUnits(-m_units, m_scale); }
    friend Decimal operator+(Decimal a, Decimal b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    Units m_units = 0;
    int m_scale = 0;
};

size_t qHash(const Decimal& value, size_t seed = 0);

} // namespace quenley

Q_DECLARE_METATYPE(quenley::Decimal)
