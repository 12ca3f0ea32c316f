/*
 * Holds one working paper of an engagement as the current user sees it and takes it through
 * loading, opening, saving and unloading. BaseLoad reads the row, Fill spreads it over the fields,
 * and CheckLoaded does this once until the next Unload. Edit and View check level and marks, hand
 * over to the kind's DoEdit or DoView and then unload. The setters of number and score store at
 * once in a short transaction, while Save writes through the longer-lived one of Work();
 * FStoredNumber and FStoredScore tell Save whether anything differs.
 */
#include "engagement/model/audit_data_item.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_manager.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "engagement/model/item_classes.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/data_set.h"
#include "platform/data/prefetched_rows.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace quenley {
namespace {

// FillFrom reads these columns by name, so a field added there needs its column both here and in
// the query for a whole engagement.
const Sql kItemRow{
    "select ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_ACTIVE, ITEM_VISIBLE, ITEM_TBC, ITEM_TBD, "
    "ITEM_HIDE_PARAMS, NAMESPACE_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, "
    "CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, CHECKED_BY_PARTNER, "
    "CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY, ACTUAL_ACCESS_LEVEL, CAN_SAVE, HAS_COMMENT, "
    "FOLDER_ID, ATTACHMENTS_COUNT, DOCUMENT_NUMBER, DOCUMENT_SCORE, ACT_IS_ACTIVE, ACT_IS_VISIBLE, "
    "ITEM_EXPECTED_DURATION from VIEW_USER_AUDIT_STEP_ITEMS_NC where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

// Those of every paper, for a run that writes them all.
const Sql kEngagementItemRows{
    "select ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_ACTIVE, ITEM_VISIBLE, ITEM_TBC, ITEM_TBD, "
    "ITEM_HIDE_PARAMS, NAMESPACE_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, "
    "CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, CHECKED_BY_PARTNER, "
    "CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY, ACTUAL_ACCESS_LEVEL, CAN_SAVE, HAS_COMMENT, "
    "FOLDER_ID, ATTACHMENTS_COUNT, DOCUMENT_NUMBER, DOCUMENT_SCORE, ACT_IS_ACTIVE, ACT_IS_VISIBLE, "
    "ITEM_EXPECTED_DURATION from VIEW_USER_AUDIT_STEP_ITEMS_NC where AUDIT_ID = :AUDIT_ID"};

// A column name cannot be bound as a parameter, so %mark% stands for it in the text: with CHECKED,
// the statement writes CHECKED and CHECKED_ON.
const Sql kStoreMark{"update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %mark%, %mark%_ON) "
                     "values (:ITEM_ID, :AUDIT_ID, :FLAG, :MARKED_ON) matching (ITEM_ID, AUDIT_ID)",
                     ReviewMarkVariants()};

// Inserts the row when the paper has none in this engagement, and otherwise changes the comment
// alone. Clearing is a plain update, since without a row there is nothing to clear.
const Sql kStoreComment{"update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) "
                        "values (:ITEM_ID, :AUDIT_ID, :COMMENT) matching (ITEM_ID, AUDIT_ID)"};
const Sql kClearComment{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = null "
                        "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kLoadComment{
    "select COMMENT from VIEW_USER_AD_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kStoreNumber{"update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_NUMBER) "
                       "values (:ITEM_ID, :AUDIT_ID, :DOCUMENT_NUMBER) matching (ITEM_ID, AUDIT_ID)"};
const Sql kClearNumber{"update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = null "
                       "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kStoreScore{"update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_SCORE) "
                      "values (:ITEM_ID, :AUDIT_ID, :DOCUMENT_SCORE) matching (ITEM_ID, AUDIT_ID)"};
const Sql kStoreNumberAndScore{
    "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_NUMBER, DOCUMENT_SCORE) "
    "values (:ITEM_ID, :AUDIT_ID, :DOCUMENT_NUMBER, :DOCUMENT_SCORE) matching (ITEM_ID, AUDIT_ID)"};
const Sql kFolder{"select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:ITEM_ID, :AUDIT_ID)"};

