#include "platform/widgets/next_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quenley {
namespace {

/// Watches one window for its next paint, hands `work` to the event loop, and goes.
class NextPaintWatch : public QObject
{
public:
    NextPaintWatch(QWidget& window, std::function<void()> work) : QObject(&window), m_work(std::move(work))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* window = static_cast<QWidget*>(watched);
        window->removeEventFilter(this);
        // After the paint has ended, and only while the window still shows.
        QTimer::singleShot(0, window, [window, work = std::move(m_work)] {
            if (window->isVisible())
                work();
        });
        deleteLater();
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void afterNextPaint(QWidget& window, std::function<void()> work)
{
    new NextPaintWatch(window, std::move(work));
}

} // namespace quenley
