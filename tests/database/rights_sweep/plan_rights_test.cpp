#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

#include <thread>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The project plan of Calder Mills, which its administrator leads, OKAFOR manages and HARLOW is the partner of.
class PlanRightsOnServer : public RightsSweepOnServer
{
protected:
    /// The tasks of the plan template that the engagement copied from the sample methodology.
    int templateTasks()
    {
        return db.scalar("select count(*) from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}})
            .toInt();
    }

    qint64 employeeOf(const QString& login)
    {
        return db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", login}})
            .toInt64();
    }

    int plannedTasks()
    {
        return db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}})
            .toInt();
    }

    /// Does `work` as PLANNER on a connection of his own while `first` holds its work a moment longer and then
    /// commits it; gives the error the later work met, or "no error".
    std::string laterWhile(Transaction& first, const std::function<void(Transaction&)>& work)
    {
        std::string later;
        std::thread again([&] {
            Connection connection(db.options("PLANNER"));
            later = errorOf([&] {
                Transaction second(connection);
                work(second);
                second.commit();
            });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        first.commit();
        again.join();
        return later;
    }

    /// Three more on Calder's team with the tasks right: PLANNER, its manager, TASKMEMBER with full access, and
    /// TASKDENIED, denied the whole engagement. OKAFOR's own task stands in the plan as its fifth.
    void addTaskers()
    {
        const std::map<QString, TACLType> tasksAndWork{{"PMTasks", aclWrite}, {"Audits", aclWrite}};
        const qint64 planner = services.addUser("PLANNER", tasksAndWork);
        const qint64 member = services.addUser("TASKMEMBER", tasksAndWork);
        const qint64 deniedTasker = services.addUser("TASKDENIED", tasksAndWork);
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
        for (const auto& [employee, level] : {std::pair{planner, 3}, {member, 3}, {deniedTasker, 1}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                       {{"A", engagement}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :L, :S, 1)",
                       {{"ID", root}, {"A", engagement}, {"E", employee}, {"L", level}, {"S", level > 2 ? 1 : 0}});
        }
        db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :E where AUDIT_ID = :A",
                   {{"E", planner}, {"A", engagement}});
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 5)",
                   {{"T", ownTask}, {"A", engagement}});
    }

    /// The plan as "number title", in the order of its numbers.
    QStringList plan()
    {
        return db.rows("select S.TASK_NO || ' ' || T.TASK_TITLE from AD_AUDIT_SCHEDULE_TASK S "
                       "join PM_TASKS T on T.TASK_ID = S.TASK_ID where S.AUDIT_ID = :A order by S.TASK_NO, S.TASK_ID",
                       {{"A", engagement}});
    }

    std::string addTask(const QString& login, const Value& key, const Value& assignee)
    {
        return runAs(login,
                     "insert into VIEW_USER_ENGAGEMENT_TASKS (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID, TASK_NO) "
                     "values (:K, :A, 'Extra', :E, 5)",
                     {{"K", key}, {"A", engagement}, {"E", assignee}});
    }
};

