/*
 * Tests who may write and read an engagement's materiality in the database, by running the same
 * SQL under different logins and comparing the outcome texts and the rows left behind. The fixture
 * adds one benchmark to the engagement. writeAll runs a fixed series of writes as a login and
 * stored reads back what they left, so a test can show both that a write was refused and that
 * nothing changed. Later tests write through the updatable views instead, and the last one
 * completes the engagement and checks what its successor starts with.
 */
#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The materiality of Calder Mills, decided by members under their own logins: NAIR has full access at the root,
/// READER may only read, DENIED is denied the whole engagement, OUTSIDER is on no team.
class MaterialityRightsOnServer : public RightsSweepOnServer
{
protected:
    MaterialityRightsOnServer()
    {
        // The key is drawn before the insert so that the tests can bind it as :F and build
        // expected rows from it. RDB$DATABASE is Firebird's one-row table, so the function is
        // called once.
        benchmark = db.scalar("select NEXT_KEY('GEN_AUDIT_MATERIALITY_IND_ID', 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, FORMULA_CODE, FORMULA_NAME, "
                   "FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP) values (:F, :A, 'M9', 'Assets', '1', 1, 2)",
                   {{"F", benchmark}, {"A", engagement}});
    }

    /// Every write to the decision and the benchmarks' percents, as `login`; the outcomes in order.
    QStringList writeAll(const QString& login)
    {
        // The order matters: the first statement creates the decision that the two updates then
        // change. A refused statement does not stop the series, because its outcome is collected
        // as text, so a caller sees four outcomes.
        const Params on{{"A", engagement}, {"F", benchmark}};
        QStringList outcomes;
        for (const char* sql :
             {"execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 1001, 'Turnover is stable', null, 900, 50, 1.5, "
              "'Turnover', null, 2.5)",
              "execute procedure SET_AD_AUDIT_MATER_IND_PERCENT(:F, :A, 1.5)",
              "execute procedure UPDATE_AD_AUDIT_MATERIALITY(:A, 1001, 'Turnover is stable', null, 900, 50, 1.5, "
              "'Turnover', 'Going concern', 2.5)",
              // By the column it changes: the others stay as stored.
              "execute procedure UPDATE_AD_AUDIT_MATERIALITY(:A, 7, 'Turnover is volatile', null, null, null, null, "
              "null, null, null, ',CHOOSING_REASON,')"})
            outcomes << QString::fromStdString(runAs(login, sql, on));
        return outcomes;
    }

