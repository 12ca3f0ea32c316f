/*
 * Keeps the ordered items of one section in step with their rows in AUDIT_STEP_ITEMS. Changes to
 * the list run inside a SaveScope and register a rollback callback that puts the list back as it
 * was. Items enter through List, which ties them to this section, and leave through Take of the
 * base list. The number written for an item is its index, so SaveOrder has to run after the list
 * has its new shape.
 */
#include "methodology/model/tree/step_items.h"

#include "core/errors/server_exceptions.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/model/tree/step_node.h"
#include "methodology/model/tree/stored_rows.h"
#include "methodology/xml/method_tree.h"
#include "platform/data/errors.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

// Rows that already have the right number are left alone. Unlike <>, the test also holds for a
// null number, so such a row gets one.
const Sql kPlaceItem{"update %tm%AUDIT_STEP_ITEMS set ITEM_NO = :ITEM_NO"
                     " where ITEM_ID = :ITEM_ID and ITEM_NO is distinct from :ITEM_NO %and_audit%",
                     BothModes()};
// The moved item's own place, written whatever its number was, so that a paper gone meanwhile is found missing.
const Sql kPlaceMovedItem{"update %tm%AUDIT_STEP_ITEMS set ITEM_NO = :ITEM_NO where ITEM_ID = :ITEM_ID %and_audit%",
                          BothModes()};
const Sql kMoveItem{"update %tm%AUDIT_STEP_ITEMS set STEP_ID = :STEP_ID where ITEM_ID = :ITEM_ID %and_audit%",
                    BothModes()};
const Sql kDeleteItem{"delete from %tm%AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID %and_audit%", BothModes()};

} // namespace

TBasicStepItem& TStepItems::List(std::unique_ptr<TBasicStepItem> item, int position)
{
    // The item may have been made for another object of the same section: TStepNode::LoadAll can
    // fetch a second object for a section already in memory and free it afterwards. Without this
    // line the item would keep pointing to it.
    item->FOwner = &FOwner;
    item->SetListed(true);
    return Put(std::move(item), position);
}

TBasicStepItem& TStepItems::ListUntilRollback(std::unique_ptr<TBasicStepItem> item, int position)
{
    TBasicStepItem& listed = List(std::move(item), position);
    // The pointer that Take returns is dropped, so a rollback frees the item and references to it
    // become invalid.
    FOwner.Store().Work().onRollback(&listed, [this, &listed] { Take(listed); });
    return listed;
}

std::unique_ptr<TBasicStepItem> TStepItems::Stored(TStepNode& owner, TStoredItem&& row)
{
    std::unique_ptr<TBasicStepItem> item = StepItemsFactory().CreateStructItem(owner, row.Type);
    item->FID = row.ID;
    item->ReadRow(std::move(row));
    return item;
}

TBasicStepItem& TStepItems::Add(std::unique_ptr<TBasicStepItem> item, int position)
{
    SaveScope save(FOwner.Store().Work());
    TBasicStepItem& added = ListUntilRollback(std::move(item), position);
    added.Save();
    // An item at the end shifts no other, so the rest need renumbering only after an insertion
    // before the end.
    if (&added != &(*this)[Count() - 1])
        SaveOrder();
    return added;
}

TBasicStepItem& TStepItems::AddFromXMLEntry(const TXMLBRMPDocumentType& entry, TImportContext& import)
{
    // Tested before anything is created or stored, so a repeated entry adds no second item.
    if (import.NewRefs.contains(entry.LastID()))
        throw Error(tr("The package lists the item %1 twice.").arg(entry.LastID()));
    std::unique_ptr<TBasicStepItem> item = StepItemsFactory().CreateStructItem(FOwner, entry.DocType());
    if (import.KeepsIDs)
        item->FID = entry.LastID();
    item->Load();

    SaveScope save(FOwner.Store().Work());
    TBasicStepItem& added = ListUntilRollback(std::move(item), -1);
    added.SaveRow();
    import.NewRefs[entry.LastID()] = &added;
    import.NomIDs.Items[entry.LastID()] = added.ID();
    return added;
}

void TStepItems::MoveTo(TBasicStepItem& item, TStepItems& destination, int position)
{
    const int oldPosition = IndexOf(item);
    if (oldPosition < 0)
        return;
    TMethodStore& store = FOwner.Store();
    SaveScope save(store.Work());
    // The position counts after the item is taken out. With A, B, C, moving A to 2 leaves B, C and
    // then gives B, C, A.
    destination.List(Take(item), position);
    store.Work().onRollback(&item,
                            [this, &item, &destination, oldPosition] { List(destination.Take(item), oldPosition); });
    SaveOrder();
    // A paper that a colleague deleted meanwhile is refused as gone, rather than shown where nothing is stored.
    if (&destination != this) {
        store.ExecuteOnRow(kMoveItem, {{"ITEM_ID", item.ID()}, {"STEP_ID", item.StepID()}});
        destination.SaveOrder();
    } else {
        store.ExecuteOnRow(kPlaceMovedItem, {{"ITEM_ID", item.ID()}, {"ITEM_NO", IndexOf(item)}});
    }
}

bool TStepItems::Remove(TBasicStepItem& item)
{
    const int position = IndexOf(item);
    if (position < 0)
        return false;
    TMethodStore& store = FOwner.Store();
    try {
        SaveScope save(store.Work());
        store.Execute(kDeleteItem, {{"ITEM_ID", item.ID()}});
        // Reached only once the database has accepted the delete, so a refused item is still
        // listed.
        item.SetListed(false);
        // The commit frees the item, together with the way back.
        const auto removed = std::make_shared<std::unique_ptr<TBasicStepItem>>(Take(item));
        store.Work().onRollback(&FOwner, [this, removed, position] { List(std::move(*removed), position); });
        SaveOrder();
    } catch (const DatabaseError& error) {
        // Only an exception named by the database counts as a reason to keep the item; other
        // failures go on to the caller.
        if (error.kind() != DatabaseError::Kind::NamedException)
            throw;
        showError(tr("Unable to delete: %1\nException: %2")
                      .arg(item.ShifName(), TServerMessages::GetTranslatedMessage(error)));
        return false;
    }
    return true;
}

void TStepItems::DeleteAll()
{
    // Runs backwards, so an index stays valid whether its item was deleted or kept. If the middle
    // one of three is refused, the other two still go.
    for (int index = Count() - 1; index >= 0; --index)
        Delete(index);
}

void TStepItems::Save()
{
    SaveScope save(FOwner.Store().Work());
    for (TBasicStepItem& item : *this) {
        if (item.Loaded() || item.Changed())
            item.Save();
    }
}

void TStepItems::SaveOrder()
{
    int position = 0;
    for (const TBasicStepItem& item : *this)
        FOwner.Store().Execute(kPlaceItem, {{"ITEM_ID", item.ID()}, {"ITEM_NO", position++}});
}

} // namespace quenley
