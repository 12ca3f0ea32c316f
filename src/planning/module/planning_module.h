#pragma once

#include "core/modules/planning.h"

#include <functional>

namespace quenley {

/// Registers the planning module. Its windows join it through RegisterPlanningWindow, each from its own library.
void RegisterPlanning();

/// Opens a planning window: a list ignores the key; an editor of one record answers true when it was saved.
using TPlanningWindowOpener = std::function<bool(qint64 key)>;

/// Gives the module the window behind one of its operations. Until a window is given, its operation does nothing
/// and the module does not offer it.
void RegisterPlanningWindow(TPlanningWindow window, TPlanningWindowOpener open);

} // namespace quenley