TEST_F(PlanRightsOnServer, OnlyTheTeamLeaderAndTheManagerMakeThePlanAndThePartnerGrantsAccessFromIt)
{
    const QString create = "execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)";
    for (const auto& [login, refusal] : {std::pair{"NAIR", "ERRNOTATEAMLEADER"},
                                         {"READER", "ERRNOTATEAMLEADER"},
                                         {"DENIED", "ERRNOTATEAMLEADER"},
                                         {"HARLOW", "ERRNOTATEAMLEADER"},
                                         {"OUTSIDER", "ERRNOTATEAMMEMBER"},
                                         {"NEWCOMER", "no permission"}})
        EXPECT_THAT(runAs(login, create, {{"A", engagement}}), HasSubstr(refusal)) << login;
    EXPECT_EQ(plannedTasks(), 0);
    EXPECT_EQ(runAs("OKAFOR", create, {{"A", engagement}}), "no error");
    ASSERT_GT(templateTasks(), 1);
    EXPECT_EQ(plannedTasks(), templateTasks());
    EXPECT_EQ(
        db.rows(
            "select distinct A.EMPLOYEE_ACCOUNT from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
            "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.CREATOR_ID where S.AUDIT_ID = :A",
            {{"A", engagement}}),
        QStringList{"OKAFOR"})
        << "the server names who created the task";

    const QString grant = "execute procedure UPDATE_AUDIT_PLAN_ACL(:A, 1)";
    EXPECT_THAT(runAs("NAIR", grant, {{"A", engagement}}), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(runAs("HARLOW", grant, {{"A", engagement}}), "no error");

    // The team reads the plan; whoever is not on the team reads nothing of it.
    const char* read = "select TASK_TITLE from VIEW_USER_ENGAGEMENT_TASKS where AUDIT_ID = :A";
    EXPECT_EQ(rowsAs("READER", read, {{"A", engagement}}).size(), templateTasks());
    EXPECT_TRUE(rowsAs("OUTSIDER", read, {{"A", engagement}}).isEmpty());
    EXPECT_TRUE(rowsAs("OUTSIDER", "select TASK_ID from VIEW_PM_TASKS").isEmpty());
    EXPECT_THAT(runAs("NAIR", "delete from PM_TASKS"), HasSubstr("no permission"));
}

TEST_F(PlanRightsOnServer, ATaskOfThePlanTakesTheServersKeyAndOnlyTheTeamAsAssignee)
{
    EXPECT_THAT(addTask("OKAFOR", db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 0) + 1 from RDB$DATABASE"), {}),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(addTask("OKAFOR", {}, employeeOf("OUTSIDER")), HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(addTask("NAIR", {}, employeeOf("NAIR")), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(plannedTasks(), 0);
    EXPECT_EQ(addTask("OKAFOR", {}, employeeOf("NAIR")), "no error");
    EXPECT_EQ(plannedTasks(), 1);
    // Linking it is the team leader's or the manager's; a section of another engagement is no link of this one.
    const Value task = db.scalar("select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}});
    const Params link{{"I", paper(engagement, "B11")}, {"A", engagement}, {"T", task}};
    const char* addLink = "execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_ITEM(:I, :A, :T)";
    EXPECT_THAT(runAs("NAIR", addLink, link), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(runAs("OKAFOR", addLink, link), "no error");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("OKAFOR", "execute procedure DELETE_AD_AUDIT_SCHED_TASK_ITEM(:I, :A, :T)", link),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(
        db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :A", {{"A", engagement}}).toInt(),
        1);
}

// Who made a task of the plan and who completed it are the server's also where a return writes the plan, and where its
// leader writes the return's view himself: the names that the row brings are not stored.
TEST_F(PlanRightsOnServer, AReturnedTaskOfThePlanNamesWhoMadeAndCompletedItAsTheServerStampsThem)
{
    ASSERT_EQ(addTask("OKAFOR", {}, employeeOf("NAIR")), "no error");
    const Params p{
        {"T", db.scalar("select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}})},
        {"N", db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE")},
        {"A", engagement},
        {"HARLOW", staff.partner}};
    const auto stamps = [&](const char* key) {
        return db
            .scalar(QString("select A.EMPLOYEE_ACCOUNT || '|' || coalesce(C.EMPLOYEE_ACCOUNT, '-') from PM_TASKS T "
                            "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.CREATOR_ID "
                            "left join EMPLOYEE_ACCOUNTS C on C.EMPLOYEE_ID = T.COMPLETED_BY "
                            "where T.TASK_ID = :%1")
                        .arg(key),
                    p)
            .toString();
    };
    const QString complete = "update VIEW_USER_AUDIT_PM_TASKS_S set CREATOR_ID = :HARLOW, COMPLETED_BY = :HARLOW, "
                             "TASK_STATUS = %1 where TASK_ID = :T and AUDIT_ID = :A";
    EXPECT_EQ(runAs("OKAFOR", complete.arg(3), p), "no error");
    EXPECT_EQ(stamps("T"), QString("OKAFOR|OKAFOR"));
    EXPECT_EQ(runAs("OKAFOR", complete.arg(6), p), "no error");
    EXPECT_EQ(stamps("T"), QString("OKAFOR|OKAFOR")) << "completed before, it keeps who completed it";
    EXPECT_EQ(runAs("OKAFOR", complete.arg(1), p), "no error");
    EXPECT_EQ(stamps("T"), QString("OKAFOR|-"));
    EXPECT_EQ(runAs("OKAFOR",
                    "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, CREATOR_ID, COMPLETED_BY, "
                    "TASK_STATUS) values (:N, :A, 'Made offline', :HARLOW, :HARLOW, 3)",
                    p),
              "no error");
    EXPECT_EQ(stamps("N"), QString("OKAFOR|OKAFOR"));

    const QString created = "select A.EMPLOYEE_ACCOUNT || '|' || cast(P.PLAN_CREATED_ON as date) from AD_AUDIT_PLAN P "
                            "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = P.PLAN_CREATED_BY where P.AUDIT_ID = :A";
    const QString made = "update or insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, "
                         "PLAN_CREATED_BY) values (:A, 1, '%1', :HARLOW) matching (AUDIT_ID)";
    EXPECT_EQ(runAs("OKAFOR", made.arg("2026-12-30"), p), "no error");
    EXPECT_EQ(db.scalar(created, p).toString(), QString("OKAFOR|2026-12-30"));
    EXPECT_EQ(runAs("OKAFOR", made.arg("2026-12-31"), p), "no error");
    EXPECT_EQ(db.scalar(created, p).toString(), QString("OKAFOR|2026-12-30"))
        << "a plan made keeps who made it and when";
}

// A return's plan takes only tasks that its member reads, and a task keeps its key: the manager takes no colleague's
// task into the plan to read, rename or delete it there, nor writes a task under a key not handed out yet.
TEST_F(PlanRightsOnServer, AReturnTakesNoTaskIntoThePlanThatItsMemberMayNotReadAndKeepsEachTasksKey)
{
    const Value made = db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE");
    const Params p{{"A", engagement}, {"HARLOW", staff.partner}, {"NAIR", employeeOf("NAIR")}, {"N", made}};
    const Value colleagues = db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) "
                                       "values ('Count stock', :HARLOW, :NAIR) returning TASK_ID",
                                       p);
    const QString readable = "select count(*) from VIEW_USER_ENGAGEMENT_TASKS where TASK_ID = :T";
    ASSERT_EQ(scalarAs("OKAFOR", readable, {{"T", colleagues}}).toInt(), 0);
    const QString take = "insert into VIEW_USER_AD_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 9)";
    EXPECT_EQ(runAs("OKAFOR", take, {{"T", colleagues}, {"A", engagement}}), "no error");
    EXPECT_EQ(plannedTasks(), 0) << "a colleague's task is skipped";
    EXPECT_EQ(runAs("OKAFOR", "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Taken' where TASK_ID = :T",
                    {{"T", colleagues}}),
              "no error");
    EXPECT_EQ(runAs("OKAFOR",
                    "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE) values (:N, :A, 'Offline')",
                    p),
              "no error");
    EXPECT_EQ(runAs("OKAFOR", take, {{"T", made}, {"A", engagement}}), "no error");
    EXPECT_EQ(plan(), QStringList{"9 Offline"}) << "the task that the return made joins the plan";

    const Value future = db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 0) + 1000 from RDB$DATABASE");
    EXPECT_EQ(runAs("OKAFOR",
                    "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_ID = :F, TASK_TITLE = 'Moved' "
                    "where TASK_ID = :N and AUDIT_ID = :A",
                    {{"F", future}, {"N", made}, {"A", engagement}}),
              "no error");
    EXPECT_EQ(db.scalar("select count(*) from PM_TASKS where TASK_ID = :F", {{"F", future}}).toInt(), 0);
    EXPECT_EQ(plan(), QStringList{"9 Offline"});
    EXPECT_EQ(db.scalar("select TASK_TITLE from PM_TASKS where TASK_ID = :T", {{"T", colleagues}}).toString(),
              QString("Count stock"));
}

// A return names in the plan whom the plan's own view takes: a task's assignee and its reviewer are on the team, its
// parent is a task of the same plan. A name that the task has already stays; any other row is skipped whole, as the
// plan's view refuses it.
TEST_F(PlanRightsOnServer, AReturnNamesNobodyOffTheTeamInThePlanNorAParentOutsideIt)
{
    const Value made = db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE");
    const Value second = db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE");
    const Params p{{"A", engagement},
                   {"N", made},
                   {"S", second},
                   {"NAIR", employeeOf("NAIR")},
                   {"OUTSIDER", employeeOf("OUTSIDER")},
                   {"HARLOW", staff.partner},
                   {"OWN", ownTask}};
    // "title|assignee|reviewer|parent" of the plan's tasks.
    const auto stored = [&] {
        return db.rows("select T.TASK_TITLE || '|' || coalesce(EA.EMPLOYEE_ACCOUNT, '-') || '|' || "
                       "coalesce(ER.EMPLOYEE_ACCOUNT, '-') || '|' || coalesce(P.TASK_TITLE, '-') "
                       "from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = S.TASK_ID "
                       "left join PM_TASKS P on P.TASK_ID = T.PARENT_TASK_ID "
                       "left join EMPLOYEE_ACCOUNTS EA on EA.EMPLOYEE_ID = T.ASSIGNEE_ID "
                       "left join EMPLOYEE_ACCOUNTS ER on ER.EMPLOYEE_ID = S.REVIEWER_ID "
                       "where S.AUDIT_ID = :A order by T.TASK_ID",
                       p);
    };
    const QString newTask = "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID) "
                            "values (:%1, :A, '%2', :%3)";
    const QString planRow = "insert into VIEW_USER_AD_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) "
                            "values (:%1, :A, :%2, 9)";
    const QString change = "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = '%1', %2 where TASK_ID = :N";
    const std::pair<QString, QStringList> steps[] = {
        {newTask.arg("N", "Offline", "OUTSIDER"), {}},
        {newTask.arg("N", "Offline", "NAIR"), {}},
        {planRow.arg("N", "OUTSIDER"), {}},
        {planRow.arg("N", "HARLOW"), {"Offline|NAIR|HARLOW|-"}},
        {"update VIEW_USER_AD_AUDIT_SCH_TASK_S set REVIEWER_ID = :OUTSIDER where TASK_ID = :N",
         {"Offline|NAIR|HARLOW|-"}},
        {newTask.arg("S", "Second", "NAIR") + ";" + planRow.arg("S", "NAIR"),
         {"Offline|NAIR|HARLOW|-", "Second|NAIR|NAIR|-"}},
        {change.arg("Handed out", "ASSIGNEE_ID = :OUTSIDER"), {"Offline|NAIR|HARLOW|-", "Second|NAIR|NAIR|-"}},
        {change.arg("Under his own", "PARENT_TASK_ID = :OWN"), {"Offline|NAIR|HARLOW|-", "Second|NAIR|NAIR|-"}},
        {change.arg("Under the second", "PARENT_TASK_ID = :S"),
         {"Under the second|NAIR|HARLOW|Second", "Second|NAIR|NAIR|-"}}};
    for (const auto& [sql, expected] : steps) {
        for (const QString& statement : sql.split(';'))
            EXPECT_EQ(runAs("OKAFOR", statement, p), "no error") << statement.toStdString();
        EXPECT_EQ(stored(), expected) << sql.toStdString();
    }

    // One who left the team since, or was named before this rule, stays where the task has him.
    db.execute("update PM_TASKS set ASSIGNEE_ID = :OUTSIDER where TASK_ID = :N", p);
    db.execute("update AD_AUDIT_SCHEDULE_TASK set REVIEWER_ID = :OUTSIDER where TASK_ID = :N", p);
    EXPECT_EQ(runAs("OKAFOR", change.arg("Kept", "ASSIGNEE_ID = :OUTSIDER"), p), "no error");
    EXPECT_EQ(runAs("OKAFOR", "update VIEW_USER_AD_AUDIT_SCH_TASK_S set TASK_NO = 3 where TASK_ID = :N", p),
              "no error");
    EXPECT_EQ(stored().front(), "Kept|OUTSIDER|OUTSIDER|Second");
    EXPECT_EQ(db.scalar("select TASK_NO from AD_AUDIT_SCHEDULE_TASK where TASK_ID = :N", p).toInt(), 3);
}

// A return changes a task of the plan only where its member made it or does it, as the plan's own view changes it: the
// manager renames, cancels or takes no colleague's task through it, nor writes over it under its key. He may still
// delete it, as he may in the plan.
TEST_F(PlanRightsOnServer, AReturnChangesOnlyATaskOfThePlanThatItsMemberMadeOrDoes)
{
    Params p{{"A", engagement}, {"HARLOW", staff.partner}, {"NAIR", employeeOf("NAIR")}, {"OKAFOR", staff.manager}};
    p.set("T", db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) values ('Count stock', :HARLOW, "
                         ":NAIR) returning TASK_ID",
                         p));
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 1)", p);
    const auto stored = [&] {
        return db.rows("select T.TASK_TITLE || '|' || T.TASK_STATUS || '|' || A.EMPLOYEE_ACCOUNT from PM_TASKS T "
                       "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.ASSIGNEE_ID where T.TASK_ID = :T",
                       p);
    };
    EXPECT_THAT(runAs("OKAFOR", "update VIEW_USER_ENGAGEMENT_TASKS set TASK_TITLE = 'Taken' where TASK_ID = :T", p),
                HasSubstr("ERRPMTASKSCANNOTCHANGEPERSTASK"));
    for (const char* write : {"update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Taken' where TASK_ID = :T",
                              "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_STATUS = 6 where TASK_ID = :T",
                              "update VIEW_USER_AUDIT_PM_TASKS_S set ASSIGNEE_ID = :OKAFOR where TASK_ID = :T",
                              "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID) "
                              "values (:T, :A, 'Taken', :OKAFOR)"}) {
        EXPECT_EQ(runAs("OKAFOR", write, p), "no error") << write;
        EXPECT_EQ(stored(), QStringList{"Count stock|0|NAIR"}) << write;
    }
    db.execute("update PM_TASKS set ASSIGNEE_ID = :OKAFOR where TASK_ID = :T", p);
    EXPECT_EQ(runAs("OKAFOR", "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Counted' where TASK_ID = :T", p),
              "no error");
    EXPECT_EQ(stored(), QStringList{"Counted|0|OKAFOR"}) << "the task he does";
    db.execute("update PM_TASKS set ASSIGNEE_ID = :NAIR where TASK_ID = :T", p);
    EXPECT_EQ(runAs("OKAFOR", "delete from VIEW_USER_AUDIT_PM_TASKS_S where TASK_ID = :T", p), "no error");
    EXPECT_TRUE(stored().isEmpty());
}

// A row written as new under a stored task's key, even by the one who made the task or does it, is refused by the
// task's key: it would write the task over whole and clear every column it leaves out.
TEST_F(PlanRightsOnServer, AnInsertUnderAStoredTasksKeyIsRefusedAndTheTaskKeepsAllItSays)
{
    // OKAFOR, the manager, made the first task and does the second.
    for (const auto& [made, does] : {std::pair{staff.manager, staff.partner}, {staff.partner, staff.manager}}) {
        SCOPED_TRACE(made == staff.manager ? "made by him" : "done by him");
        Params p{{"A", engagement}, {"MADE", made}, {"DOES", does}};
        p.set("T", db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_DESCRIPTION, TASK_PRIORITY, TASK_STATUS, "
                             "CREATOR_ID, ASSIGNEE_ID) values ('Count stock', 'Both warehouses', 2, 1, :MADE, :DOES) "
                             "returning TASK_ID",
                             p));
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 1)", p);
        const auto stored = [&] {
            return db.rows("select TASK_TITLE || '|' || coalesce(TASK_DESCRIPTION, '-') || '|' || TASK_PRIORITY || '|' "
                           "|| TASK_STATUS || '|' || coalesce(ASSIGNEE_ID, 0) from PM_TASKS where TASK_ID = :T",
                           p);
        };
        const QString rest = QString("|2|1|%1").arg(does);
        EXPECT_THAT(runAs("OKAFOR",
                          "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE) "
                          "values (:T, :A, 'Count stock again')",
                          p),
                    HasSubstr("PRIMARY or UNIQUE KEY"));
        EXPECT_EQ(stored(), QStringList{"Count stock|Both warehouses" + rest});
        EXPECT_EQ(runAs("OKAFOR",
                        "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Count stock again' where TASK_ID = :T", p),
                  "no error")
            << "a change of it is still his";
        EXPECT_EQ(stored(), QStringList{"Count stock again|Both warehouses" + rest});
    }
}

