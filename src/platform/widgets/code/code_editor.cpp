/*
 * Wraps a view of code that a plugin makes in an ordinary widget. The constructor makes the view
 * as a child and turns its two callbacks into signals; the editing calls are then passed on to it.
 * Only the syntax and the options are kept here, because the colours sent with the options are
 * worked out from the palette and must be sent again when the syntax or the theme changes.
 * Replacing rests on the selection that the view's find leaves behind.
 */
#include "platform/widgets/code/code_editor.h"

#include "platform/system/on_demand_library.h"
#include "platform/widgets/theme/theme.h"

#include <QVBoxLayout>

namespace quenley {

namespace {

OnDemandLibrary& editors()
{
    // Built on the first call, and shared by all later editors.
    static OnDemandLibrary plugin(pluginPath("code_editor"));
    return plugin;
}

} // namespace

CodeEditor::CodeEditor(const QString& name, QWidget* parent)
    : QWidget(parent), m_view(QUENLEY_ON_DEMAND(editors(), quenley_code_view)(this))
{
    setObjectName(name);
    setFocusProxy(&m_view->widget());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(&m_view->widget());
    m_view->notify([this] { emit moved(); }, [this] { emit changed(); });
    setOptions({});
    // With `this` as the context, the connection ends with the editor.
    connect(&Theme::instance(), &Theme::changed, this, [this] { setOptions(m_options); });
}

/// The view, a child, goes after this part of the editor, and tells it nothing more.
CodeEditor::~CodeEditor()
{
    m_view->notify({}, {});
}

QString CodeEditor::text() const
{
    return m_view->text();
}

void CodeEditor::setText(const QString& text)
{
    m_view->setText(text);
}

QList<HighlightedLine> CodeEditor::highlightedLines() const
{
    return m_view->highlightedLines();
}

void CodeEditor::setSyntax(Syntax syntax)
{
    m_syntax = syntax;
    m_view->setSyntax(syntax);
    // The view's new syntax starts with its own fonts and colours, so the options must follow it,
    // in this order.
    setOptions(m_options);
}

/// A colour chosen for a light window, as every stored one is, shows fitted to the palette; the text and the
/// syntax's colours follow it.
void CodeEditor::setOptions(const CodeOptions& options)
{
    m_options = options;
    const QPalette palette = this->palette();
    const QColor ground =
        options.background.isValid() ? themedBackground(options.background) : palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    m_view->setOptions(options, {.text = text,
                                 .background = ground,
                                 .margin = mixColors(ground, text, 0.05),
                                 .marginText = themeColor(Tone::Muted),
                                 .rightEdge = themedBackground(options.rightEdgeColor),
                                 .selection = themeColor(Tone::Selection),
                                 .syntax = themedForeground});
}

bool CodeEditor::isReadOnly() const
{
    return m_view->isReadOnly();
}

void CodeEditor::setReadOnly(bool readOnly)
{
    m_view->setReadOnly(readOnly);
}

void CodeEditor::setSpecialCharactersShown(bool shown)
{
    m_view->setSpecialCharactersShown(shown);
}

int CodeEditor::caretRow() const
{
    return m_view->caretRow();
}

int CodeEditor::caretColumn() const
{
    return m_view->caretColumn();
}

QString CodeEditor::selectedText() const
{
    return m_view->selectedText();
}

bool CodeEditor::hasSelection() const
{
    return m_view->hasSelection();
}

bool CodeEditor::canUndo() const
{
    return m_view->canUndo();
}

bool CodeEditor::find(const CodeSearch& search)
{
    return m_view->find(search);
}

bool CodeEditor::replace(const CodeSearch& search, const QString& replacement)
{
    const bool matches =
        hasSelection() && selectedText().compare(search.text, Qt::CaseSensitivity(search.matchCase)) == 0;
    // The selection is tested before the search below moves it. Only its text is compared: with
    // matchCase off, a selected "Foo" is replaced in a search for "foo".
    if (matches)
        m_view->replaceSelection(replacement);
    // The search stands first so that it runs even after a replacement; the other way round, `||`
    // would skip it. The result is also true when the last match was replaced and none follows.
    return find(search) || matches;
}

int CodeEditor::replaceAll(const CodeSearch& search, const QString& replacement)
{
    int count = 0;
    m_view->moveToStart();
    m_view->beginChange();
    // Leaving out `backwards` makes the search run forward from the start. Each search begins
    // behind the text just put in, so a replacement that contains the search text is not found
    // again: "a a" with "a" replaced by "aa" becomes "aa aa" and counts 2.
    for (; find({search.text, search.matchCase, search.wholeWord}); ++count)
        m_view->replaceSelection(replacement);
    m_view->endChange();
    return count;
}

void CodeEditor::insert(const QString& text)
{
    m_view->replaceSelection(text);
}

void CodeEditor::cut()
{
    m_view->cut();
}

void CodeEditor::copy()
{
    m_view->copy();
}

void CodeEditor::paste()
{
    m_view->paste();
}

void CodeEditor::undo()
{
    m_view->undo();
}

void CodeEditor::selectAll()
{
    m_view->selectAll();
}

void CodeEditor::removeSelection()
{
    m_view->removeSelection();
}

} // namespace quenley
