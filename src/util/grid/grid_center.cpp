/*
 * Builds the menu that opens from a grid's corner cell, and loads and edits the default settings
 * that grids share. The one center object hands its menu builder to the grid class when it is
 * constructed. For each menu it adds its own entries, lets the plugins extend them, and then
 * disables the top level if the grid's model is closed. The defaults travel between the storage, a
 * grid and the settings dialog through TGridPersistence, which in turn calls back here for grids
 * that use them.
 */
#include "util/grid/grid_center.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/theme/icons.h"
#include "util/grid/dialogs/format_rules_dialog.h"
#include "util/grid/dialogs/grid_settings_dialog.h"
#include "util/grid/export/spreadsheet_export.h"
#include "util/grid/grid_files.h"
#include "util/grid/grid_persistence.h"

#include <QMenu>

namespace quenley {
namespace {

const QString kDefaultPath = "Defaults/DBGridEh/";
// With gloCommonSettings, TGridPersistence adds "DefaultDBGridEh/" to the path above, so the
// defaults lie below "Defaults/DBGridEh/DefaultDBGridEh/". That flag also makes loading return
// before it looks at the grid's useDefaults option; with gloCommon alone, such a grid would ask
// the center for its defaults again, without end.
constexpr TGridLoadOptions kDefaults = gloCommon | gloCommonSettings;

void AddCommand(QMenu& menu, const QString& name, const QString& caption, const QString& iconName, Handler run,
                bool enabled = true)
{
    auto* command = new Action(&menu, name, caption, iconName, std::move(run));
    command->setEnabled(enabled);
    menu.addAction(command);
}

void AddSeparator(QMenu& menu, const QString& name)
{
    // The object name is what plugins search for, as the separator has no caption.
    menu.addSeparator()->setObjectName(name);
}

QMenu& AddSubMenu(QMenu& menu, const QString& name, const QString& caption, const QString& iconName)
{
    QMenu& subMenu = *menu.addMenu(icon(iconName), caption);
    subMenu.setObjectName(name);
    return subMenu;
}

} // namespace

TryDBGridEhCenter& GridCenter()
{
    // Made on the first call, which also runs the constructor and so installs the corner menu.
    static TryDBGridEhCenter center;
    return center;
}

TryDBGridEhCenter::TryDBGridEhCenter()
{
    // The handler keeps a pointer to the center, which is valid because the center is a static
    // object that stays in place.
    DataGrid::setCornerMenu([this](DataGrid& grid) { return BuildIndicatorTitleMenu(grid); });
}

void TryDBGridEhCenter::RegisterPlugin(std::unique_ptr<TRyDBGridEhCenterPlugin> plugin)
{
    FPlugins.push_back(std::move(plugin));
}

QMenu* TryDBGridEhCenter::BuildIndicatorTitleMenu(DataGrid& grid)
{
    // The commands hold a reference to the grid. As a child of the grid, the menu is deleted with
    // it at the latest.
    auto* menu = new QMenu(&grid);
    menu->setObjectName("GridEhCenterPopupMenu");
    AddSeparator(*menu, "tbiDBGSSep1");
    AddEditMenu(AddSubMenu(*menu, "tbsiEdit", tr("Edit"), "edit"), grid);
    AddSeparator(*menu, "tbiDBGSSep3");
    AddExportMenu(AddSubMenu(*menu, "tbsiDBGExportSI", tr("Export"), "export"), grid);
    AddCommand(*menu, "tbiConditionalFormatting", tr("Conditional formatting"), "format-brush",
               [&grid] { EditFormatRules(grid); });
    AddCommand(*menu, "tbiToggleSelectionCheckboxes", tr("Toggle selection checkboxes"), "check",
               [&grid] { grid.setOption(&GridOptions::selectionCheckBoxes, !grid.options().selectionCheckBoxes); });
    AddSeparator(*menu, "tbiDBGSSep5");
    AddCommand(*menu, "tbiDBGProperties", tr("Settings..."), "settings", [this, &grid] { EditProperties(grid); });
    // Plugins run after the center's entries are in place, since they look these up by name to
    // insert beside them.
    for (const auto& plugin : FPlugins)
        plugin->ExtendMenu(*menu, grid);

    // This comes after the plugins so that their top-level entries are disabled too. The entries
    // inside a submenu need no change, as the submenu itself can no longer be opened.
    if (!grid.model().isOpen()) {
        for (QAction* entry : menu->actions())
            entry->setEnabled(false);
    }
    return menu;
}

void TryDBGridEhCenter::AddEditMenu(QMenu& menu, DataGrid& grid)
{
    const auto offers = [&grid](GridEditAction action) { return grid.options().editActions.testFlag(action); };
    // Cut, paste and delete need a model that permits at least one operation, besides their own
    // flag in editActions. Copying leaves the data alone and needs just its flag.
    const bool changes = bool(grid.model().operations());
    AddCommand(
        menu, "tbiCut", tr("Cut"), "cut", [&grid] { grid.cut(); }, offers(GridEditAction::Cut) && changes);
    AddCommand(
        menu, "tbiCopy", tr("Copy"), "copy", [&grid] { grid.copy(); }, offers(GridEditAction::Copy));
    AddCommand(
        menu, "tbiCopyAll", tr("Copy all"), "copy", [&grid] { grid.copyAll(); }, offers(GridEditAction::Copy));
    AddCommand(
        menu, "tbiPaste", tr("Paste"), "paste", [&grid] { grid.paste(); }, offers(GridEditAction::Paste) && changes);
    AddCommand(
        menu, "tbiDeleteSelected", tr("Delete"), "delete", [&grid] { grid.deleteSelection(); },
        offers(GridEditAction::Delete) && changes);
    AddSeparator(menu, "tbiDBGSSep2");
    // Disabled and without a handler, this entry serves as a heading for the two below it.
    AddCommand(menu, "tblSelect", tr("Select records"), {}, {}, false);
    AddCommand(
        menu, "tbiSelectAll", tr("All"), "select-all", [&grid] { grid.selection().selectAll(); },
        offers(GridEditAction::SelectAll));
    AddCommand(menu, "tbiSelectNone", tr("None"), "select-none", [&grid] { grid.selection().clear(); });
}

void TryDBGridEhCenter::AddExportMenu(QMenu& menu, DataGrid& grid)
{
    AddCommand(menu, "tbiDBGExportToExcel", tr("Excel"), "file-spreadsheet", [&grid] { ExportGridToExcel(grid); });
    AddCommand(menu, "tbiDBGExportDataToExcel", tr("Excel (DataOnly)"), "file-spreadsheet",
               [&grid] { ExportGridValuesToExcel(grid); });
    AddCommand(menu, "tbiDBGExportToOpenOfficeorg", tr("OpenOffice.org"), "table",
               [&grid] { ExportGridToCalcSheet(grid); });
    AddSeparator(menu, "tbiDBGSSep4");
    AddCommand(menu, "tbiDBGSaveToFile", tr("File..."), "save-as", [&grid] { SaveGridToFile(grid); });
}

void TryDBGridEhCenter::LoadGridDefaults(DataGrid& grid) const
{
    if (FAppStorage)
        TGridPersistence::Of(grid).LoadProperties(FAppStorage, kDefaultPath, kDefaults);
}

bool TryDBGridEhCenter::EditProperties(DataGrid& grid) const
{
    // The post happens before the dialog opens, and so also when the user then cancels.
    grid.post();
    return TryDBGridEhCenterPropertiesDialog(grid, false).exec() == QDialog::Accepted;
}

bool TryDBGridEhCenter::EditDefaults() const
{
    // This grid is never shown with data; it carries the settings from the storage into the dialog
    // and back. The stored defaults are loaded first, so that the user starts from them and saving
    // does not put a new grid's settings in their place.
    DataGrid grid;
    LoadGridDefaults(grid);
    const bool saved = TryDBGridEhCenterPropertiesDialog(grid, true).exec() == QDialog::Accepted;
    if (saved && FAppStorage)
        TGridPersistence::Of(grid).SaveProperties(*FAppStorage, kDefaultPath, kDefaults);
    return saved;
}

} // namespace quenley
