#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace quenley {

/// How far a window's frame must move to stand whole within `area`; a frame larger than the area keeps its top left
/// corner in it.
QPoint frameShiftOntoScreen(const QRect& frame, const QRect& area);

/// Qt places a dialog over its parent before the window manager has framed it, as if it knew the frame: it puts the
/// inside where it meant the frame to begin, and the window manager then adds the title bar above that. A dialog that
/// takes most of the screen's height so stands with its title bar above the screen's top. This places the window, at
/// its size now, over the middle of its parent with its frame whole on the screen, taking the parent's frame for its
/// own, or the nearest known one while the parent has none yet; and where that was no right guess, it moves the window
/// onto the screen by as much once the window manager has framed it, once: later the user may put it where he likes.
void keepFrameOnScreen(QWidget& window);

/// How far a shown window's frame stands out of its inside on each side; none for a window not shown or none at all,
/// whose frame is not known.
QMargins frameMarginsOf(const QWidget* window);

/// The frame that a window put over `window` may expect: the frame of `window` or, where the window manager has not
/// framed it yet (a dialog opened at once from a dialog just shown), that of the nearest window it stands over that
/// has one, else that of any framed window of the program, as a window manager frames its windows alike; none where
/// no window of the program has a frame, as off screen.
QMargins frameMarginsGuessedOver(const QWidget* window);

} // namespace quenley
