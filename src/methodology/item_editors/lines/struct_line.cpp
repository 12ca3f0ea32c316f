/*
 * Keeps the tree of lines of a checklist or audit program: edits it, numbers it, and carries it
 * between the editor, the database and XML. A parent owns its children through FItems, and a
 * line's position and depth are worked out from that list and FParent, not stored. Edits change
 * only memory and report through DoChange, while stored IDs that drop out wait in FDeletedItems
 * for TakeDeleted. A save gives a line its ID, writes its row, then its references, then its
 * children. These steps also register how to restore the line's memory if the database work is
 * rolled back.
 */
#include "methodology/item_editors/lines/struct_line.h"

#include "methodology/item_editors/lines/line_numbering.h"

#include "core/modules/engagement_manager.h"
#include "core/modules/engagement_parts.h"
#include "methodology/model/method_store.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/xml/line_documents.h"
#include "platform/reflect/enums.h"
#include "util/procs/numbering.h"

#include <algorithm>

namespace quenley {
namespace {

// Gives three of the five columns that StoredReference reads; PickEngagementReference sets
// STEPITEM_ID and ITEM_READONLY itself.
const Sql kPickedPaper{"select ITEM_SHIF, ITEM_NAME, ITEM_TYPE from %tm%AUDIT_STEP_ITEMS"
                       " where ITEM_ID = :ITEM_ID %and_audit%",
                       BothModes()};

} // namespace

TAuditStructLine::TAuditStructLine(TBasicStepItem& step, TAuditStructLine* parent, qint64 id)
    : FStep(step), FParent(parent), FID(id)
{
}

TAuditStructLine::~TAuditStructLine() = default;

int TAuditStructLine::Index() const
{
    if (!FParent)
        return 0;
    const auto& siblings = FParent->FItems;
    // A linear search, so the result is right after any insert, move or delete without
    // renumbering. A line that its parent does not hold yet, as while AddLine is still in
    // NewChild, gets the parent's Count().
    const auto found = std::ranges::find_if(siblings, [this](const auto& item) { return item.get() == this; });
    return int(found - siblings.begin());
}

int TAuditStructLine::Level() const
{
    return FParent ? FParent->Level() + 1 : 0;
}

TAuditStructLine& TAuditStructLine::AddLine(int position, qint64 id)
{
    std::unique_ptr<TAuditStructLine> item = NewChild(id);
    // Taken before the pointer is moved into the list; the line itself stays where it is in
    // memory, so the reference remains valid.
    TAuditStructLine& added = *item;
    if (position < 0 || position >= Count())
        FItems.push_back(std::move(item));
    else
        FItems.insert(FItems.begin() + position, std::move(item));
    DoChange();
    return added;
}

void TAuditStructLine::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Error(tr("There is no such line."));
    // Every stored line below counts, for one may have been moved there since the last save.
    FItems[index]->CollectStored(FDeletedItems);
    FItems.erase(FItems.begin() + index);
    DoChange();
}

// Goes by the ID alone: a new line has a negative one and no row to delete, but its children are
// still searched, since a stored line may lie below a new one.
void TAuditStructLine::CollectStored(std::vector<qint64>& ids) const
{
    if (FID > 0)
        ids.push_back(FID);
    for (const auto& child : FItems)
        child->CollectStored(ids);
}

// Climbs from `other` to the root, so the cost is the depth and not the size of the sub-tree. A
// line contains itself, which also stops a move of a line into itself.
bool TAuditStructLine::Contains(const TAuditStructLine& other) const
{
    for (const TAuditStructLine* item = &other; item; item = item->FParent) {
        if (item == this)
            return true;
    }
    return false;
}

// The position counts in the destination's list after the node has left its own. With A B C D,
// moving A to 2 first leaves B C D and then gives B C A D. Nothing goes to FDeletedItems, because
// the line keeps its ID and its new parent and number are written by the next save. FStep stays as
// it was, so both lines must belong to the same step item.
void TAuditStructLine::MoveTo(TAuditStructLine& node, TAuditStructLine& destination, int position)
{
    if (node.FParent != this || node.Contains(destination))
        return;
    const int from = node.Index();
    if (&destination == this) {
        const int last = Count() - 1;
        const int to = position < 0 || position > last ? last : position;
        // A move to the same place must not mark the item as changed.
        if (to == from)
            return;
        auto moving = std::move(FItems[from]);
        FItems.erase(FItems.begin() + from);
        FItems.insert(FItems.begin() + to, std::move(moving));
    } else {
        auto moving = std::move(FItems[from]);
        FItems.erase(FItems.begin() + from);
        // Index, Level and the saved PARENT_ID all follow this pointer, so it has to change
        // together with the lists.
        moving->FParent = &destination;
        auto& list = destination.FItems;
        if (position < 0 || position >= int(list.size()))
            list.push_back(std::move(moving));
        else
            list.insert(list.begin() + position, std::move(moving));
    }
    DoChange();
}

