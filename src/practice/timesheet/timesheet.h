#pragma once

#include <functional>

namespace quenley {

/// The report of all records opens through this, once the report registers it.
std::function<void()>& TimesheetReportWindow();

void RegisterTimesheet();

} // namespace quenley
