/*
 * Answers how many hours a span of days holds by subtracting two running sums that are built once
 * from daily figures. Read fetches the days and hands them to the constructor, and Between looks
 * up two positions.
 */
#include "planning/strategic/plan_resources.h"

#include "platform/data/decimal.h"
#include "platform/data/query.h"

namespace quenley {
namespace {

const Sql kResources{"select RESOURCE_DATE, AVAILABLE_HOURS, WORK_HOURS from RA_PLAN_RESOURCES(:FROM_DATE, :TO_DATE)"};

// Must match the four decimals that Read keeps.
constexpr qint64 kUnitsPerHour = 10000;

} // namespace

TPlanResources::TPlanResources(QDate from, std::vector<qint64> available, std::vector<int> workHours) : FFrom(from)
{
    // The leading zero lets the first day be subtracted like the others.
    FAvailable.assign(available.size() + 1, 0);
    FWorkHours.assign(workHours.size() + 1, 0);
    for (size_t day = 0; day < available.size(); ++day)
        FAvailable[day + 1] = FAvailable[day] + available[day];
    for (size_t day = 0; day < workHours.size(); ++day)
        FWorkHours[day + 1] = FWorkHours[day] + workHours[day];
}

TPlanResources TPlanResources::Read(Transaction& transaction, QDate from, QDate to)
{
    std::vector<qint64> available;
    std::vector<int> workHours;
    for (const Query& row : transaction.query(kResources, {{"FROM_DATE", from}, {"TO_DATE", to}})) {
        // The date is not read: the n-th row counts as the n-th day from the start.
        available.push_back(static_cast<qint64>(row["AVAILABLE_HOURS"].toDecimal().rounded(4).units()));
        workHours.push_back(row["WORK_HOURS"].toInt());
    }
    return {from, std::move(available), std::move(workHours)};
}

TPlanResources::Figures TPlanResources::Between(QDate from, QDate to) const
{
    const auto index = [this](QDate day) {
        return std::clamp<qint64>(FFrom.daysTo(day), 0, static_cast<qint64>(FAvailable.size()) - 1);
    };
    // An object built by default has no sums, and the clamp in index would then have an upper
    // bound of -1.
    if (!FFrom.isValid() || FAvailable.size() < 2 || to < from)
        return {};
    const qint64 first = index(from);
    const qint64 last = index(to.addDays(1));
    const qint64 units = FAvailable[last] - FAvailable[first];
    // To the nearest hour, halves to even.
    const qint64 whole = units / kUnitsPerHour;
    const qint64 rest = units % kUnitsPerHour;
    // 2.5 hours give 2, and 3.5 give 4.
    const qint64 rounded = whole + (2 * rest > kUnitsPerHour || (2 * rest == kUnitsPerHour && whole % 2 != 0) ? 1 : 0);
    return {static_cast<int>(rounded), static_cast<int>(FWorkHours[last] - FWorkHours[first])};
}

} // namespace quenley
