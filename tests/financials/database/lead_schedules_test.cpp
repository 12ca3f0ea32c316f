/*
 * Checks the rows that the lead schedule procedures return for one engagement, as net values and
 * as separate debit and credit columns. The constructor writes a small chart, balances in the main
 * group and in a branch, and entries of two kinds, then ties one paper to the assets line. The
 * tests read rows back as text with the columns joined by '|', so a changed figure or an added
 * line shifts amounts and row numbers in several of them. Later tests add notes, tickmarks, a
 * stored workbook and further covered lines before they read again.
 */
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// The sample's cash lead schedule covers assets (A) with its sub-lines cash (A1: 501 and 503, 504 empty) and
/// receivables (A2, nothing in it); 702 is mapped to another line. The main trial balance has a branch group.
class LeadSchedules : public TrialBalanceFixture
{
protected:
    // Of a balance's six figures the fifth is the closing debit and the sixth the closing credit.
    // Cash with 100 and 0 therefore reads as an INITIAL_VALUE of 100, the bank with 300 and 300 as
    // 0. The bank's third figure, 5, comes back as INITIAL_TO_DR.
    LeadSchedules()
    {
        clearChartAndLines();
        assets = addLine({}, 1, "A", "Assets");
        cashLine = addLine(assets, 1, "A1", "Cash");
        addLine(assets, 2, "A2", "Receivables");
        const qint64 income = addLine({}, 2, "P", "Income");
        cash = addAccount("501", "Cash in hand", cashLine);
        bank = addAccount("503", "Bank", cashLine);
        sales = addAccount("702", "Sales", income);
        addAccount("504", "Empty", cashLine);
        branch = addGroup(root, 1, "Branch", 0);
        store("START", cash, root, {0, 0, 0, 0, 100, 0});
        store("START", bank, root, {0, 0, 5, 0, 300, 300});
        store("FINISH", bank, root, {0, 0, 0, 0, 0, 0});
        store("PREVIOUS", cash, root, {0, 0, 0, 0, 80, 0});
        store("START", sales, root, {0, 0, 0, 0, 0, 250});
        store("START", cash, branch, {0, 0, 0, 0, 40, 0});
        // The first argument sets the kind: 0 is counted under adjustments, 1 under
        // reclassifications. The sales side of this entry lies outside assets, so the schedule
        // shows just the bank's 20.
        addEntry(0, true, {{bank, {0, 0, 0, 0, 20, 0}}, {sales, {0, 0, 0, 0, 0, 20}}});
        addEntry(1, true, {{cash, {0, 0, 0, 0, 0, 7}}, {bank, {0, 0, 0, 0, 7, 0}}});
        // Not posted, and large on purpose of the check: had it been counted, cash and both totals
        // would be off by 1000.
        addEntry(0, false, {{cash, {0, 0, 0, 0, 1000, 0}}});
        // Belongs to the branch, so it turns the branch's 40 into 43 and leaves cash in the main
        // group at 100.
        addEntry(0, true, {{cash, {0, 0, 0, 0, 3, 0}}}, branch);
        schedule = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B12'",
                             {{"A", audit}})
                       .toInt64();
        // Ties the paper to the top line alone; A1 and A2 reach the schedule as lines below it.
        db.execute("insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) values (:A, :I, :F)",
                   {{"A", audit}, {"I", schedule}, {"F", assets}});
    }

    // Reads the net form as one string per row. With levels 0 the rows stop at accounts, with -1
    // the groups' breakdown rows come too. The filter on CHILD_VALUES drops the heading and total
    // of receivables, yet they keep their numbers, which is why ITEM_NO has gaps in the expected
    // rows.
    QStringList oneColumn(int levels, const QString& columns)
    {
        return db.rows("select " + columns + " from GET_AD_LEADSCHEDULE(:A, :I, 1, :L) where CHILD_VALUES > 0 " +
                           "order by ITEM_NO",
                       {{"A", audit}, {"I", schedule}, {"L", levels}});
    }

    qint64 assets = -1, cashLine = -1, cash = -1, bank = -1, sales = -1, branch = -1, schedule = -1;
};

