/*
 * Handles files that carry no merge data: content is taken into FData, saved to the engagement and
 * written out again as it is. The PDF plugin passes the bytes from memory to the program's viewer,
 * for viewing and editing alike. The custom plugin works on a temporary file and loads it back
 * only when an edit reports a change. LoadContent reads the stored file only while FData is empty.
 */
#include "engagement/file_plugins/plain_plugins.h"

#include "core/modules/engagement_elements.h"
#include "core/services/vel_services.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "ui/settings/vel_properties.h"
#include "ui/viewers/vel_viewer.h"
#include "ui/viewers/viewer_classes.h"
#include "util/procs/file_procs.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quenley {

bool TAuditDataItemFilePlain::LoadContent()
{
    const WaitCursor wait;
    if (!Owner().HasFile())
        return false;
    if (!FData)
        FData = Owner().ReadStoredFile();
    return FData.has_value();
}

void TAuditDataItemFilePlain::SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node)
{
    Helper.SaveArchiveFile(opts, node);
}

void TAuditDataItemFilePlain::LoadFromFile(const QString& fileName)
{
    const QString source = fileName.isEmpty() ? Helper.AskOpenFile() : fileName;
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return;
    const WaitCursor wait;
    FData = StoredContentOf(source);
    if (!Owner().IsFileReadOnly())
        Owner().SaveContent();
}

void TAuditDataItemFilePlain::SaveToFile(const QString& fileName)
{
    const QString target = fileName.isEmpty() ? Helper.AskSaveFile() : fileName;
    if (target.isEmpty())
        return;
    const WaitCursor wait;
    // Remembers whether the content was in memory already. If LoadContent had to read it, FData is
    // emptied again, so writing a copy does not keep the document in memory.
    const bool wasLoaded = FData.has_value();
    if (!LoadContent())
        return;
    // The copy shares its bytes with FData and keeps them alive through the reset below.
    const QByteArray stored = *FData;
    if (!wasLoaded)
        FData.reset();
    replaceFile(target, PlainContent(stored));
}

const TFilePluginClass& TAuditDataItemFilePDF::PluginClass() const
{
    return TAuditDataFilePlugins::GetItem(aftPDF);
}

void TAuditDataItemFilePDF::DoView()
{
    Owner().PluginItem().CheckLoaded();
    // The result is not needed: with nothing stored, FData stays empty and the viewer gets an
    // empty array.
    LoadContent();
    QCoreApplication::processEvents();
    VelServices->GetViewer().ViewGZipStream(FData.value_or(QByteArray()), "wp.pdf", Owner().PluginItem().Name());
}

void TAuditDataItemFilePDF::EditFile()
{
    Owner().PluginItem().CheckLoaded();
    LoadContent();
    VelServices->GetViewer().ViewGZipStream(FData.value_or(QByteArray()), "wp.pdf", Owner().PluginItem().Name());
}

const TFilePluginClass& TAuditDataItemFileCustom::PluginClass() const
{
    return TAuditDataFilePlugins::GetItem(aftCustom);
}

void TAuditDataItemFileCustom::DoView()
{
    IAuditDataItem& item = Owner().PluginItem();
    item.CheckLoaded();
    QCoreApplication::processEvents();
    const TPluginTempFile copy(Owner().GetDefaultFileName(), FileExtension());
    SaveToFile(copy.Path());
    // SaveToFile gives no answer, so a missing file is the sign that nothing was written.
    if (!QFileInfo::exists(copy.Path()))
        return;
    if (HasBuiltInViewer(FileExtension())) {
        VelServices->GetViewer().ViewFile(copy.Path(), item.Name());
        return;
    }
    // Waiting keeps `copy` in scope while the program shows it; if the program did not start, the
    // function returns at once.
    TExternalProgramWait wait;
    if (ShellOpenFile(copy.Path()))
        wait.WaitForClose();
}

void TAuditDataItemFileCustom::EditFile()
{
    const TPluginTempFile working("brtemp", FileExtension());
    SaveToFile(working.Path());
    if (!QFileInfo::exists(working.Path()))
        return;
    IAuditDataItem& item = Owner().PluginItem();
    // A type that the program shows itself, when the user prefers its own viewers, as attached files of the type are.
    if (HasBuiltInViewer(FileExtension())) {
        if (item.ReadOnly())
            VelServices->GetViewer().ViewFile(working.Path(), item.Name());
        else if (VelServices->GetViewer().EditFile(working.Path(), item.Name()))
            Owner().LoadFromFile(working.Path());
    } else {
        const TExternalEdit edit = EditInDesktopProgram(working.Path(), item.ReadOnly());
        if (edit == TExternalEdit::NotOpened)
            return;
        if (edit == TExternalEdit::Changed)
            Owner().LoadFromFile(working.Path());
    }
    // Reached after mere viewing or an unchanged edit too; only a desktop program that did not
    // open returns earlier.
    if (AppProperties().FileProperties.CreateBackupFile)
        Owner().SaveBackupFile(working.Path());
}

} // namespace quenley
