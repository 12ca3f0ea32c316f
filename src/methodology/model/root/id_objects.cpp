/*
 * Holds the entries of a reference list under their IDs, with temporary negative keys for those
 * that have no row yet. Add and Remove report the change to the owner, while Clear and
 * UpdateItemID do not. Removals of stored entries wait in FDeletedItems until a save deletes their
 * rows.
 */
#include "methodology/model/root/id_objects.h"

namespace quenley {
namespace {

qint64 NextTemporaryKey()
{
    // Decremented before it is returned, so the first key is -2 and -1 is never handed out.
    static qint64 last = -1;
    return --last;
}

} // namespace

TCustomIDObject::TCustomIDObject(TBasicIDObjectHolder& owner, qint64 id)
    : FOwner(owner), FID(id < 0 ? NextTemporaryKey() : id)
{
}

void TCustomIDObject::DoChange() const
{
    FOwner.DoChange();
}

TCustomIDObject* TBasicIDObjectHolder::Item(int index) const
{
    return index >= 0 && index < Count() ? FItems.Value(index).get() : nullptr;
}

TCustomIDObject* TBasicIDObjectHolder::ItemByID(qint64 id) const
{
    return ContainsID(id) ? FItems[id].get() : nullptr;
}

TCustomIDObject& TBasicIDObjectHolder::Add(std::unique_ptr<TCustomIDObject> item)
{
    const qint64 id = item->ID();
    FItems.Add(id, std::move(item));
    DoChange();
    return *FItems[id];
}

void TBasicIDObjectHolder::Remove(const TCustomIDObject& item, const QString& caption)
{
    const qint64 id = item.ID();
    if (id > 0)
        FDeletedItems[id] = caption;
    FItems.Remove(id);
    DoChange();
}

void TBasicIDObjectHolder::Clear()
{
    FItems.Clear();
    FDeletedItems.clear();
}

void TBasicIDObjectHolder::UpdateItemID(int index, qint64 id)
{
    FItems.SetItem(index, id);
    FItems[id]->FID = id;
}

} // namespace quenley
