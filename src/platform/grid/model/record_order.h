#pragma once

#include "platform/grid/grid_column.h"

namespace quenley {

/// What a column sorts and groups a record by: the text of a lookup, otherwise the value.
Value sortValue(const GridColumn& column, RowId id);

/// Sorts by the columns, each in its own order. Text follows the user's alphabet, empty cells come
/// first, and records that rank equal keep their order.
void sortRecords(std::vector<RowId>& records, const std::vector<GridColumn*>& keys, const DataSet& dataSet);

} // namespace quenley
