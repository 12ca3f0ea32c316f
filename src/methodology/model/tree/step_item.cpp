/*
 * Holds one paper of a methodology or of an engagement's copy: its common values, its place, its
 * access checks, its storage and its XML form. An item either hangs in an open tree and shares
 * that tree's store, or stands on its own with a store it owns. Values are changed in memory and
 * compared with FStored at the save, so that only changed columns reach a stored row. The row is
 * written before the kind's details, which need the item's ID. What a save changes in memory is
 * registered with the transaction and put back by a rollback.
 */
#include "methodology/model/tree/step_item.h"

#include "core/rights/element_access.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/model/tree/stored_rows.h"
#include "methodology/xml/item_document.h"
#include "methodology/xml/method_tree.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

// The number -1 leaves a stored item where it is and puts a new one last; the list writes all other positions.
const Sql kSaveItem{
    "update or insert into %tm%AUDIT_STEP_ITEMS (%audit_column% ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF,"
    " ITEM_NAME, ITEM_DESC, ITEM_VISIBLE, ITEM_ACTIVE, ITEM_EXPECTED_DURATION, ITEM_COPY_ON_NEXT, ITEM_TBD, ITEM_TBC,"
    " ITEM_HIDE_PARAMS, VISIBLE_FOR_CLIENT, NAMESPACE_ID, ITEM_UID, ITEM_REV)"
    " values (%audit_value% :ITEM_ID, :STEP_ID, -1, :ITEM_TYPE, :SHIF, :NAME, :DESCRIPTION, :VISIBLE, :IS_ACTIVE, :HOURS,"
    " :COPY_ON_NEXT, :TBD, :TBC, :HIDE_PARAMS, :FOR_CLIENT, :NAMESPACE_ID, :UID, :REVISION)",
    BothModes()};

