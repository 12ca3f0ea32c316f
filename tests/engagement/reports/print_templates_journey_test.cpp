/*
 * Prints the current engagement's common report from the main window, through the chooser and the
 * preview. Each dialog's handler is set up before the action that opens it, so the trigger at the
 * end sets everything off.
 */
#include "engagement_reports_fixture.h"
#include "platform/report/preview/preview_window.h"
#include "services/reports/choose_report_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

TEST(PrintTemplates, TheMainWindowPrintsTheCurrentEngagementsCommonReport)
{
    TestApp app;
    SampleEngagement sample(app.database(), addSampleMethodology());
    // Chosen before the command runs, which prints for the current engagement.
    AuditApp->Audits().SetCurrentAuditID(sample.auditID);

    app.ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        GridDriver list(chooser);
        EXPECT_EQ(list.current("REPORT_NAME"), "Engagement summary");
        app.ui.screenshot(chooser, "engagement_common_reports");
        // Has to be in place before the double click opens the preview.
        app.ui.expectDialog<report::PreviewWindow>([&](report::PreviewWindow& preview) {
            app.ui.screenshot(preview, "engagement_common_report");
            app.ui.trigger(preview, "acClose");
        });
        list.doubleClick(list->currentRow());
        app.ui.trigger(chooser, "acClose");
    });
    app.trigger("acAuditPrintTemplates");
}

} // namespace
} // namespace quenley::test
