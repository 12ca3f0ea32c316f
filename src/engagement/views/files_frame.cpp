/*
 * Lists the files attached to one element and runs the commands on them. SetFileHolder() fills the
 * tree with a row for each attachment; the row carries the attachment's address, which Focused()
 * and Selected() turn back into the object that an action works on. Changes go to the attachment
 * or to the holder's list first, and the row is then refreshed or the list renumbered.
 * GetReadOnly() decides whether the changing commands are on, CanView() whether files may be saved
 * to disk. The rows do not own the attachments, so an attachment must stay in place as long as its
 * row is used.
 */
#include "engagement/views/files_frame.h"

#include "core/modules/engagement.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/settings/vel_properties.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QSaveFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quenley {
namespace {

// Holds the attachment's address as a quintptr in column 0. A node without it yields 0 and so a
// null pointer from AttachmentOf().
constexpr int kAttachmentRole = Qt::UserRole + 1;

IAuditDataAttachment* AttachmentOf(const QTreeWidgetItem* node)
{
    return node ? reinterpret_cast<IAuditDataAttachment*>(node->data(0, kAttachmentRole).value<quintptr>()) : nullptr;
}

/// Our own shortcut: a small text naming the file it stands for, which opening the attachment follows.
QByteArray LinkRecord(const QFileInfo& target)
{
    // The paths are absolute, so the record does not depend on the current folder: /data/plan.xlsx
    // gives the target /data/plan.xlsx and the folder /data.
    return "[Link]\nTarget=" + target.absoluteFilePath().toUtf8() + "\nFolder=" + target.absolutePath().toUtf8() + "\n";
}

} // namespace

Action& AttachmentDefaultAction(Action& view, Action& edit)
{
    // View is the default as long as no settings are loaded; VelProperties is tested first for
    // that reason.
    Action& chosen = VelProperties && AppProperties().AttachmentsProperties.DefaultAction == adaEdit ? edit : view;
    // Both fonts are set, so that the action chosen before loses its bold when the setting has
    // changed.
    for (Action* action : {&view, &edit}) {
        QFont font = action->font();
        font.setBold(action == &chosen);
        action->setFont(font);
    }
    return chosen;
}

