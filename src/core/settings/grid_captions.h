#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace quenley {

class DataGrid;

/// A grid whose column captions an administrator may change.
struct TGridListEntry
{
    QString Key; ///< Names the grid in the stored document.
    QString Title;
    DataGrid* Grid;
};

using TGridList = std::vector<TGridListEntry>;

/// Stores the captions of all columns for all users. Without a list, clears the document.
void SaveGridsLayoutToJSON(const std::optional<TGridList>& grids, const QString& name);

/// Sets the captions that the document names. What it cannot use is passed over; it never raises.
void LoadGridsLayoutFromJSON(const TGridList& grids, const QString& name);

} // namespace quenley
