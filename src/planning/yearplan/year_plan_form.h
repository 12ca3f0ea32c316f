#pragma once

#include "planning/strategic/plan_grid_form.h"
#include "planning/yearplan/plan_model.h"
#include "planning/yearplan/plan_weeks.h"

#include <QLabel>

namespace quenley {

/// One year plan: its audited entities and planned activities against the weeks of its working year. Week cells take
/// hours (or days) and an hours type; the footers compare each week and the year with the staff's hours, and follow
/// every change at once from the model's running totals, never summing while they are painted. Save writes only what
/// changed, and the entities' totals, in one transaction: when it fails, nothing is written and the edits stay.
class TAuditPlanningYearPlanForm : public TPlanGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningYearPlanForm)

public:
    explicit TAuditPlanningYearPlanForm(qint64 planID);
    ~TAuditPlanningYearPlanForm() override;

    /// Gives the selected week cells (or the current one) of entity rows that type.
    void SetType(THoursType type);

    TPlan* Plan() const { return FPlan.get(); }
    const std::vector<TPlanWeekDates>& Weeks() const { return FWeeks; }
    /// What a footer shows under a week, or under the allocated total for week 0.
    const TFooterCell& Footer(int week, int row) const { return FFooters.at(week)[row]; }

    DataSet mtHours;
    Action acAudit;
    Action acFollowUp;
    Action acPrevAudit;
    Action acPrevFollowUp;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;
    QStringList WriteSelection(const QString& hours) override;

private:
    void DefineTable();
    void AddWeekColumns();
    void LoadRows(Transaction& transaction);
    void WeekFieldChanged(int week);
    void RefreshFooters(int week);
    void RefreshHours();
    void StyleCell(const GridCell& cell, CellStyle& style) const;
    int WeekOf(const GridColumn& column) const;
    TPlanAudit* AuditOf(const Row& row) const;

    qint64 FSPlanID = 0;
    int FYear = 0;
    std::unique_ptr<TPlan> FPlan;
    std::vector<TPlanWeekDates> FWeeks;
    /// Index 0: the whole plan; then one for each week.
    std::vector<std::array<TFooterCell, 7>> FFooters;
    bool FFilling = false;
    bool FBulk = false;
    QLabel lbPlan;
    QLabel lbYear;
    QLabel lbVersion;
    QLabel lbStrategicPlan;
};

} // namespace quenley