TAuditDataFrameFiles::TAuditDataFrameFiles(QWidget* parent)
    : QWidget(parent),
      tlFiles(new QTreeWidget),
      acFView(this, "acFView", tr("View"), "preview",
              {.shortcut = "Ctrl+O",
               .run =
                   [this] {
                       // Selected() falls back to the focused row, so this also works with nothing
                       // selected.
                       for (IAuditDataAttachment* attachment : Selected())
                           attachment->OpenFile();
                   },
               .enabled = [this] { return FFileHolder && !Selected().empty(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .run = [this] { Focused()->EditFile(); },
              .enabled = [this] { return !GetReadOnly() && Focused(); }}),
      acFAddFile(this, "acFAddFile", tr("Attach"), "attachment",
                 {.shortcut = "Ctrl+A",
                  .run = [this] { AttachFiles(askOpenFiles({.title = tr("Attach")})); },
                  .enabled = [this] { return !GetReadOnly(); }}),
      acFAddAsShortcut(this, "acFAddAsShortcut", tr("Attach as shortcut"), "link",
                       {.shortcut = "Ctrl+L",
                        .run = [this] { AttachAsShortcuts(askOpenFiles({.title = tr("Attach as shortcut")})); },
                        .enabled = [this] { return !GetReadOnly(); }}),
      // Off where nothing may be attached, as Attach is, so that Ctrl+V does not pass for a paste that does nothing.
      acPaste(this, "acPaste", tr("Paste"), "paste",
              {.shortcut = "Ctrl+V", .run = [this] { Paste(); }, .enabled = [this] { return !GetReadOnly(); }}),
      acFRemove(this, "acFRemove", tr("Delete"), "delete",
                {.shortcut = "Ctrl+Del",
                 .run = [this] { Remove(); },
                 .enabled = [this] { return !GetReadOnly() && !Selected().empty(); }}),
      acFSaveToFile(this, "acFSaveToFile", tr("Save"), "save",
                    {.shortcut = "Ctrl+S",
                     .run =
                         [this] {
                             // Focused() is used unchecked here because the action is enabled only
                             // with a current row. With two or more rows selected this Save hides
                             // and the one that asks for a folder takes its place.
                             IAuditDataAttachment* attachment = Focused();
                             const QString path = askSaveFile(
                                 {.title = tr("Save"), .fileName = safeFileName(attachment->GetFileName())});
                             if (!path.isEmpty())
                                 attachment->SaveToFile(path);
                         },
                     .enabled = [this] { return CanView() && Focused(); },
                     .visible = [this] { return tlFiles->selectedItems().size() < 2; }}),
      acFBrowseFolder(this, "acFBrowseFolder", tr("Save"), "save-all",
                      {.shortcut = "Ctrl+Shift+S",
                       .run = [this] { SaveSelectedToFolder(); },
                       .enabled = [this] { return CanView() && tlFiles->selectedItems().size() > 1; },
                       .visible = [this] { return CanView() && tlFiles->selectedItems().size() > 1; }}),
      // Renaming stores at once, so it needs what the other changes need.
      acFRename(this, "acFRename", tr("Rename"), "rename",
                {.shortcut = "F2",
                 .run = [this] { EditText(true); },
                 .enabled = [this] { return !GetReadOnly() && Focused(); }}),
      acDescription(this, "acDescription", tr("Description"), "note",
                    {.shortcut = "Ctrl+D",
                     .run = [this] { EditText(false); },
                     .enabled = [this] { return !GetReadOnly() && Focused(); }}),
      acPinned(this, "acPinned", tr("For next audit"), "pin",
               {.shortcut = "Ctrl+N",
                .run = [this] { TogglePinned(); },
                .enabled = [this] { return !GetReadOnly() && Focused(); },
                .checked = [this] { return Focused() && Focused()->GetPinned(); }})
{
    tlFiles->setObjectName("tlFiles");
    tlFiles->setColumnCount(ColumnCount);
    tlFiles->setHeaderLabels({tr("№"), QString(), tr("File"), tr("Description")});
    tlFiles->headerItem()->setIcon(colPinned, icon("pin"));
    tlFiles->setRootIsDecorated(false);
    tlFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tlFiles->header()->setStretchLastSection(true);
    tlFiles->header()->setSectionResizeMode(colPinned, QHeaderView::ResizeToContents);
    tlFiles->header()->resizeSection(colNo, 36);
    // Set before the handler below is connected, so this first width does not count as dragged by
    // the user.
    tlFiles->header()->resizeSection(colName, NameWidth);
    // A width that the user dragged holds; the frame's own changes come while the flag is set.
    connect(tlFiles->header(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == colName && !FFitting)
            FNameDragged = true;
    });
    // The viewport, not the frame, is watched, because it also narrows when a vertical scroll bar
    // appears.
    tlFiles->viewport()->installEventFilter(this);
    showEmptyText(*tlFiles);
    // Marks the default at the start; the double click asks again, so a setting changed meanwhile
    // takes effect there.
    AttachmentDefaultAction(acFView, acEdit);
    connect(tlFiles, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        guard([&] {
            if (column == colPinned)
                acPinned.execute();
            else if (column == colDescription)
                acDescription.execute();
            else
                AttachmentDefaultAction(acFView, acEdit).execute();
        });
    });
    // With this policy the tree's own actions form its context menu, in the order they are added
    // below.
    tlFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Renaming, describing and pinning stand apart from the commands on the files themselves.
    auto* separator = new QAction(tlFiles);
    separator->setSeparator(true);
    tlFiles->addActions({&acFView, &acEdit, &acFAddFile, &acFAddAsShortcut, &acFRemove, &acFSaveToFile,
                         &acFBrowseFolder, separator, &acFRename, &acDescription, &acPinned});

    auto* caption = new QLabel(tr("Attached files"));
    caption->setObjectName("lbCaption");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto* buttons = new QToolBar(tr("Files"));
    buttons->setObjectName("tbFiles");
    buttons->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buttons->addActions(
        {&acFView, &acEdit, &acFAddFile, &acFRemove, &acFSaveToFile, &acFBrowseFolder, &acPinned, &acDescription});
    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addStretch();
    top->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(tlFiles);
}

