#include "core/database/vel_dm.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/contractors.h"
#include "core/modules/work_management.h"
#include "core/types/captions.h"
#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/client_work/events_tab.h"
#include "practice/crm/client_work/task_tabs.h"
#include "practice/work/activities/activity_edit_form.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/tasks/task_edit_form.h"
#include "support/app/client_tabs.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "util/templates/mustache.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Acme (1) and Brill (2); ANNA and BOB work with tasks and events. Acme's engagement plans BOB's task that carries
/// Brill, which ANNA, on its team and reading it, reviews, and ANNA's own that carries no client.
struct TClientWork
{
    explicit TClientWork(TestApp& app) : db(app.database())
    {
        AddSampleClients(db);
        const std::map<QString, TACLType> rights{
            {"Contractors", aclRead}, {"ContractorsTasks", aclRead}, {"PMTasks", aclWrite}, {"PMEvents", aclWrite}};
        anna = app.addUser("ANNA", rights);
        bob = app.addUser("BOB", rights);
        app.addUser("CLERK", {{"Contractors", aclRead}});
        reader = app.addUser("READER", {{"Contractors", aclRead}, {"ContractorsTasks", aclRead}, {"PMTasks", aclRead}});
        task(1, "Own call", anna, anna, 1);
        task(2, "Bob's visit", bob, bob, 1);
        task(3, "Bob's private note", bob, bob, 1, 0, 1, 2);
        task(4, "Done letter", anna, anna, 1, 0, 3);
        task(5, "Open issue", bob, bob, 1, 1);
        task(6, "Cancelled issue", bob, bob, 1, 1, 6);
        task(7, "Completed issue", bob, bob, 1, 1, 3);
        task(8, "Brill's books", bob, bob, 2);
        task(9, "Stock count", bob, bob, 2);
        task(10, "Inventory", anna, anna, 0);
        // Tasks that the windows add draw their keys after these.
        db.execute("alter sequence GEN_PM_TASKS_TASK_ID restart with 100");
        // The plan is written by the engagement's team, which the administrator leads; ANNA reads the engagement.
        const Value audit = addBareEngagement(
            db, addSampleMethodology(),
            {{"CONTRACTOR_ID", 1}, {"AUDIT_SHIF", "AC-2026"}, {"AUDIT_NAME", "Annual audit"}, {"AUDIT_IS_PLANNED", 0}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", audit}, {"E", anna}});
        db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, "
                   ":E, 2, 0, 1)",
                   {{"A", audit}, {"E", anna}});
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) values (9, :A, :E, 4)",
                   {{"A", audit}, {"E", anna}});
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (10, :A, 5)",
                   {{"A", audit}});
    }

    void task(int id, const QString& title, qint64 creator, qint64 assignee, int client, int type = 0, int status = 1,
              int visibility = 0)
    {
        db.execute("insert into PM_TASKS (TASK_ID, TASK_TITLE, CREATOR_ID, ASSIGNEE_ID, CONTRACTOR_ID, TASK_TYPE, "
                   "TASK_STATUS, TASK_VISIBILITY, START_DATE, DUE_DATE) values (:ID, :T, :C, :A, :K, :TYPE, :S, :V, "
                   ":START, :DUE)",
                   {{"ID", id},
                    {"T", title},
                    {"C", creator},
                    {"A", assignee},
                    {"K", client ? Value(client) : Value()},
                    {"TYPE", type},
                    {"S", status},
                    {"V", visibility},
                    {"START", QDate(2026, 3, id)},
                    {"DUE", QDate(2026, 4, id)}});
    }

    TestDatabase& db;
    qint64 anna = -1, bob = -1, reader = -1;
};

QStringList Titles(DataGrid& grid)
{
    return GridDriver(grid).rows({"TASK_TITLE"});
}

