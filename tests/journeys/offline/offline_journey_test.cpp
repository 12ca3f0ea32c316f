#include "app/sample/sample_firm.h"
#include "app/sample/sample_methodology.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/offline_data.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/rights/acl_dm.h"
#include "core/services/vel_services.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/findings/finding_edit_form.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/findings_register/findings_register_form.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/fetch_form.h"
#include "engagement/offline/windows/return_form.h"
#include "engagement/plan/project_plan.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/materiality/materiality_form.h"
#include "financials/sampling/samples_pane.h"
#include "methodology/xml/offline_engagements.h"
#include "platform/data/errors.h"
#include "platform/data/table_file.h"
#include "platform/grid/grid_options.h"
#include "platform/report/preview/preview_window.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/client_work/engagements_tab.h"
#include "practice/crm/client_work/task_tabs.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/timesheet/report/timesheet_report.h"
#include "practice/work/events/events_calendar.h"
#include "practice/work/events/events_edit_form.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/tasks/engagement_task_editor.h"
#include "services/reports/choose_report_form.h"
#include "support/app/client_tabs.h"
#include "support/app/engagement_tree.h"
#include "support/app/engagement_window.h"
#include "support/app/offline_copy.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/ui/look_checks.h"
#include "support/ui/progress_steps.h"
#include "ui/dialogs/choice_dialogs.h"
#include "ui/options/properties_frame.h"
#include "ui/options/settings_form.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/versions.h"
#include "util/progress/progress_steps_dialog.h"

#include <gmock/gmock.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

namespace quenley::test {
namespace {

using namespace offline_package;
using testing::IsEmpty;

/// The sample firm on its server, where the partner takes two engagements of one client to her laptop.
class OfflineJourney : public testing::Test
{
protected:
    OfflineJourney()
    {
        app.databaseID = "firm";
        app.start();
        firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
        SampleDatabase sample(VelDM->cnVel);
        interim = addSampleEngagement(sample, firm.method,
                                      {{"AUDIT_NAME", "Interim review"}, {"CONTRACTOR_ID", firm.client}});
        addTeamMember(sample, interim, firm.staff.partner, true);
        db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where EMPLOYEE_ID = :E", {{"E", firm.staff.partner}});
        TVelACLDM(db.admin()).SaveLevels(firm.staff.partner, {{"OfflineData", aclWrite}});
        paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C1'",
                          {{"A", firm.engagement}})
                    .toInt64();
    }

    qint64 itemOf(const QString& code)
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                    {{"A", firm.engagement}, {"C", code}})
            .toInt64();
    }

    /// The assistant, who neither leads nor manages the engagement, may take it offline and work on it whole, but only
    /// read its letter, A2, whose key this answers.
    qint64 letTheAssistantWorkOffline()
    {
        const qint64 letter = itemOf("A2");
        db.execute(
            "update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :E and ITEM_ID = :P",
            {{"A", firm.engagement}, {"E", firm.staff.assistant}, {"P", letter}});
        db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                   {{"A", firm.engagement}, {"E", firm.staff.assistant}});
        TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"OfflineData", aclWrite}});
        return letter;
    }

    /// NAIR takes the engagement offline and the program opens her copy, as she does before the fieldwork.
    void workOnTheCopy()
    {
        WorkOffline(app, "NAIR", {0}, "Calder Mills fieldwork");
        ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    }

    TAuditDataFrameItems& completionReview() { return FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1"); }

    /// The paper's attached files by name, as the server holds them.
    QStringList filesOfPaper()
    {
        return db.rows("select F.FILE_NAME from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on "
                       "D.FOLDER_ID = F.FOLDER_ID where D.AUDIT_ID = :A and D.ITEM_ID = :P order by F.FILE_NAME",
                       {{"A", firm.engagement}, {"P", paper}});
    }

    TestApp app{TestApp::Server, TestApp::NotStarted};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    SampleFirm firm;
    qint64 interim = -1;
    qint64 paper = -1;
};