// Headings and totals carry the line's key negated as ACCOUNT_ID, and a heading's amounts stay at
// zero because the total row holds them. Cash runs 100 + 0 - 7 = 93 and the bank 0 + 20 + 7 = 27,
// so A1 ends at 120 and its reclassifications cancel out. The one reclassification touches two
// accounts and so counts as 2 in the totals. Numbers 6 and 7 belong to receivables.
TEST_F(LeadSchedules, EachLineHasItsHeadingSubLinesAccountsAndTotalWithPostedEntriesOnly)
{
    EXPECT_THAT(
        oneColumn(0, "ITEM_NO, ITEM_LEVEL, ACCOUNT_ID, IS_SUBTOTAL, ITEM_CODE, CHILD_VALUES, TREE_PARENT_ID, "
                     "PREVIOUS_VALUE, INITIAL_VALUE, ADJUSTMENTS_DR, ADJUSTED_VALUE, RECLASSIFICATIONS_VALUE, "
                     "FINAL_VALUE, CONTROL_VALUE, ADJUSTMENTS_COUNT, RECLASSIFICATIONS_COUNT"),
        ElementsAre(
            QString("1|0|%1|0|A|2|<null>|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0|0").arg(-assets),
            QString("2|1|%1|0|A1|2|%2|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0|0").arg(-cashLine).arg(assets),
            QString("3|2|%1|0|501|1|%2|80.00|100.00|0.00|100.00|-7.00|93.00|0.00|0|1").arg(cash).arg(cashLine),
            QString("4|2|%1|0|503|1|%2|0.00|0.00|20.00|20.00|7.00|27.00|0.00|1|1").arg(bank).arg(cashLine),
            QString("5|2|%1|1|A1|2|%2|80.00|100.00|20.00|120.00|0.00|120.00|0.00|1|2").arg(-cashLine).arg(cashLine),
            QString("8|1|%1|1|A|2|%2|80.00|100.00|20.00|120.00|0.00|120.00|0.00|1|2").arg(-assets).arg(assets)));
}

// The Branch row comes right after cash and names it as its parent by the negated row number, -3.
// Its 40 and 43 stay out of the totals, which read 100 and 120 as they do without the breakdown.
// The bank has no balance in the branch and gets no such row.
TEST_F(LeadSchedules, TheBreakdownFollowsItsAccountAndDoesNotAddToTheTotals)
{
    EXPECT_THAT(oneColumn(-1, "ITEM_NO, ITEM_LEVEL, ACCOUNT_ID, coalesce(TB_REPORT_NAME, '-'), TREE_PARENT_ID, "
                              "INITIAL_VALUE, ADJUSTED_VALUE, PREVIOUS_VALUE"),
                ElementsAre(QString("1|0|%1|-|<null>|0.00|0.00|0.00").arg(-assets),
                            QString("2|1|%1|-|%2|0.00|0.00|0.00").arg(-cashLine).arg(assets),
                            QString("3|2|%1|-|%2|100.00|100.00|80.00").arg(cash).arg(cashLine),
                            QString("4|2|%1|Branch|-3|40.00|43.00|0.00").arg(cash),
                            QString("5|2|%1|-|%2|0.00|20.00|0.00").arg(bank).arg(cashLine),
                            QString("6|2|%1|-|%2|100.00|120.00|80.00").arg(-cashLine).arg(cashLine),
                            QString("9|1|%1|-|%2|100.00|120.00|80.00").arg(-assets).arg(assets)));
}

