/*
 * Keeps the files attached to a record in VIEW_AD_ATTACHMENT_FILES and shows them on a page of the
 * paper's window. The list is read without content; an attachment loads its compressed content
 * only for an operation and drops it afterwards. Changes to a single attachment go to the database
 * at once, through the owning TAuditDataAttachments, which checks that the engagement may still be
 * edited and sees to it that a folder exists. A negative ID marks an attachment without a row, and
 * a negative folder ID a record without a folder; both are settled at the first save. The end
 * registers the pages and the factory.
 */
#include "engagement/files/attachments.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/item_pages.h"
#include "core/services/vel_services.h"
#include "core/settings/temp_folder.h"
#include "engagement/common/audit_data_info.h"
#include "engagement/files/attachments_dm.h"
#include "engagement/files/attachments_form.h"
#include "engagement/model/audit_data_item.h"
#include "engagement/views/info_frame.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "ui/viewers/vel_viewer.h"
#include "util/procs/compression.h"
#include "util/procs/file_procs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quenley {
namespace {

const Sql kCount{"select count(FILE_ID) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :FOLDER_ID"};
// The list tells whether content is stored without reading it.
const Sql kList{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, "
                "cast(case when FILE_DATA is null then 0 else 1 end as DOM_BOOLEAN) as HAS_FILE, FILE_PINNED "
                "from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :FOLDER_ID order by FILE_NAME"};
const Sql kNextID{"select NEXT_KEY('GEN_AD_ATTACHMENT_FILES_ID', 1) from RDB$DATABASE"};
// Leaves FILE_DATA out on purpose: WriteRow uses this statement when no content is in memory, and
// naming the column would overwrite the stored content.
const Sql kWriteRow{"update or insert into VIEW_AD_ATTACHMENT_FILES "
                    "(FILE_ID, FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_PINNED) "
                    "values (:FILE_ID, :FOLDER_ID, :FILE_NAME, :FILE_DESCRIPTION, :FILE_PINNED) matching (FILE_ID)"};
const Sql kWriteRowWithData{
    "update or insert into VIEW_AD_ATTACHMENT_FILES "
    "(FILE_ID, FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED) "
    "values (:FILE_ID, :FOLDER_ID, :FILE_NAME, :FILE_DESCRIPTION, :FILE_DATA, :FILE_PINNED) matching (FILE_ID)"};
// The column name cannot be a bound parameter, so it is filled into the text; the list holds the
// three names that WriteColumn passes. A further column needs an entry here and a branch in
// WriteColumn.
const Sql kWriteColumn{"update VIEW_AD_ATTACHMENT_FILES set %column% = :VALUE where FILE_ID = :FILE_ID",
                       {{{"column", "FILE_NAME"}}, {{"column", "FILE_DESCRIPTION"}}, {{"column", "FILE_PINNED"}}}};
const Sql kWriteData{"update VIEW_AD_ATTACHMENT_FILES set FILE_DATA = :FILE_DATA where FILE_ID = :FILE_ID"};
const Sql kReadData{"select FILE_DATA from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :FILE_ID"};
const Sql kDelete{"delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :FILE_ID"};

/// Frees content that an operation loaded for itself, however the operation ends.
class TLoadedForNow
{
public:
    explicit TLoadedForNow(TAuditDataAttachment& attachment)
        : FAttachment(attachment), FWasLoaded(attachment.DataLoaded())
    {
        // Content that was there before is neither read again nor freed at the end, so these
        // scopes can be nested.
        if (!FWasLoaded)
            FAttachment.LoadFileData();
    }
    ~TLoadedForNow()
    {
        if (!FWasLoaded)
            FAttachment.UnloadFileData();
    }
    TLoadedForNow(const TLoadedForNow&) = delete;
    TLoadedForNow& operator=(const TLoadedForNow&) = delete;

private:
    TAuditDataAttachment& FAttachment;
    bool FWasLoaded;
};

bool IsShortcut(const QString& fileName)
{
    // Lower case first, so that "Plan.LNK" counts as a shortcut too.
    return fileName.toLower().endsWith(".lnk");
}

/// The file that a shortcut of ours names ("[Link]" with "Target="); empty for anything else.
QString ShortcutTarget(const QByteArray& content)
{
    if (!content.startsWith("[Link]"))
        return {};
    // mid(7) skips the seven characters of "Target=", and trimmed drops the carriage return that
    // splitting at the line feed leaves: "Target=C:/Docs/a.xlsx" with CR LF gives
    // "C:/Docs/a.xlsx". The first such line wins.
    for (const QByteArray& line : content.split('\n'))
        if (line.startsWith("Target="))
            return QString::fromUtf8(line.mid(7)).trimmed();
    return {};
}

} // namespace

