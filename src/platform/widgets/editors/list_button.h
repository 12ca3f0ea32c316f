#pragma once

#include <QAction>
#include <QToolButton>

namespace quenley {

/// Marks the action of an editor's button that opens its list or calendar.
inline void markOpensList(QAction& action)
{
    action.setProperty("opensList", true);
}

/// Whether the widget, a child of an editor, is the button that opens its list. A grid draws that button only once
/// the cell's editor is open, so a click at its place that opens the editor opens the list as well.
inline bool opensList(const QWidget* widget)
{
    const auto* button = qobject_cast<const QToolButton*>(widget);
    return button && button->isVisible() && button->defaultAction() &&
           button->defaultAction()->property("opensList").toBool();
}

} // namespace quenley
