/*
 * Places a window over its parent with its frame whole on the screen. As the frame is not known
 * before the window manager adds it, keepFrameOnScreen() first reckons with margins borrowed from
 * other windows, and a FrameKeeper then corrects the place once from the real frame. Both steps
 * use frameShiftOntoScreen() for the distance.
 */
#include "platform/widgets/framed_place.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace quenley {
namespace {

/// Watches its window until the window manager has framed it.
class FrameKeeper : public QObject
{
public:
    explicit FrameKeeper(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window manager frames a window before it activates or moves it.
        if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::WindowActivate)) {
            const QRect frame = m_window.frameGeometry();
            // A frame equal to the inside means that the window is not framed yet, so the watch
            // goes on.
            if (m_window.isWindow() && frame != m_window.geometry()) {
                // Removed before the window is moved below, as that move would come back to this
                // filter. The object is still running its own method, so its deletion is deferred.
                m_window.removeEventFilter(this);
                deleteLater();
                const QPoint by = frameShiftOntoScreen(frame, m_window.screen()->availableGeometry());
                if (!by.isNull())
                    m_window.setGeometry(m_window.geometry().translated(by));
            }
        }
        return false;
    }

private:
    QWidget& m_window;
};

/// The program's window that `window` stands over, as the window manager knows it.
const QWidget* OwnerOf(const QWidget& window)
{
    // A parent widget settles it; without one, the transient parent of the native window is looked
    // up among the top-level widgets.
    if (window.parentWidget())
        return window.parentWidget()->window();
    const QWindow* const owner = window.windowHandle() ? window.windowHandle()->transientParent() : nullptr;
    for (const QWidget* candidate : QApplication::topLevelWidgets())
        if (owner && candidate->windowHandle() == owner)
            return candidate;
    return nullptr;
}

} // namespace

QPoint frameShiftOntoScreen(const QRect& frame, const QRect& area)
{
    const auto shift = [](int start, int end, int first, int last) {
        // In an area from 0 to 999, a frame from -30 to 500 moves by 30 and one from 900 to 1100
        // by -101. One from 100 to 1300 is too large: -301 would push its start out, so the larger
        // value, -100, is taken and it starts at 0.
        return start < first ? first - start : end > last ? std::max(last - end, first - start) : 0;
    };
    return {shift(frame.left(), frame.right(), area.left(), area.right()),
            shift(frame.top(), frame.bottom(), area.top(), area.bottom())};
}

QMargins frameMarginsOf(const QWidget* window)
{
    if (!window || !window->isVisible())
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins frameMarginsGuessedOver(const QWidget* window)
{
    // Goes from the window to the one it stands over, and so on, until a frame is known.
    for (const QWidget* over = window; over; over = OwnerOf(*over))
        if (const QMargins margins = frameMarginsOf(over); !margins.isNull())
            return margins;
    if (window)
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (const QMargins margins = frameMarginsOf(other); !margins.isNull())
                return margins;
    return {};
}

void keepFrameOnScreen(QWidget& window)
{
    const QWidget* const parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    const QRect screenArea = (parent ? parent->screen() : window.screen())->availableGeometry();
    // The parent is asked and not the window itself, which has no frame yet.
    const QMargins frame = frameMarginsGuessedOver(parent);
    QRect place({}, window.size());
    place.moveCenter(parent && parent->isVisible() ? parent->geometry().center() : screenArea.center());
    // The shift is worked out for the place with its margins added but applied to the inside,
    // since setGeometry() takes a rectangle without the frame.
    window.setGeometry(place.translated(frameShiftOntoScreen(place + frame, screenArea)));
    new FrameKeeper(window);
}

} // namespace quenley
