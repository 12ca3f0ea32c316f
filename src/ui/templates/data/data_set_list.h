#pragma once

#include "platform/data/data_set.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quenley {

/// Whether a row differs from how it was read: one added or removed, or one whose values are not all as they were
/// read, also while it is being edited. Unlike DataSet::hasChanges(), a value set and then set back is no change; a
/// changed row of a select with binary data counts as changed, for its data are not read to be compared.
bool DiffersFromStored(const DataSet& dataSet);
/// Whether it keeps its changes until they are written or applied. A table in memory keeps none: what is posted into
/// it simply is its rows.
bool KeepsChanges(const DataSet& dataSet);

/// A change or a new record waits in it. A new record counts even while it is blank: saving would refuse it for its
/// required fields. A value changed and changed back to what is stored is no change.
inline bool HoldsEdits(const DataSet* dataSet)
{
    return DiffersFromStored(*dataSet) || dataSet->state() == DataSet::State::Insert;
}

/// The rows of data sets as a window loaded them, for those whose changes cannot tell what the user did since: tables
/// in memory, which keep no changes of their own, and data sets that hold changes already once loaded, such as a new
/// record and its lines that the window prepares. What the user posted into them, or removed, is told by comparing.
class TRowsAsLoaded
{
public:
    void Take(const std::vector<const DataSet*>& dataSets);
    /// Something waits in it: for a data set taken here, rows other than it was taken with; else HoldsEdits.
    bool HoldsEdits(const DataSet* dataSet) const;

private:
    using Rows = std::vector<std::vector<Value>>;
    static Rows RowsOf(const DataSet& dataSet);

    std::vector<std::pair<const DataSet*, Rows>> FTables;
};

/// The rows that data sets wrote as they were posted, in a transaction that has not ended, each with its values as
/// they were read before the first of its writes: what the rows hold now differs from what is stored only where one was
/// added, removed, or holds other values than those. A value typed, posted and typed back wrote twice and changed
/// nothing.
class TRowsWritten
{
public:
    /// Before the data set writes the change.
    void Note(const DataSet& dataSet, const Change& change);
    /// The write just noted failed, and wrote nothing.
    void Failed(const DataSet& dataSet, const Change& change);
    /// The transaction that held the writes has ended, or the rows are read again.
    void Forget() { FRows.clear(); }
    bool Differ() const;

private:
    enum class Kind { Added, Changed, Removed, Gone };
    struct Written
    {
        const DataSet* dataSet;
        RowId id;
        Kind kind;
        std::vector<Value> read;
    };
    Written* Find(const DataSet& dataSet, RowId id);

    /// By data set and row: an apply of a million rows notes each of them, and looks it up first.
    std::map<std::pair<const DataSet*, RowId>, Written> FRows;
    /// The entry as it stood before the last write noted, to be put back when that write fails.
    std::optional<Written> FBefore;
    bool FNewAtLast = false;
};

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
