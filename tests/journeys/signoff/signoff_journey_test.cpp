#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/files/attachments_form.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/tickmarks/select_items_form.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "practice/timesheet/engagement/engagement_timesheet.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "practice/work/task_details/task_details_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"

#include <QTabWidget>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// The sample firm on its server, where the staff work under their own ordinary logins.
class SignOffJourney : public testing::Test
{
protected:
    TAuditDataFrameItems& completionReview() { return FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1"); }

    /// The completion review's sign-off as stored: completer, reviewer and manager by surname.
    QStringList signOff()
    {
        const QString byName = "(select EMPLOYEE_LASTNAME from EMPLOYEE where EMPLOYEE_ID = D.%1)";
        return db.rows(
            QString("select D.COMPLETED || ' ' || coalesce(%1, '-') || ' ' || D.CHECKED || ' ' || "
                    "coalesce(%2, '-') || ' ' || D.CHECKED_BY_MANAGER || ' ' || coalesce(%3, '-') "
                    "from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and "
                    "I.AUDIT_ID = D.AUDIT_ID where D.AUDIT_ID = :A and I.ITEM_SHIF = 'C1'")
                .arg(byName.arg("COMPLETED_BY"), byName.arg("CHECKED_BY"), byName.arg("CHECKED_BY_MANAGER_BY")),
            {{"A", firm.engagement}});
    }

    QStringList answers()
    {
        return db.rows("select Q.ITEM_NAME || '|' || coalesce(D.ITEM_VALUE, '-') from AS_IT_CHECKLIST_ITEMS Q "
                       "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = Q.STEPITEM_ID and I.AUDIT_ID = Q.AUDIT_ID "
                       "left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
                       "where Q.AUDIT_ID = :A and I.ITEM_SHIF = 'C1' and Q.ITEM_INFO_CAPTION = 0 order by Q.ITEM_ID",
                       {{"A", firm.engagement}});
    }

    /// The paper's completion as stored: the flag and the completer's surname.
    QString completion(const QString& code)
    {
        return db
            .scalar("select D.COMPLETED || ' ' || coalesce((select EMPLOYEE_LASTNAME from EMPLOYEE where "
                    "EMPLOYEE_ID = D.COMPLETED_BY), '-') from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on "
                    "I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID where D.AUDIT_ID = :A and I.ITEM_SHIF = :C",
                    {{"A", firm.engagement}, {"C", code}})
            .toString();
    }

    qint64 paperOf(const QString& code)
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                    {{"A", firm.engagement}, {"C", code}})
            .toInt64();
    }

    /// What the server says to a statement under the login, which it then takes back.
    std::string tried(const QString& login, const char* sql, const Params& params)
    {
        Connection as(db.options(login));
        return errorOf([&] {
            Transaction write(as);
            write.execute(SqlText::dynamic(sql), params);
            write.rollback();
        });
    }

    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
};

