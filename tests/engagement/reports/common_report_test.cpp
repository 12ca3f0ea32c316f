#include "engagement/reports/audit_report_template.h"
#include "engagement_reports_fixture.h"
#include "platform/system/files.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

TEST_F(EngagementReports, TheCommonReportPrintsTheEngagementTheClientTheFirmAndTheTeam)
{
    RegisterReports();
    TAuditDataCommonDM& common =
        dynamic_cast<TAuditDataCommonDatasets&>(engagement().Part<IAuditDataCommonDatasets>()).DM();
    TAuditDataReportTemplate report("Audit", "Common");
    for (const auto& [dataSet, name] : {std::pair{&common.qryAudit, "Audit"},
                                        {&common.qryContractor, "Client"},
                                        {&common.qryOrganisation, "Organisation"},
                                        {&common.qryHeadOffice, "HeadOffice"},
                                        {&common.qryTeam, "Team"},
                                        {&common.qryTeamLeader, "TeamLeader"},
                                        {&common.qryManager, "Manager"},
                                        {&common.qryPartner, "Partner"}})
        report.DatasetList.AddDataSet(*dataSet, name, name);

    QTemporaryDir folder;
    const QString pdf = folder.filePath("common.pdf");
    ASSERT_TRUE(report.SaveDefaultReport(pdf));
    const QString text = pdfText(readFile(pdf));
    for (const char* expected : {"Engagement summary", "HL-25 Statutory audit 2025 / Hollin Ltd", "Period 2025",
                                 "Type Subsequent", "UIC 204871123", "E-mail office@hollin.example", "Harlow & Finch",
                                 "Phone 0113 496 0210", "Manager Daniel Okafor", "Partner Margaret Harlow",
                                 "Priya Nair Audit assistant PN priya@harlowfinch.example"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
}

} // namespace
} // namespace quenley::test
