#pragma once

#include <QtGlobal>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace quenley {

/// The kinds of hours of a year plan; the number is what the database stores.
enum THoursType { phtAudit = 0, phtFollowUp = 1, phtPrevAudit = 2, phtPrevFollowUp = 3, phtOthers = 4 };
constexpr int kHoursTypes = 5;

/// Hours by type.
using TAllocatedResources = std::array<int, kHoursTypes>;

int TotalOf(const TAllocatedResources& hours);
/// All types but the other activities.
int CommitmentsOf(const TAllocatedResources& hours);

class TPlan;
class TPlanAudit;

/// The hours of all rows in one week, with the staff's hours of that week.
class TPlanWeek
{
public:
    TPlanWeek(int week, TPlan& plan) : FPlan(plan), FWeek(week) {}

    int Week() const { return FWeek; }
    TPlan& Plan() const { return FPlan; }
    int AllocatedResources(THoursType type) const { return FAllocated[type]; }
    const TAllocatedResources& Allocated() const { return FAllocated; }
    /// Also moves the plan's total of that type by the difference.
    void SetAllocatedResources(THoursType type, int hours);

    int AvailableResources = 0;
    int WorkHours = 0;

private:
    TPlan& FPlan;
    int FWeek;
    TAllocatedResources FAllocated{};
};

/// One row's hours in one week, of one type, remembering what was loaded.
class TPlanAuditWeek
{
public:
    TPlanAuditWeek(int week, TPlanAudit& audit) : FAudit(&audit), FWeek(week) {}

    int Week() const { return FWeek; }
    TPlanAudit& Audit() const { return *FAudit; }
    int AllocatedResources() const { return FHours; }
    THoursType HoursType() const { return FType; }
    /// These keep the totals of the row, the week and the plan.
    void SetAllocatedResources(int hours);
    void SetHoursType(THoursType type);
    /// Takes the current hours and type as those loaded.
    void MarkLoaded();
    /// The hours or the type differ from those loaded.
    bool Changed() const { return FHours != FLoadedHours || FType != FLoadedType; }

private:
    TPlanAudit* FAudit;
    int FWeek;
    int FHours = 0;
    THoursType FType = phtAudit;
    int FLoadedHours = 0;
    THoursType FLoadedType = phtAudit;
};

/// One row of a plan, an audited entity or an activity, with its weeks.
class TPlanAudit
{
public:
    explicit TPlanAudit(TPlan& plan) : FPlan(plan) {}
    TPlanAudit(const TPlanAudit&) = delete;
    TPlanAudit& operator=(const TPlanAudit&) = delete;

    TPlan& Plan() const { return FPlan; }
    /// Weeks are added in order; a week that the row lacks is null.
    TPlanAuditWeek& AddWeek(int week);
    TPlanAuditWeek* Week(int week);
    const std::vector<std::unique_ptr<TPlanAuditWeek>>& Weeks() const { return FWeeks; }

    int AllocatedResources(THoursType type) const { return FAllocated[type]; }
    const TAllocatedResources& Allocated() const { return FAllocated; }
    /// Only stores: the weeks keep it.
    void SetAllocatedResources(THoursType type, int hours) { FAllocated[type] = hours; }

private:
    TPlan& FPlan;
    std::vector<std::unique_ptr<TPlanAuditWeek>> FWeeks; ///< by week number - 1
    TAllocatedResources FAllocated{};
};

/// A year plan's weeks and rows, with running totals by type for every row, every week and the plan, so that a
/// changed cell moves three totals by its difference.
class TPlan
{
public:
    TPlan() = default;
    TPlan(const TPlan&) = delete;
    TPlan& operator=(const TPlan&) = delete;

    TPlanWeek& AddWeek(int week);
    TPlanWeek* Week(int week);
    const std::vector<std::unique_ptr<TPlanWeek>>& Weeks() const { return FWeeks; }

    /// The key of an entity's row is its key, that of an activity its key negated. A second row of one key is
    /// refused with null.
    TPlanAudit* AddAudit(qint64 key);
    TPlanAudit* Audit(qint64 key);
    /// In the order they were added.
    const std::vector<qint64>& AuditKeys() const { return FOrder; }

    int AllocatedResources(THoursType type) const { return FAllocated[type]; }
    const TAllocatedResources& Allocated() const { return FAllocated; }
    int AvailableResources() const;
    int WorkHours = 0;

private:
    friend class TPlanWeek;

    std::vector<std::unique_ptr<TPlanWeek>> FWeeks;
    std::map<qint64, std::unique_ptr<TPlanAudit>> FAudits;
    std::vector<qint64> FOrder;
    TAllocatedResources FAllocated{};
};

} // namespace quenley
