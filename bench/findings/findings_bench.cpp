#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/findings/findings.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/model/audit_data_methods.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/large_methodology/large_methodology.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kPaperSections = 200; // of ten papers each: 2,000 papers
constexpr int kFindingsPerPaper = 2;
constexpr int kFindingsOfThePaper = 1000;

/// Every paper has two findings with a detail each, and the first paper, where the follow-up is kept, has 1,000.
const char* const kFill = R"(execute block (A bigint = :A, EACH integer = :EACH, MANY integer = :MANY)
returns (PAPER bigint)
as
declare I integer; declare N integer; declare ID bigint; declare ITEM bigint;
begin
    select min(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :PAPER;
    for select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :ITEM do
    begin
        N = iif(ITEM = PAPER, MANY, EACH);
        I = 0;
        while (I < N) do
        begin
            insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE,
                ASCERTAINMENT, RECOMMENDATIONS, FINDING_STATE, DEADLINE_DATE, IDENTIFIED_ON, ASCERTAINMENT_RISK_LEVEL)
            values (:ITEM, :A, 'F-' || :I, 'Finding ' || :I, 'What was found in the records, number ' || :I,
                'What should be done about it', mod(:I, 8), current_date + mod(:I, 20) - 5, current_date - 30,
                1 + mod(:I, 3))
            returning ASCERTAINMENT_ID into :ID;
            insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION,
                ASCERT_REASON, ASCERT_EFFECT)
            values (:ID, 'State', 'Criterion', 'Cause', 'Effect');
            I = I + 1;
        end
    end
    suspend;
end)";

const Sql kCounts{"select (select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A) as PAPERS, "
                  "(select count(*) from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A) as FINDINGS, "
                  "(select count(*) from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ITEM_ID = :P) as OF_PAPER "
                  "from RDB$DATABASE"};
// The rows that the list shows, as the team's view gives them.
const Sql kBareFindings{"select * from VIEW_ENGAGEMENT_ASCERTAINMENTS where ITEM_ID = :P and AUDIT_ID = :A "
                        "order by ASCERTAINMENT_ID"};

struct Engagement
{
    Engagement()
    {
        RegisterEngagementModel();
        RegisterFindings();
        audit =
            test::addBareEngagement(services.database(), buildMethodology(kPaperSections, "F", "Findings benchmark"));
        paper = (*fillAsAdmin(services.database(), kFill,
                              {{"A", audit}, {"EACH", kFindingsPerPaper}, {"MANY", kFindingsOfThePaper}}))["PAPER"]
                    .toInt64();
        // What the benchmark stands on, counted before anything is timed.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::optional<Record> counts = read.row(kCounts, {{"A", audit}, {"P", paper}});
        read.commit();
        const int papers = (*counts)["PAPERS"].toInt();
        const int findings = (*counts)["FINDINGS"].toInt();
        const int ofPaper = (*counts)["OF_PAPER"].toInt();
        if (papers < 2000 || ofPaper != kFindingsOfThePaper ||
            findings != (papers - 1) * kFindingsPerPaper + kFindingsOfThePaper)
            throw Error(QString("The engagement holds %1 papers and %2 findings, %3 of them on the paper")
                            .arg(papers)
                            .arg(findings)
                            .arg(ofPaper));
    }

    test::TestServices services;
    qint64 audit = -1;
    qint64 paper = -1;
};

/// The findings window of a paper with 1,000 findings, in an engagement of 2,000 papers, to its first paint with the
/// first finding's details, against fetching that paper's findings bare.
Measurement findingsOpen()
{
    Engagement& data = shared<Engagement>();
    IAuditDataMethod& audit = AuditApp->Audits().OpenAudit(data.audit);
    const std::unique_ptr<IAuditDataItem> item = audit.GetItem(data.paper);
    auto& findings = static_cast<TAuditDataAscertainments&>(item->Part<IAuditDataAscertainments>());
    std::unique_ptr<TInstance<TAuditDataAscertainmentsForm>> form;
    const Measurement measured =
        compare({.work =
                     [&] {
                         findings.Load();
                         form = std::make_unique<TInstance<TAuditDataAscertainmentsForm>>(findings);
                         (*form).resize(1280, 760);
                         (*form).grab();
                     },
                 .after =
                     [&] {
                         // The rest, read while the user looks at the first screen, is all there afterwards.
                         TAuditDataAscertainmentsDM& dm = findings.DM();
                         dm.FetchAll();
                         if (dm.fbdsAscertainments.rowCount() != kFindingsOfThePaper || dm.fbdsDetails.rowCount() != 1)
                             throw Error(QString("The window read %1 findings").arg(dm.fbdsAscertainments.rowCount()));
                         form.reset();
                         findings.Unload();
                     }},
                {.work =
                     [&] {
                         Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                         int rows = 0;
                         for (const Query& row : read.query(kBareFindings, {{"A", data.audit}, {"P", data.paper}}))
                             rows += row["ASCERTAINMENT_ID"].isNull() ? 0 : 1;
                         read.commit();
                         if (rows != kFindingsOfThePaper)
                             throw Error(QString("The paper has %1 findings").arg(rows));
                     }},
                5);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The list with its names and deadline states, the first finding's details and files, and the first screen of the
    // window may cost half as much again as reading the rows.
    return {{"findings-open", 1.5, findingsOpen}};
}

} // namespace quenley::bench
