#pragma once

#include "platform/system/error.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quenley {

/// A dictionary that keeps its entries in order, so that they can be reached by key and by position.
///
/// A key that is there already, a key that is missing and a position out of range are errors that change nothing.
/// A value is destroyed only after its entry is gone, so its destructor may use the list.
template <class TKey, class TValue>
class TDictList
{
    Q_DECLARE_TR_FUNCTIONS(TDictList)

public:
    TDictList() = default;
    TDictList(std::initializer_list<std::pair<TKey, TValue>> entries)
    {
        for (const auto& [key, value] : entries)
            AddOrSetValue(key, value);
    }
    TDictList(const TDictList&) = default;
    TDictList(TDictList&&) = default;
    TDictList& operator=(const TDictList&) = default;
    TDictList& operator=(TDictList&&) = default;
    ~TDictList() { Clear(); }

    int Count() const { return int(FKeys.size()); }
    /// In the list's order.
    const std::vector<TKey>& Keys() const { return FKeys; }
    bool ContainsKey(const TKey& key) const { return FValues.contains(key); }
    /// -1 for a missing key.
    int IndexOf(const TKey& key) const
    {
        return ContainsKey(key) ? int(std::ranges::find(FKeys, key) - FKeys.begin()) : -1;
    }

    /// The key and the value at a position.
    const TKey& Item(int index) const { return FKeys[Checked(index, Count())]; }
    const TValue& Value(int index) const { return (*this)[Item(index)]; }
    TValue& Value(int index) { return (*this)[Item(index)]; }

    /// The value of a key; null when it is missing.
    const TValue* Find(const TKey& key) const
    {
        const auto found = FValues.find(key);
        return found == FValues.end() ? nullptr : &found->second;
    }
    TValue* Find(const TKey& key) { return const_cast<TValue*>(std::as_const(*this).Find(key)); }
    const TValue& operator[](const TKey& key) const { return Required(Find(key)); }
    TValue& operator[](const TKey& key) { return Required(Find(key)); }

    /// Appends, and returns the new count.
    int Add(const TKey& key, TValue value)
    {
        Insert(Count(), key, std::move(value));
        return Count();
    }

    void Insert(int index, const TKey& key, TValue value)
    {
        RefuseDuplicate(key);
        FKeys.insert(FKeys.begin() + Checked(index, Count() + 1), key);
        FValues.emplace(key, std::move(value));
    }

    /// A key that is there keeps its position.
    void AddOrSetValue(const TKey& key, TValue value)
    {
        if (TValue* existing = Find(key))
            std::swap(*existing, value);
        else
            Add(key, std::move(value));
    }

    /// Gives the entry at a position another key.
    void SetItem(int index, const TKey& key)
    {
        if (Item(index) == key)
            return;
        RefuseDuplicate(key);
        auto entry = FValues.extract(FKeys[index]);
        entry.key() = FKeys[index] = key;
        FValues.insert(std::move(entry));
    }

    /// Removes the entry and hands over its value.
    TValue Extract(TKey key)
    {
        TValue value = std::move((*this)[key]);
        FKeys.erase(FKeys.begin() + IndexOf(key));
        FValues.erase(key);
        return value;
    }

    void Delete(int index) { Extract(Item(index)); }

    /// A missing key is no error here.
    void Remove(const TKey& key)
    {
        if (ContainsKey(key))
            Extract(key);
    }

    void Clear()
    {
        FKeys.clear();
        std::exchange(FValues, {}).clear();
    }

private:
    static int Checked(int index, int limit)
    {
        if (index < 0 || index >= limit)
            throw InternalError(tr("Argument out of range"));
        return index;
    }

    template <class T>
    static T& Required(T* value)
    {
        if (!value)
            throw InternalError(tr("Item not found"));
        return *value;
    }

    void RefuseDuplicate(const TKey& key) const
    {
        if (ContainsKey(key))
            throw Error(tr("Duplicates not allowed"));
    }

    std::vector<TKey> FKeys;
    std::unordered_map<TKey, TValue> FValues;
};

/// The same, owning its objects.
template <class TKey, class TObject>
using TObjectDictList = TDictList<TKey, std::unique_ptr<TObject>>;

} // namespace quenley