// On a small team every member makes the plan and adds to it, but only its leader and manager change or delete what it
// holds, as in the plan's own view: through a return, NAIR moves the status of the task she does and adds one of her
// own, and renames, hands on, reviews and deletes nothing there, neither a task, nor its row or link, nor the plan's
// mark; the manager still does.
TEST_F(PlanRightsOnServer, OnASmallTeamAReturnAddsToThePlanAndChangesItsTasksOnlyAsItsLeader)
{
    db.execute("update AUDIT_AUDITS set SMALL_TEAM = 1 where AUDIT_ID = :A", {{"A", engagement}});
    Params p{{"A", engagement}, {"HARLOW", staff.partner}, {"NAIR", employeeOf("NAIR")}, {"OKAFOR", staff.manager}};
    for (const auto& [key, title, assignee] :
         {std::tuple{"HERS", "Count stock", "NAIR"}, {"HIS", "Agree fee", "OKAFOR"}}) {
        p.set(key, db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) values (:TITLE, :HARLOW, :" +
                                 QString(assignee) + ") returning TASK_ID",
                             Params(p).set("TITLE", title)));
        db.execute(
            "insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:" + QString(key) + ", :A, 1)", p);
    }
    p.set("NEW", db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE"));
    p.set("ROOT", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", p));
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
               "values (:ROOT, :A, :HIS, 0)",
               p);
    db.execute("update or insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED) values (:A, 1) matching (AUDIT_ID)", p);
    const auto held = [&] {
        return db
            .scalar("select (select count(*) from AD_AUDIT_SCHEDULE_TASK_STEP where AUDIT_ID = :A) || '|' || "
                    "(select count(*) from AD_AUDIT_PLAN where AUDIT_ID = :A) from RDB$DATABASE",
                    p)
            .toString();
    };
    const auto plan = [&] {
        return db.rows(
            "select T.TASK_TITLE || '|' || T.TASK_STATUS || '|' || A.EMPLOYEE_ACCOUNT || '|' || "
            "coalesce(R.EMPLOYEE_ACCOUNT, '-') from AD_AUDIT_SCHEDULE_TASK S "
            "join PM_TASKS T on T.TASK_ID = S.TASK_ID join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.ASSIGNEE_ID "
            "left join EMPLOYEE_ACCOUNTS R on R.EMPLOYEE_ID = S.REVIEWER_ID "
            "where S.AUDIT_ID = :A order by T.TASK_ID",
            p);
    };
    const QStringList before{"Count stock|0|NAIR|-", "Agree fee|0|OKAFOR|-"};
    for (const char* write : {"update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Renamed' where TASK_ID = :HERS",
                              "update VIEW_USER_AUDIT_PM_TASKS_S set ASSIGNEE_ID = :OKAFOR where TASK_ID = :HERS",
                              "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID) "
                              "values (:HERS, :A, 'Rewritten', :NAIR)",
                              "update VIEW_USER_AD_AUDIT_SCH_TASK_S set REVIEWER_ID = :NAIR where TASK_ID = :HERS",
                              "delete from VIEW_USER_AUDIT_PM_TASKS_S where TASK_ID = :HIS",
                              "delete from VIEW_USER_AD_AUDIT_SCH_TASK_S where TASK_ID = :HIS",
                              "delete from VIEW_USER_AD_AUDIT_SCH_TST_S where TASK_ID = :HIS",
                              "delete from VIEW_USER_AD_AUDIT_PLAN_S where AUDIT_ID = :A"}) {
        EXPECT_EQ(runAs("NAIR", write, p), "no error") << write;
        EXPECT_EQ(plan(), before) << write;
        EXPECT_EQ(held(), "1|1") << write;
    }
    EXPECT_THAT(runAs("NAIR", "update VIEW_USER_ENGAGEMENT_TASKS set TASK_TITLE = 'Renamed' where TASK_ID = :HERS", p),
                HasSubstr("ERRNOTATEAMLEADER"))
        << "as the plan's own view";

    EXPECT_EQ(runAs("NAIR", "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_STATUS = 2 where TASK_ID = :HERS", p),
              "no error");
    for (const char* add : {"insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID) "
                            "values (:NEW, :A, 'Her own', :NAIR)",
                            "insert into VIEW_USER_AD_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) "
                            "values (:NEW, :A, :OKAFOR, 2)"})
        EXPECT_EQ(runAs("NAIR", add, p), "no error") << add;
    EXPECT_EQ(plan(), QStringList({"Count stock|2|NAIR|-", "Agree fee|0|OKAFOR|-", "Her own|0|NAIR|OKAFOR"}));

    EXPECT_EQ(
        runAs("OKAFOR", "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Fee agreed' where TASK_ID = :HIS", p),
        "no error");
    EXPECT_EQ(runAs("OKAFOR", "delete from VIEW_USER_AUDIT_PM_TASKS_S where TASK_ID = :HERS", p), "no error");
    EXPECT_EQ(plan(), QStringList({"Fee agreed|0|OKAFOR|-", "Her own|0|NAIR|OKAFOR"}));
}