// A stored item takes of the values only those that this item changed since it was read or written: the rest of
// what it holds may be older than what a colleague stored since. A flag of 1 takes the value. An item that the update
// does not find is refused and nothing is written: as gone where a colleague deleted it meanwhile, and as a change at
// the same moment where it stands after all, missed as a colleague's save of it ended or made since this item's
// transaction began, in the schema's own words for a row gone. Writing it anew would add again a paper that the
// colleague deleted, fail on its own key where the row stands after all, or put all its values over those that the
// colleague just stored.
const Sql kUpdateItem{
    "execute block (AUDIT_ID bigint = :AUDIT_ID, ITEM_ID bigint = :ITEM_ID, STEP_ID bigint = :STEP_ID,"
    " SHIF varchar(20) = :SHIF, C_SHIF smallint = :C_SHIF, NAME varchar(255) = :NAME, C_NAME smallint = :C_NAME,"
    " DESCRIPTION varchar(4096) = :DESCRIPTION, C_DESCRIPTION smallint = :C_DESCRIPTION,"
    " VISIBLE smallint = :VISIBLE, C_VISIBLE smallint = :C_VISIBLE, IS_ACTIVE smallint = :IS_ACTIVE,"
    " C_IS_ACTIVE smallint = :C_IS_ACTIVE, HOURS numeric(18, 4) = :HOURS, C_HOURS smallint = :C_HOURS,"
    " COPY_ON_NEXT smallint = :COPY_ON_NEXT, C_COPY_ON_NEXT smallint = :C_COPY_ON_NEXT, TBD smallint = :TBD,"
    " C_TBD smallint = :C_TBD, TBC smallint = :TBC, C_TBC smallint = :C_TBC, HIDE_PARAMS bigint = :HIDE_PARAMS,"
    " C_HIDE_PARAMS smallint = :C_HIDE_PARAMS, FOR_CLIENT smallint = :FOR_CLIENT, C_FOR_CLIENT smallint = :C_FOR_CLIENT,"
    " NAMESPACE_ID bigint = :NAMESPACE_ID, C_NAMESPACE_ID smallint = :C_NAMESPACE_ID, UID bigint = :UID,"
    " C_UID smallint = :C_UID, REVISION integer = :REVISION, C_REVISION smallint = :C_REVISION) as begin"
    " update %tm%AUDIT_STEP_ITEMS set STEP_ID = :STEP_ID,"
    " ITEM_SHIF = iif(:C_SHIF = 1, :SHIF, ITEM_SHIF), ITEM_NAME = iif(:C_NAME = 1, :NAME, ITEM_NAME),"
    " ITEM_DESC = iif(:C_DESCRIPTION = 1, :DESCRIPTION, ITEM_DESC),"
    " ITEM_VISIBLE = iif(:C_VISIBLE = 1, :VISIBLE, ITEM_VISIBLE),"
    " ITEM_ACTIVE = iif(:C_IS_ACTIVE = 1, :IS_ACTIVE, ITEM_ACTIVE),"
    " ITEM_EXPECTED_DURATION = iif(:C_HOURS = 1, :HOURS, ITEM_EXPECTED_DURATION),"
    " ITEM_COPY_ON_NEXT = iif(:C_COPY_ON_NEXT = 1, :COPY_ON_NEXT, ITEM_COPY_ON_NEXT),"
    " ITEM_TBD = iif(:C_TBD = 1, :TBD, ITEM_TBD), ITEM_TBC = iif(:C_TBC = 1, :TBC, ITEM_TBC),"
    " ITEM_HIDE_PARAMS = iif(:C_HIDE_PARAMS = 1, :HIDE_PARAMS, ITEM_HIDE_PARAMS),"
    " VISIBLE_FOR_CLIENT = iif(:C_FOR_CLIENT = 1, :FOR_CLIENT, VISIBLE_FOR_CLIENT),"
    " NAMESPACE_ID = iif(:C_NAMESPACE_ID = 1, :NAMESPACE_ID, NAMESPACE_ID),"
    " ITEM_UID = iif(:C_UID = 1, :UID, ITEM_UID), ITEM_REV = iif(:C_REVISION = 1, :REVISION, ITEM_REV)"
    " where ITEM_ID = :ITEM_ID %and_audit%;"
    " if (row_count = 0) then begin in autonomous transaction do"
    " if (exists (select 1 from %tm%AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID %and_audit%)) then"
    " exception ERRCHANGEDBYANOTHERUSER; exception ERRROWGONE; end end",
    BothModes()};

// Both levels and the marks come in one row. The inner join gives no row at all when either view
// does not show the paper or its section, which MayChange takes as a refusal.
const Sql kPlaceAccess{"select I.ACTUAL_ACCESS_LEVEL as ITEM_LEVEL, S.ACTUAL_ACCESS_LEVEL as STEP_LEVEL,"
                       " I.COMPLETED, I.COMPLETED_BY, I.CHECKED, I.CHECKED_BY_MANAGER, I.CHECKED_BY_PARTNER"
                       " from VIEW_USER_AUDIT_STEP_ITEMS_NC I"
                       " join VIEW_USER_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID"
                       " where I.AUDIT_ID = :AUDIT_ID and I.ITEM_ID = :ITEM_ID"};

} // namespace

// Exactly one of FOwner and FOwnStore is set, and Store() relies on it. A place in a tree has no
// item ID, so such an item starts as new until ReadRow marks it stored.
TBasicStepItem::TBasicStepItem(const TStepItemPlace& place, QString itemType)
    : FOwner(place.Owner),
      FOwnStore(place.Owner ? nullptr : std::make_unique<TMethodStore>(place.AuditID, -1)),
      FOwnerID(place.StepID),
      FID(place.ItemID),
      FItemType(std::move(itemType)),
      FPersist(place.ItemID > 0)
{
}

// FOwnStore is declared before FID, FDetails and FStored, so left to itself it would be destroyed
// after them, while its rollback handlers still write to them.
TBasicStepItem::~TBasicStepItem()
{
    // Takes the item out of the methodology's index by ID, which would otherwise keep a reference
    // to a destroyed object.
    SetListed(false);
    // Its transaction must end while all that a rollback restores still exists.
    FOwnStore.reset();
}