TEST_F(OfflineJourney, ThePartnerWorksOfflineWhileAColleagueWorksOnTheServerAndBothSidesWorkIsMerged)
{
    // On the server, before she leaves, she put a tickmark on the completion review.
    for (const auto& [symbols, code] : {std::pair{"✓", "Agreed"}, {"◊", "Counted"}})
        db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
                   "values (:S, :C, :C)",
                   {{"S", symbols}, {"C", code}});
    {
        Connection asPartner(db.options("HARLOW"));
        Transaction write(asPartner);
        write.scalar(SqlText::dynamic("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :P, :A, '✓', "
                                      "'Agreed to the minutes')"),
                     {{"P", paper}, {"A", firm.engagement}});
        write.commit();
    }

    // An account of the chart that has no amounts in the control trial balance yet, which she gives them on the laptop.
    const Params deposits{
        {"A", firm.engagement},
        {"ACC", db.scalar("select first 1 C.ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART C where C.AUDIT_ID = :A "
                          "and C.ACCOUNT_SHIF <> '1100' and not exists (select 1 from AD_TB_FINISH S "
                          "where S.AUDIT_ID = C.AUDIT_ID and S.ACCOUNT_ID = C.ACCOUNT_ID) order by C.ACCOUNT_SHIF",
                          {{"A", firm.engagement}})}};
    ASSERT_FALSE(deposits["ACC"].isNull());

    // On the server: she takes both engagements of the client offline.
    // The first start on the laptop's copy installs the package and restarts on it.
    app.restart("HARLOW");
    const QSize firstSize = app.mainWindow().size();
    const int package = WorkOffline(app, "HARLOW", {0, 1}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    // The start that installed the package closed the window before it was set up; it stored nothing of it.
    EXPECT_EQ(app.mainWindow().size(), firstSize);

    // Offline: she answers the completion review and completes it.
    ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
        GridDriver questions(window.tlQuestions);
        questions.doubleClick(QuestionRow(window, "working papers completed and reviewed"), "Yes");
        questions.doubleClick(QuestionRow(window, "events after the balance sheet date"), "No");
        ui.trigger(window, "acClose");
    });
    ui.trigger(completionReview(), "acItemEdit");
    ui.trigger(completionReview(), "acItemComplete");

    // The rest of her day there, through her own views and procedures as its windows write them: a note on the review
    // and a file attached to it, the engagement letter rewritten, her tickmark replaced by one that also marks the
    // letter, an adjustment posted with its line, a risk with the control that addresses it and a finding, and the
    // account's amounts in the control trial balance.
    const qint64 letter = itemOf("A2");
    {
        Transaction write(VelDM->cnVel);
        const Params review{{"P", paper}, {"A", firm.engagement}};
        write.execute(SqlText::dynamic("insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) "
                                       "values (:P, :A, 'Subsequent events discussed with the director')"),
                      review);
        const Value folder =
            write.scalar(SqlText::dynamic("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:P, :A)"), review);
        write.execute(SqlText::dynamic("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                       "values (:F, 'minutes.pdf', 'minutes')"),
                      {{"F", folder}});
        write.execute(
            SqlText::dynamic("update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, "
                             "DOCUMENT_DATA) values (:P, :A, 'letter, second draft') matching (ITEM_ID, AUDIT_ID)"),
            {{"P", letter}, {"A", firm.engagement}});
        write.execute(SqlText::dynamic("execute procedure DELETE_AD_TICKMARKS((select TICKMARK_ID from AD_TICKMARKS "
                                       "where AUDIT_ID = :A and TICKMARK_TEXT = 'Agreed to the minutes'), :A)"),
                      {{"A", firm.engagement}});
        const Value tickmark = write.scalar(
            SqlText::dynamic(
                "select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :P, :A, '◊', 'Counted at the bank')"),
            review);
        write.execute(SqlText::dynamic("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                                       "values (:T, :A, :P)"),
                      {{"T", tickmark}, {"A", firm.engagement}, {"P", letter}});
        const Value group =
            write.scalar(SqlText::dynamic("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')"),
                         {{"A", firm.engagement}});
        const Value adjustment = write.scalar(
            SqlText::dynamic(
                "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :P, 0, 1, 'Accrued audit fee', 10, 2, 0, :R)"),
            {{"A", firm.engagement}, {"P", paper}, {"R", group}});
        write.execute(SqlText::dynamic("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, (select ACCOUNT_ID "
                                       "from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_SHIF = '1100'), 0, "
                                       "0, 0, 0, 0, 0, 10)"),
                      {{"A", firm.engagement}, {"E", adjustment}});
        const Value risk =
            write.scalar(SqlText::dynamic("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R-9', 'Cash theft', "
                                          "'Till', 3, 3, 0, 0, 0, 0, 0, 1, 0, 0, null, null)"),
                         {{"A", firm.engagement}});
        const Value control =
            write.scalar(SqlText::dynamic("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Count the till')"),
                         {{"A", firm.engagement}});
        write.execute(SqlText::dynamic("execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)"),
                      {{"R", risk}, {"C", control}, {"A", firm.engagement}});
        write.execute(SqlText::dynamic("execute procedure UPDATE_AD_TB_FINISH(:ACC, :A, null, 0, 0, 0, 0, 250, 0)"),
                      deposits);
        write.scalar(
            SqlText::dynamic("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:P, :A, 'F-1', "
                             "'Till shortfall', 'The till was short by 40', 0, null, 0, null, 0, null, 0, "
                             "null, 0, null, null, 2, 0, null, null, null, null, null, null, null, null, null)"),
            review);
        write.commit();
    }

    // Meanwhile the manager attaches a file to the same paper on the server.
    {
        Connection asManager(db.options("OKAFOR"));
        Transaction write(asManager);
        const Value folder = write.scalar(SqlText::dynamic("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:P, :A)"),
                                          {{"P", paper}, {"A", firm.engagement}});
        write.execute(SqlText::dynamic("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                       "values (:F, 'confirmation.pdf', 'bank')"),
                      {{"F", folder}});
        // and records a risk of his own, which takes a key of the server's that the laptop may have used as well.
        write.scalar(SqlText::dynamic("execute procedure ADD_AUDIT_RISK_REGISTER(null, :A, 'R-8', 'Late cut-off', "
                                      "'Sales', 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, null, null)"),
                     {{"A", firm.engagement}});
        write.commit();
    }
    // On the server, too, the account she gave amounts to is taken out of the engagement's chart meanwhile.
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A and ACCOUNT_ID = :ACC", deposits);

    // She prepares the return on the laptop.
    PrepareReturn(app, {0, 1});

    // What waits to be merged belongs to its database: in the same run of the program, another database of the list
    // asks nothing.
    app.offlineCopy = 0;
    app.databaseID = "branch";
    app.restart("HARLOW");
    app.databaseID = "firm";

    // Back on the server she is asked to merge, and merges the package in the return window.
    QStringList told;
    ui.onOtherDialog([&](QWidget& dialog) {
        told << dialog.windowTitle();
        dialog.close();
    });
    app.restart("HARLOW", [&] {
        ui.expectMessage("Offline data is prepared for return.\nDo you want to merge data?", "Yes");
        ui.expectDialog<TAuditDataMethodsOfflineDataImportForm>([&](TAuditDataMethodsOfflineDataImportForm& window) {
            EXPECT_EQ(GridDriver(window.tlOfflineData).rows({"OFFLINE_NAME"}), QStringList{"Calder Mills fieldwork"});
            ui.expectMessage("Return selected offline data?", "Yes");
            // Left out, and she is told why: her amounts of the account that the server no longer has, and her
            // completion of the review, to which the manager attached a file she never saw.
            ui.expectDialog<QMessageBox>([&](QMessageBox& summary) {
                const std::string text = (summary.text() + summary.informativeText()).toStdString();
                EXPECT_THAT(text, testing::HasSubstr("as you may no longer change them:\n    Trial balance: 1 row(s)"));
                EXPECT_THAT(text, testing::HasSubstr("as a colleague changed on the server what they sign after you "
                                                     "took it offline; sign them there once you have seen the "
                                                     "changes:\n    Completion and review marks: 1 row(s)"));
                UiDriver::screenshotInBothPalettes(summary, "offline_merge_summary_changed_evidence");
                ui.click(summary, "OK");
            });
            ui.trigger(window, "acReturn");
        });
    });

    // Both sides' work is there but her completion; the returned lists are gone, so nothing is offered again.
    EXPECT_EQ(db.rows("select coalesce(COMPLETED, 0) || ' ' || coalesce(COMPLETED_BY, '') from AD_AUDIT_STEP_ITEMS "
                      "where AUDIT_ID = :A and ITEM_ID = :P",
                      {{"A", firm.engagement}, {"P", paper}}),
              QStringList{"0 "});
    EXPECT_THAT(db.rows("select Q.ITEM_NAME || '|' || D.ITEM_VALUE from AS_IT_CHECKLIST_ITEMS Q "
                        "join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
                        "where Q.AUDIT_ID = :A and Q.STEPITEM_ID = :P",
                        {{"A", firm.engagement}, {"P", paper}}),
                testing::Contains("Are all working papers completed and reviewed?|1"));
    EXPECT_THAT(filesOfPaper(), testing::IsSupersetOf({"confirmation.pdf", "minutes.pdf"}));
    const Params review{{"A", firm.engagement}, {"P", paper}};
    EXPECT_EQ(db.rows("select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A and ITEM_ID = :P", review),
              QStringList{"Subsequent events discussed with the director"});
    EXPECT_EQ(db.scalar("select DOCUMENT_DATA from AD_IT_DOCUMENT_DETAILS where AUDIT_ID = :A and ITEM_ID = :P",
                        {{"A", firm.engagement}, {"P", letter}})
                  .toBytes(),
              "letter, second draft");
    // The tickmark made offline on the review marks the letter under the server's key; the one she deleted is gone.
    EXPECT_EQ(db.rows("select T.TICKMARK_SYMBOLS || ' ' || T.TICKMARK_TEXT, (select list(I.ITEM_SHIF) from "
                      "AD_AUDIT_STEP_ITEMS_TICKMARKS M join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = M.ITEM_ID "
                      "and I.AUDIT_ID = M.AUDIT_ID where M.TICKMARK_ID = T.TICKMARK_ID and M.AUDIT_ID = T.AUDIT_ID), "
                      "(select list(I.ITEM_SHIF) from AD_TICKMARKS_ITEMS L join AS_AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.TICKMARK_ID = T.TICKMARK_ID "
                      "and L.AUDIT_ID = T.AUDIT_ID) from AD_TICKMARKS T where T.AUDIT_ID = :A",
                      {{"A", firm.engagement}}),
              QStringList{"◊ Counted at the bank|C1|A2"});
    EXPECT_EQ(db.rows("select J.ADJUSTMENT_NOTE, C.ACCOUNT_SHIF, E.ENTRY_CB_CR from AD_ADJUSTMENTS J "
                      "join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = J.ADJUSTMENT_ID and E.AUDIT_ID = J.AUDIT_ID "
                      "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID "
                      "where J.AUDIT_ID = :A and J.ITEM_ID = :P",
                      review),
              QStringList{"Accrued audit fee|1100|10.00"});
    // Hers and the manager's risks both stand, each under a key of its own, hers with the control that addresses it.
    EXPECT_EQ(db.rows("select R.RISK_CODE, (select list(C.ACTION_NAME) from AD_RISK_CONTROL_ACTIONS L "
                      "join AUDIT_CONTROL_ACTIONS C on C.ACTION_ID = L.ACTION_ID and C.AUDIT_ID = L.AUDIT_ID "
                      "where L.RISK_ID = R.RISK_ID and L.AUDIT_ID = R.AUDIT_ID) from AUDIT_RISK_REGISTER R "
                      "where R.AUDIT_ID = :A and R.RISK_CODE in ('R-8', 'R-9') order by R.RISK_CODE",
                      {{"A", firm.engagement}}),
              (QStringList{"R-8|<null>", "R-9|Count the till"}));
    EXPECT_EQ(db.rows("select ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS "
                      "where AUDIT_ID = :A and ITEM_ID = :P",
                      review),
              QStringList{"F-1|Till shortfall"});
    EXPECT_EQ(
        db.scalar("select count(*) from AD_TB_FINISH where AUDIT_ID = :A and ACCOUNT_ID = :ACC", deposits).toInt(), 0);
    const QString base = VelServices->GetDBConnection().BaseOfflineFolder();
    EXPECT_FALSE(QFileInfo::exists(base + kReturnListFile));
    EXPECT_FALSE(QFileInfo::exists(base + QString::number(package) + '/' + kReturnEngagementsFile));
    EXPECT_FALSE(AuditApp->Get<IAuditDataMethodsOfflineData>().CheckForReturningData());
}

// On the laptop each paper keeps the level that she has on the server: one that she may only read there stays so.
TEST_F(OfflineJourney, OnTheCopyEachPaperKeepsTheLevelThatTheMemberHasOnTheServer)
{
    const qint64 letter = itemOf("A2");
    db.execute(
        "update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :E and ITEM_ID = :P",
        {{"A", firm.engagement}, {"E", firm.staff.partner}, {"P", letter}});
    const QString level = "select ACTUAL_ACCESS_LEVEL from GET_USER_ACL_STEP_ITEM(:P, :A)";
    const auto levels = [&](Connection& connection) {
        Transaction read(connection, Transaction::ReadOnly);
        return QStringList{read.scalar(SqlText::dynamic(level), {{"P", letter}, {"A", firm.engagement}}).toString(),
                           read.scalar(SqlText::dynamic(level), {{"P", paper}, {"A", firm.engagement}}).toString()};
    };
    {
        Connection asPartner(db.options("HARLOW"));
        ASSERT_EQ(levels(asPartner), (QStringList{"2", "4"}));
    }
    app.restart("HARLOW");
    WorkOffline(app, "HARLOW", {0, 1}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    EXPECT_EQ(levels(VelDM->cnVel), (QStringList{"2", "4"}));
    Transaction write(VelDM->cnVel);
    EXPECT_THAT(errorOf([&] {
                    write.execute(
                        SqlText::dynamic("update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, "
                                         "DOCUMENT_DATA) values (:P, :A, 'rewritten offline') "
                                         "matching (ITEM_ID, AUDIT_ID)"),
                        {{"P", letter}, {"A", firm.engagement}});
                }),
                testing::HasSubstr("ERRNOPERMISSIONS"));
}

/// What each statement of `trials` answers on `connection`, in a transaction of its own that is then rolled back: the
/// name of the exception that refuses it, or "no error".
QStringList AnswersOf(Connection& connection, const std::vector<std::pair<QString, QString>>& trials,
                      const Params& params)
{
    QStringList answers;
    for (const auto& [what, sql] : trials) {
        QString answer = "no error";
        Transaction work(connection);
        work.start();
        try {
            runStatement(work, sql, params);
        } catch (const DatabaseError& error) {
            // A statement that the login has no privilege for raises no exception of the program's.
            answer = error.exceptionName().isEmpty() ? error.message().section('\n', 0, 0) : error.exceptionName();
        }
        work.rollback();
        answers << what + ": " + answer;
    }
    return answers;
}

TEST_F(OfflineJourney, OnTheCopyTheMemberIsRefusedWhatTheServerRefusesHimAndDoesWhatItLetsHim)
{
    // The assistant takes the engagement, which she neither leads nor manages, to her laptop; the letter she may only
    // read.
    const qint64 assistant = firm.staff.assistant;
    const qint64 letter = letTheAssistantWorkOffline();
    const Value finding = db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE) "
                                    "values (:P, :A, 'F1') returning ASCERTAINMENT_ID",
                                    {{"P", paper}, {"A", firm.engagement}});
    const std::vector<std::pair<QString, QString>> trials = {
        {"the plan's access", "execute procedure UPDATE_AUDIT_PLAN_ACL(:A)"},
        {"completing with the lock", "execute procedure COMPLETE_AUDIT(:A, 1, 0, 0)"},
        {"unlocking", "execute procedure UNCOMPLETE_AUDIT(:A)"},
        {"a folder for the letter", "select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:LETTER, :A)"},
        {"the manager's mark", "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, "
                               "CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_BY) values (:PAPER, :A, 1, :MANAGER) "
                               "matching (ITEM_ID, AUDIT_ID)"},
        {"archiving a finding", "execute procedure AUDIT_ARCHIVE_FINDING(:FINDING)"},
        {"completing", "execute procedure COMPLETE_AUDIT(:A, 0, 0, 0)"},
        {"a folder for her paper", "select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:PAPER, :A)"},
        {"the engagement's method", "execute procedure CHECK_CAN_CHANGE_AUDIT_METHOD(:A)"},
    };
    const Params params{{"A", firm.engagement},
                        {"LETTER", letter},
                        {"PAPER", paper},
                        {"MANAGER", firm.staff.manager},
                        {"FINDING", finding}};
    const QStringList onTheServer = {"the plan's access: ERRNOTATEAMLEADER",
                                     "completing with the lock: ERRNOPERMISSIONS",
                                     "unlocking: ERRNOPERMISSIONS",
                                     "a folder for the letter: ERRNOPERMISSIONS",
                                     "the manager's mark: ERRNOPERMISSIONS",
                                     "archiving a finding: ERRNOPERMISSIONS",
                                     "completing: no error",
                                     "a folder for her paper: no error",
                                     "the engagement's method: no error"};
    {
        Connection asAssistant(db.options("NAIR"));
        ASSERT_EQ(AnswersOf(asAssistant, trials, params), onTheServer);
    }
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    ASSERT_EQ(VelServices->GetUser().GetID(), assistant);
    EXPECT_EQ(AnswersOf(VelDM->cnVel, trials, params), onTheServer);

    // Nor do the windows offer her there what the server keeps for the leader, the manager and the administrator.
    auto& plan = static_cast<TAuditDataProjectPlan&>(
        AuditApp->Audits().OpenAudit(firm.engagement).Part<IAuditDataProjectPlan>());
    EXPECT_FALSE(plan.MayUpdatePermissions());
    EXPECT_FALSE(plan.MayCreatePlan());
    auto& register_ = app.open<TAuditCommonReportsFindingsForm>("acCommonReportsFindings");
    UiDriver::settle();
    for (const char* command : {"acArchive", "acShowInWeb", "acHideInWeb"})
        EXPECT_FALSE(UiDriver::action(register_, command).isVisible()) << command;
}

// On her copy the assistant works under its administrator's login, which holds every permission code, so the checks
// that ask for a code alone let her do there what the server keeps for who manages engagements ("AuditEdit") and who
// administers the program ("Administration"): rename the engagement, make it a small team that she leads, take control
// of every paper with it, and change the firm's layout. None of it reaches the server: the return carries none of those
// rows, and what it carries of her papers the server judges by what her own login may do there, so the letter that she
// may only read there keeps its text.
TEST_F(OfflineJourney, WhatTheCopyLetsTheMemberDoByPermissionCodesAloneTheServerDoesNotTakeOnTheReturn)
{
    const qint64 assistant = firm.staff.assistant;
    const qint64 letter = letTheAssistantWorkOffline();
    db.execute("update or insert into CORE_COMMON_PROPERTIES (PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME, "
               "PROPERTIES_DATA) values ('Quenley', 'TMainForm:Layout', 'the firm''s') "
               "matching (PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME)");

    // The engagement as the editor stores it, renamed, on a small team that she leads.
    const QStringList arguments =
        db.rows("select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = "
                "'UPDATE_AUDIT' and RDB$PARAMETER_TYPE = 0 order by RDB$PARAMETER_NUMBER");
    // The engagement's row as each database holds it, with its own folder.
    const auto paramsOn = [&](Connection& connection) {
        Params params{{"A", firm.engagement}, {"LETTER", letter}};
        Transaction read(connection, Transaction::ReadOnly);
        const std::optional<Record> stored =
            read.row(SqlText::dynamic("select * from AUDIT_AUDITS where AUDIT_ID = :A"), {{"A", firm.engagement}});
        for (const QString& name : arguments)
            if (const Value* value = stored ? stored->find(name) : nullptr)
                params.set(name, *value);
        params.set("OLD_AUDIT_ID", firm.engagement)
            .set("AUDIT_NAME", "Renamed offline")
            .set("AUDIT_TEAM_LEADER", assistant)
            .set("SMALL_TEAM", 1)
            // Every column written, as a call that names none changed does.
            .set("CHANGED_COLUMNS", Value());
        return params;
    };
    const std::vector<std::pair<QString, QString>> trials = {
        {"the engagement", "execute procedure UPDATE_AUDIT(:" + arguments.join(", :") + ")"},
        {"the team's access", "execute procedure UPDATE_AUDIT_TEAM(:A)"},
        {"the firm's layout", "select LAST_UPDATE from CORE_UPDATE_COMMON_PROPERTIES('Quenley', 'TMainForm:Layout', "
                              "'hers')"}};
    {
        Connection asAssistant(db.options("NAIR"));
        const QStringList refused = AnswersOf(asAssistant, trials, paramsOn(db.admin()));
        EXPECT_EQ(refused, (QStringList{"the engagement: no permission for EXECUTE access to PROCEDURE UPDATE_AUDIT",
                                        "the team's access: no permission for EXECUTE access to PROCEDURE "
                                        "UPDATE_AUDIT_TEAM",
                                        "the firm's layout: ERRNOPERMISSIONS"}));
    }
    // What each side holds of it: the engagement's name, leader and team, her level on the letter and its text, and
    // the firm's layout.
    const auto heldIn = [&](Connection& connection) {
        Transaction read(connection, Transaction::ReadOnly);
        const std::optional<Record> held = read.row(
            SqlText::dynamic(
                "select A.AUDIT_NAME, A.AUDIT_TEAM_LEADER, A.SMALL_TEAM, "
                "(select ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS L where L.AUDIT_ID = A.AUDIT_ID "
                "and L.EMPLOYEE_ID = :E and L.ITEM_ID = :P) as LEVEL, "
                "(select iif(D.DOCUMENT_DATA containing 'rewritten offline', 'rewritten offline', 'as stored') "
                "from AD_IT_DOCUMENT_DETAILS D where D.AUDIT_ID = A.AUDIT_ID and D.ITEM_ID = :P) as LETTER, "
                "(select cast(PROPERTIES_DATA as varchar(40)) from CORE_COMMON_PROPERTIES where "
                "PROPERTIES_CLASSNAME = 'TMainForm:Layout') as LAYOUT from AUDIT_AUDITS A where A.AUDIT_ID = :A"),
            {{"A", firm.engagement}, {"E", assistant}, {"P", letter}});
        QStringList values;
        for (const char* column : {"AUDIT_NAME", "AUDIT_TEAM_LEADER", "SMALL_TEAM", "LEVEL", "LETTER", "LAYOUT"})
            values << (held ? (*held)[column].orElse(QString("<null>")).toString() : QString("<none>"));
        return values.join('|');
    };
    const auto onTheServer = [&] { return heldIn(db.admin()); };
    const QString before = onTheServer();
    ASSERT_EQ(before,
              QString("%1|%2|0|2|as stored|the firm's")
                  .arg(db.scalar("select AUDIT_NAME from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}})
                           .toString())
                  .arg(firm.staff.manager));

    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    {
        const Params params = paramsOn(VelDM->cnVel);
        Transaction work(VelDM->cnVel);
        work.start();
        for (const auto& [what, sql] : trials)
            runStatement(work, sql, params);
        // Now she controls the letter on the copy and writes it.
        work.execute(SqlText::dynamic("update or insert into VIEW_USER_DOCUMENT_DETAILS (ITEM_ID, AUDIT_ID, "
                                      "DOCUMENT_DATA) values (:LETTER, :A, 'rewritten offline') "
                                      "matching (ITEM_ID, AUDIT_ID)"),
                     params);
        work.commit();
    }
    EXPECT_EQ(heldIn(VelDM->cnVel), QString("Renamed offline|%1|1|4|rewritten offline|hers").arg(assistant));
    PrepareReturn(app, {0});

    QStringList told;
    ui.onOtherDialog([&](QWidget& dialog) {
        told << dialog.windowTitle();
        dialog.close();
    });
    ReturnOnTheServer(app, "NAIR", [&](TAuditDataMethodsOfflineDataImportForm&) {
        ui.expectMessage("Contents of working papers: 1 row(s)");
    });
    EXPECT_EQ(told, QStringList{});
    EXPECT_EQ(onTheServer(), before);
}

// On her copy the assistant works under its administrator's login, which holds every permission code, so the main
// window would offer her every window of the firm. What those change (the firm's settings, lists and library, its
// staff, clients, quotes, plans, calendars, time and mail, and the engagement's firm, client, auditees and timesheet)
// no return carries back, so there they are greyed; the planning, which the server does not give her at all, is not
// shown. What the return brings back, and what stays on the copy as its own (the statements, logs, materiality and
// the assessments), stays open to her; the engagement's own settings and the tickmarks say that they are not for an
// offline copy, and nothing is renamed.
TEST_F(OfflineJourney, OnTheCopyTheFirmsWindowsWhoseChangesNoReturnCarriesAreGreyed)
{
    letTheAssistantWorkOffline();
    const QStringList firmsWindows{"acNomOrganisations",
                                   "acNomCountries",
                                   "acNomCurrencies",
                                   "acNomTags",
                                   "acTaskActivityObjectives",
                                   "acPMWorkflowsEdit",
                                   "acNomAuditees",
                                   "acNomAuditUniverses",
                                   "acNomProcesses",
                                   "acNomRiskCategories",
                                   "acNomControlComponents",
                                   "acHREmployees",
                                   "acHRJobPositions",
                                   "acHRWorkCalendar",
                                   "acHRLeaveTypes",
                                   "acAuditStructures",
                                   "acNomCRMActivityTypes",
                                   "acNomCRMMarketTypes",
                                   "acNomCRMSectorsOfEconomy",
                                   "acNomCRMOwnershipTypes",
                                   "acNomCRMOfficeTypes",
                                   "acNomCRMProducts",
                                   "acNomCRMPricelists",
                                   "acNomUnits",
                                   "acCRMProductCharacteristics",
                                   "acCRMQuotes",
                                   "acCRMOrders",
                                   "acAuditEditOrganisation",
                                   "acAuditAuditees",
                                   "acAuditTimesheet"};
    // What the server does not give her, and the copy's administrator's login would.
    const QStringList givenByTheCopyAlone{"acWMEventsEdit",
                                          "acTimesheetAllRecords",
                                          "acTimesheetCurrentDaySheet",
                                          "acTimesheetSelectedDaySheet",
                                          "acTimesheetActivities",
                                          "acPlanningRiskHourTable",
                                          "acRARiskAssessments",
                                          "acRAStrategicPlans",
                                          "acSPlanYearPlans",
                                          "acRARisks",
                                          "acMessagingNewMessage",
                                          "acMessagingShowQueue",
                                          "acNomPMResources"};
    const QStringList engagementsWork{"acWorkOnAudit",
                                      "acAuditPlan",
                                      "acAuditRiskRegister",
                                      "acAuditControlActions",
                                      "acAuditControlActionsAssessment",
                                      "acAuditRiskSAIncomeStatement",
                                      "acAuditRiskSAStatementFP",
                                      "acAuditGlobalParametersMateriality",
                                      "acRDTrialBalance",
                                      "acRDSubTrialBalance",
                                      "acRDIncomeStatement",
                                      "acRDStatementFP",
                                      "acRDOperationsLog",
                                      "acCommonReportsFindings",
                                      "acAllAudits",
                                      "acExportOfflineData",
                                      "acNomTickmarks",
                                      "acAuditEditCurrent",
                                      "acNomCustomers",
                                      "acAuditEditContractor"};
    const auto enabled = [&](const QStringList& commands) {
        AuditApp->Audits().OpenAudit(firm.engagement);
        UiDriver::settle();
        QStringList offered;
        for (const QString& command : commands)
            if (UiDriver::action(app.mainWindow(), command).isEnabled())
                offered << command;
        return offered;
    };
    app.restart("NAIR");
    ASSERT_EQ(enabled(firmsWindows), firmsWindows) << "on the server she reads them";
    ASSERT_EQ(enabled(givenByTheCopyAlone), QStringList{});

    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(enabled(firmsWindows), QStringList{});
    EXPECT_EQ(enabled(givenByTheCopyAlone), QStringList{});
    EXPECT_EQ(enabled(engagementsWork), engagementsWork);
    Ribbon& ribbon = *app.mainWindow().findChild<Ribbon*>();
    EXPECT_FALSE(ribbon.isPartVisible("rtPlanning"));
    EXPECT_TRUE(ribbon.isPartVisible("rtSettings"));

    const QString name =
        db.scalar("select AUDIT_NAME from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}}).toString();
    for (const char* command : {"acAuditEditCurrent", "acNomTickmarks"}) {
        ui.expectError("The function is not available in offline mode.");
        app.trigger(command);
    }
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select AUDIT_NAME from AUDIT_AUDITS where AUDIT_ID = :A"),
                          {{"A", firm.engagement}})
                  .toString(),
              name);
    ribbon.setActiveTab("rtSettings");
    UiDriver::settle();
    // At this size the lists of the clients and of the products fold into drop-downs, greyed as all inside is.
    for (const char* group : {"tbNomCRM", "tbCRMProducts"}) {
        QStringList offered;
        for (auto* button : app.mainWindow().findChild<QWidget*>(group)->findChildren<RibbonButton*>())
            if (button->isVisible() && button->isEnabled())
                offered << button->accessibleName();
        EXPECT_EQ(offered, QStringList{}) << group;
    }
    app.ui.screenshot(app.mainWindow(), "offline_copy_settings");
}

// The engagements' list on the copy offers what the server offers of them but the commands that would make, copy,
// complete, unlock or delete an engagement there, where no return would carry it back; she still opens it.
TEST_F(OfflineJourney, OnTheCopyTheListOfAllEngagementsOpensThemAndOffersNoLifecycleCommand)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"AuditEdit", aclWrite}});
    const auto offered = [&] {
        auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
        GridDriver(all, "grContractors").select("CONTRACTOR_NAME", "Calder Mills Ltd");
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_TRUE(all.fbdsAudits.locate("AUDIT_ID", firm.engagement));
            UiDriver::settle();
        }
        QStringList shown;
        for (const char* name : {"acNewAudit", "acEditAudit", "acDeleteAudit", "acCopyAudit", "acCompleteAudit",
                                 "acUncompleteAudit", "acSelectAudit"})
            if (UiDriver::action(all, name).isVisible() && UiDriver::isEnabled(all, name))
                shown << name;
        all.close();
        UiDriver::settle();
        return shown;
    };
    app.restart("NAIR");
    const QStringList onServer = offered();
    ASSERT_TRUE(onServer.contains("acNewAudit") && onServer.contains("acCopyAudit"))
        << onServer.join(' ').toStdString();

    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(offered(), QStringList({"acEditAudit", "acSelectAudit"}));
}

