#include "app/sample/sample_firm.h"
#include "app/sample/sample_methodology.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/offline_data.h"
#include "core/rights/acl_dm.h"
#include "core/services/vel_services.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/offline/package/offline_package.h"
#include "engagement/offline/windows/fetch_form.h"
#include "engagement/offline/windows/return_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <gmock/gmock.h>

#include <QFileInfo>

namespace quenley::test {
namespace {

using namespace offline_package;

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

    static int rowOf(TAuditDataItemsChecklistForm& window, const QString& question)
    {
        const QStringList shown = GridDriver(window.tlQuestions).rows({"Name"});
        for (int row = 0; row < shown.size(); ++row)
            if (shown[row].contains(question))
                return row;
        throw Error("No question " + question);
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
    if (!HasModule<IAuditDataOfflineReturn>())
        GTEST_SKIP() << "The return is not part of the program yet";

    // On the server: she takes both engagements of the client offline.
    app.restart("HARLOW");
    ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
        GridDriver audits(window.tlAudits);
        audits.clickIndicator(0);
        audits.clickIndicator(1, Qt::ControlModifier);
        ui.expectDialog<TAuditDataMethodsOfflineDataExportParametersForm>(
            [&](TAuditDataMethodsOfflineDataExportParametersForm& parameters) {
                ui.type(parameters, "edName", "Calder Mills fieldwork");
                ui.trigger(parameters, "acFetch");
            });
        ui.expectMessage("Please restart the program to complete the operation.");
        ui.trigger(window, "acFetch");
        ui.trigger(window, "acClose");
    });
    app.trigger("acExportOfflineData");
    const int package = db.scalar("select max(DATA_ID) from CORE_OFFLINE_DATA").toInt();

    // The first start on the laptop's copy installs the package and restarts on it.
    app.offlineCopy = package;
    app.restart("HARLOW", [&] { ui.expectMessage("Restart the program."); });
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());

    // Offline: she answers the completion review and completes it.
    ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
        GridDriver questions(window.tlQuestions);
        questions.doubleClick(rowOf(window, "working papers completed and reviewed"), "Yes");
        questions.doubleClick(rowOf(window, "events after the balance sheet date"), "No");
        ui.trigger(window, "acClose");
    });
    ui.trigger(completionReview(), "acItemEdit");
    ui.trigger(completionReview(), "acItemComplete");

    // Meanwhile the manager attaches a file to the same paper on the server.
    {
        Connection asManager(db.options("OKAFOR"));
        Transaction write(asManager);
        const Value folder = write.scalar(SqlText::dynamic("select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:P, :A)"),
                                          {{"P", paper}, {"A", firm.engagement}});
        write.execute(SqlText::dynamic("insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                       "values (:F, 'confirmation.pdf', 'bank')"),
                      {{"F", folder}});
        write.commit();
    }

    // She prepares the return on the laptop.
    ui.expectDialog<TAuditDataMethodsOfflineDataExportForm>([&](TAuditDataMethodsOfflineDataExportForm& window) {
        EXPECT_EQ(window.windowTitle(), "Prepare for return data");
        GridDriver audits(window.tlAudits);
        audits.clickIndicator(0);
        audits.clickIndicator(1, Qt::ControlModifier);
        ui.expectMessage("Prepare data for returning to the database?", "Yes");
        ui.expectMessage("Please restart the program to complete the operation.");
        ui.trigger(window, "acPrepare");
        ui.trigger(window, "acClose");
    });
    app.trigger("acExportOfflineData");

    // Back on the server she is asked to merge, and merges the package in the return window.
    app.offlineCopy = 0;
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
            ui.trigger(window, "acReturn");
        });
    });

    // Both sides' work is there; the returned lists are gone, so nothing is offered again.
    EXPECT_EQ(db.rows("select COMPLETED || ' ' || COMPLETED_BY from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                      "ITEM_ID = :P",
                      {{"A", firm.engagement}, {"P", paper}}),
              QStringList{"1 " + QString::number(firm.staff.partner)});
    EXPECT_THAT(db.rows("select Q.ITEM_NAME || '|' || D.ITEM_VALUE from AS_IT_CHECKLIST_ITEMS Q "
                        "join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
                        "where Q.AUDIT_ID = :A and Q.STEPITEM_ID = :P",
                        {{"A", firm.engagement}, {"P", paper}}),
                testing::Contains("Are all working papers completed and reviewed?|1"));
    EXPECT_THAT(filesOfPaper(), testing::Contains("confirmation.pdf"));
    const QString base = VelServices->GetDBConnection().BaseOfflineFolder();
    EXPECT_FALSE(QFileInfo::exists(base + kReturnListFile));
    EXPECT_FALSE(QFileInfo::exists(base + QString::number(package) + '/' + kReturnEngagementsFile));
    EXPECT_FALSE(AuditApp->Get<IAuditDataMethodsOfflineData>().CheckForReturningData());
}

} // namespace
} // namespace quenley::test
