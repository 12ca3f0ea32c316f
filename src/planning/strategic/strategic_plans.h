#pragma once

namespace quenley {

/// Gives the planning module the strategic plans' list and the window of one plan.
void RegisterStrategicPlans();

} // namespace quenley
