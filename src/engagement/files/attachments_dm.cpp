/*
 * Reads, changes, views and edits the files of one attachment folder. Setting a folder or
 * engagement reloads the list, and the row methods then work on that list. File content bypasses
 * the list: separate statements fetch and store it by FILE_ID, packed on the way in and unpacked
 * on the way out. A write ends in a commit only when the module made its own update transaction;
 * otherwise the caller commits. Edit locks are kept in a map by FILE_ID and are given up whenever
 * the list is reloaded or closed.
 */
#include "engagement/files/attachments_dm.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/services/vel_services.h"
#include "core/settings/temp_folder.h"
#include "platform/data/errors.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "ui/viewers/vel_viewer.h"
#include "util/procs/compression.h"
#include "util/procs/file_procs.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quenley {
namespace {

// FILE_DATA is left out, so listing a folder doesn't fetch its contents.
const Sql kFolderFiles{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, FILE_PINNED, FOLDER_ID "
                       "from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :FOLDER_ID order by FILE_NAME"};
// The folder module points to this pair of statements; a module made for a store points to the
// store's own pair.
const Sql kReadData{"select FILE_DATA from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :FILE_ID"};
const Sql kWriteData{"update VIEW_AD_ATTACHMENT_FILES set FILE_DATA = :FILE_DATA where FILE_ID = :FILE_ID"};
const Sql kUnlock{"execute procedure CORE_UNLOCK_OBJECT(:OBJECT_ID)"};

// Any path in the stored name is dropped before the rest is made safe. "report.v2.docx" splits
// into "report.v2" and ".docx"; a name without a suffix gets no trailing dot.
QString TempNameFor(const QString& fileName)
{
    const QFileInfo safe(safeFileName(QFileInfo(fileName).fileName()));
    return MakeTempFileName(GetTempFolder(), safe.completeBaseName(),
                            safe.suffix().isEmpty() ? QString() : "." + safe.suffix());
}

/// A free name in the user's backup folder for an edit of `fileName` that could not be stored.
QString KeptEditName(const QString& fileName)
{
    const QString folder = makeFolder(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                          .filePath("Quenley/Backup/Attachments"));
    const QFileInfo safe(safeFileName(QFileInfo(fileName).fileName()));
    const QString extension = safe.suffix().isEmpty() ? QString() : "." + safe.suffix();
    // "report.docx" becomes "report_", the date and time, then "_0.docx".
    const QString stem =
        QDir(folder).filePath(safe.completeBaseName() + "_" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    // Counts up until a name is unused, so two edits kept within the same second get "_0" and "_1"
    // and neither overwrites the other.
    for (int n = 0;; ++n)
        if (const QString candidate = stem + "_" + QString::number(n) + extension; !QFileInfo::exists(candidate))
            return candidate;
}

} // namespace

// Whether `update` is null decides two things together: who owns the update transaction and
// whether each write is committed here. The caller's transaction is held by reference and must
// outlive the module.
TAuditDataAttachmentsTemplateDM::TAuditDataAttachmentsTemplateDM(Transaction* update)
    : FOwnUpdate(update ? nullptr : std::make_unique<Transaction>(VelDM->cnVel)),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      UpdateTransaction(update ? *update : *FOwnUpdate),
      qryAttachments(ReadTransaction, UpdateTransaction),
      FAutoCommit(!update),
      FReadData(&kReadData),
      FWriteData(&kWriteData)
{
    qryAttachments.define({.select = kFolderFiles,
                           .writeTo = "VIEW_AD_ATTACHMENT_FILES",
                           .key = {"FILE_ID", "GEN_AD_ATTACHMENT_FILES_ID"}},
                          {Field{"FILE_ID", FieldType::BigInt}.hidden(), Field{"FILE_NAME", tr("Name")},
                           Field{"FILE_DESCRIPTION", tr("Description")},
                           Field{"FILE_PINNED", tr("Pinned"), FieldType::Boolean},
                           Field{"FOLDER_ID", FieldType::BigInt}.hidden().required()});
}

// The two pointers go to the Sql objects that the store refers to, so those must live as long as
// the module; the store struct itself is not kept.
TAuditDataAttachmentsTemplateDM::TAuditDataAttachmentsTemplateDM(Transaction& update, const TAttachmentsStore& store)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      UpdateTransaction(update),
      qryAttachments(ReadTransaction, UpdateTransaction),
      FAutoCommit(false),
      FLocking(false),
      FReadData(&store.readData),
      FWriteData(&store.writeData)
{
    // The store has no pin: the field is kept in memory only, always off.
    qryAttachments.define({.select = store.list, .writeTo = store.view, .key = {"FILE_ID", store.generator}},
                          {Field{"FILE_ID", FieldType::BigInt}.hidden(), Field{"FILE_NAME", tr("Name")},
                           Field{"FILE_DESCRIPTION", tr("Description")},
                           Field{"FILE_PINNED", tr("Pinned"), FieldType::Boolean}.hidden(),
                           Field{"FOLDER_ID", FieldType::BigInt}.hidden().required()});
}

TAuditDataAttachmentsTemplateDM::~TAuditDataAttachmentsTemplateDM() = default;

void TAuditDataAttachmentsTemplateDM::SetFolderID(const Value& folderID)
{
    // The same folder again does nothing and keeps the locks; call RefreshData to read its list
    // anew.
    if (folderID == FFolderID)
        return;
    FFolderID = folderID;
    RefreshData();
}

// The engagement is kept as a plain pointer and asked each time a change is considered, so it must
// stay alive until another one or null is set.
void TAuditDataAttachmentsTemplateDM::SetMethod(IAuditDataMethod* method)
{
    if (method == FMethod)
        return;
    FMethod = method;
    RefreshData();
}

Transaction& TAuditDataAttachmentsTemplateDM::Reading()
{
    return UpdateTransaction.isActive() ? UpdateTransaction : ReadTransaction;
}

// Locks go first, since they belong to the rows listed until now. The read transaction is ended
// between close and open, so the list is read in a new one rather than in the old view of the
// data.
void TAuditDataAttachmentsTemplateDM::RefreshData()
{
    UnlockAttachments();
    qryAttachments.close();
    ReadTransaction.rollback();
    // With a null folder the comparison in the statement is true for no row, so the list opens
    // empty.
    qryAttachments.open({{"FOLDER_ID", FFolderID}});
}

void TAuditDataAttachmentsTemplateDM::CloseDataSets()
{
    UnlockAttachments();
    qryAttachments.close();
}

void TAuditDataAttachmentsTemplateDM::DoBeforeAttach()
{
    if (OnBeforeAttach)
        OnBeforeAttach(*this);
}

// An unset OwnerAllowsChanges counts as consent, and it is asked last, only when the other two
// conditions allow a change. The writing methods don't repeat this test: callers go through
// CanAddAttachment or CanEditAttachment first.
bool TAuditDataAttachmentsTemplateDM::Changeable() const
{
    // The files of an engagement's records stay as they are once it is locked: the server judges them by the
    // engagement's state, whoever holds the folder.
    return !FReadOnly && !(FMethod && FMethod->Completed()) && (!OwnerAllowsChanges || OwnerAllowsChanges());
}

bool TAuditDataAttachmentsTemplateDM::CanAddAttachment() const
{
    return Changeable() && (!FFolderID.isNull() || EnabledWithoutFolder);
}

bool TAuditDataAttachmentsTemplateDM::CanEditAttachment() const
{
    return Changeable() && qryAttachments.isOpen() && qryAttachments.currentId() >= 0;
}

void TAuditDataAttachmentsTemplateDM::Committed()
{
    if (FAutoCommit)
        UpdateTransaction.commit();
}

// Stores the row without content. The caller passes the returned ID to UpdateAttachmentFromFile or
// UpdateAttachmentFromStream to fill it. Name and description are cut to 255 characters, so one of
// 300 loses its last 45.
qint64 TAuditDataAttachmentsTemplateDM::AddAttachment(const QString& fileName, const QString& description, bool pinned)
{
    qryAttachments.append();
    qryAttachments.setValues({{"FOLDER_ID", FFolderID},
                              {"FILE_NAME", fileName.left(255)},
                              {"FILE_DESCRIPTION", description.left(255)},
                              {"FILE_PINNED", pinned}});
    qryAttachments.post();
    Committed();
    return qryAttachments["FILE_ID"].toInt64();
}

void TAuditDataAttachmentsTemplateDM::DeleteCurrent()
{
    UnlockAttachment(qryAttachments["FILE_ID"].toId());
    qryAttachments.remove();
    Committed();
}

// Moves the list to the row of `fileID` unless it is there already. An ID that is not listed
// changes nothing and raises nothing.
void TAuditDataAttachmentsTemplateDM::UpdateField(qint64 fileID, const char* field, const Value& value)
{
    if (qryAttachments["FILE_ID"].toId() != fileID && !qryAttachments.locate("FILE_ID", fileID))
        return;
    qryAttachments.edit();
    qryAttachments.setValues({{field, value}});
    qryAttachments.post();
    Committed();
}

void TAuditDataAttachmentsTemplateDM::UpdateAttachmentName(qint64 fileID, const QString& name)
{
    UpdateField(fileID, "FILE_NAME", name.left(255));
}

void TAuditDataAttachmentsTemplateDM::UpdateAttachmentDescription(qint64 fileID, const QString& description)
{
    UpdateField(fileID, "FILE_DESCRIPTION", description.left(255));
}

void TAuditDataAttachmentsTemplateDM::UpdateAttachmentPinned(qint64 fileID, bool pinned)
{
    UpdateField(fileID, "FILE_PINNED", pinned);
}

void TAuditDataAttachmentsTemplateDM::UpdateAttachmentFromFile(qint64 fileID, const QString& fileName)
{
    QFile file(fileName);
    openForReading(file);
    UpdateAttachmentFromStream(fileID, file);
}

// Packs the whole content in memory before the statement runs. The stream must be open for
// reading.
void TAuditDataAttachmentsTemplateDM::UpdateAttachmentFromStream(qint64 fileID, QIODevice& stream)
{
    QByteArray packed;
    QBuffer target(&packed);
    target.open(QIODevice::WriteOnly);
    // A stream that can seek is stored from its start, wherever it was left; a sequential one
    // gives only what is still unread.
    if (!stream.isSequential())
        stream.seek(0);
    CompressStream(stream, target);
    // Reopening puts the position back to 0; otherwise the statement would read from the end of
    // the packed bytes.
    target.close();
    target.open(QIODevice::ReadOnly);
    // A file that a colleague deleted meanwhile, or that is no longer shown to this user, takes nothing: told, not
    // taken as stored.
    Query write(UpdateTransaction, *FWriteData);
    write.set("FILE_ID", fileID).setStream("FILE_DATA", target).execute().expectRowsAffected();
    Committed();
}

// Writes nothing when the row is missing or has no content, and raises no error: the caller's
// stream just stays empty.
void TAuditDataAttachmentsTemplateDM::SaveAttachmentToStream(qint64 fileID, QIODevice& stream)
{
    Query row = Reading().query(*FReadData, {{"FILE_ID", fileID}});
    if (!row.next() || row.isNull(0))
        return;
    QByteArray packed;
    QBuffer source(&packed);
    source.open(QIODevice::WriteOnly);
    row.readBlob(0, source);
    source.close();
    source.open(QIODevice::ReadOnly);
    DecompressStream(source, stream);
}

void TAuditDataAttachmentsTemplateDM::SaveAttachmentToFile(qint64 fileID, const QString& fileName)
{
    // QSaveFile replaces an existing file only on commit, so if reading or unpacking throws, the
    // previous file stays as it was.
    QSaveFile target(fileName);
    openForWriting(target);
    SaveAttachmentToStream(fileID, target);
    commitFile(target);
}

QString TAuditDataAttachmentsTemplateDM::ListedName(qint64 fileID) const
{
    const Row row = qryAttachments.find("FILE_ID", fileID);
    return row ? row["FILE_NAME"].toString() : QString();
}

void TAuditDataAttachmentsTemplateDM::ViewFile(qint64 fileID, TPreferedEditorType type)
{
    const QString name = ListedName(fileID);
    if (name.isEmpty())
        return;
    const QString temp = TempNameFor(name);
    // Shortcuts, in any letter case, are opened by the shell instead of the viewer, which needs a
    // real file on disk.
    if (name.toLower().endsWith(".lnk")) {
        // Set up before the copy is written, so the copy is also removed when saving or opening
        // throws.
        const auto remove = qScopeGuard([&] { QFile::remove(temp); });
        SaveAttachmentToFile(fileID, temp);
        ShellOpenFile(temp);
        return;
    }
    QByteArray content;
    QBuffer stream(&content);
    stream.open(QIODevice::WriteOnly);
    SaveAttachmentToStream(fileID, stream);
    VelServices->GetViewer().ViewStream(content, temp, name, type);
}

// Locks the file, lets the user edit a copy in memory and stores it only when the editor reports a
// change. A shortcut is opened as in ViewFile, without lock or storing.
void TAuditDataAttachmentsTemplateDM::EditFile(qint64 fileID, TPreferedEditorType type)
{
    const QString name = ListedName(fileID);
    if (name.isEmpty())
        return;
    if (name.toLower().endsWith(".lnk")) {
        ViewFile(fileID, type);
        return;
    }
    if (FLocking && !LockAttachment(fileID)) {
        if (ask(tr("Document is edited by another user. Do you want to open it as read-only?"),
                {Answer::Yes, Answer::No}, MessageKind::Error) == Answer::Yes)
            ViewFile(fileID, petAuto);
        return;
    }
    // Covers every way out from here on. The exception is caught inside because one that left the
    // guard's destructor would end the program.
    const auto release = qScopeGuard([&] {
        try {
            UnlockAttachment(fileID);
        } catch (const std::exception&) {
            // Taken over in time.
        }
    });
    QByteArray content;
    QBuffer stream(&content);
    stream.open(QIODevice::WriteOnly);
    SaveAttachmentToStream(fileID, stream);
    // A QBuffer's array must not change while the buffer is open, and the editor works on
    // `content` directly.
    stream.close();
    if (!VelServices->GetViewer().EditStream(content, TempNameFor(name), name, type))
        return;
    stream.open(QIODevice::ReadOnly);
    try {
        UpdateAttachmentFromStream(fileID, stream);
    } catch (const std::exception& error) {
        // The file gone meanwhile, or its store refused: the edit is kept where the user finds it, and he is told.
        const QString kept = KeptEditName(name);
        QSaveFile copy(kept);
        openForWriting(copy);
        copy.write(content);
        commitFile(copy);
        // The most specific type is tried first: a database refusal has a server message to
        // translate, other errors of the program carry their own text, and the rest give only
        // what().
        const auto* refusal = dynamic_cast<const DatabaseError*>(&error);
        const auto* plain = dynamic_cast<const Error*>(&error);
        const QString reason = refusal ? TServerMessages::GetTranslatedMessage(*refusal)
                               : plain ? plain->message()
                                       : QString::fromUtf8(error.what());
        throw Error(tr("The file could not be stored: %1\nYour edited file is kept as %2")
                        .arg(reason, QDir::toNativeSeparators(kept)));
    }
}

// Locks are not counted: a second call for a held file succeeds without a new request, and a
// single UnlockAttachment releases it.
bool TAuditDataAttachmentsTemplateDM::LockAttachment(qint64 fileID)
{
    if (FLocks.contains(fileID))
        return true;
    auto lock = std::make_unique<TObjectLock>();
    if (!lock->Lock(AttachmentLockKey(fileID)))
        return false;
    FLocks[fileID] = std::move(lock);
    return true;
}

void TAuditDataAttachmentsTemplateDM::UnlockAttachment(qint64 fileID)
{
    const auto found = FLocks.find(fileID);
    if (found == FLocks.end())
        return;
    // Taken out of the map before the release, so if Unlock throws, the module no longer counts
    // the file as locked.
    std::unique_ptr<TObjectLock> lock = std::move(found->second);
    FLocks.erase(found);
    lock->Unlock();
}

// Releases all locks in one transaction instead of one each; with none held it returns without
// starting any.
void TAuditDataAttachmentsTemplateDM::UnlockAttachments()
{
    if (FLocks.empty())
        return;
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    for (const auto& [fileID, lock] : FLocks)
        transaction.execute(kUnlock, {{"OBJECT_ID", AttachmentLockKey(fileID)}});
    // The rows are gone with this commit; the objects need not release them again.
    std::map<qint64, std::unique_ptr<TObjectLock>> released = std::move(FLocks);
    // A moved-from map is valid but its content is unspecified; clearing makes it surely empty.
    FLocks.clear();
    for (auto& [fileID, lock] : released)
        lock->Forget();
}

bool TAuditDataAttachmentsTemplateDM::AttachmentLocked(qint64 fileID) const
{
    // A lock held here answers at once; only otherwise is another user's lock looked for.
    return FLocks.contains(fileID) || TObjectLock::LockedByOther(AttachmentLockKey(fileID));
}

// Uses the same statement as the module's list, so a change to kFolderFiles reaches the archive as
// well.
void RegisterAttachmentsArchiveReadings()
{
    // Most owners have no folder: their lists are empty without a statement.
    RegisterArchiveReading({.Paper = kFolderFiles, .Key = "FOLDER_ID"});
}

} // namespace quenley