    // The decision's row comes first, its columns joined by "|", then one entry for each benchmark
    // percent. With nothing written the list is empty. The last update in writeAll passes 7 but
    // names only CHOOSING_REASON, so a first column of 7 instead of 1001 would mean that the
    // column list was ignored.
    QStringList stored()
    {
        return db.rows("select USED_MATERIALITY, IMPLEMENTATION_MATERIALITY, MATERIAL_MISSTATEMENTS from "
                       "AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                       {{"A", engagement}}) +
               db.rows("select MATERIALITY_PERCENT from AD_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A",
                       {{"A", engagement}});
    }

    qint64 benchmark = -1;
};

TEST_F(MaterialityRightsOnServer, OnlyAMemberWithFullAccessDecidesAndOnlyTheTeamReadsTheDecision)
{
    // These logins must run before NAIR does: the empty result below proves their refusals left no
    // row only while nobody has written yet.
    for (const auto& [login, refusal] :
         {std::pair{"READER", "ERRNOPERMISSIONS"}, {"DENIED", "ERRNOPERMISSIONS"}, {"OUTSIDER", "ERRNOTATEAMMEMBER"}})
        for (const QString& outcome : writeAll(login))
            EXPECT_THAT(outcome.toStdString(), HasSubstr(refusal)) << login;
    EXPECT_TRUE(stored().isEmpty());

    for (const QString& outcome : writeAll("NAIR"))
        EXPECT_EQ(outcome, "no error");
    // The database rounds the performance materiality's half away from zero: 1001 at 50 % is 501.
    EXPECT_EQ(stored(), QStringList({"1001|501|2.50", "1.5"}));
    const char* read = "select USED_MATERIALITY from VIEW_AUDIT_MATERIALITY where AUDIT_ID = :A";
    EXPECT_EQ(rowsAs("READER", read, {{"A", engagement}}), QStringList{"1001"});
    EXPECT_TRUE(rowsAs("DENIED", read, {{"A", engagement}}).isEmpty());
    EXPECT_TRUE(rowsAs("OUTSIDER", read, {{"A", engagement}}).isEmpty());
    // A percent outside 0 to 100 is refused by its check.
    EXPECT_THAT(runAs("NAIR", "execute procedure SET_AD_AUDIT_MATER_IND_PERCENT(:F, :A, 101)",
                      {{"F", benchmark}, {"A", engagement}}),
                HasSubstr("validation error"));
}

TEST_F(MaterialityRightsOnServer, ACompletedEngagementKeepsItsDecision)
{
    // The outcomes are not checked here, but the final comparison fails if these writes did not
    // take effect.
    writeAll("NAIR");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    // The series starts with adding a decision that already exists, and even that must report the
    // completed engagement.
    for (const QString& outcome : writeAll("NAIR"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_THAT(runAs("NAIR", "execute procedure DELETE_AD_AUDIT_MATERIALITY(:A)", {{"A", engagement}}),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored(), QStringList({"1001|501|2.50", "1.5"}));
}

TEST_F(MaterialityRightsOnServer, AReturnChangesABenchmarksPercentOnlyUnderItsOwnBenchmark)
{
    // Any other benchmark of the same engagement will do, so the query needs no order. The
    // fixture's engagement must have one besides M9.
    const qint64 second =
        db.scalar("select first 1 FORMULA_ID from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A "
                  "and FORMULA_ID <> :F",
                  {{"A", engagement}, {"F", benchmark}})
            .toInt64();
    const Params on{{"A", engagement}, {"F", benchmark}, {"S", second}};
    const auto percents = [&] {
        return db.rows("select FORMULA_ID, MATERIALITY_PERCENT from AD_AUDIT_MATERIALITY_INDICATORS "
                       "where AUDIT_ID = :A order by FORMULA_ID",
                       {{"A", engagement}});
    };
    EXPECT_EQ(runAs("NAIR",
                    "insert into VIEW_USER_AD_MATER_INDIC_S (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT) "
                    "values (:F, :A, 1.5)",
                    on),
              "no error");
    // A changed benchmark would write a second percent and leave the first.
    EXPECT_EQ(runAs("NAIR",
                    "update VIEW_USER_AD_MATER_INDIC_S set FORMULA_ID = :S, MATERIALITY_PERCENT = 4 "
                    "where FORMULA_ID = :F and AUDIT_ID = :A",
                    on),
              "no error");
    // The update reported no error, yet neither benchmark has the 4: the change is ignored
    // silently, so only the stored rows reveal it.
    EXPECT_EQ(percents(), QStringList{QString("%1|1.5").arg(benchmark)});
    EXPECT_EQ(runAs("NAIR",
                    "update VIEW_USER_AD_MATER_INDIC_S set MATERIALITY_PERCENT = 4 where FORMULA_ID = :F "
                    "and AUDIT_ID = :A",
                    on),
              "no error");
    // 4 lies outside the benchmark's own range of 1 to 2 and is still stored by this path.
    EXPECT_EQ(percents(), QStringList{QString("%1|4.0").arg(benchmark)});
}

TEST_F(MaterialityRightsOnServer, AReturnKeepsADecisionUnderItsOwnEngagement)
{
    // OKAFOR decides the materiality of both engagements. A return that moved Calder Mills' decision to Brightwater
    // would write a decision for Brightwater and leave Calder Mills' as it was.
    const Params on{{"A", engagement}, {"O", other}};
    // The query has no filter, so a decision that moved to any engagement would show up. It also
    // means that no other decision may exist when the test starts.
    const auto decisions = [&] {
        return db.rows("select AUDIT_ID, USED_MATERIALITY from AD_AUDIT_MATERIALITY order by AUDIT_ID", {});
    };
    EXPECT_EQ(
        runAs("OKAFOR", "insert into VIEW_USER_AD_MATERIALITY_S (AUDIT_ID, USED_MATERIALITY) values (:A, 1000)", on),
        "no error");
    EXPECT_EQ(runAs("OKAFOR",
                    "update VIEW_USER_AD_MATERIALITY_S set AUDIT_ID = :O, USED_MATERIALITY = 900 where AUDIT_ID = :A",
                    on),
              "no error");
    EXPECT_EQ(decisions(), QStringList{QString("%1|1000").arg(engagement)});
    // Brightwater's own decision he writes there himself.
    EXPECT_EQ(
        runAs("OKAFOR", "insert into VIEW_USER_AD_MATERIALITY_S (AUDIT_ID, USED_MATERIALITY) values (:O, 800)", on),
        "no error");
    // The rows are sorted by AUDIT_ID, so this expects the first engagement to have the lower key.
    EXPECT_EQ(decisions(), QStringList({QString("%1|1000").arg(engagement), QString("%1|800").arg(other)}));
}

TEST_F(MaterialityRightsOnServer, TheEngagementThatTheManagerMakesToFollowStartsAtEightyFivePercent)
{
    writeAll("NAIR");
    Connection connection(db.options("OKAFOR"));
    // The procedure returns the key of the engagement that follows, which the query below uses to
    // find its row.
    const Value following = connection.defaultTransaction().scalar(
        SqlText::dynamic("execute procedure COMPLETE_AUDIT(:A, 0, 0, 1, 0, 1, 1, null, 'PARMAT;')"),
        {{"A", engagement}});
    // The check reads through db, outside this transaction, and would not see the new row before
    // the commit.
    connection.defaultTransaction().commit();
    // The decided 1001 arrives as the previous materiality while the new one stays null. The 50
    // percent is not carried over: the new engagement has 85.
    EXPECT_EQ(db.rows("select USED_MATERIALITY, PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT from "
                      "AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                      {{"A", following}}),
              QStringList{"<null>|1001|85"});
}

} // namespace
} // namespace quenley::test
