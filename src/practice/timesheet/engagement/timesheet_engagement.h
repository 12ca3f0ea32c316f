#pragma once

namespace quenley {

/// The time records of the working papers, their page and part of the engagement file, and the engagement's
/// timesheet.
void RegisterTimesheetEngagement();

} // namespace quenley