bool TAuditDataFrameFiles::GetReadOnly() const
{
    // A locked engagement keeps every file of its elements as it is, as the server does.
    IAuditDataMethod* engagement = FFileHolder ? FFileHolder->GetMethod() : nullptr;
    // The permissions are asked for on each call, beside the FReadOnly noted when the holder was
    // set. A false result implies that there is a holder, which the attaching methods rely on
    // after their check.
    return FReadOnly || !FFileHolder || !CanEditAt(FFileHolder->GetAccessPermissions()) ||
           (engagement && engagement->Completed());
}

void TAuditDataFrameFiles::FitNameColumn()
{
    // Once the user has dragged the column, its width is left alone for the life of the frame.
    if (FNameDragged)
        return;
    QHeaderView& header = *tlFiles->header();
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    // The last column stretches, but never below the header's default width.
    const int description =
        std::max(header.fontMetrics().horizontalAdvance(tlFiles->headerItem()->text(colDescription)) + 4 * margin,
                 header.defaultSectionSize());
    // What the other columns leave over. With a viewport of 500, a number column of 36, a pin
    // column of 24 and 140 for the description, room is 300. In a viewport of 150 it is -50, and
    // the clamp raises it to the minimum section size; in a wide one NameWidth is the limit.
    const int room =
        tlFiles->viewport()->width() - header.sectionSize(colNo) - header.sectionSize(colPinned) - description;
    // resizeSection() emits sectionResized at once, and without the flag the handler would take
    // this change for a drag and stop all later fitting.
    FFitting = true;
    header.resizeSection(colName, std::clamp(room, header.minimumSectionSize(), NameWidth));
    FFitting = false;
}

bool TAuditDataFrameFiles::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tlFiles->viewport() && event->type() == QEvent::Resize)
        FitNameColumn();
    // The event is only observed: the base returns false, so the viewport still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

bool TAuditDataFrameFiles::CanView() const
{
    return FFileHolder && CanViewAt(FFileHolder->GetAccessPermissions());
}

void TAuditDataFrameFiles::SetFileHolder(IAuditDataFileHolder* holder)
{
    // Setting the same holder again does not reread its attachments.
    if (holder == FFileHolder)
        return;
    // Holds until the function returns, so nothing connected to the tree's signals runs while the
    // list is half built. The old rows go before FFileHolder changes, so no row of the former
    // holder is left under the new one.
    const QSignalBlocker block(tlFiles);
    tlFiles->clear();
    FFileHolder = holder;
    if (!holder)
        return;
    // Each new holder sets the flag afresh; without a holder it keeps its value, as GetReadOnly()
    // is true then anyway.
    FReadOnly = !CanEditAt(holder->GetAccessPermissions());
    IAuditDataAttachments& attachments = holder->GetFileAttachments();
    for (int i = 0; i < attachments.GetCount(); ++i)
        AddRow(attachments.GetItem(i));
    // The list stands on its first file, so that View and Save work before a row is clicked.
    if (tlFiles->topLevelItemCount() > 0)
        MakeCurrent(tlFiles->topLevelItem(0));
}

IAuditDataAttachment* TAuditDataFrameFiles::Focused() const
{
    // The current row, which need not be a selected one: a Ctrl+click can deselect it and leave it
    // current.
    return FFileHolder ? AttachmentOf(tlFiles->currentItem()) : nullptr;
}