TEST_F(LeadSchedules, SixColumnsKeepEachPartAndSideAndTheSubLineProcedureNumbersOn)
{
    // Debit and credit are not netted here: the bank shows 300 + 20 = 320 and then 327 on the
    // debit side beside an untouched 300, and the reclassification of cash appears as a credit of
    // 7 instead of lowering the 100.
    EXPECT_THAT(db.rows("select ITEM_CODE, INITIAL_TO_DR, ADJUSTED_CB_DR, ADJUSTED_CB_CR, FINAL_CB_DR, FINAL_CB_CR "
                        "from GET_AD_LEADSCHEDULE_6C(:A, :I, 1, 0) where ACCOUNT_ID > 0 order by ITEM_NO",
                        {{"A", audit}, {"I", schedule}}),
                ElementsAre("501|0.00|100.00|0.00|100.00|7.00", "503|5.00|320.00|300.00|327.00|300.00"));
    // The third argument, 10, is where numbering starts: A1's heading takes 10, its accounts 11
    // and 12, its total 13, and the empty A2 takes 14 and 15. Without the CHILD_VALUES filter the
    // total of A2 is listed with 0. The empty account 504 takes no number.
    EXPECT_THAT(db.rows("select ITEM_NO, ITEM_LEVEL, ITEM_CODE, CHILD_VALUES from "
                        "GET_TB_LEADSCHEDULE_VALUES(:A, :F, 10, 1, 1, 0, null) where IS_SUBTOTAL = 1 order by ITEM_NO",
                        {{"A", audit}, {"F", assets}}),
                ElementsAre("13|2|A1|2", "15|2|A2|0"));
}