// The clients are the firm's too, and no return carries a change of theirs back; but the client's window is the
// member's way to the engagements she took. On her copy it opens to read: its record takes nothing typed and offers no
// save, its engagements open, and a task for the client, which would stay on the copy, is refused with the offline
// message.
TEST_F(OfflineJourney, OnTheCopyTheClientsWindowsOpenForReadingAndTheirEngagementsOpen)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"Contractors", aclWrite}});
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    const QString phone =
        db.scalar("select CONTRACTOR_TEL from CRM_CONTRACTORS where CONTRACTOR_ID = :C", {{"C", firm.client}})
            .toString();
    const auto readOnly = [&](TCRMContractorsFormContractor& editor) {
        EXPECT_FALSE(UiDriver::isEnabled(editor, "acSave"));
        EXPECT_FALSE(UiDriver::isEnabled(editor, "acCheckVat"));
        EXPECT_THROW(ui.type(editor, "CONTRACTOR_TEL", "+44 1422 000000"), Error);
        UiDriver::screenshotInBothPalettes(editor, "offline_copy_client");
        ui.trigger(editor, "acClose");
    };

    auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
    for (const char* command : {"acAdd", "acDelete"})
        EXPECT_FALSE(UiDriver::isEnabled(clients, command)) << command;
    GridDriver(clients.dgMainGrid).select("CONTRACTOR_NAME", "Calder Mills Ltd");
    ui.expectDialog<TCRMContractorsFormContractor>(readOnly);
    ui.trigger(clients, "acEdit");
    clients.close();

    auto& tasks = OpenClientTab<TAuditCRMContractorsFrameDetailsAllTasks>(app, firm.client);
    ui.expectError("The function is not available in offline mode.");
    ui.trigger(tasks, "acNewTask");

    AuditApp->Audits().CloseCurrent();
    auto& engagements = OpenClientTab<TAuditCRMContractorsFrameDetailsEngagements>(app, firm.client);
    GridDriver(engagements.tvEngagements).select("AUDIT_ID", QString::number(firm.engagement));
    ui.trigger(engagements, "acOpen");
    UiDriver::settle();
    EXPECT_EQ(AuditApp->Audits().CurrentAuditID(), firm.engagement);
    UiDriver::screenshotInBothPalettes(app.mainWindow(), "offline_copy_client_engagements");

    ui.expectDialog<TCRMContractorsFormContractor>(readOnly);
    app.trigger("acAuditEditContractor");
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select CONTRACTOR_TEL from CRM_CONTRACTORS where CONTRACTOR_ID = :C"),
                          {{"C", firm.client}})
                  .toString(),
              phone);
}

