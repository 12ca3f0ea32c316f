/*
 * Checks that a grid's layout and settings survive being stored and loaded, and that stored values
 * cannot override what the program forbids. Most tests change a grid as a user would, pass it
 * through reopen() and compare the new grid with the old one. Two forms of storage are covered:
 * TGridPersistence writes a key for each value, while StoreGridViewLayout writes one text for each
 * grid. The grid center and GridNewItemRowVisible are shared by all tests, so the fixture sets
 * them back.
 */
#include "platform/grid/model/grid_model.h"
#include "platform/widgets/theme/theme.h"
#include "support/grid/sample_ledger.h"
#include "util/grid/dialogs/grid_settings_dialog.h"
#include "util/grid/grid_center.h"
#include "util/grid/grid_persistence.h"
#include "util/settings/app_storage.h"

#include <QMenu>
#include <QTabWidget>

namespace quenley::test {
namespace {

// Holds two storages: `storage` takes the layouts of single grids, `mainSettings` the defaults
// that the grid center hands to the grids using them.
class GridPersistence : public LedgerTest
{
protected:
    GridPersistence() { GridCenter().SetAppStorage(&mainSettings); }
    ~GridPersistence() override
    {
        // The center holds a pointer to mainSettings, which dies with the fixture, so it is
        // detached first. The flag is global and one test clears it.
        GridCenter().SetAppStorage(nullptr);
        GridNewItemRowVisible = true;
    }

    /// Closes the window before, if any, keeping its layout in a document that is written and read again.
    GridDriver reopen(const Grid& declared)
    {
        // The first call finds no window and loads from whatever the storage holds, at first
        // nothing. Later calls must save before show() replaces the window. The trip through XML
        // proves that the values survive as text, not just in memory.
        if (window) {
            TGridPersistence::Of(UiDriver::find<DataGrid>(*window)).SaveToIni(storage, "Form/");
            storage.LoadFromXml(storage.SaveToXml());
        }
        GridDriver grid = show(declared);
        TGridPersistence::Of(*grid).LoadFromIni(storage, "Form/");
        return grid;
    }

    void editSettings(GridDriver& grid, const std::function<void(QWidget&)>& work, const QString& button = "Save")
    {
        grid.openCornerMenu();
        // The dialog is expected before the menu entry is chosen, since choosing it opens the
        // dialog and returns only once `button` has closed it.
        ui.expectDialog<TryDBGridEhCenterPropertiesDialog>([&](QWidget& dialog) {
            work(dialog);
            ui.click(dialog, button);
        });
        ui.chooseFromMenu("Settings...");
    }

