#include "core/errors/server_exceptions.h"
#include "core/modules/work_management.h"
#include "platform/data/errors.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/work/activities/activity_edit_form.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/task_tiles/task_tiles.h"
#include "practice/work/tasks/task_edit_form.h"
#include "practice/work/tasks/tasks.h"
#include "practice/work/tasks/tasks_form.h"
#include "services/messaging/messaging_service.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/mail/mail_sink.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Anna, Boris and Clara on the private server, all ordinary logins with e-mail addresses. Anna and Boris work with
/// their own tasks and read clients; Clara sees all tasks. Anna sends through an account on the mail server on
/// loopback.
class TaskJourney : public testing::Test
{
protected:
    TaskJourney() : app(TestServices::Server, TestServices::NotStarted)
    {
        TestDatabase& db = app.database();
        db.execute("insert into CRM_CONTRACTOR_GROUPS (GROUP_ID, GROUP_NAME) values (1, 'Banks')");
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, GROUP_ID) values (11, 'Alpha', 1)");
        const std::map<QString, TACLType> worker{{"PMTasks", aclWrite}, {"Contractors", aclRead}};
        anna = app.addUser("ANNA", worker);
        boris = app.addUser("BORIS", worker);
        clara = app.addUser("CLARA", {{"PMTasks", aclWrite}, {"PMTasksAll", aclWrite}});
        for (const auto& [id, address] :
             {std::pair{anna, "anna@firm.example"}, {boris, "boris@firm.example"}, {clara, "clara@firm.example"}})
            db.execute("update EMPLOYEE set EMPLOYEE_EMAIL = :A where EMPLOYEE_ID = :E", {{"A", address}, {"E", id}});
    }

    /// Anna's account on the sink, through the procedure that the accounts page uses.
    void addAccount(int port)
    {
        addMailAccount({.port = port, .sender = "Anna", .address = "anna@firm.example", .login = "anna"});
    }

    /// An open task of the logged-on user's, given to the assignee through the view that the task list reads.
    static qint64 addOpenTask(const QString& title, qint64 assignee)
    {
        Transaction work(VelDM->cnVel);
        const qint64 task = work.scalar(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, "
                                                         "ASSIGNEE_ID) values (:T, 1, :B) returning TASK_ID"),
                                        {{"T", title}, {"B", assignee}})
                                .toInt64();
        work.commit();
        return task;
    }

    TestApp app;
    qint64 anna = 0, boris = 0, clara = 0;
};

/// From a client's pop-up menu Anna gives Boris a new task: it is open, it is Alpha's, and Boris alone is told by
/// e-mail; he finds it among his own in the task list.
TEST_F(TaskJourney, ANewTaskFromAClientGoesToTheColleagueAndShowsInHisList)
{
    MailSink sink;
    app.start("ANNA");
    addAccount(sink.port());

    auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver(clients.grGroups).select("GROUP_NAME", "Banks");
    ASSERT_TRUE(UiDriver::waitUntil([&] { return clients.ibdsMain.rowCount() == 1; }));
    GridDriver list(clients.dgMainGrid);
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "New task");
        EXPECT_FALSE(UiDriver::isShown(editor, "CONTRACTOR_ID")) << "the client is fixed";
        app.ui.type(editor, "TASK_TITLE", "Confirm the balances");
        app.ui.type(editor, "TASK_DURATION", "6");
        EXPECT_EQ(editor.DM.fbqTask.text("TASK_DURATION"), "6 h");
        editor.DM.fbqTask.set("ASSIGNEE_ID", boris);
        app.ui.screenshot(editor, "task_editor");
        app.ui.trigger(editor, "acSave");
    });
    list.rightClick(list.rowOf("CONTRACTOR_NAME", "Alpha"));
    app.ui.chooseFromMenu("New task");

    EXPECT_EQ(app.database().rows("select TASK_STATUS, CONTRACTOR_ID, CREATOR_ID, ASSIGNEE_ID, TASK_TITLE, "
                                  "TASK_DURATION, CREATEDBY from PM_TASKS"),
              QStringList{QString("1|11|%1|%2|Confirm the balances|6|ANNA").arg(anna).arg(boris)});
    ASSERT_TRUE(sink.waitFor(1));
    const QByteArrayList mail = sink.messages();
    ASSERT_EQ(mail.size(), 1);
    EXPECT_THAT(mail.front().toStdString(), HasSubstr("X-Envelope-To: boris@firm.example"));
    EXPECT_THAT(mail.front().toStdString(), HasSubstr("New task: Confirm the balances"));
    EXPECT_THAT(mail.front().left(mail.front().indexOf('\n')).toStdString(), testing::Not(HasSubstr("anna")))
        << "the one who saved it is not told";

    app.restart("BORIS");
    auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
    EXPECT_EQ(tasks.Filter(), TPMTasksForm::tfOwn);
    EXPECT_FALSE(UiDriver::action(tasks, "acTasksAll").isVisible()) << "without the permission";
    EXPECT_EQ(GridDriver(tasks.dgMainGrid).rows({"TASK_TITLE", "CONTRACTOR_NAME", "ASSIGNEE_NAME"}),
              QStringList{"Confirm the balances|Alpha|BORIS"});
    app.ui.screenshot(app.mainWindow(), "tasks_list");
}

