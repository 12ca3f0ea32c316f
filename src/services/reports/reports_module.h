#pragma once

namespace quenley {

/// Registers the template kinds, the folder of the built-in templates and the printing service.
void RegisterReports();

} // namespace quenley