/// The assistant answers and completes the completion review, the manager checks it, and the paper is then closed to
/// both: their windows refuse the edit, and the server refuses what she might write past hers.
TEST_F(SignOffJourney, TheAssistantCompletesAChecklistTheManagerChecksItAndItIsThenClosedToHer)
{
    app.restart("NAIR");
    ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
        GridDriver questions(window.tlQuestions);
        questions.doubleClick(QuestionRow(window, "working papers completed and reviewed"), "Yes");
        questions.doubleClick(QuestionRow(window, "below the clearly trivial amount"), "Yes");
        questions.doubleClick(QuestionRow(window, "events after the balance sheet date"), "No");
        ui.trigger(window, "acClose");
    });
    ui.trigger(completionReview(), "acItemEdit");
    ui.trigger(completionReview(), "acItemComplete");
    EXPECT_EQ(signOff(), QStringList{"1 Nair 0 - 0 -"});

    app.restart("OKAFOR");
    ui.trigger(completionReview(), "acItemCheck");
    EXPECT_EQ(signOff(), QStringList{"1 Nair 1 Okafor 1 Okafor"});
    // Checked, the paper is read-only to him as well: he is told how to change it, not asked whether to edit a paper
    // that would then open read-only.
    ui.expectError(
        "The document is checked. It can be changed again once its review marks are taken back with Not checked.");
    ui.trigger(completionReview(), "acItemEdit");

    app.restart("NAIR");
    ui.expectError("The document is checked");
    ui.trigger(completionReview(), "acItemEdit");

    const QStringList answered = answers();
    EXPECT_THAT(answered, testing::Contains("Are all working papers completed and reviewed?|1"));
    EXPECT_THAT(
        answered,
        testing::Contains("Have events after the balance sheet date been reviewed up to the date of the report?|0"));
    // Past the window, as an attacker would: her answer, her completion and the manager's mark stay as they are.
    const Value paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C1'",
                                  {{"A", firm.engagement}});
    Connection asHer(db.options("NAIR"));
    for (const char* sql :
         {"update VIEW_USER_AD_IT_CHECKLIST_ITEMS D set ITEM_VALUE = 1 where D.AUDIT_ID = :A and D.ITEM_ID in "
          "(select Q.ITEM_ID from TM_IT_CHECKLIST_ITEMS Q where Q.STEPITEM_ID = :PAPER and Q.AUDIT_ID = :A)",
          "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where ITEM_ID = :PAPER and AUDIT_ID = :A",
          "update VIEW_USER_AD_AUDIT_STEP_ITEMS set CHECKED_BY_MANAGER = 0 where ITEM_ID = :PAPER and AUDIT_ID = :A"})
        EXPECT_THAT(errorOf([&] {
                        Transaction write(asHer);
                        write.execute(SqlText::dynamic(sql), {{"A", firm.engagement}, {"PAPER", paper}});
                        write.commit();
                    }),
                    testing::HasSubstr("NoPermissions"))
            << sql;
    EXPECT_EQ(answers(), answered);
    EXPECT_EQ(signOff(), QStringList{"1 Nair 1 Okafor 1 Okafor"});
}

/// The manager checks a paper that nobody has reviewed, which sets the reviewer's mark in his name as well. His Not
/// checked takes back the whole of his review, and the paper is open again to the assistant who completed it.
TEST_F(SignOffJourney, AManagerWhoChecksAnUnreviewedPaperTakesHisWholeReviewBack)
{
    app.restart("NAIR");
    ui.trigger(completionReview(), "acItemComplete");
    EXPECT_EQ(signOff(), QStringList{"1 Nair 0 - 0 -"});

    app.restart("OKAFOR");
    ui.trigger(completionReview(), "acItemCheck");
    EXPECT_EQ(signOff(), QStringList{"1 Nair 1 Okafor 1 Okafor"});
    ui.trigger(completionReview(), "acItemUncheck");
    EXPECT_EQ(signOff(), QStringList{"1 Nair 0 - 0 -"});
    EXPECT_FALSE(UiDriver::isEnabled(completionReview(), "acItemUncheck")) << "nothing is left to take back";

    app.restart("NAIR");
    ui.trigger(completionReview(), "acItemComplete");
    EXPECT_EQ(signOff(), QStringList{"0 - 0 - 0 -"});
}

/// Completion, or taking it back, is the server's to allow: to a member with full access, on a paper that nobody has
/// reviewed, and of a paper that another completed only to its controllers. "Completed" is offered where it allows it
/// and nowhere else: the assistant is not offered to take back the manager's completion of the letter, which the
/// server would refuse her, and the manager, who controls her papers, takes back hers.
TEST_F(SignOffJourney, CompletedIsOfferedWhereTheServerTakesItAndNowhereElse)
{
    const auto offered = [&](const QString& section, const QString& code) {
        TAuditDataFrameItems& items = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), section, code);
        return UiDriver::isEnabled(items, "acItemComplete");
    };
    const char* uncomplete =
        "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where ITEM_ID = :PAPER and AUDIT_ID = :A";

    app.restart("NAIR");
    EXPECT_FALSE(offered("A", "A2")) << "the manager completed it";
    EXPECT_TRUE(offered("B.1", "B11")) << "she completed it";
    EXPECT_TRUE(offered("B.2", "B21")) << "nobody completed it";
    EXPECT_THAT(tried("NAIR", uncomplete, {{"A", firm.engagement}, {"PAPER", paperOf("A2")}}),
                testing::HasSubstr("NoPermissions"));
    EXPECT_EQ(tried("NAIR", uncomplete, {{"A", firm.engagement}, {"PAPER", paperOf("B11")}}), "no error");

    app.restart("OKAFOR");
    ASSERT_TRUE(offered("B.2", "B22")) << "he controls the papers she completed";
    ui.trigger(FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "B.2", "B22"), "acItemComplete");
    EXPECT_EQ(completion("B22"), "0 -");
    EXPECT_EQ(completion("A2"), "1 Okafor");
}

