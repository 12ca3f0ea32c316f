#include "core/database/vel_dm.h"
#include "engagement/findings_register/findings_register_form.h"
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
constexpr int kFindingsPerPaper = 25;
constexpr int kFindings = 50000;

/// Every paper has 25 findings with all their texts and a detail each.
const char* const kFill = R"(execute block (A bigint = :A, EACH integer = :EACH)
returns (FINDINGS integer)
as
declare I integer; declare ID bigint; declare ITEM bigint;
begin
    FINDINGS = 0;
    for select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :ITEM do
    begin
        I = 0;
        while (I < EACH) do
        begin
            insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE,
                ASCERTAINMENT, RECOMMENDATIONS, CONTROLLER_COMMENT, CONCLUSION, AUDITEE_COMMENT, CORRECTIVE_MEASURES,
                AREA_MANAGER_RESPONSE, FINDING_STATE, DEADLINE_DATE, IDENTIFIED_ON, ASCERTAINMENT_RISK_LEVEL)
            values (:ITEM, :A, 'F-' || :I, 'Finding ' || :I, 'What was found in the records, number ' || :I,
                'What should be done about it', 'Seen by the reviewer', 'A weakness of the controls',
                'The client agrees', 'Monthly reconciliation', 'Will be done by the year end', mod(:I, 8),
                current_date + mod(:I, 20) - 5, current_date - 30, 1 + mod(:I, 3))
            returning ASCERTAINMENT_ID into :ID;
            insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION,
                ASCERT_REASON, ASCERT_EFFECT)
            values (:ID, 'State', 'Criterion', 'Cause', 'Effect');
            I = I + 1;
            FINDINGS = FINDINGS + 1;
        end
    end
    suspend;
end)";

const Sql kCount{"select count(*) from AD_DOCUMENT_ASCERTAINMENTS where AUDIT_ID = :A and ASCERTAINMENT is not null"};
// The register's rows bare: the stored columns without the texts, from the table.
const Sql kBareRows{"select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
                    "FINDING_STATE, ASCERTAINMENT_RISK_LEVEL, DEADLINE_DATE from AD_DOCUMENT_ASCERTAINMENTS"};

struct Register
{
    Register()
    {
        RegisterEngagementModel();
        audit = test::addBareEngagement(services.database(),
                                        buildMethodology(kPaperSections, "R", "Findings register benchmark"));
        fillAsAdmin(services.database(), kFill, {{"A", audit}, {"EACH", kFindingsPerPaper}});
        // What the benchmark stands on, counted before anything is timed.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const int findings = read.scalar(kCount, {{"A", audit}}).toInt();
        read.commit();
        if (findings != kFindings)
            throw Error(QString("The engagement holds %1 findings with their texts").arg(findings));
    }

    test::TestServices services;
    qint64 audit = -1;
};

/// The register of 50,000 findings with their texts, to its first paint, against fetching their rows bare.
Measurement findingsRegister()
{
    shared<Register>();
    std::unique_ptr<TInstance<TAuditCommonReportsFindingsForm>> form;
    return compare({.work =
                        [&] {
                            form = std::make_unique<TInstance<TAuditCommonReportsFindingsForm>>();
                            (*form).resize(1280, 760);
                            (*form).grab();
                        },
                    .after =
                        [&] {
                            // The rest of the register, read after the first paint, is all there.
                            (*form).FetchAll();
                            const int rows = (*form).ibdsMain.rowCount();
                            form.reset();
                            if (rows != kFindings)
                                throw Error(QString("The register listed %1 findings").arg(rows));
                        }},
                   {.work =
                        [&] {
                            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                            int rows = 0;
                            for (const Query& row : read.query(kBareRows))
                                rows += row["ASCERTAINMENT_ID"].isNull() ? 0 : 1;
                            read.commit();
                            if (rows != kFindings)
                                throw Error(QString("The table has %1 findings").arg(rows));
                        }},
                   3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The register's names, deadline states and texts, and the first screen of its window, may cost half as much
    // again as reading the rows.
    return {{"findings-register", 1.5, findingsRegister}};
}

} // namespace quenley::bench
