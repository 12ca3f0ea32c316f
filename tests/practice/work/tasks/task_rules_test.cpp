#include "core/modules/work_management.h"
#include "platform/data/errors.h"
#include "platform/data/transaction.h"
#include "practice/work/tasks/task_address_book.h"
#include "practice/work/tasks/task_properties.h"
#include "practice/work/tasks/tasks.h"
#include "support/error_text.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

/// Three ordinary logins on the private server: Anna and Boris work with their own tasks, Clara sees all of them.
/// Each writes through the views and procedures that the program uses.
class TaskRules : public testing::Test
{
protected:
    TaskRules() : services(TestServices::Server, TestServices::NotStarted)
    {
        anna = services.addUser("ANNA", {{"PMTasks", aclWrite}});
        boris = services.addUser("BORIS", {{"PMTasks", aclWrite}});
        clara = services.addUser("CLARA", {{"PMTasks", aclWrite}, {"PMTasksAll", aclWrite}});
    }

    Connection& as(const QString& login)
    {
        auto& connection = connections[login];
        if (!connection)
            connection = std::make_unique<Connection>(services.database().options(login));
        return *connection;
    }

    /// Runs one statement in a transaction of its own; the named exception that refused it, "" when none did.
    QString run(const QString& login, const QString& sql, const Params& params = {})
    {
        try {
            Transaction work(as(login));
            work.execute(SqlText::dynamic(sql), params);
            work.commit();
        } catch (const DatabaseError& error) {
            return error.exceptionKey().isEmpty() ? error.message() : error.exceptionKey();
        }
        return {};
    }

    QStringList rows(const QString& login, const QString& sql, const Params& params = {})
    {
        Transaction read(as(login), Transaction::ReadOnly);
        QStringList result;
        for (const Query& row : read.query(SqlText::dynamic(sql), params)) {
            QStringList values;
            for (int i = 0; i < int(row.columns().size()); ++i)
                values << (row[i].isNull() ? QString("<null>") : row[i].toString());
            result << values.join('|');
        }
        return result;
    }

    /// A task that `login` creates through his own view; its key.
    qint64 newTask(const QString& login, const Params& values)
    {
        Transaction work(as(login));
        QStringList columns, parameters;
        for (const auto& [name, value] : values) {
            columns << name;
            parameters << ':' + name;
        }
        const qint64 id = work.scalar(SqlText::dynamic(QString("insert into VIEW_USER_TASKS (%1) values (%2) "
                                                               "returning TASK_ID")
                                                           .arg(columns.join(", "), parameters.join(", "))),
                                      values)
                              .toInt64();
        work.commit();
        return id;
    }

    QString db(const QString& sql, const Params& params = {})
    {
        return services.database().scalar(sql, params).toString();
    }

    TestServices services;
    std::map<QString, std::unique_ptr<Connection>> connections;
    qint64 anna = 0, boris = 0, clara = 0;
};