std::vector<IAuditDataAttachment*> TAuditDataFrameFiles::Selected() const
{
    std::vector<IAuditDataAttachment*> selected;
    if (!FFileHolder)
        return selected;
    for (QTreeWidgetItem* node : tlFiles->selectedItems())
        selected.push_back(AttachmentOf(node));
    // With no row selected the current one stands in, so the result is empty only when there is
    // neither or no holder.
    if (selected.empty() && Focused())
        selected.push_back(Focused());
    return selected;
}

QTreeWidgetItem* TAuditDataFrameFiles::AddRow(IAuditDataAttachment& attachment)
{
    // The constructor appends the node to the tree, which owns it from then on. The address must
    // be stored before RefreshNode(), which finds the attachment through it.
    auto* node = new QTreeWidgetItem(tlFiles);
    node->setData(0, kAttachmentRole, QVariant::fromValue(reinterpret_cast<quintptr>(&attachment)));
    RefreshNode(node);
    Renumber();
    return node;
}

void TAuditDataFrameFiles::MakeCurrent(QTreeWidgetItem* node)
{
    // Replaces the whole selection, so after attaching several files only the last one is
    // selected.
    tlFiles->setCurrentItem(node, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tlFiles->scrollToItem(node);
}

void TAuditDataFrameFiles::RefreshNode(QTreeWidgetItem* node)
{
    const IAuditDataAttachment* attachment = AttachmentOf(node);
    if (!attachment)
        return;
    node->setIcon(colPinned, attachment->GetPinned() ? icon("pin") : QIcon());
    node->setToolTip(colPinned, attachment->GetPinned() ? tr("For next audit") : QString());
    node->setText(colName, attachment->GetFileName());
    node->setText(colDescription, attachment->GetDescription());
    // An attachment without stored data is grey; one with its data keeps no colour of its own, so that it follows the
    // palette the user chooses later.
    for (int column = 0; column < ColumnCount; ++column)
        node->setData(column, Qt::ForegroundRole,
                      attachment->GetHasFile() ? QVariant() : QVariant(palette().placeholderText()));
}

// An attachment shown greyed keeps the greyed text of the palette in use, also of one chosen while it is listed.
void TAuditDataFrameFiles::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    // A valid foreground marks a row without stored data, as RefreshNode() sets it. The other rows
    // are skipped, since a colour of their own would stop them from following the palette.
    for (int i = 0; i < tlFiles->topLevelItemCount(); ++i)
        for (int column = 0; column < ColumnCount; ++column)
            if (QTreeWidgetItem* node = tlFiles->topLevelItem(i); node->data(column, Qt::ForegroundRole).isValid())
                node->setData(column, Qt::ForegroundRole, palette().placeholderText());
}

void TAuditDataFrameFiles::Renumber()
{
    // Numbers run from 1 without gaps: when row 2 of 3 is removed, the former 3 becomes 2.
    for (int i = 0; i < tlFiles->topLevelItemCount(); ++i)
        tlFiles->topLevelItem(i)->setText(colNo, QString::number(i + 1));
}

void TAuditDataFrameFiles::AttachFiles(const QStringList& paths)
{
    if (GetReadOnly())
        return;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // A file that is gone or cannot be read adds nothing, rather than an attachment without its data.
        if (!file.isFile() || !file.isReadable())
            continue;
        // A file in use is reported and the rest are still attached; the files skipped above give
        // no message.
        if (isFileInUse(path)) {
            showError(tr("File %1 is in use.").arg(file.fileName()));
            continue;
        }
        MakeCurrent(AddRow(FFileHolder->GetFileAttachments().NewFromFile(file.absoluteFilePath(), file.fileName())));
    }
}

