#pragma once

namespace quenley {

void RegisterJobPositions();

} // namespace quenley
