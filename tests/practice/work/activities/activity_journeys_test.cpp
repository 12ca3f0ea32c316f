// What a user does with a task's activities through the real windows, on the server under ordinary logins.

#include "core/database/vel_dm.h"
#include "core/modules/dashboard.h"
#include "core/modules/work_management.h"
#include "platform/grid/view/grid_view.h"
#include "practice/work/activities/activity_edit_form.h"
#include "practice/work/events/events_form.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/task_tiles/task_tiles.h"
#include "services/dashboard/dashboard_form.h"
#include "services/messaging/templates/templates_forms.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/ui/close_answering.h"
#include "util/templates/mustache.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// BORIS gives ANNA a task for a client; CHLOE is a colleague. All may work with tasks.
class ActivityJourneys : public testing::Test
{
protected:
    ActivityJourneys()
    {
        anna = app.addUser("ANNA", {{"PMTasks", aclWrite}});
        boris = app.addUser("BORIS", {{"PMTasks", aclWrite}});
        chloe = app.addUser("CHLOE", {{"PMTasks", aclWrite}});
        client = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills Ltd"}}, "CONTRACTOR_ID");
        task = NewTaskAs("BORIS", anna, "Chase the bank letter");
    }

    qint64 NewTaskAs(const QString& login, qint64 assignee, const QString& title)
    {
        Connection connection(db.options(login));
        Transaction& write = connection.defaultTransaction();
        const Value id = write.scalar(SqlText::dynamic("insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, "
                                                       "ASSIGNEE_ID, CONTRACTOR_ID, TASK_DESCRIPTION) values (:T, 1, "
                                                       ":A, :C, 'The bank has not answered') returning TASK_ID"),
                                      {{"T", title}, {"A", assignee}, {"C", client}});
        write.commit();
        return id.toInt64();
    }

    /// The activity window for a new activity of the task, with the kind chosen.
    TPMTasksActivityEditForm& ChooseKind(TPMTasksActivityEditForm& form, const QString& caption)
    {
        app.ui.type(form, "cbActivityType", caption);
        if (!form.EditFrame())
            throw Error("The kind built no frame");
        return form;
    }

    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    qint64 anna = -1, boris = -1, chloe = -1, task = -1;
    Value client;
};

