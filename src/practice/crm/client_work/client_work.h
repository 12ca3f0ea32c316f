#pragma once

namespace quenley {

/// Adds to the client windows the tabs of what the firm does for a client: its engagements, its attached files and the
/// time booked for it.
void RegisterClientWork();

} // namespace quenley
