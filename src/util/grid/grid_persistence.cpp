/*
 * Moves a grid's options, column layout, group levels, format rules and search text between the
 * grid and a TAppStorage. Automatic loading and saving derive their flags from the grid's options,
 * then go through the same two methods that callers can use with flags of their own. The flags
 * choose between the grid's own path and the shared path of the defaults, and a grid marked to use
 * the defaults gets them through the center. The two view layout functions work apart from this:
 * they pack the layout into a storage in memory and keep it as one text.
 */
#include "util/grid/grid_persistence.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_model.h"
#include "platform/system/error.h"
#include "util/grid/column_layout.h"
#include "util/grid/grid_center.h"
#include "util/grid/grid_settings.h"
#include "util/settings/persistent.h"

namespace quenley {
namespace {

// The view layout functions pass this in place of the grid's own remember option, so these parts
// are stored even if the grid is set to forget them.
constexpr GridMemories kWholeView = GridMemory::Sort | GridMemory::Filter | GridMemory::Groups;

/// The user's rules of conditional formatting, beside the columns they test.
const QString kFormatRules = "FormatRules";

/// Rules are kept only where some are stored: a grid whose window sets its own keeps them.
void LoadFormatRules(DataGrid& grid, const TAppStorage& storage, const QString& path)
{
    const QString text = storage.ReadString(path + kFormatRules);
    if (!text.isEmpty())
        grid.model().setFormatRules(formatRulesFromText(text));
}
constexpr int kBase64LineLength = 76;

QString LayoutPath(const DataGrid& grid, const QString& path, const QString& name)
{
    // The path "Main/" and a grid named "Orders" give "Main/Orders", a single value and not a
    // folder.
    return path + (name.isEmpty() ? grid.objectName() : name);
}

} // namespace

// Being a child of the grid lets Of find the object again, and ends its life with the grid to
// which it holds a reference.
TGridPersistence::TGridPersistence(DataGrid& grid) : QObject(&grid), FGrid(grid) {}

TGridPersistence& TGridPersistence::Of(DataGrid& grid)
{
    // The search stops at direct children, so that the object of another grid nested deeper is not
    // taken for this one.
    auto* existing = grid.findChild<TGridPersistence*>({}, Qt::FindDirectChildrenOnly);
    return existing ? *existing : *new TGridPersistence(grid);
}

void TGridPersistence::SetSavePath(const QString& path)
{
    // " Left " becomes "Left/", since the names of values are appended directly. A blank path
    // stays empty, which SaveProperties takes as a sign not to save.
    FSavePath = path.trimmed();
    if (!FSavePath.isEmpty() && !FSavePath.endsWith('/'))
        FSavePath += '/';
}

QString TGridPersistence::GridPath(const QString& path, TGridLoadOptions options) const
{
    if (options & gloCommonSettings)
        return path + "DefaultDBGridEh/";
    // With the path "Main/", the default save path and a grid named "Orders", this gives
    // "Main/Orders/". The replacement works on a copy, because replace changes the string it is
    // called on. A grid without a name keeps the placeholder as it stands.
    return path + (FGrid.objectName().isEmpty() ? FSavePath : QString(FSavePath).replace("%Name%", FGrid.objectName()));
}

TGridLoadOptions TGridPersistence::AutomaticOptions() const
{
    // A plain list has no corner, and so no settings that the user could have changed.
    const GridOptions& options = FGrid.options();
    // If storeLayout or titles is off, no flag is set, and loading and saving then do nothing.
    return TGridLoadOptions()
        .setFlag(gloCommon, options.storeLayout && AutoLoadCommon && options.titles)
        .setFlag(gloColumns, options.storeLayout && AutoLoadColumns && options.titles);
}

void TGridPersistence::LoadFromIni(const TAppStorage& storage, const QString& path)
{
    LoadProperties(&storage, path, AutomaticOptions());
    // This must follow the loading, which may assign stored options to the grid. It can hide the
    // row but does not turn it on.
    if (!GridNewItemRowVisible)
        FGrid.setOption(&GridOptions::newItemRow, false);
}

void TGridPersistence::SaveToIni(TAppStorage& storage, const QString& path) const
{
    SaveProperties(storage, path, AutomaticOptions());
}

void TGridPersistence::LoadProperties(const TAppStorage* storage, const QString& path, TGridLoadOptions options)
{
    const QString gridPath = GridPath(path, options);
    // The defaults are one set of settings, without columns or groups. Returning here also keeps
    // LoadGridDefaults, which calls this method, from reaching itself again below.
    if (storage && options & gloCommonSettings)
        return LoadSettings(*storage, gridPath, true);

    if (options & gloCommon) {
        // Read before anything else, as it decides whether the settings come from the defaults or
        // from this grid's own path.
        if (storage)
            FGrid.setOption(&GridOptions::useDefaults,
                            storage->ReadBoolean(gridPath + "UseDefault", FGrid.options().useDefaults));
        if (FGrid.options().useDefaults)
            GridCenter().LoadGridDefaults(FGrid);
        else if (storage)
            LoadSettings(*storage, gridPath, false);
    }
    if (!storage)
        return;
    // Taken only now, because the settings loaded above may have changed what the grid remembers.
    const GridMemories remembered = FGrid.options().remember;
    if (options & gloColumns) {
        LoadColumnLayout(FGrid, *storage, gridPath, remembered, StoreColumnTitle);
        LoadFormatRules(FGrid, *storage, gridPath);
    }
    if (options & gloCommon && remembered & GridMemory::Groups)
        LoadGroupLevels(FGrid, *storage, gridPath);
    if (options & gloCommon && remembered & GridMemory::Search)
        FGrid.setSearchText(storage->ReadString(gridPath + "SearchingText", FGrid.searchText()));
}

void TGridPersistence::LoadSettings(const TAppStorage& storage, const QString& gridPath, bool areDefaults)
{
    // Starts from the grid's present state; the grid itself changes only with AssignTo, after the
    // adjustments below.
    TGridOptions settings(FGrid);
    ReadPersistent(storage, gridPath, settings);
    GridOptions& options = settings.Options;
    if (areDefaults) {
        // The defaults know nothing of this window, which may depend on its ticks and its fixed columns.
        options.frozenColumns = FGrid.options().frozenColumns;
        // A stored default can add these two options but not take them away: if the window has
        // multiSelect on and the storage says off, it stays on.
        options.multiSelect |= FGrid.options().multiSelect;
        options.selectionCheckBoxes |= FGrid.options().selectionCheckBoxes;
    } else {
        // If FilterAvaible is false the row is off whatever was stored; if true, the stored value
        // stands.
        options.filterRow &= FilterAvaible;
    }
    settings.AssignTo(FGrid);
}

void TGridPersistence::SaveProperties(TAppStorage& storage, const QString& path, TGridLoadOptions options) const
{
    const QString gridPath = GridPath(path, options);
    const TGridOptions settings(FGrid);
    // The defaults are written before the test for an empty save path, since their path does not
    // contain it.
    if (options & gloCommonSettings)
        return WritePersistent(storage, gridPath, settings);
    if (FSavePath.isEmpty())
        return;

    const GridMemories remembered = settings.Options.remember;
    if (options & gloCommon) {
        // The flag is written in both cases, so that the next load knows which source to use. A
        // grid on the defaults does not write its settings, and any it stored earlier stay
        // untouched. Its search text belongs to the grid alone and is therefore written by itself.
        storage.WriteBoolean(gridPath + "UseDefault", settings.Options.useDefaults);
        if (!settings.Options.useDefaults)
            WritePersistent(storage, gridPath, settings);
        else if (remembered & GridMemory::Search)
            storage.WriteString(gridPath + "SearchingText", settings.SearchingText);
        if (remembered & GridMemory::Groups)
            SaveGroupLevels(FGrid, storage, gridPath);
    }
    if (options & gloColumns) {
        SaveColumnLayout(FGrid, storage, gridPath, remembered, StoreColumnTitle);
        storage.WriteString(gridPath + kFormatRules, formatRulesText(FGrid.model().formatRules()));
    }
}

void StoreGridViewLayout(const DataGrid& grid, TAppStorage& storage, const QString& path, const QString& name)
{
    // A storage in memory with an empty path collects the parts, so that the result does not
    // depend on the window or the grid's name.
    TAppStorage layout;
    SaveColumnLayout(grid, layout, {}, kWholeView, false);
    SaveGroupLevels(grid, layout, {});
    layout.WriteString(kFormatRules, formatRulesText(grid.model().formatRules()));
    const QByteArray encoded = layout.SaveToXml().toBase64();
    QStringList lines;
    // The last line may be shorter: 100 bytes of XML make 136 characters, in lines of 76 and 60.
    for (qsizetype start = 0; start < encoded.size(); start += kBase64LineLength)
        lines << encoded.mid(start, kBase64LineLength);
    storage.WriteString(LayoutPath(grid, path, name), lines.join("\r\n"));
}

void RestoreGridViewLayout(DataGrid& grid, const TAppStorage& storage, const QString& path, const QString& name)
{
    TAppStorage layout;
    try {
        // Decoding skips the line breaks that were added on storing, as fromBase64 ignores
        // characters outside its alphabet by default.
        layout.LoadFromXml(QByteArray::fromBase64(storage.ReadString(LayoutPath(grid, path, name)).toLatin1()));
    } catch (const Error&) {
        // Nothing usable is stored: the grid stays as it was designed.
    }
    // These steps and the options below also run after a failed load.
    LoadColumnLayout(grid, layout, {}, kWholeView, false);
    LoadGroupLevels(grid, layout, {});
    LoadFormatRules(grid, layout, {});

    GridOptions options = grid.options();
    const bool isTree = grid.dataSet() && !grid.dataSet()->treeKeyField().isEmpty();
    // The row needs the user's wish, the right to insert, and a flat data set; one with a tree key
    // field does not get it.
    options.newItemRow = GridNewItemRowVisible && options.operations & GridOperation::Insert && !isTree;
    // Other values of the search panel are kept.
    if (options.searchPanel == SearchPanel::Never)
        options.searchPanel = SearchPanel::OnDemand;
    grid.setOptions(options);
}

} // namespace quenley