/// A planned task tells nobody. Saved again as open by Boris, who does it, it tells Anna, who made it, that it was
/// updated, and not him; when the one who saves both made and does it, nobody is told.
TEST_F(TaskJourney, OnlyTheOthersAreToldOfAChangedTaskAndNobodyOfAPlannedOne)
{
    MailSink sink;
    app.start("ANNA");
    addAccount(sink.port());
    const qint64 planned = [&] {
        std::optional<qint64> saved;
        app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
            app.ui.type(editor, "TASK_TITLE", "Plan the visit");
            editor.DM.fbqTask.set("TASK_STATUS", int(tsPlanned));
            editor.DM.fbqTask.set("ASSIGNEE_ID", boris);
            app.ui.trigger(editor, "acSave");
        });
        saved = AuditApp->Get<ITasks>().NewTask();
        return saved.value_or(-1);
    }();
    ASSERT_GT(planned, 0);
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        editor.DM.fbqTask.set("ASSIGNEE_ID", anna);
        app.ui.type(editor, "TASK_TITLE", "Mine alone");
        app.ui.trigger(editor, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITasks>().NewTask());
    EXPECT_FALSE(sink.waitFor(1, 2)) << "neither the planned task nor one of her own tells anybody";

    // Boris needs an account of his own to send from.
    app.restart("BORIS");
    addMailAccount({.port = sink.port(), .sender = "Boris", .address = "boris@firm.example", .login = "boris"});
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit task");
        editor.DM.fbqTask.set("TASK_STATUS", int(tsOpen));
        app.ui.trigger(editor, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITasks>().EditTask(planned));
    ASSERT_TRUE(sink.waitFor(1));
    const QByteArrayList mail = sink.messages();
    ASSERT_EQ(mail.size(), 1);
    EXPECT_THAT(mail.front().toStdString(), HasSubstr("X-Envelope-To: anna@firm.example"));
    EXPECT_THAT(mail.front().toStdString(), HasSubstr("Task updated: Plan the visit"));
}

/// A notice that the mail server refuses at the save is not lost: it waits in Anna's queue with the server's reason,
/// and goes out from there once she puts it back in line and the server takes it.
TEST_F(TaskJourney, ANoticeThatTheMailServerRefusesWaitsInTheQueueAndGoesOutFromThere)
{
    MailSink refusing({.refuse = "boris"});
    app.start("ANNA");
    addAccount(refusing.port());
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        app.ui.type(editor, "TASK_TITLE", "Count the stock");
        editor.DM.fbqTask.set("ASSIGNEE_ID", boris);
        app.ui.trigger(editor, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITasks>().NewTask());
    EXPECT_EQ(refusing.refused(), QStringList{"boris@firm.example"});
    TestDatabase& db = app.database();
    const QStringList queued =
        db.rows("select EMAIL_TO, EMAIL_SUBJECT, iif(EMAIL_ERROR > '', 'refused', 'no reason') from "
                "MESSAGE_EMAIL_QUEUE");
    EXPECT_EQ(queued, QStringList{"boris@firm.example|New task: Count the stock|refused"});

    MailSink taking;
    db.execute("update MESSAGE_ACCOUNTS set ACCOUNT_SERVER_SMTP_PORT = :P", {{"P", taking.port()}});
    // Anna puts it back in line, as the queue window's Requeue does, and sends the queue.
    Transaction requeue(VelDM->cnVel);
    requeue.execute(SqlText::dynamic("update VIEW_USER_MESSAGE_EMAIL_QUEUE set EMAIL_ERROR = null"));
    requeue.commit();
    EXPECT_EQ(VelMessaging().SendQueuedMessages().Sent, 1);
    ASSERT_TRUE(taking.waitFor(1));
    EXPECT_THAT(taking.messages().front().toStdString(), HasSubstr("X-Envelope-To: boris@firm.example"));
    EXPECT_EQ(db.scalar("select count(*) from MESSAGE_EMAIL_QUEUE").toInt(), 0);
    EXPECT_EQ(db.rows("select EMAIL_TO, EMAIL_SUBJECT from MESSAGE_EMAIL_SENT"),
              QStringList{"boris@firm.example|New task: Count the stock"});
}

