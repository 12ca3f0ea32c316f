/*
 * Connects strategic planning to the planning module: two window openers are registered by window
 * kind, and three database error names are paired with translated sentences.
 */
#include "planning/strategic/strategic_plans.h"

#include "core/errors/server_exceptions.h"
#include "planning/module/planning_module.h"
#include "planning/strategic/strategic_plan_form.h"
#include "planning/strategic/strategic_plans_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

void RegisterStrategicPlans()
{
    // The list needs no key, so the argument is ignored and showing it counts as success; the
    // plan's window below is modal and gives true only for mrOk.
    RegisterPlanningWindow(TPlanningWindow::StrategicPlans, [](qint64) {
        TFormUtils::ShowForm<TAuditPlanningStrategicPlansForm>();
        return true;
    });
    RegisterPlanningWindow(TPlanningWindow::StrategicPlan, [](qint64 planID) {
        return TInstance<TAuditPlanningStrategicPlanForm>(planID).ShowModal() == mrOk;
    });
    FIBExceptionsList().RegisterException(
        "StrategicPlanHasAnnualPlans",
        QCoreApplication::translate("TAuditPlanningStrategicPlansForm",
                                    "The strategic plan has annual plans, so it cannot be deleted."));
    FIBExceptionsList().RegisterException(
        "PlanPeriodStartInvalid",
        QCoreApplication::translate("TPlanPeriodStart", "Invalid start of period. Use format: DD.MM"));
    // Same sentence and translation context as CheckWorkhours in the plans' form, so both refusals
    // read alike.
    FIBExceptionsList().RegisterException(
        "PlanWorkhoursPerDayInvalid",
        QCoreApplication::translate("TAuditPlanningStrategicPlansForm",
                                    "A plan kept in days needs its workhours per day, from 1 to 24."));
}

} // namespace quenley
