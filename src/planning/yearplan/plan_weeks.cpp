/*
 * Cuts a working year into weeks that end on Sundays and gives each the month it counts in.
 */
#include "planning/yearplan/plan_weeks.h"

namespace quenley {
namespace {

int CountedMonth(QDate first)
{
    if (first.month() == 12)
        return 12;
    const QDate nextMonth = QDate(first.year(), first.month(), 1).addMonths(1);
    // The week from Monday 29 April 2024 counts in May, as 1 May is a Wednesday.
    if (first.addDays(6) >= nextMonth && nextMonth.dayOfWeek() <= Qt::Wednesday)
        return nextMonth.month();
    return first.month();
}

} // namespace

std::vector<TPlanWeekDates> PlanWeeks(const TPlanWorkingYear& year)
{
    std::vector<TPlanWeekDates> weeks;
    if (!year.Start.isValid() || !year.End.isValid())
        return weeks;
    for (QDate first = year.Start; first <= year.End;) {
        // A start on a Sunday adds 0 days: a one-day week.
        const QDate sunday = first.addDays(Qt::Sunday - first.dayOfWeek());
        const QDate last = std::min(sunday, year.End);
        weeks.push_back({static_cast<int>(weeks.size()) + 1, first, last, first.year(), CountedMonth(first)});
        first = last.addDays(1);
    }
    return weeks;
}

} // namespace quenley