// A task opened for editing and closed as it was asks nothing; one with a new title asks whether to apply the
// updates, and No keeps the stored title. A new task asks even while blank, as every new record does.
TEST_F(TaskJourney, ATaskLeftAsItWasClosesUnaskedAndAChangedOneAsks)
{
    app.start("ANNA");
    const qint64 task = addOpenTask("Count the cash", boris);
    ITasks& tasks = AuditApp->Get<ITasks>();
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) { editor.close(); });
    EXPECT_FALSE(tasks.EditTask(task));
    app.ui.verify();
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        app.ui.type(editor, "TASK_TITLE", "Count the petty cash");
        app.ui.expectMessage("Apply updates?", "No");
        editor.close();
    });
    EXPECT_FALSE(tasks.EditTask(task));
    app.ui.verify();
    // A new task is no change until something is typed into it.
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) { editor.close(); });
    EXPECT_FALSE(tasks.NewTask());
    app.ui.verify();
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        app.ui.type(editor, "TASK_TITLE", "Count the petty cash");
        app.ui.expectMessage("Apply updates?", "No");
        editor.close();
    });
    EXPECT_FALSE(tasks.NewTask());
    app.ui.verify();
    EXPECT_EQ(app.database().rows("select TASK_TITLE from PM_TASKS"), QStringList{"Count the cash"});
}

/// Boris starts Anna's task, makes it wait, completes it and reopens it through the task module: four rows of history,
/// the completer cleared, the day it was finished kept. A task he does not see is refused, not passed over.
TEST_F(TaskJourney, StatusCommandsLeaveTheirHistory)
{
    app.start("ANNA");
    ITasks& tasks = AuditApp->Get<ITasks>();
    EXPECT_EQ(tasks.UserTasksView(), "VIEW_USER_TASKS");
    const qint64 task = addOpenTask("Inventory count", boris);
    Transaction work(VelDM->cnVel);
    const qint64 secret = work.scalar(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, "
                                                       "TASK_VISIBILITY) values ('Mine', 1, 2) returning TASK_ID"))
                              .toInt64();
    work.commit();

    app.restart("BORIS");
    ITasks& his = AuditApp->Get<ITasks>();
    for (const TTaskStatus status : {tsInProgress, tsWaiting, tsComplete, tsOpen})
        his.UpdateTaskStatus(task, status);
    EXPECT_THAT(app.database().rows("select OLD_STATUS, NEW_STATUS from PM_TASK_STATUS_CHANGE order by CHANGE_ID"),
                ElementsAre("1|2", "2|4", "4|3", "3|1"));
    EXPECT_EQ(app.database().rows("select TASK_STATUS, COMPLETED_BY, "
                                  "abs(datediff(second from ACTUAL_FINISH to current_timestamp)) < 600 from PM_TASKS "
                                  "where TASK_ID = :T",
                                  {{"T", task}}),
              QStringList{"1|<null>|1"});
    EXPECT_THAT(errorOf([&] { his.UpdateTaskStatus(secret, tsComplete); }),
                HasSubstr("You cannot change another user's task"));
    EXPECT_THAT(errorOf([&] { his.CheckCanEditTask(secret); }), HasSubstr("You cannot change another user's task"));
    EXPECT_EQ(app.database().scalar("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", secret}}), 1);
}