// The firm's print templates are the firm's, and no return carries them back: a member who designs them on the
// server only chooses one on her copy.
TEST_F(OfflineJourney, OnTheCopyTheFirmsPrintTemplatesAreForChoosingOnly)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"ReportTemplates", aclWrite}});
    const auto editable = [&] {
        AuditApp->Audits().SetCurrentAuditID(firm.engagement);
        std::optional<bool> offered;
        ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
            UiDriver::settle();
            offered = UiDriver::action(chooser, "acEditMode").isVisible();
            ui.trigger(chooser, "acClose");
        });
        app.trigger("acAuditPrintTemplates");
        return offered;
    };
    app.restart("NAIR");
    ASSERT_EQ(editable(), std::optional(true)) << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(editable(), std::optional(false));
}

// The firm's calendar does not come back either: on her copy the dashboard shows her events to read, and a new one is
// not begun, where on the server it opens the event's editor.
TEST_F(OfflineJourney, OnTheCopyTheDashboardsCalendarIsForReadingOnly)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"PMEvents", aclWrite}});
    const auto begun = [&] {
        UiDriver::settle();
        auto* calendar = app.mainWindow().findChild<TPMEventsCalendar*>("fraUserEvents");
        if (!calendar)
            return std::optional<bool>();
        bool opened = false;
        ui.onOtherDialog([&](QWidget& dialog) {
            opened = dynamic_cast<TEventsEditForm*>(&dialog);
            dialog.close();
        });
        calendar->NewEvent();
        ui.onOtherDialog({});
        return std::optional(opened);
    };
    app.restart("NAIR");
    ASSERT_EQ(begun(), std::optional(true)) << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(begun(), std::optional(false));
}

// No return carries a timesheet back, so on the copy a paper offers no Timesheet page nor command, where the copy's
// administrator login offered them also to a member who keeps no timesheet on the server: the time she recorded there
// stayed on the copy.
TEST_F(OfflineJourney, OnTheCopyAPaperOffersNoTimesheet)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"Timesheet", aclWrite}});
    const auto offered = [&] {
        TAuditDataFrameItems& items = completionReview();
        UiDriver::settle();
        return UiDriver::action(items, "acItemTimesheet").isVisible();
    };
    app.restart("NAIR");
    ASSERT_TRUE(offered()) << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_FALSE(offered());
}

// A return carries a ledger's samples back, and not its rows: on the copy the journal and the VAT logs are for
// reading, where rows typed or imported would stay behind unsaid, and their samples are the member's to draw and mark.
TEST_F(OfflineJourney, OnTheCopyTheLedgersAreForReadingAndTheirSamplesForWork)
{
    letTheAssistantWorkOffline();
    const auto open = [&](const QString& sample) {
        OpenEngagement(app, "Calder Mills Ltd");
        auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
        UiDriver::settle();
        QStringList state{journal.ibdsMain.isReadOnly() ? "rows for reading" : "rows for work",
                          ui.isEnabled(journal, "acImportData") ? "import" : "no import"};
        ui.trigger(journal, "acSamples");
        if (journal.Samples()) {
            UiDriver::settle();
            DataSet& samples = journal.Samples()->Frame().mtSamples;
            state << (samples.isReadOnly() ? "samples for reading" : "samples for work");
            if (!samples.isReadOnly())
                samples.append({{"SAMPLE_NAME", sample}, {"SAMPLE_TYPE", "TManualSample"}});
            ui.trigger(journal, "acSamples");
        }
        journal.close();
        return state.join(", ");
    };
    app.restart("NAIR");
    ASSERT_EQ(open("Year end"), "rows for work, import, samples for work") << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(open("Cut-off"), "rows for reading, no import, samples for work");
    // The sample made on the copy is stored there, for its return to carry.
    EXPECT_EQ(VelDM->fdtVel.scalar(SqlText::dynamic("select count(*) from VIEW_USER_AD_SAMPLES where AUDIT_ID = :A "
                                                    "and SAMPLE_NAME = 'Cut-off'"),
                                   {{"A", firm.engagement}}),
              1);
    const auto readOnly = [&](TLedgerForm& ledger) {
        const bool reading = ledger.ibdsMain.isReadOnly();
        ledger.close();
        return reading;
    };
    EXPECT_TRUE(readOnly(app.open<TAuditReportDataVATPurchasesForm>("acRDVatPurchasesLog")));
    EXPECT_TRUE(readOnly(app.open<TAuditReportDataVATSellsForm>("acRDVatSellsLog")));
    EXPECT_TRUE(readOnly(app.open<TAuditReportDataVATDocumentsForm>("acRDVatDocumentsLog")));
}

// On her copy she is logged on under its administrator's login, not her own: a new password there would be that
// login's in the laptop's own database engine, for every database it opens, and hers on the server would stay as it
// was. So she changes no password on the copy; on the server she changes her own.
TEST_F(OfflineJourney, OnTheCopyTheMemberChangesNoPassword)
{
    letTheAssistantWorkOffline();
    const auto changeable = [&] {
        std::optional<bool> offered;
        ui.onOtherDialog([&](QWidget& dialog) {
            offered = UiDriver::action(dialog, "acChangePassword").isEnabled();
            dialog.close();
        });
        app.trigger("acServiceUserDetails");
        ui.onOtherDialog({});
        return offered;
    };
    app.restart("NAIR");
    ASSERT_EQ(changeable(), std::optional(true)) << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(changeable(), std::optional(false));
}

// The installation leaves what it brings unstamped and unlogged: a copy returned at once, with no work done on it,
// brings nothing back, so that no row of the server, which colleagues change meanwhile, is written over with what it
// held when the engagements were taken.
TEST_F(OfflineJourney, AnUntouchedCopyReturnsNothing)
{
    app.restart("HARLOW");
    const int package = WorkOffline(app, "HARLOW", {0, 1}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    PrepareReturn(app, {0, 1});
    const QString outbox = VelServices->GetDBConnection().BaseOfflineFolder() + QString::number(package) + "/Outbox/";
    QStringList carried;
    int files = 0;
    for (QDirIterator file(outbox, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        QFile raw(file.next());
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        TableFileReader reader(raw);
        int rows = 0;
        while (reader.next())
            ++rows;
        if (rows > 0)
            carried << QString("%1=%2").arg(QFileInfo(raw).fileName()).arg(rows);
        ++files;
    }
    EXPECT_GT(files, 20);
    EXPECT_EQ(carried, QStringList{});
}

/// A progress window as the watch saw it: its title, its steps as they stood when it last looked, as in "Group:2(Step:2
/// Next:1)" with each step's image, and the running steps it showed, in turn, as "Caption" or, with a bar, "Caption
/// 1/3".
struct SeenProgress
{
    QPointer<TProgressStepsDialog> Window;
    QString Title;
    QString Outline;
    QStringList Running;
};

QString RunningStep(const TProgressStepsDialog& window)
{
    const QTreeWidgetItem* step = window.invisibleRootItem();
    while (step->childCount() > 0)
        step = step->child(step->childCount() - 1);
    if (!window.ProgressVisible())
        return step->text(0);
    return QString("%1 %2/%3").arg(step->text(0)).arg(window.ProgressPosition()).arg(window.ProgressMax());
}

/// Looks at every progress window at each pass of the event loop, which a window's every step and advance of its bar
/// lets run, until it goes out of scope; `looking` is called with each window as it shows a new running step.
class ProgressWatch
{
public:
    explicit ProgressWatch(std::function<void(TProgressStepsDialog& window, const QString& running)> looking = {})
        : m_looking(std::move(looking))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(0);
    }

    const std::vector<SeenProgress>& seen() const { return m_seen; }

private:
    void look()
    {
        if (std::exchange(m_looking_now, true))
            return;
        for (TProgressStepsDialog* window : UiDriver::windows<TProgressStepsDialog>()) {
            if (!window->isVisible())
                continue;
            auto seen = std::ranges::find(m_seen, window, [](const SeenProgress& each) { return each.Window.data(); });
            if (seen == m_seen.end())
                seen = m_seen.insert(m_seen.end(), {window, window->windowTitle(), {}, {}});
            seen->Outline = stepsOutline(*window->invisibleRootItem());
            if (const QString running = RunningStep(*window);
                seen->Running.value(seen->Running.size() - 1) != running) {
                seen->Running << running;
                if (m_looking)
                    m_looking(*window, running);
            }
        }
        m_looking_now = false;
    }

    std::function<void(TProgressStepsDialog&, const QString&)> m_looking;
    std::vector<SeenProgress> m_seen;
    QTimer m_timer;
    bool m_looking_now = false;
};

/// The running steps with each bar's advance folded into one: "Risks 0/3", "Risks 1/3" … "Risks 3/3" is "Risks 0..end"
/// where the bar went one by one from its start to its end; anything else stays as it was seen.
QStringList Folded(const QStringList& running)
{
    static const QRegularExpression withBar("^(.*) (\\d+)/(\\d+)$");
    QStringList folded;
    for (qsizetype i = 0; i < running.size();) {
        const QRegularExpressionMatch bar = withBar.match(running[i]);
        qsizetype next = i + 1;
        if (bar.hasMatch()) {
            const int end = bar.captured(3).toInt();
            int position = 0;
            while (next - i <= end && next < running.size() &&
                   running[next] == QString("%1 %2/%3").arg(bar.captured(1)).arg(position + 1).arg(end))
                ++position, ++next;
            if (bar.captured(2) == "0" && position == end && end > 0) {
                folded << bar.captured(1) + " 0..end";
                i = next;
                continue;
            }
        }
        folded << running[i++];
    }
    return folded;
}

// Taking the engagements offline, installing them on the laptop, preparing their return there and merging it on the
// server each show their steps as they go, an engagement's data in three parts whose bars advance as each area writes
// or installs its files, each engagement's steps ticked off below the one before. The fetch's window, pictured as it
// writes the risks, looks as the program's other windows do in either palette.
TEST_F(OfflineJourney, TheProgressWindowsShowEachPartOfTheEngagementsDataAsItIsTakenInstalledPreparedAndMerged)
{
    app.restart("HARLOW");
    QStringList pictured;
    std::optional<ProgressWatch> watch;
    watch.emplace([&](TProgressStepsDialog& window, const QString& running) {
        if (running == "Risks 2/3" && !pictured.contains(window.windowTitle())) {
            pictured << window.windowTitle();
            EXPECT_THAT(lookFaults(window), IsEmpty()) << window.windowTitle().toStdString();
            UiDriver::screenshotInBothPalettes(window,
                                               "offline_progress_" + window.windowTitle().toLower().replace(' ', '_'));
        }
    });
    WorkOffline(app, "HARLOW", {0, 1}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    PrepareReturn(app, {0, 1});
    ReturnOnTheServer(app, "HARLOW");
    const std::vector<SeenProgress> seen = watch->seen();
    watch.reset();

    const QString first = "Calder Mills Ltd (2025) CM-2025", second = "Calder Mills Ltd (0) ";
    const QStringList parts{"Statements 0..end", "Risks 0..end", "Engagement data 0..end"};
    const struct
    {
        QString title, outline;
        QStringList running;
    } expected[] = {
        {"Fetching data",
         "Fetching data:2(Prepare folders:2 Nomenclatures:2) " + first +
             ":2(Exporting method:2 Exporting data:2(Statements:2 Risks:2 Engagement data:2)) " + second +
             ":1(Exporting method:2 Exporting data:1(Statements:2 Risks:2 Engagement data:1))",
         QStringList{"Fetching data", "Prepare folders", "Nomenclatures", first, "Exporting method", "Exporting data"} +
             parts + QStringList{second, "Exporting method", "Exporting data"} + parts},
        // The installation names each engagement by its methodology, as its package's list does.
        {"Loading data",
         "Loading data:2(Preparing:2 Nomenclatures:2) Financial statement audit:2(Importing method:2 Importing "
         "data:2(Loading engagement:2 Statements:2 Risks:2 Engagement data:2 Cleaning up:2 Engagement imported:2)) "
         "Financial statement audit:2(Importing method:2 Importing data:2(Loading engagement:2 Statements:2 Risks:2 "
         "Engagement data:2 Cleaning up:2 Engagement imported:2)) Completing:1",
         QStringList{"Loading data", "Preparing", "Nomenclatures", "Financial statement audit", "Importing method",
                     "Importing data", "Loading engagement"} +
             parts +
             QStringList{"Cleaning up", "Engagement imported", "Financial statement audit", "Importing method",
                         "Importing data", "Loading engagement"} +
             parts + QStringList{"Cleaning up", "Engagement imported", "Completing"}},
        {"Preparing",
         "Preparing:1(Prepare folders:2 " + first + ":2(Exporting data:2(Statements:2 Risks:2 Engagement data:2)) " +
             second + ":1(Exporting data:1(Statements:2 Risks:2 Engagement data:1)))",
         QStringList{"Preparing", "Prepare folders", first, "Exporting data"} + parts +
             QStringList{second, "Exporting data"} + parts},
        // The merge takes the engagements from the last prepared.
        {"Preparing",
         "Preparing:1(" + second + ":2(Adding new data:2 Updating existing data:2 Removing deleted data:2) " + first +
             ":1(Adding new data:2 Updating existing data:2 Removing deleted data:1))",
         QStringList{"Preparing", second, "Adding new data 0..end", "Updating existing data 0..end",
                     "Removing deleted data 0..end", first, "Adding new data 0..end", "Updating existing data 0..end",
                     "Removing deleted data 0..end"}},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].title.toStdString());
        EXPECT_EQ(seen[i].Title, expected[i].title);
        EXPECT_EQ(seen[i].Outline, expected[i].outline);
        EXPECT_EQ(Folded(seen[i].Running), expected[i].running);
    }
    EXPECT_EQ(pictured, (QStringList{"Fetching data", "Loading data", "Preparing"}));
}

