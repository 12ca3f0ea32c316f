/*
 * The grid of one folder's attached files and the commands on them: view, edit, attach, attach as
 * shortcut, paste, rename, describe, pin, save and delete. The actions hold little logic of their
 * own; they call the data module FDM directly or go through the private methods, which ask the
 * user first and then hand the result to FDM. What they work on is the current row of
 * FDM.qryAttachments, reached through CurrentID or by field name. New files come in through Attach
 * or AttachAsShortcuts, whether from a dialog or the clipboard, and both call DoBeforeAttach
 * before the first row is added.
 */
#include "engagement/files/attachments_frame.h"

#include "engagement/views/files_frame.h"
#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "util/procs/file_procs.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

namespace quenley {
namespace {

/// Our own shortcut: a small text naming the file it stands for, which opening the attachment follows.
QByteArray LinkRecord(const QFileInfo& target)
{
    // For /docs/plan.pdf the record reads "[Link]", "Target=/docs/plan.pdf" and "Folder=/docs",
    // each on a line of its own. The paths are absolute, so the record does not depend on the
    // current directory.
    return "[Link]\nTarget=" + target.absoluteFilePath().toUtf8() + "\nFolder=" + target.absolutePath().toUtf8() + "\n";
}

} // namespace

TAuditDataAttachmentsFrameTemplate::TAuditDataAttachmentsFrameTemplate()
    : TAuditDataAttachmentsFrameTemplate(*new TAuditDataAttachmentsTemplateDM)
{
    // The delegated constructor has bound FDM to the new module by now, and from here on the frame
    // owns it. With the other constructor FOwnDM stays empty and the module is left to its owner.
    FOwnDM.reset(&FDM);
}

// FDM is declared after the actions and therefore bound after them, whatever the order written
// here. The callbacks capture the frame and reach FDM when they are called, so none of them may
// run before the initializer list is done.
TAuditDataAttachmentsFrameTemplate::TAuditDataAttachmentsFrameTemplate(TAuditDataAttachmentsTemplateDM& dm)
    : acFView(this, "acFView", tr("View"), "preview",
              {.shortcut = "Ctrl+O",
               .hint = tr("View selected files"),
               .run = [this] { FDM.ViewFile(CurrentID(), petAuto); },
               .enabled = [this] { return CurrentID() >= 0; }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .hint = tr("Edit selected file"),
              .run = [this] { FDM.EditFile(CurrentID(), petAuto); },
              .enabled = [this] { return FDM.CanEditAttachment(); }}),
      acFAddFile(this, "acFAddFile", tr("Attach"), "attachment",
                 {.shortcut = "Ctrl+A",
                  .hint = tr("Attach files"),
                  .run = [this] { Attach(askOpenFiles({.title = tr("Attach")})); },
                  .enabled = [this] { return FDM.CanAddAttachment(); }}),
      acFAddAsShortcut(this, "acFAddAsShortcut", tr("Attach as shortcut"), "link",
                       {.shortcut = "Ctrl+L",
                        .hint = tr("Attach selected files as shortcuts"),
                        .run = [this] { AttachAsShortcuts(askOpenFiles({.title = tr("Attach as shortcut")})); },
                        .enabled = [this] { return FDM.CanAddAttachment(); }}),
      acFRemove(this, "acFRemove", tr("Delete"), "delete",
                {.shortcut = "Ctrl+Del",
                 .hint = tr("Delete selected files"),
                 .run = [this] { Remove(); },
                 .enabled = [this] { return FDM.CanEditAttachment(); }}),
      acFSaveToFile(this, "acFSaveToFile", tr("Save"), "save",
                    {.shortcut = "Ctrl+S",
                     .hint = tr("Save selected file"),
                     .run = [this] { SaveCurrent(); },
                     .enabled = [this] { return CurrentID() >= 0; }}),
      acFRename(
          this, "acFRename", tr("Rename"), "rename",
          {.shortcut = "F2", .run = [this] { EditText(true); }, .enabled = [this] { return FDM.CanEditAttachment(); }}),
      acDescription(this, "acDescription", tr("Description"), "note",
                    {.shortcut = "Ctrl+D",
                     .hint = tr("File description"),
                     .run = [this] { EditText(false); },
                     .enabled = [this] { return FDM.CanEditAttachment(); }}),
      acPinned(this, "acPinned", tr("For next audit"), "pin",
               {.shortcut = "Ctrl+N",
                .hint = tr("Pinned for next audits"),
                .run = [this] { FDM.UpdateAttachmentPinned(CurrentID(), !FDM.qryAttachments["FILE_PINNED"].toBool()); },
                .enabled = [this] { return FDM.CanEditAttachment(); },
                .visible = [this] { return FDM.Pinnable(); },
                .checked = [this] { return CurrentID() >= 0 && FDM.qryAttachments["FILE_PINNED"].toBool(); }}),
      miPinned(this, "miPinned", tr("For next engagement"), "pin",
               {.hint = tr("Pinned for next engagements"),
                .run = [this] { acPinned.execute(); },
                .enabled = [this] { return FDM.CanEditAttachment(); },
                .visible = [this] { return FDM.Pinnable(); },
                .checked = [this] { return CurrentID() >= 0 && FDM.qryAttachments["FILE_PINNED"].toBool(); }}),
      // Off where nothing may be attached, as Attach is, so that Ctrl+V does not pass for a paste that does nothing.
      acPaste(this, "acPaste", tr("Paste"), "paste",
              {.shortcut = "Ctrl+V", .run = [this] { Paste(); }, .enabled = [this] { return FDM.CanAddAttachment(); }}),
      acEditInternal(this, "acEditInternal", tr("Internal editor"), "edit",
                     {.run = [this] { FDM.EditFile(CurrentID(), petInternal); },
                      .enabled = [this] { return FDM.CanEditAttachment(); }}),
      acEditExternal(this, "acEditExternal", tr("External editor"), "open",
                     {.run = [this] { FDM.EditFile(CurrentID(), petExternal); },
                      .enabled = [this] { return FDM.CanEditAttachment(); }}),
      acViewInternal(
          this, "acViewInternal", tr("Internal viewer"), "view",
          {.run = [this] { FDM.ViewFile(CurrentID(), petInternal); }, .enabled = [this] { return CurrentID() >= 0; }}),
      acViewExternal(
          this, "acViewExternal", tr("External viewer"), "preview",
          {.run = [this] { FDM.ViewFile(CurrentID(), petExternal); }, .enabled = [this] { return CurrentID() >= 0; }}),
      FDM(dm)
{
    setHelpContext(*this, 201108);
    AttachmentDefaultAction(acFView, acEdit);
}

Layout TAuditDataAttachmentsFrameTemplate::BuildLayout()
{
    // The grid is read-only, so names, descriptions and pins change through the actions, which
    // write them by way of FDM.
    return Column{
        Grid{dgAttachments, FDM.qryAttachments}
            .columns({GridColumn{"FILE_PINNED"}
                          .title({})
                          .titleIcon(icon("pin"))
                          .iconOnly()
                          .choices({{false, tr("Not pinned")}, {true, tr("For next audit"), icon("pin")}})
                          .width(28),
                      GridColumn{"FILE_NAME"}.width(220), GridColumn{"FILE_DESCRIPTION"}.stretch()})
            .readOnly()
            .multiSelect()
            .navigator({}, NavigatorButton::Moves)
            .onActivate([this] {
                // There may be no current column; the empty name then matches neither test and the
                // default action runs. A click on the pin cell also ends there when the module is
                // not pinnable.
                const GridColumn* current = dgAttachments.currentColumn();
                const QString column = current ? current->name() : QString();
                if (column == "FILE_PINNED" && FDM.Pinnable())
                    acPinned.execute();
                else if (column == "FILE_DESCRIPTION")
                    acDescription.execute();
                else
                    AttachmentDefaultAction(acFView, acEdit).execute();
            })
            .contextMenu({acFView, acEdit, acFAddFile, acFAddAsShortcut, acFRemove, acFSaveToFile, Separator{},
                          acFRename, acDescription, miPinned, Separator{},
                          SubMenu{tr("Advanced"),
                                  {},
                                  {acEditInternal, acEditExternal, Separator{}, acViewInternal, acViewExternal}}})}
        .flush();
}

// Gives -1 while the data set is closed, which is why the view and save actions are enabled from 0
// upwards. The ID is that of the data set's current row, not of the rows marked in the grid.
qint64 TAuditDataAttachmentsFrameTemplate::CurrentID() const
{
    return FDM.qryAttachments.isOpen() ? FDM.qryAttachments["FILE_ID"].toId() : -1;
}

void TAuditDataAttachmentsFrameTemplate::Attach(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return;
    // Runs once for the whole batch, and not at all for an empty list.
    FDM.DoBeforeAttach();
    for (const QString& fileName : fileNames) {
        const QFileInfo file(fileName);
        // Folders and files that have gone are passed over without a message.
        if (!file.isFile())
            continue;
        // One file in use does not stop the rest: of three files with the second in use, the first
        // and third are attached and the second is reported.
        if (FileIsLocked(fileName, false)) {
            showError(tr("File %1 is in use.").arg(file.fileName()));
            continue;
        }
        // AddAttachment makes the row and returns what UpdateAttachmentFromFile needs to fill it,
        // so the row exists before the content is read. The checks above must therefore stay ahead
        // of this line.
        FDM.UpdateAttachmentFromFile(FDM.AddAttachment(file.fileName(), {}, false), fileName);
    }
}

void TAuditDataAttachmentsFrameTemplate::AttachAsShortcuts(const QStringList& fileNames)
{
    if (fileNames.isEmpty())
        return;
    FDM.DoBeforeAttach();
    // Tested after DoBeforeAttach, so that both conditions are read as that call leaves them.
    if (!FDM.CanAddAttachment() || FDM.FolderID().isNull())
        return;
    // The folder and the link files in it are deleted when this goes out of scope, so it has to
    // outlive the loop that attaches them.
    const QTemporaryDir folder;
    for (const QString& fileName : fileNames) {
        const QFileInfo target(fileName);
        // A folder passes here, unlike in Attach, and there is no test for a file in use, because
        // the target is only named and never opened.
        if (!target.exists())
            continue;
        // Plan.docx becomes Plan.docx.lnk. The name is made fit for the disk here, while the
        // attachment's row below gets it unaltered.
        const QString link = folder.filePath(safeFileName(target.fileName() + ".lnk"));
        // Written and attached in the same pass, because two targets of the same name from
        // different folders share one link path.
        replaceFile(link, LinkRecord(target));
        FDM.UpdateAttachmentFromFile(FDM.AddAttachment(target.fileName() + ".lnk", {}, false), link);
    }
}

void TAuditDataAttachmentsFrameTemplate::Paste()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return;
    // Attach calls this again below, so on a confirmed paste it runs twice.
    FDM.DoBeforeAttach();
    if (!FDM.CanAddAttachment() || FDM.FolderID().isNull())
        return;
    // The paths are copied out before the question is asked, so a clipboard that changes meanwhile
    // does not alter the list. Web addresses and other URLs that are not local files are left out,
    // and if nothing remains the user is not asked.
    QStringList files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    if (files.isEmpty() || !confirm(tr("Attach files from Clipboard")))
        return;
    // As Attach does: a file that is gone or in use adds no row, so no attachment is left without its content.
    Attach(files);
}