TAuditMethod* TBasicStepItem::Method() const
{
    return FOwner ? FOwner->Method() : nullptr;
}

TAuditAccessLevel TBasicStepItem::AccessLevel() const
{
    // An item on its own has no methodology to ask, so the answer here is no verdict on the
    // member's rights; MayChange asks the server for such an item.
    if (!Method())
        return aalController;
    // A paper not stored yet has no access of its own: it is added under its section, and the server judges the save.
    if (!FPersist && FOwner)
        return FOwner->AccessLevel();
    return Method()->StepAccess().ItemLevel(FID);
}

// A paper of an engagement that is signed off for the member keeps the approach that was signed, as the server does.
bool TBasicStepItem::MayChange() const
{
    // In a tree the answer comes from the access data that the whole copy shares. Paper and
    // section must both be editable: full access to the paper does not help under a section that
    // is only readable.
    if (FOwner)
        return CanEditAt(AccessLevel()) && CanEditAt(FOwner->AccessLevel()) &&
               !(Method() && Method()->StepAccess().ItemSignedOff(FID));
    if (!Store().IsEngagement())
        return CanEditAt(LibraryAccess());
    // There is no stored row to judge a new item by, so it is allowed here and the save is left to
    // the server.
    if (!FPersist || !EngagementAccessChecked())
        return true;
    const std::optional<Record> row =
        Store().Work().row(kPlaceAccess, {{"AUDIT_ID", Store().AuditID()}, {"ITEM_ID", FID}});
    if (!row)
        return false;
    const TAuditAccessLevel level = StoredAccessLevel((*row)["ITEM_LEVEL"].toInt());
    // By stays -1 where the mark has no column for the member or the column is null. COMPLETED = 1
    // with COMPLETED_BY = 12 gives {true, 12}, while CHECKED = 1 gives {true, -1}.
    const auto mark = [&](const char* column, const char* by = nullptr) {
        return TReviewMark{.Set = (*row)[column].toBool(),
                           .By = by && !(*row)[by].isNull() ? (*row)[by].toInt64() : -1};
    };
    const TReviewMarks marks{.Completed = mark("COMPLETED", "COMPLETED_BY"),
                             .Checked = mark("CHECKED"),
                             .CheckedByManager = mark("CHECKED_BY_MANAGER"),
                             .CheckedByPartner = mark("CHECKED_BY_PARTNER")};
    // The paper's own level goes into the sign-off test as well, because another member's
    // completion binds only those who do not control the paper.
    return CanEditAt(level) && CanEditAt(StoredAccessLevel((*row)["STEP_LEVEL"].toInt())) &&
           !SignedOffFor(level, marks, CurrentEmployeeID());
}

// Answers only for the active flag and the signed work; a caller must ask MayChange too.
bool TBasicStepItem::MaySetActive() const
{
    if (!FPersist || !Store().IsEngagement())
        return true;
    // The leader is tested first, so the papers that keep signed work are looked up only for other
    // members.
    if (TAuditMethod* method = Method())
        return method->StepAccess().LeadsTeam() || !method->StepAccess().ItemKeepsSignedWork(FID);
    // Without a tree there is no shared access data, so a temporary reader is made and its answers
    // are gone after the call.
    TStepAccess access(Store());
    return access.LeadsTeam() || !access.ItemKeepsSignedWork(FID);
}

TMethodStore& TBasicStepItem::Store() const
{
    return FOwner ? FOwner->Store() : *FOwnStore;
}

qint64 TBasicStepItem::StepID() const
{
    return FOwner ? FOwner->ID() : FOwnerID;
}

int TBasicStepItem::No() const
{
    // The zero-based position is searched for each time, so it follows moves in the list without
    // being stored. FListed guards the use of FOwner, which is null for an item on its own.
    return FListed ? FOwner->Items().IndexOf(*this) : -1;
}

QString TBasicStepItem::Path(bool includeRoot) const
{
    return FOwner ? FOwner->Path(includeRoot) : QString();
}

