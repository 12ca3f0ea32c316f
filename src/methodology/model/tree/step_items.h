#pragma once

#include "methodology/model/tree/owned_list.h"
#include "methodology/model/tree/step_item.h"

namespace quenley {

struct TStoredItem;

/// The items of one section. Every change is stored at once, positions included; when that fails, nothing changes.
class TStepItems : private TOwnedList<TBasicStepItem>
{
    Q_DECLARE_TR_FUNCTIONS(TStepItems)

public:
    explicit TStepItems(TStepNode& owner) : FOwner(owner) {}

    using TOwnedList::begin;
    using TOwnedList::Count;
    using TOwnedList::end;
    using TOwnedList::IndexOf;
    using TOwnedList::operator[];

    TStepNode& Owner() const { return FOwner; }

    /// Lists an item that was created for this section, and saves it. The position -1 is the end.
    TBasicStepItem& Add(std::unique_ptr<TBasicStepItem> item, int position = -1);
    /// Appends an item for an entry of a package. It gets its row, but not yet its content.
    TBasicStepItem& AddFromXMLEntry(const TXMLBRMPDocumentType& entry, TImportContext& import);
    /// Within this list or into another of the same tree; `position` is the one that the item has afterwards.
    void MoveTo(TBasicStepItem& item, TStepItems& destination, int position = -1);

    /// Deletes and frees the item. When the database has a reason to keep it, the user is told and the answer is false.
    bool Remove(TBasicStepItem& item);
    bool Delete(int index) { return Remove((*this)[index]); }
    void DeleteAll();

    /// Saves the items that are loaded or changed.
    void Save();

private:
    friend class TStepNode;

    /// An item made for the owner from its stored row, not yet listed.
    static std::unique_ptr<TBasicStepItem> Stored(TStepNode& owner, TStoredItem&& row);
    TBasicStepItem& List(std::unique_ptr<TBasicStepItem> item, int position);
    TBasicStepItem& ListUntilRollback(std::unique_ptr<TBasicStepItem> item, int position);
    void SaveOrder();

    TStepNode& FOwner;
};

} // namespace quenley