// TAuditDataAttachment

TAuditDataAttachment::TAuditDataAttachment(TAuditDataAttachments& owner, qint64 id, QString fileName,
                                           QString description, bool hasFile, bool pinned)
    : FOwner(owner),
      FID(id),
      FFileName(std::move(fileName)),
      FDescription(std::move(description)),
      FHasFile(hasFile),
      FPinned(pinned)
{
}

TAuditDataAttachment::~TAuditDataAttachment() = default;

void TAuditDataAttachment::SetFileName(const QString& name)
{
    // An unchanged value costs no transaction and is not stopped by the check for a completed
    // engagement.
    if (name != FFileName)
        WriteColumn("FILE_NAME", name);
}

void TAuditDataAttachment::SetDescription(const QString& description)
{
    if (description != FDescription)
        WriteColumn("FILE_DESCRIPTION", description);
}

void TAuditDataAttachment::SetPinned(bool pinned)
{
    if (pinned != FPinned)
        WriteColumn("FILE_PINNED", pinned ? 1 : 0);
}

// Writes one property in either of two orders. An attachment without a row takes the value first,
// because Save writes the whole row from the fields, and gets the old values back on failure. A
// stored one writes its single column first and takes the value only after that, so a failed
// update leaves the fields as they were.
void TAuditDataAttachment::WriteColumn(const char* column, const Value& value)
{
    const QString name = FFileName, description = FDescription;
    const bool pinned = FPinned;
    const auto take = [&] {
        if (qstrcmp(column, "FILE_NAME") == 0)
            FFileName = value.toString();
        else if (qstrcmp(column, "FILE_DESCRIPTION") == 0)
            FDescription = value.toString();
        else
            FPinned = value.toBool();
    };
    // FID is still negative, so there is no row to update; saving inserts one with all the
    // properties.
    if (FID < 0) {
        take();
        try {
            FOwner.Save(*this);
        } catch (...) {
            FFileName = name, FDescription = description, FPinned = pinned;
            throw;
        }
        return;
    }
    // Save makes this check itself; the direct update below has to make it here.
    FOwner.CheckEditCompleted();
    {
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        // Touches one column only, so a description that another user changed meanwhile survives a
        // renaming.
        transaction.executeOnRow(kWriteColumn.with({{"column", column}}), {{"VALUE", value}, {"FILE_ID", FID}});
    }
    take();
}

void TAuditDataAttachment::DoChange()
{
    // The flag makes TAuditDataAttachments::Save write this row again, although it already has an
    // ID.
    FChanged = true;
    FOwner.DoChange();
}

QString TAuditDataAttachment::TempFileName() const
{
    // The stored name is the users' own: only a single safe name of it reaches the folder.
    const QFileInfo safe(safeFileName(QFileInfo(FFileName).fileName()));
    // suffix is the part after the last dot and completeBaseName all before it:
    // "report.final.xlsx" gives "report.final" and ".xlsx". A name without a suffix gets no lone
    // dot.
    const QString extension = safe.suffix().isEmpty() ? QString() : "." + safe.suffix();
    return MakeTempFileName(GetTempFolder(), safe.completeBaseName(), extension);
}

void TAuditDataAttachment::LoadFileData()
{
    // Set before the early returns, so FData holds a value afterwards even without stored content.
    // Callers may therefore dereference it after each load and need only test for emptiness.
    FData = QByteArray();
    if (FID < 0 || !FHasFile)
        return;
    Transaction transaction(VelDM->cnVel, Transaction::ReadOnly);
    Query row = transaction.query(kReadData, {{"FILE_ID", FID}});
    if (!row.next() || row.isNull(0))
        return;
    QBuffer buffer(&*FData);
    buffer.open(QIODevice::WriteOnly);
    row.readBlob(0, buffer);
}

