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

const Sql kPlaceAccess{"select I.ACTUAL_ACCESS_LEVEL as ITEM_LEVEL, S.ACTUAL_ACCESS_LEVEL as STEP_LEVEL"
                       " from VIEW_USER_AUDIT_STEP_ITEMS_NC I"
                       " join VIEW_USER_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID"
                       " where I.AUDIT_ID = :AUDIT_ID and I.ITEM_ID = :ITEM_ID"};

} // namespace

TBasicStepItem::TBasicStepItem(const TStepItemPlace& place, QString itemType)
    : FOwner(place.Owner),
      FOwnStore(place.Owner ? nullptr : std::make_unique<TMethodStore>(place.AuditID, -1)),
      FOwnerID(place.StepID),
      FID(place.ItemID),
      FItemType(std::move(itemType)),
      FPersist(place.ItemID > 0)
{
}

TBasicStepItem::~TBasicStepItem()
{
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
    return Method() ? Method()->StepAccess().ItemLevel(FID) : aalController;
}

bool TBasicStepItem::MayChange() const
{
    if (FOwner)
        return CanEditAt(AccessLevel()) && CanEditAt(FOwner->AccessLevel());
    if (!Store().IsEngagement())
        return CanEditAt(LibraryAccess());
    if (!FPersist || !EngagementAccessChecked())
        return true;
    const std::optional<Record> row =
        Store().Work().row(kPlaceAccess, {{"AUDIT_ID", Store().AuditID()}, {"ITEM_ID", FID}});
    return row && CanEditAt(StoredAccessLevel((*row)["ITEM_LEVEL"].toInt())) &&
           CanEditAt(StoredAccessLevel((*row)["STEP_LEVEL"].toInt()));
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
    return FListed ? FOwner->Items().IndexOf(*this) : -1;
}

QString TBasicStepItem::Path(bool includeRoot) const
{
    return FOwner ? FOwner->Path(includeRoot) : QString();
}

QString TBasicStepItem::Namespace() const
{
    return FOwner ? Method()->Namespaces().GetNamespace(FNamespaceID) : QString();
}

void TBasicStepItem::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    if (!FPersist)
        return Change(FVisible, value);
    SaveScope save(Store().Work());
    Store().Work().onRollback(this, [this, value] { FVisible = !value; });
    FVisible = value;
    SaveRow();
}

void TBasicStepItem::SetListed(bool listed)
{
    if (FID >= 0 && listed && !FListed)
        Method()->AddStepItem(FID, *this);
    if (FID >= 0 && !listed && FListed)
        Method()->RemoveStepItem(FID);
    FListed = listed;
}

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
    const bool changed = FChanged;
    if (FPersist)
        LoadDetails();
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
    if (std::optional<TStoredItem> row = TStoredRows::ItemRow(Store(), FID))
        ReadRow(std::move(*row));
    Unload();
    Load();
}

void TBasicStepItem::ReadRow(TStoredItem&& row)
{
    FOwnerID = row.StepID;
    FShif = std::move(row.Shif);
    FName = row.Name.toString();
    FDescription = std::move(row.Description);
    FVisible = row.Visible;
    FActive = row.Active;
    FExpectedHours = row.ExpectedHours;
    FCopyOnNextAudit = row.CopyOnNextAudit;
    FTBD = row.TBD;
    FTBC = row.TBC;
    FHideParams = row.HideParams;
    FVisibleForClient = row.VisibleForClient;
    FNamespaceID = row.NamespaceID;
    FUID = row.UID;
    FRevision = row.Revision;
    FPersist = true;
}

void TBasicStepItem::Save()
{
    SaveScope save(Store().Work());
    if (!FPersist)
        Load();
    SaveRow();
    if (FLoaded)
        SaveDetails();
    Store().Work().onRollback(this, [this] { FChanged = true; });
    FChanged = false;
}