/// The details window stores each command at once: the list of tasks, the dashboard's "My tasks" and its "My task
/// activities" that opened it read the task again as it closes, the same row in focus, so that none shows a status the
/// task no longer has; the list keeps an edited task in focus too.
TEST_F(TaskJourney, TheListsShowWhatTheDetailsWindowChanged)
{
    app.start("BORIS");
    const qint64 task = addOpenTask("Inventory count", boris);
    addOpenTask("Bank letter", boris);
    // Opens the details of the row whose column holds the value, runs the command there and closes the window; the
    // list stays on the row.
    const auto moveAlong = [&](auto& owner, GridDriver& grid, const char* column, const char* value,
                               const char* details, const char* command) {
        grid.select(column, value);
        app.ui.expectDialog<TTasksDetailsForm>([this, command](TTasksDetailsForm& window) {
            app.ui.trigger(window, command);
            app.ui.trigger(window, "acClose");
        });
        app.ui.trigger(owner, details);
        EXPECT_EQ(grid.current(column), value);
    };

    auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
    GridDriver list(tasks.dgMainGrid);
    moveAlong(tasks, list, "TASK_TITLE", "Inventory count", "acTaskDetails", "acStart");
    EXPECT_EQ(list.rows({"TASK_TITLE", "TASK_STATUS"}),
              (QStringList{"Bank letter|Open", "Inventory count|In progress"}));
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) { app.ui.trigger(editor, "acSave"); });
    app.ui.trigger(tasks, "acEditTask");
    EXPECT_EQ(list.current("TASK_TITLE"), "Inventory count") << "saved, the task stays current";

    TInstance<TAuditDashboardTasksFrame> tile;
    tile.show();
    GridDriver mine(tile.tvTasks);
    moveAlong(tile, mine, "TASK_TITLE", "Inventory count", "acTasksDetails", "acWait");
    EXPECT_EQ(mine.rows({"TASK_TITLE", "TASK_STATUS"}), (QStringList{"Bank letter|Open", "Inventory count|Waiting"}));
    EXPECT_EQ(app.database().scalar("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", task}}), 4);

    Transaction note(VelDM->cnVel);
    for (const char* text : {"Counted the stock", "Counted the tools"})
        note.execute(SqlText::dynamic("insert into VIEW_PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, ACTIVITY_NOTE) "
                                      "values (:T, 'NOTE', :N)"),
                     {{"T", task}, {"N", text}});
    note.commit();
    TInstance<TAuditDashboardTaskActivitiesFrame> done;
    done.show();
    GridDriver activities(done.tvActivities);
    moveAlong(done, activities, "ACTIVITY_NOTE", "Counted the stock", "acActivitiesTaskDetails", "acDeferred");
    EXPECT_EQ(activities.rows({"ACTIVITY_NOTE", "TASK_STATUS"}),
              (QStringList{"[Stage: Active]", "Counted the tools|Deferred", "Counted the stock|Deferred"}));
}

