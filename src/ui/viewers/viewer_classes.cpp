/*
 * Keeps the table from extension to built-in viewer, and falls back on the desktop's program when
 * the preference, the setting or the table rules a built-in one out. Only the user can tell when
 * that program is done, so the stream methods wait for an answer before their copy is removed.
 */
#include "ui/viewers/viewer_classes.h"

#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "ui/editors/external_copy.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"

namespace quenley {

namespace {

// The keys are in lower case, so each access has to convert.
QHash<QString, TViewerSource>& Viewers()
{
    static QHash<QString, TViewerSource> viewers;
    return viewers;
}

} // namespace

void RegisterViewer(const TViewerSource& viewer, const QString& extension)
{
    Viewers()[extension.toLower()] = viewer;
}

bool HasBuiltInViewer(const QString& extension, TPreferedEditorType type)
{
    const bool wantsBuiltIn =
        type == petInternal || (type == petAuto && VelProperties->ViewerSettings.UseInternalViewers);
    return wantsBuiltIn && Viewers().contains(extension.toLower());
}

IVelEditor& GetViewerClass(const QString& extension, TPreferedEditorType type)
{
    static TDefaultVelViewer external;
    // The test comes first because value() gives an empty function for a missing extension, and
    // calling that throws.
    return HasBuiltInViewer(extension, type) ? Viewers().value(extension.toLower())() : external;
}

void TDefaultVelViewer::ViewFile(const QString& fileName, const QString&)
{
    ShellOpenFile(fileName);
}

void TDefaultVelViewer::ViewStream(const QByteArray& stream, const QString& fileName, const QString&)
{
    // The copy lasts until the method returns; the message below keeps it there while the other
    // program uses it.
    const TExternalCopy copy(stream, fileName);
    if (ShellOpenFile(copy.Path()))
        showInformation(tr("Click OK after closing file."));
}

bool TDefaultVelViewer::EditFile(const QString& fileName, const QString&)
{
    // Answering no does not undo what was saved to the file; it only makes the result false.
    return ShellOpenFile(fileName) &&
           confirm(
               tr("Warning: You are using external editor!\nPlease answer AFTER closing the file.\n\nSave changes?"));
}

bool TDefaultVelViewer::EditStream(QByteArray& stream, const QString& fileName, const QString& caption)
{
    const TExternalCopy copy(stream, fileName);
    if (!EditFile(copy.Path(), caption))
        return false;
    stream = readFile(copy.Path());
    return true;
}

} // namespace quenley
