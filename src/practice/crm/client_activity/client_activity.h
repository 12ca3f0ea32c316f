#pragma once

namespace quenley {

/// Adds the client's "Messages" and "Phone calls" tabs to the client windows; the messaging must be registered.
void RegisterClientActivity();

} // namespace quenley