/// The commands that change a task, in the task list, its details window and the dashboard's "My tasks", are offered
/// only to whom the server lets make the change: a user who only reads tasks may look at his tasks, open them and
/// their activities, and nothing more; one who writes them gets every command.
TEST_F(TaskJourney, AReaderIsOfferedNoCommandThatTheServerRefusesHimAndAWriterIsOfferedThemAll)
{
    const qint64 dora = app.addUser("DORA", {{"PMTasks", aclRead}, {"Contractors", aclRead}});
    const qint64 eric = app.addUser("ERIC", {{"PMTasks", aclWrite}, {"Contractors", aclRead}});
    for (const auto& [login, user, writes] : {std::tuple{"DORA", dora, false}, {"ERIC", eric, true}}) {
        SCOPED_TRACE(login);
        TestDatabase& db = app.database();
        db.execute("delete from PM_TASKS");
        // One he made for Anna, to be taken over, and one given to him, with an active activity.
        db.execute("insert into PM_TASKS (TASK_ID, TASK_TITLE, TASK_STATUS, CREATOR_ID, ASSIGNEE_ID) values "
                   "(1, 'Bank letter', 1, :U, :A)",
                   {{"U", user}, {"A", anna}});
        db.execute("insert into PM_TASKS (TASK_ID, TASK_TITLE, TASK_STATUS, CREATOR_ID, ASSIGNEE_ID) values "
                   "(2, 'Stock count', 1, :A, :U)",
                   {{"U", user}, {"A", anna}});
        db.execute("insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE, ACTIVITY_STAGE) "
                   "values (2, 'NOTE', :U, 'Count the tools', 0)",
                   {{"U", user}});
        app.restart(login);
        const auto offered = [](QObject& owner, std::initializer_list<const char*> commands) {
            QStringList enabled;
            for (const char* command : commands)
                if (UiDriver::isEnabled(owner, command))
                    enabled << command;
            return enabled;
        };

        auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
        GridDriver list(tasks.dgMainGrid);
        list.select("TASK_TITLE", "Bank letter");
        const QStringList listed = offered(tasks, {"acNewTask", "acEditTask", "acTaskDetails", "acDeleteTask"});
        EXPECT_EQ(listed, (writes ? QStringList{"acNewTask", "acEditTask", "acTaskDetails", "acDeleteTask"}
                                  : QStringList{"acTaskDetails"}));

        const QStringList statuses{"acAssignToMe", "acEdit",       "acStart",   "acDeferred",
                                   "acWait",       "acCancelTask", "acComplete"};
        app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
            EXPECT_EQ(offered(details, {"acAssignToMe", "acEdit", "acStart", "acReopen", "acDeferred", "acWait",
                                        "acCancelTask", "acComplete", "acClose"}),
                      (writes ? statuses + QStringList{"acClose"} : QStringList{"acClose"}));
            app.ui.trigger(details, "acClose");
        });
        app.ui.trigger(tasks, "acTaskDetails");
        list.select("TASK_TITLE", "Stock count");
        app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
            EXPECT_EQ(offered(details, {"acActivityAdd", "acActivityEdit", "acActivityDetails", "acStart"}),
                      (writes ? QStringList{"acActivityAdd", "acActivityEdit", "acActivityDetails", "acStart"}
                              : QStringList{"acActivityDetails"}));
            // His own active activity opens to be looked at, not to be changed.
            if (!writes) {
                app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& activity) {
                    EXPECT_TRUE(activity.ReadOnly);
                    app.ui.trigger(activity, "acClose");
                });
                app.ui.trigger(details, "acActivityDefault");
            }
            app.ui.trigger(details, "acClose");
        });
        app.ui.trigger(tasks, "acTaskDetails");

        TInstance<TAuditDashboardTasksFrame> tile;
        tile.show();
        GridDriver(tile.tvTasks).select("TASK_TITLE", "Stock count");
        EXPECT_EQ(offered(tile, {"acTasksNew", "acTasksEdit", "acTasksDetails", "acTasksDelete"}),
                  (writes ? QStringList{"acTasksNew", "acTasksEdit", "acTasksDetails", "acTasksDelete"}
                          : QStringList{"acTasksDetails"}));
        TInstance<TAuditDashboardTaskActivitiesFrame> done;
        done.show();
        EXPECT_EQ(
            offered(done, {"acActivitiesEdit", "acActivitiesDetails"}),
            (writes ? QStringList{"acActivitiesEdit", "acActivitiesDetails"} : QStringList{"acActivitiesDetails"}));
        tasks.close();
    }
}

/// The details of a completed task offer to reopen it, not to complete it again, which would change nothing; an open
/// one the other way round.
TEST_F(TaskJourney, TheDetailsOfferOnlyTheStatusCommandsThatChangeTheTask)
{
    app.start("BORIS");
    ITasks& tasks = AuditApp->Get<ITasks>();
    const qint64 done = addOpenTask("Inventory count", boris);
    tasks.UpdateTaskStatus(done, tsComplete);
    const qint64 open = addOpenTask("Bank letter", boris);
    QStringList offered;
    for (const auto& [title, task] : {std::pair{"Inventory count", done}, std::pair{"Bank letter", open}}) {
        app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& window) {
            UiDriver::settle();
            offered << QString("%1: complete %2, reopen %3")
                           .arg(title)
                           .arg(window.acComplete.isEnabled())
                           .arg(window.acReopen.isEnabled());
            app.ui.trigger(window, "acClose");
        });
        tasks.TaskDetails(task);
    }
    EXPECT_EQ(offered, (QStringList{"Inventory count: complete 0, reopen 1", "Bank letter: complete 1, reopen 0"}));
}

