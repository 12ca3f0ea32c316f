/*
 * Edits, colours and searches text with QScintilla behind the CodeView interface, which callers
 * get from the one exported function. A syntax is a lexer owned by the view; the options then give
 * that lexer its fonts and colours, so they must be set again after each change of syntax. Changes
 * of the caret, the selection and the text go out through two stored callbacks. Positions inside
 * are Scintilla's, counted in bytes of UTF-8 from 0, and are turned into rows, columns or strings
 * before they leave.
 */
#include "platform/widgets/code/code_view.h"

#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <memory>

// The code editor's view on QScintilla. The program opens this plugin when it makes its first code editor.

namespace quenley {
namespace {

/// Scintilla knows the language, but has no Qt class for it.
class VbScriptLexer : public QsciLexer
{
public:
    // These are the style numbers that Scintilla's own lexer writes into the text, so their order
    // must stay as it is.
    enum Style { Default, Comment, Number, Keyword, String, Preprocessor, Operator, Identifier };

    using QsciLexer::QsciLexer;
    const char* language() const override { return "VBScript"; }
    const char* lexer() const override { return "vbscript"; }
    // QScintilla takes a style with an empty description as one that the language lacks, and does
    // not set it up. Style 7 gives "7", style 8 an empty string.
    QString description(int style) const override { return style <= Identifier ? QString::number(style) : QString(); }

    const char* keywords(int set) const override
    {
        // QScintilla counts the sets from 1. The words must be in lower case, since the lexer
        // lowers each word of the text before it looks it up.
        return set != 1 ? nullptr
                        : "and as byref byval call case class const dim do each else elseif end error exit false for "
                          "function if in is loop mod new next not nothing on option or private public redim resume "
                          "select set step sub then to true until wend while with xor";
    }

    QColor defaultColor(int style) const override
    {
        static const QHash<int, QColor> colors{
            {Comment, Qt::darkGreen}, {Number, Qt::darkCyan}, {Keyword, Qt::darkBlue}, {String, Qt::darkMagenta}};
        // Styles without an entry, such as operators and identifiers, are black here and get their
        // shown colour in setOptions.
        return colors.value(style, Qt::black);
    }
};

// The lexer belongs to `parent`. Null stands for plain text, which setLexer accepts.
QsciLexer* newLexer(Syntax syntax, QObject* parent)
{
    switch (syntax) {
    case Syntax::Ini:
        return new QsciLexerProperties(parent);
    case Syntax::Sql:
        return new QsciLexerSQL(parent);
    case Syntax::Batch:
        return new QsciLexerBatch(parent);
    case Syntax::Xml:
        return new QsciLexerXML(parent);
    case Syntax::VbScript:
        return new VbScriptLexer(parent);
    case Syntax::Html:
        return new QsciLexerHTML(parent);
    case Syntax::Css:
        return new QsciLexerCSS(parent);
    case Syntax::Pascal:
        return new QsciLexerPascal(parent);
    case Syntax::None:
        break;
    }
    return nullptr;
}

// Both bases declare methods such as text() and setReadOnly(), so the overrides name QsciScintilla
// when they call its version; without that they would call themselves without end.
class ScintillaView final : public QsciScintilla, public CodeView
{
public:
    explicit ScintillaView(QWidget* parent) : QsciScintilla(parent)
    {
        setUtf8(true);
        setFrameShape(QFrame::NoFrame);
        // Scintilla starts with a fixed width of 2000 pixels, which gives short text a needless
        // scroll bar. From 1, tracking widens it to the longest line shown.
        setScrollWidth(1);
        setScrollWidthTracking(true);
        setMarginWidth(1, 4);
        // Typing into a column selection changes each of its rows, not just one.
        SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, true);
        const auto moved = [this] {
            // Calling an empty std::function throws, and both are empty before notify() and after
            // it is given empty ones.
            if (m_moved)
                m_moved();
        };
        connect(this, &QsciScintilla::cursorPositionChanged, this, moved);
        connect(this, &QsciScintilla::selectionChanged, this, moved);
        connect(this, &QsciScintilla::textChanged, this, [this] {
            if (m_changed)
                m_changed();
        });
    }