void TBasicStepItem::SaveRow()
{
    if (!FPersist) {
        Store().Work().onRollback(this, [this, id = FID] {
            SetID(id);
            FPersist = false;
        });
    }
    if (FID < 0)
        SetID(Store().NextID("GEN_AUDIT_STEP_ITEMS_ID"));
    Store().Execute(kSaveItem, {{"ITEM_ID", FID},
                                {"STEP_ID", StepID()},
                                {"ITEM_TYPE", FItemType},
                                {"SHIF", FShif},
                                {"NAME", FName},
                                {"DESCRIPTION", FDescription},
                                {"VISIBLE", FVisible},
                                {"IS_ACTIVE", FActive},
                                {"HOURS", FExpectedHours},
                                {"COPY_ON_NEXT", FCopyOnNextAudit},
                                {"TBD", FTBD},
                                {"TBC", FTBC},
                                {"HIDE_PARAMS", FHideParams},
                                {"FOR_CLIENT", FVisibleForClient},
                                {"NAMESPACE_ID", Value::idOrNull(FNamespaceID)},
                                {"UID", Value::idOrNull(FUID)},
                                {"REVISION", Value::idOrNull(FRevision)}});
    FPersist = true;
}

void TBasicStepItem::CopyFrom(TBasicStepItem& source, bool clone)
{
    if (&source == this)
        return;
    source.Load();
    Load();
    FShif = source.FShif;
    FName = source.FName;
    FVisible = source.FVisible;
    FActive = source.FActive;
    FVisibleForClient = source.FVisibleForClient;
    FExpectedHours = source.FExpectedHours;
    FTBD = source.FTBD;
    FTBC = source.FTBC;
    FHideParams = source.FHideParams;
    FNamespaceID = source.FNamespaceID;
    FUID = source.FUID;
    FRevision = source.FRevision;
    if (clone) {
        SetID(source.FID);
        FPersist = source.FPersist;
    }
    if (typeid(*this) == typeid(source))
        CopyDetails(source, clone);
    FChanged = !clone || source.FChanged;
}

void TBasicStepItem::TakeFile(const QString&)
{
    throw Error(tr("An item of this kind cannot be made from a file."));
}

void TBasicStepItem::SaveToXMLDocumentEntry(const TXMLBRMPDocumentType& entry) const
{
    entry.LastID = FID;
    entry.Name = ShifName().trimmed();
    entry.UID = FUID;
    entry.Revision = FRevision;
    entry.Namespace = Namespace();
    entry.Path = Path();
    entry.DocType = FItemType;
}

void TBasicStepItem::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    const TXMLBRMPBaseDocumentType node = GetBaseDocument(document);
    node.No = No();
    node.Code = FShif;
    node.Name = FName;
    node.Description = FDescription;
    node.ItemType = FItemType;
    node.Visible = FVisible;
    node.Active = FActive;
    node.LastID = FID;
    node.ExpectedHours = FExpectedHours;
    node.CopyInNextAudit = FCopyOnNextAudit;
    node.Path = Path();
    node.Namespace = Namespace();
    node.UID = FUID;
    node.Revision = FRevision;
    node.TBD = FTBD;
    node.TBC = FTBC;
    node.HideParams = FHideParams;
    node.VisibleForClient = FVisibleForClient;
    Activator().SaveToXMLNode(node.Activator());
    WriteDetails(document);
}

void TBasicStepItem::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    const TXMLBRMPBaseDocumentType node = GetBaseDocument(document);
    FShif = node.Code();
    FName = node.Name();
    FDescription = node.Description();
    FVisible = node.Visible();
    FActive = node.Active();
    FExpectedHours = node.ExpectedHours();
    FCopyOnNextAudit = node.CopyInNextAudit();
    FNamespaceID = Method()->Namespaces().Add(node.Namespace());
    FUID = node.UID() > 0 ? node.UID() : -1;
    FRevision = node.Revision();
    FTBD = node.TBD();
    FTBC = node.TBC();
    FHideParams = node.HideParams();
    FVisibleForClient = node.VisibleForClient();
    FChanged = true;
    Activator().LoadFromXMLNode(node.Activator(), import);
    ReadDetails(document, import);
}

void TBasicStepItem::ScanRefs(std::vector<TBasicStepItem*>& refList)
{
    if (std::ranges::count(refList, this) > 0)
        return;
    refList.push_back(this);
    Load();
    for (const qint64 id : ReferencedItemIDs()) {
        if (TBasicStepItem* referenced = FOwner ? Method()->GetStepItem(id) : nullptr)
            referenced->ScanRefs(refList);
    }
}

} // namespace quenley
