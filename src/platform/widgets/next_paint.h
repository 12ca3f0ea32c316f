#pragma once

#include <functional>

class QWidget;

namespace quenley {

/// Runs `work` on the turn of the event loop after `window` next paints (at the start, its first paint), so that what
/// it makes or reads comes once the window is on the screen. It does not run if the window goes, or is hidden, first.
void afterNextPaint(QWidget& window, std::function<void()> work);

} // namespace quenley
