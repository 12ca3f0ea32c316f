#pragma once

#include "core/modules/engagement_attachments.h"
#include "platform/widgets/actions/action.h"

#include <QCoreApplication>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace quenley {

/// The command that opening an attached file runs: View, or Edit when the user's settings say so. It shows in bold
/// in the menus that hold it.
Action& AttachmentDefaultAction(Action& view, Action& edit);

/// The files attached to one element: attach from disk, as a shortcut or from the clipboard; view, edit, save,
/// rename, describe, pin for the following year and remove them. The list and its storage are the holder's; the frame
/// is their view. Below Full access it only views and saves.
class TAuditDataFrameFiles : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataFrameFiles)

public:
    enum Column { colNo, colPinned, colName, colDescription, ColumnCount };

    explicit TAuditDataFrameFiles(QWidget* parent = nullptr);

    /// Shows the holder's attachments; null shows none. The holder must outlive the frame or be unbound first.
    void SetFileHolder(IAuditDataFileHolder* holder);
    IAuditDataFileHolder* FileHolder() const { return FFileHolder; }
    void Unload() { SetFileHolder(nullptr); }
    /// Owners may force read-only after binding.
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool GetReadOnly() const;

    QTreeWidget& Tree() const { return *tlFiles; }

    /// Attaches these files, as the clipboard or the file dialog hands them over.
    void AttachFiles(const QStringList& paths);

private:
    IAuditDataAttachment* Focused() const;
    std::vector<IAuditDataAttachment*> Selected() const;
    QTreeWidgetItem* AddRow(IAuditDataAttachment& attachment);
    /// A file just attached becomes the current row, alone in the selection, so that the next command acts on it.
    void MakeCurrent(QTreeWidgetItem* node);
    void RefreshNode(QTreeWidgetItem* node);
    void Renumber();
    void AttachAsShortcuts(const QStringList& paths);
    void Paste();
    void Remove();
    void SaveSelectedToFolder();
    void EditText(bool name);
    void TogglePinned();
    bool CanView() const;
    /// In a narrow pane the file name gives up room so that the description's title still shows without scrolling.
    void FitNameColumn();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

    /// The file name's width where there is room for it.
    static constexpr int NameWidth = 220;

    IAuditDataFileHolder* FFileHolder = nullptr;
    bool FNameDragged = false, FFitting = false;
    bool FReadOnly = false;
    QTreeWidget* tlFiles;

public:
    Action acFView;
    Action acEdit;
    Action acFAddFile;
    Action acFAddAsShortcut;
    Action acPaste;
    Action acFRemove;
    Action acFSaveToFile;
    Action acFBrowseFolder;
    Action acFRename;
    Action acDescription;
    Action acPinned;
};

} // namespace quenley
