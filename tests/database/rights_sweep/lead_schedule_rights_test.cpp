#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/database/waiting_statement.h"
#include "support/error_text.h"

#include <thread>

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

    // So is a cell of an account that the server no longer has, which a colleague deleted after the package was
    // taken: the tickmark made on the copy stays on its paper, without a cell that no schedule shows.
    at.set("BARE", tickmarkAs("NAIR", engagement, b12));
    at.set("GONE", db.scalar("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) values (:A, "
                             "'5099', 'Petty cash') returning ACCOUNT_ID",
                             at));
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_ID = :GONE", at);
    EXPECT_EQ(skippedAs("NAIR",
                        {"insert into VIEW_USER_AD_IT_LS_TICKMARKS_S (TICKMARK_ID, ITEM_ID, AUDIT_ID, ACCOUNT_ID, "
                         "ACCOUNT_VALUE) values (:BARE, :I, :A, :GONE, 1)"},
                        at),
              QStringList{"VIEW_USER_AD_IT_LS_TICKMARKS_S|1"});
    EXPECT_EQ(cells(), QStringList{"0|0|1"});
}

// A returned cell whose account a colleague holds at that moment, as his own tickmark on the account does until it is
// committed, stands on an account that is there: the return is refused as a change at the same moment rather than
// leave the tickmark out, and once tried again it puts the tickmark on its cell.
TEST_F(LeadScheduleRightsOnServer, AReturnMeetingAColleaguesHoldOnTheAccountIsRefusedForNowAndLosesNoCell)
{
    Params at = on();
    at.set("ACC", db.scalar("select min(ACCOUNT_ID) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", at));
    at.set("BARE", tickmarkAs("NAIR", engagement, b12));
    const QString put = "insert into VIEW_USER_AD_IT_LS_TICKMARKS_S (TICKMARK_ID, ITEM_ID, AUDIT_ID, ACCOUNT_ID, "
                        "ACCOUNT_VALUE) values (:BARE, :I, :A, :ACC, 2)";
    const QString cell =
        "select count(*) from AD_IT_LEADSCHEDULE_TICKMARKS where TICKMARK_ID = :BARE and AUDIT_ID = :A";
    Connection okafor(db.options("OKAFOR"));
    Transaction ticking(okafor);
    ticking.execute(SqlText::dynamic("select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 1, "
                                     "'v', 'Agreed')"),
                    at);
    EXPECT_THAT(skippedAs("NAIR", {put}, at).join(' ').toStdString(), HasSubstr("ERRCHANGEDBYANOTHERUSER"));
    EXPECT_EQ(db.scalar(cell, at).toInt(), 0);
    ticking.commit();
    EXPECT_EQ(skippedAs("NAIR", {put}, at), QStringList{});
    EXPECT_EQ(db.scalar(cell, at).toInt(), 1);
}

