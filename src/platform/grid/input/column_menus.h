#pragma once

class QMenu;

namespace quenley {

class DataGrid;
class GridColumn;

// Each makes a new menu that belongs to the grid.

/// Sorting, grouping, filters and the choice of columns. `column` is null beside the last title.
QMenu* makeTitleMenu(DataGrid& grid, GridColumn* column);

/// The choice of a total; null where the window itself says what the footer shows.
QMenu* makeFooterMenu(DataGrid& grid, GridColumn& column, int footerRow);

} // namespace quenley
