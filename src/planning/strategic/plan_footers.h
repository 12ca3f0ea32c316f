#pragma once

#include "planning/strategic/plan_units.h"

#include <array>
#include <vector>

namespace quenley {

/// What one footer cell shows. Lower: the colour of hours below what is needed.
struct TFooterCell
{
    QString Text;
    bool Bold = false;
    bool Lower = false;

    bool operator==(const TFooterCell&) const = default;
};

/// The hours that a footer column compares, all in hours.
struct TFooterFigures
{
    int Available = 0;   ///< the staff's hours
    int Commitments = 0; ///< audits and follow-ups, of this and the previous period
    int Others = 0;      ///< other activities
    int WorkHours = 0;   ///< one full-time auditor's
};

/// Rows 1 to 7 under a year of a strategic plan: available resources, audit commitments, other activities, their
/// total, the surplus or shortage in hours and in per cent, and the auditors that a shortage needs. `empty`: the plan
/// has no rows, so that its sums are empty.
std::array<TFooterCell, 7> StrategicYearFooter(const TFooterFigures& figures, const TPlanUnits& units, bool empty);

/// The seven rows under a week of a year plan, or under the whole plan: available resources, audit commitments,
/// other activities, the total allocated, the surplus or shortage in hours and in per cent, and the auditors needed.
std::array<TFooterCell, 7> YearPlanFooter(const TFooterFigures& figures, const TPlanUnits& units);

/// What an entity's audit hours over the plan years add up to; follow-up and previous hours do not count.
struct TYearAllocation
{
    int Hours = 0;   ///< all years
    int Audits = 0;  ///< years with at least an hour
    int Average = 0; ///< of those years, in whole hours
    int Min = 0;     ///< the smallest of at least an hour
    int Max = 0;

    static TYearAllocation Of(const std::vector<int>& auditHours);
};

/// How an entity's accepted hours of one audit are drawn against what the years give it.
enum class THoursMark { None, Lower, Greater };
/// Lower when a year gives less than one audit's hours, else Greater when the years give more on average.
THoursMark PlannedHoursMark(const TYearAllocation& allocation, int acceptedHours);

/// Nearest whole number, halves to even.
int RoundHalfEven(double value);

} // namespace quenley
