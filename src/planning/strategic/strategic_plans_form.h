#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// "Strategic planning": the strategic plans above, the year plans of the one in focus below, both edited in place and
/// stored row by row, with the windows of the plan's assessment at hand.
class TAuditPlanningStrategicPlansForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningStrategicPlansForm)

public:
    TAuditPlanningStrategicPlansForm();

    DataSet& fbqAssessments = AddDataSet();
    DataSet& fbqYearPlans = AddDataSet();

    Action acEditStrategicPlan;
    Action acAssessment;
    Action acAuditees;
    Action acCoverage;
    Action acUniverse;
    Action acRisks;
    Action acRiskHours;
    Action acEditAnnualPlan;

protected:
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    bool HasAssessment() const;
    void CheckPlan();
    void CheckYearPlan();
};

} // namespace quenley