// Replaces the content with the compressed file and stores it at once. A missing file or a refused
// lock ends the method without an exception, so a caller that must know the outcome has to check
// for it, as NewFromFile does by the ID.
void TAuditDataAttachment::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return;
    // The lock key is built from the ID; an attachment without a row has none yet and passes an
    // empty string.
    if (!FLock.Lock(FID < 0 ? QString() : AttachmentLockKey(FID))) {
        showError(tr("Document is edited by another user."));
        return;
    }
    const TObjectLockScope locked(FLock);
    openForReading(file);
    QByteArray content;
    QBuffer packed(&content);
    packed.open(QIODevice::WriteOnly);
    // Compressed into a local array, so that a read error half-way leaves FData and FHasFile
    // untouched.
    CompressStream(file, packed);
    packed.close();
    const bool hadFile = FHasFile;
    FData = std::move(content);
    // Must be set before SaveItemFile, which returns without writing when FHasFile is false.
    FHasFile = true;
    try {
        FOwner.SaveItemFile(*this);
    } catch (...) {
        // The database still holds the former state, so the flag goes back to it and the new
        // content is dropped; a later load reads what is stored.
        FHasFile = hadFile;
        UnloadFileData();
        throw;
    }
}

void TAuditDataAttachment::SaveToFile(const QString& path)
{
    // Without content or without the target folder nothing is written and nothing is reported; the
    // folder is not created here.
    if (!FHasFile || !QFileInfo(path).absoluteDir().exists())
        return;
    const bool wasLoaded = DataLoaded();
    LoadFileData();
    // Declared after the load and run on every exit from here on. Content that the caller had
    // loaded stays in memory.
    const auto forget = qScopeGuard([&] {
        if (!wasLoaded)
            UnloadFileData();
    });
    QBuffer packed(&*FData);
    packed.open(QIODevice::ReadOnly);
    // QSaveFile writes beside the target and replaces it only on commit, so a failed decompression
    // leaves an existing file as it was.
    QSaveFile target(path);
    openForWriting(target);
    // Empty content has no compressed stream to read; the result is then an empty file.
    if (!FData->isEmpty())
        DecompressStream(packed, target);
    commitFile(target);
}

// The result says whether the attachment was dealt with as a shortcut, not whether something was
// opened. A shortcut without content also returns true, so that OpenFile and EditFile do not go on
// to the viewer with it.
bool TAuditDataAttachment::OpenShortcut()
{
    if (!IsShortcut(FFileName))
        return false;
    if (!FHasFile)
        return true;
    const TLoadedForNow loaded(*this);
    const QByteArray content = FData->isEmpty() ? QByteArray() : DecompressStream(*FData);
    const QString target = ShortcutTarget(content);
    // A target read from our own text format is opened directly. For any other content, such as a
    // shortcut file of the desktop itself, the desktop gets a copy to interpret.
    if (!target.isEmpty()) {
        ShellOpenFile(target);
        return true;
    }
    const QString copy = TempFileName();
    const auto remove = qScopeGuard([&] { QFile::remove(copy); });
    replaceFile(copy, content);
    ShellOpenFile(copy);
    return true;
}

void TAuditDataAttachment::ViewData()
{
    // Dereferences FData, so the content must be loaded before; both callers hold a TLoadedForNow
    // around this call.
    VelServices->GetViewer().ViewGZipStream(*FData, TempFileName(), FFileName, petAuto);
}

void TAuditDataAttachment::OpenFile()
{
    if (OpenShortcut() || !FHasFile)
        return;
    const TLoadedForNow loaded(*this);
    ViewData();
}