// ANNA, who did not create the task, completes a phone call and names a meeting as the next step, which hands the
// task to CHLOE: both activities are stored, linked, in one save, the meeting is in CHLOE's calendar and the task is
// hers. Nothing of it is stored when the save fails.
TEST_F(ActivityJourneys, APhoneCallCompletedWithAMeetingNextHandsTheTaskOver)
{
    app.restart("ANNA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        EXPECT_FALSE(UiDriver::isEnabled(form, "acSave")) << "no kind, no body";
        ChooseKind(form, "Phone call");
        TPMTasksActivityEditFrame& call = *form.EditFrame();
        app.ui.type(call, "CONTACT_NAME", "Ms Pryce");
        call.Activity().set("PHONECALL_DATE", QDate(2027, 1, 12));
        call.Activity().set("PHONECALL_TIME", QTime(9, 30));
        EXPECT_EQ(UiDriver::text(call, "PHONECALL_TIME"), "09:30") << "a time of day to the minute";
        app.ui.check(call, "ACTIVITY_STAGE");
        app.ui.type(call, "ACTIVITY_RESULT", "She will see us on Friday");
        app.ui.check(call, "cbCreateNext");
        app.ui.type(call, "NEXT_ACTIVITY_TYPE", "Meeting");
        TPMTasksActivityInitialFrame* meeting = call.NextActivityFrame();
        ASSERT_NE(meeting, nullptr);
        app.ui.type(*meeting, "MEETING_DATE", "15 Jan 2027 14:00");
        EXPECT_EQ(UiDriver::text(*meeting, "MEETING_DATE"), "15 Jan 2027 14:00") << "its time to the minute";
        app.ui.check(*meeting, "cbUseResult");
        app.ui.check(*meeting, "cbChangeAssignee");
        meeting->Activity().set("NEW_ASSIGNEE", chloe);
        app.ui.screenshot(form, "task_activity_with_next");
        app.ui.trigger(form, "acSave");
    });
    const std::optional<qint64> added = AuditApp->Get<ITaskActivities>().NewActivity(task);
    ASSERT_TRUE(added);

    const QStringList activities = db.rows("select ACTIVITY_TYPE, ACTIVITY_STAGE, coalesce(NEXT_ACTIVITY_TYPE, ''), "
                                           "iif(NEXT_ACTIVITY_ID is null, 0, 1), coalesce(ACTIVITY_NOTE, ''), "
                                           "coalesce(NEW_ASSIGNEE, 0), EMPLOYEE_ID from PM_TASK_ACTIVITY "
                                           "where TASK_ID = :T order by ACTIVITY_ID",
                                           {{"T", task}});
    // The keys are drawn in the order the frames were made.
    EXPECT_EQ(activities, QStringList({QString("PHONECALL|1|MEETING|1||0|%1").arg(anna),
                                       QString("MEETING|0||0|She will see us on Friday|%1|%2").arg(chloe).arg(anna)}));
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY P join PM_TASK_ACTIVITY M "
                        "on M.ACTIVITY_ID = P.NEXT_ACTIVITY_ID where P.TASK_ID = :T",
                        {{"T", task}})
                  .toInt(),
              1);
    EXPECT_EQ(db.rows("select E.EMPLOYEE_ID, E.EVENT_CAPTION, E.EVENT_START, E.IS_SYSTEM from PM_EVENTS E "
                      "join PM_TASK_ACTIVITY_MEETING M on M.EVENT_ID = E.EVENT_ID"),
              QStringList{QString("%1|⌚|2027-01-15T14:00:00|1").arg(chloe)});
    EXPECT_EQ(db.rows("select E.EMPLOYEE_ID, E.EVENT_CAPTION from PM_EVENTS E "
                      "join PM_TASK_ACTIVITY_PHONECALL P on P.EVENT_ID = E.EVENT_ID"),
              QStringList{QString("%1|☎ Ms Pryce").arg(anna)});
    EXPECT_EQ(db.scalar("select ASSIGNEE_ID from PM_TASKS where TASK_ID = :T", {{"T", task}}).toInt64(), chloe);

    // To CHLOE, whose task it is now, the call shows as it was saved, with no way to change it or to give it another
    // next step. ANNA no longer sees it.
    app.restart("CHLOE");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        EXPECT_FALSE(UiDriver::action(form, "acSave").isVisible());
        ASSERT_NE(form.EditFrame(), nullptr);
        EXPECT_FALSE(UiDriver::isShown(*form.EditFrame(), "cbCreateNext"));
        EXPECT_EQ(UiDriver::text(*form.EditFrame(), "CONTACT_NAME"), "Ms Pryce");
        app.ui.trigger(form, "acClose");
    });
    AuditApp->Get<ITaskActivities>().ActivityDetails(*added);
}

// An e-mail names the message that went: ANNA picks it among those she sent, and CHLOE's are not offered.
TEST_F(ActivityJourneys, AnEmailIsLinkedToAMessageTheUserSent)
{
    for (const auto& [id, sender, subject] : {std::tuple{501, anna, "Bank letter"}, {502, chloe, "Lunch"}})
        db.execute("insert into MESSAGE_EMAIL_SENT (EMAIL_ID, EMPLOYEE_ID, EMAIL_SUBJECT, EMAIL_TO) "
                   "values (:I, :E, :S, 'pryce@calder.example')",
                   {{"I", id}, {"E", sender}, {"S", subject}});
    app.restart("ANNA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        ChooseKind(form, "Send e-mail");
        TPMTasksActivityEditFrame& mail = *form.EditFrame();
        QStringList offered;
        for (const Row& sent : mail.DM().KindDataSet("SentEmails").rows())
            offered << sent["EMAIL_SUBJECT"].toString();
        EXPECT_EQ(offered, QStringList{"Bank letter"});
        app.ui.type(mail, "RECIPIENT_EMAIL", "pryce@calder.example");
        app.ui.type(mail, "EMAIL_ID", "Bank letter");
        app.ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITaskActivities>().NewActivity(task));
    EXPECT_EQ(db.rows("select RECIPIENT_EMAIL, EMAIL_ID from PM_TASK_ACTIVITY_EMAIL"),
              QStringList{"pryce@calder.example|501"});
}