// The three task lists of a client: those the user takes part in, all but others' private ones, and the issues; a task
// planned under the client's engagement belongs to the client whatever client it carries. Done tasks wait behind the
// filter, as do completed issues, while cancelled issues stay in sight.
TEST(ClientTasks, TheTaskTabsListTheClientsTasksAsTheUserTakesPartAndHidesWhatIsDone)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    app.restart("ANNA");

    auto& visible = OpenClientTab<TAuditCRMContractorsFrameDetailsUserTasks>(app, 1);
    EXPECT_EQ(Titles(visible.tvTasks), (QStringList{"Own call", "Stock count", "Inventory"})) << "by due date";
    app.ui.screenshot(*visible.window(), "client_visible_tasks");

    auto& all = OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, 1);
    EXPECT_EQ(Titles(all.tvTasks), (QStringList{"Own call", "Bob's visit", "Open issue", "Stock count", "Inventory"}));
    GridDriver(all.tvTasks).filter("TASK_STATUS", "");
    EXPECT_EQ(Titles(all.tvTasks), (QStringList{"Own call", "Bob's visit", "Done letter", "Open issue",
                                                "Cancelled issue", "Completed issue", "Stock count", "Inventory"}))
        << "never another's private task";

    auto& issues = OpenClientTab<TAuditCRMContractorsFrameDetailsIssues>(app, 1);
    EXPECT_EQ(Titles(issues.tvTasks), (QStringList{"Open issue", "Cancelled issue"}));

    // Declining the question deletes nothing.
    ASSERT_TRUE(all.fbqTasks.locate("TASK_TITLE", "Own call"));
    app.ui.expectMessage("Delete record?", "No");
    app.ui.trigger(all, "acDeleteTask");
    EXPECT_EQ(sample.db.scalar("select count(*) from PM_TASKS where TASK_ID = 1").toInt(), 1);
}

// The activities of the client's tasks that the user sees, active ones first and each group newest first.
TEST(ClientTasks, TheActivitiesTabListsWhatWasDoneOnTheClientsTasks)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    const auto activity = [&](int task, const QString& note, int stage, const QString& date) {
        sample.db.execute("insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_DATE, "
                          "ACTIVITY_NOTE, ACTIVITY_STAGE) values (:T, 'Note', :E, :D, :N, :S)",
                          {{"T", task}, {"E", sample.anna}, {"D", date}, {"N", note}, {"S", stage}});
    };
    // The server dates an activity when it is written; these were written over a week, each on its own day.
    sample.db.execute("alter trigger PM_TASK_ACTIVITY_DATE inactive");
    activity(1, "Called, no answer", 1, "2026-03-02 10:00");
    activity(1, "Call again", 0, "2026-03-03 10:00");
    activity(1, "Called back", 1, "2026-03-04 10:00");
    activity(9, "Counted the stock", 1, "2026-03-05 10:00");
    activity(10, "Counted the inventory", 1, "2026-03-05 11:00");
    activity(8, "Brill's own", 1, "2026-03-06 10:00");
    sample.db.execute("alter trigger PM_TASK_ACTIVITY_DATE active");
    app.restart("ANNA");

    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsTaskActivities>(app, 1);
    EXPECT_EQ(tab.fbqTaskActivities.rows().size(), 4u);
    QStringList notes;
    for (const Row& row : tab.tvActivities.shownRows())
        notes << row["ACTIVITY_NOTE"].toString();
    EXPECT_EQ(notes, (QStringList{"Call again", "Counted the inventory", "Called back", "Called, no answer"}))
        << "not those of another client, nor of BOB's task that she only reviews";
    app.ui.screenshot(*tab.window(), "client_task_activities");
}