// A locked engagement's plan keeps its tasks whatever writes them: the assignee's own list, the creator's, an activity
// that completes the task or hands it on. Each is refused as the plan's own view refuses it, and nothing is stored. The
// task's timeline is the task's own and takes a note still; once unlocked, the task changes again.
TEST_F(PlanRightsOnServer, ATaskOfALockedPlanIsChangedThroughNoListNorActivity)
{
    addTaskers();
    const auto planTask = [&](const char* assignee) {
        EXPECT_EQ(addTask("PLANNER", {}, employeeOf(assignee)), "no error");
        return db.scalar("select max(TASK_ID) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}});
    };
    const Params p{{"T", planTask("TASKMEMBER")}, {"D", planTask("TASKDENIED")}, {"OUTSIDER", employeeOf("OUTSIDER")}};
    const auto stored = [&] {
        return db.rows("select T.TASK_STATUS || '|' || A.EMPLOYEE_ACCOUNT || '|' || T.TASK_TITLE || '|' || "
                       "(select count(*) from PM_TASK_ACTIVITY V where V.TASK_ID = T.TASK_ID) from PM_TASKS T "
                       "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.ASSIGNEE_ID where T.TASK_ID in (:T, :D) "
                       "order by T.TASK_ID",
                       p);
    };
    const QStringList before{"0|TASKMEMBER|Extra|0", "0|TASKDENIED|Extra|0"};
    ASSERT_EQ(stored(), before);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});

    const std::pair<const char*, const char*> writes[] = {
        {"TASKMEMBER", "update VIEW_USER_TASKS set TASK_STATUS = 3 where TASK_ID = :T"},
        {"TASKMEMBER", "update VIEW_USER_TASKS set ASSIGNEE_ID = :OUTSIDER where TASK_ID = :T"},
        {"PLANNER", "update VIEW_USER_TASKS set TASK_TITLE = 'Retitled' where TASK_ID = :T"},
        {"TASKDENIED", "update VIEW_USER_TASKS set TASK_STATUS = 6 where TASK_ID = :D"},
        {"TASKMEMBER", "insert into VIEW_PM_TASK_ACT_COMPLETE (TASK_ID, FINAL_RESOLUTION) values (:T, 1)"},
        {"TASKMEMBER", "insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, NEW_ASSIGNEE) "
                       "values (:T, 'NOTE', :OUTSIDER)"},
        {"TASKDENIED", "insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, NEW_ASSIGNEE) "
                       "values (:D, 'NOTE', :OUTSIDER)"},
        {"TASKMEMBER", "delete from VIEW_USER_TASKS where TASK_ID = :T"},
        {"PLANNER", "delete from VIEW_USER_TASKS where TASK_ID = :D"},
        {"TASKDENIED", "delete from VIEW_USER_TASKS where TASK_ID = :D"},
    };
    for (const auto& [login, sql] : writes)
        EXPECT_THAT(runAs(login, sql, p), HasSubstr("ERRAUDITISCOMPLETED")) << login << ": " << sql;
    EXPECT_EQ(stored(), before);

    EXPECT_EQ(runAs("TASKMEMBER",
                    "insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, ACTIVITY_NOTE) "
                    "values (:T, 'NOTE', 'Filed')",
                    p),
              "no error");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_EQ(
        runAs("TASKMEMBER", "insert into VIEW_PM_TASK_ACT_COMPLETE (TASK_ID, FINAL_RESOLUTION) values (:T, 1)", p),
        "no error");
    EXPECT_EQ(stored(), (QStringList{"3|TASKMEMBER|Extra|2", "0|TASKDENIED|Extra|0"}));
}

// A task of the plan is the plan's whatever list of tasks, activity or procedure writes it, public or not: deleting it,
// changing more than its status and handing it on are the team leader's or the manager's, and only to one on the team,
// as in the plan's own view. Its assignee still moves its status, also through the editor that writes every column,
// and completes it; a public task of no plan is still anyone's with the tasks right.
TEST_F(PlanRightsOnServer, ATaskOfThePlanIsWrittenThroughEveryListAsThePlansOwnViewWritesIt)
{
    addTaskers();
    const auto planTask = [&](const char* assignee) {
        EXPECT_EQ(addTask("PLANNER", {}, employeeOf(assignee)), "no error");
        return db.scalar("select max(TASK_ID) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}});
    };
    const Params p{{"T", planTask("TASKMEMBER")},
                   {"D", planTask("TASKDENIED")},
                   {"P", publicTask},
                   {"OUTSIDER", employeeOf("OUTSIDER")},
                   {"DENIEDONE", employeeOf("TASKDENIED")}};
    db.execute("update PM_TASKS set TASK_VISIBILITY = 1 where TASK_ID = :T", p);
    const auto stored = [&] {
        return db.rows("select T.TASK_STATUS || '|' || A.EMPLOYEE_ACCOUNT || '|' || T.TASK_TITLE from PM_TASKS T "
                       "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.ASSIGNEE_ID where T.TASK_ID in (:T, :D) "
                       "order by T.TASK_ID",
                       p);
    };
    const QStringList before{"0|TASKMEMBER|Extra", "0|TASKDENIED|Extra"};
    ASSERT_EQ(stored(), before);

    const char* handover =
        "insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, NEW_ASSIGNEE) values (:T, 'NOTE', ";
    const std::tuple<const char*, QString, const char*> refused[] = {
        {"TASKMEMBER", "execute procedure DELETE_PM_TASKS(:T)", "ERRNOTATEAMLEADER"},
        {"TASKMEMBER", "delete from VIEW_USER_TASKS where TASK_ID = :T", "ERRNOTATEAMLEADER"},
        {"TASKDENIED", "execute procedure DELETE_PM_TASKS(:D)", "ERRNOTATEAMLEADER"},
        {"TASKER", "update VIEW_USER_TASKS_P set TASK_STATUS = 6, TASK_TITLE = 'Cancelled' where TASK_ID = :T",
         "ERRNOTATEAMMEMBER"},
        {"TASKER", "update VIEW_USER_TASKS_P set TASK_STATUS = 6 where TASK_ID = :T", "ERRNOTATEAMMEMBER"},
        {"TASKER", "update VIEW_USER_TASKS_P set ASSIGNEE_ID = :OUTSIDER where TASK_ID = :T", "ERRNOTATEAMMEMBER"},
        {"TASKMEMBER", "update VIEW_USER_TASKS set TASK_TITLE = 'Retitled' where TASK_ID = :T", "ERRNOTATEAMLEADER"},
        {"TASKMEMBER", "update VIEW_USER_TASKS set DUE_DATE = current_date + 9 where TASK_ID = :T",
         "ERRNOTATEAMLEADER"},
        {"TASKMEMBER", "update VIEW_USER_TASKS set ASSIGNEE_ID = :DENIEDONE where TASK_ID = :T", "ERRNOTATEAMLEADER"},
        {"TASKMEMBER", QString(handover) + ":OUTSIDER)", "ERRNOTATEAMLEADER"},
        {"PLANNER", "update VIEW_USER_TASKS set ASSIGNEE_ID = :OUTSIDER where TASK_ID = :T", "ERRINCORRECTOPERATION"},
        {"PLANNER", QString(handover) + ":OUTSIDER)", "ERRINCORRECTOPERATION"},
        {"PLANNER", "update VIEW_USER_TASKS set PARENT_TASK_ID = :P where TASK_ID = :T", "ERRINCORRECTOPERATION"},
    };
    for (const auto& [login, sql, refusal] : refused)
        EXPECT_THAT(runAs(login, sql, p), HasSubstr(refusal)) << login << ": " << sql.toStdString();
    EXPECT_EQ(stored(), before);

    const std::pair<const char*, QString> allowed[] = {
        {"TASKMEMBER", "update VIEW_USER_TASKS set TASK_STATUS = 2, TASK_TITLE = TASK_TITLE, DUE_DATE = DUE_DATE, "
                       "ACTUAL_START = current_date where TASK_ID = :T"},
        {"TASKMEMBER", "insert into VIEW_PM_TASK_ACT_COMPLETE (TASK_ID, FINAL_RESOLUTION) values (:T, 1)"},
        {"TASKDENIED", "update VIEW_USER_TASKS set TASK_STATUS = 3 where TASK_ID = :D"},
        {"PLANNER", "update VIEW_USER_TASKS set TASK_TITLE = 'Count stock' where TASK_ID = :T"},
        {"PLANNER", QString(handover) + ":DENIEDONE)"},
        {"PLANNER", "execute procedure DELETE_PM_TASKS(:D)"},
        {"TASKER", "update VIEW_USER_TASKS_P set TASK_TITLE = 'Agree the fee again' where TASK_ID = :P"},
    };
    for (const auto& [login, sql] : allowed)
        EXPECT_EQ(runAs(login, sql, p), "no error") << login << ": " << sql.toStdString();
    EXPECT_EQ(stored(), QStringList{"3|TASKDENIED|Count stock"});

    // Taken off the team, its assignee no longer moves its status, as the plan's view would not let her either.
    db.execute("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", engagement}, {"E", employeeOf("TASKDENIED")}});
    EXPECT_THAT(runAs("TASKDENIED", "update VIEW_USER_TASKS set TASK_STATUS = 6 where TASK_ID = :T", p),
                HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(stored(), QStringList{"3|TASKDENIED|Count stock"});

    // Nor does the manager change, in the list of public tasks, a task of the plan that he neither made nor does.
    db.execute("update PM_TASKS set CREATOR_ID = :E where TASK_ID = :T",
               {{"T", p["T"]}, {"E", employeeOf("TASKMEMBER")}});
    EXPECT_THAT(runAs("PLANNER", "update VIEW_USER_TASKS_P set TASK_TITLE = 'Mine' where TASK_ID = :T", p),
                HasSubstr("ERRPMTASKSCANNOTCHANGEPERSTASK"));
    EXPECT_EQ(stored(), QStringList{"3|TASKDENIED|Count stock"});
}

