/*
 * Checks two grids that show one thing downwards, a field or property to a row: RecordGrid follows
 * the current record of the ledger, and PropertyInspector shows the properties that an object
 * describes. Both take edits in the Value column, and the tests then look for the new values in
 * the record or the object itself.
 */
#include "platform/grid/vertical/property_inspector.h"
#include "platform/grid/vertical/record_grid.h"
#include "support/grid/sample_ledger.h"

namespace quenley::test {
namespace {

using VerticalGrids = LedgerTest;

// Sample for the inspector: describe() passes the members themselves, so edits land in them, and
// the const version gives the row that refuses typing.
struct Look : reflect::Object
{
    void describe(reflect::Properties& p) override
    {
        p.add("FontSize", fontSize);
        p.add("Version", version);
        p.addGroup("RiskColors", [this](reflect::Properties& risks) {
            risks.add("IdentifiedRow", identified);
            risks.add("Bold", bold);
        });
    }

    int fontSize = 10;
    const QString version = "2.1";
    QColor identified = Qt::yellow;
    bool bold = false;
};

TEST_F(VerticalGrids, ARecordGridFollowsAndEditsTheCurrentRecord)
{
    auto* record = new RecordGrid("vgAccount");
    record->setRecord(ledger, {GridColumn{"CODE"}.readOnly(), "KIND", "DEBIT", "CREDIT", "CHECKED"});
    GridDriver grid = show(record, {420, 260});
    ledger.next();
    EXPECT_EQ(grid.rows(),
              (QStringList{"Code|401", "Kind|Debts", "Turnover|", "  Debit|10.00", "  Credit|900.00", "Checked|"}));
    UiDriver::screenshot(*window, "grid-record");

    EXPECT_THROW(grid.type("Value", "1"), Error);
    grid.clickCheckBox(5, "Value");
    grid.click(3, "Value");
    ui.typeKeys(*window, "77");
    // 77 is typed but not confirmed, so next() has to store it in record 1 before it moves to
    // record 2.
    ledger.next();
    EXPECT_EQ(ledger.rowAt(1)["DEBIT"], 77);
    EXPECT_TRUE(ledger.rowAt(1)["CHECKED"].toBool());
    EXPECT_EQ(grid.cell(3, "Value"), "300.00");
}

TEST_F(VerticalGrids, WhatIsTypedIntoARecordGridReachesItsRecordWhenTheProgramMovesOn)
{
    auto* record = new RecordGrid("vgAccount");
    record->setRecord(ledger, {"NAME"});
    show(record);
    ui.typeKeys(*window, "Till");
    ledger.next();
    EXPECT_EQ(ledger.rowAt(0)["NAME"], "Till");
    EXPECT_EQ(ledger["NAME"], "Suppliers");
}

TEST_F(VerticalGrids, TheInspectorWritesIntoTheObjectAtOnce)
{
    Look look;
    auto* inspector = new PropertyInspector("inspector");
    inspector->inspect(&look);
    GridDriver grid = show(inspector, {420, 260});
    EXPECT_EQ(grid.rows(),
              (QStringList{"Font size|10", "Version|2.1", "Risk colors|", "  Identified row|#FFFF00", "  Bold|"}));
    UiDriver::screenshot(*window, "grid-inspector");

    grid.type("Value", "14");
    grid.clickCheckBox(4, "Value");
    grid.click(3, "Value");
    // The low byte holds red here: 0x0000ff arrives in the object as Qt::red. It goes to row 3,
    // made current by the click.
    grid->writeCell(grid->column("Value"), 0x0000ff);
    EXPECT_EQ(look.fontSize, 14);
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(look.identified, QColor(Qt::red));

    grid.click(1, "Value");
    EXPECT_THROW(grid.type("Value", "3"), Error);
    // look ends with this function while the inspector lives on in the window, so the inspector
    // must let go of it first.
    inspector->inspect(nullptr);
}

} // namespace
} // namespace quenley::test