/// Clara sees all tasks but Anna's private one, and may not delete Anna's: the list says so and keeps them both.
/// A due date before the start gets its message in the editor, which stays open with the edits and stores nothing.
TEST_F(TaskJourney, TheColleagueNeitherDeletesNorSeesAPrivateTaskAndABadPeriodIsRefused)
{
    app.start("ANNA");
    Transaction work(VelDM->cnVel);
    for (const auto& [title, visibility] : {std::pair{"Shared", 0}, {"Private", 2}})
        work.execute(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, TASK_VISIBILITY) "
                                      "values (:T, 1, :V)"),
                     {{"T", title}, {"V", visibility}});
    work.commit();

    app.restart("CLARA");
    EXPECT_EQ(AuditApp->Get<ITasks>().UserTasksView(), "VIEW_USER_TASKS_A");
    auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
    EXPECT_TRUE(GridDriver(tasks.dgMainGrid).rows({"TASK_TITLE"}).isEmpty()) << "none of them is hers";
    app.ui.trigger(tasks, "acTasksAll");
    GridDriver all(tasks.dgMainGrid);
    ASSERT_EQ(all.rows({"TASK_TITLE"}), QStringList{"Shared"});
    app.ui.expectMessage("Delete selected records?", "Yes");
    app.ui.expectError("PMTasksCannonChangeAnotherPersonTask");
    app.ui.trigger(tasks, "acDeleteTask");
    EXPECT_EQ(app.database().scalar("select count(*) from PM_TASKS"), 2);

    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        app.ui.type(editor, "TASK_TITLE", "Year end");
        editor.DM.fbqTask.set("START_DATE", QDate(2027, 1, 10));
        editor.DM.fbqTask.set("DUE_DATE", QDate(2027, 1, 5));
        app.ui.expectError("PMTaskDueBeforeStart");
        app.ui.trigger(editor, "acSave");
        EXPECT_TRUE(editor.isVisible()) << "the window stays with the edits";
        EXPECT_EQ(editor.DM.fbqTask["TASK_TITLE"], "Year end");
        app.ui.trigger(editor, "acCancel");
    });
    app.ui.trigger(tasks, "acNewTask");
    EXPECT_EQ(app.database().scalar("select count(*) from PM_TASKS"), 2);
    // The user reads the server's refusals in words.
    for (const auto& [sql, message] :
         {std::pair{"insert into VIEW_USER_TASKS (START_DATE, DUE_DATE) values (date '2027-01-10', date '2027-01-05')",
                    "The due date cannot be before the start date."},
          {"execute procedure DELETE_PM_TASKS :T", "You cannot change another user's task"}}) {
        try {
            Transaction attempt(VelDM->cnVel);
            const Value shared = app.database().scalar("select TASK_ID from PM_TASKS where TASK_TITLE = 'Shared'");
            attempt.execute(SqlText::dynamic(sql), QString(sql).contains(":T") ? Params{{"T", shared}} : Params{});
            ADD_FAILURE() << sql;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), message);
        }
    }
}

/// Delete leaves the focus on the task that takes the deleted one's place as the list shows it, sorted by its dates and
/// without the finished tasks, so that a second Delete takes that task and never one the list does not show.
TEST_F(TaskJourney, DeleteLeavesTheFocusOnTheTaskShownInTheDeletedOnesPlace)
{
    app.start("ANNA");
    Transaction work(VelDM->cnVel);
    for (const auto& [title, status, due] : {std::tuple{"C", 1, QDate(2027, 1, 3)},
                                             {"B", 1, QDate(2027, 1, 2)},
                                             {"Done", 3, QDate(2027, 1, 2)},
                                             {"A", 1, QDate(2027, 1, 1)}})
        work.execute(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, START_DATE, DUE_DATE) "
                                      "values (:T, :S, :D, :D)"),
                     {{"T", title}, {"S", status}, {"D", due}});
    work.commit();
    app.restart("ANNA");
    auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
    GridDriver list(tasks.dgMainGrid);
    ASSERT_EQ(list.rows({"TASK_TITLE"}), QStringList({"A", "B", "C"}));
    list.select("TASK_TITLE", "B");
    app.ui.expectMessage("Delete selected records?", "Yes");
    app.ui.trigger(tasks, "acDeleteTask");
    EXPECT_EQ(list.rows({"TASK_TITLE"}), QStringList({"A", "C"}));
    EXPECT_EQ(tasks.ibdsMain["TASK_TITLE"], "C") << "the same place";
    app.ui.expectMessage("Delete selected records?", "Yes");
    app.ui.trigger(tasks, "acDeleteTask");
    EXPECT_EQ(app.database().rows("select TASK_TITLE from PM_TASKS order by TASK_TITLE"), QStringList({"A", "Done"}));
}