/// A locked engagement keeps what its team did as it is, and the server refuses every change to it: its papers'
/// marks, their files and the time spent on them, and the engagement's own files and time. The windows that show
/// these offer none of those changes there, to the manager who may otherwise make all of them.
TEST_F(SignOffJourney, ALockedEngagementsFilesTimeAndMarksAreOfferedForReadingOnly)
{
    TVelACLDM(db.admin()).SaveLevels(firm.staff.manager, {{"Timesheet", aclWrite}});
    db.execute("update AUDIT_AUDITS set AUDIT_STAGE = 4, AUDIT_FINISHED = current_date where AUDIT_ID = :A",
               {{"A", firm.engagement}});
    app.restart("OKAFOR");
    TAuditDataFrameItems& letter = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "A", "A2");
    QStringList offered;
    for (const char* command : {"acItemComplete", "acItemCheck", "acItemUncheck"})
        if (UiDriver::isEnabled(letter, command))
            offered << command;
    EXPECT_EQ(offered, QStringList{}) << "the marks";
    UiDriver::screenshotInBothPalettes(app.mainWindow(), "locked_engagement_papers");

    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& window) {
        ASSERT_EQ(window.Frame().Tree().topLevelItemCount(), 1);
        QStringList changes;
        for (const char* command : {"acFAddFile", "acFRemove", "acEdit", "acFRename", "acDescription", "acPinned"})
            if (UiDriver::isEnabled(window, command))
                changes << command;
        EXPECT_EQ(changes, QStringList{}) << "the paper's files";
        EXPECT_TRUE(UiDriver::isEnabled(window, "acFView"));
        UiDriver::screenshotInBothPalettes(window, "locked_engagement_paper_files");
        ui.trigger(window, "acClose");
    });
    ui.trigger(letter, "acItemAttachments");

    ui.expectDialog([&](QWidget& window) {
        EXPECT_FALSE(UiDriver::isEnabled(window, "acSave")) << "the paper's time";
        UiDriver::screenshotInBothPalettes(window, "locked_engagement_paper_time");
        window.close();
    });
    ui.trigger(letter, "acItemTimesheet");

    app.trigger("acAuditTimesheet");
    const QList<TAuditDataMethodsTimesheet*> timesheets = UiDriver::windows<TAuditDataMethodsTimesheet>();
    ASSERT_EQ(timesheets.size(), 1);
    QStringList records;
    for (const char* command : {"acDSInsert", "acDSEdit", "acDSDelete", "acSave"})
        if (UiDriver::isEnabled(*timesheets.front(), command))
            records << command;
    EXPECT_EQ(records, QStringList{}) << "the engagement's time";
    UiDriver::screenshotInBothPalettes(app.mainWindow(), "locked_engagement_time");
    timesheets.front()->close();
    UiDriver::settle();

    // The engagement's own data, its files among them, as the list of all engagements has it.
    EXPECT_FALSE(UiDriver::isEnabled(app.mainWindow(), "acAuditEditCurrent")) << "the engagement's own files";

    // From below, under his own login, the server refuses each.
    const Value file = db.scalar("select F.FILE_ID from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on "
                                 "D.FOLDER_ID = F.FOLDER_ID where D.AUDIT_ID = :A and D.ITEM_ID = :P",
                                 {{"A", firm.engagement}, {"P", paperOf("A2")}});
    EXPECT_THAT(tried("OKAFOR", "delete from VIEW_AD_ATTACHMENT_FILES where FILE_ID = :F", {{"F", file}}),
                testing::HasSubstr("AuditIsCompleted"));
    EXPECT_THAT(
        tried("OKAFOR",
              "select NEW_RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :A, current_date, null, null, 60, "
              "null, :ACTIVITY, 'Review', null, 0)",
              {{"A", firm.engagement}, {"ACTIVITY", db.scalar("select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES")}}),
        testing::HasSubstr("AuditIsCompleted"));
    EXPECT_THAT(tried("OKAFOR",
                      "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 0 where ITEM_ID = :P and "
                      "AUDIT_ID = :A",
                      {{"A", firm.engagement}, {"P", paperOf("A2")}}),
                testing::HasSubstr("AuditIsCompleted"));
    EXPECT_EQ(completion("A2"), "1 Okafor");
}

