/*
 * Sets format rules on the grid's model, then reads cell styles back through a GridTable, the form
 * used for export, to see which cells each rule reaches.
 */
#include "platform/grid/export/grid_table.h"
#include "platform/grid/model/grid_model.h"
#include "support/grid/sample_ledger.h"

namespace quenley::test {
namespace {

using GridFormatting = LedgerTest;

TEST_F(GridFormatting, RulesColourTheCellsOrRecordsThatPassTheirConditionOnScreenAndInFiles)
{
    GridDriver grid = show(ledgerGrid());
    const QColor amber(255, 235, 156);
    // The flag after the condition widens a rule from its own cell to the whole record. GONE
    // matches no column here; were its green applied, the checks below for no background would
    // fail.
    grid->model().setFormatRules({{"DEBIT", "> 100", false, amber},
                                  {"KIND", "Debts", true, {}, Qt::red, true},
                                  {"CREDIT", "> nonsense"},
                                  {"GONE", "1", true, Qt::green}});
    const GridTable table(*grid);
    // Cells are addressed by position, so the name is first turned into an index within the
    // table's own columns.
    const auto style = [&](int line, const QString& column) {
        const auto& columns = table.columns();
        const int index = int(std::ranges::find(columns, grid->columns().find(column)) - columns.begin());
        return table.cell(table.lines()[line], index).style;
    };
    EXPECT_EQ(style(0, "DEBIT").background, amber); // Cash 1200.50
    EXPECT_FALSE(style(0, "NAME").background.isValid());
    EXPECT_FALSE(style(4, "DEBIT").background.isValid()); // Équipement 75.00
    EXPECT_FALSE(style(3, "DEBIT").background.isValid()); // an empty amount
    EXPECT_EQ(style(1, "NAME").color, QColor(Qt::red));   // Suppliers are debts: the whole record
    EXPECT_TRUE(style(1, "DEBIT").bold);
    EXPECT_FALSE(style(2, "NAME").bold);

    grid->model().setFormatRules({});
    // Column 3 is DEBIT, amber in this line under the earlier rules.
    EXPECT_FALSE(GridTable(*grid).cell(table.lines()[0], 3).style.background.isValid());
}

} // namespace
} // namespace quenley::test
