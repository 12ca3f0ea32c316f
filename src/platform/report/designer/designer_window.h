#pragma once

#include "platform/report/designer/draft.h"
#include "platform/report/engine/engine.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/ribbon/ribbon_item.h"

#include <QDialog>

namespace quenley::report {

class Inspector;
class Workspace;

/// Lets the user change a template and try it on the real data. It asks nothing when it closes: the caller decides what
/// becomes of report().
class DesignerWindow : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(report::DesignerWindow)

public:
    DesignerWindow(const Node& report, Environment environment, const QString& title);
    ~DesignerWindow() override;

    const Node& report() const { return m_draft.report(); }
    Draft& draft() { return m_draft; }

protected:
    /// Esc goes up to what holds the selection, rather than closing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Action* command(const QString& name, const QString& caption, const QString& icon, ActionOptions options);
    Action* toggle(const QString& caption, const QString& icon, const QString& property, const QString& on,
                   const QString& off, const QString& shortcut = {});
    RibbonItem menu(const QString& name, const QString& caption, const QString& icon, const QList<QAction*>& entries);
    RibbonGroup reportGroup();
    RibbonGroup editGroup();
    RibbonGroup textGroup();
    RibbonGroup arrangeGroup();
    RibbonGroup viewGroup();
    RibbonGroup bandsGroup();
    RibbonGroup objectsGroup();
    RibbonGroup moreGroup();
    Action* nodeCommand(const QString& kind);

    void preview();
    void check();
    void copy();
    void editContent();
    void insertExpression(const QString& expression, std::optional<QPointF> place);

    Environment m_environment;
    QString m_title;
    Draft m_draft;
    Workspace* m_workspace;
    Inspector* m_inspector;
    QWidget* m_body;
    QList<Node> m_clipboard;
    QList<QAction*> m_contextCommands;
};

} // namespace quenley::report
