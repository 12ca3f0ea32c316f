/*
 * Checks the operations that act on the selected records or cells of a grid, and the loader that
 * fills a table from an XML data packet. The selection is made with clicks and drags on row
 * positions, and the results are compared with the ledger's codes. Unsorted and unfiltered, rows 0
 * to 5 hold the codes 501, 401, 411, 702, 151 and 498.
 */
#include "platform/grid/model/grid_selection.h"
#include "support/grid/sample_ledger.h"
#include "util/grid/data_packet_loader.h"
#include "util/grid/grid_selection.h"

namespace quenley::test {
namespace {

using GridSelectionOperations = LedgerTest;

TEST_F(GridSelectionOperations, ListsTheSelectedKeysInTheirOrderOrElseTheCurrentOne)
{
    GridDriver grid = show(ledgerGrid().columns({"NAME"}).multiSelect());
    // Nothing is selected yet, so the current record stands in for the selection.
    EXPECT_EQ(GetListOfSelectedRecordsInt64(*grid, "CODE"), QList<qint64>{501});

    grid.clickIndicator(4);
    grid.clickIndicator(1, Qt::ControlModifier);
    grid.clickIndicator(3, Qt::ControlModifier);
    ledger.first();
    // The keys follow the order of the clicks, 4, 1, 3, and not that of the rows. The field is
    // found whatever its case, and collecting the keys leaves the ledger on its first record.
    EXPECT_EQ(GetListOfSelectedRecordsInt64(*grid, "code"), (QList<qint64>{151, 401, 702}));
    EXPECT_EQ(ledger.position(), 0);
    EXPECT_TRUE(GetListOfSelectedRecords(*grid, "NO_SUCH_FIELD").isEmpty());

    ledger.remove(ledger.find("CODE", 401).id());
    // A record removed from the data drops out of the selection, and the others keep their order.
    EXPECT_EQ(GetListOfSelectedRecords(*grid, "NAME"), (QList<Value>{"Équipement", "Sales <R&D>"}));
}

TEST_F(GridSelectionOperations, VisitsEachSelectedCellOnItsRecordAndReturnsEvenAfterAnError)
{
    GridDriver grid = show(ledgerGrid().multiSelect());
    grid.dragCells(1, "DEBIT", 2, "CREDIT");
    QStringList visited;
    // The callback is given only the column. It reads the code from the ledger, which works
    // because each record is made current before its cells are visited, row by row.
    const auto note = [&](const GridColumn& column) { visited << ledger.text("CODE") + ' ' + column.name(); };
    ForEachSelectedRecord(*grid, note);
    EXPECT_EQ(visited, (QStringList{"401 DEBIT", "401 CREDIT", "411 DEBIT", "411 CREDIT"}));

    const auto fail = [](const GridColumn&) { throw Error("refused"); };
    EXPECT_THROW(ForEachSelectedRecord(*grid, fail), Error);
    // The callback fails on record 401, yet the ledger is back on 411, where the drag had ended.
    EXPECT_EQ(ledger["CODE"], 411);
    grid->selection().clear();
    EXPECT_NO_THROW(ForEachSelectedRecord(*grid, fail));

    ledger.setReadOnly(true);
    ForEachSelectedRecord(*grid, note);
    EXPECT_EQ(visited.size(), 4);
}

TEST_F(GridSelectionOperations, AValueForWholeRecordsLandsOnlyInTheCellsThatTakeIt)
{
    GridDriver grid = show(ledgerGrid().columns({GridColumn{"CODE"}.readOnly(), "DEBIT", "POSTED"}).multiSelect());
    grid.clickIndicator(1);
    SetSelectionValue(*grid, "2.5");
    // One value is offered to the whole record: CODE is read-only and 2.5 is no date, so only
    // DEBIT takes it.
    EXPECT_EQ(grid.rows()[1], "401|2.50|15.01.2025");
    EXPECT_FALSE(ledger.isEditing());

    grid.click(0, "DEBIT");
    SetSelectionValue(*grid, 3);
    // A value for a single cell leaves the record in editing, while the one for a whole record
    // above was already posted.
    EXPECT_TRUE(ledger.isEditing());
}

TEST_F(GridSelectionOperations, ActOnTheRecordsAsTheUserSortedAndFilteredThem)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME", "DEBIT"}).multiSelect().filterRow());
    grid.clickIndicator(0);
    grid.clickIndicator(4, Qt::ControlModifier);
    grid.clickIndicator(5, Qt::ControlModifier);
    grid.filter("NAME", "s");
    EXPECT_EQ(GetListOfSelectedRecordsInt64(*grid, "CODE"), QList<qint64>{501}); // none that the filter hides
    grid.clickTitle("NAME");
    // Looks the code up at each call, because filtering and sorting change which record stands at
    // a row.
    const auto codeShownAt = [&](int row) { return grid->shownRows().at(row)["CODE"].toInt64(); };
    ASSERT_EQ(grid->shownRows().size(), 4U);