// The plan belongs to the whole engagement: its views show it to a member with read access at the engagement's root,
// also once the engagement is completed, and nothing of it to a member denied the root or to one off the team.
TEST_F(PlanRightsOnServer, ThePlanAndItsLinksShowOnlyToWhoMayReadTheEngagementsRoot)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", engagement}});
    const Params a{{"A", engagement}};
    const Value task = db.scalar("select first 1 TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", a);
    const Params link{{"A", engagement}, {"T", task}, {"I", paper(engagement, "B11")}, {"S", section(engagement, "B")}};
    for (const char* sql : {"insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                            "values (:S, :A, :T, 2)",
                            "insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
                            "insert into PM_TASK_LINK_AUDIT_STEP (TASK_ID, STEP_ID, AUDIT_ID) values (:T, :S, :A)",
                            "insert into PM_TASK_LINK_AUDIT_STEPITEM (TASK_ID, ITEM_ID, AUDIT_ID) values (:T, :I, :A)"})
        db.execute(sql, link);
    const char* const views[] = {
        "VIEW_USER_AD_AUDIT_PLAN",        "VIEW_USER_ENGAGEMENT_TASKS",     "VIEW_USER_AD_AUDIT_SCH_TASK_ST",
        "VIEW_USER_AD_AUDIT_SCH_TASK_IT", "VIEW_USER_PM_TASK_LNK_AUDIT_ST", "VIEW_USER_PM_TASK_LINK_AUDIT_SI",
        "VIEW_USER_AS_AUDIT_CREATE_PLAN", "VIEW_USER_AD_AUDIT_PLAN_S",      "VIEW_USER_AUDIT_PM_TASKS_S",
        "VIEW_USER_AD_AUDIT_SCH_TASK_S",  "VIEW_USER_AD_AUDIT_SCH_TST_S",   "VIEW_USER_AD_AUDIT_SCH_TIT_S",
        "VIEW_USER_AS_AUDIT_SCH_TASK_S",  "VIEW_USER_TASKS_ENGAGEMENT_MEM"};
    const auto rows = [&](const QString& login, const char* view) {
        return scalarAs(login, QString("select count(*) from %1 where AUDIT_ID = :A").arg(view), a).toInt();
    };
    for (const bool completed : {false, true}) {
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", a);
        for (const char* view : views) {
            SCOPED_TRACE(view);
            EXPECT_GT(rows("READER", view), 0) << "completed: " << completed;
            EXPECT_EQ(rows("DENIED", view), 0) << "completed: " << completed;
            EXPECT_EQ(rows("OUTSIDER", view), 0) << "completed: " << completed;
        }
    }
}

// A task of the plan given to a member denied the whole engagement is his, and so are its links; it names him the
// engagement he is on, but neither the section nor the paper it is linked to, which he may not read. Who may, reads
// all three.
TEST_F(PlanRightsOnServer, ATasksLinksNameSectionsAndPapersOnlyToWhoMayReadThem)
{
    addTaskers();
    ASSERT_EQ(addTask("PLANNER", {}, employeeOf("TASKDENIED")), "no error");
    const Value task =
        db.scalar("select max(TASK_ID) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}});
    const Params link{{"A", engagement}, {"T", task}, {"I", paper(engagement, "B11")}, {"S", section(engagement, "B")}};
    db.execute("insert into PM_TASK_LINK_AUDIT_STEP (TASK_ID, STEP_ID, AUDIT_ID) values (:T, :S, :A)", link);
    db.execute("insert into PM_TASK_LINK_AUDIT_STEPITEM (TASK_ID, ITEM_ID, AUDIT_ID) values (:T, :I, :A)", link);
    const char* names = "select OBJECT_TYPE || ' ' || OBJECT_CODE from VIEW_PM_TASK_LINKS_NAMES order by OBJECT_TYPE";
    for (const bool completed : {false, true}) {
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A",
                       {{"A", engagement}});
        EXPECT_EQ(rowsAs("TASKDENIED", names), QStringList{"ENGAGEMENT CM-2025"}) << "completed: " << completed;
        EXPECT_EQ(rowsAs("PLANNER", names),
                  (QStringList{"ENGAGEMENT CM-2025", "ENGAGEMENT.ITEM B11", "ENGAGEMENT.SECTION B"}))
            << "completed: " << completed;
    }
}

// The rows of a plan task's sections and papers are the plan's too: a member denied the engagement gets none of them,
// open or completed, whichever task he names.
TEST_F(PlanRightsOnServer, ATasksSectionsAndPapersShowOnlyToWhoMayReadThePlan)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", engagement}});
    const Params link{
        {"A", engagement},
        {"T", db.scalar("select first 1 TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}})},
        {"I", paper(engagement, "B11")},
        {"S", section(engagement, "B")}};
    db.execute(
        "insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) values (:S, :A, "
        ":T, 2)",
        link);
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)", link);
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "open");
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", link);
        for (const char* sql : {"select count(*) from GET_USER_AUDIT_GRID_PLAN_ITEMS(:T, :A, 0)",
                                "select count(*) from GET_USER_AUDIT_GRID_PLAN_ITEMS(:T, :A, 0, :S, 1)"}) {
            SCOPED_TRACE(sql);
            EXPECT_GT(scalarAs("READER", sql, link).toInt(), 0);
            EXPECT_EQ(scalarAs("DENIED", sql, link).toInt(), 0);
            EXPECT_EQ(scalarAs("OUTSIDER", sql, link).toInt(), 0);
        }
    }
}

