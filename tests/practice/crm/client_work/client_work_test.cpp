#include "core/database/vel_dm.h"
#include "core/modules/contractors.h"
#include "platform/data/transaction.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/client_work/attachments_tab.h"
#include "practice/crm/client_work/engagements_tab.h"
#include "practice/crm/client_work/timesheets_tab.h"
#include "support/app/client_tabs.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "ui/resources/vel_resources.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// An engagement of the client, completed when `finished` is given, led by `leader` and with him on its team.
void AddEngagement(TestDatabase& db, int id, int client, const QString& code, qint64 leader,
                   std::optional<QDate> finished = {})
{
    db.execute("insert into AUDIT_AUDITS (AUDIT_ID, CONTRACTOR_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, "
               "AUDIT_START_DATE, AUDIT_PLANNED_END_DATE, AUDIT_IS_PLANNED, AUDIT_STAGE, AUDIT_TEAM_LEADER) "
               "values (:ID, :C, :CODE, 'Annual audit', 2025, '2026-01-10', :END, 0, 3, :LEADER)",
               {{"ID", id}, {"C", client}, {"CODE", code}, {"END", QDate(2026, 6, 10 + id)}, {"LEADER", leader}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:ID, :E)", {{"ID", id}, {"E", leader}});
    if (finished)
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = :F where AUDIT_ID = :ID", {{"F", *finished}, {"ID", id}});
}

/// The first column of the first row, as the second connection reads it.
QString ScalarOf(TestDatabase& db, const QString& select)
{
    const QStringList rows = db.rows(select);
    return rows.isEmpty() ? QString() : rows.first();
}

// The client's engagements that the user may list; a completed one waits behind the filter, greyed, with "Unlock" in
// place of "Complete", and the manager's unlock runs only when its question is answered yes.
TEST(ClientWork, TheEngagementsTabHidesCompletedOnesAndUnlocksThemThroughTheManager)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    AddSampleClients(db);
    const qint64 anna = app.addUser("ANNA", {{"Contractors", aclRead}, {"Audits", aclWrite}});
    const qint64 ben = app.addUser("BEN", {{"Contractors", aclRead}});
    AddEngagement(db, 1, 1, "AC-2025", anna, QDate(2026, 2, 1));
    AddEngagement(db, 2, 1, "AC-2026", anna);
    AddEngagement(db, 3, 2, "BR-2026", anna);
    AddEngagement(db, 4, 1, "AC-OTHER", ben);
    app.restart("ANNA");

    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsEngagements>(app, 1);
    GridDriver grid(tab.tvEngagements);
    EXPECT_EQ(grid.rows({"AUDIT_SHIF", "AUDIT_STAGE"}), (QStringList{"AC-2026|Active", "AC-OTHER|Active"}))
        << "the completed one is filtered out";
    EXPECT_TRUE(UiDriver::action(tab, "acComplete").isVisible());
    EXPECT_FALSE(UiDriver::action(tab, "acUnlock").isVisible());
    EXPECT_TRUE(UiDriver::isEnabled(tab, "acEdit"));

    tab.tvEngagements.column("AUDIT_COMPLETED").hidden(false);
    grid.filter("AUDIT_COMPLETED", "");
    ASSERT_EQ(grid.rows({"AUDIT_SHIF"}), (QStringList{"AC-2025", "AC-2026", "AC-OTHER"}));
    grid.select("AUDIT_SHIF", "AC-2025");
    const QColor inactive = TVelDMResources::cxsInactiveCell().background;
    EXPECT_EQ(grid.style(0, "AUDIT_SHIF").background, inactive);
    EXPECT_NE(grid.style(1, "AUDIT_SHIF").background, inactive);
    EXPECT_FALSE(UiDriver::action(tab, "acComplete").isVisible());
    EXPECT_TRUE(UiDriver::action(tab, "acUnlock").isVisible());
    for (const char* command : {"acEdit", "acDelete"})
        EXPECT_FALSE(UiDriver::isEnabled(tab, command)) << command;
    EXPECT_TRUE(UiDriver::isEnabled(tab, "acOpen"));
    app.ui.screenshot(*tab.window(), "client_engagements");

    app.ui.expectMessage("Unlock engagement?", "No");
    app.ui.trigger(tab, "acUnlock");
    EXPECT_EQ(ScalarOf(db, "select count(*) from AUDIT_AUDITS where AUDIT_ID = 1 and AUDIT_FINISHED is null"), "0");
    app.ui.expectMessage("Unlock engagement?", "Yes");
    app.ui.trigger(tab, "acUnlock");
    EXPECT_EQ(ScalarOf(db, "select count(*) from AUDIT_AUDITS where AUDIT_ID = 1 and AUDIT_FINISHED is null"), "1");
    EXPECT_EQ(grid.current("AUDIT_SHIF"), "AC-2025") << "read again, on the same engagement";
    EXPECT_TRUE(UiDriver::action(tab, "acComplete").isVisible());

    // Another client's list; one who is on none of its teams and lists no engagements sees none.
    tab.ShowContractor(2);
    EXPECT_EQ(grid.rows({"AUDIT_SHIF"}), QStringList{"BR-2026"});
    app.restart("BEN");
    auto& his = OpenClientTab<TAuditCRMContractorsFrameDetailsEngagements>(app, 2);
    EXPECT_EQ(GridDriver(his.tvEngagements).rows(), QStringList{});
}