    QWidget& widget() override { return *this; }

    void notify(std::function<void()> moved, std::function<void()> changed) override
    {
        m_moved = std::move(moved);
        m_changed = std::move(changed);
    }

    QString text() const override { return QsciScintilla::text(); }

    void setText(const QString& text) override
    {
        // Sets only how new lines will end and converts nothing. "a\r\nb" picks Windows ends; a
        // text without any line end picks Unix ones.
        setEolMode(text.contains("\r\n") ? EolWindows : EolUnix);
        QsciScintilla::setText(text);
        SendScintilla(SCI_EMPTYUNDOBUFFER);
    }

    QList<HighlightedLine> highlightedLines() const override
    {
        // Colouring and several of the queries below are not const in QScintilla, though the text
        // stays the same.
        auto& self = const_cast<ScintillaView&>(*this);
        // Scintilla colours text only as far as it has been shown, so the rest must be coloured
        // before its styles are read.
        self.recolor();
        QList<HighlightedLine> result;
        for (int row = 0; row < self.lines(); ++row) {
            const int start = self.positionFromLineIndex(row, 0);
            // This position lies before the line's end characters, which therefore stay out of the
            // result.
            const int end = int(self.SendScintilla(SCI_GETLINEENDPOSITION, row));
            const auto styleAt = [&self](int position) { return int(self.SendScintilla(SCI_GETSTYLEAT, position)); };
            HighlightedLine& line = result.emplace_back();
            for (int from = start, to = start; from < end; from = to) {
                // Gathers neighbours of one style into a run. The first comparison is of a
                // position with itself, so each run has at least one byte and the outer loop ends.
                while (to < end && styleAt(to) == styleAt(from))
                    ++to;
                const QString run = self.QsciScintilla::text(from, to);
                if (const QsciLexer* lexer = self.lexer()) {
                    QTextCharFormat format;
                    // The default colour is the syntax's own, untouched by the fitted ones from
                    // setOptions; the weight on the next line does come from the fonts set there.
                    format.setForeground(lexer->defaultColor(styleAt(from)));
                    format.setFontWeight(lexer->font(styleAt(from)).weight());
                    // Ranges count characters of the string, not bytes: a run holding just "é"
                    // spans two positions but has length 1. The start is the length of the line
                    // before the run is added.
                    line.formats.append({int(line.text.size()), int(run.size()), format});
                }
                line.text += run;
            }
        }
        return result;
    }

    void setSyntax(Syntax syntax) override
    {
        // Holds the old lexer until the function ends, so that it is deleted only after the view
        // has let go of it. Without this, old lexers would pile up as children of the view.
        const std::unique_ptr<QsciLexer> old(lexer());
        setLexer(newLexer(syntax, this));
    }