    TAppStorage storage;
    TAppStorage mainSettings;
};

TEST_F(GridPersistence, ColumnsSortFilterAndGroupsComeBackEvenBeforeTheDataIsOpen)
{
    const Grid declared = ledgerGrid().columns({"CODE", "NAME", "KIND", "DEBIT", "CHECKED"}).filterRow();
    GridDriver grid = reopen(declared);
    grid.dragTitle("DEBIT", "CODE");
    grid.dragTitleEdge("CODE", 30);
    grid->column("CHECKED").hidden();
    grid.clickTitle("NAME");
    // The second click turns the sort on NAME to descending, stored below as smDownEh.
    grid.clickTitle("NAME");
    grid.filter("DEBIT", "> 20");
    grid.rightClickTitle("KIND");
    ui.chooseFromMenu("Group by this column");
    const QStringList rows = grid.rows();
    const int width = grid->column("CODE").spec().exactWidth;
    TGridPersistence::Of(*grid).SaveToIni(storage, "Form/");

    // `late` has no fields yet when the layout is loaded, so the sort, filter and grouping have to
    // wait until cloneFrom() brings the data. The grid needs the name grLedger because the storage
    // path contains it.
    DataSet late;
    GridDriver again = show(Grid{"grLedger", late}.columns({"CODE", "NAME", "KIND", "DEBIT", "CHECKED"}));
    TGridPersistence::Of(*again).LoadFromIni(storage, "Form/");
    late.cloneFrom(ledger);

    EXPECT_EQ(rows, (QStringList{"[Kind: Assets]", "75.00|151|Équipement|Assets", "300.00|411|customers|Assets",
                                 "1,200.50|501|Cash|Assets"}));
    EXPECT_EQ(again.rows(), rows);
    EXPECT_EQ(again->column("CODE").spec().exactWidth, width);
    EXPECT_EQ(storage.ReadString("Form/grLedger/Columns/NAME/SortMarker"), "smDownEh");
}

TEST_F(GridPersistence, KeepsOnlyWhatTheGridRemembers)
{
    GridDriver grid = reopen(ledgerGrid().filterRow().remember(GridMemory::Search));
    grid.clickTitle("CODE");
    grid.filter("KIND", "Assets");
    grid.search("o");
    // The search comes back but the sort does not: by CODE, 498 would stand between 411 and 702.
    EXPECT_EQ(reopen(ledgerGrid().filterRow().remember(GridMemory::Search)).rows({"CODE"}),
              (QStringList{"411", "702", "498"}));
}

TEST_F(GridPersistence, TwoColumnsOfOneFieldKeepTheirOwnLayoutsWhenSwapped)
{
    const Grid declared = ledgerGrid().columns(
        {GridColumn{"KIND"}.title("First"), GridColumn{"KIND"}.named("Other").title("Second"), "CODE"});
    GridDriver grid = reopen(declared);
    grid.dragTitle("Other", "KIND");
    grid->column("Other").exactWidth(77);

    GridDriver again = reopen(declared);
    EXPECT_EQ(again.titles(), (QStringList{"Second", "First", "Code"}));
    // The second column of a field is stored under the field's name with a number, KIND.1, and not
    // under its own name "Other". Without the number both columns would share one key and one
    // width.
    EXPECT_EQ(storage.ReadInteger("Form/grLedger/Columns/KIND.1/Width"), 77);
}

TEST_F(GridPersistence, StoredValuesNeitherUnlockNorRevealNorBreakAnything)
{
    // Stores a layout in which CODE can be edited and NAME is visible. The next declaration locks
    // the one and makes the other internal, and the stored layout must not undo that.
    reopen(ledgerGrid().columns({"CODE", "NAME", "DEBIT"}));
    GridDriver grid =
        reopen(ledgerGrid().columns({GridColumn{"CODE"}.readOnly(), GridColumn{"NAME"}.internal(), "DEBIT"}));
    // Index 99 is past the last column, so CODE simply goes to the end. The unreadable filter is
    // ignored, which leaves all six rows, and the unreadable width does no harm.
    storage.WriteInteger("Form/grLedger/Columns/CODE/Index", 99);
    storage.WriteString("Form/grLedger/Columns/DEBIT/FilterExpression", "> much");
    storage.WriteString("Form/grLedger/Columns/DEBIT/Width", "wide");
    TGridPersistence::Of(*grid).LoadFromIni(storage, "Form/");

    EXPECT_EQ(grid.titles(), (QStringList{"Turnover|Debit", "Code"}));
    EXPECT_EQ(grid.rows().size(), 6);
    EXPECT_THROW(grid.type("CODE", "1"), Error);
}

TEST_F(GridPersistence, DefaultsReachTheGridsThatUseThemAndOwnSettingsTheOthers)
{
    ui.expectDialog<TryDBGridEhCenterPropertiesDialog>([&](QWidget& dialog) {
        // The defaults have nothing to fall back on, so the dialog does not offer UseDefault here.
        EXPECT_FALSE(UiDriver::isShown(dialog, "UseDefault"));
        ui.check(dialog, "ShowFilter");
        UiDriver::screenshot(dialog, "grid-default-settings");
        ui.check(dialog, "Paste", false);
        ui.click(dialog, "Save");
    });
    ASSERT_TRUE(GridCenter().EditDefaults());
    EXPECT_EQ(mainSettings.ReadString("Defaults/DBGridEh/DefaultDBGridEh/EditActions"),
              "geaCutEh,geaCopyEh,geaDeleteEh,geaSelectAllEh");

    // The defaults add the filter row, while the frozen column and the check boxes of the
    // declaration stay.
    GridDriver grid = reopen(ledgerGrid().frozen(1).selectionCheckBoxes());
    EXPECT_TRUE(grid->options().filterRow);
    EXPECT_EQ(grid->options().frozenColumns, 1);
    EXPECT_TRUE(grid->options().selectionCheckBoxes);
    grid.openCornerMenu();
    EXPECT_FALSE(UiDriver::isEnabled(*QApplication::activePopupWidget(), "tbiPaste"));
    EXPECT_TRUE(UiDriver::isEnabled(*QApplication::activePopupWidget(), "tbiCopy"));
    // The menu is closed because editSettings() opens one of its own.
    QApplication::activePopupWidget()->close();

    editSettings(grid, [&](QWidget& dialog) {
        // The first tab is locked as long as the grid uses the defaults; clearing UseDefault comes
        // before the grid's own choices.
        EXPECT_FALSE(UiDriver::find<QTabWidget>(dialog).isTabEnabled(0));
        ui.check(dialog, "UseDefault", false);
        ui.check(dialog, "ShowFilter", false);
        ui.check(dialog, "AllFields");
    });
    // The grid's own settings now win over both the default and the declared filterRow().
    GridDriver again = reopen(ledgerGrid().filterRow());
    EXPECT_FALSE(again->options().filterRow);
    EXPECT_TRUE(again->options().incrementalSearch.allFields);
}

TEST_F(GridPersistence, AGridWithoutFiltersNeverGetsItsFilterRowFromItsOwnSettings)
{
    GridDriver grid = show(ledgerGrid());
    storage.WriteBoolean("Form/mine/UseDefault", false);
    storage.WriteBoolean("Form/mine/ShowFilter", true);
    storage.WriteBoolean("Form/mine/MultiSelect", true);
    TGridPersistence& persistence = TGridPersistence::Of(*grid);
    // The path and FilterAvaible have to be set before loading, which reads both. That MultiSelect
    // arrives proves that the section "mine" was read, so the filter row is absent because it was
    // refused.
    persistence.SetSavePath(" mine");
    persistence.FilterAvaible = false;
    persistence.LoadFromIni(storage, "Form/");
    EXPECT_TRUE(grid->options().multiSelect);
    EXPECT_FALSE(grid->options().filterRow);
}

TEST_F(GridPersistence, TheDialogArrangesColumnsOnlyWhenSaved)
{
    const Grid declared = ledgerGrid().columns({"CODE", "NAME", "DEBIT", "KIND"});
    GridDriver grid = reopen(declared);
    const auto arrange = [&](QWidget& dialog) {
        GridDriver columns(dialog, "grColumns");
        EXPECT_FALSE(UiDriver::isEnabled(dialog, "acMoveUp"));
        // Row 3 is KIND, which gets hidden. The title "Oops" is undone by acReset, so NAME keeps
        // its own, and DEBIT then moves up from third place to second.
        columns.clickCheckBox(3);
        columns.select("Title", "Name");
        ui.type(dialog, "Title", "Oops");
        ui.trigger(dialog, "acReset");
        columns.select("Title", "Turnover / Debit");
        ui.type(dialog, "DisplayFormat", "0.0");
        ui.check(dialog, "ReadOnly");
        ui.trigger(dialog, "acMoveUp");
        UiDriver::screenshot(dialog, "grid-column-settings");
        Theme::instance().setPaletteName("Dark");
        UiDriver::screenshot(dialog, "grid-column-settings-dark");
        // The theme is shared by the whole application, so the palette is put back for whatever
        // runs next.
        Theme::instance().setPaletteName("Default");
    };
    // The same work is done twice: Cancel must leave the grid as declared, Save must apply
    // everything.
    editSettings(grid, arrange, "Cancel");
    EXPECT_EQ(grid.rows()[0], "501|Cash|1,200.50|Assets");

    editSettings(grid, arrange);
    EXPECT_EQ(grid.titles(), (QStringList{"Code", "Turnover|Debit", "Name"}));
    GridDriver again = reopen(declared);
    EXPECT_EQ(again.rows()[0], "501|1200.5|Cash");
    // The read-only mark set in the dialog was stored as well, so typing is refused after
    // reopening.
    EXPECT_THROW(again.type("DEBIT", "1"), Error);
}

TEST_F(GridPersistence, TheUsersRulesOfFormattingComeBackWithTheColumnsInBothForms)
{
    const GridFormatRules rules{{"DEBIT", "> 100", false, QColor(255, 235, 156)},
                                {"KIND", "Debts", true, {}, Qt::red, true, true}};
    GridDriver grid = reopen(ledgerGrid());
    grid->model().setFormatRules(rules);
    GridDriver again = reopen(ledgerGrid());
    EXPECT_EQ(again->model().formatRules(), rules);

    // Now the rules go through the other form, the single text, under a path of its own so that
    // the two cannot mix.
    StoreGridViewLayout(*again, storage, "View/");
    GridDriver third = show(ledgerGrid());
    RestoreGridViewLayout(*third, storage, "View/");
    EXPECT_EQ(third->model().formatRules(), rules);
    EXPECT_TRUE(formatRulesFromText("not rules").empty());
}

TEST_F(GridPersistence, ALayoutAsOneTextRoundTripsAndADamagedOneIsPassedOver)
{
    GridDriver grid = show(ledgerGrid());
    grid.dragTitle("NAME", "CODE");
    grid.clickTitle("CODE");
    grid->column("DEBIT").sum();
    const QStringList rows = grid.rows();
    StoreGridViewLayout(*grid, storage, "Form/");
    // The text is broken into lines of 76 characters, as MIME does with Base64.
    EXPECT_EQ(storage.ReadString("Form/grLedger").indexOf("\r\n"), 76);

    GridDriver again = show(ledgerGrid());
    RestoreGridViewLayout(*again, storage, "Form/");
    EXPECT_EQ(again.rows(), rows);
    EXPECT_EQ(again.footer("DEBIT"), "1,595.50");
    EXPECT_TRUE(again->options().newItemRow);

    // With the flag off, the new item row is left out even though the grid declares it. The
    // damaged text leaves the columns in their declared order.
    GridNewItemRowVisible = false;
    storage.WriteString("Form/grLedger", "bm9uc2Vuc2U=");
    GridDriver third = show(ledgerGrid().newItemRow().option(&GridOptions::searchPanel, SearchPanel::Never));
    RestoreGridViewLayout(*third, storage, "Form/");
    EXPECT_EQ(third.titles()[0], "Code");
    EXPECT_FALSE(third->options().newItemRow);
    EXPECT_EQ(third->options().searchPanel, SearchPanel::OnDemand);
}

TEST_F(GridPersistence, PluginsExtendTheMenuWhichIsDeadWithoutData)
{
    struct Plugin : TRyDBGridEhCenterPlugin
    {
        void ExtendMenu(QMenu& menu, DataGrid&) override
        {
            // The separator is the first entry of the menu, so inserting before it puts "Analyse"
            // at the top. A new QAction is enabled, so the last check shows that the plugin's
            // entries are disabled along with the menu's own.
            menu.insertAction(menu.findChild<QAction*>("tbiDBGSSep1"), new QAction("Analyse", &menu));
        }
    };
    GridCenter().RegisterPlugin(std::make_unique<Plugin>());
    DataGrid empty;
    const QList<QAction*> entries = empty.makeCornerMenu()->actions();
    EXPECT_EQ(entries[0]->text(), "Analyse");
    EXPECT_TRUE(std::ranges::none_of(entries, &QAction::isEnabled));
}

} // namespace
} // namespace quenley::test
