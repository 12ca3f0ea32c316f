#pragma once

#include "platform/grid/grid_options.h"

namespace quenley {

class DataGrid;
class TAppStorage;

// A grid's columns and group levels below a path of a storage. The path ends with "/".

/// With `titles`, also the captions that are not the fields' own.
void SaveColumnLayout(const DataGrid& grid, TAppStorage& storage, const QString& path, GridMemories parts, bool titles);
/// What the storage lacks stays as it is.
void LoadColumnLayout(DataGrid& grid, const TAppStorage& storage, const QString& path, GridMemories parts, bool titles);

void SaveGroupLevels(const DataGrid& grid, TAppStorage& storage, const QString& path);
/// Leaves the groups of a grid without a group panel, which are the window's own.
void LoadGroupLevels(DataGrid& grid, const TAppStorage& storage, const QString& path);

} // namespace quenley
