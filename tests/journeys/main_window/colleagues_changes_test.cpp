#include "second_engagement.h"

#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/views/steps_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "ui/templates/base/form_utils.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// The sample firm on its server, its manager at work on its engagement, and the partner at her own computer.
struct ColleaguesChanges : testing::Test
{
    ColleaguesChanges()
    {
        app.restart("OKAFOR");
        AuditApp->Audits().OpenAudit(firm.engagement);
        UiDriver::settle();
    }

    QAction& command(const QString& name) { return UiDriver::action(app.mainWindow(), name); }

    /// Waits until the change has reached the window, as the server's events bring it.
    bool shows(const std::function<bool()>& condition) { return UiDriver::waitUntil(condition); }

    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    Connection partner{db.options("HARLOW")};
};

// What colleagues change of the engagement the manager works on, at their computers, reaches his main window by
// itself: the commands of the team's leader, and those that a completed engagement no longer offers.
TEST_F(ColleaguesChanges, TheActiveEngagementsCommandsFollowWhatColleaguesChange)
{
    ASSERT_TRUE(command("acAuditEditCurrent").isEnabled());
    ASSERT_TRUE(command("acAEditMethod").isEnabled());

    // The administrator gives the team's lead to the partner, and with it the restructuring of its methodology.
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :P where AUDIT_ID = :A",
               {{"P", firm.staff.partner}, {"A", firm.engagement}});
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 0 where AUDIT_ID = :A and EMPLOYEE_ID = :M",
               {{"A", firm.engagement}, {"M", firm.staff.manager}});
    EXPECT_TRUE(shows([&] { return !command("acAEditMethod").isEnabled(); })) << "Edit the method";
    EXPECT_TRUE(command("acAuditEditCurrent").isEnabled());

    Transaction(partner, Transaction::AutoCommit)
        .execute(SqlText::dynamic("execute procedure COMPLETE_AUDIT(:A, 1, 0, 0)"), {{"A", firm.engagement}});
    EXPECT_TRUE(shows([&] { return !command("acAuditEditCurrent").isEnabled(); })) << "Edit engagement";
    EXPECT_TRUE(command("acWorkOnAudit").isEnabled()) << "it opens to be read";
}

// The assistant is taken off the team of the one engagement she works on, at the manager's computer, and put on it
// again: her main window lets it go and offers her none to choose, then offers it again, without a restart.
TEST_F(ColleaguesChanges, TheEngagementsOfferedFollowTheTeamAColleagueKeeps)
{
    app.restart("NAIR");
    AuditApp->Audits().OpenAudit(firm.engagement);
    UiDriver::settle();
    ASSERT_TRUE(command("acWorkOnAudit").isEnabled());
    Connection manager{db.options("OKAFOR")};
    const Params member{{"A", firm.engagement}, {"E", firm.staff.assistant}};

    Transaction(manager, Transaction::AutoCommit)
        .execute(SqlText::dynamic("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E"), member);
    EXPECT_TRUE(shows([&] { return !command("acWorkOnAudit").isEnabled(); })) << "her engagement is let go";
    EXPECT_EQ(command("acActiveAuditDocuments").text(), "Project: <none>");
    EXPECT_FALSE(command("acChooseAudit").isVisible());

    Transaction(manager, Transaction::AutoCommit)
        .execute(SqlText::dynamic("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)"), member);
    EXPECT_TRUE(shows([&] { return command("acChooseAudit").isVisible(); })) << "she may choose it again";
}

// The assistant works on Calder Mills and stands on the team of Brightwater too. Taken off Calder Mills' team at the
// manager's computer, she may no longer read a row of it: her main window lets it go, and its window with it, and
// offers her the engagement she is still on.
TEST_F(ColleaguesChanges, AnEngagementWhoseTeamAColleagueLeavesHerOffIsLetGoThoughSheIsOnAnother)
{
    SampleDatabase rows(db.admin());
    addBrightwaterEngagement(rows, firm);
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    ASSERT_TRUE(command("acWorkOnAudit").isEnabled());
    Connection manager{db.options("OKAFOR")};

    Transaction(manager, Transaction::AutoCommit)
        .execute(SqlText::dynamic("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E"),
                 {{"A", firm.engagement}, {"E", firm.staff.assistant}});
    EXPECT_TRUE(shows([&] { return !command("acWorkOnAudit").isEnabled(); })) << "her engagement is let go";
    EXPECT_EQ(command("acActiveAuditDocuments").text(), "Project: <none>");
    EXPECT_EQ(TFormUtils::FindForm<TAuditDataStepsForm>(), nullptr) << "its window is closed";
    EXPECT_TRUE(command("acChooseAudit").isVisible()) << "she may choose the other";
}

} // namespace
} // namespace quenley::test
