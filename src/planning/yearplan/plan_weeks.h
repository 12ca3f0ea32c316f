#pragma once

#include "planning/strategic/plan_period.h"

#include <vector>

namespace quenley {

/// One week of a year plan's working year.
struct TPlanWeekDates
{
    int Week = 0; ///< from 1
    QDate First;
    QDate Last;
    int Year = 0;  ///< the calendar year of its first day
    int Month = 0; ///< the month it is counted in
};

/// The weeks of a working year. Week 1 runs from the start to the first Sunday, every later one from Monday to
/// Sunday, and the last ends with the working year, so that every day lies in one week: a 366-day year that starts on
/// a Sunday has a 54th for its last day. A week counts in the month of its first day, unless, in January to November,
/// it runs into the next month and that month begins on a Monday, Tuesday or Wednesday: it then counts in the next.
std::vector<TPlanWeekDates> PlanWeeks(const TPlanWorkingYear& year);

} // namespace quenley
