#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/sample_ledger.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace quenley::test {
namespace {

/// The assets of the ledger have a panel that names its record; the other accounts have none.
class GridDetails : public LedgerTest
{
protected:
    GridDriver showAssets()
    {
        return show(ledgerGrid()
                        .columns({"CODE", "NAME", "KIND"})
                        .readOnly()
                        .detail({.has = [](const Row& row) { return row["KIND"].toInt() == 3; },
                                 .make =
                                     [this](const Row& row) {
                                         ++made;
                                         auto label = std::make_unique<QLabel>("Panel of " + row["NAME"].toString());
                                         label->setObjectName("lbPanel");
                                         return label;
                                     }}),
                    {900, 640});
    }

    Row account(int code) const
    {
        for (const RowId id : ledger.rowIds()) {
            if (ledger.value(id, "CODE").toInt() == code)
                return ledger.row(id);
        }
        return {};
    }

    /// The panel's text, or "none" while it has none in sight.
    QString panelOf(GridDriver& grid, int code) const
    {
        QWidget* panel = grid->detailPanel(account(code));
        if (!panel)
            return "none";
        auto* label = panel->findChild<QLabel*>("lbPanel");
        return label ? label->text() : "no label";
    }

    /// The panel stands under its record's row and above the next row.
    void expectUnderItsRow(GridDriver& grid, int code)
    {
        SCOPED_TRACE(code);
        const GridGeometry& places = grid->view().places();
        const int row = grid->model().rowOf(account(code).id());
        QWidget* panel = grid->detailPanel(account(code));
        ASSERT_TRUE(panel);
        const QRect band = places.rowRect(row);
        EXPECT_GE(panel->geometry().top(), band.bottom() + 1);
        if (!places.rowRect(row + 1).isEmpty()) {
            EXPECT_LT(panel->geometry().bottom(), places.rowRect(row + 1).top());
        }
        EXPECT_GT(panel->height(), grid->fontMetrics().lineSpacing());
    }

