#pragma once

namespace quenley {

/// The events module, its event editor for every calendar, and the event tiles of the dashboard.
void RegisterEvents();

} // namespace quenley
