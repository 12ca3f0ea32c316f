#pragma once

namespace quenley {

/// Gives the structure editor the editors of the item kinds.
void RegisterItemEditors();

} // namespace quenley
