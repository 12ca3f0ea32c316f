#pragma once

#include "core/modules/engagement_attachments.h"
#include "engagement/locks/object_lock.h"
#include "platform/data/value.h"

#include <QByteArray>
#include <QCoreApplication>

#include <memory>
#include <optional>
#include <vector>

namespace quenley {

class Transaction;

class TAuditDataAttachments;

/// One stored file of a folder. Its content stays in the database, gzip-compressed, and is held in memory only while
/// an operation needs it. Every change is written at once, in a transaction of its own.
class TAuditDataAttachment : public IAuditDataAttachment
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAttachment)

public:
    explicit TAuditDataAttachment(TAuditDataAttachments& owner, qint64 id = -1, QString fileName = {},
                                  QString description = {}, bool hasFile = false, bool pinned = false);
    ~TAuditDataAttachment() override;

    TAuditDataAttachments& Owner() const { return FOwner; }
    /// -1 until the row is stored.
    qint64 GetID() const { return FID; }
    QString GetFileName() const override { return FFileName; }
    QString GetDescription() const override { return FDescription; }
    bool GetPinned() const override { return FPinned; }
    bool GetHasFile() const override { return FHasFile; }
    /// The name of its copy in the engagement file: one name, safe for any file system, whatever the stored one.
    QString ArchiveFileName() const;
    bool GetChanged() const { return FChanged; }
    bool IsLocked() const { return FLock.IsLocked(); }

    void SetFileName(const QString& name) override;
    void SetDescription(const QString& description) override;
    void SetPinned(bool pinned) override;

    /// Nothing when the file is not there; another user's lock refuses with a message.
    void LoadFromFile(const QString& path) override;
    /// Nothing when the folder is not there or nothing is stored.
    void SaveToFile(const QString& path) override;
    void OpenFile() override;
    void EditFile() override;

    /// The stored content, as stored; an existing buffer is emptied first.
    void LoadFileData();
    void UnloadFileData() { FData.reset(); }
    bool DataLoaded() const { return FData.has_value(); }
    /// Where an edit or a viewer puts its copy: the temporary folder, under a name made safe from the stored one.
    QString TempFileName() const;
    void DoChange();
    /// An "Attachment" element with its ID, name and pinned flag, and its description when it has one.
    void WriteXML(const xml::Element& parent) const;

private:
    friend class TAuditDataAttachments;

    /// Writes one column, or the whole row while the attachment has none.
    void WriteColumn(const char* column, const Value& value);
    /// Opens a shortcut's target; true when the file is a shortcut.
    bool OpenShortcut();
    void ViewData();

    TAuditDataAttachments& FOwner;
    qint64 FID;
    QString FFileName, FDescription;
    bool FHasFile, FPinned;
    bool FChanged = false;
    std::optional<QByteArray> FData;
    TObjectLock FLock;
};

/// The attachment folder of one owner: a list read on first need, with a count known before that. The owner makes the
/// folder when the first file is stored. Every change is written at once; the owner's save then stores only what
/// is new or changed since, so that it never undoes what other users did in the meantime.
class TAuditDataAttachments : public IAuditDataAttachments
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAttachments)

public:
    /// `folderID` -1 while the owner has none; `count` -1 while unknown.
    explicit TAuditDataAttachments(IAuditDataFileHolder& owner, qint64 folderID = -1, int count = -1);
    ~TAuditDataAttachments() override;

    IAuditDataFileHolder& Owner() const { return FOwner; }
    /// Known without reading the list; read once when unknown.
    int GetCount() override;
    void SetCount(int count);
    qint64 GetFolderID() const { return FFolderID; }
    /// Takes a folder only while the list has none.
    void SetFolderID(qint64 folderID);
    bool Loaded() const { return FLoaded; }
    bool Changed() const { return FChanged; }

    void Load();
    void Load(qint64 folderID);
    void CheckLoaded();
    /// Frees the attachments, which releases their locks; the count stays known.
    void Unload();
    void Clear() { FAttachments.clear(); }

    TAuditDataAttachment& GetItem(int index) override;
    /// Stores the new attachment's row at once.
    TAuditDataAttachment& New(qint64 id, const QString& fileName, const QString& description, bool hasFile,
                              bool pinned) override;
    /// Appends without writing.
    IAuditDataAttachment& NewFromFile(const QString& path, const QString& fileName) override;
    TAuditDataAttachment& Add(std::unique_ptr<TAuditDataAttachment> attachment);
    /// These delete the stored row at once, then free the attachment.
    void Delete(int index);
    void Remove(TAuditDataAttachment& attachment);
    void RemoveItem(IAuditDataAttachment& attachment) override;
    /// In the owner's save: the attachments that are new or changed and not written yet.
    void Save();
    /// The row of one attachment, with its content when that is in memory.
    void Save(TAuditDataAttachment& attachment);
    /// The content of one attachment; nothing without content in memory.
    void SaveItemFile(TAuditDataAttachment& attachment);
    /// Shows the owner's files in their window, modally.
    bool Edit() override;
    void WriteXML(const xml::Element& parent) override;
    /// Each file as "<ID>_<name>", the name made safe, and its entry "A-<ID>" with that relative path.
    void SaveArchiveFile(IAuditDataArchiveSettings& opts) override;
    void DoChange();

    /// Raises "The audit is completed" for an owner's engagement that is.
    void CheckEditCompleted() const;

private:
    void DeleteItem(TAuditDataAttachment& attachment);
    void WriteRow(TAuditDataAttachment& attachment, Transaction& transaction);
    qint64 EnsureFolder();

    IAuditDataFileHolder& FOwner;
    qint64 FFolderID;
    int FCount;
    std::vector<std::unique_ptr<TAuditDataAttachment>> FAttachments;
    bool FLoaded = false, FChanged = true;
};

/// Registers the attachment lists of the engagement's owners and the attachments window.
void RegisterEngagementAttachments();

} // namespace quenley