    void setOptions(const CodeOptions& options, const CodeColors& colors) override
    {
        QFont font = options.font;
        font.setStyleHint(QFont::TypeWriter);
        if (QsciLexer* lexer = this->lexer()) {
            for (int style = 0; style <= STYLE_MAX; ++style) {
                QFont styled = font;
                // Only boldness is taken from the syntax; family, size and slant are those of the
                // options.
                styled.setBold(lexer->defaultFont(style).bold());
                lexer->setFont(styled, style);
                // Starts from the default colour and not the current one, or each call would fit
                // an already fitted colour once more.
                lexer->setColor(colors.syntax(lexer->defaultColor(style)), style);
            }
            lexer->setDefaultColor(colors.text);
            lexer->setDefaultPaper(colors.background);
            lexer->setPaper(colors.background);
        }
        setFont(font);
        // Paper and colour set on the widget count while there is no lexer; with one, its own are
        // shown.
        setPaper(colors.background);
        setColor(colors.text);
        setCaretForegroundColor(colors.text);
        setSelectionBackgroundColor(colors.selection);
        setSelectionForegroundColor(colors.text);
        // The text has its font by now, so this shrinks the margin's alone: 10 points give 8, and
        // 7 give 6, the least.
        font.setPointSize(std::max(font.pointSize() - 2, 6));
        setMarginsFont(font);
        setMarginsForegroundColor(colors.marginText);
        setMarginsBackgroundColor(colors.margin);
        // The width is measured from this sample in the margin's font, so that font must be set
        // first. Six digits hold rows up to 999999.
        setMarginWidth(0, options.lineNumbers ? QString("000000") : QString());
        setEdgeMode(options.rightEdge > 0 ? EdgeLine : EdgeNone);
        setEdgeColumn(options.rightEdge);
        setEdgeColor(colors.rightEdge);
        setTabWidth(options.tabWidth);
        setExtraDescent(options.extraLineSpacing);
        setAutoIndent(options.autoIndent);
        setTabIndents(options.smartTabs);
        setBackspaceUnindents(options.smartTabs);
        setIndentationsUseTabs(!options.tabsToSpaces);
        // Column selections may always reach past the ends of short lines; the caret by itself
        // only with scrollPastEnd.
        SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                      SCVS_RECTANGULARSELECTION | (options.scrollPastEnd ? SCVS_USERACCESSIBLE : 0));
        SendScintilla(SCI_SETCARETSTYLE, options.blockCaret ? CARETSTYLE_BLOCK : CARETSTYLE_LINE);
    }

    bool isReadOnly() const override { return QsciScintilla::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QsciScintilla::setReadOnly(readOnly); }

    void setSpecialCharactersShown(bool shown) override
    {
        setWhitespaceVisibility(shown ? WsVisible : WsInvisible);
        setEolVisibility(shown);
    }

    int caretRow() const override
    {
        return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS))) + 1;
    }

    // The column follows the tab width: after one tab at the start of a line, with a width of 8,
    // it is 9.
    int caretColumn() const override { return int(SendScintilla(SCI_GETCOLUMN, SendScintilla(SCI_GETCURRENTPOS))) + 1; }

    QString selectedText() const override { return QsciScintilla::selectedText(); }
    bool hasSelection() const override { return !SendScintilla(SCI_GETSELECTIONEMPTY); }
    bool canUndo() const override { return isUndoAvailable(); }

    bool find(const CodeSearch& search) override
    {
        int row = 0;
        int index = 0;
        // Starting at the far edge of the selection keeps the current match from being found
        // again. With the first "ab" of "ab ab" selected, a forward search starts at index 2 and
        // selects the one at 3.
        lineIndexFromPosition(int(SendScintilla(search.backwards ? SCI_GETSELECTIONSTART : SCI_GETSELECTIONEND)), &row,
                              &index);
        // The first false takes the text literally, not as a regular expression; the second stops
        // the search at the end of the text instead of wrapping round.
        return findFirst(search.text, false, search.matchCase, search.wholeWord, false, !search.backwards, row, index);
    }

    void replaceSelection(const QString& text) override { replaceSelectedText(text); }
    void beginChange() override { beginUndoAction(); }
    void endChange() override { endUndoAction(); }
    // This also drops the selection, from whose end a forward search would otherwise start.
    void moveToStart() override { setCursorPosition(0, 0); }

    void cut() override { QsciScintilla::cut(); }
    void copy() override { QsciScintilla::copy(); }
    void paste() override { QsciScintilla::paste(); }
    void undo() override { QsciScintilla::undo(); }
    void selectAll() override { QsciScintilla::selectAll(); }
    void removeSelection() override { removeSelectedText(); }

private:
    std::function<void()> m_moved;
    std::function<void()> m_changed;
};

} // namespace
} // namespace quenley

extern "C" {

quenley::CodeView* quenley_code_view(QWidget* parent)
{
    // The result points to the CodeView part of the object, at another address than its QWidget
    // part; use widget() to get from one to the other. `parent` deletes the view.
    return new quenley::ScintillaView(parent);
}
}
