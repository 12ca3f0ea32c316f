/*
 * Carries strings and line lists into the text windows and back. Lists are joined into one text
 * first and split again after a confirmed edit; the plain text editor passes them on as UTF-8
 * streams, the code editor opens its form directly. An edit that is not confirmed returns false
 * and leaves the caller's value as it was.
 */
#include "ui/editors/text/text_editors.h"

#include "platform/system/code_pages.h"
#include "ui/editors/text/text_lines.h"

namespace quenley {

bool TVelEditorTextEditor::EditStrings(QStringList& strings, const QString& caption)
{
    return EditLines(*this, strings, {}, caption);
}

void TVelEditorTextEditor::ViewStrings(const QStringList& strings, const QString& caption)
{
    ViewStream(JoinLines(strings).toUtf8(), {}, caption);
}

void TVelEditorTextEditor::ShowString(const QString& string, const QString& caption)
{
    ShowStream(string.toUtf8(), {}, caption);
}

bool TVelEditorSynEdit::EditString(QString& string, const QString& caption, TTextFileType type)
{
    TInstance<TVelEditorsSynEditForm> form(TEditorDocument{string.toUtf8(), {}, caption}, type);
    if (form.ShowModal() != mrOk)
        return false;
    string = form.Text();
    return true;
}

void TVelEditorSynEdit::ViewString(const QString& string, const QString& caption, TTextFileType type)
{
    // The final true makes the document read-only, so the form disables "Save" as well.
    TInstance<TVelEditorsSynEditForm>(TEditorDocument{string.toUtf8(), {}, caption, true}, type).ShowModal();
}

bool TVelEditorSynEdit::EditStrings(QStringList& strings, const QString& caption, TTextFileType type)
{
    QString text = JoinLines(strings);
    if (!EditString(text, caption, type))
        return false;
    strings = SplitLines(text);
    return true;
}

void TVelEditorSynEdit::ViewStrings(const QStringList& strings, const QString& caption, TTextFileType type)
{
    ViewString(JoinLines(strings), caption, type);
}

bool EditLines(IVelEditor& editor, QStringList& lines, const QString& fileName, const QString& caption)
{
    QByteArray stream = JoinLines(lines).toUtf8();
    if (!editor.EditStream(stream, fileName, caption))
        return false;
    // The bytes may come back in another encoding than the UTF-8 sent, as the forms' Content()
    // gives UTF-16.
    lines = SplitLines(decodeTextFile(stream));
    return true;
}

} // namespace quenley