// The tabs' commands are the task module's. A new issue saved from "Issues" is the client's, read again and focused;
// a cancelled editor leaves the list and its focus as they were, and so does a refused change. In "Task activities" a
// double click on a task's column opens the task, on an activity's column the activity: to be carried on while
// active, only shown once done.
TEST(ClientTasks, TheTabsCommandsOpenTheTaskWindowsAndReadAgainOnlyWhatWasSaved)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    app.restart("ANNA");
    for (const auto& [date, stage] : {std::pair{"2027-01-14", 1}, {"2027-01-15", 0}}) {
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("insert into VIEW_PM_TASK_ACT_REMINDER (TASK_ID, ACTIVITY_NOTE, ACTIVITY_STAGE, "
                                       "REMIND_DATE, REMIND_MIN_BEFORE) values (1, :N, :S, :D, 15)"),
                      {{"N", stage ? "Sent the letter" : "Chase the reply"},
                       {"S", stage},
                       {"D", QDate::fromString(date, Qt::ISODate)}});
        write.commit();
    }

    auto& issues = OpenClientTab<TAuditCRMContractorsFrameDetailsIssues>(app, 1);
    GridDriver grid(issues.tvTasks);
    grid.select("TASK_TITLE", "Cancelled issue");
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) { app.ui.trigger(editor, "acCancel"); });
    app.ui.trigger(issues, "acNewTask");
    EXPECT_EQ(Titles(issues.tvTasks), (QStringList{"Open issue", "Cancelled issue"}));
    EXPECT_EQ(grid.current("TASK_TITLE"), "Cancelled issue");
    app.ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        app.ui.type(editor, "TASK_TITLE", "Short delivery");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(issues, "acNewTask");
    EXPECT_EQ(grid.current("TASK_TITLE"), "Short delivery");
    EXPECT_EQ(sample.db.rows("select TASK_TYPE, CONTRACTOR_ID, CREATOR_ID from PM_TASKS where TASK_TITLE = "
                             "'Short delivery'"),
              QStringList{QString("1|1|%1").arg(sample.anna)});

    // Another's task is neither changed nor deleted from here: the refusal reaches the user and the list stays.
    auto& all = OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, 1);
    GridDriver tasks(all.tvTasks);
    const QStringList listed = Titles(all.tvTasks);
    tasks.select("TASK_TITLE", "Bob's visit");
    app.ui.expectError("You cannot change another user's task");
    app.ui.trigger(all, "acEditTask");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.expectError("PMTasksCannonChangeAnotherPersonTask");
    app.ui.trigger(all, "acDeleteTask");
    EXPECT_EQ(Titles(all.tvTasks), listed);
    EXPECT_EQ(tasks.current("TASK_TITLE"), "Bob's visit");
    EXPECT_EQ(sample.db.scalar("select count(*) from PM_TASKS where TASK_ID = 2").toInt(), 1);

    auto& activities = OpenClientTab<TAuditCRMContractorsFrameDetailsTaskActivities>(app, 1);
    GridDriver list(activities.tvActivities);
    app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
        EXPECT_EQ(UiDriver::text(details, "TASK_TITLE"), "Own call");
        app.ui.trigger(details, "acClose");
    });
    list.doubleClick(list.rowOf("ACTIVITY_NOTE", "Sent the letter"), "TASK_TITLE");
    for (const auto& [note, done] : {std::pair{"Sent the letter", true}, {"Chase the reply", false}}) {
        app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& activity) {
            EXPECT_EQ(activity.ReadOnly, done) << note;
            app.ui.trigger(activity, done ? "acClose" : "acCancel");
        });
        list.doubleClick(list.rowOf("ACTIVITY_NOTE", note), "ACTIVITY_NOTE");
    }
}

