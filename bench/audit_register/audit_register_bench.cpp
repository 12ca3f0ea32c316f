#include "core/database/vel_dm.h"
#include "engagement/reports/register/audits_list.h"
#include "engagement/reports/registry/report_items.h"
#include "platform/report/engine/engine.h"
#include "platform/report/exports/exports.h"
#include "platform/report/model/template_xml.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "services/reports/reports_module.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_organisation.h"
#include "support/services/test_services.h"

#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kEngagements = 5000;
constexpr int kClients = 500;

/// 5,000 engagements of 2025 on the sample methodology, each started and completed in the year, on the team of the
/// administrator, for 500 clients, each with a finding and its recommendation on its first paper; 1,000 more of 2024
/// stay out of the register's period.
const char* const kFill = R"(execute block (METHOD bigint = :METHOD, N integer = :N, OLD integer = :OLD,
    CLIENTS integer = :CLIENTS)
as
declare I integer = 0; declare A bigint; declare LEADER bigint; declare CLIENT bigint; declare PAPER bigint;
declare FIRST_DAY date; declare FIRM bigint;
begin
    select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT into :LEADER;
    select first 1 ORGANISATION_ID from ORGANISATIONS order by ORGANISATION_ID into :FIRM;
    while (I < CLIENTS) do
    begin
        insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME) values ('R' || :I, 'Client ' || :I);
        I = I + 1;
    end
    I = 0;
    while (I < N + OLD) do
    begin
        select first 1 skip (mod(:I, :CLIENTS)) CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_CODE starting with 'R'
            order by CONTRACTOR_ID into :CLIENT;
        FIRST_DAY = iif(I < N, dateadd(mod(:I, 300) day to date '2025-01-01'), date '2024-03-01');
        insert into AUDIT_AUDITS (AUDIT_SHIF, AUDIT_NAME, AUDIT_TYPE, AUDIT_STEP_ID, AUDIT_TEAM_LEADER, CONTRACTOR_ID,
            AUDIT_START_DATE, ORGANISATION_ID)
        values ('E-' || :I, 'Annual audit ' || :I, 0, :METHOD, :LEADER, :CLIENT, :FIRST_DAY, :FIRM)
        returning AUDIT_ID into :A;
        insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :LEADER, 1);
        execute procedure COPY_METHOD(:METHOD, :A);
        select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID into :PAPER;
        insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE,
            ASCERTAINMENT, RECOMMENDATIONS, ASCERTAINMENT_RISK_LEVEL, DEADLINE_DATE)
        values (:PAPER, :A, 'F-' || :I, 'Weak control ' || :I, 'The reconciliations were not reviewed',
            'Review the reconciliations monthly', 1 + mod(:I, 3), dateadd(60 day to :FIRST_DAY));
        update AUDIT_AUDITS set AUDIT_FINISHED = dateadd(45 day to :FIRST_DAY) where AUDIT_ID = :A;
        I = I + 1;
    end
end)";

// The same rows, flat, straight from the tables.
const Sql kFlat{"select A.AUDIT_ID, C.CONTRACTOR_NAME, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_START_DATE, "
                "A.AUDIT_FINISHED, F.ASCERTAINMENT_CODE, F.ASCERTAINMENT_TITLE, F.ASCERTAINMENT, F.RECOMMENDATIONS, "
                "F.ASCERTAINMENT_RISK_LEVEL, F.DEADLINE_DATE from AUDIT_AUDITS A "
                "left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = A.CONTRACTOR_ID "
                "left join AD_DOCUMENT_ASCERTAINMENTS F on F.AUDIT_ID = A.AUDIT_ID "
                "where A.AUDIT_START_DATE >= :F and A.AUDIT_FINISHED is not null and A.AUDIT_FINISHED <= :T "
                "order by A.AUDIT_START_DATE, A.AUDIT_FINISHED, A.AUDIT_SHIF, A.AUDIT_NAME, C.CONTRACTOR_NAME"};

constexpr auto kFlatTemplate = R"(<report><page landscape="true">
    <table source="Flat">
      <group by="AUDIT_ID">[CONTRACTOR_NAME] [AUDIT_SHIF] [AUDIT_NAME] [AUDIT_START_DATE] [AUDIT_FINISHED]</group>
      <column caption="Code" field="ASCERTAINMENT_CODE" style="code" w="22"/>
      <column caption="Finding" w="4*">[ASCERTAINMENT_TITLE] [ASCERTAINMENT]</column>
      <column caption="Recommendation" field="RECOMMENDATIONS" w="4*"/>
      <column caption="Risk" field="ASCERTAINMENT_RISK_LEVEL" w="18"/>
      <column caption="Deadline" field="DEADLINE_DATE" style="date"/>
    </table>
    <pageFooter><text>page [Page#] / [TotalPages#]</text></pageFooter>
    </page></report>)";

struct Register
{
    Register()
    {
        RegisterReports();
        RegisterAuditReportItems();
        RegisterAuditsListReport();
        test::addSampleOrganisation(services.database());
        const qint64 method = test::addSampleMethodology();
        fillAsAdmin(services.database(), kFill,
                    {{"METHOD", method}, {"N", kEngagements}, {"OLD", kEngagements / 5}, {"CLIENTS", kClients}});
        // What the benchmark stands on, counted through the register itself before anything is timed.
        TAuditReportAuditsListDM& dm = list().DM();
        dm.FromDate = QDate(2025, 1, 1);
        dm.ToDate = QDate(2025, 12, 31);
        list().RefreshData();
        dm.Sets.fbdsAscertainments.open();
        const int audits = dm.Sets.fbdsAudits.rowCount(), findings = int(dm.Sets.fbdsAscertainments.allRows().size());
        if (audits != kEngagements || findings != kEngagements)
            throw Error(QString("The register lists %1 engagements with %2 findings").arg(audits).arg(findings));
    }

    TAuditsReportAuditsList& list()
    {
        return AuditApp->Get<IAuditsReports>().ReportAs<TAuditsReportAuditsList>(TAuditsReport::AuditsList);
    }

    test::TestServices services;
    QTemporaryDir folder;
};

/// The register of the period to PDF with its built-in template, read afresh, against the report engine printing the
/// same engagements and findings from one flat query.
Measurement auditRegister()
{
    Register& made = shared<Register>();
    const QString ours = made.folder.filePath("register.pdf"), flat = made.folder.filePath("flat.pdf");
    report::Node design = report::parseNodes(kFlatTemplate);
    design.children += report::parseNodes(readFile(resourcePath("reports/house/style.xml"))).childrenOfKind("style");
    const report::Node flatTemplate = report::completeTemplate(design);
    return compare({.work =
                        [&] {
                            made.list().RefreshData();
                            if (!made.list().DM().GetReportTemplate()->SaveDefaultReport(ours))
                                throw Error("The register has no template to save");
                        }},
                   {.work =
                        [&] {
                            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                            DataSet rows(read);
                            rows.define({.select = kFlat});
                            rows.open({{"F", QDate(2025, 1, 1)}, {"T", QDate(2025, 12, 31)}});
                            if (rows.rowCount() != kEngagements)
                                throw Error(QString("The flat query has %1 rows").arg(rows.rowCount()));
                            report::Source source("Flat", rows);
                            report::exportToFile(report::prepare(flatTemplate, {{&source}}),
                                                 *report::findExportFormat("pdf"), flat);
                            rows.close();
                            read.commit();
                        }},
                   3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The register reads its engagements and their findings through the views that keep to what the user may read,
    // and prints them as master and detail; it may take three times as long as one flat query printed.
    return {{"audit-register", 3, auditRegister}};
}

} // namespace quenley::bench
