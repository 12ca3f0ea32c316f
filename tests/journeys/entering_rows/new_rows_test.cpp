#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/grid/grid_form.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// A list window that writes each row as it is posted, and the table it writes to.
struct RowByRowWindow
{
    const char* command;
    const char* table;
    bool inEngagement = false;
};

// A new row that nothing was typed in is no row, however the user posts it: neither stored, nor refused for the
// fields it lacks. The windows of several areas that write each row at its Post, through the ribbon's Post and the
// navigator's.
TEST(NewRows, ARowThatNothingWasTypedInGoesAtItsPostInEveryWindowThatWritesRowByRow)
{
    TestApp app;
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    writeSampleFirm(VelDM->cnVel);
    OpenEngagement(app, "Calder Mills Ltd");

    const RowByRowWindow windows[]{
        {"acRDVatPurchasesLog", "AD_RD_DDS_POKUPKI", true},
        {"acPlanningRiskHourTable", "AUDIT_RISK_WORK_VERSIONS"},
        {"acSPlanYearPlans", "RA_PLANS"},
        {"acHRWorkCalendar", "HR_WORKCALENDAR"},
        {"acNomCRMPricelists", "CRM_PRICELISTS"},
    };
    for (const RowByRowWindow& each : windows) {
        SCOPED_TRACE(each.command);
        const auto stored = [&] { return db.scalar(QString("select count(*) from %1").arg(each.table)).toInt(); };
        const int before = stored();
        app.trigger(each.command);
        auto* window = dynamic_cast<TTemplateDBGridWindow*>(TFormUtils::Forms().value(TFormUtils::Forms().size() - 1));
        ASSERT_TRUE(window);
        const int rows = window->ibdsMain.rowCount();
        // The ribbon's commands are the window's; the navigator's are its main grid's.
        for (const auto& [commands, start, post] :
             {std::tuple<QWidget*, const char*, const char*>{window, "acDSInsert", "acDSPost"},
              {&window->dgMainGrid, "acGridAppend", "acGridPost"}}) {
            ui.trigger(*commands, start);
            ASSERT_EQ(window->ibdsMain.state(), DataSet::State::Insert) << start;
            ui.trigger(*commands, post);
            EXPECT_EQ(window->ibdsMain.state(), DataSet::State::Browse) << post;
            EXPECT_EQ(window->ibdsMain.rowCount(), rows) << post;
        }
        EXPECT_EQ(stored(), before);
        window->close();
    }
}

} // namespace
} // namespace quenley::test