// The tabs offer New, Edit and Delete, and the change of an activity, only to whom may change tasks: a reader looks at
// the client's tasks and their activities and changes none of them, which the server would refuse him.
TEST(ClientTasks, AReaderOfTasksIsOfferedNoChangeOfThemInTheTabs)
{
    TestApp app(TestApp::Server);
    TClientWork sample(app);
    sample.task(11, "Reader's call", sample.reader, sample.reader, 1);
    // Each has an active activity on a task of his own.
    for (const auto& [task, user] : {std::pair{11, sample.reader}, {1, sample.anna}})
        sample.db.execute("insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE, "
                          "ACTIVITY_STAGE) values (:T, 'Note', :E, 'Ring back', 0)",
                          {{"T", task}, {"E", user}});
    for (const auto& [login, writes] : {std::pair{"READER", false}, {"ANNA", true}}) {
        SCOPED_TRACE(login);
        app.restart(login);
        auto& all = OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, 1);
        GridDriver(all.tvTasks).select("TASK_TITLE", "Reader's call");
        QStringList offered;
        for (const char* command : {"acNewTask", "acEditTask", "acTaskDetails", "acDeleteTask"})
            if (UiDriver::isEnabled(all, command))
                offered << command;
        EXPECT_EQ(offered, (writes ? QStringList{"acNewTask", "acEditTask", "acTaskDetails", "acDeleteTask"}
                                   : QStringList{"acTaskDetails"}));

        auto& activities = OpenClientTab<TAuditCRMContractorsFrameDetailsTaskActivities>(app, 1);
        GridDriver list(activities.tvActivities);
        list.select("ACTIVITY_NOTE", "Ring back");
        EXPECT_EQ(UiDriver::isEnabled(activities, "acActivityEdit"), writes);
        EXPECT_TRUE(UiDriver::isEnabled(activities, "acActivityDetails"));
        if (!writes) {
            // The active activity opens to be looked at.
            app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& activity) {
                EXPECT_TRUE(activity.ReadOnly);
                app.ui.trigger(activity, "acClose");
            });
            list.doubleClick(list.rowOf("ACTIVITY_NOTE", "Ring back"), "ACTIVITY_NOTE");
        }
    }
}

// A task of an engagement's plan takes a change only from whoever created it or does it: Anna, who reviews BOB's
// "Stock count", was offered Edit on it in the client's tabs, and the editor then refused to open. Her own task of the
// plan and her own of none she edits; BOB's task of no plan is refused as before, by the views she writes.
TEST(ClientTasks, EditIsNotOfferedOnAColleaguesTaskOfAnEngagementsPlan)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    app.restart("ANNA");
    // The tasks that a tab shows, each "title:Edit" where it offers Edit.
    const auto offered = [](TCRMContractorsFrameDetailsTaskList& tab) {
        GridDriver grid(tab.tvTasks);
        QStringList titles;
        for (const QString& title : Titles(tab.tvTasks)) {
            grid.select("TASK_TITLE", title);
            titles << (UiDriver::isEnabled(tab, "acEditTask") ? title + ":Edit" : title);
        }
        return titles;
    };
    EXPECT_EQ(offered(OpenClientTab<TAuditCRMContractorsFrameDetailsUserTasks>(app, 1)),
              (QStringList{"Own call:Edit", "Stock count", "Inventory:Edit"}));
    EXPECT_EQ(offered(OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, 1)),
              (QStringList{"Own call:Edit", "Bob's visit:Edit", "Open issue:Edit", "Stock count", "Inventory:Edit"}));
    EXPECT_EQ(errorOf([] { AuditApp->Get<ITasks>().EditTask(9); }), "You cannot change another user's task");
}

// A colleague's task that the client's list of all tasks shows, but that the user's own views do not, gets a word
// instead of an empty details window; so does one that a colleague deleted meanwhile.
TEST(ClientTasks, TheDetailsOfATaskTheUserMayNotSeeSaySoWithoutAnEmptyWindow)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    app.restart("ANNA");
    auto& all = OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, 1);
    GridDriver tasks(all.tvTasks);
    tasks.select("TASK_TITLE", "Bob's visit");
    app.ui.expectMessage("The task has been deleted, or is not available to you.");
    app.ui.trigger(all, "acTaskDetails");
    app.ui.verify();

    tasks.select("TASK_TITLE", "Own call");
    sample.db.execute("delete from PM_TASKS where TASK_ID = 1");
    app.ui.expectMessage("The task has been deleted, or is not available to you.");
    app.ui.trigger(all, "acTaskDetails");
    app.ui.verify();
    EXPECT_FALSE(Titles(all.tvTasks).contains("Own call")) << "the list is read again";
}

