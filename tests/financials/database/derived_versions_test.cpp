/*
 * Checks the figures that the database derives from stored trial balance rows and entries, and
 * what becomes of those rows when amounts are emptied or deletions are tried. The tests compare
 * query rows as text, with the columns joined by '|'. An entry's first argument makes it an
 * adjustment with 0 or a reclassification with 1, and the second tells whether it is posted. Of
 * the six amounts, the first is the opening debit and the last two are the closing debit and
 * credit.
 */
#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class DerivedVersions : public TrialBalanceFixture
{
protected:
    qint64 cash = addAccount("501", "Cash");
    qint64 sales = addAccount("702", "Sales");
    qint64 fees = addAccount("623", "Fees");
};

TEST_F(DerivedVersions, PostedMisstatementsMakeTheAdjustedAndReclassificationsTheFinalWithTheClosingBalanceNetted)
{
    store("START", cash, root, {0, 0, 0, 0, 100, 0});
    store("START", sales, root, {0, 0, 0, 0, 100, 40});
    // Cash closes at 100 - 150 = -50, shown as 50 on the credit side. Fees has no START row and
    // appears in the results through this entry alone.
    addEntry(0, true, {{cash, {0, 0, 0, 0, 0, 150}}, {fees, {0, 0, 10, 0, 150, 0}}});
    // Reclassifications reach only the final version: Sales becomes 100 - 40 - 60 = 0 there, while
    // the adjusted one still shows 100 and 40.
    addEntry(1, true, {{sales, {0, 0, 0, 0, 0, 60}}});
    // Not posted, so the 999 must appear in none of the figures below.
    addEntry(0, false, {{sales, {0, 0, 0, 0, 999, 0}}});

    // Cash is netted to its credit side, untouched Sales keeps both sides, Fees has only its adjustment.
    EXPECT_THAT(amounts("GET_AD_TB_FIXED"),
                ElementsAre("501|0.00|0.00|0.00|0.00|0.00|50.00", "623|0.00|0.00|10.00|0.00|150.00|0.00",
                            "702|0.00|0.00|0.00|0.00|100.00|40.00"));
    EXPECT_THAT(amounts("GET_AD_TB_FINAL"),
                ElementsAre("501|0.00|0.00|0.00|0.00|0.00|50.00", "623|0.00|0.00|10.00|0.00|150.00|0.00",
                            "702|0.00|0.00|0.00|0.00|0.00|0.00"));
    EXPECT_THAT(db.rows("select ACCOUNT_CODE, KS_DT, KS_KT from GET_RD_TB_FINAL_ITEMS(:A) "
                        "where PARENT_REPORT_ID is null order by 1",
                        {{"A", audit}}),
                ElementsAre("501|0.00|50.00", "623|150.00|0.00", "702|0.00|0.00"));
    // One signed column replaces the two sides, debit less credit: Sales starts at 100 - 40 = 60.
    // Its count is 0, since neither the reclassification nor the unposted adjustment is counted.
    EXPECT_THAT(db.rows("select ACCOUNT_CODE, INITIAL_VALUE, ADJUSTED_VALUE, RECLASSIFICATIONS_VALUE, FINAL_VALUE, "
                        "ADJUSTMENTS_COUNT from GET_AD_TB_ONECOL(:A, null) where HAS_VALUE = 1 order by 1",
                        {{"A", audit}}),
                ElementsAre("501|100.00|-50.00|0.00|-50.00|1", "623|0.00|150.00|0.00|150.00|1",
                            "702|60.00|60.00|-60.00|0.00|0"));
}