void TAuditDataAttachment::EditFile()
{
    if (OpenShortcut() || !FHasFile)
        return;
    const TLoadedForNow loaded(*this);
    // When the lock is refused, the user can still read: on Yes the content goes to the viewer and
    // nothing is saved; on any other answer nothing is opened.
    if (!FLock.Lock(FID < 0 ? QString() : AttachmentLockKey(FID))) {
        if (ask(tr("Document is edited by another user. Do you want to open it as read-only?"),
                {Answer::Yes, Answer::No}, MessageKind::Error) == Answer::Yes)
            ViewData();
        return;
    }
    const TObjectLockScope locked(FLock);
    // The viewer edits a copy. When it reports no change, FData still holds what was loaded, and
    // nothing is written.
    QByteArray content = *FData;
    if (!VelServices->GetViewer().EditGZipStream(content, TempFileName(), FFileName, petAuto))
        return;
    FData = std::move(content);
    // Writes the content and frees it from memory; the destructor of loaded then unloads once
    // more, as it does on the other exits.
    FOwner.SaveItemFile(*this);
}

QString TAuditDataAttachment::ArchiveFileName() const
{
    // The ID keeps equal names apart: two files "scan.pdf" with the IDs 12 and 15 become
    // "12_scan.pdf" and "15_scan.pdf". WriteXML and the export both call this method, so link and
    // file agree.
    return safeFileName(QString::number(FID) + "_" + FFileName);
}

void TAuditDataAttachment::WriteXML(const xml::Element& parent) const
{
    const xml::Element element = parent.appendChild("Attachment");
    element.setAttribute("ID", QString::number(FID));
    element.setAttribute("FileName", FFileName);
    element.setAttribute("Pinned", FPinned ? "true" : "false");
    // The engagement file's page links the copy under the name it is saved with.
    if (FHasFile)
        element.setAttribute("ArchiveFile", ArchiveFileName());
    // A description is the user's text: whatever it holds, "]]>" included, reads back whole.
    if (!FDescription.isEmpty())
        element.appendChild("Description").appendCData(FDescription);
}

// TAuditDataAttachments

TAuditDataAttachments::TAuditDataAttachments(IAuditDataFileHolder& owner, qint64 folderID, int count)
    : FOwner(owner), FFolderID(folderID), FCount(count)
{
}

TAuditDataAttachments::~TAuditDataAttachments() = default;

// Answers from the cheapest source: the loaded list, then the number given or counted earlier, and
// only then the database. A negative FCount means not yet known, and the result of the query is
// kept for the next call.
int TAuditDataAttachments::GetCount()
{
    if (FLoaded)
        return int(FAttachments.size());
    if (FCount < 0) {
        // A record without a folder cannot have stored files, so no query is needed.
        if (FFolderID < 0)
            FCount = 0;
        else {
            Transaction transaction(VelDM->cnVel, Transaction::ReadOnly);
            FCount = transaction.scalar(kCount, {{"FOLDER_ID", FFolderID}}).toInt();
        }
    }
    return FCount;
}

void TAuditDataAttachments::SetCount(int count)
{
    // The list itself is the better source once it is loaded, so a number from outside is ignored.
    if (!FLoaded)
        FCount = count;
}

void TAuditDataAttachments::SetFolderID(qint64 folderID)
{
    // The first valid ID stays: a later call cannot move the list to another folder while its
    // attachments belong to this one.
    if (FFolderID < 0)
        FFolderID = folderID;
}

void TAuditDataAttachments::Load()
{
    if (FLoaded)
        return;
    // A record without a folder gets an empty list that still counts as loaded, so that new
    // attachments can be added to it.
    if (FFolderID >= 0) {
        Transaction transaction(VelDM->cnVel, Transaction::ReadOnly);
        for (const Query& row : transaction.query(kList, {{"FOLDER_ID", FFolderID}}))
            FAttachments.push_back(std::make_unique<TAuditDataAttachment>(
                *this, row["FILE_ID"].toInt64(), row["FILE_NAME"].toString(), row["FILE_DESCRIPTION"].toString(),
                row["HAS_FILE"].toBool(), row["FILE_PINNED"].toBool()));
    }
    FLoaded = true;
    FChanged = false;
}