/// The dashboard's task tiles leave the focus, after Delete, among the tasks as they show them: "My tasks" on the first
/// task it shows, never on one its filters hide, and the engagement leader's list, grouped by client and engagement, on
/// the task shown in the deleted one's place, or on the new last one; so that a second Delete takes a task in sight.
TEST_F(TaskJourney, TheTilesDeleteLeavesTheFocusOnATaskTheyShow)
{
    TestDatabase& db = app.database();
    const qint64 leo = app.addUser("LEO", {{"PMTasks", aclWrite}, {"Audits", aclRead}, {"Contractors", aclRead}});
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (12, 'Beta')");
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_SCHEDULE_TASK_GUARD inactive");
    db.admin().defaultTransaction().commit();
    // Read by their due dates, shown grouped: Alpha's X1, X2, then Beta's B1. "Finished" is completed and hidden.
    std::map<int, Value> audits;
    for (const auto& [client, name] : {std::pair{11, "Alpha 2026"}, {12, "Beta 2026"}}) {
        audits[client] =
            insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", name}, {"CONTRACTOR_ID", client}, {"AUDIT_TEAM_LEADER", leo}},
                      "AUDIT_ID");
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", audits[client]}, {"E", leo}});
    }
    for (const auto& [client, title, status, due] : {std::tuple{11, "X1", 1, QDate(2027, 1, 2)},
                                                     {12, "B1", 1, QDate(2027, 1, 1)},
                                                     {11, "X2", 1, QDate(2027, 1, 3)},
                                                     {11, "Finished", 3, QDate(2026, 12, 1)}}) {
        const Value task = insertRow(db, "PM_TASKS",
                                     {{"TASK_TITLE", title},
                                      {"TASK_STATUS", status},
                                      {"CREATOR_ID", leo},
                                      {"ASSIGNEE_ID", leo},
                                      {"CONTRACTOR_ID", client},
                                      {"START_DATE", due},
                                      {"DUE_DATE", due}},
                                     "TASK_ID");
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID) values (:T, :A)",
                   {{"T", task}, {"A", audits[client]}});
    }
    app.start("LEO");

    TInstance<TAuditDashboardEngagementTasksFrame> leader;
    leader.show();
    GridDriver led(leader.tvTasks);
    ASSERT_EQ(led.rows({"TASK_TITLE"}), QStringList({"[Client: Alpha]", "[Engagement: Alpha 2026]", "X1", "X2",
                                                     "[Client: Beta]", "[Engagement: Beta 2026]", "B1"}));
    // The last of Alpha's: Beta's takes its place.
    led.select("TASK_TITLE", "X2");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(leader, "acLeaderDeleteTask");
    EXPECT_EQ(leader.qryTasks["TASK_TITLE"], "B1") << "the task shown in the deleted one's place";
    // The last shown: the new last one.
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(leader, "acLeaderDeleteTask");
    EXPECT_EQ(leader.qryTasks["TASK_TITLE"], "X1") << "the new last task";

    TInstance<TAuditDashboardTasksFrame> mine;
    mine.show();
    GridDriver listed(mine.tvTasks);
    ASSERT_EQ(listed.rows({"TASK_TITLE"}), QStringList({"X1"}));
    EXPECT_EQ(mine.qryTasks["TASK_TITLE"], "X1") << "the first task shown on opening";
    db.execute("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, CREATOR_ID, ASSIGNEE_ID, START_DATE, DUE_DATE) "
               "values ('X3', 1, :L, :L, '2027-01-05', '2027-01-05')",
               {{"L", leo}});
    app.ui.trigger(mine, "acTasksRefresh");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(mine, "acTasksDelete");
    ASSERT_EQ(listed.rows({"TASK_TITLE"}), QStringList({"X3"}));
    EXPECT_EQ(mine.qryTasks["TASK_TITLE"], "X3") << "the first task shown, not the finished one read first";
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(mine, "acTasksDelete");
    EXPECT_EQ(db.rows("select TASK_TITLE from PM_TASKS order by TASK_TITLE"), QStringList({"Finished"}));
}