/// Started, made to wait, completed and reopened by its assignee: four rows of history, each with the state it left;
/// the completion stamps who and when, and reopening clears who but keeps when.
TEST_F(TaskRules, EachStatusChangeIsRecordedAndTheCompletionStampsFollowTheStatus)
{
    // The server names the creator, whatever the row says.
    const qint64 task = newTask(
        "ANNA", {{"TASK_TITLE", "Call the bank"}, {"TASK_STATUS", 1}, {"ASSIGNEE_ID", boris}, {"CREATOR_ID", clara}});
    EXPECT_EQ(db("select CREATOR_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}), QString::number(anna));
    EXPECT_EQ(db("select count(*) from PM_TASK_STATUS_CHANGE where TASK_ID = :T", {{"T", task}}), "0");
    EXPECT_NE(db("select FOLDER_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}), "");
    EXPECT_NE(db("select THREAD_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}), "");

    const QString status = "update VIEW_USER_TASKS set TASK_STATUS = :S where TASK_ID = :T";
    for (const int next : {2, 4, 3, 1})
        ASSERT_EQ(run("BORIS", status, {{"S", next}, {"T", task}}), "") << next;
    EXPECT_THAT(rows("BORIS",
                     "select OLD_STATUS, NEW_STATUS, NEW_ASSIGNEE from VIEW_PM_TASK_STATUS_CHANGE "
                     "where TASK_ID = :T order by CHANGE_ID",
                     {{"T", task}}),
                ElementsAre("1|2|" + QString::number(boris), "2|4|" + QString::number(boris),
                            "4|3|" + QString::number(boris), "3|1|" + QString::number(boris)));
    EXPECT_EQ(db("select iif(COMPLETED_BY is null, 'none', 'set') || '|' || "
                 "iif(abs(datediff(second from ACTUAL_FINISH to current_timestamp)) < 600, 'now', 'old') || '|' || "
                 "iif(abs(datediff(second from ACTUAL_START to current_timestamp)) < 600, 'now', 'old') "
                 "from PM_TASKS where TASK_ID = :T",
                 {{"T", task}}),
              "none|now|now"); // the moment of the change, not only its day

    // Completing stamps the one who completes; a second save of the completed task keeps him.
    ASSERT_EQ(run("BORIS", status, {{"S", 3}, {"T", task}}), "");
    ASSERT_EQ(
        run("ANNA", "update VIEW_USER_TASKS set TASK_TITLE = 'Called the bank' where TASK_ID = :T", {{"T", task}}), "");
    EXPECT_EQ(db("select COMPLETED_BY from PM_TASKS where TASK_ID = :T", {{"T", task}}), QString::number(boris));

    // The same status again writes nothing; another assignee alone writes a row.
    ASSERT_EQ(run("BORIS", status, {{"S", 3}, {"T", task}}), "");
    ASSERT_EQ(
        run("BORIS", "update VIEW_USER_TASKS set ASSIGNEE_ID = :A where TASK_ID = :T", {{"A", anna}, {"T", task}}), "");
    EXPECT_THAT(rows("ANNA",
                     "select OLD_STATUS, NEW_STATUS, OLD_ASSIGNEE, NEW_ASSIGNEE from VIEW_PM_TASK_STATUS_CHANGE "
                     "where TASK_ID = :T order by CHANGE_ID desc rows 1",
                     {{"T", task}}),
                ElementsAre(QString("3|3|%1|%2").arg(boris).arg(anna)));
    EXPECT_EQ(db("select count(*) from PM_TASK_STATUS_CHANGE where TASK_ID = :T", {{"T", task}}), "6");
}

/// A due date before the start is refused on a new task and on a stored one, and nothing changes.
TEST_F(TaskRules, ADueDateBeforeTheStartIsRefused)
{
    EXPECT_EQ(run("ANNA", "insert into VIEW_USER_TASKS (TASK_TITLE, START_DATE, DUE_DATE) "
                          "values ('Audit', date '2027-03-10', date '2027-03-09')"),
              "PMTaskDueBeforeStart");
    EXPECT_EQ(db("select count(*) from PM_TASKS"), "0");

    const qint64 task = newTask("ANNA", {{"TASK_TITLE", "Audit"},
                                         {"START_DATE", QDate(2027, 3, 10)},
                                         {"DUE_DATE", QDate(2027, 3, 10)},
                                         {"START_TIME", QTime(10, 0)}});
    struct Case
    {
        const char* change;
        const char* refusal;
    };
    const Case cases[] = {
        {"DUE_DATE = date '2027-03-01'", "PMTaskDueBeforeStart"},
        {"DUE_TIME = time '09:00'", "PMTaskDueBeforeStart"},
        {"START_DATE = date '2027-04-01'", "PMTaskDueBeforeStart"},
        {"DUE_TIME = time '10:00'", ""},
        {"DUE_DATE = null", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run("ANNA", QString("update VIEW_USER_TASKS set %1 where TASK_ID = :T").arg(c.change), {{"T", task}}),
                  c.refusal)
            << c.change;
    EXPECT_EQ(db("select START_DATE from PM_TASKS where TASK_ID = :T", {{"T", task}}), "2027-03-10");
}

/// Who sees and who changes a task, at the server: its own people always; a public one everybody with tasks; one of
/// the default visibility those who may see all tasks; a private one nobody else. Deleting stays its creator's and
/// its assignee's, whatever view shows it.
TEST_F(TaskRules, WhoSeesChangesAndDeletesATask)
{
    const qint64 own = newTask("ANNA", {{"TASK_TITLE", "Default"}, {"TASK_STATUS", 1}});
    const qint64 open = newTask("ANNA", {{"TASK_TITLE", "Public"}, {"TASK_STATUS", 1}, {"TASK_VISIBILITY", 1}});
    const qint64 secret = newTask("ANNA", {{"TASK_TITLE", "Private"}, {"TASK_STATUS", 1}, {"TASK_VISIBILITY", 2}});
    const qint64 his =
        newTask("ANNA", {{"TASK_TITLE", "His"}, {"TASK_STATUS", 1}, {"TASK_VISIBILITY", 2}, {"ASSIGNEE_ID", boris}});

    struct Sight
    {
        const char* login;
        const char* view;
        QStringList titles;
    };
    const Sight sights[] = {
        {"ANNA", "VIEW_USER_TASKS", {"Default", "His", "Private", "Public"}},
        {"BORIS", "VIEW_USER_TASKS", {"His"}},
        {"BORIS", "VIEW_USER_TASKS_P", {"Public"}},
        {"CLARA", "VIEW_USER_TASKS", {}},
        {"CLARA", "VIEW_USER_TASKS_A", {"Default", "Public"}},
        {"CLARA", "VIEW_USER_TASKS_ENGAGEMENT_ALL", {"Default", "Public"}},
        {"BORIS", "VIEW_USER_TASKS_ENGAGEMENT", {"His"}},
    };
    for (const Sight& s : sights)
        EXPECT_EQ(rows(s.login, QString("select TASK_TITLE from %1 order by TASK_TITLE").arg(s.view)), s.titles)
            << s.login << " " << s.view;
    EXPECT_NE(run("BORIS", "select * from VIEW_USER_TASKS_A"), "") << "without the permission";

    struct Attempt
    {
        const char* login;
        QString sql;
        qint64 task;
        const char* refusal;
    };
    const Attempt attempts[] = {
        {"BORIS", "execute procedure DELETE_PM_TASKS :T", own, "PMTasksCannonChangeAnotherPersonTask"},
        {"BORIS", "delete from VIEW_USER_TASKS_P where TASK_ID = :T", open, "PMTasksCannonChangeAnotherPersonTask"},
        {"CLARA", "execute procedure DELETE_PM_TASKS :T", own, "PMTasksCannonChangeAnotherPersonTask"},
        {"CLARA", "delete from VIEW_USER_TASKS_A where TASK_ID = :T", own, "PMTasksCannonChangeAnotherPersonTask"},
        {"CLARA", "execute procedure DELETE_PM_TASKS :T", secret, "PMTasksCannonChangeAnotherPersonTask"},
        {"BORIS", "update VIEW_USER_TASKS_P set TASK_STATUS = 2 where TASK_ID = :T", open, ""},
        {"CLARA", "update VIEW_USER_TASKS_A set TASK_PRIORITY = 4 where TASK_ID = :T", own, ""},
        {"BORIS", "execute procedure DELETE_PM_TASKS :T", his, ""},
    };
    for (const Attempt& a : attempts)
        EXPECT_EQ(run(a.login, a.sql, {{"T", a.task}}), a.refusal) << a.login << " " << a.sql.toStdString();

    EXPECT_EQ(services.database().rows("select TASK_TITLE, TASK_STATUS, TASK_PRIORITY from PM_TASKS order by TASK_ID"),
              QStringList({"Default|1|4", "Public|2|0", "Private|1|0"}));
    // A private task leaves no trace through an update either.
    ASSERT_EQ(run("CLARA", "update VIEW_USER_TASKS_A set TASK_STATUS = 6 where TASK_ID = :T", {{"T", secret}}), "");
    EXPECT_EQ(db("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", secret}}), "1");
}

/// A child of a workflow follows its parent: a finish-to-start child is enabled once its parent is under way or
/// finished, the other relations once the parent has begun at all.
TEST_F(TaskRules, AChildIsEnabledAsItsParentAndRelationSay)
{
    struct Case
    {
        int parentStatus;
        Value relation;
        int childStatus;
        const char* enabled;
    };
    const Case cases[] = {
        {0, 0, 1, "0"}, {1, 0, 1, "0"}, {2, 0, 1, "1"}, {3, 0, 1, "1"}, {6, 0, 1, "1"}, {5, 0, 1, "1"},
        {0, 1, 1, "0"}, {1, 1, 1, "1"}, {0, 2, 1, "0"}, {4, 3, 1, "1"}, {0, 0, 2, "1"}, {0, Value(), 1, "1"},
    };
    for (const Case& c : cases) {
        const qint64 parent = newTask("ANNA", {{"TASK_TITLE", "Parent"}, {"TASK_STATUS", c.parentStatus}});
        const qint64 child = newTask("ANNA", {{"TASK_TITLE", "Child"},
                                              {"TASK_STATUS", c.childStatus},
                                              {"PARENT_TASK_ID", parent},
                                              {"PARENT_TASK_RELATION", c.relation}});
        EXPECT_EQ(rows("ANNA", "select TASK_ENABLED from VIEW_USER_TASKS where TASK_ID = :T", {{"T", child}}),
                  QStringList{c.enabled})
            << c.parentStatus << " " << c.relation.toString().toStdString() << " " << c.childStatus;
    }
}

/// Only the task's assignee and creator write its activities, under their own name; an activity that names a new
/// assignee hands the task over in the same write, and again only when that name changes.
TEST_F(TaskRules, ActivitiesAreWrittenByTheTasksPeopleAndHandItOver)
{
    const qint64 task = newTask("ANNA", {{"TASK_TITLE", "Visit"}, {"TASK_STATUS", 1}, {"ASSIGNEE_ID", boris}});
    const QString add = "insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE, "
                        "NEW_ASSIGNEE) values (:T, 'PHONE', :E, :N, :A)";
    EXPECT_EQ(run("CLARA", add, {{"T", task}, {"E", clara}, {"N", "Not mine"}, {"A", clara}}), "NoPermissions");
    EXPECT_EQ(db("select count(*) from PM_TASK_ACTIVITY"), "0");
    EXPECT_EQ(db("select ASSIGNEE_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}), QString::number(boris));

    ASSERT_EQ(run("BORIS", add, {{"T", task}, {"E", anna}, {"N", "Hand back"}, {"A", anna}}), "");
    EXPECT_EQ(db("select EMPLOYEE_ID || '|' || ACTIVITY_STAGE from PM_TASK_ACTIVITY"), QString("%1|0").arg(boris));
    EXPECT_EQ(db("select ASSIGNEE_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}), QString::number(anna));

    // Boris no longer does the task nor made it: he sees neither it nor its activity, and changes nothing.
    EXPECT_EQ(rows("BORIS", "select count(*) from VIEW_PM_TASK_ACTIVITY"), QStringList{"0"});
    ASSERT_EQ(
        run("BORIS", "update VIEW_PM_TASK_ACTIVITY set ACTIVITY_RESULT = 'Mine' where TASK_ID = :T", {{"T", task}}),
        "");
    // Anna changes the result but not the new assignee: the task is not handed over again.
    ASSERT_EQ(run("ANNA",
                  "update VIEW_PM_TASK_ACTIVITY set ACTIVITY_RESULT = 'Done', ACTIVITY_STAGE = 1 "
                  "where TASK_ID = :T",
                  {{"T", task}}),
              "");
    ASSERT_EQ(
        run("ANNA", "update VIEW_USER_TASKS set ASSIGNEE_ID = :B where TASK_ID = :T", {{"B", boris}, {"T", task}}), "");
    ASSERT_EQ(run("ANNA", "update VIEW_PM_TASK_ACTIVITY set ACTIVITY_NOTE = 'Again' where TASK_ID = :T", {{"T", task}}),
              "");
    EXPECT_EQ(db("select ASSIGNEE_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}), QString::number(boris));
    EXPECT_EQ(rows("BORIS", "select ACTIVITY_RESULT, EMPLOYEE_NAME from VIEW_PM_TASK_ACTIVITY"),
              QStringList{"Done|ANNA"});
    // Clara sees all tasks, and reads the activity, but writes none.
    EXPECT_EQ(
        run("CLARA", "update VIEW_PM_TASK_ACTIVITY set ACTIVITY_RESULT = 'Hers' where TASK_ID = :T", {{"T", task}}),
        "NoPermissions");
    EXPECT_EQ(run("ANNA", "delete from VIEW_PM_TASK_ACTIVITY"), "IncorrectOperation");
}

/// A task's links are named to whoever sees the task, and to nobody else.
TEST_F(TaskRules, TheLinksOfATaskAreNamedToThoseWhoSeeIt)
{
    const qint64 task = newTask("ANNA", {{"TASK_TITLE", "Offer"}, {"TASK_STATUS", 1}});
    TestDatabase& db = services.database();
    db.execute(
        "insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME) values (7, 'AUD', 'Statutory audit')");
    db.execute("insert into PM_RESOURCE_GROUPS (GROUP_ID, GROUP_NAME) values (1, 'Rooms')");
    db.execute("insert into PM_RESOURCES (RESOURCE_ID, RESOURCE_CODE, RESOURCE_NAME, GROUP_ID) "
               "values (3, 'R1', 'Meeting room', 1)");
    db.execute("insert into PM_TASK_LINK_PRODUCT (TASK_ID, PRODUCT_ID) values (:T, 7)", {{"T", task}});
    db.execute("insert into PM_TASK_LINK_RESOURCE (TASK_ID, RESOURCE_ID) values (:T, 3)", {{"T", task}});
    for (const auto& [id, owner, isPrivate] : {std::tuple{5, anna, 0}, {6, clara, 1}, {8, clara, 0}}) {
        db.execute("insert into PM_EVENTS (EVENT_ID, EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH, "
                   "EVENT_IS_PRIVATE) values (:I, :E, 'Visit ' || :I, timestamp '2027-02-01 10:00', "
                   "timestamp '2027-02-01 11:00', :P)",
                   {{"I", id}, {"E", owner}, {"P", isPrivate}});
        db.execute("insert into PM_TASK_LINK_EVENT (TASK_ID, EVENT_ID) values (:T, :I)", {{"T", task}, {"I", id}});
    }
    const QString names = "select OBJECT_TYPE, OBJECT_ID, OBJECT_CODE, OBJECT_NAME from VIEW_PM_TASK_LINKS_NAMES "
                          "order by OBJECT_TYPE";
    EXPECT_THAT(rows("ANNA", names + ", OBJECT_ID"),
                ElementsAre("EVENT|5|2027-02-01|Visit 5", "EVENT|8|2027-02-01|Visit 8", "PRODUCT|7|AUD|Statutory audit",
                            "RESOURCE|3|R1|Meeting room"))
        << "Clara's private event is not named to Anna";
    EXPECT_TRUE(rows("BORIS", names).isEmpty());
    EXPECT_EQ(rows("CLARA", names).size(), 5) << "she sees all tasks, and her own private event";
    db.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", task}});
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_LINK_RESOURCE").toInt(), 0) << "the links go with the task";
}

/// The first of the permission codes in their order that the user holds at any level chooses his views.
TEST(TaskViews, TheFirstPermissionHeldChoosesTheUsersViews)
{
    TestServices services(TestServices::Embedded, TestServices::NotStarted);
    struct Case
    {
        const char* login;
        std::map<QString, TACLType> levels;
        const char* tasks;
        const char* engagementTasks;
    };
    const Case cases[] = {
        {"ALL",
         {{"PMTasks", aclWrite}, {"PMTasksOffice", aclWrite}, {"PMTasksAll", aclRead}},
         "VIEW_USER_TASKS_A",
         "VIEW_USER_TASKS_ENGAGEMENT_ALL"},
        {"DEPT",
         {{"PMTasks", aclWrite}, {"PMTasksDepartment", aclRead}},
         "VIEW_USER_TASKS_D",
         "VIEW_USER_TASKS_ENGAGEMENT_D"},
        {"OWN", {{"PMTasks", aclWrite}}, "VIEW_USER_TASKS", "VIEW_USER_TASKS_ENGAGEMENT"},
    };
    for (const Case& c : cases)
        services.addUser(c.login, c.levels);
    for (const Case& c : cases) {
        services.start(c.login);
        EXPECT_STREQ(TaskViewsOfUser().Tasks, c.tasks) << c.login;
        EXPECT_STREQ(TaskViewsOfUser().EngagementTasks, c.engagementTasks) << c.login;
        services.stop();
    }
}

// The first task permission held chooses the views that the user reads, but the changes go through the first that he
// holds at write: one who may read all tasks and write his own changed none of his own, as every change went through
// the wider view that he may only read, and the server refused it. A colleague's task that the wider view shows him
// stays refused, with the program's own words.
TEST_F(TaskRules, AWiderViewToReadLeavesTheChangesOfOnesOwnTasksToTheViewHeMayWrite)
{
    services.addUser("DORA", {{"PMTasks", aclWrite}, {"PMTasksAll", aclRead}});
    const qint64 own = newTask("DORA", {{"TASK_TITLE", "Mine"}, {"TASK_STATUS", int(tsOpen)}});
    const qint64 annas = newTask("ANNA", {{"TASK_TITLE", "Anna's"}, {"TASK_STATUS", int(tsOpen)}});
    RegisterTasks();
    services.start("DORA");
    ITasks& tasks = AuditApp->Get<ITasks>();
    EXPECT_EQ(tasks.UserTasksView(), "VIEW_USER_TASKS_A") << "he reads all of them";
    EXPECT_STREQ(TaskViewsToWrite().Tasks, "VIEW_USER_TASKS");
    EXPECT_EQ(tasks.UserTasksViewToWrite(), "VIEW_USER_TASKS");
    EXPECT_TRUE(tasks.MayWriteTasks());
    EXPECT_EQ(errorOf([&] { tasks.CheckCanEditTask(own); }), "no error");
    EXPECT_EQ(errorOf([&] { tasks.UpdateTaskStatus(own, tsInProgress); }), "no error");
    EXPECT_EQ(db("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", own}}), QString::number(tsInProgress));
    for (const auto& change : std::vector<std::function<void()>>{[&] { tasks.CheckCanEditTask(annas); },
                                                                 [&] { tasks.UpdateTaskStatus(annas, tsInProgress); }})
        EXPECT_THAT(errorOf(change), testing::HasSubstr("You cannot change another user's task"));
    EXPECT_EQ(db("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", annas}}), QString::number(tsOpen));
    services.stop();
}

// One who holds only the view of all tasks at write makes and changes tasks through it, and the server takes the
// change: the windows offered him none, as they asked for "PMTasks". Deleting a task and writing its activities stay
// with "PMTasks", by which the server grants them, and the windows offer them only with it.
TEST_F(TaskRules, OneWhoWritesOnlyTheViewOfAllTasksChangesThemThroughItAndDeletesNone)
{
    const qint64 elsa = services.addUser("ELSA", {{"PMTasksAll", aclWrite}});
    const qint64 annas = newTask("ANNA", {{"TASK_TITLE", "Anna's"}, {"TASK_STATUS", int(tsOpen)}});
    RegisterTasks();
    services.start("ELSA");
    ITasks& tasks = AuditApp->Get<ITasks>();
    EXPECT_EQ(tasks.UserTasksViewToWrite(), "VIEW_USER_TASKS_A");
    EXPECT_TRUE(MayChangeTasks());
    EXPECT_TRUE(tasks.MayWriteTasks());
    EXPECT_EQ(errorOf([&] { tasks.CheckCanEditTask(annas); }), "no error");
    EXPECT_EQ(errorOf([&] { tasks.UpdateTaskStatus(annas, tsInProgress); }), "no error");
    EXPECT_EQ(db("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", annas}}), QString::number(tsInProgress));
    EXPECT_FALSE(MayDeleteTasks());
    EXPECT_FALSE(MayWriteTaskActivities());
    EXPECT_THAT(errorOf([&] { tasks.DeleteTask(annas); }), testing::HasSubstr("no permission"));
    EXPECT_EQ(db("select count(*) from PM_TASKS where TASK_ID = :T", {{"T", annas}}), "1");
    // A task gone meanwhile is refused in the program's words, not with the public view's, which she may not read.
    db("delete from PM_TASKS where TASK_ID = :T", {{"T", annas}});
    for (const auto& change : std::vector<std::function<void()>>{[&] { tasks.CheckCanEditTask(annas); },
                                                                 [&] { tasks.UpdateTaskStatus(annas, tsComplete); },
                                                                 [&] { tasks.AssignTaskTo(annas, elsa); }})
        EXPECT_EQ(errorOf(change), "You cannot change another user's task");
    services.stop();
}

// The department's, the office's and both together show, beside one's own tasks, those of the people and the places
// of the holder's position; what the details window is offered on a task (PM_TASK_MAY_CHANGE) is what the server
// then takes through the program's own changes. Anna works in Audit in London and Boris in Tax in Leeds; Daisy sees
// Audit's tasks from Leeds, Oliver London's from Tax, Oda those of Audit in London, Tom Tax's, and Rita reads Audit's
// but writes only her own.
TEST_F(TaskRules, DepartmentAndOfficeViewsShowTheirPeoplesTasksAndOfferOnlyTheChangesTheServerTakes)
{
    TestDatabase& base = services.database();
    base.execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_ID, DEPARTMENT_NAME) values (1, 'Audit')");
    base.execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_ID, DEPARTMENT_NAME) values (2, 'Tax')");
    base.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (1, 'London')");
    base.execute("insert into ORGANISATION_OFFICES (OFFICE_ID, OFFICE_NAME) values (2, 'Leeds')");
    const auto placed = [&](qint64 employee, int department, int office) {
        base.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, DEPARTMENT_ID, OFFICE_ID, APPOINTED) "
                     "values (:E, :D, :O, date '2020-01-01')",
                     {{"E", employee}, {"D", department}, {"O", office}});
        return employee;
    };
    placed(anna, 1, 1);
    placed(boris, 2, 2);
    const struct
    {
        const char* login;
        const char* code;
        TACLType level;
        int department, office;
        const char* view;
        QStringList titles;
    } holders[] = {
        {"DAISY", "PMTasksDepartment", aclWrite, 1, 2, "VIEW_USER_TASKS_D", {"Audit file"}},
        {"OLIVER", "PMTasksOffice", aclWrite, 2, 1, "VIEW_USER_TASKS_O", {"Audit file", "London filing"}},
        {"ODA", "PMTasksOfficeDepart", aclWrite, 1, 1, "VIEW_USER_TASKS_OD", {"Audit file"}},
        {"TOM", "PMTasksDepartment", aclWrite, 2, 2, "VIEW_USER_TASKS_D", {"London filing", "Tax return"}},
        {"RITA", "PMTasksDepartment", aclRead, 1, 2, "VIEW_USER_TASKS_D", {"Audit file"}},
    };
    for (const auto& holder : holders)
        placed(services.addUser(holder.login, {{"PMTasks", aclWrite}, {holder.code, holder.level}}), holder.department,
               holder.office);
    const qint64 audit =
        newTask("ANNA", {{"TASK_TITLE", "Audit file"}, {"TASK_STATUS", int(tsOpen)}, {"ASSIGNEE_ID", anna}});
    const qint64 secret = newTask(
        "ANNA",
        {{"TASK_TITLE", "Private"}, {"TASK_STATUS", int(tsOpen)}, {"ASSIGNEE_ID", anna}, {"TASK_VISIBILITY", 2}});
    const qint64 tax = newTask(
        "ANNA",
        {{"TASK_TITLE", "Tax return"}, {"TASK_STATUS", int(tsOpen)}, {"ASSIGNEE_ID", boris}, {"DEPARTMENT_ID", 2}});
    const qint64 filing = newTask(
        "ANNA",
        {{"TASK_TITLE", "London filing"}, {"TASK_STATUS", int(tsOpen)}, {"ASSIGNEE_ID", boris}, {"OFFICE_ID", 1}});
    // Anna is no longer the creator of Boris's tasks: only their places and people choose who sees them.
    base.execute("update PM_TASKS set CREATOR_ID = :B where TASK_ID in (:T, :F)",
                 {{"B", boris}, {"T", tax}, {"F", filing}});
    for (const qint64 task : {audit, secret, tax, filing})
        base.execute("insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, ACTIVITY_NOTE) "
                     "values (:T, 'NOTE', (select TASK_TITLE from PM_TASKS where TASK_ID = :T))",
                     {{"T", task}});

    RegisterTasks();
    const std::map<qint64, QString> titles{
        {audit, "Audit file"}, {secret, "Private"}, {tax, "Tax return"}, {filing, "London filing"}};
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.login);
        const QString engagementView = QString(holder.view).replace("VIEW_USER_TASKS", "VIEW_USER_TASKS_ENGAGEMENT");
        for (const QString& view : {QString(holder.view), engagementView})
            EXPECT_EQ(rows(holder.login, "select TASK_TITLE from " + view + " order by TASK_TITLE"), holder.titles)
                << view.toStdString();
        EXPECT_EQ(rows(holder.login, "select ACTIVITY_NOTE from VIEW_PM_TASK_ACTIVITY order by ACTIVITY_NOTE"),
                  holder.titles)
            << "the activities of the tasks he sees";

        services.start(holder.login);
        ITasks& tasks = AuditApp->Get<ITasks>();
        QStringList offered, taken;
        for (const auto& [task, title] : titles) {
            const QStringList may = rows(holder.login,
                                         "select MAY_CHANGE_STATUS || MAY_TAKE_OVER from "
                                         "PM_TASK_MAY_CHANGE(:T)",
                                         {{"T", task}});
            if (may == QStringList{"11"})
                offered << title;
            else
                EXPECT_EQ(may, QStringList{"00"}) << title.toStdString();
            if (errorOf([&] { tasks.UpdateTaskStatus(task, tsWaiting); }) == "no error" &&
                db("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", task}}) == QString::number(tsWaiting))
                taken << title;
            base.execute("update PM_TASKS set TASK_STATUS = :S where TASK_ID = :T", {{"S", int(tsOpen)}, {"T", task}});
        }
        services.stop();
        offered.sort();
        taken.sort();
        EXPECT_EQ(offered, taken) << "offered what the server takes";
        EXPECT_EQ(taken, holder.level == aclWrite ? holder.titles : QStringList{}) << "through his view";
    }
}