TAuditDataInfoFactory& InfoFactory()
{
    // A local static is built at its first use, so a factory can be registered even while other
    // static objects are still being initialised.
    static TAuditDataInfoFactory factory;
    return factory;
}

} // namespace

void RegisterItemArchiveReadings()
{
    // The two queries list the same columns, so a row of either can fill a paper; the second adds
    // ITEM_ID to tell the papers apart.
    RegisterArchiveReading({.Paper = kItemRow, .Engagement = kEngagementItemRows});
}

void RegisterAuditDataInfo(TAuditDataInfoFactory factory)
{
    InfoFactory() = std::move(factory);
}

TStepCachedItems::~TStepCachedItems()
{
    // Papers that the cache owns need their Unload before the map goes; destroying the entries
    // alone would only drop the pointers.
    for (auto& [key, entry] : FItems)
        Release(entry);
}

// An object that is not a paper fails the cast and is dropped without unloading.
void TStepCachedItems::Release(TEntry& entry)
{
    // A paper that belongs to the cache gives back what it loaded before it goes; who else holds it only borrows it.
    if (entry.Free)
        if (auto* item = dynamic_cast<TAuditDataItem*>(entry.Object.get()))
            item->Unload();
    entry.Object.reset();
}

void TStepCachedItems::Add(const QString& key, TScriptObjectPtr object, bool free)
{
    TEntry& entry = FItems[key];
    // An entry already under this key is released before it is overwritten, so that a paper the
    // cache owns unloads. For a new key the entry is still empty and nothing happens.
    Release(entry);
    entry = {std::move(object), free};
}

TScriptObjectPtr TStepCachedItems::FindItem(const QString& key) const
{
    const auto found = FItems.find(key);
    return found == FItems.end() ? nullptr : found->second.Object;
}

void TStepCachedItems::Remove(const QString& key)
{
    const auto found = FItems.find(key);
    if (found == FItems.end())
        return;
    // Moved out and erased before the release, so that code reached through Unload no longer finds
    // the key and cannot disturb an iterator still in use.
    TEntry entry = std::move(found->second);
    FItems.erase(found);
    Release(entry);
}

TAuditDataItem::TAuditDataItem(const TAuditDataItemPlace& place, QString itemType)
    : TAuditDataElementBase(place.Method, place.ID), FStepID(place.StepID), FItemType(std::move(itemType))
{
}

TAuditDataItem::~TAuditDataItem()
{
    // The cache may hold papers that refer to this one's engagement; they go first.
    FCachedItems.reset();
    FInfo.reset();
}

IAuditDataItemInfo* TAuditDataItem::Info()
{
    if (!FInfoMade) {
        // Set before the factory runs: a factory that calls Info() again gets null instead of an
        // endless recursion, and a paper for which it made nothing is not asked about twice.
        FInfoMade = true;
        if (InfoFactory())
            FInfo = InfoFactory()(*this);
    }
    return FInfo.get();
}

TStepCachedItems& TAuditDataItem::GetCachedItems()
{
    if (!FCachedItems)
        FCachedItems = std::make_unique<TStepCachedItems>();
    return *FCachedItems;
}

QString TAuditDataItem::ItemTypeName()
{
    if (FItemTypeName.isEmpty())
        FItemTypeName = StepItemsFactory().TypeByID(FItemType).Name();
    return FItemTypeName;
}

int TAuditDataItem::ImageIndex()
{
    // A negative index means that it has not been looked up yet.
    if (FImageIndex < 0)
        FImageIndex = StepItemsFactory().IndexOfID(FItemType);
    return FImageIndex;
}

QMenu* TAuditDataItem::PopupMenu()
{
    if (!FPopupMenu)
        FPopupMenu = TAuditDataItemClasses::CreatePopupMenu(*this);
    return FPopupMenu.get();
}

// Opened at the first need and then kept. Save writes through it, and Unload rolls back what is
// still pending in it.
Transaction& TAuditDataItem::Work()
{
    if (!FWork)
        FWork = std::make_unique<Transaction>(VelDM->cnVel);
    return *FWork;
}

