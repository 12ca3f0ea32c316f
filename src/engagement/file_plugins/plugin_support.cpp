/*
 * Gives the file plugins their common tools: temporary copies, the wait for a desktop program,
 * conversion between plain and stored compressed content, and the export into the engagement file.
 * The two scope classes do their work in constructor and destructor, so clean-up and the return of
 * the focus also happen when an exception ends the scope. TFilePluginHelper keeps only a reference
 * to its plugin and reaches the paper through the plugin's owner; before it exports or shows a
 * dialog, it has the paper loaded.
 */
#include "engagement/file_plugins/plugin_support.h"

#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_elements.h"
#include "core/settings/temp_folder.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "util/procs/compression.h"
#include "util/procs/file_procs.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace quenley {

TPluginTempFile::TPluginTempFile(const QString& prefix, const QString& extension)
    : FPath(MakeTempFileName(GetTempFolder(), safeFileName(prefix), extension))
{
}

TPluginTempFile::~TPluginTempFile()
{
    // Removing a file that was never written merely returns false, so the object may be destroyed
    // before its path was used.
    if (!FKeep)
        QFile::remove(FPath);
}

TExternalProgramWait::TExternalProgramWait() : FActive(QApplication::activeWindow()) {}

TExternalProgramWait::~TExternalProgramWait()
{
    // The QPointer turns null when the window is destroyed during the wait, so a closed window is
    // not touched here.
    if (FActive) {
        FActive->raise();
        FActive->activateWindow();
    }
}

void TExternalProgramWait::WaitForClose()
{
    showInformation(tr("Click OK after closing file."));
}

bool TExternalProgramWait::AskSaveChanges()
{
    return confirm(
        tr("Warning: You are using external editor!\r\nPlease answer AFTER closing the file.\r\n\r\nSave changes?"));
}

TExternalEdit EditInDesktopProgram(const QString& fileName, bool readOnly)
{
    // Must be created before the program starts: afterwards the active window might no longer be
    // ours. Its destructor runs on each return below, NotOpened included.
    TExternalProgramWait wait;
    if (!ShellOpenFile(fileName))
        return TExternalEdit::NotOpened;
    if (readOnly) {
        wait.WaitForClose();
        return TExternalEdit::Closed;
    }
    return wait.AskSaveChanges() ? TExternalEdit::Changed : TExternalEdit::Closed;
}

QByteArray PlainContent(const QByteArray& stored)
{
    return DecompressStream(stored);
}

QByteArray StoredContentOf(const QString& fileName)
{
    return CompressStream(readFile(fileName));
}

QString TFilePluginHelper::ArchiveFileName() const
{
    // The extension comes from a stored name, so the whole name passes the one function for names from outside.
    return safeFileName("Item_" + QString::number(FPlugin.Owner().PluginItem().ID()) + FPlugin.FileExtension());
}

QString TFilePluginHelper::ArchivePath(const IAuditDataArchiveSettings& opts) const
{
    return opts.DestFolder() + "items/files/" + ArchiveFileName();
}

void TFilePluginHelper::AddArchiveFile(IAuditDataArchiveSettings& opts, const QString& fileName) const
{
    IAuditDataItem& item = FPlugin.Owner().PluginItem();
    // The link is relative to "items", while ArchivePath gives the place on disk:
    // "files/Item_7.xlsx" for "items/files/Item_7.xlsx". mid(1) drops the dot, so ".xlsx" is
    // registered as "xlsx".
    opts.AddFile("D-" + QString::number(item.ID()), item.Shif(), item.Name(), tr("File"), "files/" + fileName,
                 FileExtensionOf(fileName).mid(1), item.Description());
}

void TFilePluginHelper::SaveArchiveFile(IAuditDataArchiveSettings& opts, xml::Element* node) const
{
    IAuditDataFilePluginOwner& owner = FPlugin.Owner();
    owner.PluginItem().CheckLoaded();
    if (!owner.HasFile())
        return;
    const QString fileName = ArchiveFileName();
    makeFolder(opts.DestFolder() + "items/files");
    owner.SaveToFile(ArchivePath(opts));
    AddArchiveFile(opts, fileName);
    // The link is optional: with a null pointer or an empty element the document is still saved
    // and registered.
    if (node && *node)
        node->setAttribute("Link", fileName);
}

bool TFilePluginHelper::ReviewFlag() const
{
    const IAuditDataItem& item = FPlugin.Owner().PluginItem();
    return item.Completed() || item.Checked();
}

QString TFilePluginHelper::AskOpenFile() const
{
    FPlugin.Owner().PluginItem().CheckLoaded();
    return askOpenFile({.filter = FPlugin.PluginClass().Filter()});
}

QString TFilePluginHelper::AskSaveFile() const
{
    IAuditDataFilePluginOwner& owner = FPlugin.Owner();
    owner.PluginItem().CheckLoaded();
    return askSaveFile({.filter = FPlugin.PluginClass().Filter(),
                        .fileName = safeFileName(owner.GetDefaultFileName()),
                        .extension = FPlugin.FileExtension().mid(1)});
}

} // namespace quenley