void TAuditStructLine::CopyOwnFrom(const TAuditStructLine& source)
{
    ItemInfoCaption = source.ItemInfoCaption;
    Shif = source.Shif;
    Name = source.Name;
    Description = source.Description;
    ItemOrderType = source.ItemOrderType;
    ItemNumbering = source.ItemNumbering;
    ItemBullet = source.ItemBullet;
}

// Replaces the children but leaves this line's own ID and FPersist alone. The inner calls always
// clone; when the outer call does not, ForgetIDs then makes each copied branch new in one pass.
// The remembered rows are not copied, so a clone that counts as stored has its columns flagged as
// changed on its next save.
void TAuditStructLine::CopyLinesFrom(const TAuditStructLine& source, bool clone)
{
    // Copying from itself would free the source's children before they are read.
    if (&source == this)
        return;
    CopyOwnFrom(source);
    for (const auto& child : FItems)
        child->CollectStored(FDeletedItems);
    FItems.clear();
    for (const auto& child : source.FItems) {
        std::unique_ptr<TAuditStructLine> copy = NewChild(child->FID);
        copy->CopyLinesFrom(*child, true);
        copy->FPersist = child->FPersist;
        if (!clone)
            copy->ForgetIDs();
        FItems.push_back(std::move(copy));
    }
    DoChange();
}

// The ID of -1 makes TakeNewID draw a fresh one, and the cleared FPersist makes WriteOwnRow
// insert. The list of deletions is emptied so that a copy cannot delete rows that belong to its
// source.
void TAuditStructLine::ForgetIDs()
{
    FID = -1;
    FPersist = false;
    FDeletedItems.clear();
    for (const auto& child : FItems)
        child->ForgetIDs();
}

void TAuditStructLine::TakeNewID(const char* generator)
{
    // A line that is already stored, or that took its ID from an import, keeps it.
    if (FID >= 0)
        return;
    const qint64 oldID = FID;
    FID = Store().NextID(generator);
    Store().Work().onRollback(FLifetime.get(), [this, oldID] {
        FID = oldID;
        FPersist = false;
    });
}

void TAuditStructLine::TakeDeleted(std::vector<qint64>& ids)
{
    if (!FDeletedItems.empty()) {
        ids.insert(ids.end(), FDeletedItems.begin(), FDeletedItems.end());
        // The lambda copies the list before it is cleared below. A rollback appends instead of
        // assigning, so IDs of lines removed since then are not lost.
        Store().Work().onRollback(FLifetime.get(), [this, taken = FDeletedItems] {
            FDeletedItems.insert(FDeletedItems.end(), taken.begin(), taken.end());
        });
        FDeletedItems.clear();
    }
    for (const auto& child : FItems)
        child->TakeDeleted(ids);
}

void TAuditStructLine::SaveTree()
{
    // Has to come before the children: their PARENT_ID is read from this line's FID, which is
    // negative until the line has taken its real ID.
    SaveRow();
    for (const auto& child : FItems)
        child->SaveTree();
}

void TAuditStructLine::WriteOwnRow(const Sql& insert, const Sql& update, const Params& row)
{
    // These columns get no C_ flag, since the update writes the place whether it changed or not.
    static const QStringList place{"ITEM_ID", "STEPITEM_ID", "PARENT_ID", "ITEM_NO"};
    TMethodStore& store = Store();
    if (FPersist) {
        Params flagged = row;
        for (const auto& [column, value] : row) {
            if (place.contains(column, Qt::CaseInsensitive))
                continue;
            // With only the name edited, C_ITEM_NAME is 1 and the other flags are 0. A column
            // absent from the remembered row counts as changed, so a line without such a row is
            // written in full.
            const Value* was = FStoredRow.find(column);
            flagged.set("C_" + column, !was || *was != value ? 1 : 0);
        }
        store.ExecuteOnRow(update, flagged);
    } else {
        store.Execute(insert, row);
        FPersist = true;
        store.Work().onRollback(FLifetime.get(), [this] { FPersist = false; });
    }
    // Reached only when the statement above did not throw, so a refused write leaves the old row
    // as the basis for the next comparison. The exchange stores the new row at once and keeps the
    // old one for a rollback.
    store.Work().onRollback(FLifetime.get(), [this, was = std::exchange(FStoredRow, row)] { FStoredRow = was; });
}

