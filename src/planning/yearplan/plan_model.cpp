/*
 * Carries a changed cell's hours into the running totals of its row, its week and the plan.
 * TPlanAuditWeek works out the difference and adds it to the row and to the TPlanWeek of the same
 * number, which passes its own difference on to the plan. The plan's weeks therefore have to exist
 * before the rows receive hours.
 */
#include "planning/yearplan/plan_model.h"

#include <numeric>

namespace quenley {

int TotalOf(const TAllocatedResources& hours)
{
    return std::accumulate(hours.begin(), hours.end(), 0);
}

int CommitmentsOf(const TAllocatedResources& hours)
{
    return TotalOf(hours) - hours[phtOthers];
}

void TPlanWeek::SetAllocatedResources(THoursType type, int hours)
{
    if (FAllocated[type] == hours)
        return;
    FPlan.FAllocated[type] += hours - FAllocated[type];
    FAllocated[type] = hours;
}

void TPlanAuditWeek::SetAllocatedResources(int hours)
{
    if (hours == FHours)
        return;
    // A cell raised from 8 to 12 adds 4 to the totals. FHours is set last, as the difference needs
    // the old value.
    const int difference = hours - FHours;
    TPlanAudit& audit = *FAudit;
    audit.SetAllocatedResources(FType, audit.AllocatedResources(FType) + difference);
    if (TPlanWeek* week = audit.Plan().Week(FWeek))
        week->SetAllocatedResources(FType, week->AllocatedResources(FType) + difference);
    FHours = hours;
}

void TPlanAuditWeek::SetHoursType(THoursType type)
{
    if (type == FType)
        return;
    // The hours leave the totals under the old type and return under the new one, so FType changes
    // only while the cell holds 0.
    const int hours = FHours;
    SetAllocatedResources(0);
    FType = type;
    SetAllocatedResources(hours);
}

void TPlanAuditWeek::MarkLoaded()
{
    FLoadedHours = FHours;
    FLoadedType = FType;
}

TPlanAuditWeek& TPlanAudit::AddWeek(int week)
{
    // Weeks count from 1; skipped numbers leave null slots.
    if (week > static_cast<int>(FWeeks.size()))
        FWeeks.resize(week);
    auto& slot = FWeeks[week - 1];
    if (!slot)
        slot = std::make_unique<TPlanAuditWeek>(week, *this);
    return *slot;
}

TPlanAuditWeek* TPlanAudit::Week(int week)
{
    return week >= 1 && week <= static_cast<int>(FWeeks.size()) ? FWeeks[week - 1].get() : nullptr;
}

TPlanWeek& TPlan::AddWeek(int week)
{
    if (week > static_cast<int>(FWeeks.size()))
        FWeeks.resize(week);
    auto& slot = FWeeks[week - 1];
    if (!slot)
        slot = std::make_unique<TPlanWeek>(week, *this);
    return *slot;
}

TPlanWeek* TPlan::Week(int week)
{
    return week >= 1 && week <= static_cast<int>(FWeeks.size()) ? FWeeks[week - 1].get() : nullptr;
}

TPlanAudit* TPlan::AddAudit(qint64 key)
{
    auto [place, added] = FAudits.try_emplace(key);
    // A key already present leaves FOrder and the first row untouched.
    if (!added)
        return nullptr;
    place->second = std::make_unique<TPlanAudit>(*this);
    FOrder.push_back(key);
    return place->second.get();
}

TPlanAudit* TPlan::Audit(qint64 key)
{
    const auto found = FAudits.find(key);
    return found == FAudits.end() ? nullptr : found->second.get();
}

int TPlan::AvailableResources() const
{
    int sum = 0;
    for (const auto& week : FWeeks)
        if (week)
            sum += week->AvailableResources;
    return sum;
}

} // namespace quenley
