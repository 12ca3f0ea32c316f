/*
 * Checks the tree of note lines that GET_TB_NOTELINE and its six-column form build for a whole
 * engagement. The fixture maps two accounts with balances to cash, leaves receivables empty and
 * gives the sales account no line at all. The second argument decides where totals stand, on rows
 * of their own or on the item rows, and the tests cover both. The last test adds a deeper sub-item
 * and checks that its amount reaches each item above it once.
 */
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// Assets (A) with cash (A1, its accounts 501 and 503) and receivables (A2, nothing in it); 702 is mapped nowhere.
class NoteLines : public TrialBalanceFixture
{
protected:
    NoteLines()
    {
        clearChartAndLines();
        assets = addLine({}, 1, "A", "Assets");
        cashLine = addLine(assets, 1, "A1", "Cash");
        addLine(assets, 2, "A2", "Receivables");
        cash = addAccount("501", "Cash in hand", cashLine);
        bank = addAccount("503", "Bank", cashLine);
        sales = addAccount("702", "Sales");
        addAccount("504", "Empty", cashLine);
        store("START", cash, root, {0, 0, 0, 0, 100, 0});
        // Both sides are equal, so the net value is 0 before the entry below; the six-column form
        // still has to show the two 300s.
        store("START", bank, root, {0, 0, 0, 0, 300, 300});
        store("FINISH", bank, root, {0, 0, 0, 0, 0, 0});
        store("START", sales, root, {0, 0, 0, 0, 0, 250});
        addEntry(0, true, {{bank, {0, 0, 0, 0, 20, 0}}, {sales, {0, 0, 0, 0, 0, 20}}});
    }

    qint64 assets = -1, cashLine = -1, cash = -1, bank = -1, sales = -1;
};

TEST_F(NoteLines, TheTreeListsEachItemsSubItemsAccountsAndTotalThenTheAccountsOfNoItem)
{
    // Numbering starts at 0, and 5 and 6 fall to the empty receivables, which the filter drops.
    // Accounts without an item gather under a closing block with ITEM_ID 0. Values are debit less
    // credit, so sales goes from -250 to -270 with the posted credit of 20.
    EXPECT_THAT(db.rows("select ITEM_NO, ITEM_LEVEL, ITEM_ID, ACCOUNT_ID, IS_SUBTOTAL, coalesce(ITEM_CODE, '-'), "
                        "CHILD_VALUES, INITIAL_VALUE, FINAL_VALUE, ADJUSTMENTS_COUNT "
                        "from GET_TB_NOTELINE(:A, 1) where CHILD_VALUES > 0 order by ITEM_NO",
                        {{"A", audit}}),
                ElementsAre(QString("0|0|%1|%2|0|A|2|0.00|0.00|0").arg(assets).arg(-assets),
                            QString("1|1|%1|%2|0|A1|2|0.00|0.00|0").arg(cashLine).arg(-cashLine),
                            QString("2|2|%1|%2|0|501|1|100.00|100.00|0").arg(cashLine).arg(cash),
                            QString("3|2|%1|%2|0|503|1|0.00|20.00|1").arg(cashLine).arg(bank),
                            QString("4|2|%1|%2|1|A1|2|100.00|120.00|1").arg(cashLine).arg(-cashLine),
                            QString("7|1|%1|%2|1|A|2|100.00|120.00|1").arg(assets).arg(-assets),
                            QString("8|0|0|0|0|-|1|0.00|0.00|0"),
                            QString("9|1|0|%1|0|702|1|-250.00|-270.00|1").arg(sales),
                            QString("10|1|0|0|1|-|1|-250.00|-270.00|1")));
}

TEST_F(NoteLines, WithoutTotalLinesEveryItemCarriesItsTotalsAndTheSixColumnFormListsBalancedAccounts)
{
    // An ACCOUNT_ID below zero marks an item and zero the block of unmapped accounts, so this
    // picks the item rows without their accounts.
    EXPECT_THAT(db.rows("select ITEM_CODE, FINAL_VALUE, CONTROL_VALUE from GET_TB_NOTELINE(:A, 0) "
                        "where ACCOUNT_ID <= 0 and CHILD_VALUES > 0 order by ITEM_NO",
                        {{"A", audit}}),
                ElementsAre("A|120.00|0.00", "A1|120.00|0.00", "<null>|-270.00|0.00"));
    // The item's sides are summed apart: 100 + 300 = 400 debit against 300 credit, and the entry
    // lifts the debit to 420.
    EXPECT_THAT(db.rows("select ITEM_CODE, INITIAL_CB_DR, INITIAL_CB_CR, ADJUSTED_CB_DR from GET_TB_NOTELINE_6C(:A, 0) "
                        "where ITEM_ID = :ITEM order by ITEM_NO",
                        {{"A", audit}, {"ITEM", cashLine}}),
                ElementsAre("A1|400.00|300.00|420.00", "501|100.00|0.00|100.00", "503|300.00|300.00|320.00"));
}

// A sub-item's totals count once in every item above it, however deep it lies: with total lines, where each item's
// total stands on its own line, and without them, where it stands on the item's.
TEST_F(NoteLines, ASubItemsTotalCountsOnceInEveryItemAboveIt)
{
    const qint64 petty = addLine(cashLine, 1, "A11", "Petty cash");
    // The new account lies two items below assets, so its 7 has to climb through A1 to reach A.
    store("START", addAccount("502", "Till", petty), root, {0, 0, 0, 0, 7, 0});
    // Totals come deepest first. A1 reads 100 + 7 = 107 and 120 + 7 = 127, and A repeats those
    // figures; adding A11 again on top of A1 would give A 114. The 3 counts the accounts 501, 502
    // and 503.
    EXPECT_THAT(
        db.rows("select ITEM_CODE, ITEM_LEVEL, CHILD_VALUES, INITIAL_VALUE, FINAL_VALUE from GET_TB_NOTELINE(:A, 1) "
                "where IS_SUBTOTAL = 1 and ITEM_ID > 0 and CHILD_VALUES > 0 order by ITEM_NO",
                {{"A", audit}}),
        ElementsAre("A11|3|1|7.00|7.00", "A1|2|3|107.00|127.00", "A|1|3|107.00|127.00"));
    // Here an item precedes its sub-items, so the same totals appear from the top down.
    EXPECT_THAT(db.rows("select ITEM_CODE, FINAL_VALUE from GET_TB_NOTELINE(:A, 0) where ACCOUNT_ID < 0 and "
                        "CHILD_VALUES > 0 order by ITEM_NO",
                        {{"A", audit}}),
                ElementsAre("A|127.00", "A1|127.00", "A11|7.00"));
    EXPECT_THAT(db.rows("select ITEM_CODE, INITIAL_CB_DR, ADJUSTED_CB_DR from GET_TB_NOTELINE_6C(:A, 0) "
                        "where ACCOUNT_ID < 0 and CHILD_VALUES > 0 order by ITEM_NO",
                        {{"A", audit}}),
                ElementsAre("A|407.00|427.00", "A1|407.00|427.00", "A11|7.00|7.00"));
}

} // namespace
} // namespace quenley::test