// Stores one change in a transaction of its own, apart from Work(), so a later Unload does not
// roll it back. Callers pass only the value; the keys of paper and engagement are added here. The
// engagement is checked first, so that an error from there stops the write before a transaction is
// opened.
void TAuditDataItem::Write(const SqlText& sql, const Params& params)
{
    FMethod.CheckEditCompleted();
    Params all = params;
    all.set("ITEM_ID", FID).set("AUDIT_ID", FMethod.AuditID());
    Transaction transaction(VelDM->cnVel);
    SaveScope save(transaction);
    transaction.execute(sql, all);
}

void TAuditDataItem::Fill(const Query& row)
{
    FillFrom(row);
}

void TAuditDataItem::Fill(const Record& row)
{
    FillFrom(row);
}

// One body serves both a running query and a record held in memory, since both give their values
// by column name.
template <class Row>
void TAuditDataItem::FillFrom(const Row& row)
{
    FShif = row["ITEM_SHIF"].toString();
    FName = row["ITEM_NAME"].toString();
    FDescription = row["ITEM_DESC"].toString();
    FActive = row["ITEM_ACTIVE"].toBool();
    FVisible = row["ITEM_VISIBLE"].toBool();
    FTBC = row["ITEM_TBC"].toBool();
    FTBD = row["ITEM_TBD"].toBool();
    FHideParams = row["ITEM_HIDE_PARAMS"].toInt64();
    FNameSpaceID = row["NAMESPACE_ID"].isNull() ? 0 : row["NAMESPACE_ID"].toInt64();
    ReadMarks(row);
    ReadAccess(row);
    FHasComment = row["HAS_COMMENT"].toBool();
    FFolderID = row["FOLDER_ID"].toId();
    // A negative ID means that the paper has no folder, and its count is then 0 whatever the row
    // says.
    FAttachmentCount = FFolderID < 0 ? 0 : row["ATTACHMENTS_COUNT"].toInt();
    // The current and the stored value start out equal here and for the score, so Save writes
    // neither until one of them changes.
    FNumber = FStoredNumber = row["DOCUMENT_NUMBER"].toString();
    FDocumentScore = FStoredScore = row["DOCUMENT_SCORE"].toInt();
    FActIsActive = row["ACT_IS_ACTIVE"].toBool();
    FActIsVisible = row["ACT_IS_VISIBLE"].toBool();
    FExpectedHours = row["ITEM_EXPECTED_DURATION"].toDecimal();
    // Called once the row is in the fields, so that what is derived comes from this row and not
    // from the one before.
    DeriveEffectiveFlags();
    FChanged = false;
}

// Fills a paper from queries that may lack some columns: those read through optional() then give a
// null value instead of an error. Fields not named here, such as the folder and the score, keep
// what they held.
void TAuditDataItem::FillReference(const Query& row)
{
    const auto optional = [&row](const char* column) {
        return row.columnIndex(QString::fromLatin1(column)) >= 0 ? row[column] : Value();
    };
    FShif = row["ITEM_SHIF"].toString().trimmed();
    FName = row["ITEM_NAME"].toString().trimmed();
    FDescription = optional("ITEM_DESC").toString().trimmed();
    FActive = row["ITEM_ACTIVE"].toBool();
    FVisible = row["ITEM_VISIBLE"].toBool();
    FHideParams = optional("ITEM_HIDE_PARAMS").toInt64();
    ReadMarks(row);
    ReadAccess(row);
    FHasComment = row["HAS_COMMENT"].toBool();
    FAttachmentCount = optional("ATTACHMENTS_COUNT").toInt();
    FNumber = FStoredNumber = optional("DOCUMENT_NUMBER").toString();
    // A null counts as true, so only a stored false switches the flag off; the next line does the
    // same for visibility.
    FActIsActive = row["ACT_IS_ACTIVE"].isNull() || row["ACT_IS_ACTIVE"].toBool();
    FActIsVisible = row["ACT_IS_VISIBLE"].isNull() || row["ACT_IS_VISIBLE"].toBool();
    DeriveEffectiveFlags();
    FChanged = false;
}

