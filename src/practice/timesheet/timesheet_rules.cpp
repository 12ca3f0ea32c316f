/*
 * Reads typed times and durations, writes minutes as text and does the records' minute arithmetic.
 * Both parsers first bring the typed punctuation to the separator of the user's time format and
 * then split at it; FormatMinutesText writes with the same one. They differ on bad text: a
 * duration counts an unreadable part as 0, while a time of day is refused.
 */
#include "practice/timesheet/timesheet_rules.h"

#include "platform/data/errors.h"
#include "platform/data/value_format.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTime>

namespace quenley {

QString TimesheetTimeSeparator()
{
    const QString pattern = displayFormats().timePattern();
    const qsizetype hours = pattern.indexOf(QRegularExpression("[hH]"));
    if (hours >= 0) {
        for (qsizetype i = hours; i < pattern.size(); ++i) {
            const QChar c = pattern[i];
            // The first character after the hours that is no letter is the separator, so "HH.mm"
            // gives a dot. A quote only opens literal text in the pattern, so a colon is used
            // instead.
            if (!c.isLetter())
                return c == '\'' ? QStringLiteral(":") : QString(c);
        }
    }
    return QStringLiteral(":");
}

QString TimesheetTimePattern()
{
    return displayFormats().minutesPattern();
}

QString TimesheetTimeTextNormalise(const QString& text)
{
    const QString separator = TimesheetTimeSeparator();
    QString result;
    result.reserve(text.size());
    for (const QChar c : text)
        result += (c == ',' || c == '.' || c == '/' || c == ':') ? separator : QString(c);
    return result;
}

QString FormatMinutesText(qint64 minutes)
{
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    return sign + QString::number(whole / 60) + TimesheetTimeSeparator() +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QChar('0'));
}

namespace {

qint64 WholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    // Empty text counts as 0 too, so ":45" is 45 minutes.
    return ok ? number : 0;
}

} // namespace

qint64 ParseMinutesText(const QString& text)
{
    const QString normal = TimesheetTimeTextNormalise(text.trimmed());
    const QString separator = TimesheetTimeSeparator();
    const qsizetype at = normal.indexOf(separator);
    const qint64 hours = WholeNumber(at < 0 ? normal : normal.left(at));
    // What follows the separator is minutes, not a fraction: "1.30" is 90 and "2" is 120.
    const qint64 minutes = at < 0 ? 0 : WholeNumber(normal.mid(at + separator.size()));
    // So many hours that their minutes cannot be counted would come out as any number at all.
    qint64 total = 0;
    if (__builtin_mul_overflow(hours, qint64(60), &total) || __builtin_add_overflow(total, minutes, &total))
        throw ValidationError(QCoreApplication::translate("TAuditTimesheetFormEdit", "Invalid value"), {});
    return total;
}

std::optional<Value> ParseTimeText(const QString& text)
{
    const QString normal = TimesheetTimeTextNormalise(text.trimmed());
    if (normal.isEmpty())
        return Value();
    const QStringList parts = normal.split(TimesheetTimeSeparator());
    if (parts.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        // "9:" is 9:00, but a missing hour, as in ":30", is refused below.
        if (part.isEmpty() && i > 0) {
            continue;
        }
        bool ok = false;
        numbers[i] = part.toInt(&ok);
        if (!ok || numbers[i] < 0)
            return std::nullopt;
    }
    // "930" and "1745" are typed without a separator.
    if (parts.size() == 1 && parts[0].trimmed().size() > 2) {
        numbers[1] = numbers[0] % 100;
        numbers[0] /= 100;
    }
    // Seconds are checked and then dropped: "9:30:15" gives 9:30.
    const QTime time(numbers[0], numbers[1]);
    if (!time.isValid() || numbers[2] > 59)
        return std::nullopt;
    return Value(time);
}

qint64 RoundedBillingTime(qint64 duration, const Value& minimum, const Value& step)
{
    const qint64 least = minimum.isNull() ? 0 : minimum.toInt64();
    qint64 by = step.isNull() ? 1 : step.toInt64();
    if (least <= 0 && by <= 1)
        return duration;
    // The minimum is billed as it stands, even if it is no multiple of the step.
    if (duration < least)
        return least;
    if (by < 1)
        by = 1;
    // Rounds up to a whole step: 50 minutes by 15 give (50 + 14) / 15 * 15 = 60.
    return (duration + by - 1) / by * by;
}

qint64 MinutesBetween(const QTime& start, const QTime& end)
{
    // Seconds short of a full minute are cut off, and an end before the start gives a negative
    // number.
    return start.secsTo(end) / 60;
}

} // namespace quenley
