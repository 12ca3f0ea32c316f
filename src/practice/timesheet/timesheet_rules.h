#pragma once

#include "platform/data/value.h"

#include <QString>
#include <QTime>

#include <optional>

namespace quenley {

// How every timesheet reads and shows time. Durations and times to bill are whole minutes.

/// The separator of hours and minutes in the user's time format; ":" when it has none.
QString TimesheetTimeSeparator();

/// The text with every ",", ".", "/" and ":" made the time separator, so that 9.30, 9,30 and 9/30 read as 9:30.
QString TimesheetTimeTextNormalise(const QString& text);
/// The display pattern of a time of day as records keep it: hours and minutes, never seconds.
QString TimesheetTimePattern();

/// Whole hours, the separator and at least two digits of minutes: 90 is 1:30, 1500 is 25:00.
QString FormatMinutesText(qint64 minutes);

/// The hours before the first separator and the minutes after it, or hours alone without one; a part that is no whole
/// number counts as 0, and minutes above 59 are added as they are: "1.5" is 65, "2" 120, "1:75" 135.
qint64 ParseMinutesText(const QString& text);

/// A time of day as typed, after TimesheetTimeTextNormalise: "9", "9:30", "930" and "9:30:15" (seconds are dropped).
/// Nothing for text that is no time; null for blank text.
std::optional<Value> ParseTimeText(const QString& text);

/// The time to bill for a duration: the minimum when the duration is below it, else the duration rounded up to the
/// step. A missing minimum counts as 0 and a missing step, or one below 1, as 1; without either the duration stays.
qint64 RoundedBillingTime(qint64 duration, const Value& minimum, const Value& step);

/// Whole minutes from start to end.
qint64 MinutesBetween(const QTime& start, const QTime& end);

/// The most that one day of one employee holds.
constexpr qint64 kMinutesInDay = 24 * 60;

} // namespace quenley
