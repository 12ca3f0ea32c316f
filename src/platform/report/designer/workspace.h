#pragma once

#include "platform/report/designer/draft.h"

#include <QWidget>

class QScrollArea;
class QStackedWidget;
class QTabBar;

namespace quenley {
class CodeEditor;
}

namespace quenley::report {

class Canvas;

/// The middle of the designer: a tab for each page and dialog of the draft, and one for its script.
class Workspace : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(report::Workspace)

public:
    explicit Workspace(Draft& draft, QWidget* parent = nullptr);

    Canvas& canvas() const { return *m_canvas; }
    bool showsScript() const;
    void insertIntoScript(const QString& text);

private:
    void setUpScriptEditor();
    void showDraft();
    void showSheet();
    void revealSelection();
    void tabChosen(int index);

    Draft& m_draft;
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    Canvas* m_canvas;
    QScrollArea* m_page;
    QScrollArea* m_dialog;
    CodeEditor* m_script;
    QList<Path> m_sheets;
};

} // namespace quenley::report