/// A locked engagement keeps its tickmarks, its findings and the time spent on it as they are, and the server refuses
/// every change to them: on a paper's tickmarks neither a link to another paper nor a file, on its findings no file,
/// and in the manager's own timesheet of the day the engagement's record stays for reading while his other record stays
/// his to change or delete. A task of the engagement's plan is the task's own, and the server takes its files all the
/// same: its details go on offering them.
TEST_F(SignOffJourney, ALockedEngagementsTickmarksFindingsAndTimeAreForReadingAndItsTasksFilesForWork)
{
    TVelACLDM(db.admin()).SaveLevels(firm.staff.manager, {{"Timesheet", aclWrite}, {"PMTasks", aclWrite}});
    const Params engagement{{"A", firm.engagement}};
    // A tickmark of the receivables program that refers to the ageing analysis, and a finding of it, each with a file.
    db.execute("update or insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('A', 'AGREED') "
               "matching (TICKMARK_SYMBOLS)");
    const Value tickmark = db.scalar("insert into AD_TICKMARKS (AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY) "
                                     "values (:A, 'A', 'Agreed to the sales ledger.', :E) returning TICKMARK_ID",
                                     {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    const Params marked{{"T", tickmark}, {"A", firm.engagement}, {"P", paperOf("B21")}, {"R", paperOf("B22")}};
    db.execute("insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :P)",
               marked);
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :R)", marked);
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) select FOLDER_ID, 'ledger.txt' "
               "from AD_TICKMARKS where TICKMARK_ID = :T and AUDIT_ID = :A",
               marked);
    const Value finding = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, "
                                    "ASCERTAINMENT_TITLE) values (:P, :A, 'F1', 'Sales invoiced before delivery') "
                                    "returning FOLDER_ID",
                                    marked);
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) values (:F, 'invoices.txt')", {{"F", finding}});
    // A task of the plan given to the manager, with a folder of its own.
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A)", engagement);
    const Value task = db.scalar(
        "select first 1 TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A order by TASK_ID", engagement);
    const Value taskFolder = db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Task') returning "
                                       "FOLDER_ID");
    db.execute("update PM_TASKS set ASSIGNEE_ID = :E, TASK_STATUS = 1, FOLDER_ID = :F where TASK_ID = :T",
               {{"E", firm.staff.manager}, {"F", taskFolder}, {"T", task}});
    // His hour of the day on the engagement, and half an hour on the client outside it.
    const Value activity = db.scalar("select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES");
    Value onEngagement, outside;
    {
        Connection his(db.options("OKAFOR"));
        Transaction write(his);
        onEngagement = write.scalar(SqlText::dynamic("select NEW_RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :A, "
                                                     "current_date, null, null, 60, null, :ACTIVITY, 'Review', null, "
                                                     "0, 60)"),
                                    {{"A", firm.engagement}, {"ACTIVITY", activity}});
        outside = write.scalar(SqlText::dynamic("insert into VIEW_TIMESHEET_ENG_USER_RECS (RECORD_DATE, DURATION_TIME, "
                                                "BILLING_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values "
                                                "(current_date, 30, 30, :C, :ACTIVITY, 'Filing') returning RECORD_ID"),
                               {{"C", firm.client}, {"ACTIVITY", activity}});
        write.commit();
    }
    db.execute("update AUDIT_AUDITS set AUDIT_STAGE = 4, AUDIT_FINISHED = current_date where AUDIT_ID = :A",
               engagement);
    app.restart("OKAFOR");
    const auto offered = [](QObject& owner, std::initializer_list<const char*> commands) {
        QStringList shown;
        for (const char* command : commands)
            if (UiDriver::isEnabled(owner, command))
                shown << command;
        return shown;
    };
    const std::initializer_list<const char*> fileChanges{"acFAddFile", "acFRemove",     "acEdit",
                                                         "acFRename",  "acDescription", "acPinned"};
    TAuditDataFrameItems& program = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "B.2", "B21");

    ui.expectDialog<TAuditDataTickmarksForm>([&](TAuditDataTickmarksForm& window) {
        UiDriver::settle();
        ASSERT_EQ(GridDriver(window, "dgTickmarks").rows({"TICKMARK_SYMBOLS"}), QStringList{"A"});
        // The frame has no meta-object of its own, so findChild would take any layout view for it.
        TAuditDataAttachmentsFrameTemplate* files = nullptr;
        for (QWidget* child : window.fraTickmarks.findChildren<QWidget*>())
            if (!files)
                files = dynamic_cast<TAuditDataAttachmentsFrameTemplate*>(child);
        ASSERT_TRUE(files);
        EXPECT_EQ(offered(window.fraTickmarks,
                          {"acAddTickmark", "acEditTickmark", "acDeleteTickmark", "acAddRef", "acRemoveRef"}),
                  QStringList{})
            << "the tickmark and its links";
        EXPECT_EQ(offered(*files, fileChanges), QStringList{}) << "the tickmark's files";
        EXPECT_EQ(offered(window.fraTickmarks, {"acTickmarkDetails"}), QStringList{"acTickmarkDetails"});
        EXPECT_EQ(offered(*files, {"acFView"}), QStringList{"acFView"});
        UiDriver::screenshotInBothPalettes(window, "locked_engagement_tickmarks");
        UiDriver::find<QTabWidget>(window.fraTickmarks, "lgDetails").setCurrentIndex(1);
        UiDriver::screenshotInBothPalettes(window, "locked_engagement_tickmark_files");
        ui.trigger(window, "acCloseTickmarks");
    });
    ui.trigger(program, "acItemTickmarks");

    ui.expectDialog<TAuditDataAscertainmentsForm>([&](TAuditDataAscertainmentsForm& window) {
        UiDriver::settle();
        TAuditDataAttachmentsFrameTemplate& files = window.fraAscertainments.Attachments();
        UiDriver::settle();
        EXPECT_EQ(offered(window.fraAscertainments, {"acNew", "acEdit", "acDelete"}), QStringList{}) << "the finding";
        EXPECT_EQ(offered(files, fileChanges), QStringList{}) << "the finding's files";
        EXPECT_EQ(offered(files, {"acFView"}), QStringList{"acFView"});
        UiDriver::screenshotInBothPalettes(window, "locked_engagement_findings");
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(&files))
                    tabs->setCurrentIndex(page);
        UiDriver::screenshotInBothPalettes(window, "locked_engagement_finding_files");
        ui.trigger(window, "acCloseFindings");
    });
    ui.trigger(program, "acItemAscertainments");

    ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
        UiDriver::settle();
        EXPECT_EQ(offered(details.fraAttachments, {"acFAddFile"}), QStringList{"acFAddFile"}) << "the task's files";
        details.Close();
    });
    AuditApp->Get<ITasks>().TaskDetails(task.toInt64());

    app.trigger("acTimesheetCurrentDaySheet");
    const QList<TAuditTimesheetFormEdit*> days = UiDriver::windows<TAuditTimesheetFormEdit>();
    ASSERT_EQ(days.size(), 1);
    TAuditTimesheetFormEdit& day = *days.front();
    GridDriver records(day.dgMainGrid);
    const auto open = [&](const QString& description) {
        records.select("WORK_DESCRIPTION", description);
        QStringList shown = offered(day, {"acDSDelete", "acDSEdit"});
        if (day.dgMainGrid.canEdit(day.dgMainGrid.current().id(), day.dgMainGrid.column("WORK_DESCRIPTION")))
            shown << "typing";
        if (day.dgMainGrid.offersButton(day.dgMainGrid.current().id(), day.dgMainGrid.column("BILLING_TIME")))
            shown << "rounding";
        return shown;
    };
    EXPECT_EQ(open("Review"), QStringList{}) << "the locked engagement's record";
    UiDriver::screenshotInBothPalettes(day, "locked_engagement_day_timesheet");
    EXPECT_EQ(open("Filing"), QStringList({"acDSDelete", "acDSEdit", "typing", "rounding"})) << "his other record";
    EXPECT_TRUE(UiDriver::isEnabled(day, "acDSInsert"));
    day.close();
    UiDriver::settle();

    // From below, under his own login: the tickmark's link and files, the finding's files and the engagement's record
    // are refused; the task's files and his other record are taken.
    const Params refs{{"T", tickmark}, {"A", firm.engagement}, {"R", paperOf("B22")}};
    EXPECT_THAT(tried("OKAFOR",
                      "delete from VIEW_USER_AD_TICKMARKS_ITEMS_S where TICKMARK_ID = :T and AUDIT_ID = :A and "
                      "ITEM_ID = :R",
                      refs),
                testing::HasSubstr("AuditIsCompleted"));
    EXPECT_THAT(
        tried("OKAFOR", "delete from VIEW_AD_ATTACHMENT_FILES where FILE_NAME in ('ledger.txt', 'invoices.txt')", {}),
        testing::HasSubstr("AuditIsCompleted"));
    EXPECT_THAT(tried("OKAFOR",
                      "update VIEW_TIMESHEET_ENG_USER_RECS set WORK_DESCRIPTION = 'Rework' where "
                      "RECORD_ID = :R",
                      {{"R", onEngagement}}),
                testing::HasSubstr("AuditIsCompleted"));
    EXPECT_EQ(tried("OKAFOR", "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME) values (:F, 'count.txt')",
                    {{"F", taskFolder}}),
              "no error");
    EXPECT_EQ(tried("OKAFOR", "delete from VIEW_TIMESHEET_ENG_USER_RECS where RECORD_ID = :R", {{"R", outside}}),
              "no error");
}