void TAuditDataFrameFiles::AttachAsShortcuts(const QStringList& paths)
{
    if (GetReadOnly())
        return;
    // The folder and the records in it are deleted when this function returns, so NewFromFile()
    // must have finished with the link by then.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw Error(tr("No temporary folder for the shortcut."));
    for (const QString& path : paths) {
        const QFileInfo target(path);
        // Unlike AttachFiles(), this accepts folders too, since exists() holds for them.
        if (!target.exists())
            continue;
        // The name on disk is made fit for a file, while the attachment gets the plain one:
        // plan.xlsx is listed as plan.xlsx.lnk.
        const QString link = folder.filePath(safeFileName(target.fileName() + ".lnk"));
        QSaveFile record(link);
        openForWriting(record);
        writeAll(record, LinkRecord(target));
        // QSaveFile puts the record at its final path only on commit, so this must come before
        // NewFromFile() is given that path.
        commitFile(record);
        MakeCurrent(AddRow(FFileHolder->GetFileAttachments().NewFromFile(link, target.fileName() + ".lnk")));
    }
}

void TAuditDataFrameFiles::Paste()
{
    if (GetReadOnly())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return;
    // Web addresses are left out here. A copied folder passes as a local path, but AttachFiles()
    // drops it because it is not a file.
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty() || !confirm(tr("Attach files from Clipboard")))
        return;
    AttachFiles(paths);
}

void TAuditDataFrameFiles::Remove()
{
    // A copy of the selection, so deleting nodes in the loop does not disturb the iteration.
    const QList<QTreeWidgetItem*> nodes = tlFiles->selectedItems();
    if (nodes.size() > 1) {
        if (!confirm(tr("Remove selected %1 file(s)?").arg(nodes.size())))
            return;
        for (QTreeWidgetItem* node : nodes) {
            // The attachment is found through the node, so it is taken from the holder before the
            // node is deleted. Deleting a node also takes it out of the tree.
            FFileHolder->GetFileAttachments().RemoveItem(*AttachmentOf(node));
            delete node;
        }
    } else if (QTreeWidgetItem* node = nodes.isEmpty() ? tlFiles->currentItem() : nodes.first()) {
        if (!confirm(tr("Remove %1  from attached files' list?").arg(AttachmentOf(node)->GetFileName())))
            return;
        FFileHolder->GetFileAttachments().RemoveItem(*AttachmentOf(node));
        delete node;
    }
    Renumber();
}

void TAuditDataFrameFiles::SaveSelectedToFolder()
{
    // An empty answer means that no folder was chosen, and nothing is written.
    const QString folder = askFolder(tr("Save"));
    if (folder.isEmpty())
        return;
    // The names are the users' own words: each must name a file inside the chosen folder.
    for (IAuditDataAttachment* attachment : Selected())
        attachment->SaveToFile(QDir(folder).filePath(safeFileName(attachment->GetFileName())));
}

void TAuditDataFrameFiles::EditText(bool name)
{
    IAuditDataAttachment* attachment = Focused();
    if (!attachment)
        return;
    const std::optional<QString> text =
        askText(name ? tr("Rename") : tr("Description"), name ? tr("File") : tr("Description"),
                name ? attachment->GetFileName() : attachment->GetDescription());
    // Only a missing answer stops here. An empty text passes, so a description can be cleared.
    if (!text)
        return;
    // Longer input is cut without a message: of 300 characters the first 255 are kept.
    if (name)
        attachment->SetFileName(text->left(255));
    else
        attachment->SetDescription(text->left(255));
    // Focused() took the attachment from the current item, so this is the row that has changed.
    RefreshNode(tlFiles->currentItem());
}

void TAuditDataFrameFiles::TogglePinned()
{
    IAuditDataAttachment* focused = Focused();
    if (!focused)
        return;
    // The focused file decides for the whole selection, so the rows end up alike instead of each
    // being flipped. If it is pinned and two other selected files are not, all three end up
    // unpinned.
    const bool pinned = !focused->GetPinned();
    for (QTreeWidgetItem* node :
         tlFiles->selectedItems().isEmpty() ? QList{tlFiles->currentItem()} : tlFiles->selectedItems()) {
        AttachmentOf(node)->SetPinned(pinned);
        RefreshNode(node);
    }
}

} // namespace quenley
