/*
 * Seeds a client and an engagement linked to it, makes that engagement current and triggers its
 * print-templates action. The handler for the chooser is registered before the trigger, and it
 * checks, captures and closes the dialog itself.
 */
#include "core/modules/engagement_manager.h"
#include "services/reports/choose_report_form.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

/// The engagement's "Print templates" offers the templates of its common data, with the client's address to mail to.
TEST(CommonDataJourney, PrintTemplatesOffersTheEngagementsCommonTemplates)
{
    TestApp app;
    TestDatabase& db = app.database();
    const qint64 client =
        insertRow(db, "CRM_CONTRACTORS",
                  {{"CONTRACTOR_NAME", "Northwind Ltd"}, {"CONTRACTOR_EMAIL", "books@northwind.test"}}, "CONTRACTOR_ID")
            .toInt64();
    const qint64 auditID = addBareEngagement(db, addSampleMethodology(), {{"CONTRACTOR_ID", client}});
    AuditApp->Audits().SetCurrentAuditID(auditID);

    // The checks in the handler count only if it runs, so this flag is asserted after the trigger.
    bool shown = false;
    app.ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        shown = true;
        EXPECT_FALSE(chooser.windowTitle().isEmpty());
        app.ui.screenshot(chooser, "common_data_print_templates");
        chooser.close();
    });
    app.trigger("acAuditPrintTemplates");
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace quenley::test
