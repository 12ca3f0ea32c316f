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
#include "support/app/test_app.h"
#include "support/benchmark.h"
#include "support/database/test_server.h"
#include "support/engagement_data.h"
#include "support/grown_firm/grown_firm.h"

#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kEngagements = 5000;
constexpr int kClients = 500;
/// The member who reads the register is on the team of one engagement in this many.
constexpr int kMemberShare = 2;

/// In the grown firm, 5,000 engagements of 2025 on the sample methodology, each started and completed in the year, for
/// 500 of its clients, each with a finding and its recommendation on its first paper; 1,000 more of 2024 stay out of
/// the register's period. Each is led by one of the firm's staff with a colleague beside him, and the member is on the
/// team of every second one, with read access to all of it.
const char* const kFill = R"(execute block (METHOD bigint = :METHOD, N integer = :N, OLD integer = :OLD,
    CLIENTS integer = :CLIENTS, MEMBER bigint = :MEMBER, SHARE integer = :SHARE)
as
declare I integer = 0; declare A bigint; declare LEADER bigint; declare COLLEAGUE bigint; declare CLIENT bigint;
declare PAPER bigint; declare FIRST_DAY date; declare FIRM bigint;
begin
    select first 1 ORGANISATION_ID from ORGANISATIONS order by ORGANISATION_ID into :FIRM;
    while (I < N + OLD) do
    begin
        select first 1 skip (mod(:I, :CLIENTS)) CONTRACTOR_ID from CRM_CONTRACTORS
            where CONTRACTOR_CODE starting with 'G' order by CONTRACTOR_ID into :CLIENT;
        select first 1 skip (mod(:I, 100)) EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Staff'
            order by EMPLOYEE_ID into :LEADER;
        select first 1 skip (100 + mod(:I, 50)) EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Staff'
            order by EMPLOYEE_ID into :COLLEAGUE;
        FIRST_DAY = iif(I < N, dateadd(mod(:I, 300) day to date '2025-01-01'), date '2024-03-01');
        insert into AUDIT_AUDITS (AUDIT_SHIF, AUDIT_NAME, AUDIT_TYPE, AUDIT_STEP_ID, AUDIT_TEAM_LEADER, CONTRACTOR_ID,
            AUDIT_START_DATE, ORGANISATION_ID)
        values ('E-' || :I, 'Annual audit ' || :I, 0, :METHOD, :LEADER, :CLIENT, :FIRST_DAY, :FIRM)
        returning AUDIT_ID into :A;
        insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :LEADER, 1);
        insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :COLLEAGUE, 0);
        if (mod(I, SHARE) = 0) then
            insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :MEMBER, 0);
        execute procedure COPY_METHOD(:METHOD, :A);
        execute procedure UPDATE_AUDIT_MANAGEMENT(:A);
        -- The member reads every section and paper of his engagements.
        update AS_ACL_STEPS set ACCESS_LEVEL = 2, ACTUAL_ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :MEMBER;
        update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 2, ACTUAL_ACCESS_LEVEL = 2
            where AUDIT_ID = :A and EMPLOYEE_ID = :MEMBER;
        select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID into :PAPER;
        insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE,
            ASCERTAINMENT, RECOMMENDATIONS, ASCERTAINMENT_RISK_LEVEL, DEADLINE_DATE)
        values (:PAPER, :A, 'F-' || :I, 'Weak control ' || :I, 'The reconciliations were not reviewed',
            'Review the reconciliations monthly', 1 + mod(:I, 3), dateadd(60 day to :FIRST_DAY));
        update AUDIT_AUDITS set AUDIT_FINISHED = dateadd(45 day to :FIRST_DAY) where AUDIT_ID = :A;
        I = I + 1;
    end
end)";

