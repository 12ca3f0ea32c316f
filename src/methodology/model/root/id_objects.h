#pragma once

#include "methodology/model/root/reference_lists.h"
#include "methodology/model/struct_item.h"
#include "util/containers/dict_list.h"

#include <map>

namespace quenley {

class TBasicIDObjectHolder;

/// An entry of a reference list that is kept as objects.
class TCustomIDObject
{
public:
    /// For a negative ID it takes a negative key that no other entry has.
    TCustomIDObject(TBasicIDObjectHolder& owner, qint64 id);
    virtual ~TCustomIDObject() = default;

    qint64 ID() const { return FID; }
    TBasicIDObjectHolder& Owner() const { return FOwner; }
    void DoChange() const;

private:
    friend class TBasicIDObjectHolder;

    TBasicIDObjectHolder& FOwner;
    qint64 FID;
};

/// Keeps such entries in order and by ID, and remembers the stored ones that were removed.
class TBasicIDObjectHolder : public IAuditStructMethodItem
{
public:
    explicit TBasicIDObjectHolder(IAuditStructItem& owner) : FOwner(owner) {}

    IAuditStructItem& Owner() const { return FOwner; }
    void DoChange() const { FOwner.DoChange(); }

    int Count() const { return FItems.Count(); }
    bool ContainsID(qint64 id) const { return FItems.ContainsKey(id); }
    int IndexOf(qint64 id) const { return FItems.IndexOf(id); }
    /// Both are null when there is no such entry.
    TCustomIDObject* Item(int index) const;
    TCustomIDObject* ItemByID(qint64 id) const;

    /// An ID that is there already is an error.
    TCustomIDObject& Add(std::unique_ptr<TCustomIDObject> item);
    /// Frees the entry. The caption names it in a message when its row cannot be deleted.
    void Remove(const TCustomIDObject& item, const QString& caption);
    /// Forgets the entries and the removals.
    void Clear();

protected:
    /// Gives an entry the ID under which it was stored; it keeps its position.
    void UpdateItemID(int index, qint64 id);

    /// The captions of the removed entries by ID, for Save to delete their rows.
    std::map<qint64, QString> FDeletedItems;

private:
    IAuditStructItem& FOwner;
    TObjectDictList<qint64, TCustomIDObject> FItems;
};

} // namespace quenley
