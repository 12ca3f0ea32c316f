#pragma once

namespace quenley {

/// Adds what the planning lists offer on a client to the client's window: its auditee structures and its
/// processes. Nothing when planning is not among the registered modules.
void AddPlanningClientActions();

} // namespace quenley
