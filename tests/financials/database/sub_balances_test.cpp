#include "tb_fixture.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;

class SubBalances : public TrialBalanceFixture
{
protected:
    void consolidate(qint64 group, int useData)
    {
        db.execute("execute procedure REPORTDATA_CONSOLIDATE_TB(:A, :R, :U)",
                   {{"A", audit}, {"R", group}, {"U", useData}});
    }

    QString row(qint64 group, qint64 account)
    {
        return db
            .rows("select NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT from AD_TB_START "
                  "where AUDIT_ID = :A and REPORT_ID = :R and ACCOUNT_ID = :ACC",
                  {{"A", audit}, {"R", group}, {"ACC", account}})
            .value(0);
    }

    qint64 cash = addAccount("501", "Cash");
    qint64 idle = addAccount("999", "Idle");
};

struct Rule
{
    int childType;
    const char* consolidated;
    const char* checks; // DIFF_SERIALS|DIFF_ACCUMULATIVE
};

class SubBalanceRules : public SubBalances, public testing::WithParamInterface<Rule>
{
};

TEST_P(SubBalanceRules, TheChildTypeSaysHowTheChildrenMakeUpTheGroup)
{
    const qint64 year = addGroup(root, 1, "Year", GetParam().childType);
    const qint64 january = addGroup(year, 1, "January", 0);
    const qint64 february = addGroup(year, 2, "February", 0);
    const qint64 april = addGroup(year, 4, "April", 0);
    store("START", cash, january, {10, 0, 5, 1, 14, 0});
    store("START", cash, february, {14, 0, 6, 2, 18, 0});
    // A gap in the numbering breaks the chain: April's opening is compared with nothing.
    store("START", cash, april, {99, 0, 7, 3, 103, 0});

    EXPECT_EQ(db.rows("select DIFF_SERIALS || '|' || DIFF_ACCUMULATIVE from GET_TB_SUBSETS(:A, :R) "
                      "where ACCOUNT_ID = :ACC",
                      {{"A", audit}, {"R", year}, {"ACC", cash}})
                  .value(0),
              GetParam().checks);
    consolidate(year, 0);
    EXPECT_EQ(row(year, cash), GetParam().consolidated);
    EXPECT_EQ(row(year, idle), "0.00|0.00|0.00|0.00|0.00|0.00");
}

INSTANTIATE_TEST_SUITE_P(ChildTypes, SubBalanceRules,
                         testing::Values(Rule{1, "10.00|0.00|18.00|6.00|103.00|0.00", "0|0"},
                                         Rule{2, "123.00|0.00|18.00|6.00|135.00|0.00", "0|0"},
                                         Rule{3, "10.00|0.00|7.00|3.00|103.00|0.00", "0|1"}));

TEST_F(SubBalances, ASeriesCountsEachOpeningThatDiffersFromTheClosingBefore)
{
    const qint64 year = addGroup(root, 1, "Year", 1);
    store("START", cash, addGroup(year, 1, "January", 0), {0, 0, 0, 0, 14, 3});
    store("START", cash, addGroup(year, 2, "February", 0), {15, 3, 0, 0, 15, 3});
    EXPECT_THAT(db.rows("select DIFF_SERIALS, FIRST_NS_DT, LAST_KS_DT, SUM_KS_DT from GET_TB_SUBSETS(:A, :R) "
                        "where ACCOUNT_ID = :ACC",
                        {{"A", audit}, {"R", year}, {"ACC", cash}}),
                ElementsAre("1|0.00|15.00|29.00"));
}

// Two who add a group below one parent at once may give both the same number. The trial balance's windows show such
// groups by name, so the series takes its opening from the first of them by name and its closing from the last, and
// the lead schedule's breakdown lists them so; both went by number and key, and took the other's amounts.
TEST_F(SubBalances, GroupsThatShareANumberAreFirstAndLastByNameAsTheWindowsShowThem)
{
    const qint64 year = addGroup(root, 1, "Year", 1);
    const qint64 second = addGroup(year, 1, "Period b", 0);
    const qint64 first = addGroup(year, 1, "Period a", 0);
    store("START", cash, first, {10, 0, 5, 0, 15, 0});
    store("START", cash, second, {15, 0, 6, 0, 21, 0});

    EXPECT_THAT(db.rows("select FIRST_NS_DT, LAST_KS_DT from GET_TB_SUBSETS(:A, :R) where ACCOUNT_ID = :ACC",
                        {{"A", audit}, {"R", year}, {"ACC", cash}}),
                ElementsAre("10.00|21.00"));
    consolidate(year, 0);
    EXPECT_EQ(row(year, cash), "10.00|0.00|11.00|0.00|21.00|0.00");
    EXPECT_THAT(db.rows("select TB_REPORT_NAME from GET_TB_REPORT_VALUES(:A, :ACC, :R, 0, 0, -1, null) "
                        "where TB_REPORT_ID in (:F, :S) order by ITEM_NO",
                        {{"A", audit}, {"ACC", cash}, {"R", year}, {"F", first}, {"S", second}}),
                ElementsAre("Period a", "Period b"));
}