// A client without a folder attaches at once: the first file gives it one. When another window has given it one
// meanwhile, that folder is the one used and no second is made; one who may only read clients attaches nothing.
TEST(ClientWork, TheFirstAttachmentGivesAClientWithoutAFolderItsOwnAndKeepsOneMadeMeanwhile)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    AddSampleClients(db);
    db.execute("update CRM_CONTRACTORS set FOLDER_ID = null");
    app.addUser("ANNA", {{"Contractors", aclWrite}});
    app.addUser("READER", {{"Contractors", aclRead}});
    const QTemporaryDir folder;
    const QString letter = folder.filePath("engagement letter.txt");
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Terms of engagement");
    }
    app.restart("ANNA");

    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsAttachments>(app, 1);
    GridDriver files(tab.FAttachments.dgAttachments);
    EXPECT_EQ(files.rows(), QStringList{});
    EXPECT_TRUE(UiDriver::isEnabled(tab.FAttachments, "acFAddFile")) << "before the client has a folder";
    tab.FAttachments.Attach({letter});
    EXPECT_EQ(files.rows({"FILE_NAME"}), QStringList{"engagement letter.txt"});
    EXPECT_EQ(db.rows("select F.OBJECT_TYPE, count(*) from CRM_CONTRACTORS C join AD_ATTACHMENT_FOLDERS F "
                      "on F.FOLDER_ID = C.FOLDER_ID join AD_ATTACHMENT_FILES A on A.FOLDER_ID = F.FOLDER_ID "
                      "where C.CONTRACTOR_ID = 1 group by 1"),
              QStringList{"Client|1"});
    EXPECT_FALSE(tab.FolderID().isNull());
    app.ui.screenshot(*tab.window(), "client_attached_files");

    // Brill is read without a folder; another window of hers gives her one before the first file is attached here.
    tab.ShowContractor(2);
    EXPECT_TRUE(tab.FolderID().isNull());
    {
        Transaction other(VelDM->cnVel);
        other.execute(SqlText::dynamic("select AFOLDER_ID from CRM_CONTRACTOR_FOLDER(2)"));
        other.commit();
    }
    const QString given = ScalarOf(db, "select FOLDER_ID from CRM_CONTRACTORS where CONTRACTOR_ID = 2");
    ASSERT_FALSE(given.isEmpty());
    tab.FAttachments.Attach({letter});
    EXPECT_EQ(tab.FolderID().toString(), given);
    EXPECT_EQ(ScalarOf(db, "select FOLDER_ID from CRM_CONTRACTORS where CONTRACTOR_ID = 2"), given);
    EXPECT_EQ(db.rows("select FOLDER_ID from AD_ATTACHMENT_FILES where FILE_NAME = 'engagement letter.txt' "
                      "order by FILE_ID")
                  .last(),
              given);
    EXPECT_EQ(ScalarOf(db, "select count(*) from AD_ATTACHMENT_FOLDERS where OBJECT_TYPE = 'Client'"), "2");

    // At the server a reader makes no folder, and his tab offers no attaching.
    db.execute("update CRM_CONTRACTORS set FOLDER_ID = null where CONTRACTOR_ID = 2");
    app.restart("READER");
    auto& reader = OpenClientTab<TAuditCRMContractorsFrameDetailsAttachments>(app, 1);
    EXPECT_EQ(GridDriver(reader.FAttachments.dgAttachments).rows({"FILE_NAME"}), QStringList{"engagement letter.txt"});
    EXPECT_FALSE(UiDriver::isEnabled(reader.FAttachments, "acFAddFile"));
    Transaction write(VelDM->cnVel);
    EXPECT_THAT(errorOf([&] { write.execute(SqlText::dynamic("select AFOLDER_ID from CRM_CONTRACTOR_FOLDER(2)")); }),
                HasSubstr("permission"));
    EXPECT_EQ(ScalarOf(db, "select count(*) from CRM_CONTRACTORS where CONTRACTOR_ID = 2 and FOLDER_ID is null"), "1");
}