/// Untouched settings show open tasks light red and completed ones light green; a system colour is the palette's, the
/// default one none; a copy takes every colour.
TEST(TaskColours, TheDefaultsAndTheStoredValuesGiveTheColoursShown)
{
    TTasksProperties settings;
    EXPECT_EQ(TaskColor(settings.GetStatusColors(tsOpen)), QColor(255, 213, 213));
    EXPECT_EQ(TaskColor(settings.GetStatusColors(tsComplete)), QColor(213, 255, 213));
    EXPECT_EQ(TaskColor(settings.GetPriorityColors(tpUrgent)), QColor(255, 213, 213));
    EXPECT_EQ(settings.GetPriorityColors(tpNone), 0) << "no priority has no colour of its own";
    EXPECT_EQ(TaskColor(settings.GetActivityStageColors(tasActive)), QApplication::palette().color(QPalette::Link));
    EXPECT_FALSE(TaskColor(settings.GetActivityStageColors(tasCompleted)).isValid());

    TTasksProperties changed;
    changed.SetStatusColors(tsWaiting, 255);
    changed.SetPriorityColors(tpNone, 255);
    settings.Assign(changed);
    EXPECT_EQ(TaskColor(settings.StatusColorWaiting), QColor(255, 0, 0));
    EXPECT_EQ(settings.GetPriorityColors(tpNone), 0);
    EXPECT_EQ(TaskStatusCommandCaption(tsInProgress), "Start");
    EXPECT_EQ(TaskStatusCommandCaption(tsOpen), "Stop");
}

/// A contact with only a mobile number gives that number alone; one with both gives both.
TEST(TaskAddressBook, APhoneTextHasTheNumbersThereAre)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {{"02 100", "", "02 100"},
                                                                       {"", "0888 100", "0888 100"},
                                                                       {"02 100", "0888 100", "02 100; 0888 100"},
                                                                       {"", "", ""}};
    for (const auto& [phone, mobile, text] : cases)
        EXPECT_EQ((TTaskContact{"Ann", "ann@example.com", phone, mobile}.PhoneText()), text) << phone << "/" << mobile;
}

} // namespace
} // namespace quenley::test