// Needs the final IDs of this line and its parent. The null PARENT_ID marks the root, and LoadTree
// finds it by that.
Params TAuditStructLine::CommonRow() const
{
    return {{"ITEM_ID", FID},
            {"STEPITEM_ID", FStep.ID()},
            {"PARENT_ID", FParent ? Value(FParent->FID) : Value()},
            {"ITEM_NO", Index()},
            {"ITEM_SHIF", Shif},
            {"ITEM_NAME", Name},
            {"ITEM_DESCRIPTION", Description},
            {"ITEM_INFO_CAPTION", ItemInfoCaption},
            {"ITEM_ORDER_TYPE", reflect::enumName(ItemOrderType)},
            {"ITEM_NUMBERING", reflect::enumName(ItemNumbering)},
            {"ITEM_BULLET", QString(ItemBullet)},
            {"ITEM_REF_TYPE", reflect::enumName(ItemRefType)},
            {"ITEM_UID", Value::idOrNull(UID)}};
}

namespace {

template <class E>
E EnumOr(const Value& value, E fallback)
{
    return reflect::enumFromName<E>(value.toString()).value_or(fallback);
}

} // namespace

// Fallbacks do not overwrite what is stored: an unknown ITEM_NUMBERING reads as inArabic,
// RememberStored then records inArabic, and its flag stays 0 until the user picks another value.
// An empty bullet becomes '-' here but a space in ReadCommonXML.
void TAuditStructLine::ReadCommonRow(const Record& row, TItemRefType refTypeDefault)
{
    Shif = row["ITEM_SHIF"].toString();
    Name = row["ITEM_NAME"].toString();
    Description = row["ITEM_DESCRIPTION"].toString();
    ItemInfoCaption = row["ITEM_INFO_CAPTION"].toBool();
    ItemOrderType = EnumOr(row["ITEM_ORDER_TYPE"], iotNone);
    ItemNumbering = EnumOr(row["ITEM_NUMBERING"], inArabic);
    const QString bullet = row["ITEM_BULLET"].toString();
    ItemBullet = bullet.isEmpty() ? QChar('-') : bullet.front();
    ItemRefType = EnumOr(row["ITEM_REF_TYPE"], refTypeDefault);
    UID = row["ITEM_UID"].isNull() ? -1 : row["ITEM_UID"].toInt64();
}

// Builds both the remembered and the saved parameters, so that the two can be compared as a whole.
// A different `row` callback on either side would make unchanged references look changed.
Params TAuditStructLine::ReferenceRow(int index,
                                      const std::function<void(const TAuditRefStepItem&, Params&)>& row) const
{
    const TAuditRefStepItem& reference = RefElements[index];
    Params params{
        {"ITEM_ID", FID}, {"STEPITEM_ID", reference.ID}, {"ITEM_NO", index}, {"ITEM_READONLY", reference.ReadOnly}};
    if (row)
        row(reference, params);
    return params;
}

void TAuditStructLine::RememberStoredReferences(const std::function<void(const TAuditRefStepItem&, Params&)>& row)
{
    FStoredRefs.clear();
    for (int index = 0; index < RefElements.Count(); ++index)
        FStoredRefs[RefElements[index].ID] = ReferenceRow(index, row);
}

void TAuditStructLine::SaveReferences(const Sql& deleteRef, const Sql& saveRef,
                                      const std::function<void(const TAuditRefStepItem&, Params&)>& row)
{
    TMethodStore& store = Store();
    // Works on a copy, so FStoredRefs stays as it was if a statement throws.
    std::map<qint64, Params> written = FStoredRefs;
    for (const qint64 referenced : RefElements.DeletedRefItems()) {
        store.Execute(deleteRef, {{"ITEM_ID", FID}, {"STEPITEM_ID", referenced}});
        // A reference that was removed and then added again has lost its row, so it must not match
        // its old parameters below.
        written.erase(referenced);
    }
    RefElements.ForgetDeleted();
    for (int index = 0; index < RefElements.Count(); ++index) {
        Params params = ReferenceRow(index, row);
        const auto stored = written.find(RefElements[index].ID);
        // The position is part of the comparison. If 7, 8 and 9 stand at 0, 1 and 2 and 7 is
        // removed, 8 and 9 move to 0 and 1 and are both written again; removing 9 instead writes
        // nothing more.
        if (stored != written.end() && stored->second == params)
            continue;
        store.Execute(saveRef, params);
        written[RefElements[index].ID] = std::move(params);
    }
    store.Work().onRollback(FLifetime.get(),
                            [this, was = std::exchange(FStoredRefs, std::move(written))] { FStoredRefs = was; });
}

