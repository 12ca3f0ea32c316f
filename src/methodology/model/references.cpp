/*
 * Keeps the references of one line in order, along with the IDs of deleted ones, whose rows the
 * owner removes when it saves. Edits tell the owner through DoChange, whereas Clear does not. In a
 * package a reference carries the item's ID there as well as its UID and namespace, so that an
 * import can find either the imported copy or an item already here.
 */
#include "methodology/model/references.h"

#include "methodology/model/packages/import_context.h"
#include "methodology/model/root/audit_method.h"
#include "platform/system/internal_error.h"

namespace quenley {

TAuditRefStepItem TAuditRefStepItem::To(const TBasicStepItem& item, bool readOnly)
{
    return {item.ID(), item.Shif(), item.Name(), item.ItemType(), readOnly};
}

const TAuditRefStepItem& TAuditRefStepItems::operator[](int index) const
{
    if (index < 0 || index >= Count())
        throw InternalError(QCoreApplication::translate("TOwnedList", "Argument out of range"));
    return FItems[index];
}

TBasicStepItem* TAuditRefStepItems::Item(int index) const
{
    // The index is checked by operator[], and the ID is looked up anew on each call, so no pointer
    // to an item is kept.
    const qint64 id = (*this)[index].ID;
    return FOwner.Method() ? FOwner.Method()->GetStepItem(id) : nullptr;
}

int TAuditRefStepItems::Add(TAuditRefStepItem reference)
{
    // Or the owner's save would delete the row of a reference that was removed and added again.
    std::erase(FDeletedRefItems, reference.ID);
    FItems.push_back(std::move(reference));
    FOwner.DoChange();
    return Count() - 1;
}

void TAuditRefStepItems::SetReadOnly(int index, bool readOnly)
{
    // Also checks the index for the direct access below. An unchanged value returns early, so the
    // owner is not marked as changed for nothing.
    if ((*this)[index].ReadOnly == readOnly)
        return;
    FItems[index].ReadOnly = readOnly;
    FOwner.DoChange();
}

void TAuditRefStepItems::SetActiveOn(int index, TChecklistItemActivation activeOn)
{
    if ((*this)[index].ActiveOn == activeOn)
        return;
    FItems[index].ActiveOn = activeOn;
    FOwner.DoChange();
}

void TAuditRefStepItems::Delete(int index)
{
    // The ID is taken before the entry is erased. IDs of 0 or less, such as the default -1, are
    // not recorded.
    if (const qint64 id = (*this)[index].ID; id > 0)
        FDeletedRefItems.push_back(id);
    FItems.erase(FItems.begin() + index);
    FOwner.DoChange();
}

void TAuditRefStepItems::Clear()
{
    FItems.clear();
    FDeletedRefItems.clear();
}

void TAuditRefStepItems::Assign(const TAuditRefStepItems& source)
{
    FItems = source.FItems;
    FDeletedRefItems.clear();
    FOwner.DoChange();
}

void TAuditRefStepItems::SaveReference(int index, const TXMLBRMPRefItemType& node) const
{
    const TBasicStepItem* item = Item(index);
    node.No = index;
    node.LastID = FItems[index].ID;
    node.Namespace = item ? item->Namespace() : QString();
    // With a UID of -1 the import cannot find an item by UID and namespace, but LastID still works
    // if the package holds the item.
    node.UID = item ? item->UID() : -1;
    node.Revision = item ? item->Revision() : 0;
}

int TAuditRefStepItems::LoadReference(const TXMLBRMPRefItemType& node, const TImportContext& import)
{
    const TBasicStepItem* item = nullptr;
    // The package's own copy has priority over an item here with the same UID.
    if (const auto imported = import.NewRefs.find(node.LastID()); imported != import.NewRefs.end())
        item = imported->second;
    else if (TAuditMethod* method = FOwner.Method(); method && !import.MethodLoading)
        item = method->GetStepItem(method->FindItemIDNS(node.UID(), node.Namespace()));
    // The texts come from the item that was found, not from the package; ReadOnly and ActiveOn
    // start at their defaults.
    return item ? Add(TAuditRefStepItem::To(*item)) : -1;
}

void TAuditRefStepItems::SaveToXMLNode(const TXMLBRMPRefItemsType& node) const
{
    for (int index = 0; index < Count(); ++index)
        SaveReference(index, node.Add());
}

void TAuditRefStepItems::LoadFromXMLNode(const TXMLBRMPRefItemsType& node, const TImportContext& import)
{
    // References that find no item are dropped and the rest close up: of three, with the second
    // unresolved, the third ends at position 1.
    for (const TXMLBRMPRefItemType& reference : node.All())
        LoadReference(reference, import);
    // Add tells the owner for each reference it takes; this covers a node that yields none.
    FOwner.DoChange();
}

} // namespace quenley
