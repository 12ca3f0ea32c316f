/*
 * Keeps a tree of sections that are made from stored rows on demand, and writes changes back with
 * rollback callbacks that restore the memory. Reading runs from Fetch, which groups rows by the
 * section that holds them, to Fill, which attaches one section's share in sorted order and sets
 * FLoaded. Changed texts and flags pass through StoreRow to SaveCurrent, which writes FRow as it
 * then stands. Adding and moving load the receiving section first, because a later Fill would
 * append its stored rows to a list that already has the newcomer. Removing deletes the row before
 * the object leaves its list.
 */
#include "methodology/model/tree/step_node.h"

#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/model/tree/stored_rows.h"
#include "platform/data/field.h"
#include "platform/widgets/busy.h"

#include <QCoreApplication>

#include <unordered_map>

namespace quenley {
namespace {

// CHANGED_COLUMNS: what a stored row takes of the values, null for all of them (bits as ChangedColumns gives them).
// STORED: the section was read from the database or stored since, so a row that is not there any more is not added
// again but refused as a change at the same moment.
const Sql kSaveStep{"execute procedure UPDATE_%as%STEP_MD(%audit_value% :STEP_ID, :SHIF, :NAME, :STEP_NO, :PARENT_ID,"
                    " :VISIBLE, :IS_ACTIVE, :DESCRIPTION, :NAMESPACE_ID, :UID, :REVISION, :CHANGED_COLUMNS, :STORED)",
                    BothModes()};
const Sql kPlaceStep{"update %tm%AUDIT_STEPS set STEP_NO = :STEP_NO"
                     " where STEP_ID = :STEP_ID and STEP_NO is distinct from :STEP_NO %and_audit%",
                     BothModes()};
const Sql kMoveStep{"execute procedure UPDATE_%as%STEP_PARENT(%audit_value% :STEP_ID, :PARENT_ID)", BothModes()};
const Sql kDeleteStep{"delete from %tm%AUDIT_STEPS where STEP_ID = :STEP_ID %and_audit%", BothModes()};

// Returns a copy with one member replaced, so a setter can hand over a full row while FRow still
// holds the old one for ChangeRow to compare.
template <class Whole, class Part>
Whole With(Whole whole, Part Whole::*member, const Part& value)
{
    whole.*member = value;
    return whole;
}

} // namespace

// Does not enter the section in the parent's list; NewChild and Adopt do that.
TStepNode::TStepNode(TAuditMethod& method, TStepNode* parent, qint64 id) : FMethod(method), FParent(parent), FID(id) {}

TStepNode::~TStepNode() = default;

TMethodStore& TStepNode::Store() const
{
    return FMethod.Store();
}

// Climbs from the other section through its parents, so it loads nothing and takes as many steps
// as there are levels between them.
bool TStepNode::Contains(const TStepNode& other) const
{
    return &other == this || (other.FParent && Contains(*other.FParent));
}

int TStepNode::No() const
{
    return FParent ? FParent->FChildren.IndexOf(*this) : 0;
}

TAuditAccessLevel TStepNode::AccessLevel() const
{
    return FMethod.StepAccess().Level(FID);
}

TAuditAccessLevel TStepNode::AccessPermissions() const
{
    return FMethod.StepAccess().Permissions(FID);
}

// For a section B in A under the root M this gives "/A/B", or "/M/A/B" with the root. The root
// alone gives an empty text unless it is included.
QString TStepNode::Path(bool includeRoot) const
{
    if (FParent)
        return FParent->Path(includeRoot) + '/' + Name();
    return includeRoot ? '/' + Name() : QString();
}

QString TStepNode::Namespace() const
{
    return FMethod.Namespaces().GetNamespace(NameSpaceID());
}

void TStepNode::SetDetails(const TStepDetails& details)
{
    ChangeRow(With(FRow, &TRow::Details, details));
}

void TStepNode::SetShif(const QString& value)
{
    SetDetails(With(Details(), &TStepDetails::Shif, value));
}

void TStepNode::SetName(const QString& value)
{
    SetDetails(With(Details(), &TStepDetails::Name, value));
}

void TStepNode::SetDescription(const QString& value)
{
    SetDetails(With(Details(), &TStepDetails::Description, value));
}

void TStepNode::SetVisible(bool value)
{
    ChangeRow(With(FRow, &TRow::Visible, value));
}

void TStepNode::SetActive(bool value)
{
    ChangeRow(With(FRow, &TRow::Active, value));
}

void TStepNode::ChangeRow(const TRow& row)
{
    if (row == FRow)
        return;
    // Only what changed: the rest of the row as this editor read it may be older than what a colleague stored since.
    const TStepDetails& was = FRow.Details;
    const TStepDetails& is = row.Details;
    // A new name on a section that is also hidden gives 2 | 8 = 10. Namespace, UID and revision
    // share the bit 32, so a change to one of them marks the three together.
    const int changed =
        (was.Shif != is.Shif ? 1 : 0) | (was.Name != is.Name ? 2 : 0) | (was.Description != is.Description ? 4 : 0) |
        (FRow.Visible != row.Visible ? 8 : 0) | (FRow.Active != row.Active ? 16 : 0) |
        (was.NameSpaceID != is.NameSpaceID || was.UID != is.UID || was.Revision != is.Revision ? 32 : 0);
    StoreRow(row, changed);
}

// Without a column mask CHANGED_COLUMNS is null, so the whole row is written even if it equals
// FRow.
void TStepNode::SetRow(TRow row)
{
    StoreRow(std::move(row), std::nullopt);
}

void TStepNode::StoreRow(TRow row, std::optional<int> changedColumns)
{
    // Comes before FRow is touched, so an error here leaves nothing to undo.
    CheckTextsFit(row.Details.Shif, row.Details.Name, row.Details.Description);
    SaveScope save(Store().Work());
    // FRow takes the new values here and the callback keeps the old ones. It must precede
    // SaveCurrent, which reads its parameters from FRow.
    Store().Work().onRollback(this, [this, old = std::exchange(FRow, row)] { FRow = old; });
    SaveCurrent(changedColumns);
}

void TStepNode::SaveCurrent(std::optional<int> changedColumns)
{
    // -1 leaves a stored section where it is and puts a new one last.
    const bool alone = FParent && FParent->FChildren.Count() == 1;
    // The section is already in its parent's list at this point, so a count of 1 means that it has
    // no siblings, and it gets the number 0.
    Store().Execute(kSaveStep, {{"STEP_ID", FID},
                                {"SHIF", Shif()},
                                {"NAME", Name()},
                                {"STEP_NO", alone ? 0 : -1},
                                {"PARENT_ID", FParent ? Value(FParent->FID) : Value()},
                                {"VISIBLE", Visible()},
                                {"IS_ACTIVE", Active()},
                                {"DESCRIPTION", Description()},
                                {"NAMESPACE_ID", Value::idOrNull(NameSpaceID())},
                                {"UID", Value::idOrNull(UID())},
                                {"REVISION", Value::idOrNull(Revision())},
                                {"CHANGED_COLUMNS", changedColumns ? Value(*changedColumns) : Value()},
                                {"STORED", FStored ? 1 : 0}});
    // After a rollback a new section counts as not stored again, so the next save may insert its
    // row.
    Store().Work().onRollback(this, [this, stored = std::exchange(FStored, true)] { FStored = stored; });
}

// The section's own row goes first, as the rows below refer to its ID. The members are used
// directly instead of Children() and Items(), so saving does not read sections that were never
// opened.
void TStepNode::Save()
{
    SaveScope save(Store().Work());
    SaveCurrent();
    for (TStepNode& child : FChildren)
        child.Save();
    FItems.Save();
    Store().Work().onRollback(this, [this, changed = std::exchange(FChanged, false)] { FChanged = changed; });
}

// Numbers run from 0 in list order. Call it after the list has changed.
void TStepNode::SaveChildOrder()
{
    int position = 0;
    for (const TStepNode& child : FChildren)
        Store().Execute(kPlaceStep, {{"STEP_ID", child.FID}, {"STEP_NO", position++}});
}

const TOwnedList<TStepNode>& TStepNode::Children()
{
    Load();
    return FChildren;
}

TStepItems& TStepNode::Items()
{
    Load();
    return FItems;
}

/// The sections and items of a subtree, made as their rows are fetched and put in their places once all are in, so
/// that each row is read once while it is at hand.
struct TStepNode::TFetched
{
    /// By number, then by what breaks a tie, then by key: papers alike in number and name stand in the order they
    /// were added, which a sort that may swap equals would not keep.
    template <class T>
    struct TPlaced
    {
        Value No;
        // The ID for a section, the name for an item.
        Value TieBreak;
        qint64 Key;
        std::unique_ptr<T> Object;
    };
    template <class T>
    using TGroups = std::unordered_map<qint64, std::vector<TPlaced<T>>>;