void TAuditStructLine::WriteCommonXML(const TXMLBRMPLineType& node) const
{
    node.ID = FID;
    node.No = Index();
    node.Code = Shif;
    node.Name = Name;
    node.Description = Description;
    node.ItemInfoCaption = ItemInfoCaption;
    node.ItemOrderType = ItemOrderType;
    node.ItemNumbering = ItemNumbering;
    node.ItemBullet = QString(ItemBullet);
    node.ItemRefType = ItemRefType;
    node.ItemUID = UID;
}

// Leaves FPersist alone, so a new line is inserted even when it takes its ID from the file. The
// node's number is not read; the position follows from the order in which lines are added.
void TAuditStructLine::ReadCommonXML(const TXMLBRMPLineType& node, const TImportContext& import)
{
    if (import.KeepsIDs)
        FID = node.ID();
    Shif = node.Code();
    Name = node.Name();
    Description = node.Description();
    ItemInfoCaption = node.ItemInfoCaption();
    ItemOrderType = node.ItemOrderType();
    ItemNumbering = node.ItemNumbering();
    const QString bullet = node.ItemBullet();
    ItemBullet = bullet.isEmpty() ? QChar(' ') : bullet.front();
    ItemRefType = node.ItemRefType();
    UID = node.ItemUID();
    // References have to be added after this call, or they are lost.
    RefElements.Clear();
}

// An item that several lines refer to appears once for each reference.
void TAuditStructLine::CollectReferencedIDs(std::vector<qint64>& ids) const
{
    for (const TAuditRefStepItem& reference : RefElements)
        ids.push_back(reference.ID);
    for (const auto& child : FItems)
        child->CollectReferencedIDs(ids);
}

QString TAuditStructLine::Numbering() const
{
    if (!FParent)
        return {};
    QList<int> path;
    // Stops below the root, which has no number. The indexes count from 0: the third child of the
    // second top line gives the path 1, 2.
    for (const TAuditStructLine* item = this; item->FParent; item = item->FParent)
        path.prepend(item->Index());
    return LineNumbering({FParent->ItemOrderType, FParent->ItemNumbering, FParent->ItemBullet}, Shif, path);
}

bool MayPickEngagementReference(const TAuditStructLine& line)
{
    const TMethodStore& store = line.Store();
    return store.IsEngagement() && HasModule<IAuditDataMethods>() && HasEngagementPart<IAuditDataSearch>() &&
           AuditApp->Audits().CurrentAuditID() == store.AuditID();
}

std::optional<TAuditRefStepItem> PickEngagementReference(const TAuditStructLine& line)
{
    TMethodStore& store = line.Store();
    // Asks for the current engagement only after the check has passed; a null result ends in the
    // same error.
    IAuditDataMethod* engagement = MayPickEngagementReference(line) ? AuditApp->Audits().CurrentAudit() : nullptr;
    if (!engagement)
        throw Error(TAuditStructLine::tr("References can be chosen only while the methodology or its engagement is "
                                         "open."));
    const qint64 id = engagement->Part<IAuditDataSearch>().SelectItem();
    if (id < 0)
        return std::nullopt;
    // A picked item that the query does not return is treated like a cancelled pick.
    const std::optional<Record> paper = store.Row(kPickedPaper, {{"ITEM_ID", id}});
    if (!paper)
        return std::nullopt;
    Record row = *paper;
    return StoredReference(row.set("STEPITEM_ID", id).set("ITEM_READONLY", false));
}

TAuditRefStepItem StoredReference(const Record& row)
{
    return {.ID = row["STEPITEM_ID"].toInt64(),
            .Shif = row["ITEM_SHIF"].toString(),
            .Name = row["ITEM_NAME"].toString(),
            .ItemType = row["ITEM_TYPE"].toString(),
            .ReadOnly = row["ITEM_READONLY"].toBool()};
}

// A negative `where` means above the target, 0 on it and a positive one below it. The result suits
// MoveTo called on the moving line's parent. Nothing can go above or below the root, as it has no
// parent to hold the line.
std::optional<TLineDrop> LineDropPlace(const TAuditStructLine& moving, TAuditStructLine& target, int where)
{
    if (moving.IsRoot() || moving.Contains(target) || (where != 0 && target.IsRoot()))
        return std::nullopt;
    if (where == 0)
        return TLineDrop{&target, -1};
    TAuditStructLine* destination = target.BaseParent();
    int position = target.Index() + (where > 0 ? 1 : 0);
    // The moving line leaves a gap before the target, so later positions shift down by one. In A B
    // C D, dropping A below C gives 2 + 1 - 1 = 2, hence B C A D; dropping D above B stays at 1,
    // hence A D B C.
    if (destination == moving.BaseParent() && moving.Index() < target.Index())
        --position;
    return TLineDrop{destination, position};
}

} // namespace quenley
