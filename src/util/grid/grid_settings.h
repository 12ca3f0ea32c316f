#pragma once

#include "platform/grid/grid_options.h"
#include "platform/reflect/reflect.h"

namespace quenley {

class DataGrid;

/// The settings of a grid that the user may change, on their way between the grid, the storage and the dialog.
class TGridOptions : public reflect::Object
{
public:
    explicit TGridOptions(const DataGrid& grid);

    void AssignTo(DataGrid& grid) const;
    /// Names those that are stored.
    void describe(reflect::Properties& p) override;

    GridOptions Options;
    /// Empty unless the grid remembers its search.
    QString SearchingText;
};

} // namespace quenley