void TAuditDataAttachments::Load(qint64 folderID)
{
    // Replaces the folder even when one is set, unlike SetFolderID. A list that is already loaded
    // is not read again, so changing the folder takes an Unload first.
    FFolderID = folderID;
    Load();
}

void TAuditDataAttachments::CheckLoaded()
{
    FOwner.CheckLoaded();
    Load();
}

void TAuditDataAttachments::Unload()
{
    // The size is remembered before the list is cleared, so GetCount can go on answering without a
    // query.
    if (FLoaded)
        FCount = int(FAttachments.size());
    // Destroys the attachments: references obtained from GetItem, New or NewFromFile are invalid
    // from here on.
    FAttachments.clear();
    FLoaded = false;
    FChanged = false;
}

TAuditDataAttachment& TAuditDataAttachments::GetItem(int index)
{
    // Loads by itself, so an index can be used without a preceding CheckLoaded. Indexes run from 0
    // to the size less one; others throw.
    Load();
    if (index < 0 || size_t(index) >= FAttachments.size())
        throw Error(tr("There is no attached file %1.").arg(index));
    return *FAttachments[size_t(index)];
}

TAuditDataAttachment& TAuditDataAttachments::New(qint64 id, const QString& fileName, const QString& description,
                                                 bool hasFile, bool pinned)
{
    // Must come before the new attachment is added. Otherwise a later Load would append the stored
    // rows behind it, and the new row would appear twice.
    Load();
    TAuditDataAttachment& attachment =
        Add(std::make_unique<TAuditDataAttachment>(*this, id, fileName, description, hasFile, pinned));
    try {
        Save(attachment);
    } catch (...) {
        // Add appends at the end, so the last element is the one that could not be saved; without
        // this the list would show a file that has no row.
        FAttachments.pop_back();
        throw;
    }
    return attachment;
}

IAuditDataAttachment& TAuditDataAttachments::NewFromFile(const QString& path, const QString& fileName)
{
    Load();
    // Not stored until it has its content: the first save writes the row and the content in one transaction.
    TAuditDataAttachment& attachment =
        Add(std::make_unique<TAuditDataAttachment>(*this, -1, fileName, QString(), false, false));
    // LoadFromFile packs the content and calls SaveItemFile, which sees the ID -1 and calls Save;
    // there WriteRow draws the ID and writes the row together with FILE_DATA.
    try {
        attachment.LoadFromFile(path);
        // LoadFromFile returns quietly when the file does not exist or the lock is refused. The ID
        // is then still negative, and this turns the silence into an error, whose handler removes
        // the entry.
        if (attachment.FID < 0)
            throw Error(tr("The file %1 could not be read.").arg(QDir::toNativeSeparators(path)));
    } catch (...) {
        FAttachments.pop_back();
        throw;
    }
    return attachment;
}

TAuditDataAttachment& TAuditDataAttachments::Add(std::unique_ptr<TAuditDataAttachment> attachment)
{
    // The vector holds pointers, so the returned reference stays valid when later additions move
    // its elements.
    return *FAttachments.emplace_back(std::move(attachment));
}

void TAuditDataAttachments::Delete(int index)
{
    CheckLoaded();
    Remove(GetItem(index));
}

void TAuditDataAttachments::Remove(TAuditDataAttachment& attachment)
{
    // The row goes first: if the database refuses, the exception leaves the list complete. The
    // erasing destroys the attachment, so the reference must not be used afterwards.
    DeleteItem(attachment);
    std::erase_if(FAttachments, [&](const auto& own) { return own.get() == &attachment; });
}

void TAuditDataAttachments::RemoveItem(IAuditDataAttachment& attachment)
{
    for (const auto& own : FAttachments)
        if (own.get() == &attachment) {
            // Remove erases from the vector that this loop walks, so the loop must end right here.
            // An attachment that is not in this list is ignored.
            Remove(*own);
            return;
        }
}

void TAuditDataAttachments::DeleteItem(TAuditDataAttachment& attachment)
{
    // Without an ID there is no row; removing it from the list is all that is needed.
    if (attachment.FID < 0)
        return;
    CheckEditCompleted();
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    transaction.executeOnRow(kDelete, {{"FILE_ID", attachment.FID}});
}