// An internal audit of an audited entity, with the auditees it covers and the engagement before it, goes to the laptop
// without them, for the firm's plan does not travel: the copy opens it all the same, and a finding raised against a
// process and an auditee there is changed in its editor. The return brings the change and leaves the server's entity,
// auditees, previous engagement and the finding's process and auditee as they were.
TEST_F(OfflineJourney, AnAuditedEntitysEngagementComesBackWithItsEntityAndTheFindingsProcessAndAuditee)
{
    const Params engagement{{"A", firm.engagement}};
    const Value universe = db.scalar("insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME) "
                                     "values ('HF', 'Harlow & Finch') returning UNIVERSE_ID");
    const Value entity = db.scalar("insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID) "
                                   "values ('BIL', 'Billing and fees', :U) returning ENTITY_ID",
                                   {{"U", universe}});
    const Value structure = db.scalar("insert into NOM_AUDITEE_STRUCTURES (STRUCTURE_CODE, STRUCTURE_NAME) "
                                      "values ('HF', 'Offices') returning STRUCTURE_ID");
    const Value auditee = db.scalar("insert into NOM_AUDITEES (AUDITEE_CODE, AUDITEE_NAME, STRUCTURE_ID) "
                                    "values ('LDS', 'Head office', :S) returning AUDITEE_ID",
                                    {{"S", structure}});
    const Value processes = db.scalar("insert into NOM_AUDITEE_PROCESSES (PROCESSES_CODE, PROCESSES_NAME) "
                                      "values ('HF', 'Processes') returning PROCESSES_ID");
    const Value process = db.scalar("insert into NOM_AUDITEE_PROCESS_ITEMS (PROCESS_CODE, PROCESS_NAME, PROCESSES_ID) "
                                    "values ('P3', 'Billing and collection', :P) returning PROCESS_ID",
                                    {{"P", processes}});
    db.execute("update AUDIT_AUDITS set AUDITED_ENTITY_ID = :E, AUDITEE_STRUCTURE_ID = :S, AUDITEE_PROCESSES_ID = :P, "
               "AUDIT_PREVIOUS_ID = :I where AUDIT_ID = :A",
               {{"E", entity}, {"S", structure}, {"P", processes}, {"I", interim}, {"A", firm.engagement}});
    db.execute("insert into AUDIT_AUDITEES (AUDIT_ID, AUDITEE_ID) values (:A, :U)",
               {{"A", firm.engagement}, {"U", auditee}});
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
               "PROCESS_ID, AUDITEE_STRUCTURE_ID) values (:A, :P, 'F9', 'Late invoices', :R, :U)",
               {{"A", firm.engagement}, {"P", paper}, {"R", process}, {"U", auditee}});
    const char* const held = "select A.AUDITED_ENTITY_ID || '|' || A.AUDITEE_STRUCTURE_ID || '|' || "
                             "A.AUDITEE_PROCESSES_ID || '|' || A.AUDIT_PREVIOUS_ID || '|' || "
                             "(select list(U.AUDITEE_ID) from AUDIT_AUDITEES U where U.AUDIT_ID = A.AUDIT_ID) "
                             "from AUDIT_AUDITS A where A.AUDIT_ID = :A";
    const QStringList before = db.rows(held, engagement);
    const char* const finding = "select ASCERTAINMENT_TITLE || '|' || PROCESS_ID || '|' || AUDITEE_STRUCTURE_ID "
                                "from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ASCERTAINMENT_CODE = 'F9'";

    app.restart("HARLOW");
    WorkOffline(app, "HARLOW", {0, 1}, "Billing audit");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        EXPECT_EQ(read.scalar(SqlText::dynamic("select coalesce(AUDITED_ENTITY_ID, 0) + coalesce(AUDITEE_STRUCTURE_ID, "
                                               "0) + coalesce(AUDIT_PREVIOUS_ID, 0) from AUDIT_AUDITS "
                                               "where AUDIT_ID = :A"),
                              engagement)
                      .toInt(),
                  0);
    }
    auto& steps = OpenEngagement(app, "Calder Mills Ltd");
    ui.expectDialog<TAuditDataAscertainmentsForm>([&](TAuditDataAscertainmentsForm& window) {
        GridDriver(window.fraAscertainments.dgAscertainments).select("ASCERTAINMENT_CODE", "F9");
        ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
            ui.type(dialog, "ASCERTAINMENT_TITLE", "Late invoices in December");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(window.fraAscertainments, "acEdit");
        ui.trigger(window, "acCloseFindings");
    });
    ui.trigger(FocusPaper(steps, "C", "C1"), "acItemAscertainments");
    PrepareReturn(app, {0, 1});

    ReturnOnTheServer(app, "HARLOW");
    EXPECT_EQ(db.rows(held, engagement), before);
    EXPECT_EQ(db.rows(finding, engagement),
              QStringList{"Late invoices in December|" + process.toString() + "|" + auditee.toString()});
}

// The engagement's copy of its methodology stays on the laptop, and so does a paper deleted there: the server keeps
// the paper, and with it what went with it on the copy, its findings with their details and a tickmark's link to it.
// A finding deleted on the copy by itself, from a paper that stays, is deleted by the return.
TEST_F(OfflineJourney, APaperTheCopyNoLongerHasKeepsItsFindingsAndLinksOnTheServer)
{
    // Two papers that nothing refers to and nobody signed off: the first goes on the copy, the other stays.
    const QStringList papers = db.rows(
        "select first 2 I.ITEM_ID from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :A and I.ITEM_SHIF <> 'C1' "
        "and I.ITEM_TYPE not in ('sitChecklist', 'sitProgram') and not exists (select 1 from AS_IT_CHKLIST_REF_ITEMS "
        "R where R.AUDIT_ID = I.AUDIT_ID and R.STEPITEM_ID = I.ITEM_ID) and not exists (select 1 from "
        "AS_IT_PROGRAM_REF_ITEMS R where R.AUDIT_ID = I.AUDIT_ID and R.STEPITEM_ID = I.ITEM_ID) and not exists "
        "(select 1 from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = I.AUDIT_ID and D.ITEM_ID = I.ITEM_ID "
        "and (D.COMPLETED = 1 or D.CHECKED = 1)) order by I.ITEM_SHIF",
        {{"A", firm.engagement}});
    ASSERT_EQ(papers.size(), 2);
    const Params gone{{"A", firm.engagement}, {"P", papers[0].toLongLong()}};
    const Params stays{{"A", firm.engagement}, {"P", papers[1].toLongLong()}};
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
               "values ('✓', 'Agreed', 'Agreed')");
    {
        Connection asPartner(db.options("HARLOW"));
        Transaction write(asPartner);
        const Value tickmark = write.scalar(
            SqlText::dynamic("select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :C, :A, '✓', 'Agreed')"),
            {{"A", firm.engagement}, {"C", paper}});
        write.execute(SqlText::dynamic("insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                                       "values (:T, :A, :P)"),
                      Params(gone).set("T", tickmark));
        for (const auto& [on, code] : {std::pair{gone, "F-1"}, {stays, "F-2"}}) {
            const Value finding = write.scalar(
                SqlText::dynamic("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:P, :A, :CODE, 'Unsigned', "
                                 "'x', 0, null, 0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, "
                                 "null, null, null, null, null, null)"),
                Params(on).set("CODE", code));
            write.scalar(SqlText::dynamic("select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:F, :A, 'Not signed', null, "
                                          "null, null)"),
                         {{"F", finding}, {"A", firm.engagement}});
        }
        write.commit();
    }
    const char* const held = "select (select list(F.ASCERTAINMENT_CODE || ':' || (select count(*) from "
                             "AD_DOCUMENT_ASCERTAINMENTS_DATA D where D.ASCERTAINMENT_ID = F.ASCERTAINMENT_ID)) "
                             "from AD_DOCUMENT_ASCERTAINMENTS F where F.AUDIT_ID = A.AUDIT_ID and F.ITEM_ID = :P), "
                             "(select count(*) from AD_TICKMARKS_ITEMS L where L.AUDIT_ID = A.AUDIT_ID "
                             "and L.ITEM_ID = :P) from AUDIT_AUDITS A where A.AUDIT_ID = :A";
    ASSERT_EQ(db.rows(held, gone), QStringList{"F-1:1|1"});
    ASSERT_EQ(db.rows(held, stays), QStringList{"F-2:1|0"});

    app.restart("HARLOW");
    // The annual audit alone, the second of her two engagements.
    WorkOffline(app, "HARLOW", {1}, "Letters");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    ASSERT_EQ(AuditApp->Audits().OpenAudit(firm.engagement).AuditID(), firm.engagement);
    {
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("/* owner */ delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                                       "ITEM_ID = :P"),
                      gone);
        write.execute(SqlText::dynamic("execute procedure DELETE_AD_DOC_ASCERTAINMENT((select ASCERTAINMENT_ID from "
                                       "AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ITEM_ID = :P), :A)"),
                      stays);
        write.commit();
    }
    PrepareReturn(app, {0});
    ReturnOnTheServer(app, "HARLOW");
    EXPECT_EQ(db.rows(held, gone), QStringList{"F-1:1|1"});
    EXPECT_EQ(db.rows(held, stays), QStringList{"<null>|0"});
}