/// An invoiced record keeps what the invoice billed. The manager's own timesheet of the day and the engagement's
/// timesheet offer its description for typing but not its time, activity or date, and not its deletion, while his
/// record not yet invoiced stays his to change or delete; a description typed into the invoiced record is stored and
/// its billed time stays. Under his own login the server refuses the billed time's change.
TEST_F(SignOffJourney, AnInvoicedRecordsBilledTimeIsForReadingInBothTimesheetsAndItsDescriptionForWork)
{
    TVelACLDM(db.admin()).SaveLevels(firm.staff.manager, {{"Timesheet", aclWrite}});
    const Value activity = db.scalar("select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES");
    Value invoiced, open;
    {
        Connection his(db.options("OKAFOR"));
        Transaction write(his);
        const char* add = "select NEW_RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :A, current_date, null, null, "
                          ":M, null, :ACTIVITY, :D, null, 1, :M)";
        invoiced = write.scalar(SqlText::dynamic(add),
                                {{"A", firm.engagement}, {"ACTIVITY", activity}, {"M", 45}, {"D", "Review"}});
        open = write.scalar(SqlText::dynamic(add),
                            {{"A", firm.engagement}, {"ACTIVITY", activity}, {"M", 30}, {"D", "Filing"}});
        write.commit();
    }
    db.execute("insert into TIMESHEET_INVOICED_RECORDS (RECORD_ID, INVOICE_NUMBER, INVOICE_DATE) "
               "values (:R, '1024', current_date)",
               {{"R", invoiced}});
    app.restart("OKAFOR");
    const auto offered = [](DataGrid& grid, QObject& owner) {
        QStringList shown;
        for (const char* command : {"acDSDelete", "acDSEdit"})
            if (UiDriver::isEnabled(owner, command))
                shown << command;
        for (const char* column : {"RECORD_DATE", "DURATION_TIME", "ACTIVITY_ID", "WORK_DESCRIPTION"})
            if (grid.canEdit(grid.current().id(), grid.column(column)))
                shown << column;
        return shown;
    };
    const QStringList forReading{"acDSEdit", "WORK_DESCRIPTION"};
    const QStringList forWork{"acDSDelete",    "acDSEdit",    "RECORD_DATE",
                              "DURATION_TIME", "ACTIVITY_ID", "WORK_DESCRIPTION"};

    app.trigger("acTimesheetCurrentDaySheet");
    const QList<TAuditTimesheetFormEdit*> days = UiDriver::windows<TAuditTimesheetFormEdit>();
    ASSERT_EQ(days.size(), 1);
    TAuditTimesheetFormEdit& day = *days.front();
    GridDriver records(day.dgMainGrid);
    records.select("WORK_DESCRIPTION", "Filing");
    EXPECT_EQ(offered(day.dgMainGrid, day), forWork) << "his record not invoiced, in his timesheet";
    const auto offersRounding = [&] {
        return day.dgMainGrid.offersButton(day.dgMainGrid.current().id(), day.dgMainGrid.column("BILLING_TIME"));
    };
    EXPECT_TRUE(offersRounding()) << "his record not invoiced";
    records.select("WORK_DESCRIPTION", "Review");
    EXPECT_EQ(offered(day.dgMainGrid, day), forReading) << "the invoiced record, in his timesheet";
    EXPECT_FALSE(offersRounding()) << "the invoiced record";
    records.type("WORK_DESCRIPTION", "Review of the ageing");
    records.post();
    UiDriver::settle();
    day.close();
    UiDriver::settle();
    EXPECT_EQ(db.rows("select WORK_DESCRIPTION, DURATION_TIME, BILLING_TIME from TIMESHEET_WORKRECORDS "
                      "where RECORD_ID = :R",
                      {{"R", invoiced}}),
              QStringList("Review of the ageing|45|45"));

    OpenEngagement(app, "Calder Mills Ltd");
    app.trigger("acAuditTimesheet");
    const QList<TAuditDataMethodsTimesheet*> timesheets = UiDriver::windows<TAuditDataMethodsTimesheet>();
    ASSERT_EQ(timesheets.size(), 1);
    TAuditDataMethodsTimesheet& engagement = *timesheets.front();
    GridDriver engagementRecords(engagement.dgMainGrid);
    engagementRecords.select("WORK_DESCRIPTION", "Filing");
    EXPECT_EQ(offered(engagement.dgMainGrid, engagement), forWork) << "his record not invoiced, on the engagement";
    engagementRecords.select("WORK_DESCRIPTION", "Review of the ageing");
    EXPECT_EQ(offered(engagement.dgMainGrid, engagement), forReading) << "the invoiced record, on the engagement";
    engagement.close();
    UiDriver::settle();

    EXPECT_THAT(tried("OKAFOR", "update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = 600 where RECORD_ID = :R",
                      {{"R", invoiced}}),
                testing::HasSubstr("TimesheetRecordInvoiced"));
    EXPECT_EQ(tried("OKAFOR", "update VIEW_TIMESHEET_ENG_USER_RECS set DURATION_TIME = 600 where RECORD_ID = :R",
                    {{"R", open}}),
              "no error");
}