// Leaving a task out of "Create plan" is a step of creating it: only who may create the plan takes it, on an open
// engagement, and only for a task of that engagement's template.
TEST_F(PlanRightsOnServer, LeavingATaskOutOfThePlanIsForWhoMayCreateIt)
{
    const QString skip = "execute procedure SKIP_AUDIT_PLAN_TASK(:A, :T, 1)";
    const Params mine{{"A", engagement},
                      {"T", db.scalar("select first 1 TASK_ID from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                                      "order by TASK_ID",
                                      {{"A", engagement}})}};
    const struct
    {
        const char* login;
        Params params;
        const char* refusal;
    } cases[] = {{"NEWCOMER", mine, "no permission"},
                 {"OUTSIDER", mine, "ERRNOTATEAMMEMBER"},
                 {"DENIED", mine, "ERRNOTATEAMLEADER"},
                 {"NAIR", mine, "ERRNOTATEAMLEADER"},
                 {"HARLOW", mine, "ERRNOTATEAMLEADER"},
                 {"OKAFOR", {{"A", engagement}, {"T", -1}}, "ERRINCORRECTOPERATION"},
                 {"OKAFOR", mine, nullptr}};
    ASSERT_FALSE(mine["T"].isNull());
    for (const auto& c : cases)
        if (c.refusal)
            EXPECT_THAT(runAs(c.login, skip, c.params), HasSubstr(c.refusal)) << c.login;
        else
            EXPECT_EQ(runAs(c.login, skip, c.params), "no error") << c.login;
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("OKAFOR", skip, mine), HasSubstr("ERRAUDITISCOMPLETED"));
}

// A task belongs to one plan at most. OKAFOR manages both engagements and sees the tasks of both plans, but a task of
// Brightwater's plan does not move into Calder's, where its team would lose it; a task of his own joins.
TEST_F(PlanRightsOnServer, ATaskOfAnotherEngagementsPlanDoesNotJoinThisOne)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", other}});
    const Value foreign = db.scalar("select first 1 TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A order by "
                                    "TASK_ID",
                                    {{"A", other}});
    ASSERT_FALSE(foreign.isNull());
    const QString add = "execute procedure ADD_AD_AUDIT_SCHEDULE_TO_TASK(:T, :A, null, 9999)";
    EXPECT_EQ(scalarAs("OKAFOR", "select count(*) from VIEW_PM_TASKS where TASK_ID = :T", {{"T", foreign}}), "1");
    EXPECT_THAT(runAs("OKAFOR", add, {{"T", foreign}, {"A", engagement}}), HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(db.rows("select AUDIT_ID from AD_AUDIT_SCHEDULE_TASK where TASK_ID = :T", {{"T", foreign}}),
              QStringList{QString::number(other)});

    const Value own = db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID) values ('Own', :E) returning TASK_ID",
                                {{"E", employeeOf("OKAFOR")}});
    EXPECT_THAT(runAs("NAIR", add, {{"T", own}, {"A", engagement}}), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(runAs("OKAFOR", add, {{"T", own}, {"A", engagement}}), "no error");
    EXPECT_EQ(plannedTasks(), 1);
}

// Whoever may edit the engagement's copy of the plan, as NAIR may once her team row lets her, names a line's task made
// from it only among the tasks of this plan that no other line names; any other keeps the line's own. TASKER's own
// errand, which neither NAIR nor OKAFOR may read, and a task of Brightwater's plan would otherwise be re-parented by
// the next plan made here and deleted by a reset that deletes the plan's tasks.
TEST_F(PlanRightsOnServer, ALineOfTheCopyNamesAsItsTaskOnlyOneOfThisPlan)
{
    letEditTheApproach({"NAIR"});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", other}});
    ASSERT_EQ(runAs("OKAFOR", "execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", engagement}}), "no error");
    const Value foreign = db.scalar("select first 1 TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                                    "order by TASK_ID",
                                    {{"A", other}});
    const Value errand = db.scalar("insert into PM_TASKS (TASK_TITLE, CREATOR_ID, ASSIGNEE_ID) values ('Errand', :E, "
                                   ":E) returning TASK_ID",
                                   {{"E", employeeOf("TASKER")}});
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 5)",
               {{"T", ownTask}, {"A", engagement}});
    // A line with a parent, and its sibling's task.
    const Value line = db.scalar("select first 1 TASK_ID from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                                 "and PARENT_TASK_ID is not null order by TASK_ID",
                                 {{"A", engagement}});
    const auto named = [&](const Value& task) {
        return db
            .scalar("select coalesce(PM_TASK_ID, 0) from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and "
                    "TASK_ID = :T",
                    {{"A", engagement}, {"T", task}})
            .toInt64();
    };
    const Value parent = db.scalar("select PARENT_TASK_ID from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and "
                                   "TASK_ID = :T",
                                   {{"A", engagement}, {"T", line}});
    const qint64 made = named(line);
    const Value sibling = db.scalar("select first 1 PM_TASK_ID from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and "
                                    "TASK_ID <> :T and PM_TASK_ID is not null order by TASK_ID",
                                    {{"A", engagement}, {"T", line}});
    const auto untouched = [&] {
        return db.rows("select TASK_ID || '|' || TASK_TITLE || '|' || coalesce(PARENT_TASK_ID, 0) from PM_TASKS "
                       "where TASK_ID in (:E, :F) order by TASK_ID",
                       {{"E", errand}, {"F", foreign}});
    };
    const QStringList before = untouched();
    ASSERT_FALSE(foreign.isNull());
    ASSERT_NE(made, 0);
    ASSERT_FALSE(sibling.isNull());
    const QString save = "execute procedure %1(:T, :A, :P, 'Cash and bank', null, null, 2, 2, 0, 0, 0, 0, :PM, 3, 0, "
                         "0, 0, null)";
    for (const auto& [task, kept] : {std::pair{Value(made), made},
                                     {Value(ownTask), ownTask},
                                     {Value(), 0LL},
                                     {sibling, 0LL},
                                     {foreign, 0LL},
                                     {errand, 0LL}}) {
        EXPECT_EQ(runAs("NAIR", save.arg("UPDATE_AS_AUDIT_SCHEDULE_TASK"),
                        {{"T", line}, {"A", engagement}, {"P", parent}, {"PM", task}}),
                  "no error");
        EXPECT_EQ(named(line), kept) << task.toString().toStdString();
    }
    const Value added = db.scalar("select NEXT_KEY('GEN_AUDIT_SCHEDULER_TASKS_ID', 1) from RDB$DATABASE");
    EXPECT_EQ(runAs("NAIR", save.arg("ADD_AS_AUDIT_SCHEDULE_TASK"),
                    {{"T", added}, {"A", engagement}, {"P", parent}, {"PM", errand}}),
              "no error");
    EXPECT_EQ(named(added), 0);

    EXPECT_EQ(runAs("OKAFOR", "execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", engagement}}), "no error");
    EXPECT_EQ(runAs("OKAFOR", "execute procedure CREATE_AUDIT_PLAN(:A, 1, 1)", {{"A", engagement}}), "no error");
    EXPECT_EQ(untouched(), before);
    EXPECT_EQ(before.size(), 2);
}

// A workflow template run for an engagement joins its plan under the plan's own rules: only the team leader or the
// manager adds to it, while the engagement is open, whatever else the caller may do with tasks. The run is made whole
// or not at all, after the tasks the plan holds.
TEST_F(PlanRightsOnServer, AWorkflowRunJoinsThePlanOnlyAsThePlansOwnRulesAllow)
{
    addTaskers();
    const Value workflow = db.scalar("select WORKFLOW_ID from PM_WORKFLOWS where WORKFLOW_NAME = 'New client take-on'");
    const QString run = "execute block (W bigint = :W, A bigint = :A) as declare T bigint; begin "
                        "select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(:W, :A, 'Take-on', null) into :T; end";
    const Params onCalder{{"W", workflow}, {"A", engagement}};
    const auto made = [&] { return db.scalar("select count(*) from PM_TASKS where TASK_TITLE = 'Take-on'").toInt(); };

    for (const auto& [login, refusal] : {std::pair{"TASKMEMBER", "ERRNOTATEAMLEADER"},
                                         {"TASKDENIED", "ERRNOTATEAMLEADER"},
                                         {"TASKER", "ERRNOTATEAMMEMBER"},
                                         {"TASKREADER", "no permission"},
                                         {"DENIED", "no permission"}})
        EXPECT_THAT(runAs(login, run, onCalder), HasSubstr(refusal)) << login;
    EXPECT_EQ(plannedTasks(), 1);
    EXPECT_EQ(made(), 0) << "a refused run left its tasks behind";

    EXPECT_EQ(runAs("PLANNER", run, onCalder), "no error");
    EXPECT_EQ(plan(), (QStringList{"5 Book the stock count", "6 Take-on", "7 Check identity"}));

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("PLANNER", run, onCalder), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(plannedTasks(), 3);
    EXPECT_EQ(made(), 1);
}