TEST_F(DerivedVersions, TheChecksShowAbsoluteDifferencesAgainstThePreviousAndTheControlVersions)
{
    const qint64 bank = addAccount("503", "Bank");
    store("PREVIOUS", cash, root, {0, 0, 0, 0, 100, 0});
    store("PREVIOUS", bank, root, {0, 0, 0, 0, 100, 0});
    store("START", cash, root, {120, 0, 0, 0, 120, 0});
    store("START", bank, root, {80, 0, 0, 0, 80, 0});
    // Bank gets no FINISH row. The checks take it as 0 instead of dropping the account, so its
    // differences are 100 against the previous version and 80 against START.
    store("FINISH", cash, root, {120, 0, 0, 0, 130, 0});

    // The previous closing debit is set against the opening debits. Cash rose from 100 to 120 and
    // Bank fell from 100 to 80, and both show 20 without a sign.
    EXPECT_THAT(db.rows("select ACCOUNT_SHIF, PY_KS_DT, FX_NS_DT, FX_DIFF_DT, FI_NS_DT, FI_DIFF_DT "
                        "from GET_AD_TB_CHECK_PREVIOUS(:A) order by 1",
                        {{"A", audit}}),
                ElementsAre("501|100.00|120.00|20.00|120.00|20.00", "503|100.00|80.00|20.00|0.00|100.00"));
    // Here closing debits are compared. There are no entries, so the FX amounts equal those of
    // START, and Cash differs by 130 - 120 = 10.
    EXPECT_THAT(db.rows("select ACCOUNT_SHIF, FX_KS_DT, FI_KS_DT, DIFF_KS_DT from GET_AD_TB_CHECK_FINAL(:A) "
                        "order by 1",
                        {{"A", audit}}),
                ElementsAre("501|120.00|130.00|10.00", "503|80.00|0.00|80.00"));
}

TEST_F(DerivedVersions, EmptyAmountsRemoveARowButANoteKeepsIt)
{
    store("START", cash, root, {0, 0, 0, 0, 100, 0});
    store("START", sales, root, {0, 0, 0, 0, 50, 0});
    // The note must be stored before the amounts are emptied, or the Sales row would go as the
    // Cash row does.
    db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, null, 'Agreed to the bank letter')",
               {{"ACC", sales}, {"A", audit}});
    for (qint64 account : {cash, sales})
        db.execute("execute procedure UPDATE_AD_TB_START(:ACC, :A, null, null, null, null, null, null, null)",
                   {{"ACC", account}, {"A", audit}});

    // The -1 tells an emptied amount, which is null, from a stored zero.
    EXPECT_THAT(db.rows("select ACCOUNT_SHIF, coalesce(KS_DT, -1), NOTES from VIEW_AD_TB_START where AUDIT_ID = :A",
                        {{"A", audit}}),
                ElementsAre("702|-1.00|Agreed to the bank letter"));
    // A note alone is enough for HAS_VALUE, even with no amount left.
    EXPECT_THAT(db.rows("select ACCOUNT_CODE from GET_AD_TB_ONECOL(:A, null) where HAS_VALUE = 1", {{"A", audit}}),
                ElementsAre("702"));
}

TEST_F(DerivedVersions, AnAccountOrAGroupThatEntriesUseStaysUntilTheEngagementGoes)
{
    const qint64 branch = addGroup(root, 1, "Branch", 0);
    // This one unposted entry uses both Cash and the Branch group, so it blocks both deletions
    // below.
    addEntry(0, false, {{cash, {0, 0, 0, 0, 10, 0}}}, branch);

    EXPECT_THAT(errorOf([&] {
                    db.execute("delete from AS_AUDIT_ACCOUNTCHART where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                               {{"ACC", cash}, {"A", audit}});
                }),
                testing::HasSubstr("ERRACCOUNTHASIDENTIFIEDERRORS"));
    EXPECT_THAT(errorOf([&] {
                    db.execute("delete from AS_AUDIT_TB_REPORTS where ITEM_ID = :R and AUDIT_ID = :A",
                               {{"R", branch}, {"A", audit}});
                }),
                testing::HasSubstr("ERRTBREPORTHASADJUSTMENTS"));
    // Deleting the whole engagement is not stopped by the entry that blocked the two deletions
    // above, and removes it as well.
    db.execute("execute procedure DELETE_AUDIT(:A)", {{"A", audit}});
    EXPECT_THAT(db.rows("select ADJUSTMENT_ID from AD_ADJUSTMENTS where AUDIT_ID = :A", {{"A", audit}}), IsEmpty());
}

} // namespace
} // namespace quenley::test