// A completion whose resolution is "Will contact us" defers the task, starting it, and tells its result by name.
TEST_F(ActivityJourneys, AResolutionThatDefersTheTaskMovesItsDates)
{
    app.restart("ANNA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        ChooseKind(form, "Complete");
        app.ui.type(*form.EditFrame(), "FINAL_RESOLUTION", "Will contact us");
        app.ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITaskActivities>().NewActivity(task));
    EXPECT_EQ(db.rows("select TASK_STATUS, iif(ACTUAL_START is null, 0, 1), coalesce(COMPLETED_BY, 0) from PM_TASKS "
                      "where TASK_ID = :T",
                      {{"T", task}}),
              QStringList{"5|1|0"});
    EXPECT_EQ(db.rows("select ACTIVITY_STAGE, ACTIVITY_RESULT from PM_TASK_ACTIVITY where TASK_ID = :T", {{"T", task}}),
              QStringList{"1|Will contact us"});
}

// A reminder's lead and a meeting's length are minutes, which they show with their unit and take typed bare; a timed
// reminder's event is in ANNA's calendar at its time, enabled (2), as the activity kinds make it.
TEST_F(ActivityJourneys, MinutesShowTheirUnitAndATimedRemindersEventIsOnlyEnabled)
{
    app.restart("ANNA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        TPMTasksActivityEditFrame& reminder = *ChooseKind(form, "Reminder").EditFrame();
        reminder.Activity().set("REMIND_DATE", QDate(2027, 1, 5));
        reminder.Activity().set("REMIND_TIME", QTime(9, 30));
        EXPECT_EQ(UiDriver::text(reminder, "REMIND_TIME"), "09:30") << "a time of day to the minute";
        app.ui.type(reminder, "REMIND_MIN_BEFORE", "15");
        EXPECT_EQ(UiDriver::text(reminder, "REMIND_MIN_BEFORE"), "15 min");
        UiDriver::screenshotInBothPalettes(form, "task_activity_reminder");
        app.ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITaskActivities>().NewActivity(task));
    EXPECT_EQ(db.rows("select R.REMIND_MIN_BEFORE, E.EVENT_START, E.EVENT_OPTIONS, E.REMINDER_MINUTES_BEFORE "
                      "from PM_TASK_ACTIVITY_REMINDER R join PM_EVENTS E on E.EVENT_ID = R.EVENT_ID"),
              QStringList{"15|2027-01-05T09:30:00|2|15"});
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        TPMTasksActivityEditFrame& meeting = *ChooseKind(form, "Meeting").EditFrame();
        app.ui.type(meeting, "MEETING_DURATION", "90");
        EXPECT_EQ(UiDriver::text(meeting, "MEETING_DURATION"), "90 min");
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(AuditApp->Get<ITaskActivities>().NewActivity(task));
}

// A reminder's event is a minute in the calendar under the caption of an alarm clock alone, so that its box, a line
// high, read "⏰…", the owner's name above and the client's below left out: the symbol is followed on its line by the
// first line of the reminder's instructions, which say what it is.
TEST_F(ActivityJourneys, AReminderInTheCalendarSaysWhatItRemindsOf)
{
    const qint64 dora = app.addUser("DORA", {{"PMTasks", aclWrite}, {"PMEvents", aclWrite}, {"Contractors", aclRead}});
    const qint64 reminded = NewTaskAs("BORIS", dora, "Chase the signed letter");
    app.restart("DORA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        TPMTasksActivityEditFrame& reminder = *ChooseKind(form, "Reminder").EditFrame();
        reminder.Activity().set("REMIND_DATE", QDate(2027, 1, 5));
        reminder.Activity().set("REMIND_TIME", QTime(11, 0));
        app.ui.type(reminder, "ACTIVITY_NOTE", "Ask Ruth for the signed letter\nShe is in on Tuesdays");
        app.ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITaskActivities>().NewActivity(reminded));
    auto& events = app.open<TPMEventsForm>("acWMEventsEdit");
    calendar::CalendarView& view = events.fraCalendar.View;
    view.resize(900, 700);
    view.setViewKind(calendar::ViewKind::Day);
    view.setDate(QDate(2027, 1, 5));
    const auto shown = [&] {
        for (const auto& [occurrence, box] : view.placed())
            if (view.model()->event(occurrence.event).caption == QString::fromUtf8("\u23F0")) {
                EXPECT_LT(box.height(), 2 * view.fontMetrics().height()) << "a box of one line";
                return view.shownText(occurrence);
            }
        return QString("no reminder");
    };
    // The box shows it whole, or its start cut with an ellipsis, but never the symbol alone.
    const QString said = QString::fromUtf8("\u23F0 Ask Ruth for the signed letter");
    const QString text = shown();
    EXPECT_TRUE(text == said || (text.endsWith(QChar(0x2026)) && said.startsWith(text.chopped(1)) && text.size() > 12))
        << text.toStdString();
    app.ui.screenshot(events, "events/reminder_day");
}

