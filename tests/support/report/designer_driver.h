#pragma once

#include "platform/report/designer/designer_window.h"
#include "support/ui/ui_driver.h"

namespace quenley::test {

/// Works the report designer with the mouse. Nodes go by their name, or by their text.
class DesignerDriver
{
public:
    explicit DesignerDriver(report::DesignerWindow& window) : m_window(window) {}

    report::Path pathOf(const QString& nameOrText) const;
    report::Properties properties(const QString& nameOrText) const;

    void click(const QString& nameOrText, Qt::KeyboardModifiers modifiers = {});
    /// Takes hold of the middle, or of that side, and pulls by so many millimetres.
    void drag(const QString& nameOrText, QPointF by, Qt::Alignment grip = Qt::AlignCenter);
    void drop(const QString& expression, const QString& band);
    /// Types into the row of the property list with that caption.
    void setProperty(const QString& caption, const QString& text);

private:
    QPoint pointOf(const QString& nameOrText, Qt::Alignment grip) const;

    report::DesignerWindow& m_window;
};

} // namespace quenley::test
