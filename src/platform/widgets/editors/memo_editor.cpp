/*
 * Shows and edits a field's text as plain lines, holds it to the field's size while the user
 * types, and puts spelling suggestions into the context menu. Values come in through showValue(),
 * which also applies the lock, and go out through readValue(). Changes of the document arrive in
 * textMayHaveChanged(), which compares the text with m_knownText, cuts what is too long and then
 * calls userEdited().
 */
#include "platform/widgets/editors/memo_editor.h"

#include "platform/widgets/editors/spelling.h"
#include "platform/widgets/theme/theme.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace quenley {
namespace {

/// toPlainText() would also replace the no-break spaces.
QString textOf(const QTextDocument& document)
{
    return document.toRawText().replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
}

} // namespace

MemoEditor::MemoEditor(Field field, EditorOptions editorOptions, QWidget* parent)
    : QPlainTextEdit(parent),
      Editor(*this, std::move(field), std::move(editorOptions)),
      m_spelling(new SpellingMarks(document()))
{
    setTabChangesFocus(true);
    setPlaceholderText(options().placeholder);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoEditor::textMayHaveChanged);
    redisplay();
}

MemoEditor::MemoEditor(const QString& name, const QString& label, EditorOptions options)
    : MemoEditor(Field(name, label, FieldType::Memo), std::move(options))
{
}

QSize MemoEditor::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 40, fontMetrics().lineSpacing() * 5};
}

QSize MemoEditor::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 10, fontMetrics().lineSpacing() * 2 + 10};
}

Value MemoEditor::readValue() const
{
    return Value::textOrNull(textOf(*document()));
}

void MemoEditor::showValue(const Value& value)
{
    if (isReadOnly() != isLocked())
        setReadOnly(isLocked());
    // Our style gives it the ground of the inputs that only show their value.
    setProperty(kLockedProperty, isLocked());
    m_spelling->setActive(!isLocked() && options().spelling);
    const QString text = value.toString().replace("\r\n", "\n");
    // Setting the text anew would move the cursor to the start and drop the undo history, so a
    // value equal to the shown text leaves the document alone.
    if (text != textOf(*document()))
        setPlainText(text);
}

std::optional<QFont> MemoEditor::customFont() const
{
    return isLocked() ? editorFonts().lockedMemo : editorFonts().memo;
}

void MemoEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (const QTextCursor word = m_spelling->misspeltWordAt(cursorForPosition(event->pos())); !word.isNull()) {
        QAction* first = menu->actions().value(0);
        const auto offer = [&](const QString& caption, std::function<void()> run) {
            // addAction() puts the entry at the end and insertAction() then moves it before the
            // old first entry, so the offers stand on top in the order they were made.
            menu->insertAction(first, menu->addAction(caption, this, std::move(run)));
        };
        // The menu outlives this method, since popup() does not wait, so the cursor and the word
        // are captured by value. Inserting over the cursor's selection replaces the misspelt word.
        for (const QString& suggestion : SpellChecker::instance().suggestions(word.selectedText()))
            offer(suggestion, [word, suggestion] { QTextCursor(word).insertText(suggestion); });
        offer(tr("Ignore all"), [word] { SpellChecker::instance().ignore(word.selectedText()); });
        menu->insertSeparator(first);
    }
    menu->popup(event->globalPos());
}

// The document also signals when only the spelling marks changed.
void MemoEditor::textMayHaveChanged()
{
    const QString text = textOf(*document());
    const qsizetype before = m_knownText.size();
    if (std::exchange(m_knownText, text) == text)
        return;
    // Text that was too long already may stay so but not grow. With a size of 10, going from 8 to
    // 13 characters gives an excess of 3, going from 15 to 16 gives 1, and going from 15 to 14
    // gives -1, which cuts nothing.
    const qsizetype excess = field().size() > 0 ? text.size() - std::max<qsizetype>(field().size(), before) : 0;
    if (QTextCursor typed = textCursor(); excess > 0 && typed.position() >= excess) {
        // Joined to the user's own edit, the cut is undone together with it. It takes the
        // characters just before the cursor, where typed or pasted text ends, and changes the
        // document again, so this method also runs for the shortened text.
        typed.joinPreviousEditBlock();
        typed.setPosition(int(typed.position() - excess), QTextCursor::KeepAnchor);
        typed.removeSelectedText();
        typed.endEditBlock();
    }
    userEdited();
}

} // namespace quenley
