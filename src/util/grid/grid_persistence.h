#pragma once

#include <QObject>

namespace quenley {

class DataGrid;
class TAppStorage;

/// The user's wish for the row in which a new record is typed, in the grids that have one.
inline bool GridNewItemRowVisible = true;

enum TGridLoadOption {
    gloCommon = 1,         ///< The grid's own settings and group levels.
    gloColumns = 2,        ///< The layout of its columns.
    gloCommonSettings = 4, ///< The user's default settings for all grids, in place of the grid's own.
};
using TGridLoadOptions = QFlags<TGridLoadOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridLoadOptions)

/// Keeps a grid's settings and columns in the user's storage. The window templates do that for each of their grids;
/// GridOptions says whether a grid takes part, takes the default settings, and remembers sort, filter, groups and
/// search.
class TGridPersistence : public QObject
{
    Q_OBJECT

public:
    /// It is made on first use, and belongs to the grid.
    static TGridPersistence& Of(DataGrid& grid);

    /// `path` is that of the window in the storage, and ends with "/".
    void LoadFromIni(const TAppStorage& storage, const QString& path);
    void SaveToIni(TAppStorage& storage, const QString& path) const;

    /// Without a storage, only the defaults are loaded.
    void LoadProperties(const TAppStorage* storage, const QString& path, TGridLoadOptions options);
    void SaveProperties(TAppStorage& storage, const QString& path, TGridLoadOptions options) const;

    const QString& SavePath() const { return FSavePath; }
    /// Below the window's path; "%Name%" stands for the grid's name. With an empty one nothing is saved.
    void SetSavePath(const QString& path);

    bool AutoLoadCommon = true;
    bool AutoLoadColumns = true;
    /// Whether the grid's own stored settings may show its filter row.
    bool FilterAvaible = true;
    bool StoreColumnTitle = false;

private:
    explicit TGridPersistence(DataGrid& grid);

    QString GridPath(const QString& path, TGridLoadOptions options) const;
    TGridLoadOptions AutomaticOptions() const;
    void LoadSettings(const TAppStorage& storage, const QString& gridPath, bool areDefaults);

    DataGrid& FGrid;
    QString FSavePath = "%Name%/";
};

// The same as one Base64 text at `path` + `name`, by default the grid's name, for a window that keeps layouts
// of its own. It always holds the sort, the filters, the groups and the totals.

void StoreGridViewLayout(const DataGrid& grid, TAppStorage& storage, const QString& path, const QString& name = {});
/// A text that is missing or damaged leaves the columns as they are. Then shows the new-item row when the user wants
/// it and may add records, and lets the user open the search panel.
void RestoreGridViewLayout(DataGrid& grid, const TAppStorage& storage, const QString& path, const QString& name = {});

} // namespace quenley
