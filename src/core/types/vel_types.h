#pragma once

namespace quenley {

/// Which editor opens a document: the one its kind calls for, the built-in one, or the desktop's program.
enum TPreferedEditorType : int { petAuto, petInternal, petExternal };

} // namespace quenley