void TAuditDataAttachments::CheckEditCompleted() const
{
    // A holder that belongs to no engagement returns null and is not restricted by this check.
    if (IAuditDataMethod* engagement = FOwner.GetMethod())
        engagement->CheckEditCompleted();
}

qint64 TAuditDataAttachments::EnsureFolder()
{
    // The owner is asked for a folder only when a file is about to be stored, so merely looking at
    // an empty list creates none through this method.
    if (FFolderID < 0)
        SetFolderID(FOwner.UpdateFolderID());
    if (FFolderID < 0)
        throw Error(tr("The files of this record have no folder to be stored in."));
    return FFolderID;
}

// Writes a whole row within the caller's transaction. The caller must have called EnsureFolder, as
// FFolderID goes into the row. For a new attachment the ID is set on the object at once, before
// the transaction has ended, so Save for a single attachment remembers the old one.
void TAuditDataAttachments::WriteRow(TAuditDataAttachment& attachment, Transaction& transaction)
{
    if (attachment.FID < 0)
        attachment.FID = transaction.scalar(kNextID).toInt64();
    Params row{{"FILE_ID", attachment.FID},
               {"FOLDER_ID", FFolderID},
               {"FILE_NAME", attachment.FFileName},
               {"FILE_DESCRIPTION", attachment.FDescription},
               {"FILE_PINNED", attachment.FPinned ? 1 : 0}};
    // No content in memory means that it was not loaded, not that there is none, so the statement
    // without FILE_DATA is used and the stored content stays.
    if (!attachment.FData) {
        transaction.execute(kWriteRow, row);
        return;
    }
    QBuffer content(&*attachment.FData);
    content.open(QIODevice::ReadOnly);
    Query write(transaction, kWriteRowWithData);
    write.set(row).setStream("FILE_DATA", content).execute();
}

void TAuditDataAttachments::Save(TAuditDataAttachment& attachment)
{
    CheckEditCompleted();
    EnsureFolder();
    const qint64 id = attachment.FID;
    try {
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        WriteRow(attachment, transaction);
    } catch (...) {
        // The row did not come into being, so the attachment becomes new again; with the drawn ID
        // it would later be treated as stored and updated in vain.
        attachment.FID = id;
        throw;
    }
    attachment.FChanged = false;
    attachment.UnloadFileData();
}

void TAuditDataAttachments::SaveItemFile(TAuditDataAttachment& attachment)
{
    if (!attachment.FHasFile || !attachment.FData)
        return;
    // There is no row to update yet, so the whole row is inserted together with its content.
    if (attachment.FID < 0) {
        Save(attachment);
        return;
    }
    CheckEditCompleted();
    {
        // Declared before the query that reads from it, so it is destroyed after it.
        QBuffer content(&*attachment.FData);
        content.open(QIODevice::ReadOnly);
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        Query write(transaction, kWriteData);
        // Writes the content only, leaving name, description and pin as other users may have set
        // them. The check of the affected rows is there for a row that was deleted in the
        // meantime.
        write.set("FILE_ID", attachment.FID).setStream("FILE_DATA", content).execute().expectRowsAffected();
    }
    attachment.FChanged = false;
    attachment.UnloadFileData();
}

void TAuditDataAttachments::Save()
{
    // Each change was written when it was made. What is left is only what is new or changed since: rewriting the
    // others from memory would undo what other users renamed or deleted in the meantime.
    std::vector<TAuditDataAttachment*> pending;
    for (const auto& attachment : FAttachments)
        if (attachment->FID < 0 || attachment->FChanged)
            pending.push_back(attachment.get());
    // With nothing pending there is no check, no folder and no transaction, so saving an unchanged
    // list of a completed engagement does not fail.
    if (!pending.empty()) {
        CheckEditCompleted();
        EnsureFolder();
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        for (TAuditDataAttachment* attachment : pending)
            WriteRow(*attachment, transaction);
    }
    // After the transaction's block on purpose: an exception in it skips this loop, and an
    // attachment marked as changed stays marked for the next attempt.
    for (TAuditDataAttachment* attachment : pending) {
        attachment->FChanged = false;
        attachment->UnloadFileData();
    }
    FChanged = false;
}