// The same rows, flat, straight from the tables: the findings of the papers that the member may read.
const Sql kFlat{
    "select A.AUDIT_ID, C.CONTRACTOR_NAME, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_START_DATE, "
    "A.AUDIT_FINISHED, F.ASCERTAINMENT_CODE, F.ASCERTAINMENT_TITLE, F.ASCERTAINMENT, F.RECOMMENDATIONS, "
    "F.ASCERTAINMENT_RISK_LEVEL, F.DEADLINE_DATE from AUDIT_AUDITS A "
    "left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = A.CONTRACTOR_ID "
    "left join AD_DOCUMENT_ASCERTAINMENTS F on F.AUDIT_ID = A.AUDIT_ID and exists (select 1 from AUDIT_TEAMS T "
    "join AS_ACL_STEP_ITEMS L on L.AUDIT_ID = T.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID "
    "where T.AUDIT_ID = F.AUDIT_ID and T.EMPLOYEE_ID = :MEMBER and L.ITEM_ID = F.ITEM_ID "
    "and L.ACTUAL_ACCESS_LEVEL > 1) "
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

/// The grown firm on a private server, the register's engagements in it, and the program logged on as the member.
struct Register
{
    Register()
    {
        server.addLogin(kGrownUser);
        app.start();
        test::TestDatabase& db = app.database();
        member = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", kGrownUser}})
                     .toInt64();
        // The sample methodology, on which the grown firm's bare engagements stand.
        const qint64 method =
            db.scalar("select first 1 AUDIT_STEP_ID from AUDIT_AUDITS order by AUDIT_ID desc").toInt64();
        fillAsAdmin(db, kFill,
                    {{"METHOD", method},
                     {"N", kEngagements},
                     {"OLD", kEngagements / 5},
                     {"CLIENTS", kClients},
                     {"MEMBER", member},
                     {"SHARE", kMemberShare}});
        engagements = db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_START_DATE >= date '2025-01-01' "
                                "and AUDIT_FINISHED <= date '2025-12-31'")
                          .toInt64();
        app.restart(kGrownUser);
        // What the benchmark stands on, counted through the register itself, as the member, before anything is timed.
        TAuditReportAuditsListDM& dm = list().DM();
        dm.FromDate = QDate(2025, 1, 1);
        dm.ToDate = QDate(2025, 12, 31);
        list().RefreshData();
        dm.Sets.fbdsAscertainments.open();
        const qint64 audits = dm.Sets.fbdsAudits.rowCount(),
                     findings = qint64(dm.Sets.fbdsAscertainments.allRows().size());
        if (audits != engagements || audits < kEngagements || findings != kEngagements / kMemberShare)
            throw Error(QString("The register lists %1 engagements of %2 with %3 findings of the member's")
                            .arg(audits)
                            .arg(engagements)
                            .arg(findings));
    }

    TAuditsReportAuditsList& list()
    {
        return AuditApp->Get<IAuditsReports>().ReportAs<TAuditsReportAuditsList>(TAuditsReport::AuditsList);
    }

    QString file() const { return folder.filePath("register.fdb"); }

    test::TestServer server;
    QTemporaryDir folder;
    test::TestApp app{(GrownFirm::copyInto(file()), server.options(file()))};
    qint64 member = -1;
    qint64 engagements = 0;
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
    // The flat query reads the tables, which only the administrator may.
    Connection administrator(made.app.database().options());
    return compare({.work =
                        [&] {
                            made.list().RefreshData();
                            if (!made.list().DM().GetReportTemplate()->SaveDefaultReport(ours))
                                throw Error("The register has no template to save");
                        }},
                   {.work =
                        [&] {
                            Transaction read(administrator, Transaction::ReadOnly);
                            DataSet rows(read);
                            rows.define({.select = kFlat});
                            rows.open({{"F", QDate(2025, 1, 1)}, {"T", QDate(2025, 12, 31)}, {"MEMBER", made.member}});
                            if (rows.rowCount() != made.engagements)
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
    // The register reads, as a member, its engagements and their findings through the views that keep to what he may
    // read, and prints them as master and detail; it may take three times as long as one flat query printed.
    return {{"audit-register", 3, auditRegister}};
}

} // namespace quenley::bench
