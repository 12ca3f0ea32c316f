#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace quenley {

class DataGrid;
class TAppStorage;

/// Adds commands to the menu of every grid.
class TRyDBGridEhCenterPlugin
{
public:
    virtual ~TRyDBGridEhCenterPlugin() = default;

    /// Called for each menu before it opens, in the order of registration. The center's own entries serve as places
    /// to insert at, by their object names: the separators "tbiDBGSSep1" (the first entry), "tbiDBGSSep3" (above
    /// "Export") and "tbiDBGSSep4" (inside it), the menus "tbsiEdit" and "tbsiDBGExportSI", and "tbiDBGProperties".
    virtual void ExtendMenu(QMenu& menu, DataGrid& grid) = 0;
};

/// Fills a grid's data set from a file the user chooses.
using TGridImport = std::function<void(DataGrid&)>;

/// What all grids share: the menu of the corner cell, and the user's default settings.
class TryDBGridEhCenter
{
    Q_DECLARE_TR_FUNCTIONS(TryDBGridEhCenter)

public:
    /// The user's main settings, from the logon on; null before and after.
    void SetAppStorage(TAppStorage* storage) { FAppStorage = storage; }
    void RegisterPlugin(std::unique_ptr<TRyDBGridEhCenterPlugin> plugin);
    /// The import that the grids' menus offer; none until the import's module sets it.
    void SetGridImport(TGridImport import) { FGridImport = std::move(import); }
    const TGridImport& GridImport() const { return FGridImport; }

    /// A new menu that belongs to the grid.
    QMenu* BuildIndicatorTitleMenu(DataGrid& grid);

    /// Does nothing without a storage.
    void LoadGridDefaults(DataGrid& grid) const;

    /// These open the settings dialog, and answer whether the user saved.
    bool EditProperties(DataGrid& grid) const;
    bool EditDefaults() const;

private:
    friend TryDBGridEhCenter& GridCenter();
    TryDBGridEhCenter();

    static void AddEditMenu(QMenu& menu, DataGrid& grid);
    static void AddExportMenu(QMenu& menu, DataGrid& grid);

    TAppStorage* FAppStorage = nullptr;
    TGridImport FGridImport;
    std::vector<std::unique_ptr<TRyDBGridEhCenterPlugin>> FPlugins;
};

/// Grids have their menu from the first call on.
TryDBGridEhCenter& GridCenter();

} // namespace quenley