bool TAuditDataAttachments::Edit()
{
    CheckLoaded();
    TAuditDataAttachmentsForm::Show(FOwner);
    FCount = int(FAttachments.size());
    return true;
}

void TAuditDataAttachments::WriteXML(const xml::Element& parent)
{
    CheckLoaded();
    // The element is written for an empty list too, so a reader finds "Attachments" without
    // children rather than nothing.
    const xml::Element list = parent.appendChild("Attachments");
    for (const auto& attachment : FAttachments)
        attachment->WriteXML(list);
}

void TAuditDataAttachments::SaveArchiveFile(IAuditDataArchiveSettings& opts)
{
    Load();
    const QString folder = makeFolder(opts.DestFolder() + "items/attachments");
    for (const auto& attachment : FAttachments) {
        if (!attachment->FHasFile)
            continue; // nothing to link to
        // The link of the viewer and the file on disk share one safe name.
        const QString saved = attachment->ArchiveFileName();
        attachment->SaveToFile(QDir(folder).filePath(saved));
        // "A-" keeps the IDs of attachments apart from those of papers, which register with "D-":
        // attachment 7 is "A-7", paper 7 is "D-7". The path is relative to "items", so the file in
        // "items/attachments" is linked as "attachments/7_scan.pdf".
        opts.AddFile("A-" + QString::number(attachment->FID), {}, attachment->FFileName, tr("Attached file"),
                     "attachments/" + saved, QFileInfo(saved).suffix(), attachment->FDescription);
    }
}

void TAuditDataAttachments::DoChange()
{
    // Reached from a single attachment as well, whose DoChange marks itself and then calls this;
    // from here the change goes on to the owner.
    FChanged = true;
    FOwner.DoChange();
}

namespace {

/// The "Files" page of a working paper's window.
class TFilesPage : public IAuditDataItemPage
{
public:
    TFilesPage(IAuditDataItem& item, bool readOnly)
    {
        fraFiles.SetFileHolder(&item.FileHolder());
        if (readOnly)
            fraFiles.SetReadOnly(true);
    }
    QWidget& Widget() override { return fraFiles; }
    void Unload() override { fraFiles.Unload(); }

private:
    TAuditDataFrameFiles fraFiles;
};

/// The "Information" page: the paper's free texts, while a feature supplies them.
class TInformationPage : public IAuditDataItemPage
{
public:
    TInformationPage(IAuditDataItem& item, bool readOnly)
    {
        fraInfo.SetReadOnly(readOnly);
        // Both casts may give null. A paper of another class leaves the frame without texts, and
        // information of another class passes null to SetInfo, which is also what Unload does.
        if (auto* paper = dynamic_cast<TAuditDataItem*>(&item))
            fraInfo.SetInfo(dynamic_cast<TAuditDataInfo*>(paper->Info()));
    }
    QWidget& Widget() override { return fraInfo; }
    void Unload() override { fraInfo.SetInfo(nullptr); }

private:
    TInstance<TAuditDataFrameInfo> fraInfo;
};

} // namespace

// Hands over callbacks only: pages and lists are created when the registries call them, with the
// item or owner passed in. The lambdas capture nothing, so they depend on no object that must live
// on after this call.
void RegisterEngagementAttachments()
{
    RegisterAttachmentsArchiveReadings();
    TAuditDataItemPages::Register({.Order = 2,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Information"),
                                   .Name = "fraInfo",
                                   .HideBit = 1,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       return std::make_unique<TInformationPage>(item, readOnly);
                                   }});
    TAuditDataItemPages::Register(
        {.Order = 1,
         .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Files"),
         .Name = "fraIFiles",
         .HideBit = 256,
         .Create = [](IAuditDataItem& item, bool readOnly) { return std::make_unique<TFilesPage>(item, readOnly); }});
    TAuditDataAttachmentsFactory::Register([](IAuditDataFileHolder& owner, qint64 folderID, int count) {
        return std::make_unique<TAuditDataAttachments>(owner, folderID, count);
    });
}

} // namespace quenley