    int made = 0;
};

TEST_F(GridDetails, OnlyARecordWithAPanelOpensOneAndOnlyWhenTheUserOpensIt)
{
    GridDriver grid = showAssets();
    // Cash, Suppliers, customers, Sales, Équipement, O'Brien: the assets have an expander.
    std::vector<bool> expandable;
    for (const GridRow& row : grid->model().rows())
        expandable.push_back(row.expandable);
    EXPECT_EQ(expandable, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(made, 0) << "no panel before one is opened";

    grid.clickExpander(1); // Suppliers has none
    EXPECT_FALSE(grid->isDetailShown(account(401)));
    grid.clickExpander(0);
    EXPECT_EQ(panelOf(grid, 501), "Panel of Cash");
    EXPECT_EQ(made, 1) << "only the opened record builds its panel";
    expectUnderItsRow(grid, 501);

    // The signs open and close the current record's panel; the arrows still move between cells.
    grid.select("CODE", "411");
    press("Right");
    EXPECT_EQ(grid->currentColumn()->name(), "NAME");
    EXPECT_FALSE(grid->isDetailShown(account(411)));
    press("+");
    EXPECT_EQ(panelOf(grid, 411), "Panel of customers");
    expectUnderItsRow(grid, 411);
    expectUnderItsRow(grid, 501);
    const QPointer<QWidget> customers = grid->detailPanel(account(411));
    press("-");
    UiDriver::settle();
    EXPECT_EQ(panelOf(grid, 411), "none");
    EXPECT_FALSE(customers) << "a closed panel is dropped";
    grid.select("CODE", "401");
    press("+");
    EXPECT_FALSE(grid->isDetailShown(account(401)));

    // A double click where it does nothing else opens or closes it too.
    grid.select("CODE", "151");
    grid.doubleClick(grid.rowOf("CODE", "151"), "NAME");
    EXPECT_EQ(panelOf(grid, 151), "Panel of Équipement");
    EXPECT_EQ(made, 3);
}

TEST_F(GridDetails, APanelGoesWithItsRecordThroughSortingAndFilteringAndNotThroughAReload)
{
    GridDriver grid = showAssets();
    grid.clickExpander(0);
    const QPointer<QWidget> cash = grid->detailPanel(account(501));
    ASSERT_TRUE(cash);

    grid.clickTitle("NAME");
    ASSERT_EQ(grid.rows({"NAME"}).front(), "Cash");
    grid.clickTitle("NAME"); // descending: Cash moves down
    ASSERT_NE(grid->model().rowOf(account(501).id()), 0);
    EXPECT_EQ(grid->detailPanel(account(501)), cash) << "the same panel, under the record's new row";
    expectUnderItsRow(grid, 501);
    EXPECT_EQ(made, 1);

    grid.search("customers");
    EXPECT_EQ(grid.rows({"NAME"}), QStringList{"customers"});
    EXPECT_EQ(panelOf(grid, 501), "none");
    ASSERT_TRUE(cash);
    EXPECT_FALSE(cash->isVisible()) << "a record filtered out hides its panel";
    grid.search("");
    EXPECT_EQ(grid->detailPanel(account(501)), cash);
    expectUnderItsRow(grid, 501);

    // Rows read again are other records: no panel stays under a row it was not made for.
    const std::vector<Record> records = [&] {
        std::vector<Record> all;
        for (const RowId id : ledger.rowIds())
            all.push_back(ledger.row(id).record());
        return all;
    }();
    ledger.clear();
    for (const Record& record : records)
        ledger.append(record);
    UiDriver::settle();
    EXPECT_FALSE(cash);
    EXPECT_FALSE(grid->isDetailShown(account(501)));
    EXPECT_EQ(panelOf(grid, 501), "none");
}

// A panel's own command may read the rows again, as a list of a record's papers does after one is edited: the panel
// goes with the reload, but not before the click that asked for it is done with its button.
TEST_F(GridDetails, APanelWhoseOwnCommandReadsTheRowsAgainLastsUntilItsClickIsDone)
{
    std::vector<Record> records;
    for (const RowId id : ledger.rowIds())
        records.push_back(ledger.row(id).record());
    QStringList seen;
    GridDriver grid =
        show(ledgerGrid()
                 .columns({"CODE", "NAME"})
                 .readOnly()
                 .detail({.make =
                              [&](const Row&) {
                                  auto button = std::make_unique<QPushButton>("Read again");
                                  button->setObjectName("btReadAgain");
                                  QPushButton* self = button.get();
                                  QObject::connect(self, &QPushButton::clicked, [&, self = QPointer(self)] {
                                      ledger.clear();
                                      for (const Record& record : records)
                                          ledger.append(record);
                                      seen << (self ? self->text() : "deleted in its own click");
                                  });
                                  return button;
                              }}),
             {900, 640});
    grid.clickExpander(0);
    const QPointer<QWidget> cash = grid->detailPanel(account(501));
    ASSERT_TRUE(cash);
    auto* button = cash->findChild<QPushButton*>("btReadAgain");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(seen, QStringList{"Read again"});
    UiDriver::settle();
    EXPECT_FALSE(cash) << "the panel went with the reload once its click was done";
    EXPECT_FALSE(grid->isDetailShown(account(501)));
}

TEST_F(GridDetails, ATextPanelShowsTheTextReadOnlyAndOnlyWhereThereIsOne)
{
    const QString note = "Sales of the research division, booked when the client accepts the report.";
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME"}).readOnly().detail({.text = [&note](const Row& row) {
        return row["CODE"].toInt() == 702 ? note : QString("  ");
    }}));
    std::vector<bool> expandable;
    for (const GridRow& row : grid->model().rows())
        expandable.push_back(row.expandable);
    EXPECT_EQ(expandable, (std::vector<bool>{false, false, false, true, false, false})) << "a blank text has none";

    grid.clickExpander(3);
    QWidget* panel = grid->detailPanel(account(702));
    ASSERT_TRUE(panel);
    auto* text = panel->findChild<QPlainTextEdit*>("detailText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), note);
    EXPECT_TRUE(text->isReadOnly());
    expectUnderItsRow(grid, 702);
    // One line of text needs no more room than two rows.
    EXPECT_LE(panel->height(), 2 * grid->view().places().plainRowHeight());

    // A key typed into the text box does not reach the grid around it.
    const int current = grid->currentRow();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Down);
    QTest::keyClick(text, Qt::Key_Minus);
    EXPECT_EQ(grid->currentRow(), current);
    EXPECT_TRUE(grid->isDetailShown(account(702)));
}

