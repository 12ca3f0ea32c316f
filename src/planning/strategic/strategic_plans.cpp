#include "planning/strategic/strategic_plans.h"

#include "planning/module/planning_module.h"
#include "planning/strategic/strategic_plan_form.h"
#include "planning/strategic/strategic_plans_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

void RegisterStrategicPlans()
{
    RegisterPlanningWindow(TPlanningWindow::StrategicPlans, [](qint64) {
        TFormUtils::ShowForm<TAuditPlanningStrategicPlansForm>();
        return true;
    });
    RegisterPlanningWindow(TPlanningWindow::StrategicPlan, [](qint64 planID) {
        return TInstance<TAuditPlanningStrategicPlanForm>(planID).ShowModal() == mrOk;
    });
}

} // namespace quenley