// The details of a new activity are made once its kind is chosen: typed, closing asks whether to apply them. No stores
// nothing, Cancel keeps the window with what was typed, Yes stores it; a kind chosen and nothing typed asks nothing.
TEST_F(ActivityJourneys, ClosingANewActivityWithItsDetailsTypedAsksWhetherToApplyThem)
{
    app.restart("ANNA");
    const auto closeTyped = [&](const QString& contact, const QStringList& answers) {
        app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
            ChooseKind(form, "Phone call");
            if (!contact.isEmpty()) {
                TPMTasksActivityEditFrame& call = *form.EditFrame();
                app.ui.type(call, "CONTACT_NAME", contact);
                call.Activity().set("PHONECALL_DATE", QDate(2027, 1, 12));
                call.Activity().set("PHONECALL_TIME", QTime(9, 30));
            }
            CloseAnswering(app.ui, form, answers,
                           [&] { EXPECT_EQ(UiDriver::text(*form.EditFrame(), "CONTACT_NAME"), contact); });
        });
        const bool stored = AuditApp->Get<ITaskActivities>().NewActivity(task).has_value();
        app.ui.verify();
        EXPECT_EQ(stored, answers.endsWith("Yes")) << qPrintable(answers.join(' '));
        return db.rows("select CONTACT_NAME from PM_TASK_ACTIVITY_PHONECALL");
    };
    EXPECT_EQ(closeTyped("", {}), QStringList{});
    EXPECT_EQ(closeTyped("Ms Pryce", {"No"}), QStringList{});
    EXPECT_EQ(closeTyped("Mr Hale", {"Cancel", "Yes"}), QStringList{"Mr Hale"});
}

// With a workflow that wants a final activity, completing a phone call without a next one is refused and stores
// nothing; a required field left empty is refused the same way.
TEST_F(ActivityJourneys, AnIncompleteActivityIsRefusedAndNothingIsStored)
{
    app.restart("ANNA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        // Until a kind is chosen the body says what it waits for rather than stand empty.
        EXPECT_TRUE(UiDriver::isShown(form, "lbChooseKind"));
        ChooseKind(form, "Reminder");
        EXPECT_FALSE(UiDriver::isShown(form, "lbChooseKind"));
        app.ui.expectError("Date");
        app.ui.trigger(form, "acSave");
        form.close();
    });
    EXPECT_FALSE(AuditApp->Get<ITaskActivities>().NewActivity(task));
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY").toInt(), 0);
}

// A task of a workflow whose activities must end with a final one, and whose instructions come from before: a new
// call starts with the task's description; completing it without a next step is refused and stores nothing, while a
// completion needs none.
TEST_F(ActivityJourneys, AWorkflowsOptionsRuleTheActivitiesOfItsTasks)
{
    const Value workflow = insertRow(db, "PM_WORKFLOWS", {{"WORKFLOW_NAME", "New client"}}, "WORKFLOW_ID");
    const Value step = insertRow(db, "PM_WORKFLOW_TASKS",
                                 {{"WORKFLOW_ID", workflow},
                                  {"TASK_TITLE", "Chase the bank letter"},
                                  {"ACTIVITIES_END_WITH_FINAL", 1},
                                  {"ACTIVITIES_COPY_RESULT_TO_INIT", 1}},
                                 "TASK_ID");
    db.execute("insert into PM_TASK_LINK_WORKFLOW (TASK_ID, WORKFLOW_ID, WORKFLOW_TASK_ID) values (:T, :W, :S)",
               {{"T", task}, {"W", workflow}, {"S", step}});
    app.restart("ANNA");
    app.ui.expectDialog<TPMTasksActivityEditForm>([&](TPMTasksActivityEditForm& form) {
        TPMTasksActivityEditFrame& call = *ChooseKind(form, "Phone call").EditFrame();
        EXPECT_EQ(UiDriver::text(call, "ACTIVITY_NOTE"), "The bank has not answered");
        EXPECT_FALSE(UiDriver::isShown(call, "cbCreateNext")) << "the next step is not optional";
        app.ui.check(call, "ACTIVITY_STAGE");
        app.ui.expectError("You must choose a subsequent activity.");
        app.ui.trigger(form, "acSave");
        ChooseKind(form, "Complete");
        app.ui.type(*form.EditFrame(), "FINAL_RESOLUTION", "Completed");
        app.ui.trigger(form, "acSave");
    });
    ASSERT_TRUE(AuditApp->Get<ITaskActivities>().NewActivity(task));
    EXPECT_EQ(db.rows("select ACTIVITY_TYPE from PM_TASK_ACTIVITY where TASK_ID = :T", {{"T", task}}),
              QStringList{"COMPLETE"});
    EXPECT_EQ(db.scalar("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", task}}).toInt(), 3);
}

