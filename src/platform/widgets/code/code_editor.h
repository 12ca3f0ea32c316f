#pragma once

#include <QTextLayout>
#include <QWidget>

class QsciScintilla;

namespace quenley {

enum class Syntax { None, Ini, Sql, Batch, Xml, VbScript, Html, Css, Pascal };

struct CodeOptions
{
    QFont font{"Courier New", 10};
    QColor background = Qt::white;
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

/// Edits source text, with highlighting and, with Alt, column selection.
class CodeEditor : public QWidget
{
    Q_OBJECT

public:
    explicit CodeEditor(const QString& name, QWidget* parent = nullptr);

    QString text() const;
    /// It cannot be undone. New lines end as the text's own do.
    void setText(const QString& text);
    QList<HighlightedLine> highlightedLines() const;

    Syntax syntax() const { return m_syntax; }
    void setSyntax(Syntax syntax);
    const CodeOptions& options() const { return m_options; }
    void setOptions(const CodeOptions& options);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    void setSpecialCharactersShown(bool shown);

    /// Both count from 1.
    int caretRow() const;
    int caretColumn() const;
    QString selectedText() const;
    bool hasSelection() const;
    bool canUndo() const;

    /// Selects the next match; false when there is none before the end.
    bool find(const CodeSearch& search);
    /// Replaces the selection when it is a match, and selects the next.
    bool replace(const CodeSearch& search, const QString& replacement);
    int replaceAll(const CodeSearch& search, const QString& replacement);

    void cut();
    void copy();
    void paste();
    void undo();
    void selectAll();
    void removeSelection();

signals:
    /// The caret or the selection.
    void moved();

private:
    QsciScintilla* m_view;
    Syntax m_syntax = Syntax::None;
    CodeOptions m_options;
};

} // namespace quenley
