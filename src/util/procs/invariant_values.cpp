/*
 * Writes truth values, numbers and moments as text that does not depend on the locale, and reads
 * them back. The readers never raise an error: they answer with an empty optional or with the
 * caller's fallback.
 */
#include "util/procs/invariant_values.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace quenley {

namespace {

std::optional<double> ParseFloat(QStringView text)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Places two digits in the hundred years that begin 50 years ago. In 2024 these start at 1974, so
// 74 gives 1974, while 73 would be 1973 and becomes 2073.
int FullYear(int twoDigits)
{
    constexpr int kCenturyWindow = 50;
    const int earliest = QDate::currentDate().year() - kCenturyWindow;
    const int year = earliest / 100 * 100 + twoDigits;
    return year < earliest ? year + 100 : year;
}

} // namespace

QString BoolToText(bool value)
{
    return value ? "true" : "false";
}

std::optional<bool> TextToBool(QStringView text)
{
    for (const bool value : {true, false}) {
        if (text.compare(BoolToText(value), Qt::CaseInsensitive) == 0)
            return value;
    }
    const auto number = ParseFloat(text);
    return number ? std::optional(*number != 0) : std::nullopt;
}

bool TextToBoolDefault(QStringView text, bool fallback)
{
    return TextToBool(text).value_or(fallback);
}

QString FloatToInvariant(double value)
{
    constexpr int kSignificantDigits = 15;
    // Strips the plus sign and the leading zeros of the exponent: "1E+20" becomes "1E20" and
    // "1E-05" becomes "1E-5".
    static const QRegularExpression exponentPadding(R"(E(?:\+|(-))0*)");
    return QString::number(value, 'G', kSignificantDigits).replace(exponentPadding, "E\\1");
}

double InvariantToFloat(QStringView text, double fallback)
{
    return ParseFloat(text).value_or(fallback);
}

QString DateTimeToInvariant(const QDateTime& value)
{
    return value.toString(value.time() == QTime(0, 0) ? u"yyyy/MM/dd" : u"yyyy/MM/dd HH:mm:ss");
}

QDateTime InvariantToDateTime(const QString& text, const QDateTime& fallback)
{
    static const QRegularExpression pattern(R"(^\s*(\d{1,4})/(\d\d?)/(\d\d?)(?: +(\d\d?):(\d\d?)(?::(\d\d?))?)?\s*$)");
    const auto match = pattern.match(text);
    // A group that took no part reads as 0. A missing time is thus midnight, and a text that does
    // not match has month 0, which makes the date invalid and yields the fallback.
    const auto part = [&](int group) { return match.capturedView(group).toInt(); };
    const QDate date(match.capturedLength(1) <= 2 ? FullYear(part(1)) : part(1), part(2), part(3));
    const QTime time(part(4), part(5), part(6));
    return date.isValid() && time.isValid() ? QDateTime(date, time) : fallback;
}

} // namespace quenley
