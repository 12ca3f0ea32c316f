#pragma once

namespace quenley {

/// Registers the services that work on the main connection: rights, parameters, counters and the updater.
void RegisterDatabaseServices();

} // namespace quenley
