/*
 * Reads the tree of sections and papers of one engagement from the database piece by piece and
 * keeps it in memory. A section's own row, its children and its papers are three separate loads,
 * each done at first need and tracked on its own. Queries that need one call the matching check
 * first, and Unload drops the two lists but keeps the row. Parents own their children and papers,
 * so a reference handed out ends when its list is dropped or read again. New sections and papers
 * are written to the database first and then brought into the lists already held.
 */
#include "engagement/model/audit_data_step.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/model/item_classes.h"
#include "engagement/model/new_papers.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/method_store.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"

#include <QDir>

namespace quenley {
namespace {

// Shared by the single-row query and the children's query because Fill reads both results by
// column name. A column that Fill comes to need has to be added here.
#define QUENLEY_STEP_COLUMNS                                                                                           \
    "S.STEP_ID, S.PARENT_ID, S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_DESC, S.STEP_ACTIVE, S.STEP_VISIBLE, "        \
    "S.NAMESPACE_ID, S.HAS_CHILDREN, S.HAS_ITEMS, S.HAS_DISPLAYABLE_CHILDREN, S.HAS_DISPLAYABLE_ITEMS, S.COMPLETED, "  \
    "S.COMPLETED_ON, S.COMPLETED_BY, S.CHECKED, S.CHECKED_ON, S.CHECKED_BY, S.CHECKED_BY_MANAGER, "                    \
    "S.CHECKED_BY_MANAGER_ON, S.CHECKED_BY_MANAGER_BY, S.CHECKED_BY_PARTNER, S.CHECKED_BY_PARTNER_ON, "                \
    "S.CHECKED_BY_PARTNER_BY, S.ACTUAL_ACCESS_LEVEL, S.CAN_SAVE, S.ACT_IS_ACTIVE, S.ACT_IS_VISIBLE "

// With the activation rules switched off, the displayable counts take in what they hide.
const Macros kAllSteps{{"steps", "VIEW_USER_AUDIT_STEPS"}};
const Macros kActivatedSteps{{"steps", "VIEW_USER_AUDIT_STEPS_ACT"}};

const Sql kStepRow{"select " QUENLEY_STEP_COLUMNS "from &steps S where S.STEP_ID = :STEP_ID and S.AUDIT_ID = :AUDIT_ID",
                   {kAllSteps, kActivatedSteps}};
// The children's views start from the parent's links: the section views would evaluate their joins for every section
// of the engagement before a join with the links could narrow them.
const Macros kAllChildren{{"steps", "VIEW_USER_AUDIT_CHILD_STEPS"}};
const Macros kActivatedChildren{{"steps", "VIEW_USER_AUDIT_CHILD_STEPS_ACT"}};
// STEP_ID closes the sort order, so sections with equal number, code and name still come in a
// fixed order, which Child and IndexOf count by.
const Sql kChildren{"select " QUENLEY_STEP_COLUMNS
                    "from &steps S where S.PARENT_ID = :STEP_ID and S.AUDIT_ID = :AUDIT_ID "
                    "order by S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_ID",
                    {kAllChildren, kActivatedChildren}};
#undef QUENLEY_STEP_COLUMNS

// The activation results come along as columns here; unlike the sections, papers are read through
// the same view whether or not the rules are switched off.
const Sql kItems{
    "select ITEM_ID, ITEM_TYPE, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_ACTIVE, ITEM_VISIBLE, "
    "ITEM_TBC, ITEM_TBD, ITEM_HIDE_PARAMS, NAMESPACE_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, "
    "CHECKED_ON, CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, "
    "CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY, ACTUAL_ACCESS_LEVEL, CAN_SAVE, "
    "HAS_COMMENT, FOLDER_ID, ATTACHMENTS_COUNT, DOCUMENT_NUMBER, DOCUMENT_SCORE, ACT_IS_ACTIVE, "
    "ACT_IS_VISIBLE, ITEM_EXPECTED_DURATION from VIEW_USER_AUDIT_STEP_ITEMS_NC where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID "
    "order by ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_ID"};

// The first mark on a section inserts its row and later ones update it. A flag and its time are
// written by one statement, so they cannot part.
const Sql kStoreMark{"update or insert into VIEW_USER_AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, %mark%, %mark%_ON) "
                     "values (:STEP_ID, :AUDIT_ID, :FLAG, :MARKED_ON) matching (STEP_ID, AUDIT_ID)",
                     ReviewMarkVariants()};

const Sql kAddStep{"execute procedure ADD_AS_STEP(:AUDIT_ID, :STEP_ID, :STEP_SHIF, :STEP_NAME, -1, :PARENT_ID, 1, 1, "
                   ":STEP_DESC, :NAMESPACE_ID, :STEP_UID, :STEP_REV)"};

template <class List>
auto& At(List& list, int index)
{
    // A list of three takes 0 to 2; -1 and 3 raise. The test for negatives has to come before the
    // cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= int(list.size()))
        throw std::out_of_range("The index is outside the list.");
    return *list[size_t(index)];
}

TAuditDataStep::TPopupMenuFactory& MenuFactory()
{
    // Made at the first call, so a registration that runs during static initialisation finds it
    // ready, whatever the order of the source files.
    static TAuditDataStep::TPopupMenuFactory factory;
    return factory;
}

} // namespace

void TAuditDataStep::RegisterPopupMenu(TPopupMenuFactory factory)
{
    MenuFactory() = std::move(factory);
}

QMenu* TAuditDataStep::PopupMenu()
{
    // Built once per section. While no factory is registered the answer is null and nothing is
    // remembered, so a later call tries again; registering another factory does not replace menus
    // already built.
    if (!FPopupMenu && MenuFactory())
        FPopupMenu = MenuFactory()(*this);
    return FPopupMenu.get();
}

TAuditDataStep::TAuditDataStep(IAuditDataMethod& method, TAuditDataStep* parent, qint64 id)
    : TAuditDataElementBase(method, id), FParent(parent), FIsRoot(!parent)
{
    // Having no parent object makes a section the root only provisionally: Load decides it again
    // by PARENT_ID.
    if (FIsRoot)
        FActive = FVisible = FIsActive = FIsVisible = true;
}

TAuditDataStep::~TAuditDataStep()
{
    // Those who listen hear that the section goes, not of every paper that goes with it.
    FItemsListeners.reset();
}

// Climbs the parent objects, not the database: a section made without a parent returns itself,
// even if its row names one.
TAuditDataStep& TAuditDataStep::Root()
{
    return FParent ? FParent->Root() : *this;
}

QString TAuditDataStep::ShifName() const
{
    return FShif.isEmpty() ? FName : FShif + ' ' + FName;
}

// For a root "Audit" with the child "1 Cash" and its child "2 Bank", the last gives "/Audit/1
// Cash/2 Bank" with the root and "/1 Cash/2 Bank" without. The root alone then gives an empty
// string.
QString TAuditDataStep::Path(bool includeRoot)
{
    if (!FParent)
        return includeRoot ? '/' + ShifName() : QString();
    return FParent->Path(includeRoot) + '/' + ShifName();
}

TAuditAccessLevel TAuditDataStep::AccessPermissions()
{
    // Both the level and the marks come from the row, so it has to be there before they are
    // combined.
    CheckRowLoaded();
    return EffectiveAccess(AccessLevel(), FMarks, CurrentEmployeeID());
}

SqlText TAuditDataStep::StepsView() const
{
    return kStepRow.with(FMethod.DisabledActivators() ? kAllSteps : kActivatedSteps);
}

// Marks the row as loaded, which spares children listed by their parent a query each. The
// effective flags are left to the caller, who derives them once everything here is set.
void TAuditDataStep::Fill(const Query& row)
{
    FShif = row["STEP_SHIF"].toString();
    FName = row["STEP_NAME"].toString();
    FDescription = row["STEP_DESC"].toString();
    FNo = row["STEP_NO"].toInt();
    FActive = row["STEP_ACTIVE"].toBool();
    FVisible = row["STEP_VISIBLE"].toBool();
    FHasChildren = row["HAS_CHILDREN"].toBool();
    FHasItems = row["HAS_ITEMS"].toBool();
    FHasDisplayableChildren = row["HAS_DISPLAYABLE_CHILDREN"].toBool();
    FHasDisplayableItems = row["HAS_DISPLAYABLE_ITEMS"].toBool();
    FRowLoaded = true;
    ReadMarks(row);
    ReadAccess(row, aalDenied);
    FActIsActive = row["ACT_IS_ACTIVE"].toBool();
    FActIsVisible = row["ACT_IS_VISIBLE"].toBool();
}

void TAuditDataStep::Load()
{
    const WaitCursor wait;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    Query row = read.query(StepsView(), {{"STEP_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}});
    // A section that the user may not see stays empty; it is not asked for again.
    FRowLoaded = true;
    if (!row.next())
        return;
    Fill(row);
    FNameSpaceID = row["NAMESPACE_ID"].isNull() ? 0 : row["NAMESPACE_ID"].toInt64();
    FIsRoot = row["PARENT_ID"].isNull();
    // The root counts as active and visible whatever its row says. This has to precede
    // DeriveEffectiveFlags, which would otherwise start from the row's values.
    if (FIsRoot)
        FActIsActive = FActIsVisible = true;
    DeriveEffectiveFlags();
}

void TAuditDataStep::CheckRowLoaded()
{
    if (!FRowLoaded)
        Load();
}

int TAuditDataStep::Count()
{
    CheckChildrenLoaded();
    return int(FChildren->size());
}

int TAuditDataStep::ItemCount()
{
    CheckItemsLoaded();
    return int(FItems->size());
}

bool TAuditDataStep::HasChildren()
{
    // A list already read is more recent than the row's flag, so it decides; without one the flag
    // answers and the children stay unread.
    if (FChildren)
        return !FChildren->empty();
    CheckRowLoaded();
    return FHasChildren;
}

bool TAuditDataStep::HasItems()
{
    if (FItems)
        return !FItems->empty();
    CheckRowLoaded();
    return FHasItems;
}

bool TAuditDataStep::HasDisplayableChildren()
{
    CheckRowLoaded();
    return FHasDisplayableChildren;
}

bool TAuditDataStep::HasDisplayableItems()
{
    CheckRowLoaded();
    return FHasDisplayableItems;
}

void TAuditDataStep::CheckChildrenLoaded()
{
    if (FChildren)
        return;
    const WaitCursor wait;
    // A null FChildren means not read yet, an empty list means no children. The list is filled
    // aside and assigned last, so a failed read leaves null and the next call tries again.
    auto children = std::make_unique<std::vector<std::unique_ptr<TAuditDataStep>>>();
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const bool all = FMethod.DisabledActivators();
    for (const Query& row : read.query(kChildren.with(all ? kAllChildren : kActivatedChildren),
                                       {{"STEP_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}})) {
        auto child = std::make_unique<TAuditDataStep>(FMethod, this, row["STEP_ID"].toInt64());
        child->Fill(row);
        child->DeriveEffectiveFlags();
        children->push_back(std::move(child));
    }
    FChildren = std::move(children);
}

TAuditDataStep& TAuditDataStep::Child(int index)
{
    CheckChildrenLoaded();
    return At(*FChildren, index);
}

int TAuditDataStep::IndexOf(const TAuditDataStep& step)
{
    // Compares objects, not keys: a second object for the same section gives -1.
    CheckChildrenLoaded();
    for (size_t i = 0; i < FChildren->size(); ++i)
        if ((*FChildren)[i].get() == &step)
            return int(i);
    return -1;
}

// With `forceLoad` the papers are read again and the former objects are freed, so references from
// Item end here. The new list is complete before the old one goes; if reading fails, the old
// papers stay and no listener is told anything.
void TAuditDataStep::CheckItemsLoaded(bool forceLoad)
{
    if (FItems && !forceLoad)
        return;
    const WaitCursor wait;
    auto items = std::make_unique<std::vector<std::unique_ptr<TAuditDataItem>>>();
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const Query& row : read.query(kItems, {{"STEP_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}})) {
        auto item = TAuditDataItemClasses::CreateDataItem(FMethod, FID, row["ITEM_ID"].toInt64(),
                                                          row["ITEM_TYPE"].toString(), false);
        item->Fill(row);
        // The size before the append is the paper's index: the first gets 0, the second 1.
        item->SetNo(int(items->size()));
        items->push_back(std::move(item));
    }
    DropItems();
    FItems = std::move(items);
    // Announced only after the list is in place, so a listener that asks for Item(i) gets the new
    // paper and starts no second read.
    if (FItemsListeners)
        for (int i = 0; i < int(FItems->size()); ++i)
            FItemsListeners->NotifyItems(leChildAdd, i);
}

void TAuditDataStep::DropItems()
{
    // Goes from the last to the first, so the indexes still to come stay right for a listener that
    // removes its rows one by one: three papers give 2, 1, 0. The papers themselves still exist
    // meanwhile.
    if (FItems && FItemsListeners)
        for (int i = int(FItems->size()) - 1; i >= 0; --i)
            FItemsListeners->NotifyItems(leChildRemove, i);
    FItems.reset();
}

// The listeners' object is made on first request. Papers loaded before that are not announced
// afterwards, so a newcomer has to take in the present list itself.
TVelListeners& TAuditDataStep::ItemsListeners()
{
    if (!FItemsListeners)
        FItemsListeners = std::make_unique<TVelListeners>(nullptr);
    return *FItemsListeners;
}

TAuditDataItem& TAuditDataStep::Item(int index)
{
    CheckItemsLoaded();
    return At(*FItems, index);
}

int TAuditDataStep::IndexOfItem(const TAuditDataItem& item)
{
    CheckItemsLoaded();
    for (size_t i = 0; i < FItems->size(); ++i)
        if ((*FItems)[i].get() == &item)
            return int(i);
    return -1;
}

void TAuditDataStep::Unload()
{
    // Frees the whole subtree below. The row stays loaded, so HasChildren and HasItems go back to
    // its flags.
    FChildren.reset();
    DropItems();
}

void TAuditDataStep::UnloadItems()
{
    DropItems();
}

const Sql& TAuditDataStep::MarkStatement() const
{
    return kStoreMark;
}

const char* TAuditDataStep::KeyColumn() const
{
    return "STEP_ID";
}

qint64 TAuditDataStep::AddChildStep(const TStepDetails& details)
{
    // A missing right is answered with -1 and no exception, so callers have to look at the result.
    if (!FMethod.CanEditMethod() || !CanEditAt(AccessPermissions()))
        return -1;
    FMethod.CheckEditCompleted();
    qint64 id = -1;
    {
        // The block ends the writing transaction before the new child's Load reads the row through
        // a transaction of its own.
        Transaction transaction(VelDM->cnVel);
        SaveScope save(transaction);
        // Past a key that a section of the copy has, which a server restarted without its last generator steps on
        // disk gives out again.
        id = TMethodStore::NewAuditID(transaction, "GEN_AUDIT_STEPS_ID", FMethod.AuditID());
        // A negative identifier or revision stands for none and is stored as null.
        transaction.execute(kAddStep, {{"AUDIT_ID", FMethod.AuditID()},
                                       {"STEP_ID", id},
                                       {"STEP_SHIF", details.Shif},
                                       {"STEP_NAME", details.Name},
                                       {"PARENT_ID", FID},
                                       {"STEP_DESC", Value::textOrNull(details.Description)},
                                       {"NAMESPACE_ID", Value::idOrNull(details.NameSpaceID)},
                                       {"STEP_UID", details.UID < 0 ? Value() : Value(details.UID)},
                                       {"STEP_REV", details.Revision < 0 ? Value() : Value(details.Revision)}});
    }
    // Set by hand, as the section's own row is not read again here.
    FHasChildren = FHasDisplayableChildren = true;
    // A list not read yet stays so and will include the new section when it is. One already read
    // gets it at the end, and the sort order applies only at the next reading.
    if (FChildren) {
        auto child = std::make_unique<TAuditDataStep>(FMethod, this, id);
        child->Load();
        FChildren->push_back(std::move(child));
    }
    return id;
}

void TAuditDataStep::SaveFilesToFolder(const QString& folder)
{
    if (!FACL.CanSave)
        throw Error(tr("You have no permission to perform this action."));
    const WaitCursor wait;
    const QString target = makeFolder(folder);
    CheckItemsLoaded();
    for (const auto& item : *FItems) {
        // Only what the user may open and save leaves the engagement.
        if (item->AccessLevel() <= aalDenied || !item->ACL().CanSave)
            continue;
        // Contents are read, written and released paper by paper, so a large section does not hold
        // them all at once.
        item->CheckLoaded();
        item->SaveToFile(QDir(target).filePath(safeFileName(item->GetDefaultFileName())));
        item->Unload();
    }
    CheckChildrenLoaded();
    // Each child gets a folder named after its code and name inside this one, so the folders on
    // disk repeat the tree.
    for (const auto& child : *FChildren)
        child->SaveFilesToFolder(QDir(target).filePath(safeFileName(child->ShifName())));
}

void TAuditDataStep::LoadLinkTemplateData()
{
    ExchangeLinkTemplateData(true);
}

void TAuditDataStep::SaveLinkTemplateData()
{
    ExchangeLinkTemplateData(false);
}

// Runs through the section and everything below it and leaves loaded only what was loaded before.
// The access test returns ahead of the recursion, so a section that fails it is skipped together
// with its whole subtree.
void TAuditDataStep::ExchangeLinkTemplateData(bool load)
{
    CheckRowLoaded();
    // Taking data in changes the engagement; writing them out only reads it.
    if (AccessLevel() <= (load ? aalRead : aalDenied))
        return;
    const WaitCursor wait;
    const bool itemsWereLoaded = ItemsLoaded();
    CheckItemsLoaded();
    for (const auto& item : *FItems) {
        auto* link = dynamic_cast<IAuditDataTemplateDataLink*>(item.get());
        if (!link)
            continue;
        const bool wasLoaded = item->Loaded();
        item->CheckLoaded();
        if (load)
            link->LoadTemplateData();
        else
            link->SaveTemplateData();
        // Needed only when the list itself stays; otherwise UnloadItems below frees the paper
        // along with the list.
        if (!wasLoaded && itemsWereLoaded)
            item->Unload();
    }
    if (!itemsWereLoaded)
        UnloadItems();
    const bool childrenWereLoaded = ChildrenLoaded();
    CheckChildrenLoaded();
    for (const auto& child : *FChildren)
        child->ExchangeLinkTemplateData(load);
    if (!childrenWereLoaded)
        FChildren.reset();
}

qint64 TAuditDataStep::Added(qint64 itemID)
{
    // The forced reading brings the new paper in at its sorted place, but replaces all paper
    // objects of the section.
    CheckItemsLoaded(true);
    // The flag can only rise here: one paper both visible and active is enough, and a flag already
    // set is kept.
    for (const auto& item : *FItems)
        FHasDisplayableItems = FHasDisplayableItems || (item->Visible() && item->Active());
    return itemID;
}

qint64 TAuditDataStep::NewItem(const QString& itemType)
{
    return Added(CreateNewPaper(FMethod, FID, itemType));
}

qint64 TAuditDataStep::AddFromFile(const QString& fileName, bool createLink)
{
    // The paper is created before Added runs, so the reading there can find it; its key is passed
    // through to the caller.
    return Added(CreatePaperFromFile(FMethod, FID, fileName, createLink));
}

} // namespace quenley
