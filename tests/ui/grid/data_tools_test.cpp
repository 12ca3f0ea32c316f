/*
 * Drives the tools on a grid's corner menu as a user would and checks what they show or write. The
 * fixture fills a small client list, shows it in a grid and starts a tool through the object name
 * of its menu entry. Dialogs are answered by callbacks handed to the driver before the entry is
 * triggered, so in a test the expectation comes first. Exported files are read back directly or
 * through command-line programs.
 */
#include "platform/grid/data_grid.h"
#include "platform/grid/export/grid_printer.h"
#include "platform/grid/grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/widgets/code/code_editor.h"
#include "platform/widgets/layout/layout_view.h"
#include "support/grid/grid_driver.h"
#include "support/services/test_services.h"
#include "ui/editors/vel_editors.h"
#include "ui/grid/export_wizard.h"
#include "ui/grid/grid_center_plugins.h"
#include "ui/grid/pivot_form.h"
#include "util/grid/grid_center.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

namespace quenley::test {
namespace {

// Waits up to three minutes (180,000 ms), then gives the program's standard output as text. A
// nonzero exit code is reported with the error output but does not end the test, so later checks
// still run on whatever was printed.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(180'000);
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

class GridDataTools : public testing::Test
{
protected:
    GridDataTools()
    {
        RegisterGridCenterPlugins();
        RegisterEditors();
        using enum FieldType;
        clients.createTable({Field{"CLIENT_ID", "ID", BigInt}, Field{"NAME", "Name", String, 60},
                             Field{"CITY", "City", String, 30}, Field{"FEE", "Fee", Decimal, 2}.money()});
        clients.setSource({.key = {"CLIENT_ID"}});
        // The expected totals come from these rows: Sofia 1200.10 + 45.45 = 1245.55, Varna 399.99
        // and Plovdiv 0.01 make 1645.55 over five records. Changing a fee or a city changes the
        // expected pivot rows and files too.
        const std::tuple<int, const char*, const char*, const char*> rows[] = {{1, "Alpha", "Sofia", "1200.10"},
                                                                               {2, "Beta", "Varna", "300.00"},
                                                                               {3, "Gamma", "Sofia", "45.45"},
                                                                               {4, "Delta", "Plovdiv", "0.01"},
                                                                               {5, "Epsilon", "Varna", "99.99"}};
        for (const auto& [id, name, city, fee] : rows)
            clients.append({{"CLIENT_ID", id}, {"NAME", name}, {"CITY", city}, {"FEE", fee}});
        window = std::make_unique<LayoutView>(Column{Grid{"grClients", clients}.multiSelect()});
        window->setObjectName("TClientsForm");
        window->resize(800, 400);
        ui.show(*window);
    }

    DataGrid& grid() { return UiDriver::find<DataGrid>(*window, "grClients"); }

    static QStringList entries(const QMenu& menu)
    {
        QStringList names;
        for (const QAction* entry : menu.actions())
            names << (entry->menu() ? entry->menu()->objectName() : entry->objectName());
        return names;
    }

    // Builds a fresh menu on each call, so that it reflects what is registered at that moment.
    // findChild searches submenus too, which is how tbiExportWizard is reached inside
    // tbsiDBGExportSI. A missing entry ends this helper alone; the calling test carries on.
    void runFromMenu(const QString& name)
    {
        std::unique_ptr<QMenu> menu(grid().makeCornerMenu());
        QAction* entry = menu->findChild<QAction*>(name);
        ASSERT_TRUE(entry) << name.toStdString();
        entry->trigger();
        UiDriver::settle();
    }

