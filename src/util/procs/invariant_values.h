#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quenley {

// The forms that values have in all our XML documents, whatever the user's locale.

/// "true" or "false".
QString BoolToText(bool value);
/// Takes those two in any case, or a number, which is true unless it is 0.
std::optional<bool> TextToBool(QStringView text);
bool TextToBoolDefault(QStringView text, bool fallback);

/// The shortest form with up to 15 significant digits, "." and no group separators: "2.5", "8", "1E20".
QString FloatToInvariant(double value);
double InvariantToFloat(QStringView text, double fallback = 0);

/// "2024/03/05 14:07:09", without the time at midnight. Empty for a moment that is not valid.
QString DateTimeToInvariant(const QDateTime& value);
/// The seconds or the whole time may be missing, and a year of two digits is the one nearest to today.
QDateTime InvariantToDateTime(const QString& text, const QDateTime& fallback = {});

} // namespace quenley
