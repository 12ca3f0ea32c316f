/*
 * Keeps the tab bar, the stack of page, dialog and script views, and the draft in step. A change
 * of the draft rebuilds the tabs through showDraft, a change of selection brings its sheet
 * forward, and a click on a tab selects the sheet or opens the script. Edits in the script editor
 * go straight to the draft. Blockers on the tab bar and the editor keep these updates from coming
 * back as user actions.
 */
#include "platform/report/designer/workspace.h"

#include "platform/report/designer/canvas.h"
#include "platform/report/engine/dialog.h"
#include "platform/widgets/code/code_editor.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace quenley::report {
namespace {

const QString emptyScript = "begin\n\nend.";

// Without content the area stays empty; the one for dialogs is filled by showSheet.
QScrollArea* scrollArea(QWidget* content = nullptr)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

QWidget* sketchDialog(const Node& dialog)
{
    auto* window = new QGroupBox(dialog.get("caption"));
    window->setFixedWidth(380);
    // The form is only to be looked at, so clicks must not operate its fields. The surrounding
    // desk takes up the stretch of the scroll area, which leaves the window at its fixed width,
    // top and centred.
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    (new QVBoxLayout(window))->addWidget(new DialogForm(dialog));
    auto* desk = new QWidget;
    (new QVBoxLayout(desk))->addWidget(window, 0, Qt::AlignTop | Qt::AlignHCenter);
    return desk;
}

} // namespace

// m_page wraps m_canvas in the initialisers, so m_canvas must stay declared before it in the
// class.
Workspace::Workspace(Draft& draft, QWidget* parent)
    : QWidget(parent),
      m_draft(draft),
      m_tabs(new QTabBar),
      m_stack(new QStackedWidget),
      m_canvas(new Canvas(draft)),
      m_page(scrollArea(m_canvas)),
      m_dialog(scrollArea()),
      m_script(new CodeEditor("Script"))
{
    m_tabs->setExpanding(false);
    m_stack->addWidget(m_page);
    m_stack->addWidget(m_dialog);
    m_stack->addWidget(m_script);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack);

    setUpScriptEditor();
    showDraft();
    connect(&draft, &Draft::changed, this, guarded([this] { showDraft(); }));
    connect(&draft, &Draft::selectionChanged, this, guarded([this] {
        showSheet();
        revealSelection();
    }));
    connect(m_tabs, &QTabBar::currentChanged, this, guarded([this](int index) { tabChosen(index); }));
    connect(m_script, &CodeEditor::changed, this, guarded([this] { setScript(m_draft, m_script->text()); }));
}

void Workspace::setUpScriptEditor()
{
    m_script->setSyntax(Syntax::Pascal);
    m_script->setOptions({.font = QFontDatabase::systemFont(QFontDatabase::FixedFont),
                          .rightEdge = 0,
                          .tabWidth = 2,
                          .tabsToSpaces = true,
                          .scrollPastEnd = false});
}

bool Workspace::showsScript() const
{
    return m_stack->currentWidget() == m_script;
}

void Workspace::insertIntoScript(const QString& text)
{
    m_script->insert(text);
    m_script->setFocus();
}

void Workspace::showDraft()
{
    // A draft without a script shows the empty frame, which is not stored until the user edits it.
    const QString script = m_draft.report().childrenOfKind("script").value(0, {.text = emptyScript}).text;
    // While the user types, the change comes from the editor itself and the texts are equal, so it
    // is left alone. For other changes the blocker prevents the new text from being written back
    // as an edit.
    if (script != m_script->text()) {
        const QSignalBlocker quiet(m_script);
        m_script->setText(script);
    }

    // Removing and adding tabs moves the current index; unblocked, that would call tabChosen and
    // alter the selection in the middle of the rebuild.
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_sheets.clear();
    for (int index = 0; index < m_draft.report().children.size(); ++index) {
        const Kind& kind = m_draft.kindAt({index});
        if (kind.role == Role::Page || kind.role == Role::Dialog) {
            // m_sheets runs parallel to the tabs, and Script comes last. For the children style,
            // page, dialog, script it holds the paths 1 and 2 for tabs 0 and 1, and Script is tab
            // 2.
            m_sheets << Path{index};
            m_tabs->addTab(icon(kind.icon), m_draft.at({index}).name());
        }
    }
    m_tabs->addTab(icon(findKind("script")->icon), tr("Script"));
    if (showsScript())
        m_tabs->setCurrentIndex(m_tabs->count() - 1);
    else
        showSheet();
}

// Also leaves the script view, so a change of selection from elsewhere brings the sheet to the
// front.
void Workspace::showSheet()
{
    const Node& sheet = m_draft.at(m_draft.sheet());
    // The sketch is made anew on each call; setWidget deletes the previous one.
    if (sheet.kind == "dialog")
        m_dialog->setWidget(sketchDialog(sheet));
    m_stack->setCurrentWidget(sheet.kind == "dialog" ? m_dialog : m_page);
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(int(m_sheets.indexOf(m_draft.sheet())));
}

/// Not after a click on the canvas, which would then move away from under the pointer.
void Workspace::revealSelection()
{
    const std::optional<Path> shown =
        m_draft.enclosing(Role::Object) ? m_draft.enclosing(Role::Object) : m_draft.enclosing(Role::Band);
    if (!shown || m_canvas->underMouse())
        return;
    // The scroll range follows the canvas's actual size. Where the canvas needs more room than it
    // has, it must grow first, or the new area could not be scrolled to.
    m_canvas->resize(m_canvas->size().expandedTo(m_canvas->minimumSize()));
    const QPoint corner = m_canvas->areaOf(*shown).topLeft();
    m_page->ensureVisible(corner.x(), corner.y());
}

void Workspace::tabChosen(int index)
{
    if (index == m_sheets.size()) {
        m_stack->setCurrentWidget(m_script);
        m_script->setFocus();
    } else {
        // Returning from the script to the sheet that is already selected may not change the
        // selection, hence the explicit showSheet.
        m_draft.select({m_sheets.at(index)});
        showSheet();
    }
}

} // namespace quenley::report