TEST_F(SubBalances, RepeatedConsolidationWithTheChildrensEntriesGivesTheSameTotalsAndOneCopyOfEach)
{
    const qint64 group = addGroup(root, 1, "Companies", 2);
    const qint64 north = addGroup(group, 1, "North", 0);
    const qint64 south = addGroup(group, 2, "South", 0);
    store("START", cash, north, {0, 0, 0, 0, 100, 0});
    store("START", cash, south, {0, 0, 0, 0, 50, 0});
    addEntry(0, true, {{cash, {0, 0, 0, 0, 0, 30}}}, north);
    addEntry(1, true, {{cash, {0, 0, 0, 0, 5, 0}}}, south);
    addEntry(2, true, {{cash, {0, 0, 0, 0, 0, 7}}}, south);
    addEntry(0, false, {{cash, {0, 0, 0, 0, 0, 1000}}}, south);

    for (int run = 0; run < 2; ++run) {
        consolidate(group, 3);
        EXPECT_EQ(row(group, cash), "0.00|0.00|0.00|0.00|120.00|0.00");
        EXPECT_THAT(db.rows("select ADJUSTMENT_TYPE, ADJUSTMENT_NOTE from AD_ADJUSTMENTS "
                            "where AUDIT_ID = :A and REPORT_ID = :R",
                            {{"A", audit}, {"R", group}}),
                    ElementsAre("1|South >> Found"));
    }
    consolidate(group, 5);
    EXPECT_EQ(row(group, cash), "0.00|0.00|0.00|0.00|118.00|0.00");
    EXPECT_THAT(db.rows("select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :A and REPORT_ID = :R",
                        {{"A", audit}, {"R", group}}),
                ElementsAre("0"));
    consolidate(group, 1);
    EXPECT_EQ(row(group, cash), "0.00|0.00|0.00|0.00|150.00|0.00");
    EXPECT_THAT(db.rows("select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :A and REPORT_ID = :R",
                        {{"A", audit}, {"R", group}}),
                ElementsAre("3"));
}

TEST_F(SubBalances, AGroupWithoutDependencyLosesItsRowsAndGetsNone)
{
    const qint64 group = addGroup(root, 1, "Loose", 0);
    addGroup(group, 1, "Child", 0);
    store("START", cash, group, {0, 0, 0, 0, 1, 0});
    consolidate(group, 0);
    EXPECT_EQ(row(group, cash), "");
}

// A consolidation computes a group's amounts anew and leaves the notes on its accounts as they were, also where the
// group has no child type and keeps no amounts; the notes went with the rows.
TEST_F(SubBalances, TheNotesOnAGroupsAccountsStayThroughItsConsolidation)
{
    const qint64 year = addGroup(root, 1, "Year", 2);
    const qint64 loose = addGroup(root, 2, "Loose", 0);
    for (const qint64 group : {year, loose}) {
        const qint64 child = addGroup(group, 1, "Child", 0);
        store("START", cash, child, {0, 0, 0, 0, 7, 0});
        store("START", cash, group, {0, 0, 0, 0, 99, 0});
        db.execute("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, :R, 'Agreed to the bank letter')",
                   {{"ACC", cash}, {"A", audit}, {"R", group}});
    }
    const QString kept = "select coalesce(KS_DT, '-') || '|' || NOTES from AD_TB_START where AUDIT_ID = :A and "
                         "REPORT_ID = :R and ACCOUNT_ID = :ACC";
    for (int run = 0; run < 2; ++run) {
        consolidate(year, 0);
        consolidate(loose, 0);
        EXPECT_EQ(db.rows(kept, {{"A", audit}, {"R", year}, {"ACC", cash}}),
                  QStringList{"7.00|Agreed to the bank letter"})
            << run;
        EXPECT_EQ(db.rows(kept, {{"A", audit}, {"R", loose}, {"ACC", cash}}),
                  QStringList{"-|Agreed to the bank letter"})
            << run;
        EXPECT_EQ(row(year, idle), "0.00|0.00|0.00|0.00|0.00|0.00");
    }
}

// The children's entries move each amount they name: their openings and turnovers as well as their closings, kind by
// kind as the choice says. A closing balance that they move stands on one side, net, as in the adjusted and final
// versions: here 20 debit less 3, then less 103 more, which turns it to the credit side.
TEST_F(SubBalances, TheChildrensEntriesAddToTheOpeningAndTurnoverToo)
{
    const qint64 year = addGroup(root, 1, "Year", 1);
    const qint64 january = addGroup(year, 1, "January", 0);
    const qint64 february = addGroup(year, 2, "February", 0);
    store("START", cash, january, {10, 0, 5, 0, 15, 0});
    store("START", cash, february, {15, 0, 5, 0, 20, 0});
    addEntry(0, true, {{cash, {1, 0, 2, 0, 0, 3}}}, february);
    addEntry(1, true, {{cash, {0, 4, 0, 5, 0, 100}}}, january);
    consolidate(year, 2);
    EXPECT_EQ(row(year, cash), "11.00|0.00|12.00|0.00|17.00|0.00");
    consolidate(year, 4);
    EXPECT_EQ(row(year, cash), "11.00|4.00|12.00|5.00|0.00|83.00");
}

} // namespace
} // namespace quenley::test
