#pragma once

#include "platform/grid/data_grid.h"

namespace quenley {

/// Rows of a data set to visit later. They stay valid until it is closed.
class TBookmarkList : public std::vector<RowId>
{
public:
    /// Appends the selected records of a grid or tree in the order they were selected, without moving its focus.
    void LoadFromSelectedRows(const DataGrid& grid)
    {
        for (const Row& row : grid.selectedRows())
            push_back(row.id());
    }
};

} // namespace quenley
