/*
 * Shows a frameless notice in the middle of the screen and repaints it with each new status.
 */
#include "core/services/processing_form.h"

#include "platform/widgets/busy.h"

#include <QScreen>

namespace quenley {

TVelFormProcessing::TVelFormProcessing(const QString& status)
    : QLabel(nullptr, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(tr("Processing..."));
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
    // Keeps characters such as "<" in a status from being read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    resize(fontMetrics().averageCharWidth() * 50, fontMetrics().lineSpacing() * 5);
    // Needs the final size, so it follows resize.
    move(screen()->availableGeometry().center() - rect().center());
    markAsProgressWindow(*this);
    show();
    SetStatus(status);
}

void TVelFormProcessing::SetStatus(const QString& status)
{
    setText(status);
    keepPainting();
}

} // namespace quenley
