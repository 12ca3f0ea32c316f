/*
 * Implements the root of a methodology, or of an engagement's copy of one, and the functions that
 * open, create and delete methodologies. The root owns the store through which its statements run,
 * the reference lists, and parameters and a description that are read on first use. It also
 * indexes the items in memory by ID, while searches by UID and namespace go to the database. Save
 * writes sections, parameters and lists as one save, and destroying the object rolls back whatever
 * is uncommitted.
 */
#include "methodology/model/root/audit_method.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "methodology/model/root/parameters.h"
#include "methodology/model/tree/stored_rows.h"
#include "platform/system/collation.h"
#include "platform/widgets/busy.h"

#include <algorithm>

namespace quenley {
namespace {

const Sql kMethodDescription{"select METHOD_DESCRIPTION from %tm%AUDIT_STEPS where STEP_ID = :STEP_ID %and_audit%",
                             BothModes()};
const Sql kSetMethodDescription{
    "update %tm%AUDIT_STEPS set METHOD_DESCRIPTION = :HTML where STEP_ID = :STEP_ID %and_audit%", BothModes()};

// The macro ends in a column name that the text completes, as in "where METHOD_ID = :ROOT_ID". "is
// not distinct from" also matches a null namespace with a null one, which "=" would not.
const Sql kFindItem{
    "select first 1 ITEM_ID from &items = :ROOT_ID and ITEM_UID = :UID and NAMESPACE is not distinct from :NAMESPACE",
    BothModes({{"items", "VIEW_AUDIT_STEP_ITEMS_MT_NS where METHOD_ID"}},
              {{"items", "VIEW_USER_AUDIT_STEP_ITEMS_NS where AUDIT_ID"}})};
const Sql kFindStep{
    "select first 1 STEP_ID from &steps = :ROOT_ID and STEP_UID = :UID and NAMESPACE is not distinct from :NAMESPACE",
    BothModes({{"steps", "VIEW_AUDIT_STEPS_MT_NS where METHOD_ID"}},
              {{"steps", "VIEW_USER_AS_AUDIT_STEPS_NS where AUDIT_ID"}})};

const Sql kIsMethod{"select 1 from AUDIT_STRUCTURES where STRUCTURE_ID = :ID"};
// The root is the one section of the copy that has no parent.
const Sql kEngagementRoot{"select STEP_ID from VIEW_USER_AS_AUDIT_STEPS where AUDIT_ID = :ID and PARENT_ID is null"};
const Sql kDeleteMethod{"execute procedure DELETE_METHOD(:ID)"};

qint64 FindByText(const TAuditMethod& method, const Sql& search, qint64 uid, const QString& namespaceText)
{
    // A UID below 1 identifies nothing, such as the -1 that a package holds for an item that could
    // not be found, so no query is run.
    if (uid < 1)
        return -1;
    return method.Store().Scalar(search, {{"UID", uid}, {"NAMESPACE", Value::textOrNull(namespaceText)}}).toId();
}

qint64 FindByID(const TAuditMethod& method, const Sql& search, qint64 uid, qint64 namespaceID)
{
    // Here -1 stands for the methodology's own namespace, not for a missing one.
    const qint64 id = namespaceID == -1 ? method.NameSpaceID() : namespaceID;
    const QString text = method.Method()->Namespaces().GetNamespace(id);
    // Only namespace 0 may have an empty text. If namespace 7 has none, the result is -1, as a
    // search with empty text could match an item of no namespace.
    return id != 0 && text.isEmpty() ? -1 : FindByText(method, search, uid, text);
}

} // namespace

// The order matters: the base class gets its ID first, drawn anew if `id` is negative, the store
// is then made for that ID, and the namespaces use the store's transaction.
TAuditMethod::TAuditMethod(qint64 id, qint64 auditID)
    : TStepNode(*this, nullptr, id < 0 ? TMethodStore::NewRootID() : id),
      FStore(std::make_unique<TMethodStore>(auditID, ID())),
      FNamespaces(FStore->Work())
{
    if (id < 0)
        FStore->CheckNewID("GEN_AUDIT_STEPS_ID", ID());
    // A list for which CreateReferenceList returns null gets no entry, and SystemItem then returns
    // null for it.
    for (const TReferenceList list : AllReferenceLists()) {
        if (std::unique_ptr<IAuditStructMethodItem> item = CreateReferenceList(list, *this))
            FSystemItems[list] = std::move(item);
    }
}

TAuditMethod::~TAuditMethod()
{
    // Rolled back first, while the members that a rollback handler resets, such as
    // FMethodDescription, still exist. The lists, which were created with a reference to this
    // object, go next.
    FStore->Work().rollback();
    FSystemItems.clear();
    Unload();
}

TAuditParameters& TAuditMethod::Parameters()
{
    if (!FParameters) {
        // Kept only after Load succeeds. If it throws, FParameters stays empty and the next call
        // tries again.
        auto parameters = std::make_unique<TAuditParameters>(*this);
        parameters->Load();
        FParameters = std::move(parameters);
    }
    return *FParameters;
}

const QString& TAuditMethod::MethodDescription()
{
    if (!FMethodDescription)
        FMethodDescription = Store().Scalar(kMethodDescription, {{"STEP_ID", ID()}}).toString();
    return *FMethodDescription;
}

void TAuditMethod::SetMethodDescription(const QString& html)
{
    // The comparison reads the stored text if it is not yet in memory, and an unchanged text
    // writes nothing.
    if (html == MethodDescription())
        return;
    // A methodology that a colleague deleted meanwhile is not said to keep the text.
    Store().ExecuteOnRow(kSetMethodDescription, {{"STEP_ID", ID()}, {"HTML", Value::textOrNull(html)}});
    // If the surrounding save is undone, the cached text is forgotten and the next call reads what
    // is really stored.
    Store().Work().onRollback(this, [this] { FMethodDescription.reset(); });
    FMethodDescription = html;
}

std::vector<IAuditStructMethodItem*> TAuditMethod::SystemItems() const
{
    std::vector<IAuditStructMethodItem*> items;
    for (const auto& [list, item] : FSystemItems)
        items.push_back(item.get());
    // Sorted by displayed name under the collation rules, since the map's own order follows the
    // list's key.
    std::ranges::sort(items, {}, [](const IAuditStructMethodItem* item) { return collationKey(item->GetName()); });
    return items;
}

IAuditStructMethodItem* TAuditMethod::SystemItem(TReferenceList list) const
{
    const auto found = FSystemItems.find(list);
    return found == FSystemItems.end() ? nullptr : found->second.get();
}

void TAuditMethod::LoadMethod(bool loadDetails)
{
    const WaitCursor wait;
    LoadAll(loadDetails);
}

void TAuditMethod::Save()
{
    const WaitCursor wait;
    SaveScope save(Store().Work());
    TStepNode::Save();
    // Parameters that were never asked for were not loaded, so there is nothing of them to save.
    if (FParameters)
        FParameters->Save();
    const std::vector<IAuditStructMethodItem*> lists = SystemItems();
    std::for_each(lists.rbegin(), lists.rend(), std::mem_fn(&IAuditStructMethodItem::Save));
}

void TAuditMethod::CheckAccess()
{
    // Namespace 0 needs no registration and is open to everyone.
    if (NameSpaceID() == 0)
        return;
    // The engagement manager knows the namespaces that this installation may open.
    const bool known = HasModule<IAuditDataMethods>() ? AuditApp->Audits().IsNamespaceRegistered(NameSpaceID())
                                                      : FNamespaces.All().contains(NameSpaceID());
    if (!known)
        throw Error(tr("No access to method"));
}

// Looks only among the items in memory and never loads one, so null does not mean that the item is
// not stored.
TBasicStepItem* TAuditMethod::GetStepItem(qint64 id) const
{
    const auto found = FStepItems.find(id);
    return found == FStepItems.end() ? nullptr : found->second;
}

void TAuditMethod::AddStepItem(qint64 id, TBasicStepItem& item)
{
    // emplace leaves an existing entry alone, so the first item stays registered when a second one
    // with its ID is refused.
    if (!FStepItems.emplace(id, &item).second)
        throw Error(tr("Duplicates not allowed"));
}

qint64 TAuditMethod::FindItemID(qint64 uid, qint64 namespaceID) const
{
    return FindByID(*this, kFindItem, uid, namespaceID);
}

qint64 TAuditMethod::FindStepID(qint64 uid, qint64 namespaceID) const
{
    return FindByID(*this, kFindStep, uid, namespaceID);
}

// Takes the namespace's text as it comes from a package, without the lookup by namespace ID that
// FindItemID does.
qint64 TAuditMethod::FindItemIDNS(qint64 uid, const QString& namespaceText) const
{
    return FindByText(*this, kFindItem, uid, namespaceText);
}

qint64 TAuditMethod::FindStepIDNS(qint64 uid, const QString& namespaceText) const
{
    return FindByText(*this, kFindStep, uid, namespaceText);
}

std::unique_ptr<TAuditMethod> TAuditStructMethods::Open(qint64 id, qint64 auditID)
{
    std::unique_ptr<TAuditMethod> method(new TAuditMethod(id, auditID));
    // Null when the row cannot be loaded; the half-opened methodology is then destroyed on return.
    return method->LoadRow() ? std::move(method) : nullptr;
}

std::unique_ptr<TAuditMethod> TAuditStructMethods::GetMethod(qint64 id)
{
    // Checked before Open, whose constructor would take a negative ID as a request for a new root
    // key.
    return VelDM->fdtVel.row(kIsMethod, {{"ID", id}}) ? Open(id, -1) : nullptr;
}

std::unique_ptr<TAuditMethod> TAuditStructMethods::GetEngagementMethod(qint64 auditID)
{
    const Value root = VelDM->fdtVel.scalar(kEngagementRoot, {{"ID", auditID}});
    // An engagement without a root section gives null here.
    return root.isNull() ? nullptr : Open(root.toInt64(), auditID);
}

TVelListeners& TAuditStructMethods::Listeners()
{
    // Created on the first call and shared by all callers until the program ends.
    static TVelListeners listeners(nullptr);
    // The windows have gone by the time it goes.
    listeners.NotifyOnFree = false;
    return listeners;
}

qint64 TAuditStructMethods::NewMethod(const QString& shif, const QString& name, const QString& description)
{
    // The first -1 has a new root key drawn, and the second says that this is no engagement's
    // copy.
    TAuditMethod method(-1, -1);
    method.SetRow({{shif, name, description}});
    return method.ID();
}

void TAuditStructMethods::DeleteMethod(qint64 id)
{
    const WaitCursor wait;
    // The store exists just for this statement, which commits at once because no SaveScope
    // surrounds it.
    TMethodStore(-1, id).Work().execute(kDeleteMethod, {{"ID", id}});
}

} // namespace quenley