/// ANNA and BOB book time for Acme; one of ANNA's records belongs to an engagement.
struct TClientTime
{
    explicit TClientTime(TestApp& app)
    {
        TestDatabase& db = app.database();
        AddSampleClients(db);
        anna = app.addUser("ANNA", {{"Contractors", aclRead}, {"Timesheet", aclWrite}});
        bob = app.addUser("BOB", {{"Contractors", aclRead}, {"Timesheet", aclWrite}, {"TimesheetReports", aclRead}});
        app.addUser("DAN", {{"Contractors", aclRead}});
        AddEngagement(db, 1, 1, "AC-2025", anna);
        db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_NAME) values (1, 'Fieldwork')");
        const QString record =
            "insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, START_TIME, "
            "END_TIME, DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:ID, :E, "
            ":D, :S, null, :M, :C, 1, :W)";
        db.execute(record, {{"ID", 1},
                            {"E", anna},
                            {"D", QDate(2026, 3, 2)},
                            {"S", "09:00"},
                            {"M", 125},
                            {"C", 1},
                            {"W", "Stock count"}});
        db.execute(record, {{"ID", 2},
                            {"E", anna},
                            {"D", QDate(2026, 3, 3)},
                            {"S", "09:00"},
                            {"M", 30},
                            {"C", 1},
                            {"W", "Phone call"}});
        db.execute(
            record,
            {{"ID", 3}, {"E", bob}, {"D", QDate(2026, 3, 4)}, {"S", "10:00"}, {"M", 60}, {"C", 1}, {"W", "Review"}});
        db.execute(record, {{"ID", 4},
                            {"E", bob},
                            {"D", QDate(2026, 3, 5)},
                            {"S", "10:00"},
                            {"M", 60},
                            {"C", 2},
                            {"W", "Brill's books"}});
        // Time is linked by the engagement's team, which the administrator joins for it.
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) select 1, EMPLOYEE_ID from EMPLOYEE_ACCOUNTS "
                   "where EMPLOYEE_ACCOUNT = current_user");
        db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (1, 1)");
    }

    qint64 anna = -1, bob = -1;
};