void TAuditDataAttachmentsFrameTemplate::Remove()
{
    // The same test as the action's enabled state, repeated for a call that does not come through
    // the action.
    if (!FDM.CanEditAttachment())
        return;
    if (!confirm(tr("Remove %1  from attached files' list?").arg(FDM.qryAttachments["FILE_NAME"].toString())))
        return;
    FDM.DeleteCurrent();
}

void TAuditDataAttachmentsFrameTemplate::SaveCurrent()
{
    // Taken before the dialog opens, so the file saved is the one that was current when the
    // command began.
    const qint64 id = CurrentID();
    const QString path =
        askSaveFile({.title = tr("Save"), .fileName = safeFileName(FDM.qryAttachments["FILE_NAME"].toString())});
    if (!path.isEmpty())
        FDM.SaveAttachmentToFile(id, path);
}

// One dialog serves both fields: true edits FILE_NAME, false FILE_DESCRIPTION.
void TAuditDataAttachmentsFrameTemplate::EditText(bool name)
{
    if (!FDM.CanEditAttachment())
        return;
    const qint64 id = CurrentID();
    const QString field = name ? "FILE_NAME" : "FILE_DESCRIPTION";
    const std::optional<QString> text =
        askText(name ? tr("Rename") : tr("Description"), name ? tr("Name") : tr("Description"),
                FDM.qryAttachments[field].toString());
    // No value means that the user gave no answer and nothing is written. An empty text is an
    // answer and is passed on, which is how a description can be cleared.
    if (!text)
        return;
    if (name)
        FDM.UpdateAttachmentName(id, *text);
    else
        FDM.UpdateAttachmentDescription(id, *text);
}

} // namespace quenley
