#pragma once

#include "platform/system/error.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace quenley {

/// Objects in their order, owned by the list. A range-for gives references to them.
template <class T>
class TOwnedList
{
    Q_DECLARE_TR_FUNCTIONS(TOwnedList)

public:
    struct Iterator
    {
        typename std::vector<std::unique_ptr<T>>::const_iterator Position;

        T& operator*() const { return **Position; }
        void operator++() { ++Position; }
        bool operator==(const Iterator&) const = default;
    };

    Iterator begin() const { return {FObjects.begin()}; }
    Iterator end() const { return {FObjects.end()}; }

    int Count() const { return int(FObjects.size()); }

    /// Raises an error when there is no such position.
    T& operator[](int index) const
    {
        if (index < 0 || index >= Count())
            throw InternalError(tr("Argument out of range"));
        return *FObjects[index];
    }

    /// -1 when it is not in the list.
    int IndexOf(const T& object) const
    {
        const auto found = std::ranges::find(FObjects, &object, &std::unique_ptr<T>::get);
        return found == FObjects.end() ? -1 : int(found - FObjects.begin());
    }

    /// A position outside the list means the end.
    T& Put(std::unique_ptr<T> object, int index = -1)
    {
        return **FObjects.insert(index < 0 || index > Count() ? FObjects.end() : FObjects.begin() + index,
                                 std::move(object));
    }

    /// Null when it is not in the list.
    std::unique_ptr<T> Take(const T& object)
    {
        const int index = IndexOf(object);
        if (index < 0)
            return nullptr;
        std::unique_ptr<T> taken = std::move(FObjects[index]);
        FObjects.erase(FObjects.begin() + index);
        return taken;
    }

    void Clear() { std::exchange(FObjects, {}).clear(); }

private:
    std::vector<std::unique_ptr<T>> FObjects;
};

} // namespace quenley
