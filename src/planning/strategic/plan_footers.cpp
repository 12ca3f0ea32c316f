/*
 * Works out the footer rows under strategic and year plans, and how an entity's audit hours spread
 * over the years. Both footers take figures in hours and fill the same seven rows, but they differ
 * in where they round to days. Percentages and the number of auditors are computed from hours even
 * where days are shown.
 */
#include "planning/strategic/plan_footers.h"

#include <cmath>
#include <cstdlib>

namespace quenley {
namespace {

QString Number(int value)
{
    return QString::number(value);
}

/// The shown text of a sum: empty for 0.
QString SumText(int hours, const TPlanUnits& units)
{
    return units.Text(hours);
}

// `available` must not be 0; both callers test that. A balance of -50 against 400 gives -12.5,
// which rounds to the even -12.
int Percent(int balance, int available)
{
    return RoundHalfEven(static_cast<double>(balance) / available * 100.0);
}

} // namespace

TYearAllocation TYearAllocation::Of(const std::vector<int>& auditHours)
{
    TYearAllocation result;
    for (const int hours : auditHours) {
        result.Hours += hours;
        if (hours < 1)
            continue;
        ++result.Audits;
        result.Max = std::max(result.Max, hours);
        // 0 stands for no minimum yet, which works because years below 1 hour were skipped. Years
        // of 0, 40 and 25 give 65 hours, 2 audits, a minimum of 25 and an average of 32.
        result.Min = result.Min == 0 ? hours : std::min(result.Min, hours);
    }
    result.Average = result.Audits == 0 ? 0 : result.Hours / result.Audits;
    return result;
}

THoursMark PlannedHoursMark(const TYearAllocation& allocation, int acceptedHours)
{
    if (allocation.Audits < 1)
        return THoursMark::None;
    if (allocation.Min < acceptedHours)
        return THoursMark::Lower;
    // The average has lost its fraction: 40 and 41 average 40, so accepted hours of 40 get no
    // mark.
    if (allocation.Average > acceptedHours)
        return THoursMark::Greater;
    return THoursMark::None;
}

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

std::array<TFooterCell, 7> StrategicYearFooter(const TFooterFigures& f, const TPlanUnits& units, bool empty)
{
    const int allocated = f.Commitments + f.Others;
    const int balance = f.Available - allocated;
    std::array<TFooterCell, 7> rows;
    rows[0] = {Number(units.Shown(f.Available)), true};
    rows[1] = {empty ? QString() : SumText(f.Commitments, units)};
    rows[2] = {empty ? QString() : SumText(f.Others, units)};
    if (units.InDays()) {
        // In days the total and the balance come from the shown figures above them, so the column
        // adds up as displayed.
        const int shownBalance = units.Shown(f.Available) - units.Shown(f.Commitments) - units.Shown(f.Others);
        rows[3] = {Number(units.Shown(f.Commitments) + units.Shown(f.Others)), true};
        rows[4] = {Number(shownBalance), true, shownBalance < 0};
    } else {
        rows[3] = {empty ? QString() : Number(allocated), true};
        rows[4] = {Number(balance), true, balance < 0};
    }
    if (f.Available != 0) {
        const int percent = Percent(balance, f.Available);
        rows[5] = {Number(percent) + " %", true, percent < 0};
    } else {
        rows[5] = {{}, true};
    }
    rows[6] = {{}, true, true};
    if (balance < 0 && f.WorkHours != 0)
        rows[6].Text = Number(TPlanUnits::DivideUp(std::abs(balance), f.WorkHours));
    return rows;
}

std::array<TFooterCell, 7> YearPlanFooter(const TFooterFigures& f, const TPlanUnits& units)
{
    const int total = f.Commitments + f.Others;
    const int balance = f.Available - total;
    std::array<TFooterCell, 7> rows;
    rows[0] = {Number(units.Shown(f.Available)), true};
    rows[1] = {Number(units.Shown(f.Commitments))};
    rows[2] = {Number(units.Shown(f.Others))};
    rows[3] = {Number(units.Shown(total)), true};
    // Commitments and others are added in hours before the conversion to days, unlike in
    // StrategicYearFooter, and the balance is taken from the shown numbers.
    const int shownBalance = units.InDays() ? units.Shown(f.Available) - units.Shown(total) : balance;
    rows[4] = {Number(shownBalance), true, shownBalance < 0};
    const int percent = f.Available == 0 ? 0 : Percent(balance, f.Available);
    rows[5] = {Number(percent) + "%", true, percent < 0};
    rows[6] = {{}, true};
    if (f.WorkHours != 0) {
        // A surplus makes the dividend negative, and a result below 1 leaves the cell empty.
        const int needed = TPlanUnits::DivideUp(total - f.Available, f.WorkHours);
        if (needed >= 1)
            rows[6].Text = Number(needed);
    }
    return rows;
}

} // namespace quenley
