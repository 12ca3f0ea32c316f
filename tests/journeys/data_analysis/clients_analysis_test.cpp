/*
 * Drives the clients list through its pivot dialog twice, before and after a restart of the
 * program. A shared helper opens the list, checks the pivot's initial total, hands the dialog to
 * the work of the current pass and closes it again. The first pass groups by year, compares table,
 * chart and detail records and saves a layout; the second applies that layout and expects the same
 * grouping.
 */
#include "platform/grid/data_grid.h"
#include "platform/widgets/chart/chart_view.h"
#include "practice/crm/clients/clients_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "ui/grid/pivot_form.h"

#include <QCoreApplication>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QTabWidget>

namespace quenley::test {
namespace {

/// The numbers that the chart below the pivot writes beside its bars and along its axes, as the user reads them.
QStringList chartNumbers(TDBGridEhCenterDxPGDialog& dialog)
{
    PivotView& pivot = dialog.Pivot();
    auto* tabs = dialog.findChild<QTabWidget*>();
    if (!tabs)
        throw std::runtime_error("The pivot has no tabs below it");
    // The chart's tab is made current and pending events are handled before the scene is read, so
    // that the numbers come from the chart as shown.
    tabs->setCurrentWidget(&pivot.chart());
    QCoreApplication::processEvents();
    auto* view = pivot.chart().findChild<QGraphicsView*>();
    if (!view || !view->scene())
        throw std::runtime_error("The chart is not shown");
    QStringList numbers;
    for (const QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder)) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        bool isNumber = false;
        if (text && text->isVisible() && (text->toPlainText().toDouble(&isNumber), isNumber))
            numbers << text->toPlainText();
    }
    return numbers;
}

/// The clients list analysed by the year each client was added: the counts, the records behind them and a stored
/// layout after the program has started again.
TEST(DataAnalysisJourney, TheClientsListByYearDrillsDownToItsOwnRecordsAndKeepsItsLayoutAfterARestart)
{
    TestApp app;
    // The first entry spells out std::pair so that the element type can be deduced; the braced
    // entries then convert to it. Two clients share 2025, which gives one group with more than one
    // record.
    for (const auto& [name, added] : {std::pair{"Acme", QDate(2024, 5, 1)},
                                      {"Brightwater Foods", QDate(2025, 1, 9)},
                                      {"Corvin", QDate(2025, 7, 30)},
                                      {"Dunmore", QDate(2023, 2, 2)}})
        insertRow(app.database(), "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", name}, {"DATE_ADDED", added}},
                  "CONTRACTOR_ID");

    const auto analyse = [&](const std::function<void(TDBGridEhCenterDxPGDialog&)>& work) {
        auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
        GridDriver list(clients, "dgMainGrid");
        const int shown = static_cast<int>(list->shownRows().size());
        // Registered before the menu is used, this runs when Data analysis is chosen below. The
        // last row, read before any work on the pivot, is the grand total, here 4.
        app.ui.expectDialog<TDBGridEhCenterDxPGDialog>([&](TDBGridEhCenterDxPGDialog& dialog) {
            const PivotTable& table = *dialog.Pivot().table();
            EXPECT_EQ(table.value(int(table.rowHeaders().size()) - 1, 0), Value(shown)) << "the list's own count";
            work(dialog);
            app.ui.trigger(dialog, "acClose");
        });
        // The import module is there, but the list only shows the clients: its import is offered and refused.
        std::unique_ptr<QMenu> menu(list->makeCornerMenu());
        const QAction* import = menu->findChild<QAction*>("tbiImportWizard");
        ASSERT_TRUE(import);
        EXPECT_FALSE(import->isEnabled());
        list.openCornerMenu();
        app.ui.chooseFromMenu("Data analysis");
        app.ui.verify();
        clients.close();
    };

    analyse([&](TDBGridEhCenterDxPGDialog& dialog) {
        PivotView& pivot = dialog.Pivot();
        pivot.moveField("DATE_ADDED", PivotArea::Row);
        pivot.setDateGroup("DATE_ADDED", PivotDateGroup::Year);
        const PivotTable& table = *pivot.table();
        QStringList years;
        // The number of texts collected so far is the current row, so the third header reads row 2
        // and gives 2025:2. The last header joins to an empty string and carries the total, hence
        // :4.
        for (const PivotHeader& header : table.rowHeaders())
            years << header.texts.join('/') + ':' + table.value(int(years.size()), 0).toString();
        EXPECT_EQ(years, (QStringList{"2023:1", "2024:1", "2025:2", ":4"}));
        // A count has whole ticks: none between 1 and 2.
        const QStringList numbers = chartNumbers(dialog);
        EXPECT_TRUE(numbers.contains("2")) << qPrintable(numbers.join(' '));
        for (const QString& number : numbers)
            EXPECT_EQ(number.toDouble(), std::round(number.toDouble())) << qPrintable(numbers.join(' '));
        app.ui.screenshotInBothPalettes(dialog, "clients_data_analysis_chart");

        GridDriver result(pivot.resultGrid());
        // Rows count from 0, so row 2 is 2025, and the last visible column holds its count.
        result.click(2, result->columns().visible().back()->name());
        EXPECT_EQ(GridDriver(pivot.detailGrid()).rows({"CONTRACTOR_NAME"}),
                  (QStringList{"Brightwater Foods", "Corvin"}));
        app.ui.screenshot(dialog, "clients_data_analysis");
        dialog.SaveLayoutAs("Clients by year");
    });

    app.restart();
    analyse([&](TDBGridEhCenterDxPGDialog& dialog) {
        // Ends this pass before Item(0) is touched if no layout was kept.
        ASSERT_EQ(dialog.Layouts().Count(), 1);
        EXPECT_EQ(dialog.Layouts().Item(0).Name(), "Clients by year");
        dialog.ApplyLayout(0);
        const PivotField* added = dialog.Pivot().pivotLayout().find("DATE_ADDED");
        ASSERT_TRUE(added);
        EXPECT_EQ(added->area, PivotArea::Row);
        EXPECT_EQ(added->dateGroup, PivotDateGroup::Year);
        EXPECT_EQ(dialog.Pivot().table()->rowHeaders().size(), 4u);
    });
}

} // namespace
} // namespace quenley::test
