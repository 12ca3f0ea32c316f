#pragma once

#include "platform/data/value.h"

#include <QCoreApplication>
#include <QDate>
#include <optional>

namespace quenley {

/// The start of a plan's working period, stored as a day and a month in one number: 15.03 is the 15th of March.
struct TPlanPeriodStart
{
    int Day = 1;
    int Month = 1;

    /// The day is the whole part, the month the first two decimals; nothing when no month has such a day or month.
    static std::optional<TPlanPeriodStart> Parse(double value);
    /// As the plans take a stored start: an empty one, or a day or month that no month has, stands for the 1st of
    /// January, as does anything that would not make a date.
    static TPlanPeriodStart OfStored(const Value& value);

    /// That day of that year, a day beyond the month's end taken as its last: 31.04 is the 30th of April, 29.02 the
    /// 28th of February in a year that has none.
    QDate In(int year) const;
};

/// The days of one working year: from the period start in that year to the day before it in the next.
struct TPlanWorkingYear
{
    QDate Start;
    QDate End;

    static TPlanWorkingYear Of(int year, const TPlanPeriodStart& start);
};

/// Why a period start that a user entered is refused, or nothing when it is taken: it must lie from 1.01 to 31.12,
/// and its day and month must be those of some month.
std::optional<QString> PeriodStartRefusal(const Value& value);

} // namespace quenley
