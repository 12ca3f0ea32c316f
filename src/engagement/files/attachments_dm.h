#pragma once

#include "core/types/vel_types.h"
#include "engagement/locks/object_lock.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"

#include <QCoreApplication>

#include <functional>
#include <map>
#include <memory>

class QIODevice;

namespace quenley {

class IAuditDataMethod;

/// Files that a record keeps in a table of its own rather than in an attachment folder, such as the files that every
/// task made from a template starts with. The view has FILE_ID, FOLDER_ID (the record), FILE_NAME, FILE_DESCRIPTION
/// and FILE_DATA, packed as the attached files are, so that they can be copied into a folder as they stand.
struct TAttachmentsStore
{
    const Sql& list;      ///< FILE_ID, FILE_NAME, FILE_DESCRIPTION, FOLDER_ID of the folder :FOLDER_ID, by name
    const Sql& readData;  ///< FILE_DATA of :FILE_ID
    const Sql& writeData; ///< sets FILE_DATA to :FILE_DATA where FILE_ID = :FILE_ID
    QString view;         ///< where rows are written
    QString generator;    ///< of FILE_ID
};

/// The attached files of one folder, for the windows of findings, tickmarks, tasks, clients and the like. Every change
/// is written at once: committed at once in the module's own transaction, or left to the caller who handed in his.
/// Editing a file takes the same lock as the working papers' attachments do, so the two exclude each other.
class TAuditDataAttachmentsTemplateDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAttachmentsTemplateDM)

    std::unique_ptr<Transaction> FOwnUpdate; // before the transaction that refers to it

public:
    /// With `update`, the writes are a part of the caller's transaction, which he commits.
    explicit TAuditDataAttachmentsTemplateDM(Transaction* update = nullptr);
    /// The files of `store`, read and written in the caller's transaction, which he commits. Nobody else sees them
    /// before, so editing one takes no lock; such files are not pinned.
    TAuditDataAttachmentsTemplateDM(Transaction& update, const TAttachmentsStore& store);
    ~TAuditDataAttachmentsTemplateDM() override;

    /// Null for none, which lists nothing. A new folder releases the locks and reads the list.
    Value FolderID() const { return FFolderID; }
    void SetFolderID(const Value& folderID);
    IAuditDataMethod* Method() const { return FMethod; }
    /// The engagement whose record holds the folder, if any: once it is locked, its files take no change.
    void SetMethod(IAuditDataMethod* method);
    bool ReadOnly() const { return FReadOnly; }
    /// Whether a file can be pinned for the next engagements; not those of a store.
    bool Pinnable() const { return FLocking; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    /// The add commands stay open without a folder; OnBeforeAttach must then give one.
    bool EnabledWithoutFolder = false;
    /// Runs before files are attached, so that the owner can make its folder.
    std::function<void(TAuditDataAttachmentsTemplateDM&)> OnBeforeAttach;
    /// Whether the record that holds the current folder lets its files change now, where its owner knows more than
    /// the module: a tickmark's files stay as they are while a paper it is linked to may not change.
    std::function<bool()> OwnerAllowsChanges;

    void RefreshData();
    void CloseDataSets();
    void DoBeforeAttach();

    bool CanAddAttachment() const;
    bool CanEditAttachment() const;

    /// Appends and stores a row; returns its FILE_ID.
    qint64 AddAttachment(const QString& fileName, const QString& description, bool pinned);
    /// The focused row alone, whatever else is selected.
    void DeleteCurrent();
    void UpdateAttachmentName(qint64 fileID, const QString& name);
    void UpdateAttachmentDescription(qint64 fileID, const QString& description);
    void UpdateAttachmentPinned(qint64 fileID, bool pinned);
    void UpdateAttachmentFromFile(qint64 fileID, const QString& fileName);
    void UpdateAttachmentFromStream(qint64 fileID, QIODevice& stream);
    void SaveAttachmentToStream(qint64 fileID, QIODevice& stream);
    void SaveAttachmentToFile(qint64 fileID, const QString& fileName);
    void ViewFile(qint64 fileID, TPreferedEditorType type);
    void EditFile(qint64 fileID, TPreferedEditorType type);

    bool LockAttachment(qint64 fileID);
    void UnlockAttachment(qint64 fileID);
    void UnlockAttachments();
    /// Held by this module, or by somebody else whatever its age.
    bool AttachmentLocked(qint64 fileID) const;

    Transaction ReadTransaction;
    Transaction& UpdateTransaction;
    DataSet qryAttachments;

private:
    /// Neither read-only nor the files of a locked engagement.
    bool Changeable() const;
    /// Files written in the update transaction are read there until it ends.
    Transaction& Reading();
    /// The stored name of a listed file; empty for one not listed.
    QString ListedName(qint64 fileID) const;
    void UpdateField(qint64 fileID, const char* field, const Value& value);
    void Committed();

    bool FAutoCommit;
    bool FLocking = true;
    const Sql* FReadData;
    const Sql* FWriteData;
    Value FFolderID;
    IAuditDataMethod* FMethod = nullptr;
    bool FReadOnly = false;
    std::map<qint64, std::unique_ptr<TObjectLock>> FLocks;
};

/// The folders' lists that owners read as the engagement file is written.
void RegisterAttachmentsArchiveReadings();

} // namespace quenley
