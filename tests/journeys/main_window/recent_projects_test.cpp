#include "second_engagement.h"

#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "engagement/views/steps_form.h"
#include "platform/widgets/ribbon/application_menu.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"

#include <QTest>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

const QString kCalder = "Calder Mills Ltd (2025) CM-2025";
const QString kBrightwater = "Brightwater Foods Ltd (2025) BF-2025";

/// The sample firm on its server, with a second engagement of the assistant's, for the other client.
struct RecentProjects : testing::Test
{
    RecentProjects()
    {
        SampleDatabase rows(VelDM->cnVel);
        other = addBrightwaterEngagement(rows, firm);
        db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 3 where AUDIT_ID = :A and EMPLOYEE_ID = :E and STEP_ID = "
                   "(select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A)",
                   {{"A", other}, {"E", firm.staff.assistant}});
    }

    ApplicationMenu& menu() { return *app.mainWindow().findChild<ApplicationMenu*>("dxmAppMenu"); }

    /// Opens the application menu with a click on its button, as the user does.
    ApplicationMenu& openMenu()
    {
        RibbonButton* button = nullptr;
        for (RibbonButton* each : app.mainWindow().findChildren<RibbonButton*>())
            button = each->accessibleName() == "File" ? each : button;
        if (!button)
            throw Error("No application button");
        QTest::mouseClick(button, Qt::LeftButton);
        UiDriver::settle();
        if (!menu().isVisible())
            throw Error("The application menu did not open");
        return menu();
    }

    void press(const QList<Qt::Key>& keys)
    {
        for (const Qt::Key key : keys) {
            QTest::keyClick(&menu(), key);
            UiDriver::settle();
        }
    }

    /// What the pane lists, the menu closed again with Esc.
    QStringList listed()
    {
        QStringList captions;
        for (const ApplicationMenu::Entry& entry : openMenu().paneEntries())
            captions << entry.caption;
        press({Qt::Key_Escape});
        return captions;
    }

    /// Opens the client's engagement from "Select engagement".
    void openFromSelectEngagement(const QString& client)
    {
        auto& choose = app.open<TAuditDataMethodsUserAudits>("acChooseAudit");
        GridDriver(choose.tlAudits).select("CONTRACTOR_NAME", client);
        app.ui.trigger(choose, "acEditAudit");
        choose.close();
        TFormUtils::CloseTemplateForms();
        UiDriver::settle();
    }

    qint64 current() { return AuditApp->Audits().CurrentAuditID(); }

    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    qint64 other = -1;
};

// She opens two engagements and finds them newest first, and opens one from the pane by the keys: it opens as
// "Select engagement" opens it, and stands first from then on, also at her next start. A renamed one reads its new
// code; a completed one opens to be read. One whose team she has left meanwhile is refused with the program's own
// message and nothing opens, and then it is not listed. A colleague on the same computer account sees a list of his
// own.
TEST_F(RecentProjects, HerEngagementsOpenedLastAreOfferedNewestFirstWhileSheMayOpenThem)
{
    app.restart("NAIR");
    EXPECT_EQ(openMenu().paneHeading(), "Recent projects");
    press({Qt::Key_Escape});
    EXPECT_THAT(listed(), testing::IsEmpty());

    openFromSelectEngagement("Calder Mills Ltd");
    openFromSelectEngagement("Brightwater Foods Ltd");
    EXPECT_EQ(current(), other);
    EXPECT_EQ(listed(), QStringList({kBrightwater, kCalder}));

    openMenu();
    press({Qt::Key_Down, Qt::Key_Right, Qt::Key_Down});
    EXPECT_EQ(menu().currentEntry(), 1);
    press({Qt::Key_Return});
    EXPECT_FALSE(menu().isVisible());
    EXPECT_EQ(current(), firm.engagement);
    EXPECT_TRUE(TFormUtils::FindForm<TAuditDataStepsForm>()) << "its window opened";
    EXPECT_EQ(
        db.scalar("select WORKING_AUDIT from EMPLOYEE_AUDIT_WORK where EMPLOYEE_ID = :E", {{"E", firm.staff.assistant}})
            .toInt64(),
        firm.engagement)
        << "stored as the one she works on";
    TFormUtils::CloseTemplateForms();
    EXPECT_EQ(listed(), QStringList({kCalder, kBrightwater}));

    db.execute("update AUDIT_AUDITS set AUDIT_SHIF = 'BF-2025/1' where AUDIT_ID = :A", {{"A", other}});
    EXPECT_EQ(listed(), QStringList({kCalder, kBrightwater + "/1"}));

    app.restart("NAIR");
    EXPECT_EQ(listed(), QStringList({kCalder, kBrightwater + "/1"})) << "kept from one start to the next";

    // A completed engagement is listed and opens, by a click, as "Select engagement" opens it: to be read.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", firm.engagement}});
    ApplicationMenu& shown = openMenu();
    ASSERT_EQ(shown.paneEntries().size(), 2);
    QTest::mouseMove(shown.pane(), shown.entryRect(0).center());
    QTest::mouseClick(shown.pane(), Qt::LeftButton, {}, shown.entryRect(0).center());
    UiDriver::settle();
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(current(), firm.engagement);
    ASSERT_TRUE(AuditApp->Audits().CurrentAudit());
    EXPECT_TRUE(AuditApp->Audits().CurrentAudit()->Completed());
    EXPECT_TRUE(TFormUtils::FindForm<TAuditDataStepsForm>()) << "its window opened";
    TFormUtils::CloseTemplateForms();

    // The menu lists Brightwater; she is taken off its team before she chooses it.
    openMenu();
    db.execute("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", other}, {"E", firm.staff.assistant}});
    app.ui.expectError("You have no permission to perform this action.");
    press({Qt::Key_Tab, Qt::Key_End, Qt::Key_Return});
    UiDriver::settle();
    EXPECT_NE(current(), other);
    EXPECT_FALSE(TFormUtils::FindForm<TAuditDataStepsForm>()) << "nothing opened";
    EXPECT_EQ(listed(), QStringList({kCalder}));

    app.restart("OKAFOR");
    EXPECT_THAT(listed(), testing::IsEmpty()) << "another login's list";
    openFromSelectEngagement("Brightwater Foods Ltd");
    EXPECT_EQ(listed(), QStringList({kBrightwater + "/1"}));
    app.restart("NAIR");
    EXPECT_EQ(listed(), QStringList({kCalder}));
}

// She worked on Brightwater last and is taken off its team before her next start: she is told so as the program
// starts, and it starts with no engagement, where the refusal ended the program at every logon; from then on it starts
// without a word.
TEST_F(RecentProjects, AnEngagementSheMayNoLongerOpenIsNotReopenedAtHerNextStart)
{
    app.restart("NAIR");
    openFromSelectEngagement("Brightwater Foods Ltd");
    ASSERT_EQ(current(), other);
    db.execute("delete from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", other}, {"E", firm.staff.assistant}});

    app.ui.expectError("You have no permission to perform this action.");
    app.restart("NAIR");
    EXPECT_TRUE(app.mainWindow().isVisible());
    EXPECT_EQ(current(), -1);
    EXPECT_FALSE(TFormUtils::FindForm<TAuditDataStepsForm>());

    app.restart("NAIR");
    EXPECT_EQ(current(), -1);
    EXPECT_TRUE(
        db.scalar("select WORKING_AUDIT from EMPLOYEE_AUDIT_WORK where EMPLOYEE_ID = :E", {{"E", firm.staff.assistant}})
            .isNull());
}

} // namespace
} // namespace quenley::test