void TAuditDataItem::BaseLoad()
{
    const WaitCursor wait;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const std::vector<Record> rows = readRecords(read, kItemRow, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    // When the query finds no row, the fields keep their former values.
    if (!rows.empty())
        Fill(rows.front());
}

// The row comes first, so that the kind's DoLoad can use its fields. FLoaded is set last: if
// either step throws, the paper still counts as not loaded and the next CheckLoaded tries again.
void TAuditDataItem::Load()
{
    BaseLoad();
    DoLoad();
    FChanged = false;
    FLoaded = true;
}

void TAuditDataItem::CheckLoaded()
{
    if (!FLoaded)
        Load();
}

// The kind's DoUnload runs while the cached papers, the info and the parts are still there. The
// rollback at the end discards what Save did not settle; the transaction object itself stays for
// the next use. A second call does nothing.
void TAuditDataItem::Unload()
{
    if (!FLoaded)
        return;
    const WaitCursor wait;
    DoUnload();
    FCachedItems.reset();
    if (FInfo)
        FInfo->Unload();
    Parts().UnloadAll();
    FLoaded = false;
    FChanged = false;
    if (FWork)
        FWork->rollback();
}

bool TAuditDataItem::ReadOnly()
{
    // The rule needs the level and the marks of the row. With a paper completed by employee 12 and
    // not checked, employee 7 at Full gets true, while employee 12 and a controller get false.
    CheckLoaded();
    return ItemIsReadOnly(AccessLevel(), FMarks, CurrentEmployeeID());
}

TAuditAccessLevel TAuditDataItem::AccessPermissions()
{
    return EffectiveAccess(AccessLevel(), FMarks, CurrentEmployeeID(), ReadOnly());
}

QString TAuditDataItem::Comment()
{
    // The row tells only that a comment exists; its text is fetched when somebody first asks for
    // it.
    if (FHasComment && FComment.isEmpty())
        LoadComment();
    return FComment;
}

void TAuditDataItem::LoadComment()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const Value comment = read.scalar(kLoadComment, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    FComment = comment.toString();
    // The flag is corrected along with the text, so a comment that a colleague has cleared since
    // is no longer reported.
    FHasComment = !comment.isNull();
}

void TAuditDataItem::SetComment(const QString& comment)
{
    // Compares through Comment(), which fetches a text not read yet. Against the bare field,
    // clearing such a comment would look like no change and be lost.
    if (comment == Comment())
        return;
    FComment = comment;
    FHasComment = !comment.isEmpty();
    DoChange();
}

namespace {

/// Takes the value and has it stored; when storing fails, the old value is back.
template <class T>
void StoreChange(T& held, const T& value, const std::function<void()>& store)
{
    if (value == held)
        return;
    // The new value has to be in the field before store() runs, because the store methods read the
    // field and take no argument.
    T before = std::exchange(held, value);
    try {
        store();
    } catch (...) {
        held = std::move(before);
        throw;
    }
}

} // namespace

void TAuditDataItem::SetNumber(const QString& number)
{
    StoreChange(FNumber, number, [this] { SaveNumber(); });
}

void TAuditDataItem::SetDocumentScore(int score)
{
    StoreChange(FDocumentScore, score, [this] { SaveDocumentScore(); });
}

const Sql& TAuditDataItem::MarkStatement() const
{
    return kStoreMark;
}

const char* TAuditDataItem::KeyColumn() const
{
    return "ITEM_ID";
}

void TAuditDataItem::SaveComment()
{
    // An empty text is stored as null, so that LoadComment later reports no comment.
    if (FComment.isEmpty())
        Write(kClearComment, {});
    else
        Write(kStoreComment, {{"COMMENT", FComment}});
    FHasComment = !FComment.isEmpty();
}

void TAuditDataItem::SaveNumber()
{
    if (FNumber.isEmpty())
        Write(kClearNumber, {});
    else
        Write(kStoreNumber, {{"DOCUMENT_NUMBER", FNumber}});
    // Reached only when Write has succeeded, so after a failure it still names the last value
    // known to be stored.
    FStoredNumber = FNumber;
}

void TAuditDataItem::SaveDocumentScore()
{
    Write(kStoreScore, {{"DOCUMENT_SCORE", FDocumentScore}});
    FStoredScore = FDocumentScore;
}

void TAuditDataItem::CheckNamespace()
{
    // A namespace of 0 stands for none, as FillFrom turns a null into it. Without the methods
    // module the question is not asked, and the paper passes.
    if (FNameSpaceID != 0 && HasModule<IAuditDataMethods>() && !AuditApp->Audits().IsNamespaceRegistered(FNameSpaceID))
        throw Error(tr("No access to method"));
}

// A member at exactly Read gets View, and so does one above it when the paper is completed,
// checked or open for viewing only.
void TAuditDataItem::DefaultOpenAction()
{
    CheckLoaded();
    // A locked engagement keeps its papers as they are: they open to be read, not edited and refused at the store.
    if (AccessLevel() > aalRead && !Completed() && !Checked() && !OpensOnlyForViewing() && !FMethod.Completed())
        Edit();
    else if (AccessLevel() < aalRead)
        throw Error(tr("You have no permission to perform this action."));
    else
        View();
}

void TAuditDataItem::Edit()
{
    // A locked engagement keeps its papers: Edit shows the paper to be read, as the kinds' own forms open then.
    if (FMethod.Completed()) {
        View();
        return;
    }
    if (!ConfirmEdit())
        return;
    DoEdit();
    // The next opening reads the row afresh, and changes that the editor did not save are rolled
    // back.
    Unload();
}

// Refusals are raised as errors; false comes back only when the user declines the question at the
// end.
bool TAuditDataItem::ConfirmEdit()
{
    CheckLoaded();
    CheckNamespace();
    if (AccessLevel() < aalFull)
        throw Error(tr("You have no permission to perform this action."));
    const bool controller = AccessLevel() == aalController;
    // Below a controller a checked paper stays closed, whoever completed it.
    if (!controller && Completed() && CompletedBy() != CurrentEmployeeID())
        throw Error(tr("The document is completed"));
    // Any review mark leaves the paper to be read by everybody, its controllers too (EffectiveAccess): asking whether
    // to edit it would open it read-only all the same, so its controller is told what the way back is.
    if (!controller && FMarks.CheckedBySomeone())
        throw Error(tr("The document is checked"));
    // Only a controller gets this far with a review mark, as the test above has turned away the
    // others.
    if (FMarks.CheckedBySomeone())
        throw Error(tr(
            "The document is checked. It can be changed again once its review marks are taken back with Not checked."));
    // The question concerns a paper that the user completed himself, or any completed paper for a
    // controller.
    return !Completed() || confirm(tr("The document is completed.  Do you want to edit it?"));
}

void TAuditDataItem::View()
{
    CheckLoaded();
    CheckNamespace();
    if (AccessLevel() < aalRead)
        throw Error(tr("You have no permission to perform this action."));
    DoView();
    Unload();
}

QString TAuditDataItem::BackupFolder()
{
    QString clientCode;
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        clientCode = FMethod.Part<IAuditDataCommonDatasets>().Contractor()["CONTRACTOR_CODE"].toString();
    // Engagement 56 of client C12 gives "56_C12"; when the engagement has no common datasets, the
    // code is empty and "56_" remains.
    const QString engagement = safeFileName(QString::number(FMethod.AuditID()) + "_" + clientCode);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath("Quenley/Backup/" + engagement);
}

// For paper 1234, "report.v2.docx" becomes "1234_report.v2_", the time, "_0" and ".docx", since
// only what follows the last dot counts as the extension. The counter rises when copies fall
// within the same second. The name is found but not reserved, so the caller should create the file
// right away.
QString TAuditDataItem::FreeBackupName(const QString& name)
{
    const QString folder = makeFolder(BackupFolder());
    const QFileInfo parts(name);
    const QString extension = parts.suffix().isEmpty() ? QString() : "." + parts.suffix();
    const QString stem = QDir(folder).filePath(QString::number(FID) + "_" + parts.completeBaseName() + "_" +
                                               QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    for (int n = 0;; ++n)
        if (const QString candidate = stem + "_" + QString::number(n) + extension; !QFileInfo::exists(candidate))
            return candidate;
}

void TAuditDataItem::Save()
{
    const WaitCursor wait;
    // Below Full nothing is written and no error is raised, so a caller cannot tell from the
    // return that the save was skipped.
    if (AccessLevel() < aalFull)
        return;
    FMethod.CheckEditCompleted();
    Transaction& work = Work();
    {
        // The kind's DoSave shares this scope with the number and the score. If either throws, the
        // lines after the block are not reached, and the difference from the stored values remains
        // for the next Save.
        SaveScope save(work);
        // Stored the moment they change, the number and the score are written here only when they differ from what
        // was stored: as read, they would take away what a colleague has stored since.
        if (FNumber != FStoredNumber || FDocumentScore != FStoredScore)
            work.execute(kStoreNumberAndScore, {{"ITEM_ID", FID},
                                                {"AUDIT_ID", FMethod.AuditID()},
                                                {"DOCUMENT_NUMBER", Value::textOrNull(FNumber)},
                                                {"DOCUMENT_SCORE", FDocumentScore}});
        DoSave();
    }
    FStoredNumber = FNumber;
    FStoredScore = FDocumentScore;
    if (FInfo)
        FInfo->Save();
    Parts().SaveAll();
    // Cleared last, so that a failure in the info or in a part leaves the paper marked as changed.
    FChanged = false;
}

// Returns true only when a new text has been stored; a cancelled dialog, an unchanged text and a
// missing permission all give false.
bool TAuditDataItem::EditComment()
{
    if (AccessLevel() < aalRead)
        return false;
    // The comment as it is stored now: one read earlier may be a colleague's since, which a change typed over the
    // text of then would take away.
    LoadComment();
    QString text = FComment;
    const QString before = text;
    // A locked engagement takes no comment: the comment is shown to be read, not typed and then refused.
    const bool readOnly = AccessLevel() < aalFull || FMethod.Completed();
    if (!VelServices->GetDialogs().EditText(text, {.ReadOnly = readOnly}))
        return false;
    if (text == before || readOnly)
        return false;
    const bool hadComment = FHasComment;
    // SaveComment writes what FComment holds, so the field takes the new text first; when storing
    // fails, both text and flag go back.
    FComment = text;
    try {
        SaveComment();
    } catch (...) {
        FComment = before;
        FHasComment = hadComment;
        throw;
    }
    return true;
}

int TAuditDataItem::AttachmentCount() const
{
    // Once the attachments object exists, its own count is used; until then the one read with the
    // row has to do.
    return FFileAttachments ? FFileAttachments->GetCount() : FAttachmentCount;
}

IAuditDataAttachments& TAuditDataItem::GetFileAttachments()
{
    if (!FFileAttachments)
        FFileAttachments = TAuditDataAttachmentsFactory::Create(*this, FFolderID, FAttachmentCount);
    return *FFileAttachments;
}

qint64 TAuditDataItem::UpdateFolderID()
{
    // The database is asked only while the ID is negative; once a folder is known, the field
    // answers.
    if (FFolderID < 0) {
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        FFolderID = transaction.scalar(kFolder, {{"ITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}}).toId();
    }
    return FFolderID;
}

// The stored number and score come along with the current ones, so a change that the other paper
// has not saved yet still shows up as a difference in Save here. Name, access and the loaded state
// are not taken over.
void TAuditDataItem::TakeWorkingState(const TAuditDataItem& other)
{
    FMarks = other.FMarks;
    FNumber = other.FNumber;
    FDocumentScore = other.FDocumentScore;
    FStoredNumber = other.FStoredNumber;
    FStoredScore = other.FStoredScore;
    FComment = other.FComment;
    FHasComment = other.FHasComment;
}

} // namespace quenley
