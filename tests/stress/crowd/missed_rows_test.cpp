#include "stress/crowd/saves_race.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

// Writes that read a row which a colleague saves at the same moment, some of the saves taken back. A reader of
// committed rows may miss the row just as such a save is taken back; what the write then stores must still be what
// the row says, or the write is refused as a change at the same moment.

namespace quenley::test::crowd {
namespace {

// Documents locked and released again while a colleague in HR saves the record of the employee who locks them: every
// lock names its holder, and his release takes it away. Read through the employee's record, a lock taken as that save
// was taken back stood for nobody, and stayed for three hours.
TEST(OwnLocks, TakenAndReleasedWhileTheHoldersRecordIsSavedLeaveNoLockBehind)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const qint64 holder = app.addUser("ANNA", {});
    app.addUser("BEN", {{"HR", aclWrite}});
    app.stop();
    db.admin().close();

    std::atomic<int> lock = 0;
    SavesRace race;
    raceSaves(
        db, race, "BEN",
        [&](Transaction& save, int number) {
            save.execute(SqlText::dynamic("update VIEW_EMPLOYEE set EMPLOYEE_PHONE = :V where EMPLOYEE_ID = :E"),
                         {{"V", QString::number(number)}, {"E", holder}});
            takeBackEveryOther(save, number);
        },
        "ANNA",
        [&](Transaction& write) {
            const Params object{{"O", "QUENLEY-LOCK-" + QString::number(++lock)}};
            write.execute(SqlText::dynamic("execute procedure CORE_LOCK_OBJECT(:O)"), object);
            write.execute(SqlText::dynamic("execute procedure CORE_UPDATE_LOCK_OBJECT(:O)"), object);
            write.execute(SqlText::dynamic("execute procedure CORE_UNLOCK_OBJECT(:O)"), object);
            write.commit();
        },
        {.savesTold = false});
    std::cout << race.saves << " saves of the record, " << race.writes << " locks taken and released" << std::endl;
    EXPECT_THAT(race.unexpected, testing::IsEmpty());
    Connection check(db.options());
    Transaction& read = check.defaultTransaction();
    // What is left, as "holder×locks".
    EXPECT_EQ(
        read.scalar(Sql{"select list(HOLDER || '×' || LOCKS, ' ') from (select coalesce(cast(LOCKED_BY as "
                        "varchar(20)), 'nobody') as HOLDER, count(*) as LOCKS from CORE_LOCKED_OBJECTS group by 1)"})
            .toString(),
        QString());
    EXPECT_GT(race.writes, 0);
}

// An offline return's plan and a task of it written while the manager writes his own return of them, some of his
// saves taken back: the plan keeps who created it and when, and the task who created and completed it. Missing the
// row as such a save was taken back, the return stamped its own member as the one who made them.
TEST(PlanReturn, WrittenWhileTheManagerReturnsThePlanKeepsWhoMadeThePlanAndItsTask)
{
    struct Case
    {
        const char* what;
        const char* save; // the manager's, with the try's number as :V
        const char* write;
        const char* stored;
        QString expected;
    };
    const Case cases[] = {
        {"the plan's row",
         "insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY) "
         "values (:A, 1, '2026-12-29', null)",
         "insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY) "
         "values (:A, 1, '2026-12-30', :E)",
         "select A.EMPLOYEE_ACCOUNT || '|' || P.PLAN_CREATED_ON from AD_AUDIT_PLAN P "
         "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = P.PLAN_CREATED_BY where P.AUDIT_ID = :A",
         "HARLOW|2026-01-05 09:00:00.0000"},
        // As "creator|completer|title": the return's title shows that it reached the task.
        {"a task of the plan",
         "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_DESCRIPTION = :V where TASK_ID = :T and AUDIT_ID = :A",
         "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Stock counted', CREATOR_ID = :E, COMPLETED_BY = :E, "
         "TASK_STATUS = 3 where TASK_ID = :T and AUDIT_ID = :A",
         "select C.EMPLOYEE_ACCOUNT || '|' || D.EMPLOYEE_ACCOUNT || '|' || T.TASK_TITLE from PM_TASKS T "
         "join EMPLOYEE_ACCOUNTS C on C.EMPLOYEE_ID = T.CREATOR_ID "
         "join EMPLOYEE_ACCOUNTS D on D.EMPLOYEE_ID = T.COMPLETED_BY where T.TASK_ID = :T",
         "HARLOW|HARLOW|Stock counted"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TestApp app{TestApp::Server};
        TestDatabase& db = app.database();
        const qint64 leader = app.addUser("ANNA", {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
        const qint64 maker = app.addUser("HARLOW", {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
        // ANNA leads the engagement and HARLOW manages it, both with full access to it.
        const qint64 engagement = addBareEngagement(db, addSampleMethodology());
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
        for (qint64 member : {leader, maker}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", engagement}, {"E", member}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                       {{"ID", root}, {"A", engagement}, {"E", member}});
        }
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E, AUDIT_MANAGER = :H where AUDIT_ID = :A",
                   {{"E", leader}, {"H", maker}, {"A", engagement}});
        const Value task = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, CREATOR_ID, ASSIGNEE_ID, "
                                     "COMPLETED_BY) values ('Count stock', 3, :H, :E, :H) returning TASK_ID",
                                     {{"H", maker}, {"E", leader}});
        // HARLOW made the plan in January, as a copy of the engagement brings it.
        db.execute(QString("execute block as begin "
                           "insert into GTT_WHOLE_AUDITS (AUDIT_ID) values (%1); "
                           "update or insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, "
                           "PLAN_CREATED_BY) values (%1, 1, '2026-01-05 09:00', %2) matching (AUDIT_ID); "
                           "insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (%3, %1, 1); end")
                       .arg(QString::number(engagement), QString::number(maker), task.toString()));
        app.stop();
        db.admin().close();

        const Params on{{"A", engagement}, {"T", task}, {"E", leader}};
        SavesRace race;
        raceSaves(
            db, race, "HARLOW",
            [&](Transaction& save, int number) {
                save.execute(SqlText::dynamic(test.save),
                             {{"A", engagement}, {"T", task}, {"V", QString::number(number)}});
                takeBackEveryOther(save, number);
            },
            "ANNA",
            [&](Transaction& write) {
                write.execute(SqlText::dynamic(test.write), on);
                write.commit();
            },
            {.savesTold = false});
        std::cout << test.what << ": " << race.saves << " saves of the manager, " << race.writes
                  << " returns written and " << race.refusedWrites << " refused as a change at the same moment"
                  << std::endl;
        EXPECT_THAT(race.unexpected, testing::IsEmpty());
        Connection check(db.options());
        EXPECT_EQ(check.defaultTransaction().scalar(SqlText::dynamic(test.stored), on).toString(), test.expected);
        EXPECT_GT(race.writes, 0);
    }
}

// Tasks of a workflow completed again and again while a colleague saves their clients, some of the saves taken back:
// each completion makes its client active, as the workflow's complete event says, or is refused as a change at the
// same moment. Missing the client as such a save was taken back, the event left the client as it was, and the task
// was told completed.
TEST(WorkflowTasks, CompletedWhileColleaguesSaveTheirClientsMakeThemActiveOrAreRefused)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const qint64 doer = app.addUser("BEN", {{"PMTasks", aclWrite}, {"Contractors", aclWrite}});
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    const Value workflow = db.scalar("insert into PM_WORKFLOWS (WORKFLOW_NAME) values ('Engagement letter') "
                                     "returning WORKFLOW_ID");
    const Value step = db.scalar("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_TITLE) values (:W, 'Sign') "
                                 "returning TASK_ID",
                                 {{"W", workflow}});
    db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_TYPE, PROCEDURE_NAME) "
               "values (:W, :S, 3, 'CP_S_UPDATE_CONTRACTOR_STATUS')",
               {{"W", workflow}, {"S", step}});
    // One client and its task for each of the three who complete them.
    QStringList clients;
    std::vector<std::pair<Value, Value>> work;
    for (const char* name : {"Calder Mills", "Ribble Yarns", "Pennine Dyes"}) {
        const Value client = insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", name}}, "CONTRACTOR_ID");
        const Value task = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, CREATOR_ID, ASSIGNEE_ID, "
                                     "CONTRACTOR_ID) values ('Sign the letter', 1, :E, :E, :C) returning TASK_ID",
                                     {{"E", doer}, {"C", client}});
        db.execute("insert into PM_TASK_LINK_WORKFLOW (TASK_ID, WORKFLOW_ID, WORKFLOW_TASK_ID) values (:T, :W, :S)",
                   {{"T", task}, {"W", workflow}, {"S", step}});
        clients << client.toString();
        work.emplace_back(client, task);
    }
    app.stop();
    db.admin().close();

