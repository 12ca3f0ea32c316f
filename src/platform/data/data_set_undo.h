#pragma once

#include "platform/data/data_set.h"

#include <memory>

namespace quenley {

/// Takes a run of changes to a cached data set back whole, as if it had not happened: each row is noted before the run
/// first changes or removes it, and taking back gives those rows their place, values and pending change as they were
/// then, gives the details of a removed master the pending changes that the removal dropped, and drops the rows that
/// the run added. Nothing is written to the database; the rows' earlier unsaved changes stay pending.
class DataSetUndo
{
public:
    explicit DataSetUndo(DataSet& dataSet);
    ~DataSetUndo();
    DataSetUndo(const DataSetUndo&) = delete;
    DataSetUndo& operator=(const DataSetUndo&) = delete;

    /// Before the run changes or removes the row.
    void note(RowId id);
    void takeBack();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Takes back the pending change of one row of a cached data set: a removed or changed row is again as it was read, an
/// added one goes. Nothing is written to the database.
void takeBackRow(DataSet& dataSet, RowId id);

} // namespace quenley
