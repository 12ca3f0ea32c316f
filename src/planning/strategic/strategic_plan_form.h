#pragma once

#include "planning/strategic/plan_grid_form.h"
#include "planning/strategic/plan_resources.h"

#include <set>

namespace quenley {

/// One strategic plan: the audit and follow-up hours of every entity of the assessed universe and the hours of the
/// activities planned beside the audits, year by year, with the hours carried over from the period before. The footers
/// compare every year with the staff's hours; the sums behind them follow each change of a column, never summed while
/// painted. Save writes the rows changed, every year of them, in one transaction: when it fails nothing is written and
/// the edits stay.
class TAuditPlanningStrategicPlanForm : public TPlanGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningStrategicPlanForm)

public:
    explicit TAuditPlanningStrategicPlanForm(qint64 planID);

    int Years() const { return FYears; }
    /// Rows 1 to 7 under the audit column of a plan year.
    const TFooterCell& Footer(int yearOffset, int row) const { return FFooters.at(yearOffset)[row - 1]; }

    DataSet mtPrevious;
    DataSet mtAudits;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;

private:
    struct TYearSums
    {
        int Audit = 0;
        int FollowUp = 0;
        int Others = 0;
    };

    void DefineTables();
    void AddYearColumns();
    void RefreshSums(int yearOffset);
    void PreviousChanged();
    TYearAllocation AllocationOf(const Row& row) const;
    void StyleCell(const GridCell& cell, CellStyle& style) const;

    int FYear = 0;
    int FYears = 0;
    std::vector<TPlanResources::Figures> FYearsData;
    std::vector<TYearSums> FSums;
    int FPreviousSum = 0;
    int FAcceptedSum = 0;
    std::vector<std::array<TFooterCell, 7>> FFooters;
    /// The cells changed since the load, by row key and field.
    std::set<std::pair<qint64, QString>> FChangedCells;
    std::set<std::pair<qint64, QString>> FChangedPrevious;
    bool FLoading = false;
};

} // namespace quenley