// The time booked for the client, as far as the user's report rights reach: all of it for one who reads all records,
// his own for one who may only keep a timesheet, and nothing, without an error, for one who may do neither.
TEST(ClientWork, TheTimesheetsTabShowsTheClientsRecordsThatTheUsersRightsReach)
{
    TestApp app(TestApp::Server);
    const TClientTime sample(app);
    app.restart("ANNA");
    auto& own = OpenClientTab<TAuditCRMContractorsFrameDetailsTimesheets>(app, 1);
    GridDriver grid(own.tvTimesheets);
    const QString separator = ":";
    EXPECT_EQ(grid.rows({"WORK_DESCRIPTION", "DURATION_TIME", "DURATION_HOURS", "AUDIT_NAME"}),
              (QStringList{"Stock count|2" + separator + "05|2.08|AC-2025 Annual audit (2025)",
                           "Phone call|0" + separator + "30|0.50|"}));
    EXPECT_EQ(grid.footer("DURATION_TIME"), "2" + separator + "35");
    EXPECT_EQ(grid.footer("EMPLOYEE_NAME"), "2");
    app.ui.screenshot(*own.window(), "client_timesheets");

    app.restart("BOB");
    auto& all = OpenClientTab<TAuditCRMContractorsFrameDetailsTimesheets>(app, 1);
    EXPECT_EQ(GridDriver(all.tvTimesheets).rows({"WORK_DESCRIPTION"}),
              (QStringList{"Stock count", "Phone call", "Review"}));

    app.restart("DAN");
    auto& none = OpenClientTab<TAuditCRMContractorsFrameDetailsTimesheets>(app, 1);
    EXPECT_EQ(GridDriver(none.tvTimesheets).rows(), QStringList{});
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    EXPECT_THAT(errorOf([&] { read.scalar(SqlText::dynamic("select count(*) from VIEW_TIMESHEET_PRJ_ALLUSERRECS")); }),
                HasSubstr("permission"));
}

// Without the clients' right none of these tabs is offered, and the server gives their data to nobody else.
/// A record's hours are its minutes rounded to the cent, and the total is the hours of all the minutes: forty minutes
/// are 0.67 hours, not 0.66, and an hour, twenty and forty minutes make 2.00 hours, where the records' cut hours made
/// 1.99.
TEST(ClientWork, TheTimesheetsTabsHoursAreTheMinutesRoundedAndTotalledAsMinutes)
{
    TestApp app(TestServices::Server);
    const TClientTime sample(app);
    for (const auto& [id, minutes] : {std::pair{5, 20}, {6, 40}})
        app.database().execute(
            "insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, BILLING_TIME, "
            "CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:ID, :E, '2026-03-06', :M, :M, 2, 1, 'Tax')",
            {{"ID", id}, {"E", sample.bob}, {"M", minutes}});
    app.restart("BOB");
    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsTimesheets>(app, 2);
    GridDriver grid(tab.tvTimesheets);
    EXPECT_EQ(grid.rows({"DURATION_HOURS", "BILLING_HOURS"}), (QStringList{"1.00|", "0.33|0.33", "0.67|0.67"}));
    EXPECT_EQ(grid.footer("DURATION_HOURS"), "2.00");
    EXPECT_EQ(grid.footer("BILLING_HOURS"), "1.00");
}

TEST(ClientWork, WithoutTheClientsRightTheTabsAreNotOfferedAndTheServerRefusesTheirData)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    AddSampleClients(db);
    app.addUser("NOBODY", {{"Timesheet", aclWrite}});
    app.restart("NOBODY");
    for (const auto& tab : CRMContractorsDetailsList().Items()) {
        if (tab.ClassName.startsWith("TAuditCRMContractorsFrameDetails")) {
            EXPECT_FALSE(tab.HasPermissions()) << tab.ClassName.toStdString();
        }
    }
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const char* statement :
         {"select count(*) from VIEW_CRM_CONTRACTOR_ENGAGEMENTS", "select count(*) from VIEW_CRM_CONTRACTORS",
          "select AFOLDER_ID from CRM_CONTRACTOR_FOLDER(1)"})
        EXPECT_THAT(errorOf([&] { read.scalar(SqlText::dynamic(statement)); }), HasSubstr("permission")) << statement;
}

} // namespace
} // namespace quenley::test
