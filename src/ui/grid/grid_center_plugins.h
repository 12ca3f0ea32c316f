#pragma once

#include <QStringList>

namespace quenley {

class DataGrid;

/// Adds to every grid's menu: "Print preview", "Preview in editor", "Preview as RTF", "Data analysis", "Import..."
/// (once an import is registered with the grid center) and the export wizard.
void RegisterGridCenterPlugins();

/// The lines of the grid's filters under the heading "Filters", or none without a filter.
QStringList GridFilterHeading(const DataGrid& grid);

/// The grid as rich text: the selected records, or else all.
QByteArray GridAsRtf(DataGrid& grid);

} // namespace quenley