    std::atomic<int> doers = 0;
    std::mutex seen;
    QStringList left;
    SavesRace race;
    raceSaves(
        db, race, "ANNA",
        [&](Transaction& save, int number) {
            save.execute(SqlText::dynamic(QString("update VIEW_CRM_CONTRACTORS set CONTRACTOR_TEL = :V "
                                                  "where CONTRACTOR_ID in (%1)")
                                              .arg(clients.join(','))),
                         {{"V", QString::number(number)}});
            takeBackEveryOther(save, number);
        },
        "BEN",
        [&](Transaction& write) {
            thread_local const int mine = doers++;
            const Params on{{"C", work[mine].first}, {"T", work[mine].second}};
            // Only this user moves the status of his client, so that what he reads after his completion is its doing.
            write.execute(
                SqlText::dynamic("update VIEW_CRM_CONTRACTORS set CONTRACTOR_STATUS = 1 where CONTRACTOR_ID = :C"), on);
            write.commit();
            write.execute(SqlText::dynamic("update VIEW_USER_TASKS set TASK_STATUS = 1 where TASK_ID = :T"), on);
            write.execute(SqlText::dynamic("update VIEW_USER_TASKS set TASK_STATUS = 3 where TASK_ID = :T"), on);
            write.commit();
            const Value status = write.scalar(
                SqlText::dynamic("select CONTRACTOR_STATUS from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :C"), on);
            write.commit();
            if (!status.isNull() && status.toInt() != 4) {
                const std::lock_guard lock(seen);
                left << status.toString();
            }
        },
        {.savesTold = false});
    tellAndExpectNothingElse(race, "completions", "the clients");
    EXPECT_THAT(left, testing::IsEmpty()) << "the statuses of clients whose task was told completed";
    EXPECT_GT(race.writes, 0);
}

} // namespace
} // namespace quenley::test::crowd