    /// In their order, taken out of the groups.
    template <class T>
    static std::vector<TPlaced<T>> Take(TGroups<T>& groups, qint64 holderID)
    {
        // Extracting hands each group out once; a section without rows below it gets an empty
        // list.
        auto found = groups.extract(holderID);
        if (found.empty())
            return {};
        std::vector<TPlaced<T>> group = std::move(found.mapped());
        std::ranges::sort(group, {},
                          [](const TPlaced<T>& placed) { return std::tie(placed.No, placed.TieBreak, placed.Key); });
        return group;
    }

    /// By the section that holds them. The sections outlive the items made for them.
    TGroups<TStepNode> Sections;
    // Members are destroyed in reverse order, so items left over here go before the sections they
    // point to.
    TGroups<TBasicStepItem> Items;
    /// Every section made, and the one read.
    std::unordered_map<qint64, TStepNode*> Nodes;
};

// When there is no row, FRow and FStored keep their values.
bool TStepNode::LoadRow()
{
    std::optional<TStoredSection> row = TStoredRows::SectionRow(Store(), FID);
    if (row)
        ReadRow(std::move(*row));
    return row.has_value();
}

void TStepNode::ReadRow(TStoredSection&& row)
{
    FRow = {std::move(row.Details), row.Visible, row.Active};
    FStored = true;
}

TStepNode::TFetched TStepNode::Fetch(bool whole)
{
    TFetched rows;
    // The section being read is entered too, so that its own items find their owner.
    rows.Nodes.emplace(FID, this);
    const auto section = [&](TStoredSection&& row) {
        // The parent stays null until Adopt sets it, since the parent's object may not have been
        // made yet.
        std::unique_ptr<TStepNode> node(new TStepNode(FMethod, nullptr, row.ID));
        rows.Nodes.emplace(row.ID, node.get());
        // What the sort needs is copied or moved out before ReadRow takes over the rest of the
        // row.
        Value id(row.ID);
        const qint64 parentID = row.ParentID;
        Value no = std::move(row.No);
        node->ReadRow(std::move(row));
        const qint64 key = node->ID();
        rows.Sections[parentID].push_back({std::move(no), std::move(id), key, std::move(node)});
    };
    // An item of a section that was not read has nowhere to go.
    const auto item = [&](TStoredItem&& row) {
        // Owners are looked up as item rows arrive, so a section must have been delivered before
        // its items, or they are skipped.
        const auto owner = rows.Nodes.find(row.StepID);
        if (owner == rows.Nodes.end())
            return;
        Value no = std::move(row.No);
        Value name = row.Name;
        const qint64 key = row.ID;
        rows.Items[row.StepID].push_back(
            {std::move(no), std::move(name), key, TStepItems::Stored(*owner->second, std::move(row))});
    };
    if (whole)
        TStoredRows::OfMethod(Store(), FID, section, item);
    else
        TStoredRows::OfSection(Store(), FID, section, item);
    return rows;
}

void TStepNode::Load(bool loadDetails)
{
    if (!FLoaded) {
        const WaitCursor wait;
        TFetched rows = Fetch(false);
        Fill(rows);
    }
    if (!loadDetails)
        return;
    // Also runs for a section that was loaded earlier without details.
    for (TBasicStepItem& item : FItems)
        item.Load();
}

void TStepNode::LoadAll(bool loadDetails)
{
    TFetched rows = Fetch(true);
    LoadAll(rows, loadDetails);
}

void TStepNode::LoadAll(TFetched& rows, bool loadDetails)
{
    // A section that is already loaded keeps its objects. The ones fetched for it stay in rows and
    // are freed with them, while its unloaded subsections still find their share by ID.
    if (!FLoaded)
        Fill(rows);
    // FLoaded is set by now, so this makes no second fetch and only reads the items' details.
    Load(loadDetails);
    for (TStepNode& child : FChildren)
        child.LoadAll(rows, loadDetails);
}

void TStepNode::Fill(TFetched& rows)
{
    // If attaching fails halfway, the lists are emptied, so that the next Load starts afresh
    // instead of appending to a partial list.
    auto unloadOnError = qScopeGuard([this] { Unload(); });
    for (auto& placed : TFetched::Take(rows.Sections, FID))
        Adopt(std::move(placed.Object), -1);
    for (auto& placed : TFetched::Take(rows.Items, FID))
        FItems.List(std::move(placed.Object), -1);
    unloadOnError.dismiss();
    FLoaded = true;
}

// Touches only memory: the section's own row in FRow stays, and unsaved changes of the items are
// dropped with them.
void TStepNode::Unload()
{
    FChildren.Clear();
    FItems.Clear();
    FLoaded = FChanged = false;
}

void TStepNode::UnloadItems(bool recursive)
{
    for (TBasicStepItem& item : FItems)
        item.Unload();
    if (!recursive)
        return;
    for (TStepNode& child : FChildren)
        child.UnloadItems(true);
}

TStepNode& TStepNode::NewChild(qint64 id, int position)
{
    // The constructor is protected, so std::make_unique cannot call it.
    return FChildren.Put(std::unique_ptr<TStepNode>(new TStepNode(FMethod, this, id)), position);
}

TStepNode& TStepNode::Add(const TStepDetails& details, int position)
{
    return AddStored({details}, -1, position);
}

TStepNode& TStepNode::AddStored(TRow row, qint64 id, int position)
{
    // Needed before the insertion, so that the position counts among all siblings and a later Load
    // does not list the new section twice.
    Load();
    SaveScope save(Store().Work());
    TStepNode& child = NewChild(id < 0 ? Store().NextID("GEN_AUDIT_STEPS_ID") : id, position);
    Store().Work().onRollback(&child, [this, &child] { FChildren.Take(child); });
    // A new section has nothing below it to read.
    child.FLoaded = true;
    child.SetRow(std::move(row));
    // SaveCurrent has put the new row last, which is right for an appended section. Inserted at 0
    // before three others, it has No() 0 < 3, and the siblings are renumbered.
    if (child.No() < Count() - 1)
        SaveChildOrder();
    return child;
}

void TStepNode::Adopt(std::unique_ptr<TStepNode> node, int position)
{
    FChildren.Put(std::move(node), position).FParent = this;
}

void TStepNode::MoveTo(TStepNode& node, TStepNode& destination, int position)
{
    // Contains is also true for the section itself, so this covers a move into itself as well as
    // below itself, which would cut the branch off from the tree.
    if (node.FParent != this || node.Contains(destination))
        return;
    destination.Load();
    SaveScope save(Store().Work());
    Store().Work().onRollback(&node, [this, &node, &destination, oldPosition = node.No()] {
        Adopt(destination.FChildren.Take(node), oldPosition);
    });
    // The position counts after the section is taken out, which matters when both parents are the
    // same.
    destination.Adopt(FChildren.Take(node), position);
    SaveChildOrder();
    if (&destination != this) {
        Store().Execute(kMoveStep, {{"STEP_ID", node.FID}, {"PARENT_ID", destination.FID}});
        destination.SaveChildOrder();
    }
}

void TStepNode::Remove(TStepNode& node)
{
    if (node.FParent != this)
        return;
    const WaitCursor wait;
    SaveScope save(Store().Work());
    // A refusal is thrown to the caller, unlike in TStepItems::Remove, and at this point the list
    // is still unchanged.
    Store().Execute(kDeleteStep, {{"STEP_ID", node.FID}});
    // Has to be read while the section is still in the list.
    const int position = node.No();
    // The commit frees the section, together with the way back.
    const auto removed = std::make_shared<std::unique_ptr<TStepNode>>(FChildren.Take(node));
    Store().Work().onRollback(this, [this, removed, position] { Adopt(std::move(*removed), position); });
    SaveChildOrder();
}

void TStepNode::DeleteAll()
{
    for (int index = Count() - 1; index >= 0; --index)
        Delete(index);
    // Count() has loaded the section, items included, so the member can be used directly.
    FItems.DeleteAll();
}

void TStepNode::CopyFrom(TStepNode& source)
{
    // Copying into the source or below it would add sections to the very tree being walked.
    if (source.Contains(*this))
        return;
    SaveScope save(Store().Work());
    // Namespace, UID and revision remain those of this section; for a copied subsection they are
    // the defaults that Add({}) gives.
    SetRow({{source.Shif(), source.Name(), source.Description(), NameSpaceID(), UID(), Revision()},
            source.Visible(),
            source.Active()});
    for (TStepNode& child : source.Children())
        Add({}).CopyFrom(child);
    for (TBasicStepItem& item : source.Items()) {
        std::unique_ptr<TBasicStepItem> copy = StepItemsFactory().CreateStructItem(*this, item.ItemType());
        copy->CopyFrom(item, false);
        Items().Add(std::move(copy));
    }
}

} // namespace quenley
