#include "app/sample/sample_firm.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl_dm.h"
#include "core/services/vel_services.h"
#include "practice/crm/client_work/engagements_tab.h"
#include "support/app/client_tabs.h"
#include "support/app/offline_copy.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

/// Which of the tab's commands are offered on the focused engagement, by name.
QStringList Enabled(TAuditCRMContractorsFrameDetailsEngagements& tab)
{
    QStringList enabled;
    for (const char* command : {"acNew", "acEdit", "acOpen", "acCopy", "acDelete", "acComplete", "acUnlock"})
        if (UiDriver::isEnabled(tab, command))
            enabled << command;
    return enabled;
}

// The partner takes the client's engagement to her laptop. There the client's engagements tab still opens the
// engagement and offers its properties, whose editor the engagement manager then refuses with its offline message and
// leaves the list as it was; what only the firm's database can do (a new engagement, a copy, deleting, completing and
// unlocking) is not offered, and "Complete" is not even shown.
TEST(ClientWorkOffline, AnOfflineCopyOffersOnlyOpeningAndEditingTheClientsEngagements)
{
    TestApp app{TestApp::Server, TestApp::NotStarted};
    UiDriver& ui = app.ui;
    app.databaseID = "firm";
    app.start();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    TestDatabase& db = app.database();
    // What is taken offline is worked on there as a whole, which only a member who may also edit the method does.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where EMPLOYEE_ID = :E", {{"E", firm.staff.partner}});
    TVelACLDM(db.admin()).SaveLevels(firm.staff.partner, {{"OfflineData", aclWrite}});
    app.restart("HARLOW");
    {
        auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsEngagements>(app, firm.client);
        ASSERT_EQ(GridDriver(tab.tvEngagements).rows().size(), 1);
        EXPECT_EQ(Enabled(tab), (QStringList{"acNew", "acEdit", "acOpen", "acCopy", "acDelete", "acComplete"}))
            << "on the firm's database";
    }

    WorkOffline(app, "HARLOW", {0}, "Calder Mills fieldwork");
    ASSERT_TRUE(VelServices->GetDBConnection().IsOffline());

    auto& tab = OpenClientTab<TAuditCRMContractorsFrameDetailsEngagements>(app, firm.client);
    GridDriver grid(tab.tvEngagements);
    const QStringList listed = grid.rows({"AUDIT_ID", "AUDIT_NAME"});
    ASSERT_EQ(listed.size(), 1) << "the engagement taken offline";
    EXPECT_EQ(Enabled(tab), (QStringList{"acEdit", "acOpen"}));
    EXPECT_FALSE(UiDriver::action(tab, "acComplete").isVisible());
    EXPECT_FALSE(UiDriver::action(tab, "acUnlock").isVisible());
    app.ui.screenshot(*tab.window(), "client_engagements_offline");

    ui.expectError("The function is not available in offline mode.");
    ui.trigger(tab, "acEdit");
    EXPECT_EQ(grid.rows({"AUDIT_ID", "AUDIT_NAME"}), listed);
}

} // namespace
} // namespace quenley::test
