#pragma once

#include "platform/grid/grid_column.h"

namespace quenley {

/// The captions of the leave approval statuses, from 0 "Awaiting approval" to 5 "Terminated".
QStringList LeaveApprovementStatusNames();
std::vector<GridChoice> LeaveApprovementStatusChoices();

/// The tabs of the employee windows: positions, offices, leave and user details.
void RegisterEmployeeTabs();

} // namespace quenley
