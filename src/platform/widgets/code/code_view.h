#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <functional>

class QWidget;

// What the code editor asks of the view that edits the text. The view is the program's plugin of the code editor,
// which is opened when the first editor is made, not at the program's start; this header is all that the plugin and
// the program share.

namespace quenley {

enum class Syntax { None, Ini, Sql, Batch, Xml, VbScript, Html, Css, Pascal };

struct CodeOptions
{
    QFont font{"Courier New", 10};
    /// Invalid takes the palette's ground for text, as the window's own colour.
    QColor background = {};
    QColor rightEdgeColor = Qt::lightGray;
    int rightEdge = 80; ///< The column of a guide line; 0 for none.
    int tabWidth = 8;
    int extraLineSpacing = 0;
    bool autoIndent = true;
    bool smartTabs = false; ///< Tab and Backspace move by whole indents.
    bool tabsToSpaces = false;
    bool scrollPastEnd = true; ///< The caret may stand beyond the end of a line.
    bool lineNumbers = true;
    bool blockCaret = false;
};

/// The colours that the view shows, fitted to the palette by the editor. Printing keeps the syntax's own colours,
/// which are for paper.
struct CodeColors
{
    QColor text = Qt::black;
    QColor background = Qt::white;
    QColor margin = QColor(0xf5f5f5);
    QColor marginText = Qt::darkGray;
    QColor rightEdge = Qt::lightGray;
    QColor selection = QColor(0xc0c0c0);
    /// A colour of the syntax as the palette shows it.
    std::function<QColor(const QColor&)> syntax = [](const QColor& color) { return color; };
};

struct CodeSearch
{
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
};

struct HighlightedLine
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

/// The widget that edits the text. Rows and columns count from 1.
class CodeView
{
public:
    virtual ~CodeView() = default;

    virtual QWidget& widget() = 0;
    /// `moved` follows the caret and the selection, `changed` the text; empty ones stop telling.
    virtual void notify(std::function<void()> moved, std::function<void()> changed) = 0;

    virtual QString text() const = 0;
    /// It cannot be undone. New lines end as the text's own do.
    virtual void setText(const QString& text) = 0;
    virtual QList<HighlightedLine> highlightedLines() const = 0;
    virtual void setSyntax(Syntax syntax) = 0;
    /// After the syntax, whose styles take the font and the colours.
    virtual void setOptions(const CodeOptions& options, const CodeColors& colors) = 0;
    virtual bool isReadOnly() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void setSpecialCharactersShown(bool shown) = 0;

    virtual int caretRow() const = 0;
    virtual int caretColumn() const = 0;
    virtual QString selectedText() const = 0;
    virtual bool hasSelection() const = 0;
    virtual bool canUndo() const = 0;

    /// Selects the next match from the selection on; false when there is none before the end.
    virtual bool find(const CodeSearch& search) = 0;
    /// Puts the text in place of the selection, or at the caret.
    virtual void replaceSelection(const QString& text) = 0;
    /// Steps between the two are undone as one.
    virtual void beginChange() = 0;
    virtual void endChange() = 0;
    virtual void moveToStart() = 0;

    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void undo() = 0;
    virtual void selectAll() = 0;
    virtual void removeSelection() = 0;
};

} // namespace quenley

extern "C" {
/// The plugin's view of code, empty, as a child of `parent`.
quenley::CodeView* quenley_code_view(QWidget* parent);
}