// A workflow run made before the plan, and a task added to it from a paper, follow the template's tasks once the plan
// is created from the template, in their order: the printed plan numbers each task once.
TEST_F(PlanRightsOnServer, ThePlanMadeAfterAWorkflowRunNumbersTheRunAfterTheTemplate)
{
    addTaskers();
    db.execute("delete from AD_AUDIT_SCHEDULE_TASK where TASK_ID = :T", {{"T", ownTask}});
    const Value workflow = db.scalar("select WORKFLOW_ID from PM_WORKFLOWS where WORKFLOW_NAME = 'New client take-on'");
    ASSERT_EQ(runAs("PLANNER",
                    "execute block (W bigint = :W, A bigint = :A) as declare T bigint; begin "
                    "select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(:W, :A, 'Take-on', null) into :T; end",
                    {{"W", workflow}, {"A", engagement}}),
              "no error");
    // As a paper adds its task to the plan: under 9999, to stand last.
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 9999)",
               {{"T", ownTask}, {"A", engagement}});
    ASSERT_EQ(plan(), (QStringList{"1 Take-on", "2 Check identity", "9999 Book the stock count"}));

    ASSERT_EQ(runAs("PLANNER", "execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", engagement}}), "no error");
    QStringList expected = db.rows("select TASK_NO || ' ' || TASK_TITLE from AS_AUDIT_SCHEDULE_TASK "
                                   "where AUDIT_ID = :A order by TASK_NO",
                                   {{"A", engagement}});
    const int last = int(expected.size());
    ASSERT_GT(last, 1);
    ASSERT_TRUE(expected.last().startsWith(QString::number(last) + ' ')) << "the template numbers its tasks from 1";
    expected << QString("%1 Take-on").arg(last + 1) << QString("%1 Check identity").arg(last + 2)
             << QString("%1 Book the stock count").arg(last + 3);
    EXPECT_EQ(plan(), expected);
}

// A monthly repeat of a workflow run in the plan is made when its task is completed, by whoever does the task, and
// joins the plan after the tasks it holds, as the run it repeats did, not under that run's numbers. It joins only while
// the engagement is open, and only through one who may read the plan: one denied the engagement or off its team is
// refused the completion, which makes nothing. The shift that regards the engagement leaves a completed one alone.
TEST_F(PlanRightsOnServer, AMonthlyRepeatJoinsThePlanAfterItsTasksThroughWhoMayReadIt)
{
    addTaskers();
    const Value member = employeeOf("TASKMEMBER");
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (801, 'Monthly close')");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, ASSIGNEE_EMPLOYEE_ID, "
               "TASK_START_OFFSET) values (801, 801, 1, 'Close the month', :E, 0)",
               {{"E", member}});
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID, "
               "ASSIGNEE_EMPLOYEE_ID) values (802, 801, 2, 'Reconcile the bank', 801, :E)",
               {{"E", member}});
    db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
               "values (801, 801, 1, 3, 'CP_S_CREATE_SHIFTED_WORKFLOW_1M')");
    ASSERT_EQ(runAs("PLANNER",
                    "execute block (A bigint = :A) as declare T bigint; begin "
                    "select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(801, :A, null, null) into :T; end",
                    {{"A", engagement}}),
              "no error");
    // The newest run's month closing, as its task list shows it to whoever does it.
    const auto latest = [&] {
        return db.scalar("select max(TASK_ID) from PM_TASKS where TASK_TITLE = 'Close the month'");
    };
    const auto complete = [&](const QString& login, const Value& task) {
        db.execute("update PM_TASKS set ASSIGNEE_ID = :E where TASK_ID = :T", {{"E", employeeOf(login)}, {"T", task}});
        return runAs(login, "update VIEW_USER_TASKS set TASK_STATUS = 3 where TASK_ID = :T", {{"T", task}});
    };
    const QStringList twoRuns{"5 Book the stock count", "6 Close the month", "7 Reconcile the bank",
                              "8 Close the month", "9 Reconcile the bank"};
    EXPECT_EQ(complete("TASKMEMBER", latest()), "no error");
    EXPECT_EQ(plan(), twoRuns);
    EXPECT_EQ(db.rows("select distinct ASSIGNEE_ID from PM_TASKS where TASK_TITLE in ('Close the month', "
                      "'Reconcile the bank')"),
              QStringList{member.toString()})
        << "the repeat is for whoever did the run it repeats";

    for (const auto& [login, refusal] :
         {std::pair{"TASKDENIED", "ERRNOPERMISSIONS"}, {"TASKER", "ERRNOTATEAMMEMBER"}}) {
        const Value task = latest();
        EXPECT_THAT(complete(login, task), HasSubstr(refusal)) << login;
        EXPECT_EQ(db.scalar("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", task}}), 1) << login;
        EXPECT_EQ(plan(), twoRuns) << login;
    }
    // Nor does one who only read the engagement and was denied it since his transaction, which reads as of its start,
    // began: he holds nothing of the engagement.
    {
        const Value task = latest();
        const Params params{
            {"T", task},
            {"E", member},
            {"A", engagement},
            {"R", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}})}};
        db.execute("update PM_TASKS set ASSIGNEE_ID = :E where TASK_ID = :T", params);
        db.execute("execute procedure SET_ACL_STEP(:R, :A, :E, 2, 0, 1)", params);
        Connection connection(db.options("TASKMEMBER"));
        Transaction work(connection, {.snapshot = true});
        work.scalar(SqlText::dynamic("select count(*) from VIEW_USER_TASKS where TASK_ID = :T"), params);
        db.execute("execute procedure SET_ACL_STEP(:R, :A, :E, 1, 0, 1)", params);
        EXPECT_THAT(errorOf([&] {
                        work.execute(SqlText::dynamic("update VIEW_USER_TASKS set TASK_STATUS = 3 where TASK_ID = :T"),
                                     params);
                    }),
                    HasSubstr("ERRNOPERMISSIONS"));
        work.commit();
        EXPECT_EQ(plan(), twoRuns);
        db.execute("execute procedure SET_ACL_STEP(:R, :A, :E, 3, 1, 1)", params);
    }
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(complete("TASKMEMBER", latest()), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(plan(), twoRuns);
    // Completed and not locked, the plan's tasks are still done; the repeat that regards the engagement's state then
    // leaves its plan alone.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null, AUDIT_STAGE = 4 where AUDIT_ID = :A",
               {{"A", engagement}});
    db.execute(
        "update PM_WORKFLOW_TASK_EVENTS set PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WF_1M_ENG' where TASK_ID = 801");
    EXPECT_EQ(complete("TASKMEMBER", latest()), "no error");
    EXPECT_EQ(plan(), twoRuns) << "a completed engagement's plan takes no repeat";
    EXPECT_EQ(db.scalar("select count(*) from PM_TASKS where TASK_TITLE = 'Close the month'"), 2);
}

