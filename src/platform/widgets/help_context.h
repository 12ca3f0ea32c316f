#pragma once

#include <functional>

class QWidget;

namespace quenley {

/// Names the help topic, resources/help/<context>.html, of a window or of a part of one.
void setHelpContext(QWidget& widget, int context);

/// That of the widget or else of the nearest parent in its window that names one; 0 when none does.
int helpContext(const QWidget* widget);

/// Shows the help topic of the widget, as F1 there does; nothing until the program's help is set up.
void showHelp(const QWidget& widget);
/// How the program's help shows a topic.
void setHelpViewer(std::function<void(int context)> show);

} // namespace quenley