// NAIR puts a tickmark on a cell of the schedule while OKAFOR, who may change the engagement's chart, deletes the
// cell's account. Each one's check passed while the other's change was not committed: the deletion found no tickmark
// on the account and the tickmark found the account, and the tickmark stood on a cell that no schedule shows. The one
// who comes second is refused, at once where his transaction does not wait, or once the other's commits: the
// tickmark as a change at the same moment and then as an account gone, the deletion as a conflict, and once tried
// again as an account that bears a tickmark.
TEST_F(LeadScheduleRightsOnServer, ATickmarkOnACellAndTheDeletionOfItsAccountAtOnceLeaveNoTickmarkWithoutItsAccount)
{
    letEditTheApproach({"OKAFOR"});
    int made = 0;
    const auto account = [&] {
        return db.scalar("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) values (:A, :C, "
                         "'Petty cash') returning ACCOUNT_ID",
                         {{"A", engagement}, {"C", QString("5019%1").arg(++made)}});
    };
    const QString tick = "select NEW_TICKMARK_ID from ADD_AD_IT_LEADSCHEDULE_TM(null, :I, :A, :ACC, 1, 'v', 'Agreed')";
    const QString remove = "delete from TM_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_ID = :ACC";
    const auto with = [&](const Value& acc) {
        Params at = on();
        at.set("ACC", acc);
        return at;
    };
    const auto inWork = [](Transaction& work, const QString& statement, const Params& at) {
        return errorOf([&] { work.execute(SqlText::dynamic(statement), at); });
    };
    // The statement in a transaction of the login's own that waits for a colleague's change, once it is waiting.
    const auto waitingOf = [&](const QString& login, const QString& statement, const Params& at, std::string& answer) {
        std::thread waiting([&db = db, login, statement, at, &answer, &inWork] {
            Connection own(db.options(login));
            Transaction work(own, {.lockTimeout = 60});
            answer = inWork(work, statement, at);
            if (answer == "no error")
                work.commit();
        });
        WaitForStatementOf(db, login, statement.left(40));
        return waiting;
    };
    Connection nair(db.options("NAIR"));
    Connection okafor(db.options("OKAFOR"));

    // The deletion first: the tickmark meets it, not committed yet.
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "the tickmark waits for the deletion" : "the tickmark does not wait");
        const Params at = with(account());
        Transaction deleting(okafor);
        ASSERT_EQ(inWork(deleting, remove, at), "no error");
        if (!waits) {
            Transaction ticking(nair);
            EXPECT_THAT(inWork(ticking, tick, at), HasSubstr("ERRCHANGEDBYANOTHERUSER"));
            ticking.commit();
            deleting.commit();
            Transaction again(nair);
            EXPECT_THAT(inWork(again, tick, at), HasSubstr("ERRREFERENCEGONE"));
            continue;
        }
        std::string answer;
        std::thread ticking = waitingOf("NAIR", tick, at, answer);
        deleting.commit();
        ticking.join();
        EXPECT_THAT(answer, HasSubstr("ERRREFERENCEGONE"));
    }

    // The tickmark first: the deletion meets it, not committed yet.
    for (const bool waits : {false, true}) {
        SCOPED_TRACE(waits ? "the deletion waits for the tickmark" : "the deletion does not wait");
        const Params at = with(account());
        Transaction ticking(nair);
        ASSERT_EQ(inWork(ticking, tick, at), "no error");
        if (!waits) {
            Transaction deleting(okafor);
            EXPECT_THAT(inWork(deleting, remove, at), HasSubstr("conflict"));
            deleting.commit();
            ticking.commit();
        } else {
            std::string answer;
            std::thread deleting = waitingOf("OKAFOR", remove, at, answer);
            ticking.commit();
            deleting.join();
            EXPECT_THAT(answer, HasSubstr("conflict"));
        }
        Transaction again(okafor);
        EXPECT_THAT(inWork(again, remove, at), HasSubstr("ERRACCOUNTHASTICKMARKINLS"));
    }
    EXPECT_EQ(db.scalar("select count(*) from AD_IT_LEADSCHEDULE_TICKMARKS C where C.AUDIT_ID = :A and not exists "
                        "(select 1 from AS_AUDIT_ACCOUNTCHART K where K.ACCOUNT_ID = C.ACCOUNT_ID "
                        "and K.AUDIT_ID = C.AUDIT_ID)",
                        on())
                  .toInt(),
              0)
        << "tickmarks on a cell of an account gone";
    EXPECT_EQ(db.scalar("select count(*) from AD_IT_LEADSCHEDULE_TICKMARKS C join AS_AUDIT_ACCOUNTCHART K on "
                        "K.ACCOUNT_ID = C.ACCOUNT_ID and K.AUDIT_ID = C.AUDIT_ID where C.AUDIT_ID = :A and "
                        "K.ACCOUNT_NAME = 'Petty cash'",
                        on())
                  .toInt(),
              2)
        << "tickmarks on the accounts that stayed";
}

} // namespace
} // namespace quenley::test