// Two runs over the engagement at the same moment would both follow the plan's highest number: the later one waits
// for the first and is told that another changed the plan, and the plan numbers each task once. So it is whether the
// engagement's plan was never made, or was made and stands.
TEST_F(PlanRightsOnServer, TwoRunsAtTheSameMomentDoNotShareTheirNumbers)
{
    addTaskers();
    const Value workflow = db.scalar("select WORKFLOW_ID from PM_WORKFLOWS where WORKFLOW_NAME = 'New client take-on'");
    const SqlText run = SqlText::dynamic("execute block (W bigint = :W, A bigint = :A) as declare T bigint; begin "
                                         "select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(:W, :A, 'Take-on', null) "
                                         "into :T; end");
    const Params onCalder{{"W", workflow}, {"A", engagement}};
    // The first pair meets an engagement whose plan was never made; the second, the plan's row that the first made.
    QStringList expected{"5 Book the stock count"};
    for (const char* when : {"no plan yet", "the plan stands"}) {
        SCOPED_TRACE(when);
        Connection planner(db.options("PLANNER"));
        Transaction first(planner);
        first.execute(run, onCalder);
        EXPECT_THAT(laterWhile(first, [&](Transaction& second) { second.execute(run, onCalder); }),
                    HasSubstr("ERRCHANGEDBYANOTHERUSER"));
        const int last = expected.size() + 4;
        expected << QString("%1 Take-on").arg(last + 1) << QString("%1 Check identity").arg(last + 2);
        EXPECT_EQ(plan(), expected);
        EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_PLAN where AUDIT_ID = :A", {{"A", engagement}}), 1);
    }
}

// So does a plan made from the template while a run goes over the engagement, before the plan was ever made and
// once it stands.
TEST_F(PlanRightsOnServer, APlanMadeWhileARunGoesOverTheEngagementIsToldOfTheRun)
{
    addTaskers();
    const Value workflow = db.scalar("select WORKFLOW_ID from PM_WORKFLOWS where WORKFLOW_NAME = 'New client take-on'");
    QStringList expected{"5 Book the stock count"};
    for (const char* when : {"no plan yet", "the plan stands"}) {
        SCOPED_TRACE(when);
        Connection planner(db.options("PLANNER"));
        Transaction first(planner);
        first.execute(
            SqlText::dynamic("execute block (W bigint = :W, A bigint = :A) as declare T bigint; begin "
                             "select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(:W, :A, 'Take-on', null) into :T; end"),
            {{"W", workflow}, {"A", engagement}});
        EXPECT_THAT(laterWhile(first,
                               [&](Transaction& second) {
                                   second.execute(SqlText::dynamic("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)"),
                                                  {{"A", engagement}});
                               }),
                    HasSubstr("ERRCHANGEDBYANOTHERUSER"));
        const int last = expected.size() + 4;
        expected << QString("%1 Take-on").arg(last + 1) << QString("%1 Check identity").arg(last + 2);
        EXPECT_EQ(plan(), expected);
    }
}

TEST_F(PlanRightsOnServer, AReturnChangesAPlanRowALinkOrATemplatesTaskOnlyUnderItsOwnKeys)
{
    const std::vector<qint64> fromTemplate =
        ids("select TASK_ID from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A order by TASK_ID", {{"A", engagement}});
    ASSERT_GE(fromTemplate.size(), 2U);
    const Params p{{"A", engagement},
                   {"O", other},
                   {"N", db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE")},
                   {"S", db.scalar("select NEXT_KEY('GEN_PM_TASKS_TASK_ID', 1) from RDB$DATABASE")},
                   {"NAIR", employeeOf("NAIR")},
                   {"HARLOW", staff.partner},
                   {"C1", paper(engagement, "C1")},
                   {"B12", paper(engagement, "B12")},
                   {"T1", fromTemplate[0]},
                   {"T2", fromTemplate[1]}};
    const QString task = "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID) "
                         "values (:%1, :A, '%2', :NAIR)";
    const QString row = "insert into VIEW_USER_AD_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) "
                        "values (:%1, :A, :%2, %3)";
    const QString link = "insert into VIEW_USER_AD_AUDIT_SCH_TIT_S (ITEM_ID, AUDIT_ID, TASK_ID) values (:%1, :A, :%2)";
    ASSERT_EQ(
        skippedAs("OKAFOR",
                  {task.arg("N", "Count stock"), row.arg("N", "HARLOW", "1"), task.arg("S", "Confirm bank"),
                   row.arg("S", "NAIR", "2"), link.arg("C1", "N"), link.arg("B12", "S"),
                   "update VIEW_USER_AS_AUDIT_SCH_TASK_S set PM_TASK_ID = :N where TASK_ID = :T1 and AUDIT_ID = :A",
                   "update or insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED) values (:A, 1) "
                   "matching (AUDIT_ID)"},
                  p),
        QStringList{});
    const auto planned = [&] {
        return db.rows("select AUDIT_ID, PLAN_CREATED, null from AD_AUDIT_PLAN "
                       "union all select TASK_ID, REVIEWER_ID, TASK_NO from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                       "union all select TASK_ID, ITEM_ID, null from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :A "
                       "union all select TASK_ID, PM_TASK_ID, null from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                       "order by 1, 2",
                       p);
    };
    const QStringList returned = planned();

    // A plan row moved onto another task would write over that task's reviewer and number and leave its own; a link
    // moved would add a second link and leave the first; a template's task moved would name the task on another
    // template task, and a plan moved to another engagement would give that one a second plan. Each is skipped and
    // counted. So is a second template task naming the task that another names already: making the plan again would
    // meet two lines for one task.
    EXPECT_EQ(
        skippedAs("OKAFOR",
                  {"update VIEW_USER_AD_AUDIT_SCH_TASK_S set TASK_ID = :S, TASK_NO = 7 where TASK_ID = :N",
                   "update VIEW_USER_AS_AUDIT_SCH_TASK_S set PM_TASK_ID = :N where TASK_ID = :T2 and AUDIT_ID = :A",
                   "update VIEW_USER_AD_AUDIT_SCH_TIT_S set ITEM_ID = :B12 where TASK_ID = :N",
                   "update VIEW_USER_AD_AUDIT_SCH_TIT_S set TASK_ID = :N where TASK_ID = :S",
                   "update VIEW_USER_AS_AUDIT_SCH_TASK_S set TASK_ID = :T2 where TASK_ID = :T1 and AUDIT_ID = :A",
                   "update VIEW_USER_AD_AUDIT_PLAN_S set AUDIT_ID = :O where AUDIT_ID = :A"},
                  p),
        QStringList({"VIEW_USER_AD_AUDIT_SCH_TASK_S|1", "VIEW_USER_AS_AUDIT_SCH_TASK_S|2",
                     "VIEW_USER_AD_AUDIT_SCH_TIT_S|2", "VIEW_USER_AD_AUDIT_PLAN_S|1"}));
    EXPECT_EQ(planned(), returned);
}

// A change of a task of the plan's copy that names the columns it changes is judged as a whole one: refused to a
// reader, a denied member and one off the team. For one who may edit the approach it writes only what it names, and a
// task that is gone is refused, not made again.
TEST_F(PlanRightsOnServer, ATaskOfTheCopyChangedByTheColumnsItNamesIsJudgedAsAWholeChange)
{
    letEditTheApproach({"NAIR"});
    const Params p{{"A", engagement},
                   {"T", db.scalar("insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO, TASK_TITLE, "
                                   "TASK_DESCRIPTION) values (NEXT_KEY('GEN_AUDIT_SCHEDULER_TASKS_ID', 1), :A, 99, "
                                   "'Spare', 'Kept') returning TASK_ID",
                                   {{"A", engagement}})}};
    const QString rename = "execute procedure UPDATE_AS_AUDIT_SCHEDULE_TASK(:T, :A, null, 'Named', null, null, null, "
                           "null, 0, 0, 0, 0, null, 1, 0, 0, 1, null, ',TASK_TITLE,')";
    const auto stored = [&] {
        return db.rows("select TASK_TITLE || '|' || coalesce(TASK_DESCRIPTION, '-') || '|' || TASK_NO "
                       "from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and TASK_ID = :T",
                       p);
    };
    for (const char* login : {"READER", "DENIED", "OUTSIDER"})
        EXPECT_NE(runAs(login, rename, p), "no error") << login;
    EXPECT_EQ(stored(), QStringList{"Spare|Kept|99"});
    EXPECT_EQ(runAs("NAIR", rename, p), "no error");
    EXPECT_EQ(stored(), QStringList{"Named|Kept|99"});

    db.execute("delete from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and TASK_ID = :T", p);
    for (const QString& statement : {rename, QString(rename).replace(", ',TASK_TITLE,')", ")")})
        EXPECT_THAT(runAs("NAIR", statement, p), HasSubstr("ERRROWGONE"));
    EXPECT_TRUE(stored().isEmpty()) << "made again";
}

} // namespace
} // namespace quenley::test
