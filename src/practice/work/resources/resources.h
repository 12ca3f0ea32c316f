#pragma once

namespace quenley {

void RegisterResources();

} // namespace quenley