QString TBasicStepItem::Namespace() const
{
    return FOwner ? Method()->Namespaces().GetNamespace(FDetails.NamespaceID) : QString();
}

void TBasicStepItem::SetVisible(bool value)
{
    if (FDetails.Visible == value)
        return;
    // A new item has no row to update, so the flag waits for Save like any other value.
    if (!FPersist)
        return Change(FDetails.Visible, value);
    SaveScope save(Store().Work());
    // Registered before the field changes, so that a failing save also puts the old value back.
    // The early return above makes !value the old value.
    Store().Work().onRollback(this, [this, value] { FDetails.Visible = !value; });
    FDetails.Visible = value;
    // SaveRow writes every row value that differs from FStored, so other pending changes of the
    // row go with the flag. The kind's details are not written, and FChanged stays as it was.
    SaveRow();
}

// Keeps FListed and the methodology's index by ID in step. An item with a negative ID can be
// listed but is not indexed, since new items share -1.
void TBasicStepItem::SetListed(bool listed)
{
    if (FID >= 0 && listed && !FListed)
        Method()->AddStepItem(FID, *this);
    if (FID >= 0 && !listed && FListed)
        Method()->RemoveStepItem(FID);
    FListed = listed;
}

// The index is keyed by ID, so the item leaves it under the old ID and returns under the new one.
// A listed new item going from -1 to 57 has nothing to remove and is then added as 57.
void TBasicStepItem::SetID(qint64 id)
{
    const bool listed = FListed;
    SetListed(false);
    FID = id;
    SetListed(listed);
}

void TBasicStepItem::Load()
{
    if (FLoaded)
        return;
    // Reading is no change by the user, so the flag gets its earlier value back even if
    // LoadDetails goes through the setters.
    const bool changed = FChanged;
    if (FPersist)
        LoadDetails();
    // Set only after LoadDetails returns, so a read that throws leaves the item unloaded and the
    // next Load tries again. A new item counts as loaded with nothing read.
    FLoaded = true;
    FChanged = changed;
}

void TBasicStepItem::Unload()
{
    UnloadDetails();
    FLoaded = FChanged = false;
}

void TBasicStepItem::Reload()
{
    const WaitCursor wait;
    // When no row is found, the values in memory stay and only the details are read again. The row
    // comes first, because it also marks the item stored, which Load needs before it reads
    // details.
    if (std::optional<TStoredItem> row = TStoredRows::ItemRow(Store(), FID))
        ReadRow(std::move(*row));
    Unload();
    Load();
}

void TBasicStepItem::ReadRow(TStoredItem&& row)
{
    FOwnerID = row.StepID;
    FName = row.Name.toString();
    FDetails = std::move(row.Details);
    // Values and snapshot start equal, so a save straight after reading flags no column.
    FStored = {FName, FDetails};
    FPersist = true;
}

void TBasicStepItem::Save()
{
    SaveScope save(Store().Work());
    // Marks a new item as loaded, so that its details are written below even if nobody opened
    // them.
    if (!FPersist)
        Load();
    // The row goes first: it gives a new item its ID, under which SaveDetails stores the rest.
    SaveRow();
    if (FLoaded)
        SaveDetails();
    Store().Work().onRollback(this, [this] { FChanged = true; });
    FChanged = false;
}

// Compares with the snapshot, not with FChanged, which cannot tell which value changed. If only
// the name differs, C_NAME is 1 and the other 13 flags are 0, so the update keeps what the server
// holds in those columns. A new column needs its flag both here and in kUpdateItem.
Params TBasicStepItem::ChangedSince(Params values) const
{
    const TItemDetails& was = FStored.Details;
    const TItemDetails& is = FDetails;
    const auto flag = [&](const char* name, bool changed) { values.set(name, changed ? 1 : 0); };
    flag("C_SHIF", was.Shif != is.Shif);
    flag("C_NAME", FStored.Name != FName);
    flag("C_DESCRIPTION", was.Description != is.Description);
    flag("C_VISIBLE", was.Visible != is.Visible);
    flag("C_IS_ACTIVE", was.Active != is.Active);
    flag("C_HOURS", was.ExpectedHours != is.ExpectedHours);
    flag("C_COPY_ON_NEXT", was.CopyOnNextAudit != is.CopyOnNextAudit);
    flag("C_TBD", was.TBD != is.TBD);
    flag("C_TBC", was.TBC != is.TBC);
    flag("C_HIDE_PARAMS", was.HideParams != is.HideParams);
    flag("C_FOR_CLIENT", was.VisibleForClient != is.VisibleForClient);
    flag("C_NAMESPACE_ID", was.NamespaceID != is.NamespaceID);
    flag("C_UID", was.UID != is.UID);
    flag("C_REVISION", was.Revision != is.Revision);
    return values;
}