TEST_F(LeadSchedules, TheInitialNotesAndTickmarkSymbolsReadByEngagement)
{
    db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Counted')", {{"ACC", cash}, {"A", audit}});
    // The note shows on the account's own row; headings and totals that contain the account stay
    // without one.
    EXPECT_THAT(oneColumn(0, "ITEM_CODE, coalesce(INITIAL_NOTES, '-')"),
                ElementsAre("A|-", "A1|-", "501|Counted", "503|-", "A1|-", "A|-"));
    EXPECT_EQ(db.scalar("select NOTES from VIEW_RD_TB_START where AUDIT_ID = :A and ACCOUNT_ID = :ACC",
                        {{"A", audit}, {"ACC", cash}})
                  .toString(),
              "Counted");
    // Puts two marks on the same value of the same account, so that the view below has something
    // to join.
    for (const char* symbol : {"A", "B"}) {
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values (:S, :S)", {{"S", symbol}});
        db.execute("select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 35, :S, 'seen')",
                   {{"I", schedule}, {"A", audit}, {"ACC", cash}, {"S", symbol}});
    }
    // The view gives one row per value with its symbols joined. The order within the joined text
    // is not fixed, so both are accepted.
    EXPECT_THAT(db.rows("select ACCOUNT_VALUE, TICKMARK_SYMBOLS from VIEW_USER_AD_IT_LS_TM_GRP "
                        "where AUDIT_ID = :A and ITEM_ID = :I",
                        {{"A", audit}, {"I", schedule}}),
                ElementsAre(testing::AnyOf("35|A B", "35|B A")));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

TEST_F(LeadSchedules, ACopyTakesTheStoredWorkbooksOnlyWithItsOptionAndTheNextYearOnlyThoseMarkedToGoOn)
{
    // Writes the workbook whether or not the item already has a details row.
    db.execute("update or insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE) "
               "values (:I, :A, 'workbook', 2) matching (ITEM_ID, AUDIT_ID)",
               {{"I", schedule}, {"A", audit}});
    // The key ITEM_ID is the same in a copy as in its source, so AUDIT_ID is what tells the
    // engagements apart. The cast turns the stored data into text that can be compared.
    const auto stored = [&](qint64 engagement) {
        return db.rows("select ITEM_ID, cast(LS_DATA as varchar(20)), LS_TYPE from AD_IT_LEADSCHEDULE_DETAILS "
                       "where AUDIT_ID = :A",
                       {{"A", engagement}});
    };
    const auto copy = [&](const QString& options) {
        return db.scalar("execute procedure COPY_AUDIT(:A, null, null, :OPTIONS)", {{"A", audit}, {"OPTIONS", options}})
            .toInt64();
    };
    const qint64 copied = copy("LSDATA;");
    EXPECT_THAT(stored(copied), ElementsAre(QString("%1|workbook|2").arg(schedule)));
    EXPECT_THAT(db.rows("select FSITEM_ID from AS_IT_LEADSCHEDULE_FSITEMS where AUDIT_ID = :A and ITEM_ID = :I",
                        {{"A", copied}, {"I", schedule}}),
                ElementsAre(QString::number(assets)))
        << "the lines go with the structure";
    EXPECT_THAT(stored(copy("")), testing::IsEmpty());

    // The mark is set after both copies, so their results do not depend on this update; the
    // completion below runs with the mark and the option together.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_COPY_ON_NEXT = 1 where AUDIT_ID = :A and ITEM_ID = :I",
               {{"A", audit}, {"I", schedule}});
    const qint64 next =
        db.scalar("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, 'LSDATA;')", {{"A", audit}}).toInt64();
    EXPECT_THAT(stored(next), ElementsAre(QString("%1|workbook|2").arg(schedule)));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

// A paper that covers a line and also a line below it, one level or two, shows that line once, where it stands under
// its parent: a second block would repeat its accounts and its tree keys, and the tree would hang the second block's
// rows under the first.
TEST_F(LeadSchedules, ALineCoveredWithALineBelowItShowsThatLineOnceWhereItStands)
{
    const qint64 till = addLine(cashLine, 1, "A11", "Till");
    const qint64 floats = addAccount("505", "Floats", till);
    store("START", floats, root, {0, 0, 0, 0, 15, 0});
    const QString columns = "ITEM_NO, ITEM_LEVEL, ACCOUNT_ID, IS_SUBTOTAL, TREE_ITEM_ID, TREE_PARENT_ID, FINAL_VALUE";
    const QStringList alone = oneColumn(0, columns);
    const auto sixColumns = [&] {
        return db.rows("select ITEM_NO, TREE_ITEM_ID, FINAL_CB_DR from GET_AD_LEADSCHEDULE_6C(:A, :I, 1, 0) "
                       "where CHILD_VALUES > 0 order by ITEM_NO",
                       {{"A", audit}, {"I", schedule}});
    };
    const QStringList aloneSix = sixColumns();
    // The nine rows are the headings of A, A1 and A11, the accounts 505, 501 and 503, and the
    // three totals. Fixing the count first keeps the comparisons below from passing on two empty
    // lists.
    ASSERT_EQ(alone.size(), 9);
    // The inserts add up: the first round covers assets and the line two levels down, the second
    // also the line between them. Neither may change a row in either form.
    for (const qint64 below : {till, cashLine}) {
        db.execute("insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID) values (:A, :I, :F)",
                   {{"A", audit}, {"I", schedule}, {"F", below}});
        EXPECT_EQ(oneColumn(0, columns), alone);
        EXPECT_EQ(sixColumns(), aloneSix);
    }
    // Without the line above them, the two covered lines are shown as their own blocks.
    db.execute("delete from AS_IT_LEADSCHEDULE_FSITEMS where AUDIT_ID = :A and ITEM_ID = :I and FSITEM_ID = :F",
               {{"A", audit}, {"I", schedule}, {"F", assets}});
    // A1 is now the top line at level 0, and A11, covered too, still stands once below it at level
    // 1. The total of A1 is 15 + 93 + 27 = 135.
    EXPECT_THAT(oneColumn(0, "ITEM_CODE, ITEM_LEVEL, IS_SUBTOTAL, FINAL_VALUE"),
                ElementsAre("A1|0|0|0.00", "A11|1|0|0.00", "505|2|0|15.00", "A11|2|1|15.00", "501|1|0|93.00",
                            "503|1|0|27.00", "A1|1|1|135.00"));
}

} // namespace
} // namespace quenley::test
