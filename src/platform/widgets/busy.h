#pragma once

#include <QtGlobal>

class QWidget;

namespace quenley {

/// Shows the wait cursor while it exists.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    Q_DISABLE_COPY_MOVE(WaitCursor)
};

/// Paints what is pending in the middle of long work. The user's input waits until the work is over.
void keepPainting();

/// Tells a window that closes by itself from a dialog that waits for an answer.
void markAsProgressWindow(QWidget& window);
bool isProgressWindow(const QWidget& window);

} // namespace quenley
