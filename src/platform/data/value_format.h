#pragma once

#include "platform/data/value.h"

#include <QLocale>

namespace quenley {

/// Formats a number by a pattern such as "#,##0.00", "0.## %" or "#,##0.00 'EUR';(#,##0.00);-".
///
/// "0" is a digit, "#" a digit when significant, "." and "," the locale's decimal point and
/// grouping; anything else, and whatever is quoted, stands for itself. Sections after ";" serve
/// negative numbers and zero. Rounds half away from zero. An empty pattern shows all decimals.
/// Without a locale the separators are those of displayFormats().
QString formatNumber(const Decimal& number, const QString& pattern);
QString formatNumber(const Decimal& number, const QString& pattern, const QLocale& locale);

/// The patterns of the fields that name none. The program fills them from the user's settings.
struct DisplayFormats
{
    QString date; ///< Qt's date and time patterns; empty follows the locale
    QString time;
    QString money = "#,##0.00";
    QString moneyEdit = "0.00";
    /// These replace the default locale's own.
    std::optional<QString> decimalPoint;
    std::optional<QString> groupSeparator;
    std::optional<QString> amText;
    std::optional<QString> pmText;

    QString datePattern() const;
    QString timePattern() const;
    /// The time pattern without its seconds, for a time of day that is kept to the minute: a start or an end.
    QString minutesPattern() const;
};

DisplayFormats& displayFormats();

/// A value as the user reads it. `pattern` is a number, date or time pattern, by the value's
/// type, and may be empty.
QString formatValue(const Value& value, const QString& pattern = {});

/// What the user typed as a value of `type`: null for blank text, nothing when it is not one.
std::optional<Value> parseValue(const QString& text, FieldType type, const QString& pattern = {});

} // namespace quenley
