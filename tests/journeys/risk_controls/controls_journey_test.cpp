#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/risks.h"
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Calder Mills of the sample firm, with two rated risks in its register, and its list of control activities open.
class ControlActivitiesJourney : public testing::Test
{
protected:
    ControlActivitiesJourney()
    {
        cutOff = addRisk("Revenue cut-off", 4, 5);
        count = addRisk("Inventory count", 3, 3);
        OpenEngagement(app, "Calder Mills Ltd");
        list = &app.open<TAuditDataControlActionsForm>("acAuditControlActions");
    }

    qint64 addRisk(const QString& name, int likelihood, int impact)
    {
        return db
            .scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                    "values (:A, :N, :L, :I) returning RISK_ID",
                    {{"A", firm.engagement}, {"N", name}, {"L", likelihood}, {"I", impact}})
            .toInt64();
    }

    /// "name|assertions|SFP lines|risks" of the activity of that name, from a second connection.
    QStringList stored(const QString& name)
    {
        return db.rows(
            "select A.ACTION_NAME || '|' || A.ACTION_CODE || '|' || "
            "(select count(*) from AD_CA_ASSERTS L where L.ACTION_ID = A.ACTION_ID and L.AUDIT_ID = A.AUDIT_ID) || '|' || "
            "(select count(*) from AD_CA_SFPITEMS L where L.ACTION_ID = A.ACTION_ID and L.AUDIT_ID = A.AUDIT_ID) || '|' || "
            "coalesce((select list(R.RISK_NAME) from AD_RISK_CONTROL_ACTIONS L join AUDIT_RISK_REGISTER R on "
            "R.RISK_ID = L.RISK_ID where L.ACTION_ID = A.ACTION_ID and L.AUDIT_ID = A.AUDIT_ID), '-') "
            "from AUDIT_CONTROL_ACTIONS A where A.AUDIT_ID = :A and A.ACTION_NAME = :N",
            {{"A", firm.engagement}, {"N", name}});
    }

    /// Fills a new activity in the editor: its code and name, the first assertion and SFP line ticked, a risk linked.
    static void fill(TAuditDataRiskControlActionsEditForm& editor, const QString& name, qint64 risk)
    {
        editor.qryControlActivity.edit();
        editor.qryControlActivity.set("ACTION_CODE", "CA-7");
        editor.qryControlActivity.set("ACTION_NAME", name);
        editor.qryControlActivity.post();
        for (DataSet* ticked : {&editor.qryAssertions, &editor.qrySFPItems}) {
            ASSERT_FALSE(ticked->isEmpty());
            ticked->first();
            ticked->edit();
            ticked->set(ticked == &editor.qryAssertions ? "ASSERTION_SELECTED" : "ITEM_SELECTED", 1);
            ticked->post();
        }
        editor.qryRisks.append({{"RISK_ID", risk}});
        editor.qryRisks.post();
    }

    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    qint64 cutOff = -1, count = -1;
    TAuditDataControlActionsForm* list = nullptr;
};

TEST_F(ControlActivitiesJourney, AnActivityAndItsLinksAreSavedOnceAndAChangedRiskReplacesItsLink)
{
    ASSERT_NE(list, nullptr);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Add control activity");
        // Its key is drawn before anything is stored, so that its links name it from the start.
        EXPECT_GT(editor.ActionID(), 0);
        fill(editor, "Bank reconciliation", cutOff);
        UiDriver::screenshot(editor, "control_activity_edit");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    EXPECT_THAT(stored("Bank reconciliation"), ElementsAre("Bank reconciliation|CA-7|1|1|Revenue cut-off"));
    EXPECT_EQ(GridDriver(list->dgMainGrid).current("ACTION_NAME"), "Bank reconciliation");
    EXPECT_THAT(GridDriver(*list, "grRisks").rows({"RISK_NAME"}), ElementsAre("Revenue cut-off"));
    UiDriver::screenshot(*list, "control_activities");

    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit control activity");
        editor.qryRisks.first();
        editor.qryRisks.edit();
        editor.qryRisks.set("RISK_ID", count);
        editor.qryRisks.post();
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acEditCA");
    EXPECT_THAT(stored("Bank reconciliation"), ElementsAre("Bank reconciliation|CA-7|1|1|Inventory count"));
}

TEST_F(ControlActivitiesJourney, ASaveThatTheServerRefusesStoresNothingAndKeepsTheEditorOpenWithItsEdits)
{
    ASSERT_NE(list, nullptr);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        fill(editor, "Access review", cutOff);
        // Another user deletes the risk meanwhile: the link is refused, and with it the activity and its lines.
        db.execute("delete from AUDIT_RISK_REGISTER where RISK_ID = :R", {{"R", cutOff}});
        ui.expectError("ERRINCORRECTOPERATION");
        ui.trigger(editor, "acSave");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.qryControlActivity["ACTION_NAME"].toString(), "Access review");
        EXPECT_THAT(stored("Access review"), IsEmpty());

        editor.qryRisks.first();
        editor.qryRisks.edit();
        editor.qryRisks.set("RISK_ID", count);
        editor.qryRisks.post();
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    EXPECT_THAT(stored("Access review"), ElementsAre("Access review|CA-7|1|1|Inventory count"));
}

TEST_F(ControlActivitiesJourney, DeletingTheSelectedActivityAsksAndTakesItsLinksWithIt)
{
    ASSERT_NE(list, nullptr);
    ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
        fill(editor, "Stock count", count);
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*list, "acAddCA");
    ui.expectMessage("Delete selected control activity?", "Yes");
    ui.trigger(*list, "acDeleteCA");
    EXPECT_THAT(stored("Stock count"), IsEmpty());
    EXPECT_EQ(db.scalar("select count(*) from AD_RISK_CONTROL_ACTIONS where RISK_ID = :R", {{"R", count}}).toInt(), 0);
}

} // namespace
} // namespace quenley::test
