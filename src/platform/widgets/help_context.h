#pragma once

class QWidget;

namespace quenley {

/// Names the help topic, resources/help/<context>.html, of a window or of a part of one.
void setHelpContext(QWidget& widget, int context);

/// That of the widget or else of the nearest parent in its window that names one; 0 when none does.
int helpContext(const QWidget* widget);

} // namespace quenley
