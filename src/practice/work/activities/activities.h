#pragma once

namespace quenley {

/// The activity kinds, the activity window, the task details window and the task tiles of the dashboard.
void RegisterTaskActivities();

} // namespace quenley