// She takes both engagements of the client and deletes a finding with its details in one of them on the laptop. The
// return of each engagement brings what was done in it: the finding goes from the server, and the other engagement,
// where she did nothing, has nothing to tell, neither now nor at her next return.
TEST_F(OfflineJourney, AFindingDeletedInOneEngagementOfThePackageIsReturnedWithThatOneAlone)
{
    const Params on{{"A", firm.engagement}, {"P", paper}};
    {
        Connection asPartner(db.options("HARLOW"));
        Transaction write(asPartner);
        const Value finding = write.scalar(
            SqlText::dynamic("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:P, :A, 'F-3', 'Till short', "
                             "'x', 0, null, 0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, "
                             "null, null, null, null, null)"),
            on);
        write.scalar(
            SqlText::dynamic("select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:F, :A, 'Short by 40', null, null, null)"),
            {{"F", finding}, {"A", firm.engagement}});
        // A finding that stays, one of whose details the copy deletes alone.
        const Value kept = write.scalar(
            SqlText::dynamic("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:P, :A, 'F-4', 'Cut-off', "
                             "'x', 0, null, 0, null, 0, null, 0, null, 0, null, null, 2, 0, null, null, null, null, "
                             "null, null, null, null, null)"),
            on);
        for (const char* state : {"Invoice dated late", "Counted twice"})
            write.scalar(
                SqlText::dynamic("select NEW_DATA_ID from ADD_AD_DOC_ASCRT_DATA(:F, :A, :S, null, null, null)"),
                {{"F", kept}, {"A", firm.engagement}, {"S", state}});
        write.commit();
    }
    const char* const findings = "select count(*) from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ITEM_ID = :P "
                                 "and ASCERTAINMENT_CODE = 'F-3'";
    const char* const details =
        "select count(*) from AD_DOCUMENT_ASCERTAINMENTS_DATA D join AD_DOCUMENT_ASCERTAINMENTS "
        "F on F.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID where F.AUDIT_ID = :A and F.ITEM_ID = :P "
        "and F.ASCERTAINMENT_CODE = 'F-4'";
    ASSERT_EQ(db.scalar(findings, on).toInt(), 1);
    ASSERT_EQ(db.scalar(details, on).toInt(), 2);

    app.restart("HARLOW");
    const int package = WorkOffline(app, "HARLOW", {0, 1}, "Fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    {
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("execute procedure DELETE_AD_DOC_ASCERTAINMENT((select ASCERTAINMENT_ID from "
                                       "AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ITEM_ID = :P and "
                                       "ASCERTAINMENT_CODE = 'F-3'), :A)"),
                      on);
        write.execute(SqlText::dynamic("execute procedure DELETE_AD_DOC_ASCRT_DATA((select D.DATA_ID from "
                                       "AD_DOCUMENT_ASCERTAINMENTS_DATA D where cast(D.ASCERT_STATE as varchar(40)) = "
                                       "'Counted twice'), (select ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS "
                                       "where AUDIT_ID = :A and ITEM_ID = :P and ASCERTAINMENT_CODE = 'F-4'), :A)"),
                      on);
        write.commit();
    }
    const auto returnBoth = [&] {
        PrepareReturn(app, {0, 1});
        // No summary: nothing of either engagement was left out.
        ReturnOnTheServer(app, "HARLOW");
    };
    returnBoth();
    EXPECT_EQ(db.scalar(findings, on).toInt(), 0);
    EXPECT_EQ(db.scalar(details, on).toInt(), 1);

    app.offlineCopy = package;
    app.restart("HARLOW");
    returnBoth();
}

// She returns both engagements, with a note on each one's engagement letter. The later one is merged first, and
// leaves her note out, for the manager checked that letter meanwhile; then a damaged file of the other ends the merge.
// The first stays merged and has left the package's list, so what it left out is told now or never: it is told.
TEST_F(OfflineJourney, WhatAnEngagementMergedBeforeAnErrorLeftOutIsToldAllTheSame)
{
    db.execute(
        "execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, 3, "
        "1, 1)",
        {{"A", interim}, {"E", firm.staff.partner}});
    app.restart("HARLOW");
    const int package = WorkOffline(app, "HARLOW", {0, 1}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    const auto reviewOf = [&](qint64 audit) {
        return Params{
            {"A", audit},
            {"P", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A2'",
                            {{"A", audit}})}};
    };
    {
        Transaction write(VelDM->cnVel);
        for (const qint64 audit : {firm.engagement, interim})
            write.execute(SqlText::dynamic("insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) "
                                           "values (:P, :A, 'Seen on site')"),
                          reviewOf(audit));
        write.commit();
    }
    PrepareReturn(app, {0, 1});

    const qint64 first = std::max(firm.engagement, interim);
    const qint64 second = std::min(firm.engagement, interim);
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
               "values (:P, :A, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)",
               Params(reviewOf(first)).set("E", firm.staff.manager));
    const QString base = VelServices->GetDBConnection().BaseOfflineFolder();
    {
        QFile notes(base + QString("%1/Outbox/%2/WorkingPapers-notes-i").arg(package).arg(second));
        ASSERT_TRUE(notes.open(QIODevice::ReadWrite));
        ASSERT_TRUE(notes.resize(3));
    }

    app.offlineCopy = 0;
    app.restart("HARLOW", [&] {
        ui.expectMessage("Offline data is prepared for return.\nDo you want to merge data?", "Yes");
        ui.expectDialog<TAuditDataMethodsOfflineDataImportForm>([&](TAuditDataMethodsOfflineDataImportForm& window) {
            ui.expectMessage("Return selected offline data?", "Yes");
            ui.expectDialog<QMessageBox>([&](QMessageBox& summary) {
                EXPECT_THAT((summary.text() + summary.informativeText()).toStdString(),
                            testing::HasSubstr("as you may no longer change them"));
                UiDriver::screenshotInBothPalettes(summary, "offline_merge_summary");
                ui.click(summary, "OK");
            });
            ui.expectError("WorkingPapers-notes-i is damaged");
            ui.trigger(window, "acReturn");
            ui.trigger(window, "acClose");
        });
    });
    const auto notes = [&](qint64 audit) {
        return db.rows("select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A and ITEM_ID = :P",
                       reviewOf(audit));
    };
    EXPECT_EQ(notes(first), QStringList{});
    EXPECT_EQ(notes(second), QStringList{});
    QStringList listed;
    for (const TXMLOfflineEngagement& item :
         LoadOfflineEngagements(base + QString::number(package) + '/' + kReturnEngagementsFile).All())
        listed << QString::number(item.ID());
    EXPECT_EQ(listed, QStringList{QString::number(second)});
}

// No mail account travels to the copy, and its return carries nothing of the mail queue back: a message written there
// would wait on the laptop for good. So every way to mail from the copy says that it is not for an offline copy: the
// report chooser's E-Mail and its messaging menu's templates, the client list's and the client's own Send email.
TEST_F(OfflineJourney, OnTheCopyNoMailIsWrittenForNoneWouldLeaveIt)
{
    letTheAssistantWorkOffline();
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    const QString refused = "The function is not available in offline mode.";

    AuditApp->Audits().SetCurrentAuditID(firm.engagement);
    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        UiDriver::settle();
        ui.expectError(refused);
        ui.trigger(chooser, "acSendEmail");
        auto* menu = chooser.findChild<QMenu*>("pmMessagingSysMenu");
        ASSERT_TRUE(menu);
        ui.expectError(refused);
        menu->findChild<QAction*>("miSysMenuTemplates")->trigger();
        ui.trigger(chooser, "acClose");
    });
    app.trigger("acAuditPrintTemplates");

    auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver(clients.dgMainGrid).select("CONTRACTOR_NAME", "Calder Mills Ltd");
    ui.expectError(refused);
    ui.trigger(clients, "acSendEmail");
    clients.close();

    AuditApp->Get<ICRMContractorDetails>().ShowContractorDetails(firm.client);
    auto* details = TFormUtils::FindForm<TCRMContractorsFormDetails>();
    ASSERT_TRUE(details);
    ui.expectError(refused);
    ui.trigger(*details, "acSendEmail");
    details->Close();

    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from MESSAGE_EMAIL_QUEUE")).toInt(), 0);
}

// The client's contact persons travel to the copy for reading, and its premises, products and markets are the firm's
// to keep: no return carries a change of theirs back. On the server a member who may change clients is offered them
// in the client's window; on her copy its lists take nothing and New premise is greyed. Nor does the
// copy offer the arrangement of the window that all the firm's users share, which stays in the firm's database.
TEST_F(OfflineJourney, OnTheCopyTheClientsListsTakeNothingAndItsWindowsArrangementIsNotOffered)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"Contractors", aclWrite}});
    const auto offered = [&] {
        AuditApp->Get<ICRMContractorDetails>().ShowContractorDetails(firm.client);
        auto* form = TFormUtils::FindForm<TCRMContractorsFormDetails>();
        if (!form)
            return QString("no window");
        QStringList shown;
        for (const GridOperation operation : {GridOperation::Insert, GridOperation::Update, GridOperation::Delete})
            shown << QString::number(form->FDM.Employees.View.allows(operation));
        for (const char* command : {"acOfficeNew", "acLayout"})
            shown << QString::number(UiDriver::action(*form, command).isEnabled() &&
                                     UiDriver::action(*form, command).isVisible());
        form->Close();
        return shown.join(' ');
    };
    app.restart("NAIR");
    ASSERT_EQ(offered(), "1 1 1 1 0") << "on the server, where she rearranges nothing";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(offered(), "0 0 0 0 0");
    EXPECT_THROW(VelDM->SaveAppStorage("Probe", QByteArray("<x/>")), Error);
}

// The plan's tasks come back with the copy's return, but not their activities nor their files: on her copy the
// assistant's own task of the plan opens to be read, and a new activity there says that it is not for an offline copy.
TEST_F(OfflineJourney, OnTheCopyATasksActivitiesAndFilesAreForReading)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"PMTasks", aclWrite}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A)", {{"A", firm.engagement}});
    const qint64 task =
        db.scalar("select first 1 TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A order by TASK_ID",
                  {{"A", firm.engagement}})
            .toInt64();
    ASSERT_GT(task, 0);
    db.execute("update VIEW_USER_ENGAGEMENT_TASKS set ASSIGNEE_ID = :E, TASK_STATUS = 1 where AUDIT_ID = :A and "
               "TASK_ID = :T",
               {{"E", firm.staff.assistant}, {"A", firm.engagement}, {"T", task}});
    const auto offered = [&](bool offline) {
        QStringList shown;
        ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
            UiDriver::settle();
            shown << QString::number(UiDriver::action(details.fraAttachments, "acFAddFile").isEnabled());
            if (offline) {
                ui.expectError("The function is not available in offline mode.");
                ui.trigger(details, "acActivityAdd");
            } else {
                shown << QString::number(UiDriver::action(details, "acActivityAdd").isEnabled());
            }
            details.Close();
        });
        AuditApp->Get<ITasks>().TaskDetails(task);
        return shown.join(' ');
    };
    app.restart("NAIR");
    ASSERT_EQ(offered(false), "1 1") << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(offered(true), "0");
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from PM_TASK_ACTIVITY")).toInt(), 0);
}

// The firm's own settings, which all its users share, do not come back either: its parameters, its mail options, the
// map's settings and the workflows' procedures; nor does a mail account, through which nothing leaves a copy. On the
// server the assistant, who administers the firm, changes them in Options; on her copy their pages take nothing.
TEST_F(OfflineJourney, OnTheCopyTheFirmsSharedSettingsAndTheMailAccountsTakeNoChange)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"Administration", aclWrite}, {"Messaging", aclWrite}});
    const auto offered = [&] {
        QStringList shown;
        ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& form) {
            const auto open = [&](const QString& group, const QString& page) {
                form.SelectPage(group, page);
                UiDriver::settle();
            };
            const auto writable = [&](const char* grid) {
                const DataGrid& shownGrid = *GridDriver(form, grid);
                return QString::number(shownGrid.isEnabled() && (shownGrid.allows(GridOperation::Insert) ||
                                                                 shownGrid.allows(GridOperation::Update)));
            };
            open("Parameters", "Custom");
            shown << writable("grParams");
            open("Messaging", "Accounts");
            shown << writable("grAccounts");
            open("Messaging", "Options");
            shown << writable("grOptions");
            open("Workflows", "General");
            shown << writable("grProcedures");
            open("Map", "General");
            const QList<TTemplatePropertiesFrame*> pages = ui.windows<TTemplatePropertiesFrame>();
            shown << QString::number(pages.size() == 1 && pages.front()->isEnabled());
            ui.trigger(form, "acClose");
        });
        app.trigger("acServiceOptions");
        return shown.join(' ');
    };
    app.restart("NAIR");
    ASSERT_EQ(offered(), "1 1 1 1 1") << "on the server";
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    EXPECT_EQ(offered(), "0 0 0 0 0");
}

// Of the tasks she makes on her copy only the plan's come back. The assistant, who neither leads nor manages the
// engagement, places none in the plan, so on her copy a paper's New task says that it is not for an offline copy,
// where it made a task that stayed on the laptop.
TEST_F(OfflineJourney, OnTheCopyNoTaskIsMadeOutsideThePlan)
{
    letTheAssistantWorkOffline();
    db.execute("update AUDIT_AUDITS set SMALL_TEAM = 0 where AUDIT_ID = :A", {{"A", firm.engagement}});
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    TAuditDataFrameItems& items = completionReview();
    UiDriver::settle();
    ui.expectError("The function is not available in offline mode.");
    ui.trigger(items, "acItemNewTask");
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from PM_TASKS where CREATEDON is not null")).toInt(), 0);
}