    // Member order matters: ui refers into services, so services is built first. Destruction runs
    // in reverse and takes the window down before the data set its grid shows.
    TestServices services;
    UiDriver& ui = services.ui;
    DataSet clients;
    std::unique_ptr<LayoutView> window;
};

TEST_F(GridDataTools, TheCornerMenuOffersEachToolInItsPlaceAndTheImportOnceOneIsRegistered)
{
    const QStringList expected{"tbiDBGPrintPreview",
                               "tbiDBGPreviewInEditor",
                               "tbiDBGPreviewAsRTF",
                               "tbiFastCube",
                               "tbiDBGSSep1",
                               "tbsiEdit",
                               "tbiDBGSSep3",
                               "tbsiDBGExportSI",
                               "tbiConditionalFormatting",
                               "tbiToggleSelectionCheckboxes",
                               "tbiDBGSSep5",
                               "tbiDBGProperties"};
    std::unique_ptr<QMenu> menu(grid().makeCornerMenu());
    EXPECT_EQ(entries(*menu), expected);
    EXPECT_EQ(entries(*menu->findChild<QMenu*>("tbsiEdit")).mid(0, 3),
              (QStringList{"tbiCut", "tbiCopy", "tbiCopyAll"}));
    EXPECT_EQ(entries(*menu->findChild<QMenu*>("tbsiDBGExportSI")).mid(3),
              (QStringList{"tbiDBGSSep4", "tbiExportWizard", "tbiDBGSaveToFile"}));

    QStringList imported;
    GridCenter().SetGridImport([&](DataGrid& into) { imported << into.objectName(); });
    // The import hook sits in the shared grid center and captures a local list by reference. It
    // must be cleared however the test ends, or a later import would write to a list that is gone.
    const auto forget = qScopeGuard([] { GridCenter().SetGridImport({}); });
    // The first menu was made before an import was registered. In the new one the entry must stand
    // at index 7, right after tbiDBGSSep3 at 6.
    menu.reset(grid().makeCornerMenu());
    EXPECT_EQ(entries(*menu).indexOf("tbiImportWizard"), expected.indexOf("tbiDBGSSep3") + 1);
    runFromMenu("tbiImportWizard");
    EXPECT_EQ(imported, QStringList{"grClients"});

    for (const bool on : {true, false}) {
        runFromMenu("tbiToggleSelectionCheckboxes");
        EXPECT_EQ(grid().options().selectionCheckBoxes, on);
    }
}

TEST_F(GridDataTools, DataAnalysisCountsByTheKeyDrillsDownToTheListsTotalsAndKeepsItsLayoutsAfterARestart)
{
    clients.setPosition(2);
    const RowId current = clients.currentId();
    ui.expectDialog<TDBGridEhCenterDxPGDialog>([&](TDBGridEhCenterDxPGDialog& dialog) {
        PivotView& pivot = dialog.Pivot();
        ASSERT_EQ(pivot.pivotLayout().in(PivotArea::Data).size(), 1u);
        EXPECT_EQ(pivot.pivotLayout().in(PivotArea::Data)[0]->name, "CLIENT_ID");
        EXPECT_EQ(GridDriver(pivot.resultGrid()).rows(), QStringList{"Grand Total|5"});

        pivot.moveField("CITY", PivotArea::Row);
        pivot.moveField("FEE", PivotArea::Data);
        const PivotTable& table = *pivot.table();
        // Row headers run by city with the grand total last: 0 Plovdiv, 1 Sofia, 2 Varna, 3 the
        // total. The last argument of value picks the data field, 0 for the count of CLIENT_ID and
        // 1 for the fee just added.
        const int total = int(table.rowHeaders().size()) - 1;
        EXPECT_EQ(table.value(total, 0, 1).toDecimal(), clients.sum("FEE"));
        Decimal sofia;
        // Drilling down must agree with the totals: the records behind the Sofia cell have fees of
        // 1200.10 and 45.45, and their sum has to equal the 1245.55 in the cell.
        for (RowId id : table.records(1, 0))
            sofia += clients.value(id, "FEE").toDecimal();
        EXPECT_EQ(table.rowHeaders()[1].texts, QStringList{"Sofia"});
        EXPECT_EQ(sofia, table.value(1, 0, 1).toDecimal());
        ui.screenshot(dialog, "pivot_dialog");

        dialog.SaveLayoutAs("By city");
        ui.trigger(dialog, "acClose");
    });
    runFromMenu("tbiFastCube");
    ui.verify();
    EXPECT_EQ(clients.currentId(), current);

    // Restarting between the two dialogs means the saved layout has to come back from storage
    // rather than from memory.
    services.restart();
    ui.expectDialog<TDBGridEhCenterDxPGDialog>([&](TDBGridEhCenterDxPGDialog& dialog) {
        ASSERT_EQ(dialog.Layouts().Count(), 1);
        dialog.ApplyLayout(0);
        EXPECT_EQ(dialog.Pivot().pivotLayout().in(PivotArea::Row).at(0)->name, "CITY");
        EXPECT_EQ(GridDriver(dialog.Pivot().resultGrid()).rows().at(0), "Plovdiv|1|0.01");
        ui.trigger(dialog, "acClose");
    });
    runFromMenu("tbiFastCube");
}

TEST_F(GridDataTools, ThePivotPrintsAndExportsAsShownForAnotherProgramToRead)
{
    const QTemporaryDir folder;
    const QString workbook = folder.filePath("pivot.xlsx");
    const QString page = folder.filePath("pivot.htm");
    ui.expectDialog<TDBGridEhCenterDxPGDialog>([&](TDBGridEhCenterDxPGDialog& dialog) {
        dialog.Pivot().moveField("CITY", PivotArea::Row);
        dialog.Pivot().moveField("FEE", PivotArea::Data);
        ui.expectFile(workbook, "XLSX");
        ui.trigger(dialog, "acExport");
        ui.expectFile(page, "HTML");
        ui.trigger(dialog, "acExport");
        QPdfWriter pdf(folder.filePath("pivot.pdf"));
        printGrid(GridTable(dialog.Pivot().resultGrid()), pdf, {{"Clients by city"}});
        ui.trigger(dialog, "acClose");
    });
    runFromMenu("tbiFastCube");

    // A profile inside the temporary folder keeps this run apart from the user's own office
    // profile and from an instance already open. The converted file takes the workbook's base
    // name, hence pivot.csv below.
    run("soffice", {"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless", "--convert-to", "csv",
                    "--outdir", folder.path(), workbook});
    const QStringList rows = decodeTextFile(readFile(folder.filePath("pivot.csv"))).split('\n', Qt::SkipEmptyParts);
    // One heading row, three cities and the grand total make five, which puts Sofia at index 2 and
    // the total at index 4.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2], "Sofia,2,1245.55");
    EXPECT_EQ(rows[4], "Grand Total,5,1645.55");

    const QString cells = run("xmllint", {"--html", "--xpath", "//td//text()", page});
    EXPECT_TRUE(cells.contains("Varna")) << cells.toStdString();
    EXPECT_TRUE(cells.contains("1,645.55")) << cells.toStdString();

    const QString printed = run("pdftotext", {"-layout", folder.filePath("pivot.pdf"), "-"});
    EXPECT_TRUE(printed.contains("Clients by city"));
    EXPECT_TRUE(QString(printed).simplified().contains("Grand Total 5 1,645.55")) << printed.toStdString();
}

TEST_F(GridDataTools, PreviewsHeadTheirTextWithTheFiltersAndHoldOnlyTheSelectedRecords)
{
    EXPECT_TRUE(GridFilterHeading(grid()).isEmpty());
    grid().column("CITY").filter("Sofia");
    EXPECT_EQ(GridFilterHeading(grid()), (QStringList{"Filters", "  City Sofia"}));

    // The filter is cleared first because Beta is in Varna and a filter on Sofia would hide it.
    // Rows count from 0, so row 1 is Beta.
    grid().column("CITY").filter({});
    grid().selection().selectRecords({clients.rowIdAt(1)});
    const QByteArray rtf = GridAsRtf(grid());
    EXPECT_TRUE(rtf.startsWith("{\\rtf"));
    EXPECT_TRUE(rtf.contains("Beta"));
    EXPECT_FALSE(rtf.contains("Alpha"));
}

TEST_F(GridDataTools, ThePreviewInTheEditorHeadsTheTableWithTheFiltersAndHoldsTheRecordsChosenOrElseAllShown)
{
    clients.first();
    clients.edit();
    // Moving Alpha out of Sofia leaves Gamma as the one match for the filtered case below, and the
    // Cyrillic name shows that such text comes through the preview intact.
    clients.setValues({{"CITY", QStringLiteral("Ямбол")}});
    clients.post();
    // Copies the text out while the form still exists, then closes the form so that the menu entry
    // can finish. The title check relies on the window's title being set before the first call, as
    // it is just below.
    const auto preview = [&] {
        QString shown;
        ui.expectDialog([&](QWidget& form) {
            EXPECT_EQ(form.windowTitle(), "Clients");
            shown = UiDriver::find<CodeEditor>(form, "Editor").text();
            form.close();
        });
        runFromMenu("tbiDBGPreviewInEditor");
        ui.verify();
        return shown;
    };
    window->setWindowTitle("Clients");
    struct Case
    {
        QString filter;
        std::vector<int> chosen;
        QStringList heading;
        QStringList listed;
        QStringList notListed;
    };
    // Without a filter or selection all five records are listed and no heading appears. A filter
    // alone gives the heading and the matching record. Rows 1 and 3, counted from 0, give Beta and
    // Delta and leave out the others.
    const Case cases[] = {
        {{}, {}, {}, {QStringLiteral("Ямбол"), "Beta", "Gamma", "Delta", "Epsilon", "1,200.10"}, {"Filters"}},
        {"Sofia", {}, {"Filters", "  City Sofia"}, {"Gamma"}, {"Alpha", "Beta"}},
        {{}, {1, 3}, {}, {"Beta", "Delta"}, {"Alpha", "Gamma", "Epsilon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString() + " " + std::to_string(c.chosen.size()));
        grid().column("CITY").filter(c.filter);
        std::vector<RowId> rows;
        for (const int row : c.chosen)
            rows.push_back(clients.rowIdAt(row));
        grid().selection().selectRecords(rows);
        const QString text = preview();
        const QStringList lines = text.split(QRegularExpression("\r?\n"));
        // With no heading expected this compares two empty lists and proves nothing; in the first
        // case "Filters" among the texts not to be found does that work.
        EXPECT_EQ(lines.mid(0, c.heading.size()), c.heading) << text.toStdString();
        EXPECT_TRUE(text.contains(u'│') || text.contains(u'|')) << text.toStdString();
        for (const QString& listed : c.listed)
            EXPECT_TRUE(text.contains(listed)) << listed.toStdString() << " in " << text.toStdString();
        for (const QString& notListed : c.notListed)
            EXPECT_FALSE(text.contains(notListed)) << notListed.toStdString() << " in " << text.toStdString();
    }
}

TEST_F(GridDataTools, TheExportWizardWritesTheChosenColumnsToTheFileNamedWithTheFormatsExtension)
{
    const QTemporaryDir folder;
    ui.expectDialog<TGridExportWizard>([&](TGridExportWizard& wizard) {
        wizard.FormatBox().setCurrentIndex(2); // CSV
        wizard.ColumnList().item(3)->setCheckState(Qt::Unchecked);
        wizard.FileName().setText(folder.filePath("clients"));
        wizard.OpenAfterwards().setChecked(false);
        ui.screenshot(wizard, "grid_export_wizard");
        wizard.accept();
    });
    runFromMenu("tbiExportWizard");
    QFile file(folder.filePath("clients.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // The heading line and five records make six. A byte order mark still at the start is dropped
    // before the comparison, and numbers are quoted like text, so the first ID reads "1".
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(QString(lines[0]).remove(QChar(0xFEFF)), R"("ID","Name","City")");
    EXPECT_EQ(lines[1], R"("1","Alpha","Sofia")");
}

} // namespace
} // namespace quenley::test