// The task details window stores each command at once: the client's task list and its task activities read the task
// again as it closes, the same row in focus, so that neither shows a status the task no longer has.
TEST(ClientTasks, TheTaskTabsShowWhatTheDetailsWindowChanged)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    for (const char* note : {"Called, no answer", "Left a message"})
        sample.db.execute("insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE, "
                          "ACTIVITY_STAGE) values (1, 'Note', :E, :N, 1)",
                          {{"E", sample.anna}, {"N", note}});
    app.restart("ANNA");
    const auto moveAlong = [&](const char* command) {
        app.ui.expectDialog<TTasksDetailsForm>([&app, command](TTasksDetailsForm& details) {
            EXPECT_EQ(UiDriver::text(details, "TASK_TITLE"), "Own call");
            app.ui.trigger(details, command);
            app.ui.trigger(details, "acClose");
        });
    };

    auto& all = OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, 1);
    GridDriver tasks(all.tvTasks);
    tasks.select("TASK_TITLE", "Own call");
    moveAlong("acStart");
    app.ui.trigger(all, "acTaskDetails");
    EXPECT_EQ(tasks.rows({"TASK_TITLE", "TASK_STATUS"}).first(), "Own call|In progress");
    EXPECT_EQ(tasks.current("TASK_TITLE"), "Own call");

    auto& activities = OpenClientTab<TAuditCRMContractorsFrameDetailsTaskActivities>(app, 1);
    GridDriver list(activities.tvActivities);
    list.select("ACTIVITY_NOTE", "Called, no answer");
    moveAlong("acWait");
    app.ui.trigger(activities, "acTaskDetails");
    QStringList shown;
    for (const Row& row : activities.tvActivities.shownRows())
        shown << row["ACTIVITY_NOTE"].toString() + '|' + CaptionOf(TTaskStatus(row["TASK_STATUS"].toInt()));
    EXPECT_EQ(shown, (QStringList{"Left a message|Waiting", "Called, no answer|Waiting"}));
    EXPECT_EQ(list.current("ACTIVITY_NOTE"), "Called, no answer");
    EXPECT_EQ(sample.db.scalar("select TASK_STATUS from PM_TASKS where TASK_ID = 1").toInt(), int(tsWaiting));
}

// The client's events that the user may see: his own and the others' that are not private; another's event cannot be
// changed here, and what the user adds is private and his.
TEST(ClientTasks, TheEventsTabShowsTheClientsEventsThatTheUserMaySee)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    const QDate today = QDate::currentDate();
    const auto event = [&](const QString& caption, qint64 owner, int client, bool isPrivate, QDate day) {
        sample.db.execute("insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH, "
                          "CONTRACTOR_ID, EVENT_IS_PRIVATE) values (:E, :C, :S, :F, :K, :P)",
                          {{"E", owner},
                           {"C", caption},
                           {"S", QDateTime(day, QTime(10, 0))},
                           {"F", QDateTime(day, QTime(11, 0))},
                           {"K", client ? Value(client) : Value()},
                           {"P", isPrivate ? 1 : 0}});
    };
    event("Anna's meeting", sample.anna, 1, true, today);
    event("Bob's visit", sample.bob, 1, false, today);
    event("Bob's own", sample.bob, 1, true, today);
    event("At Brill", sample.anna, 2, false, today);
    event("Year-end count", sample.bob, 1, false, today.addDays(40));
    app.restart("ANNA");

    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsEvents>(app, 1);
    const std::vector<calendar::CalendarEvent>& events = tab.Scheduler.Store.Model.events();
    const auto captions = [&] {
        QStringList shown;
        for (const calendar::CalendarEvent& one : events)
            shown << one.caption;
        shown.sort();
        return shown;
    };
    EXPECT_EQ(captions(), (QStringList{"Anna's meeting", "Bob's visit"}));
    app.ui.screenshot(*tab.window(), "client_events");
    for (int i = 0; i < int(events.size()); ++i)
        EXPECT_EQ(tab.Scheduler.View.canEdit(i), events[size_t(i)].caption == "Anna's meeting") << i;

    // The navigator takes the agenda to another week, whose events are read then.
    emit tab.dnNavigator.dateClicked(today.addDays(40));
    EXPECT_EQ(tab.Scheduler.View.date(), today.addDays(40));
    EXPECT_EQ(captions(), QStringList{"Year-end count"});
}

