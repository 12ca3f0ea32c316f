#include "platform/widgets/code/code_editor.h"

#include <QVBoxLayout>

#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

namespace quenley {

namespace {

/// Scintilla knows the language, but has no Qt class for it.
class VbScriptLexer : public QsciLexer
{
public:
    enum Style { Default, Comment, Number, Keyword, String, Preprocessor, Operator, Identifier };

    using QsciLexer::QsciLexer;
    const char* language() const override { return "VBScript"; }
    const char* lexer() const override { return "vbscript"; }
    QString description(int style) const override { return style <= Identifier ? QString::number(style) : QString(); }

    const char* keywords(int set) const override
    {
        return set != 1 ? nullptr
                        : "and as byref byval call case class const dim do each else elseif end error exit false for "
                          "function if in is loop mod new next not nothing on option or private public redim resume "
                          "select set step sub then to true until wend while with xor";
    }

    QColor defaultColor(int style) const override
    {
        static const QHash<int, QColor> colors{
            {Comment, Qt::darkGreen}, {Number, Qt::darkCyan}, {Keyword, Qt::darkBlue}, {String, Qt::darkMagenta}};
        return colors.value(style, Qt::black);
    }
};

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

} // namespace

CodeEditor::CodeEditor(const QString& name, QWidget* parent) : QWidget(parent), m_view(new QsciScintilla(this))
{
    setObjectName(name);
    setFocusProxy(m_view);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_view);
    m_view->setUtf8(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setScrollWidth(1);
    m_view->setScrollWidthTracking(true);
    m_view->setMarginWidth(1, 4);
    m_view->SendScintilla(QsciScintilla::SCI_SETADDITIONALSELECTIONTYPING, true);
    connect(m_view, &QsciScintilla::cursorPositionChanged, this, &CodeEditor::moved);
    connect(m_view, &QsciScintilla::selectionChanged, this, &CodeEditor::moved);
    setOptions({});
}

QString CodeEditor::text() const
{
    return m_view->text();
}

void CodeEditor::setText(const QString& text)
{
    m_view->setEolMode(text.contains("\r\n") ? QsciScintilla::EolWindows : QsciScintilla::EolUnix);
    m_view->setText(text);
    m_view->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
}

QList<HighlightedLine> CodeEditor::highlightedLines() const
{
    m_view->recolor();
    QList<HighlightedLine> lines;
    for (int row = 0; row < m_view->lines(); ++row) {
        const int start = m_view->positionFromLineIndex(row, 0);
        const int end = int(m_view->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, row));
        const auto styleAt = [this](int position) {
            return int(m_view->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position));
        };
        HighlightedLine& line = lines.emplace_back();
        for (int from = start, to = start; from < end; from = to) {
            while (to < end && styleAt(to) == styleAt(from))
                ++to;
            const QString run = m_view->text(from, to);
            if (const QsciLexer* lexer = m_view->lexer()) {
                QTextCharFormat format;
                format.setForeground(lexer->color(styleAt(from)));
                format.setFontWeight(lexer->font(styleAt(from)).weight());
                line.formats.append({int(line.text.size()), int(run.size()), format});
            }
            line.text += run;
        }
    }
    return lines;
}

void CodeEditor::setSyntax(Syntax syntax)
{
    m_syntax = syntax;
    const std::unique_ptr<QsciLexer> old(m_view->lexer());
    m_view->setLexer(newLexer(syntax, m_view));
    setOptions(m_options);
}

void CodeEditor::setOptions(const CodeOptions& options)
{
    m_options = options;
    QFont font = options.font;
    font.setStyleHint(QFont::TypeWriter);
    if (QsciLexer* lexer = m_view->lexer()) {
        for (int style = 0; style <= QsciScintilla::STYLE_MAX; ++style) {
            QFont styled = font;
            styled.setBold(lexer->defaultFont(style).bold());
            lexer->setFont(styled, style);
        }
        lexer->setDefaultPaper(options.background);
        lexer->setPaper(options.background);
    }
    m_view->setFont(font);
    m_view->setPaper(options.background);
    m_view->setColor(Qt::black);
    font.setPointSize(std::max(font.pointSize() - 2, 6));
    m_view->setMarginsFont(font);
    m_view->setMarginsForegroundColor(Qt::darkGray);
    m_view->setMarginsBackgroundColor(options.background.darker(104));
    m_view->setMarginWidth(0, options.lineNumbers ? QString("000000") : QString());
    m_view->setEdgeMode(options.rightEdge > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    m_view->setEdgeColumn(options.rightEdge);
    m_view->setEdgeColor(options.rightEdgeColor);
    m_view->setTabWidth(options.tabWidth);
    m_view->setExtraDescent(options.extraLineSpacing);
    m_view->setAutoIndent(options.autoIndent);
    m_view->setTabIndents(options.smartTabs);
    m_view->setBackspaceUnindents(options.smartTabs);
    m_view->setIndentationsUseTabs(!options.tabsToSpaces);
    m_view->SendScintilla(QsciScintilla::SCI_SETVIRTUALSPACEOPTIONS,
                          QsciScintilla::SCVS_RECTANGULARSELECTION |
                              (options.scrollPastEnd ? QsciScintilla::SCVS_USERACCESSIBLE : 0));
    m_view->SendScintilla(QsciScintilla::SCI_SETCARETSTYLE,
                          options.blockCaret ? QsciScintilla::CARETSTYLE_BLOCK : QsciScintilla::CARETSTYLE_LINE);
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
    m_view->setWhitespaceVisibility(shown ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible);
    m_view->setEolVisibility(shown);
}

int CodeEditor::caretRow() const
{
    return int(m_view->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION,
                                     m_view->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS))) +
           1;
}

int CodeEditor::caretColumn() const
{
    return int(m_view->SendScintilla(QsciScintilla::SCI_GETCOLUMN,
                                     m_view->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS))) +
           1;
}

QString CodeEditor::selectedText() const
{
    return m_view->selectedText();
}

bool CodeEditor::hasSelection() const
{
    return !m_view->SendScintilla(QsciScintilla::SCI_GETSELECTIONEMPTY);
}

bool CodeEditor::canUndo() const
{
    return m_view->isUndoAvailable();
}

bool CodeEditor::find(const CodeSearch& search)
{
    int row = 0;
    int index = 0;
    const auto edge = search.backwards ? QsciScintilla::SCI_GETSELECTIONSTART : QsciScintilla::SCI_GETSELECTIONEND;
    m_view->lineIndexFromPosition(int(m_view->SendScintilla(edge)), &row, &index);
    return m_view->findFirst(search.text, false, search.matchCase, search.wholeWord, false, !search.backwards, row,
                             index);
}

bool CodeEditor::replace(const CodeSearch& search, const QString& replacement)
{
    const bool matches =
        hasSelection() && selectedText().compare(search.text, Qt::CaseSensitivity(search.matchCase)) == 0;
    if (matches)
        m_view->replaceSelectedText(replacement);
    return find(search) || matches;
}

int CodeEditor::replaceAll(const CodeSearch& search, const QString& replacement)
{
    int count = 0;
    m_view->setCursorPosition(0, 0);
    m_view->beginUndoAction();
    for (; find({search.text, search.matchCase, search.wholeWord}); ++count)
        m_view->replaceSelectedText(replacement);
    m_view->endUndoAction();
    return count;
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
    m_view->removeSelectedText();
}

} // namespace quenley
