#pragma once

#include "platform/data/data_set.h"

#include <memory>
#include <vector>

namespace quenley {

/// A change or a new record waits in it. A new record counts even while it is blank: saving would refuse it for its
/// required fields.
inline bool HoldsEdits(const DataSet* dataSet)
{
    return dataSet->hasChanges() || dataSet->state() == DataSet::State::Insert;
}

/// The data sets that a window or a data module opens, saves and closes together, in the order they were added.
class TDataSetList
{
public:
    /// Makes a data set that the list owns.
    DataSet& Add(Transaction& read, Transaction& write);
    /// One that belongs to somebody else, who keeps it alive.
    void Add(DataSet& dataSet);

    const std::vector<DataSet*>& Items() const { return FItems; }
    /// Each data set that has no master in the list, followed by its details: they must be applied together.
    std::vector<std::vector<DataSet*>> Families() const;

    void Open() const;
    void Post() const;
    /// Posts and writes all changes, or none.
    void ApplyUpdates() const;
    void CancelUpdates() const;
    /// The last one first, so that no detail follows a master that is closing.
    void Close() const;
    bool HasChanges() const;

private:
    std::vector<std::unique_ptr<DataSet>> FOwned;
    std::vector<DataSet*> FItems;
};

} // namespace quenley
