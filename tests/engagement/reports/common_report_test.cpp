#include "engagement/reports/audit_report_template.h"
#include "engagement_reports_fixture.h"
#include "platform/system/files.h"
#include "services/reports/banded_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

TEST_F(EngagementReports, TheCommonReportPrintsTheEngagementTheClientTheFirmAndTheTeam)
{
    RegisterReports();
    TAuditDataReportTemplate report("Audit", "Common");
    engagement().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report.DatasetList);

    QTemporaryDir folder;
    const QString pdf = folder.filePath("common.pdf");
    ASSERT_TRUE(report.SaveDefaultReport(pdf));
    const QString text = pdfText(readFile(pdf));
    for (const char* expected : {"Engagement summary", "HL-25 Statutory audit 2025 / Hollin Ltd", "Period 2025",
                                 "Type Subsequent", "UIC 204871123", "E-mail office@hollin.example", "Harlow & Finch",
                                 "Phone 0113 496 0210", "Manager Daniel Okafor", "Partner Margaret Harlow",
                                 "Priya Nair Audit assistant PN priya@harlowfinch.example"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();

    // A template of the user's that names a field the data lack says which, and prints the rest.
    TReportTemplateItem& own = report.Add(std::make_unique<TReportTemplateItem>(report));
    own.SetName("Letterhead");
    own.SetTemplateType(TFrReportTemplate::TemplateType);
    own.SetTemplateData("<report><page><band><text>[Client.CONTRACTOR_NAME] [Client.NO_SUCH_FIELD]</text></band>"
                        "</page></report>");
    services.ui.expectMessage("Text1: field \"NO_SUCH_FIELD\" not found in \"Client\".");
    const QString ownPdf = folder.filePath("own.pdf");
    own.SaveToFile(ownPdf, {});
    EXPECT_TRUE(pdfText(readFile(ownPdf)).contains("Hollin Ltd"));
}

} // namespace
} // namespace quenley::test
