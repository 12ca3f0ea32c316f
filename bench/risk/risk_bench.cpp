#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "risk/container/risks.h"
#include "risk/register/risk_register.h"
#include "risk/register/risk_register_form.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kRisks = 500;
constexpr int kAssertions = 12;
constexpr int kControls = 1000;
constexpr int kLines = 300;

/// An engagement of 500 risks, each with all 12 of its assertions, four of its 300 lines of the statement of financial
/// position, two of its 1,000 control activities and the paper it was identified in.
const char* const kFill = R"(execute block (A bigint = :A, RISKS integer = :RISKS, ASSERTIONS integer = :ASSERTIONS,
    CONTROLS integer = :CONTROLS, LINES integer = :LINES)
as
declare I integer; declare J integer; declare RISK bigint; declare FIRST_LINE bigint; declare FIRST_CONTROL bigint;
declare FIRST_ASSERTION bigint; declare PAPER bigint; declare ID bigint;
begin
    delete from AUDIT_RISK_REGISTER where AUDIT_ID = :A;
    delete from AS_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :A;
    delete from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A;
    select min(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A into :PAPER;
    FIRST_ASSERTION = 880000;
    I = 0;
    while (I < ASSERTIONS) do
    begin
        insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME)
        values (:A, :FIRST_ASSERTION + :I, 'AS' || lpad(:I, 2, '0'), 'Assertion ' || :I);
        I = I + 1;
    end
    I = 0;
    while (I < LINES) do
    begin
        ID = gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1);
        if (FIRST_LINE is null) then
            FIRST_LINE = ID;
        insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME)
        values (:ID, :A, null, :I, 'A' || :I, 'Asset ' || :I);
        I = I + 1;
    end
    I = 0;
    while (I < CONTROLS) do
    begin
        ID = gen_id(GEN_AUDIT_CONTROL_ACTIONS_ID, 1);
        if (FIRST_CONTROL is null) then
            FIRST_CONTROL = ID;
        insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, ACTION_NAME, ACTION_CONTROL_COMPONENT, ACTION_TYPE,
            AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD)
        values (:ID, :A, 'Control ' || lpad(:I, 4, '0'), 1, 1, 1, 0, 1);
        I = I + 1;
    end
    I = 0;
    while (I < RISKS) do
    begin
        RISK = gen_id(GEN_AUDIT_RISK_REGISTER_ID, 1);
        insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD,
            RISK_IMPACT, IS_SIGNIFICANT)
        values (:RISK, :A, 'R' || :I, 'Risk ' || lpad(:I, 3, '0'), 'What could go wrong with balance ' || :I,
            1 + mod(:I, 5), 1 + mod(:I / 5, 5), mod(:I, 2));
        J = 0;
        while (J < ASSERTIONS) do
        begin
            insert into AD_RISK_ASSERTS (RISK_ID, AUDIT_ID, ASSERTION_ID) values (:RISK, :A, :FIRST_ASSERTION + :J);
            J = J + 1;
        end
        J = 0;
        while (J < 4) do
        begin
            insert into AD_RISK_SFPITEMS (RISK_ID, AUDIT_ID, ACCOUNTITEM_ID)
            values (:RISK, :A, :FIRST_LINE + mod(:I * 4 + :J, :LINES));
            J = J + 1;
        end
        insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID)
        values (:RISK, :FIRST_CONTROL + mod(2 * :I, :CONTROLS), :A);
        insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID)
        values (:RISK, :FIRST_CONTROL + mod(2 * :I + 1, :CONTROLS), :A);
        insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:RISK, :PAPER, :A);
        I = I + 1;
    end
end)";

const Sql kCounts{"select (select count(*) from AUDIT_RISK_REGISTER where AUDIT_ID = :A) as RISKS, "
                  "(select count(*) from AD_RISK_ASSERTS where AUDIT_ID = :A) as ASSERTIONS, "
                  "(select count(*) from AUDIT_CONTROL_ACTIONS where AUDIT_ID = :A) as CONTROLS, "
                  "(select count(*) from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A) as LINES from RDB$DATABASE"};
const Sql kRegisterRows{"select RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, "
                        "RISK_IMPACT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT "
                        "from VIEW_USER_RISK_REGISTER where AUDIT_ID = :A order by RISK_NAME"};

struct Engagement
{
    Engagement()
    {
        RegisterEngagementModel();
        RegisterRisks();
        RegisterRiskRegister();
        audit = test::addBareEngagement(services.database(), test::addSampleMethodology());
        fillAsAdmin(
            services.database(), kFill,
            {{"A", audit}, {"RISKS", kRisks}, {"ASSERTIONS", kAssertions}, {"CONTROLS", kControls}, {"LINES", kLines}});
        // What the benchmark stands on, counted before anything is timed.
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::optional<Record> counts = read.row(kCounts, {{"A", audit}});
        const std::vector<int> found{(*counts)["RISKS"].toInt(), (*counts)["ASSERTIONS"].toInt(),
                                     (*counts)["CONTROLS"].toInt(), (*counts)["LINES"].toInt()};
        read.commit();
        if (found != std::vector<int>{kRisks, kRisks * kAssertions, kControls, kLines})
            throw Error(QString("The engagement holds %1 risks, %2 assertion links, %3 control activities and %4 lines")
                            .arg(found[0])
                            .arg(found[1])
                            .arg(found[2])
                            .arg(found[3]));
    }

    test::TestServices services;
    qint64 audit = -1;
};

/// The register window to its first paint, with the first risk's details, against fetching all the register's rows
/// bare.
Measurement registerOpen()
{
    Engagement& data = shared<Engagement>();
    IAuditDataMethod& audit = AuditApp->Audits().OpenAudit(data.audit);
    auto& owner = static_cast<TAuditDataRiskRegister&>(audit.Part<IAuditDataRiskRegister>());
    // The score levels are the engagement's, read once it is opened.
    audit.Part<IAuditDataRisks>().GetRiskScoreMatrix();
    std::unique_ptr<TInstance<TAuditDataRiskRegisterForm>> form;
    const Measurement measured =
        compare({.work =
                     [&] {
                         form = std::make_unique<TInstance<TAuditDataRiskRegisterForm>>(owner);
                         (*form).resize(1280, 760);
                         (*form).grab();
                     },
                 // The rest of the risks, read while the user looks at the first screen, are all there afterwards.
                 .after =
                     [&] {
                         DataSet& risks = (*form).DM.qryRiskRegister;
                         risks.fetchMore(0);
                         if (risks.rowCount() != kRisks || (*form).DM.qryAssertions.rowCount() != kAssertions)
                             throw Error(QString("The window read %1 risks").arg(risks.rowCount()));
                         form.reset();
                     }},
                {.work =
                     [&] {
                         Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                         int rows = 0;
                         for (const Query& row : read.query(kRegisterRows, {{"A", data.audit}}))
                             rows += row["RISK_ID"].isNull() ? 0 : 1;
                         read.commit();
                         if (rows != kRisks)
                             throw Error(QString("The register has %1 rows").arg(rows));
                     }},
                5);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Painting the first screen of the list and the first risk's details may cost half as much again as reading the
    // rows.
    return {{"risk-register-open", 1.5, registerOpen}};
}

} // namespace quenley::bench
