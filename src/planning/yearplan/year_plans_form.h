#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// "Annual planning": the year plans, edited in place and stored row by row, each opening in its own window.
class TAuditPlanningYearPlansForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningYearPlansForm)

public:
    TAuditPlanningYearPlansForm();

    DataSet& fbqStrategicPlans = AddDataSet();
    Action acEdit;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    void CheckRow();
};

} // namespace quenley
