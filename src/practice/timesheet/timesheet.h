#pragma once

#include <functional>

namespace quenley {

/// The report of all records opens through this, once the report registers it.
std::function<void()>& TimesheetReportWindow();
/// The same for the report of the records outside the engagements.
std::function<void()>& TimesheetPlainReportWindow();

void RegisterTimesheet();

} // namespace quenley
