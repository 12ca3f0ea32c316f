#pragma once

#include "platform/grid/grid_column.h"

#include <vector>

namespace quenley {

/// The choices of a grid's type column: the kinds of papers by their identifiers, with their names and pictures; a
/// section shows none.
std::vector<GridChoice> ItemKindChoices();

} // namespace quenley