void TBasicStepItem::SaveRow()
{
    // Checked before an ID is drawn or a rollback handler registered, so a text that is too long
    // leaves the item untouched.
    CheckTextsFit(FDetails.Shif, FName, FDetails.Description);
    if (!FPersist) {
        // Captures the ID as it was before a new one is drawn, usually -1. After a rollback the
        // item is indexed as before and its next save inserts again instead of updating a row that
        // does not exist.
        Store().Work().onRollback(this, [this, id = FID] {
            SetID(id);
            FPersist = false;
        });
    }
    if (FID < 0)
        SetID(Store().NextID("GEN_AUDIT_STEP_ITEMS_ID"));
    const Params values{{"ITEM_ID", FID},
                        {"STEP_ID", StepID()},
                        {"ITEM_TYPE", FItemType},
                        {"SHIF", FDetails.Shif},
                        {"NAME", FName},
                        {"DESCRIPTION", FDetails.Description},
                        {"VISIBLE", FDetails.Visible},
                        {"IS_ACTIVE", FDetails.Active},
                        {"HOURS", FDetails.ExpectedHours},
                        {"COPY_ON_NEXT", FDetails.CopyOnNextAudit},
                        {"TBD", FDetails.TBD},
                        {"TBC", FDetails.TBC},
                        {"HIDE_PARAMS", FDetails.HideParams},
                        {"FOR_CLIENT", FDetails.VisibleForClient},
                        {"NAMESPACE_ID", Value::idOrNull(FDetails.NamespaceID)},
                        {"UID", Value::idOrNull(FDetails.UID)},
                        {"REVISION", Value::idOrNull(FDetails.Revision)}};
    // FPersist, not the ID, chooses the statement: a new item already has its ID at this point.
    if (FPersist)
        Store().Execute(kUpdateItem, ChangedSince(values));
    else
        Store().Execute(kSaveItem, values);
    // The snapshot moves on only after the statement succeeded. If the name went from A to B and
    // the transaction is rolled back, FStored holds A again, so the next save flags the name once
    // more instead of leaving it out.
    Store().Work().onRollback(this, [this, was = std::exchange(FStored, {FName, FDetails})] { FStored = was; });
    FPersist = true;
}

void TBasicStepItem::CopyFrom(TBasicStepItem& source, bool clone)
{
    if (&source == this)
        return;
    source.Load();
    // The target is loaded too, since a later Load would otherwise read its stored details over
    // the copied ones.
    Load();
    FDetails.Shif = source.FDetails.Shif;
    FName = source.FName;
    FDetails.Visible = source.FDetails.Visible;
    FDetails.Active = source.FDetails.Active;
    FDetails.VisibleForClient = source.FDetails.VisibleForClient;
    FDetails.ExpectedHours = source.FDetails.ExpectedHours;
    FDetails.TBD = source.FDetails.TBD;
    FDetails.TBC = source.FDetails.TBC;
    FDetails.HideParams = source.FDetails.HideParams;
    FDetails.NamespaceID = source.FDetails.NamespaceID;
    FDetails.UID = source.FDetails.UID;
    FDetails.Revision = source.FDetails.Revision;
    if (clone) {
        SetID(source.FID);
        FPersist = source.FPersist;
    }
    // CopyDetails may cast the source to its own class, so it runs only when both dynamic types
    // are the same. Between different kinds only the common values are copied.
    if (typeid(*this) == typeid(source))
        CopyDetails(source, clone);
    // A copy always has something to save, whereas a clone stands for the same item and takes over
    // the source's state.
    FChanged = !clone || source.FChanged;
}

