#pragma once

namespace quenley {

/// Gives every methodology, and every engagement's copy of one, its reference lists with their editors.
void RegisterReferenceEditors();

} // namespace quenley