// A letter written from the events tab can name every stored column of the client's events; the reminder's data,
// which the calendar never reads with its list, comes with them.
TEST(ClientTasks, ALetterFromTheEventsTabNamesEveryColumnOfTheClientsEvents)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    sample.db.execute("insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_MESSAGE, EVENT_LOCATION, EVENT_START, "
                      "EVENT_FINISH, CONTRACTOR_ID, EVENT_IS_PRIVATE, VISIBLE_FOR_CLIENT, REMINDER_MINUTES_BEFORE, "
                      "REMINDER_RESOURCE_DATA) values (:E, 'Stock count', 'Bring the count sheets', 'Warehouse 2', "
                      ":S, :F, 1, 0, 1, 15, 'ring twice')",
                      {{"E", sample.bob},
                       {"S", QDateTime(QDate::currentDate(), QTime(9, 0))},
                       {"F", QDateTime(QDate::currentDate(), QTime(12, 0))}});
    app.restart("ANNA");
    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsEvents>(app, 1);

    TMustacheObjectList objects;
    tab.AddMessagingDataLists(objects);
    TMustacheObject* events = objects.GetItemByName("Events");
    ASSERT_TRUE(events);
    QStringList names;
    for (const TMustacheObject::TProperty& property : events->Properties())
        names << property.Name;
    EXPECT_EQ(names, (QStringList{"EVENT_ID",
                                  "EVENT_CAPTION",
                                  "EVENT_MESSAGE",
                                  "EVENT_LOCATION",
                                  "EVENT_TYPE",
                                  "EVENT_START",
                                  "EVENT_FINISH",
                                  "EVENT_OPTIONS",
                                  "EVENT_LABEL_COLOR",
                                  "EVENT_STATE",
                                  "EVENT_STATUS",
                                  "EVENT_IS_PRIVATE",
                                  "ACTUAL_FINISH",
                                  "ACTUAL_START",
                                  "RECURRENCE_INDEX",
                                  "RECURRENCE_INFO",
                                  "REMINDER_DATE",
                                  "REMINDER_MINUTES_BEFORE",
                                  "REMINDER_RESOURCE_DATA",
                                  "CONTRACTOR_ID",
                                  "VISIBLE_FOR_CLIENT",
                                  "EMPLOYEE_ID"}));
    const QString letter = TMustacheParser(objects).Parse(
        "{{#Events}}{{Events.EVENT_CAPTION}} at {{Events.EVENT_LOCATION}}: {{Events.EVENT_MESSAGE}}; "
        "{{Events.REMINDER_MINUTES_BEFORE}} minutes; client {{Events.CONTRACTOR_ID}}, owner "
        "{{Events.EMPLOYEE_ID}}{{/Events}}");
    EXPECT_EQ(
        letter,
        QString("Stock count at Warehouse 2: Bring the count sheets; 15 minutes; client 1, owner %1").arg(sample.bob));

    // A second letter from the same tab reads them afresh, the reminder's data with them.
    TMustacheObjectList again;
    tab.AddMessagingDataLists(again);
    ASSERT_EQ(tab.mtEvents.rows().size(), 1u);
    ASSERT_TRUE(tab.mtEvents.setPosition(0));
    EXPECT_EQ(tab.mtEvents["REMINDER_RESOURCE_DATA"].toBytes(), QByteArray("ring twice"));
}

