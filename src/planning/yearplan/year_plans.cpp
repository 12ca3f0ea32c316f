/*
 * Ties the planning module's two year-plan windows to their forms, and gives a server exception a
 * translated text for the user.
 */
#include "planning/yearplan/year_plans.h"

#include "core/errors/server_exceptions.h"
#include "planning/module/planning_module.h"
#include "planning/yearplan/year_plan_form.h"
#include "planning/yearplan/year_plans_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

void EditYearPlan(qint64 planID)
{
    TInstance<TAuditPlanningYearPlanForm>(planID).ShowModal();
}

void RegisterYearPlans()
{
    // The list covers all plans, so the ID passed in is ignored.
    RegisterPlanningWindow(TPlanningWindow::YearPlans, [](qint64) {
        TFormUtils::ShowForm<TAuditPlanningYearPlansForm>();
        return true;
    });
    RegisterPlanningWindow(TPlanningWindow::YearPlan, [](qint64 planID) {
        EditYearPlan(planID);
        return true;
    });
    // A free function has no tr() of its own, so the context is spelled out; it must stay the list
    // form's class name for the translation to be found.
    FIBExceptionsList().RegisterException(
        "AnnualPlanIsUsedInAudit",
        QCoreApplication::translate("TAuditPlanningYearPlansForm",
                                    "An engagement is planned on this annual plan, so it cannot be deleted."));
}

} // namespace quenley
