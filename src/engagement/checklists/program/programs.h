#pragma once

namespace quenley {

/// The engagement's audit programs: the paper's class, its window, report and script object.
void RegisterEngagementPrograms();

} // namespace quenley
