#pragma once

#include <QtGlobal>

namespace quenley {

/// Gives the planning module the year plans' list and the window of one plan.
void RegisterYearPlans();

/// The window of one year plan, modally.
void EditYearPlan(qint64 planID);

} // namespace quenley