// The other windows that mail from a copy say the same, each before a message is written: a paper's Send by E-Mail,
// the Mailer of a report's preview and the timesheet report's E-Mail. Nothing stands in the copy's mail afterwards.
TEST_F(OfflineJourney, OnTheCopyThePapersThePreviewsAndTheTimesheetReportsMailIsRefused)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"Timesheet", aclWrite}, {"TimesheetReports", aclWrite}});
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    const QString refused = "The function is not available in offline mode.";
    // Refused when it is offered and says so when pressed; greyed when it is not offered at all.
    const auto press = [&](QWidget& window, const char* command) {
        if (!UiDriver::isEnabled(window, command))
            return QString("greyed");
        ui.expectError(refused);
        ui.trigger(window, command);
        return QString("refused");
    };
    {
        // An hour she spent on the client, which the copy's timesheet report lists under the client's name.
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME) values ('Fieldwork')"));
        write.execute(SqlText::dynamic("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, "
                                       "CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION, BILLING_TIME) "
                                       "select :E, current_date, 60, :C, min(ACTIVITY_ID), 'Stock count', 60 "
                                       "from TIMESHEET_ACTIVITIES"),
                      {{"E", firm.staff.assistant}, {"C", firm.client}});
        write.commit();
    }

    const std::vector<std::pair<QString, std::function<QString()>>> ways{
        {"a paper's Send by E-Mail",
         [&] { return press(FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "A.1", "A11"), "acItemSendByEmail"); }},
        {"a preview's Mailer",
         [&] {
             QString shown = "no preview";
             AuditApp->Audits().SetCurrentAuditID(firm.engagement);
             ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
                 UiDriver::settle();
                 ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
                     shown = press(preview, "acMailer");
                     ui.trigger(preview, "acClose");
                 });
                 ui.trigger(chooser, "acPreview");
                 ui.trigger(chooser, "acClose");
             });
             app.trigger("acAuditPrintTemplates");
             return shown;
         }},
        {"the timesheet report's E-Mail",
         [&] {
             auto& report = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
             report.edFrom.setValue(QDate::currentDate().addDays(-1));
             report.edTo.setValue(QDate::currentDate().addDays(1));
             ui.trigger(report, "acReport");
             if (GridDriver(report.dgClients).rows({"CONTRACTOR_NAME"}) != QStringList{"Calder Mills Ltd"})
                 return QString("no records");
             if (UiDriver::isEnabled(report, "acEMail"))
                 ui.expectDialog<TVelChFromListDlg>([&](TVelChFromListDlg& choice) {
                     UiDriver::find<QListWidget>(choice).setCurrentRow(0);
                     ui.click(choice, "Select");
                 });
             const QString shown = press(report, "acEMail");
             report.close();
             return shown;
         }},
    };
    QStringList outcomes;
    for (const auto& [way, drive] : ways) {
        SCOPED_TRACE(way.toStdString());
        outcomes << way + ": " + drive();
    }
    EXPECT_EQ(outcomes, QStringList({"a paper's Send by E-Mail: refused", "a preview's Mailer: refused",
                                     "the timesheet report's E-Mail: refused"}));
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select (select count(*) from MESSAGE_EMAIL_QUEUE) + (select count(*) from "
                                           "MESSAGE_EMAIL_ATTACHMENTS) + (select count(*) from MESSAGE_EMAIL_SENT) "
                                           "from RDB$DATABASE"))
                  .toInt(),
              0);
}

// A member who may place tasks in the plan, as the engagement's leader, makes hers on the copy there: a paper's New
// task, which elsewhere leaves the choice to her, offers "Add to plan" ticked and fixed, and the task stands in the
// plan, whose tasks alone come back with the return. The colleague she gives it to hears nothing from the copy, from
// which no mail leaves, and nothing is asked about it.
TEST_F(OfflineJourney, OnTheCopyTheLeadersNewTaskGoesIntoThePlan)
{
    letTheAssistantWorkOffline();
    TVelACLDM(db.admin()).SaveLevels(firm.staff.assistant, {{"PMTasks", aclWrite}});
    db.execute("update AUDIT_AUDITS set SMALL_TEAM = 0, AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               {{"E", firm.staff.assistant}, {"A", firm.engagement}});
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    TAuditDataFrameItems& items = completionReview();
    UiDriver::settle();
    ui.expectDialog<TAuditTasksEditForm>([&](TAuditTasksEditForm& editor) {
        EXPECT_TRUE(editor.MayPlan());
        EXPECT_TRUE(editor.cbAddToPlan.value().toBool());
        EXPECT_FALSE(editor.cbAddToPlan.isEnabled());
        ui.type(editor, "TASK_TITLE", "Count the stock");
        editor.DM.fbqTask.set("ASSIGNEE_ID", firm.staff.manager);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(items, "acItemNewTask");
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select list(T.TASK_TITLE || '|' || trim(iif(S.TASK_ID is null, 'outside "
                                           "the plan', 'in the plan')), ',') from PM_TASKS T left join "
                                           "AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                                           "where T.CREATEDON is not null"))
                  .toString(),
              "Count the stock|in the plan");
    EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from MESSAGE_EMAIL_QUEUE")).toInt(), 0);
}

// The manager keeps a private task in the plan, with a task of the plan below it. The assistant, who reads the plan,
// takes the engagement offline: her copy holds the whole plan, numbered and ordered as on the server, and the private
// task in its place, but nothing of what it says, neither in the package nor in the copy, whose plan shows it as a
// private task. What she returns does not write it, not even a return forged on her own copy, nor a write of her own
// login on the server; its title and notes stay the manager's.
TEST_F(OfflineJourney, ACopyOfAPlanWithAColleaguesPrivateTaskHoldsItsPlaceWithoutWhatItSaysAndTheReturnLeavesIt)
{
    letTheAssistantWorkOffline();
    const qint64 own = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_DESCRIPTION, TASK_VISIBILITY, CREATOR_ID, "
                                 "ASSIGNEE_ID) values ('Agree the fee', 'Partner wants 12k', 2, :E, :E) "
                                 "returning TASK_ID",
                                 {{"E", firm.staff.manager}})
                           .toInt64();
    const qint64 child = db.scalar("insert into PM_TASKS (TASK_TITLE, PARENT_TASK_ID, CREATOR_ID) "
                                   "values ('Send the letter', :P, :E) returning TASK_ID",
                                   {{"P", own}, {"E", firm.staff.manager}})
                             .toInt64();
    int number = 4;
    for (const qint64 task : {own, child})
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, :N)",
                   {{"T", task}, {"A", firm.engagement}, {"N", number++}});
    const Params ownTask{{"T", own}, {"A", firm.engagement}};
    const QString plan = "select S.TASK_ID, T.PARENT_TASK_ID, S.TASK_NO from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T "
                         "on T.TASK_ID = S.TASK_ID where S.AUDIT_ID = :A order by S.TASK_NO, S.TASK_ID";
    const QStringList onTheServer = db.rows(plan, ownTask);
    const QString held = "select TASK_TITLE, TASK_DESCRIPTION, CREATOR_ID, ASSIGNEE_ID, TASK_VISIBILITY from PM_TASKS "
                         "where TASK_ID = :T";
    const QStringList bens = db.rows(held, ownTask);

    app.restart("NAIR");
    const int package = WorkOffline(app, "NAIR", {0}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    const auto onTheCopy = [&](const QString& sql) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        QStringList rows;
        for (const Query& row : read.query(SqlText::dynamic(sql), ownTask)) {
            QStringList values;
            for (int i = 0; i < std::ssize(row.columns()); ++i)
                values << (row[i].isNull() ? "<null>" : row[i].toString());
            rows << values.join('|');
        }
        return rows;
    };
    EXPECT_EQ(onTheCopy(plan), onTheServer);
    EXPECT_EQ(onTheCopy(held), QStringList{"<null>|<null>|<null>|<null>|2"});
    EXPECT_EQ(onTheCopy("select TASK_NO, TASK_TITLE, TASK_DESCRIPTION, TASK_WITHHELD from VIEW_USER_ENGAGEMENT_TASKS "
                        "where TASK_ID = :T"),
              QStringList{"4|<null>|<null>|1"});
    auto& copysPlan = static_cast<TAuditDataProjectPlan&>(
        AuditApp->Audits().OpenAudit(firm.engagement).Part<IAuditDataProjectPlan>());
    QStringList shown;
    DataSet& tasks = copysPlan.DM().fbqProjectPlan;
    for (bool more = tasks.first(); more; more = tasks.next())
        shown << tasks["TASK_NO"].toString() + ' ' + tasks.text("TASK_TITLE");
    EXPECT_THAT(shown, testing::IsSupersetOf({"4 Private task", "5 Send the letter"}));
    copysPlan.Unload();
    const QString packageFolder = VelServices->GetDBConnection().BaseOfflineFolder() + QString::number(package) + '/';
    for (QDirIterator file(packageFolder + kInboxDone, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        QFile raw(file.next());
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        EXPECT_FALSE(bytes.contains("Agree the fee") || bytes.contains("Partner wants"))
            << raw.fileName().toStdString();
    }

    // She may not change the plan there; the copy's own owner can, and she returns what he wrote.
    EXPECT_THAT(errorOf([&] {
                    Transaction write(VelDM->cnVel);
                    write.execute(SqlText::dynamic("update VIEW_USER_ENGAGEMENT_TASKS set TASK_TITLE = 'Mine' "
                                                   "where TASK_ID = :T"),
                                  ownTask);
                    write.commit();
                }),
                testing::HasSubstr("ERRNOTATEAMLEADER"));
    {
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("update PM_TASKS set TASK_TITLE = 'Forged', TASK_DESCRIPTION = 'Forged too' "
                                       "where TASK_ID = :T"),
                      ownTask);
        write.commit();
    }
    PrepareReturn(app, {0});
    ReturnOnTheServer(app, "NAIR", [&](TAuditDataMethodsOfflineDataImportForm&) {
        ui.expectDialog<QMessageBox>([&](QMessageBox& summary) {
            EXPECT_THAT((summary.text() + summary.informativeText()).toStdString(),
                        testing::HasSubstr("Project plan: 1 row(s)"));
            ui.click(summary, "OK");
        });
    });
    EXPECT_EQ(db.rows(held, ownTask), bens);
    EXPECT_EQ(db.rows(plan, ownTask), onTheServer);

    // Nor does her own login write it on the server, in a merge of her own or outside one.
    Connection asAssistant(db.options("NAIR"));
    for (const char* forged :
         {"update VIEW_USER_AUDIT_PM_TASKS_S set TASK_TITLE = 'Forged' where TASK_ID = :T",
          "update VIEW_USER_AUDIT_PM_TASKS_S set TASK_DESCRIPTION = null, TASK_STATUS = 3 "
          "where TASK_ID = :T",
          "insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, TASK_TITLE, TASK_VISIBILITY) "
          "values (:T, :A, 'Forged', 0)",
          "update VIEW_USER_ENGAGEMENT_TASKS set TASK_TITLE = 'Forged' where TASK_ID = :T"}) {
        const std::string tried = errorOf([&] {
            Transaction write(asAssistant);
            write.execute(SqlText::dynamic(forged), ownTask);
            write.commit();
        });
        EXPECT_EQ(db.rows(held, ownTask), bens) << forged << ": " << tried;
    }
    Transaction read(asAssistant, Transaction::ReadOnly);
    EXPECT_EQ(read.scalar(SqlText::dynamic("select coalesce(TASK_TITLE, TASK_DESCRIPTION, 'withheld') "
                                           "from VIEW_USER_AUDIT_PM_TASKS_S where TASK_ID = :T"),
                          ownTask)
                  .toString(),
              "withheld");
}

// The assistant took the engagement away, then the program was updated under her copy, whose database the earlier
// program had made: without what the later one records of each return, and with the procedures through which the
// materiality and the samples save as they were, before a save named the columns it changed. The program brings the
// copy up to its own schema when it opens it, before anything else reads it: her saves through those windows work,
// and her work comes back. A copy that a newer program made is refused as it stands, her work in it.
class OfflineCopyMadeEarlier : public OfflineJourney
{
protected:
    /// Takes the copy's database back to what an earlier program made: no record of prepared returns, no marking of
    /// what they carried or of what a merge left out, the materiality's and the samples' procedures of then, and no
    /// revision.
    static void madeByTheEarlierProgram(Connection& copy)
    {
        for (const char* statement :
             {"drop procedure CORE_OFFLINE_PREPARE_AUDIT", "drop procedure CORE_OFFLINE_TAKE_RECEIPT",
              "drop table CORE_OFFLINE_LEFT_CHANGES", "drop table CORE_OFFLINE_PREPARED_RETURNS",
              R"sql(alter procedure UPDATE_AD_AUDIT_MATERIALITY (AUDIT_ID DOM_ID, USED_MATERIALITY bigint,
                  CHOOSING_REASON DOM_MEMO, MATERIALITY_BASED_ON smallint, PREVIOUS_MATERIALITY bigint,
                  IMPLEMENTATION_PERCENT smallint, BASED_ON_PERCENT numeric(9, 1), MATERIALITY_BASE varchar(40),
                  SIGNIFFICANT_DISCLOSURES DOM_MEMO, MATERIAL_MISSTATEMENTS numeric(18, 2))
              as
              begin
                  execute procedure CHECK_CAN_CHANGE_MATERIALITY(AUDIT_ID);
                  update AD_AUDIT_MATERIALITY set USED_MATERIALITY = :USED_MATERIALITY,
                      CHOOSING_REASON = :CHOOSING_REASON, MATERIALITY_BASED_ON = :MATERIALITY_BASED_ON,
                      PREVIOUS_MATERIALITY = :PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT = :IMPLEMENTATION_PERCENT,
                      BASED_ON_PERCENT = :BASED_ON_PERCENT, MATERIALITY_BASE = :MATERIALITY_BASE,
                      SIGNIFFICANT_DISCLOSURES = :SIGNIFFICANT_DISCLOSURES,
                      MATERIAL_MISSTATEMENTS = coalesce(:MATERIAL_MISSTATEMENTS, 0)
                  where AUDIT_ID = :AUDIT_ID;
                  if (row_count = 0) then
                      exception ERRCHANGEDBYANOTHERUSER;
              end)sql",
              R"sql(alter procedure UPDATE_AD_SAMPLES (SAMPLE_ID DOM_ID, AUDIT_ID DOM_ID, TABLE_ID DOM_ID,
                  SAMPLE_DATA DOM_MEMO, SAMPLE_NAME varchar(60), SAMPLE_DESCRIPTION varchar(255),
                  BUILDIN_TABLE varchar(31), SAMPLE_TYPE varchar(100))
              returns (NEW_SAMPLE_ID DOM_ID)
              as
              begin
                  execute procedure CHECK_CAN_CHANGE_LEDGER(AUDIT_ID);
                  if (not :BUILDIN_TABLE in ('AD_DOC_DIARY', 'AD_RD_DDS_POKUPKI', 'AD_RD_DDS_PRODAGBI',
                                             'AD_RD_VAT_DOCUMENTS')) then
                      exception ERRINCORRECTOPERATION;
                  if (SAMPLE_ID is null or SAMPLE_ID < 1) then
                      insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME,
                          SAMPLE_DESCRIPTION, BUILDIN_TABLE, SAMPLE_TYPE)
                      values (gen_id(GEN_AD_SAMPLES_ID, 1), :AUDIT_ID, null, :SAMPLE_DATA, :SAMPLE_NAME,
                          :SAMPLE_DESCRIPTION, :BUILDIN_TABLE, :SAMPLE_TYPE)
                      returning SAMPLE_ID into :NEW_SAMPLE_ID;
                  else
                  begin
                      update AD_SAMPLES set SAMPLE_DATA = :SAMPLE_DATA, SAMPLE_NAME = :SAMPLE_NAME,
                          SAMPLE_DESCRIPTION = :SAMPLE_DESCRIPTION, SAMPLE_TYPE = :SAMPLE_TYPE
                      where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID and BUILDIN_TABLE = :BUILDIN_TABLE;
                      if (row_count = 0) then
                          exception ERRINCORRECTOPERATION;
                      NEW_SAMPLE_ID = SAMPLE_ID;
                  end
                  suspend;
              end)sql",
              "delete from CORE_PARAMETERS where PARAM_NAME starting with 'OFFLINE_SCHEMA'"}) {
            Transaction change(copy);
            change.executeVerbatim(statement);
            change.commit();
        }
    }

    void writeANote(const QString& note)
    {
        Transaction write(VelDM->cnVel);
        write.execute(SqlText::dynamic("update or insert into VIEW_DOC_NOTES (ITEM_ID, AUDIT_ID, DOCUMENT_NOTE) "
                                       "values (:P, :A, :N) matching (ITEM_ID, AUDIT_ID)"),
                      {{"P", paper}, {"A", firm.engagement}, {"N", note}});
        write.commit();
    }

    /// NAIR works on her copy, which `change` then marks as a newer program's: the next logon refuses it, and its work
    /// and the `parameter` that `change` set stay as they are.
    void expectRefusedAsNewer(const QStringList& change, const char* parameter)
    {
        letTheAssistantWorkOffline();
        app.restart("NAIR");
        ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
        writeANote("Seen on site");
        const SqlText recorded =
            SqlText::dynamic("select PARAM_VALUE from CORE_PARAMETERS where PARAM_TYPE = 'SYSTEM' and PARAM_NAME = :N");
        QString before;
        {
            Transaction write(VelDM->cnVel);
            for (const QString& statement : change)
                write.execute(SqlText::dynamic(statement));
            before = write.scalar(recorded, {{"N", parameter}}).toString();
            write.commit();
        }
        const ConnectionOptions copy = VelDM->cnVel.options();

        // She is told, and the logon offers itself again; she gives up.
        EXPECT_THROW(app.restart("NAIR",
                                 [&] {
                                     ui.expectError("made by a newer version of the program");
                                     ui.expectDialog<TFDLogonDialog>(
                                         [&](QWidget& logon) { ui.trigger(logon, "acCancel"); });
                                 }),
                     Error);
        Connection stored(copy);
        Transaction read(stored, Transaction::ReadOnly);
        EXPECT_EQ(read.scalar(recorded, {{"N", parameter}}).toString(), before);
        EXPECT_EQ(read.scalar(SqlText::dynamic("select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A and "
                                               "ITEM_ID = :P"),
                              {{"A", firm.engagement}, {"P", paper}})
                      .toString(),
                  "Seen on site");
    }

    QString revisionOfTheCopy()
    {
        return Transaction(VelDM->cnVel, Transaction::ReadOnly)
            .scalar(SqlText::dynamic("select coalesce(max(PARAM_VALUE), 'none') from CORE_PARAMETERS where "
                                     "PARAM_NAME = 'OFFLINE_SCHEMA'"))
            .toString();
    }

    /// Through the materiality's window, as she decides it on site.
    void decideMateriality(const QString& used)
    {
        OpenEngagement(app, "Calder Mills Ltd");
        ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>(
            [&](TAuditDataGlobalParametersMaterialityForm& window) {
                ui.type(window, "USED_MATERIALITY", used);
                ui.trigger(window, "acSave");
            });
        app.trigger("acAuditGlobalParametersMateriality");
    }

    /// Through the journal's samples: a new sample, renamed once it is stored.
    void drawASample(const QString& name, const QString& renamed)
    {
        OpenEngagement(app, "Calder Mills Ltd");
        auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
        ui.trigger(journal, "acSamples");
        ASSERT_TRUE(journal.Samples());
        UiDriver::settle();
        DataSet& samples = journal.Samples()->Frame().mtSamples;
        samples.append({{"SAMPLE_NAME", name}, {"SAMPLE_TYPE", "TManualSample"}});
        samples.edit();
        samples.set("SAMPLE_NAME", renamed);
        samples.post();
        ui.trigger(journal, "acSamples");
        journal.close();
    }
};

