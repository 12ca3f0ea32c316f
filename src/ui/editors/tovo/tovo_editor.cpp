/*
 * Turns lists of lines and plain texts into what the editor window takes, so that each of these
 * calls ends in EditLines or ViewStream.
 */
#include "ui/editors/tovo/tovo_editor.h"

#include "ui/editors/text/text_editors.h"
#include "ui/editors/text/text_lines.h"

namespace quenley {

bool TVelEditorTovo::EditStrings(QStringList& strings, const QString& fileName, const QString& caption)
{
    return EditLines(*this, strings, fileName, caption);
}

void TVelEditorTovo::ViewStrings(const QStringList& strings, const QString& fileName, const QString& caption)
{
    ViewStream(JoinLines(strings).toUtf8(), fileName, caption);
}

void ShowStreamInEditor(const QByteArray& stream, const QString& caption)
{
    // The editor is a temporary that lives until ViewStream returns.
    TVelEditorTovo().ViewStream(stream, {}, caption);
}

void ShowTextInEditor(const QString& text, const QString& caption)
{
    ShowStreamInEditor(text.toUtf8(), caption);
}

} // namespace quenley