    grid.clickIndicator(2);
    grid.clickIndicator(0, Qt::ControlModifier);
    EXPECT_EQ(GetListOfSelectedRecordsInt64(*grid, "CODE"), (QList<qint64>{codeShownAt(2), codeShownAt(0)}));

    grid.clickIndicator(1);
    grid.clickIndicator(3, Qt::ShiftModifier);
    QList<qint64> range = GetListOfSelectedRecordsInt64(*grid, "CODE");
    // Only the members of a Shift range matter here, so both lists are sorted before they are
    // compared.
    std::ranges::sort(range);
    QList<qint64> expected{codeShownAt(1), codeShownAt(2), codeShownAt(3)};
    std::ranges::sort(expected);
    EXPECT_EQ(range, expected);

    QList<qint64> visited;
    // Dragged from the bottom up, the cells are still visited from the top down.
    grid.dragCells(3, "DEBIT", 1, "DEBIT");
    ForEachSelectedRecord(*grid, [&](const GridColumn&) { visited << ledger["CODE"].toInt64(); });
    EXPECT_EQ(visited, (QList<qint64>{codeShownAt(1), codeShownAt(2), codeShownAt(3)}));

    // The codes are noted before the value is set and identify the records from then on, wherever
    // they are shown.
    const QList<qint64> targets{codeShownAt(2), codeShownAt(3)};
    grid.dragCells(2, "DEBIT", 3, "DEBIT");
    SetSelectionValue(*grid, "7");
    if (ledger.isEditing())
        ledger.post();
    for (const qint64 code : {501, 401, 411, 702, 151, 498}) {
        // findAnywhere also reaches the records that the filter hides. All six are checked, so a
        // value landing on a hidden or neighbouring record would be noticed.
        const Row row = ledger.findAnywhere("CODE", code);
        ASSERT_TRUE(row) << code;
        EXPECT_EQ(row["DEBIT"].toString() == "7.00", targets.contains(code))
            << code << " " << qPrintable(row["DEBIT"].toString());
    }
}

TEST_F(GridSelectionOperations, AFooterFormatSparesCountsAndOtherTypes)
{
    GridDriver grid =
        show(ledgerGrid().columns({GridColumn{"CODE"}.sum(), GridColumn{"DEBIT"}.sum(), GridColumn{"CREDIT"}.count()}));
    // Only sums of decimal columns take the format: 1,595.50 becomes "1595.5 EUR". CODE is an
    // integer, and CREDIT shows a count, which is no amount.
    SetFooterSummaryFormat(*grid, "0.0 'EUR'", {FieldType::Decimal});
    EXPECT_EQ(grid.footer("DEBIT"), "1595.5 EUR");
    EXPECT_EQ(grid.footer("CODE"), "2664");
    EXPECT_EQ(grid.footer("CREDIT"), "6");
    EXPECT_EQ(ColumnByFieldName(*grid, "debit"), &grid->column("DEBIT"));
}

TEST(DataPacketLoader, BuildsTheColumnsAndRowsOfAPacket)
{
    const QByteArray packet = R"(<DATAPACKET Version="2.0"><METADATA><FIELDS>
        <FIELD attrname="ID" fieldtype="string.uni" required="TRUE" WIDTH="20"/>
        <FIELD attrname="RATE" fieldtype="r8"/><FIELD attrname="SINCE" fieldtype="date"/><FIELD attrname="ON" fieldtype="boolean"/>
        </FIELDS><PARAMS/></METADATA><ROWDATA>
        <ROW ID="General" RATE="1.5" SINCE="2025-03-01" ON="true"/><ROW ID="Events"/></ROWDATA></DATAPACKET>)";
    DataSet table;
    LoadMemTableFromXMLDataPacket(table, packet);

    EXPECT_TRUE(table.field("ID").isRequired());
    EXPECT_EQ(table.field("ID").size(), 20);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.rowAt(0).record(),
              (Record{{"ID", "General"}, {"RATE", 1.5}, {"SINCE", QDate(2025, 3, 1)}, {"ON", true}}));
    // An attribute left out of a row gives a null, not a zero.
    EXPECT_TRUE(table.rowAt(1)["RATE"].isNull());
    // Text that is no number in the r8 field RATE fails the load with an Error.
    EXPECT_THROW(LoadMemTableFromXMLDataPacket(table, QByteArray(packet).replace("1.5", "much")), Error);
}

} // namespace
} // namespace quenley::test
