#pragma once

#include "core/modules/planning.h"

namespace quenley {

/// Registers the catalogue of risk factors.
void RegisterRACatalogue();

} // namespace quenley
