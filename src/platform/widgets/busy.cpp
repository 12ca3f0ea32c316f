/*
 * Shows that long work is going on, by a wait cursor and repainting in between, and marks the
 * windows that report progress.
 */
#include "platform/widgets/busy.h"

#include <QApplication>
#include <QProgressDialog>

namespace quenley {

constexpr const char* kProgressProperty = "progressWindow";

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    // Qt keeps override cursors on a stack, so nested objects each take off one.
    QApplication::restoreOverrideCursor();
}

void keepPainting()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void markAsProgressWindow(QWidget& window)
{
    window.setProperty(kProgressProperty, true);
}

bool isProgressWindow(const QWidget& window)
{
    return window.property(kProgressProperty).toBool() || qobject_cast<const QProgressDialog*>(&window);
}

} // namespace quenley