/// A task of an engagement's plan takes a change only from whoever created it or does it, through whatever view it is
/// written; the list, "My tasks" and the leader's tasks offered Edit on Boris's plan task to Leo, who leads the
/// engagement and completed it, and to Clara, who writes all tasks, and the editor then refused to open. Each still
/// edits his own task, planned or not, and Clara a colleague's task of no plan.
TEST_F(TaskJourney, EditIsOfferedOnATaskOfAPlanOnlyToWhoCreatedItOrDoesIt)
{
    TestDatabase& db = app.database();
    const qint64 leo = app.addUser("LEO", {{"PMTasks", aclWrite}, {"Audits", aclRead}});
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_SCHEDULE_TASK_GUARD inactive");
    db.admin().defaultTransaction().commit();
    const Value audit =
        insertRow(db, "AUDIT_AUDITS", {{"AUDIT_NAME", "Alpha 2026"}, {"CONTRACTOR_ID", 11}, {"AUDIT_TEAM_LEADER", leo}},
                  "AUDIT_ID");
    for (const qint64 member : {leo, boris})
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", audit}, {"E", member}});
    const auto task = [&](const char* title, qint64 whose, bool planned, const Value& completedBy = {}) {
        const Value id = insertRow(db, "PM_TASKS",
                                   {{"TASK_TITLE", title},
                                    {"TASK_STATUS", completedBy.isNull() ? 1 : 2},
                                    {"CREATOR_ID", whose},
                                    {"ASSIGNEE_ID", whose},
                                    {"COMPLETED_BY", completedBy},
                                    {"START_DATE", QDate(2027, 1, 1)},
                                    {"DUE_DATE", QDate(2027, 1, 1)}},
                                   "TASK_ID");
        if (planned)
            db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID) values (:T, :A)",
                       {{"T", id}, {"A", audit}});
    };
    task("Leo's count", leo, true);
    task("Leo's letter", leo, false);
    // Boris's task of the plan, which Leo once completed (and so finds among his own) and reopened to in progress.
    task("Boris's count", boris, true, leo);
    task("Boris's letter", boris, false);

    const auto idOf = [&](const char* title) {
        return db.scalar("select TASK_ID from PM_TASKS where TASK_TITLE = :T", {{"T", title}}).toInt64();
    };
    // The tasks that a list shows, each "title:Edit" where it offers Edit, in the order of their titles.
    const auto offered = [&](QWidget& owner, DataGrid& grid, const char* command) {
        GridDriver driver(grid);
        QStringList titles;
        for (const QString& title : driver.rows({"TASK_TITLE"})) {
            if (title.startsWith('['))
                continue;
            driver.select("TASK_TITLE", title);
            UiDriver::settle();
            titles << (UiDriver::isEnabled(owner, command) ? title + ":Edit" : title);
        }
        titles.sort();
        return titles;
    };
    app.start("LEO");
    {
        auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
        EXPECT_EQ(offered(tasks, tasks.dgMainGrid, "acEditTask"),
                  QStringList({"Boris's count", "Leo's count:Edit", "Leo's letter:Edit"}));
        tasks.close();
        TInstance<TAuditDashboardTasksFrame> mine;
        mine.show();
        EXPECT_EQ(offered(mine, mine.tvTasks, "acTasksEdit"),
                  QStringList({"Boris's count", "Leo's count:Edit", "Leo's letter:Edit"}));
        TInstance<TAuditDashboardEngagementTasksFrame> led;
        led.show();
        EXPECT_EQ(offered(led, led.tvTasks, "acLeaderEditTask"), QStringList({"Boris's count", "Leo's count:Edit"}));
    }
    EXPECT_EQ(errorOf([&] { AuditApp->Get<ITasks>().EditTask(idOf("Boris's count")); }),
              "You cannot change another user's task");

    app.restart("CLARA");
    auto& tasks = app.open<TAuditTasksForm>("acWMTasksShowEdit");
    app.ui.trigger(tasks, "acTasksAll");
    EXPECT_EQ(offered(tasks, tasks.dgMainGrid, "acEditTask"),
              QStringList({"Boris's count", "Boris's letter:Edit", "Leo's count", "Leo's letter:Edit"}));
    EXPECT_EQ(errorOf([&] { AuditApp->Get<ITasks>().EditTask(idOf("Boris's count")); }),
              "You cannot change another user's task");

    // Once the engagement is completed Leo's own task of its plan is his to change no more, and he is told why: he was
    // told it was another user's.
    tasks.close();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", audit}});
    app.restart("LEO");
    EXPECT_EQ(errorOf([&] { AuditApp->Get<ITasks>().EditTask(idOf("Leo's count")); }), "The audit is completed.");
}

} // namespace
} // namespace quenley::test