// The papers a tickmark is linked to are named to the team, and the server makes or takes off a link only where the
// member may change what the paper holds: NAIR, denied section A and only reading section C, is offered Remove on the
// link to the open ageing analysis B22, not on those to the engagement letter A2, to B11, which the manager checked, or
// to the completion review C1; and the papers offered to link are those she may change. A tickmark linked to such a
// paper is among its evidence, so she is offered neither Edit nor Delete on it, nor to attach a file to it, but all
// three on her tickmark that is linked to B22 alone.
TEST_F(SignOffJourney, ATickmarksLinkIsOfferedOnlyWhereTheMemberMayChangeThePaper)
{
    db.execute("update or insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE) values ('A', 'AGREED') "
               "matching (TICKMARK_SYMBOLS)");
    const Value tickmark = db.scalar("insert into AD_TICKMARKS (AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY) "
                                     "values (:A, 'A', 'Agreed to the sales ledger.', :E) returning TICKMARK_ID",
                                     {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    db.execute("insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :P)",
               {{"T", tickmark}, {"A", firm.engagement}, {"P", paperOf("B21")}});
    const QStringList linked{"A2", "B11", "B22", "C1"};
    for (const QString& code : linked)
        db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
                   {{"T", tickmark}, {"A", firm.engagement}, {"I", paperOf(code)}});
    const Value open = db.scalar("insert into AD_TICKMARKS (AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY) "
                                 "values (:A, 'A', 'Cast.', :E) returning TICKMARK_ID",
                                 {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    db.execute("insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :P)",
               {{"T", open}, {"A", firm.engagement}, {"P", paperOf("B21")}});
    db.execute("insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:T, :A, :I)",
               {{"T", open}, {"A", firm.engagement}, {"I", paperOf("B22")}});
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, CHECKED, CHECKED_BY) "
               "values (:I, :A, 0, 1, :E) matching (ITEM_ID, AUDIT_ID)",
               {{"I", paperOf("B11")}, {"A", firm.engagement}, {"E", firm.staff.manager}});
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED) values (:I, :A, 0) "
               "matching (ITEM_ID, AUDIT_ID)",
               {{"I", paperOf("B22")}, {"A", firm.engagement}});
    for (const auto& [code, level] : {std::pair{"A", 1}, std::pair{"C", 2}})
        db.execute("execute procedure SET_ACL_STEP((select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and "
                   "STEP_SHIF = :S), :A, :E, :L, 0, 1)",
                   {{"A", firm.engagement}, {"S", code}, {"E", firm.staff.assistant}, {"L", level}});
    app.restart("NAIR");
    TAuditDataFrameItems& program = FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "B.2", "B21");
    ui.expectDialog<TAuditDataTickmarksForm>([&](TAuditDataTickmarksForm& window) {
        UiDriver::settle();
        GridDriver links(window, "dgDocuments");
        EXPECT_EQ(links.rows({"ITEM_SHIF"}), linked);
        QStringList removable;
        for (const QString& code : linked) {
            links.select("ITEM_SHIF", code);
            removable << QString("%1 %2").arg(code).arg(UiDriver::isEnabled(window.fraTickmarks, "acRemoveRef"));
        }
        EXPECT_EQ(removable, QStringList({"A2 0", "B11 0", "B22 1", "C1 0"}));
        ui.expectDialog<TAuditDataSelectItemsForm>([&](TAuditDataSelectItemsForm& picker) {
            QStringList offered;
            for (const QString& code : linked)
                offered << QString("%1 %2").arg(code).arg(picker.qryItems.locate("ITEM_SHIF", code));
            EXPECT_EQ(offered, QStringList({"A2 0", "B11 0", "B22 1", "C1 0"}));
            EXPECT_TRUE(picker.qryItems.locate("ITEM_SHIF", "B21")) << "her own open program";
            ui.trigger(picker, "acCancelSelect");
        });
        ui.trigger(window.fraTickmarks, "acAddRef");
        GridDriver tickmarks(window, "dgTickmarks");
        QStringList changeable;
        for (const char* text : {"Agreed to the sales ledger.", "Cast."}) {
            tickmarks.select("TICKMARK_TEXT", text);
            UiDriver::settle();
            changeable << QString("%1 %2%3 %4")
                              .arg(text)
                              .arg(UiDriver::isEnabled(window.fraTickmarks, "acEditTickmark"))
                              .arg(UiDriver::isEnabled(window.fraTickmarks, "acDeleteTickmark"))
                              .arg(UiDriver::isEnabled(window.fraTickmarks, "acFAddFile"));
        }
        EXPECT_EQ(changeable, QStringList({"Agreed to the sales ledger. 00 0", "Cast. 11 1"}));
        ui.trigger(window, "acCloseTickmarks");
    });
    ui.trigger(program, "acItemTickmarks");
}

} // namespace
} // namespace quenley::test
