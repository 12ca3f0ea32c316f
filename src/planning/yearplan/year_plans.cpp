#include "planning/yearplan/year_plans.h"

#include "planning/yearplan/year_plan_form.h"

namespace quenley {

void EditYearPlan(qint64 planID)
{
    TInstance<TAuditPlanningYearPlanForm>(planID).ShowModal();
}

} // namespace quenley
