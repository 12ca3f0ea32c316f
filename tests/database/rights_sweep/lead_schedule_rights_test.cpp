#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The cash lead schedule B12 of Calder Mills, read and written by members under their own logins.
class LeadScheduleRightsOnServer : public RightsSweepOnServer
{
protected:
    LeadScheduleRightsOnServer() : b12(paper(engagement, "B12").toInt64()) {}

    Params on() const { return {{"A", engagement}, {"I", b12}}; }

    qint64 b12;
};

TEST_F(LeadScheduleRightsOnServer, OnlyAMemberWhoMayReadThePaperAndTheTrialBalanceGetsItsRows)
{
    const QString rows = "select count(*) from GET_AD_LEADSCHEDULE_6C(:A, :I, 1, -1) where CHILD_VALUES > 0";
    EXPECT_NE(scalarAs("READER", rows, on()), "0");
    EXPECT_EQ(scalarAs("READER", rows, on()), scalarAs("NAIR", rows, on()));
    EXPECT_THAT(runAs("DENIED", rows, on()), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("OUTSIDER", rows, on()), HasSubstr("ERRNOTATEAMMEMBER"));
    const QString details = "select count(*) from VIEW_USER_LEADSCHEDULE_DETAILS where AUDIT_ID = :A and ITEM_ID = :I";
    EXPECT_EQ(scalarAs("READER", details, on()), "1");
    EXPECT_EQ(scalarAs("DENIED", details, on()), "0");
    EXPECT_EQ(scalarAs("OUTSIDER", details, on()), "0");
    // The reader still reads the trial balance at the root, but not this paper once it is denied him.
    Params denied = on();
    denied.set("E", reader);
    db.execute(
        "update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 1 where AUDIT_ID = :A and ITEM_ID = :I and EMPLOYEE_ID = :E",
        denied);
    EXPECT_THAT(runAs("READER", rows, on()), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(scalarAs("READER", details, on()), "0");
}

TEST_F(LeadScheduleRightsOnServer, TheWorkbookIsStoredOnlyByAMemberWhoMayChangeThePaperUntilItIsChecked)
{
    const QString store = "update or insert into VIEW_USER_AD_IT_LS_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA) "
                          "values (:I, :A, 'book') matching (ITEM_ID, AUDIT_ID)";
    EXPECT_THAT(runAs("READER", store, on()), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("DENIED", store, on()), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(runAs("NAIR", store, on()), "no error");
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON) "
               "values (:I, :A, 1, current_timestamp) matching (ITEM_ID, AUDIT_ID)",
               on());
    EXPECT_THAT(runAs("NAIR", store, on()), HasSubstr("ERRNOPERMISSIONS"));
}

TEST_F(LeadScheduleRightsOnServer, AReturnPutsOnACellOnlyATickmarkOfTheScheduleItselfAndOnlyOnItsOwnCell)
{
    Params at = on();
    at.set("ACC", db.scalar("select min(ACCOUNT_ID) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", at));
    // The tickmark of the letter A2, which the administrator completed, and NAIR's own on a cell of the schedule.
    at.set("T", db.scalar("select first 1 TICKMARK_ID from AD_AUDIT_STEP_ITEMS_TICKMARKS where AUDIT_ID = :A "
                          "and ITEM_ID = :L",
                          {{"A", engagement}, {"L", paper(engagement, "A2")}}));
    ASSERT_FALSE(at["T"].isNull());
    ASSERT_EQ(runAs("NAIR", "execute procedure ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 1, 'v', 'Agreed')", at),
              "no error");
    at.set("OWN", db.scalar("select max(TICKMARK_ID) from AD_IT_LEADSCHEDULE_TICKMARKS where AUDIT_ID = :A", at));
    at.set("UNKNOWN", at["OWN"].toInt64() + 1000);
    const auto cells = [&] {
        return db.rows(
            "select TICKMARK_ID - cast(:OWN as bigint), ITEM_ID - cast(:I as bigint), ACCOUNT_VALUE from AD_IT_LEADSCHEDULE_TICKMARKS "
            "where AUDIT_ID = :A",
            at);
    };
    ASSERT_EQ(cells(), QStringList{"0|0|1"});

    // A tickmark of another paper would be written as the schedule's, one that the server lacks is not written, and a
    // tickmark has one cell: another would fail the whole return on its key. Each is skipped and counted; the cell
    // the tickmark has is taken as it stands.
    const QString put = "insert into VIEW_USER_AD_IT_LS_TICKMARKS_S (TICKMARK_ID, ITEM_ID, AUDIT_ID, ACCOUNT_ID, "
                        "ACCOUNT_VALUE) values (%1, :I, :A, :ACC, %2)";
    EXPECT_EQ(skippedAs("NAIR", {put.arg(":T", "2"), put.arg(":UNKNOWN", "2")}, at),
              QStringList{"VIEW_USER_AD_IT_LS_TICKMARKS_S|2"});
    EXPECT_EQ(cells(), QStringList{"0|0|1"});
    EXPECT_EQ(skippedAs("NAIR", {put.arg(":OWN", "3"), put.arg(":OWN", "1")}, at),
              QStringList{"VIEW_USER_AD_IT_LS_TICKMARKS_S|1"});
    EXPECT_EQ(cells(), QStringList{"0|0|1"});
}

} // namespace
} // namespace quenley::test
