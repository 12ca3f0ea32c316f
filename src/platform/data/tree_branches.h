#pragma once

#include "platform/data/data_set.h"

namespace quenley {

/// For a tree whose database deletes a row's branch with it (a cascade, or a trigger): a row removed from `tree`
/// takes the rows below it along, so that the window shows what the save leaves and a cancel brings the branch back
/// with its row. Call once, after `setTree`.
void removeBranchesAlong(DataSet& tree);

} // namespace quenley