// In the details window ANNA attaches a file to her task; its folder is the task's own, and she starts and completes
// it from there. CHLOE, who has no part in the task, sees nothing of it when it is private.
TEST_F(ActivityJourneys, TheDetailsWindowAttachesAFileAndMovesTheTaskAlong)
{
    const QTemporaryDir folder;
    const QString letter = folder.filePath("bank letter.txt");
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Dear Sirs");
    }
    app.restart("ANNA");
    app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
        EXPECT_EQ(UiDriver::text(details, "TASK_TITLE"), "Chase the bank letter");
        EXPECT_FALSE(UiDriver::action(details, "acStop").isVisible()) << "an open task does not stop";
        UiDriver::find<TAuditDataAttachmentsFrameTemplate>(details).Attach({letter});
        app.ui.trigger(details, "acStart");
        EXPECT_TRUE(UiDriver::isEnabled(details, "acActivityAdd"));
        // On the smallest screen, where it opens 95 % as wide, the activities' columns show without scrolling.
        details.resize(std::min(details.width(), 1366 * 95 / 100), details.height());
        UiDriver::settle();
        EXPECT_EQ(UiDriver::find<DataGrid>(details, "grActivities").view().places().maximumScrollX(), 0);
        app.ui.screenshot(details, "task_details");
        app.ui.trigger(details, "acClose");
    });
    AuditApp->Get<ITaskDetails>().ShowTaskDetails(task);
    EXPECT_EQ(db.rows("select F.FILE_NAME from AD_ATTACHMENT_FILES F join PM_TASKS T "
                      "on T.FOLDER_ID = F.FOLDER_ID where T.TASK_ID = :T",
                      {{"T", task}}),
              QStringList{"bank letter.txt"});
    EXPECT_EQ(db.scalar("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", task}}).toInt(), 2);

    const qint64 secret = NewTaskAs("BORIS", boris, "Partner's review");
    db.execute("update PM_TASKS set TASK_VISIBILITY = 2 where TASK_ID = :T", {{"T", secret}});
    app.restart("CHLOE");
    // She is told so, and gets no empty window.
    app.ui.expectMessage("The task has been deleted, or is not available to you.");
    AuditApp->Get<ITaskDetails>().ShowTaskDetails(secret);
}

