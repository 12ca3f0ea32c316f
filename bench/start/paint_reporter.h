#pragma once

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace quenley::bench {

/// Writes a line once the window of that name has been painted, and closes the window. A logon dialog that shows
/// on the way is answered at once with what it holds.
class PaintReporter : public QObject
{
public:
    explicit PaintReporter(QString windowName) : m_windowName(std::move(windowName)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* logon = watched->findChild<QAction*>("acLogin", Qt::FindDirectChildrenOnly))
                QTimer::singleShot(0, logon, &QAction::trigger);
        }
        if (event->type() == QEvent::Paint && watched->objectName() == m_windowName) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, watched, [watched] {
                std::puts("painted");
                std::fflush(stdout);
                static_cast<QWidget*>(watched)->close();
            });
        }
        return false;
    }

private:
    QString m_windowName;
};

} // namespace quenley::bench