void TBasicStepItem::TakeFile(const QString&)
{
    throw Error(tr("An item of this kind cannot be made from a file."));
}

void TBasicStepItem::SaveToXMLDocumentEntry(const TXMLBRMPDocumentType& entry) const
{
    entry.LastID = FID;
    // With the code A1 and no name, ShifName ends in a blank, which trimming removes.
    entry.Name = ShifName().trimmed();
    entry.UID = FDetails.UID;
    entry.Revision = FDetails.Revision;
    entry.Namespace = Namespace();
    entry.Path = Path();
    entry.DocType = FItemType;
}

void TBasicStepItem::SaveToXMLDocument(const xml::Document& document)
{
    // The details must be in memory before WriteDetails puts them into the document.
    Load();
    const TXMLBRMPBaseDocumentType node = GetBaseDocument(document);
    node.No = No();
    node.Code = FDetails.Shif;
    node.Name = FName;
    node.Description = FDetails.Description;
    node.ItemType = FItemType;
    node.Visible = FDetails.Visible;
    node.Active = FDetails.Active;
    node.LastID = FID;
    node.ExpectedHours = FDetails.ExpectedHours;
    node.CopyInNextAudit = FDetails.CopyOnNextAudit;
    node.Path = Path();
    node.Namespace = Namespace();
    node.UID = FDetails.UID;
    node.Revision = FDetails.Revision;
    node.TBD = FDetails.TBD;
    node.TBC = FDetails.TBC;
    node.HideParams = FDetails.HideParams;
    node.VisibleForClient = FDetails.VisibleForClient;
    Activator().SaveToXMLNode(node.Activator());
    WriteDetails(document);
}

void TBasicStepItem::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    // Loads first, so that a later Load does not replace the document's details with the stored
    // ones. The item keeps its own ID and kind; the document's are not taken.
    Load();
    const TXMLBRMPBaseDocumentType node = GetBaseDocument(document);
    FDetails.Shif = node.Code();
    FName = node.Name();
    FDetails.Description = node.Description();
    FDetails.Visible = node.Visible();
    FDetails.Active = node.Active();
    FDetails.ExpectedHours = node.ExpectedHours();
    FDetails.CopyOnNextAudit = node.CopyInNextAudit();
    // The document carries the namespace by name, so the name is turned into an ID of this
    // methodology. This is why the item must be in a tree.
    FDetails.NamespaceID = Method()->Namespaces().Add(node.Namespace());
    // Zero and negative numbers all become -1, the one value that means no UID here.
    FDetails.UID = node.UID() > 0 ? node.UID() : -1;
    FDetails.Revision = node.Revision();
    FDetails.TBD = node.TBD();
    FDetails.TBC = node.TBC();
    FDetails.HideParams = node.HideParams();
    FDetails.VisibleForClient = node.VisibleForClient();
    // The fields above are assigned directly, past Change, so the flag has to be set by hand.
    FChanged = true;
    Activator().LoadFromXMLNode(node.Activator(), import);
    ReadDetails(document, import);
}

void TBasicStepItem::ScanRefs(std::vector<TBasicStepItem*>& refList)
{
    // The list is also the record of visited items, and an item enters it before its references
    // are followed. If A refers to B and B back to A, the second visit to A returns here and the
    // recursion ends.
    if (std::ranges::count(refList, this) > 0)
        return;
    refList.push_back(this);
    // The references are part of the kind's details, so these must be read before
    // ReferencedItemIDs is asked.
    Load();
    for (const qint64 id : ReferencedItemIDs()) {
        // An ID that the methodology does not know is skipped. An item on its own cannot look up
        // others, so it adds only itself.
        if (TBasicStepItem* referenced = FOwner ? Method()->GetStepItem(id) : nullptr)
            referenced->ScanRefs(refList);
    }
}

} // namespace quenley
