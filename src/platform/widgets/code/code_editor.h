#pragma once

#include "platform/widgets/code/code_view.h"

#include <QWidget>

namespace quenley {

/// Edits source text, with highlighting and, with Alt, column selection. Making the first one opens the plugin of the
/// code editor.
class CodeEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit CodeEditor(const QString& name, QWidget* parent = nullptr);
    ~CodeEditor() override;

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
    /// Puts the text in place of the selection, or at the caret.
    void insert(const QString& text);

    void cut();
    void copy();
    void paste();
    void undo();
    void selectAll();
    void removeSelection();

signals:
    /// The caret or the selection.
    void moved();
    /// The text, by the user or by the program.
    void changed();

private:
    CodeView* m_view;
    Syntax m_syntax = Syntax::None;
    CodeOptions m_options;
};

} // namespace quenley