TEST_F(GridDetails, TabGoesThroughAnOpenPanelAndShiftTabOrEscapeComesBackOntoItsRecord)
{
    int commands = 0;
    GridDriver grid =
        show(ledgerGrid()
                 .columns({"CODE", "NAME", "KIND"})
                 .readOnly()
                 .detail({.make =
                              [&commands](const Row& row) {
                                  auto panel = std::make_unique<QWidget>();
                                  auto* layout = new QHBoxLayout(panel.get());
                                  auto* name = new QLineEdit(row["NAME"].toString());
                                  name->setObjectName("edName");
                                  auto* command = new QPushButton("Command");
                                  command->setObjectName("btCommand");
                                  QObject::connect(command, &QPushButton::clicked, [&commands] { ++commands; });
                                  layout->addWidget(name);
                                  layout->addWidget(command);
                                  return panel;
                              }}),
             {900, 640});
    // The window's next widget after the grid, made before any panel.
    auto* after = new QLineEdit(window.get());
    after->setObjectName("edAfter");
    after->show();
    const auto focused = [&]() -> QString {
        QWidget* widget = QApplication::focusWidget();
        if (widget == &grid->view())
            return "grid";
        return widget ? widget->objectName() : "nothing";
    };
    grid.select("CODE", "411");
    grid->view().setFocus();
    UiDriver::settle();
    ASSERT_EQ(focused(), "grid");
    press("+");
    ASSERT_TRUE(grid->isDetailShown(account(411)));

    // Keys only: in through the panel's widgets, its command pressed, and on past the grid.
    press("Tab");
    ASSERT_EQ(focused(), "edName");
    EXPECT_EQ(static_cast<QLineEdit*>(QApplication::focusWidget())->text(), "customers") << "the current record's";
    press("Tab");
    ASSERT_EQ(focused(), "btCommand");
    press("Space");
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(grid.cell(grid->currentRow(), "CODE"), "411") << "the grid took no key of the panel's";
    press("Tab");
    EXPECT_EQ(focused(), "edAfter");

    // Back: Shift+Tab through the panel onto its record.
    grid->view().setFocus();
    press("Tab");
    press("Tab");
    ASSERT_EQ(focused(), "btCommand");
    press("Shift+Tab");
    EXPECT_EQ(focused(), "edName");
    press("Shift+Tab");
    EXPECT_EQ(focused(), "grid");
    EXPECT_EQ(grid.cell(grid->currentRow(), "CODE"), "411");

    // Escape comes back onto the panel's own record, wherever the grid's current row went meanwhile.
    press("Down");
    ASSERT_NE(grid.cell(grid->currentRow(), "CODE"), "411");
    grid->detailPanel(account(411))->findChild<QLineEdit*>("edName")->setFocus();
    UiDriver::settle();
    press("Escape");
    EXPECT_EQ(focused(), "grid");
    EXPECT_EQ(grid.cell(grid->currentRow(), "CODE"), "411");
    EXPECT_TRUE(grid->isDetailShown(account(411))) << "Escape leaves the panel open";

    // A closed panel is passed by: Tab leaves the grid.
    press("-");
    press("Tab");
    EXPECT_EQ(focused(), "edAfter");
}

} // namespace
} // namespace quenley::test