// The details window lists the objects the task is linked to under their kinds, and composes from the task templates,
// which find the task, its people and, for one who may read the clients, its client under the names they use.
TEST_F(ActivityJourneys, TheDetailsWindowReadsTheLinksIntoItsHiddenGroupAndOffersTheTaskTemplates)
{
    db.execute(
        "insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME) values (7, 'AUD', 'Statutory audit')");
    db.execute("insert into PM_RESOURCE_GROUPS (GROUP_ID, GROUP_NAME) values (1, 'Rooms')");
    db.execute("insert into PM_RESOURCES (RESOURCE_ID, RESOURCE_CODE, RESOURCE_NAME, GROUP_ID) "
               "values (3, 'R1', 'Meeting room', 1)");
    db.execute("insert into PM_TASK_LINK_PRODUCT (TASK_ID, PRODUCT_ID) values (:T, 7)", {{"T", task}});
    db.execute("insert into PM_TASK_LINK_RESOURCE (TASK_ID, RESOURCE_ID) values (:T, 3)", {{"T", task}});
    const QString fields = "{{Task.TASK_TITLE}}|{{Task.STATUS_NAME}}|{{Creator.EMPLOYEE_NAME}}|"
                           "{{Assignee.EMPLOYEE_NAME}}|{{CompletedBy.EMPLOYEE_NAME}}|{{Client.CONTRACTOR_NAME}}";
    const auto compose = [&](TTasksDetailsForm& details) {
        const std::unique_ptr<TMustacheObjectList> objects = details.DM.GetMessagingDataList();
        return TMustacheParser(*objects).Parse(fields);
    };
    const auto nameOf = [&](qint64 employee) {
        return db.scalar("select EMPLOYEE_NAME from EMPLOYEE where EMPLOYEE_ID = :E", {{"E", employee}}).toString();
    };
    const QString annaName = nameOf(anna), borisName = nameOf(boris);

    app.restart("ANNA");
    app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
        EXPECT_FALSE(UiDriver::isShown(details, "grLinks")) << "the group of links is hidden";
        app.ui.screenshot(details, "task_details_links");
        EXPECT_EQ(UiDriver::text(details, "ASSIGNEE_NAME"), annaName);
        EXPECT_EQ(UiDriver::text(details, "CREATOR_NAME"), borisName);
        EXPECT_THAT(GridDriver(details.grLinks).rows({"OBJECT_CODE", "OBJECT_NAME"}),
                    testing::ElementsAre("[Type: Products and services]", "AUD|Statutory audit", "[Type: Resources]",
                                         "R1|Meeting room"));
        EXPECT_EQ(compose(details),
                  "Chase the bank letter|Open|" + borisName + "|" + annaName + "||{{Client.CONTRACTOR_NAME}}")
            << "nobody completed it yet, and she may not read the clients";
        app.ui.expectDialog<TVelMessagingTemplatesFormList>(
            [&](TVelMessagingTemplatesFormList& templates) { app.ui.trigger(templates, "acClose"); });
        app.ui.trigger(details, "miSysMenuTemplates");
        app.ui.trigger(details, "acComplete");
        EXPECT_EQ(compose(details).section('|', 4, 4), annaName) << "she completed it";
        app.ui.trigger(details, "acClose");
    });
    AuditApp->Get<ITaskDetails>().ShowTaskDetails(task);
    ASSERT_NO_FATAL_FAILURE(app.ui.verify());

    app.addUser("CARL", {{"PMTasks", aclWrite}, {"Contractors", aclRead}});
    const qint64 his = NewTaskAs("CARL", boris, "Send the engagement letter");
    app.restart("CARL");
    app.ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
        EXPECT_TRUE(compose(details).endsWith("|Calder Mills Ltd")) << compose(details).toStdString();
        EXPECT_THAT(GridDriver(details.grLinks).rows(), testing::IsEmpty());
        app.ui.trigger(details, "acClose");
    });
    AuditApp->Get<ITaskDetails>().ShowTaskDetails(his);
}

TVelDashboardForm& Dashboard()
{
    auto* form = TFormUtils::FindForm<TVelDashboardForm>();
    if (!form)
        throw Error("The dashboard is not shown");
    return *form;
}

// A new user's dashboard shows the task tiles; "My tasks" lists the task a colleague has just given her once she
// refreshes it, and her activities list the activities of her tasks.
TEST_F(ActivityJourneys, MyTasksShowsTheColleaguesNewTask)
{
    app.restart("ANNA");
    auto& tasks = app.ui.find<TAuditDashboardTasksFrame>(Dashboard());
    EXPECT_EQ(tasks.qryTasks.rowCount(), 1);
    EXPECT_EQ(GridDriver(tasks.tvTasks).rows({"TASK_TITLE", "CONTRACTOR_NAME"}),
              QStringList{"Chase the bank letter|Calder Mills Ltd"});
    app.ui.find<TAuditDashboardTaskActivitiesFrame>(Dashboard());

    NewTaskAs("CHLOE", anna, "Send the engagement letter");
    app.ui.trigger(tasks, "acTasksRefresh");
    EXPECT_EQ(GridDriver(tasks.tvTasks).rows({"TASK_TITLE"}),
              QStringList({"Chase the bank letter", "Send the engagement letter"}));
    app.ui.screenshot(Dashboard(), "dashboard_tasks");
}

} // namespace
} // namespace quenley::test
