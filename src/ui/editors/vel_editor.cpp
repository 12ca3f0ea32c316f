/*
 * Builds the operations on files and compressed streams out of EditStream, ViewStream and
 * ShowStream, which each kind of editor supplies. Editing works on a local copy of the bytes,
 * which goes back to the file or the caller's stream after the user accepts.
 */
#include "ui/editors/vel_editor.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "util/procs/compression.h"

#include <QApplication>
#include <QFile>

namespace quenley {

bool TVelEditor::EditFile(const QString& fileName, const QString& caption)
{
    // The user should learn that the file cannot be written before editing it, not after.
    QFile file(fileName);
    // ReadWrite does not truncate an existing file, and it creates a missing one, so the read
    // below finds a file in both cases.
    if (!file.open(QIODevice::ReadWrite))
        throw Error(
            QCoreApplication::translate("TVelEditor", "Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    file.close();
    QByteArray content = readFile(fileName);
    if (!EditStream(content, fileName, caption))
        return false;
    replaceFile(fileName, content);
    return true;
}

bool TVelEditor::EditZStream(QByteArray& stream, const QString& fileName, const QString& caption)
{
    QByteArray content = DecompressDocument(stream);
    if (!EditStream(content, fileName, caption))
        return false;
    // Reached after OK alone; on cancel the caller keeps the very bytes it passed in.
    stream = CompressStream(content);
    return true;
}

void TVelEditor::ViewFile(const QString& fileName, const QString& caption)
{
    if (QFile::exists(fileName))
        ViewStream(readFile(fileName), fileName, caption);
}

void TVelEditor::ViewZStream(const QByteArray& stream, const QString& fileName, const QString& caption)
{
    ViewStream(DecompressDocument(stream), fileName, caption);
}

void TVelEditor::ShowFile(const QString& fileName, const QString& caption)
{
    if (QFile::exists(fileName))
        ShowStream(readFile(fileName), fileName, caption);
}

void TVelEditor::ShowZStream(const QByteArray& stream, const QString& fileName, const QString& caption)
{
    ShowStream(DecompressDocument(stream), fileName, caption);
}

QString TEditorDocument::CaptionOrName(const QString& fallback) const
{
    // Both kinds of slash count, so "C:\docs\a.rtf" and "docs/a.rtf" both give "a.rtf". A name
    // that ends in a slash gives an empty part, and so the fallback.
    const QString name = QString(FileName).replace('\\', '/').section('/', -1);
    return CaptionOr(name.isEmpty() ? fallback : name);
}

void ShowOnTop(TVelTemplateBaseForm& form)
{
    // The form is shown without waiting and no caller keeps it, so it has to free itself.
    form.FreeOnClose = true;
    // A modal window lets only its own children be used.
    form.setParent(QApplication::activeModalWidget(), Qt::Window | Qt::WindowStaysOnTopHint);
    // This must come after setParent, which hides a widget even if it was visible.
    form.ShowIt();
}

QByteArray DecompressDocument(const QByteArray& stream)
{
    return stream.isEmpty() ? stream : DecompressStream(stream);
}

} // namespace quenley