TEST_F(OfflineCopyMadeEarlier, IsBroughtUpToTheProgramWhenOpenedAndItsWindowsSaveAndItsWorkComesBack)
{
    letTheAssistantWorkOffline();
    db.execute("insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, IMPLEMENTATION_PERCENT) "
               "values (:A, 1000, 85)",
               {{"A", firm.engagement}});
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    writeANote("Seen before the update");
    madeByTheEarlierProgram(VelDM->cnVel);

    app.restart("NAIR");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());
    EXPECT_EQ(revisionOfTheCopy(), "2");
    writeANote("Seen after the update");
    decideMateriality("2500");
    EXPECT_EQ(VelDM->fdtVel.scalar(SqlText::dynamic("select USED_MATERIALITY from AD_AUDIT_MATERIALITY where "
                                                    "AUDIT_ID = :A"),
                                   {{"A", firm.engagement}}),
              2500);
    ASSERT_NO_FATAL_FAILURE(drawASample("Cut-off", "Cut-off, December"));
    // Opened again, the copy is as this program makes it, and is left as it is.
    app.restart("NAIR");
    EXPECT_EQ(revisionOfTheCopy(), "2");
    PrepareReturn(app, {0});

    ReturnOnTheServer(app, "NAIR");
    EXPECT_EQ(db.rows("select DOCUMENT_NOTE from AD_DOCUMENT_NOTES where AUDIT_ID = :A and ITEM_ID = :P",
                      {{"A", firm.engagement}, {"P", paper}}),
              QStringList{"Seen after the update"});
    EXPECT_EQ(db.rows("select SAMPLE_NAME from AD_SAMPLES where AUDIT_ID = :A", {{"A", firm.engagement}}),
              QStringList{"Cut-off, December"});
}

// A copy that records a later revision, and one that a later version of the program of the same revision brought up,
// whose build this one cannot order by its digest: each is refused as the program's newer version's, and left as it
// is, rather than turned back to this build's objects.
TEST_F(OfflineCopyMadeEarlier, ACopyOfANewerProgramIsRefusedAndKeepsItsWork)
{
    expectRefusedAsNewer({"update CORE_PARAMETERS set PARAM_VALUE = '3' where PARAM_NAME = 'OFFLINE_SCHEMA'"},
                         "OFFLINE_SCHEMA");
}

TEST_F(OfflineCopyMadeEarlier, ACopyThatALaterVersionOfTheSameRevisionBroughtUpIsRefusedAndKeepsItsWork)
{
    QStringList later = FileVersionText().split('.');
    later.last() = QString::number(later.last().toInt() + 1);
    expectRefusedAsNewer({"update CORE_PARAMETERS set PARAM_VALUE = 'later' where PARAM_NAME = 'OFFLINE_SCHEMA_BUILD'",
                          QString("update or insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, "
                                  "PARAM_VALUE) values ('SYSTEM', 'OFFLINE_SCHEMA_VERSION', 'Later', '%1')")
                              .arg(later.join('.'))},
                         "OFFLINE_SCHEMA_VERSION");
}

// On the copy a paper is completed as on the server, but its completion is not taken back, nor its structure edited,
// nor a section or a paper added below its section: each of those menu entries says that it is not available offline
// and the mark and the tree stay as they were.
TEST_F(OfflineJourney, OnTheCopyThePapersAndSectionsMenusRefuseWhatOnlyTheServerMayDo)
{
    letTheAssistantWorkOffline();
    app.restart("NAIR");
    ASSERT_NO_FATAL_FAILURE(workOnTheCopy());
    IAuditDataItem* review = completionReview().GetItem();
    ASSERT_TRUE(review);
    QMenu& menu = *review->PopupMenu();
    const auto prepared = [](QMenu& shown) -> QMenu& {
        for (QAction* entry : shown.actions())
            if (auto* action = qobject_cast<Action*>(entry))
                action->update();
        return shown;
    };
    ui.trigger(prepared(menu), "miItemCompleted");
    ASSERT_TRUE(review->Completed());
    EXPECT_EQ(UiDriver::action(prepared(menu), "miItemCompleted").text(), "Uncompleted");
    const char* offline = "The function is not available in offline mode.";
    ui.expectError(offline);
    ui.trigger(menu, "miItemCompleted");
    ui.verify();
    EXPECT_TRUE(review->Completed()) << "the mark stays";
    ui.expectError(offline);
    ui.trigger(prepared(menu), "miItemMethodEdit");
    ui.verify();

    auto* section = findSection(dynamic_cast<TAuditDataStep&>(review->Method().RootStep()), "C");
    ASSERT_TRUE(section);
    const int papers = section->ItemCount();
    for (const char* entry : {"miAddStep", "miAddFromFile"}) {
        SCOPED_TRACE(entry);
        ui.expectError(offline);
        ui.trigger(prepared(*section->PopupMenu()), entry);
        ui.verify();
    }
    EXPECT_EQ(section->ItemCount(), papers);
    EXPECT_EQ(section->Count(), 0);
}

} // namespace
} // namespace quenley::test