// Without their rights the tabs are not offered, and the server gives their rows to nobody else.
TEST(ClientTasks, WithoutTheirRightsTheTabsAreNotOfferedAndTheServerRefusesTheirRows)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    app.restart("CLERK");
    QStringList offered;
    for (const auto& tab : CRMContractorsDetailsList().Items()) {
        if (tab.HasPermissions())
            offered << tab.ClassName;
    }
    for (const char* tab : {"TAuditCRMContractorsFrameDetailsAllTasks", "TAuditCRMContractorsFrameDetailsIssues",
                            "TAuditCRMContractorsFrameDetailsTaskActivities", "TAuditCRMContractorsFrameDetailsEvents"})
        EXPECT_FALSE(offered.contains(tab)) << tab;
    // "Visible tasks" is offered to whoever reads clients; without the tasks' right it lists none, without an error.
    auto& visible = OpenClientTab<TAuditCRMContractorsFrameDetailsUserTasks>(app, 1);
    EXPECT_EQ(Titles(visible.tvTasks), QStringList{});
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const char* statement :
         {"select count(*) from VIEW_CRM_CONTRACTOR_TASKS", "select count(*) from VIEW_USER_CRM_CONTRACTOR_TASKS",
          "select count(*) from VIEW_USER_VISIBLE_PM_EVENTS"})
        EXPECT_THAT(errorOf([&] { read.scalar(SqlText::dynamic(statement)); }), HasSubstr("permission")) << statement;
}

// Whether a task can be seen is answered only inside the database's own views and routines, and only to a caller
// with the tasks' right: one without it learns nothing of a public task, not even that it exists, and reads none of
// its attached files, which are open to whoever sees the task.
TEST(ClientTasks, APublicTaskAndItsFilesAreHiddenFromWhoMayNotReadTasks)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    TestDatabase& db = sample.db;
    db.execute("update PM_TASKS set TASK_VISIBILITY = 1 where TASK_ID = 2");
    const qint64 folder =
        db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Task') returning FOLDER_ID").toInt64();
    db.execute("update PM_TASKS set FOLDER_ID = :F where TASK_ID = 2", {{"F", folder}});
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'visit.pdf', 'x')",
               {{"F", folder}});
    app.server().addLogin("NOEMP");

    const auto filesSeen = [&](const QString& login) {
        Connection as(db.options(login));
        Transaction read(as, Transaction::ReadOnly);
        return read
            .scalar(SqlText::dynamic("select count(*) from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F"),
                    {{"F", folder}})
            .toInt();
    };
    EXPECT_EQ(filesSeen("ANNA"), 1) << "the tasks' right sees a public task's files";
    EXPECT_EQ(filesSeen("CLERK"), 0);

    for (const QString login : {"ANNA", "CLERK", "NOEMP"}) {
        Connection as(db.options(login));
        Transaction read(as, Transaction::ReadOnly);
        EXPECT_THAT(errorOf([&] { read.scalar(SqlText::dynamic("select PM_TASK_VISIBLE(2) from RDB$DATABASE")); }),
                    HasSubstr("permission"))
            << login.toStdString();
    }
}

// A client's menus offer "New task" only to whom may change tasks: a reader of tasks had the task editor open on it
// and its Save refused by the server.
TEST(ClientTasks, NewTaskIsOfferedOnAClientOnlyToWhomMayChangeTasks)
{
    TestApp app(TestApp::Server);
    const TClientWork sample(app);
    for (const auto& [login, offered] : {std::pair{"READER", false}, {"ANNA", true}}) {
        SCOPED_TRACE(login);
        app.restart(login);
        TCRMContractorActionsPopupMenu menu(CRMContractorActions());
        QStringList captions;
        for (const MenuItem& item : menu.ItemsFor(1))
            captions << std::get<QAction*>(item.content)->text();
        EXPECT_EQ(captions.contains("New task"), offered) << captions.join(", ").toStdString();
    }
    // What the reader would have met.
    EXPECT_THAT(errorOf([&] {
                    Connection connection(sample.db.options("READER"));
                    Transaction& write = connection.defaultTransaction();
                    write.start();
                    write.execute(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, CONTRACTOR_ID, "
                                                   "TASK_TYPE) values ('Call back', 1, 0)"));
                    write.commit();
                }),
                HasSubstr("no permission"));
}

} // namespace
} // namespace quenley::test
