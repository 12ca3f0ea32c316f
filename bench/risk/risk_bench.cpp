#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/model/audit_data_methods.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "risk/container/risks.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_matrix.h"
#include "risk/register/risk_matrix_form.h"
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
/// position, two of its 1,000 control activities and the paper it was identified in. The activities are assessed and
/// linked to assertions and lines, so that the risks' assertions have coverage to work out.
const char* const kFill = R"(execute block (A bigint = :A, RISKS integer = :RISKS, ASSERTIONS integer = :ASSERTIONS,
    CONTROLS integer = :CONTROLS, LINES integer = :LINES)
as
declare I integer; declare J integer; declare RISK bigint; declare FIRST_LINE bigint; declare FIRST_CONTROL bigint;
declare FIRST_ASSERTION bigint; declare PAPER bigint; declare ID bigint; declare LINE bigint;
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
)" QUENLEY_BENCH_STATEMENT_LINES R"(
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
    -- Two in three activities are effective; each concerns six assertions and the lines of the risk it addresses,
    -- so that a risk's assertions are covered fully, in part or not at all.
    I = 0;
    while (I < CONTROLS) do
    begin
        update or insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, IS_EFFECTIVE, IS_EFFECTIVE_BD,
            IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD)
        values (:FIRST_CONTROL + :I, :A, iif(mod(:I, 3) = 2, 0, 1), 1, 0, 0, 0, 0) matching (ACTION_ID, AUDIT_ID);
        J = 0;
        while (J < 6) do
        begin
            insert into AD_CA_ASSERTS (ACTION_ID, AUDIT_ID, ASSERTION_ID)
            values (:FIRST_CONTROL + :I, :A, :FIRST_ASSERTION + mod(:I + :J, :ASSERTIONS));
            J = J + 1;
        end
        insert into AD_CA_SFPITEMS (ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID)
        values (:FIRST_CONTROL + :I, :A, :FIRST_LINE + mod(4 * (:I / 2) + 2 * mod(:I, 2), :LINES));
        if (mod(:I, 2) = 0) then
            insert into AD_CA_SFPITEMS (ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID)
            values (:FIRST_CONTROL + :I, :A, :FIRST_LINE + mod(4 * (:I / 2) + 1, :LINES));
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
/// Fills a bare engagement with `risks` risks on the set-up above, and counts what it holds before anything is timed.
qint64 addEngagement(test::TestServices& services, int risks)
{
    const qint64 audit = test::addBareEngagement(services.database(), test::addSampleMethodology());
    fillAsAdmin(
        services.database(), kFill,
        {{"A", audit}, {"RISKS", risks}, {"ASSERTIONS", kAssertions}, {"CONTROLS", kControls}, {"LINES", kLines}});
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const std::optional<Record> counts = read.row(kCounts, {{"A", audit}});
    const std::vector<int> found{(*counts)["RISKS"].toInt(), (*counts)["ASSERTIONS"].toInt(),
                                 (*counts)["CONTROLS"].toInt(), (*counts)["LINES"].toInt()};
    read.commit();
    if (found != std::vector<int>{risks, risks * kAssertions, kControls, kLines})
        throw Error(QString("The engagement holds %1 risks, %2 assertion links, %3 control activities and %4 lines")
                        .arg(found[0])
                        .arg(found[1])
                        .arg(found[2])
                        .arg(found[3]));
    return audit;
}

/// The engagement of 500 risks, and one alike with a tenth of its risks.
/// Counts a stored risk's links, and deletes it with them.
const char* const kDropRisk = R"(execute block (A bigint = :A, R bigint = :R)
returns (ASSERTIONS integer, LINES integer, CONTROLS integer)
as
begin
    select count(*) from AD_RISK_ASSERTS where AUDIT_ID = :A and RISK_ID = :R into :ASSERTIONS;
    select count(*) from AD_RISK_SFPITEMS where AUDIT_ID = :A and RISK_ID = :R into :LINES;
    select count(*) from AD_RISK_CONTROL_ACTIONS where AUDIT_ID = :A and RISK_ID = :R into :CONTROLS;
    delete from AUDIT_RISK_REGISTER where AUDIT_ID = :A and RISK_ID = :R;
    suspend;
end)";

struct Engagement
{
    Engagement()
    {
        RegisterEngagementModel();
        RegisterRisks();
        RegisterRiskRegister();
        audit = addEngagement(services, kRisks);
        tenth = addEngagement(services, kRisks / 10);
    }

    test::TestServices services;
    qint64 audit = -1;
    qint64 tenth = -1;
};

/// Makes the engagement current, with the score levels that it reads once it is opened.
IAuditDataMethod& open(qint64 auditID)
{
    AuditApp->Audits().CloseCurrent();
    IAuditDataMethod& audit = AuditApp->Audits().OpenAudit(auditID);
    audit.Part<IAuditDataRisks>().GetRiskScoreMatrix();
    return audit;
}

/// The register window to its first paint, with the first risk's details, against fetching all the register's rows
/// bare.
Measurement registerOpen()
{
    Engagement& data = shared<Engagement>();
    IAuditDataMethod& audit = open(data.audit);
    auto& owner = static_cast<TAuditDataRiskRegister&>(audit.Part<IAuditDataRiskRegister>());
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
                         // The window's own statement, so that the bare fetch is the least the window could do.
                         for (const Query& row :
                              read.query(TAuditDataRiskRegisterDM::WholeRegister(), {{"AUDIT_ID", data.audit}}))
                             rows += row["RISK_ID"].isNull() ? 0 : 1;
                         read.commit();
                         if (rows != kRisks)
                             throw Error(QString("The register has %1 rows").arg(rows));
                     }},
                5);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// The engagement's risk matrix to its first paint, with every risk's coverage of each assertion and the heat map,
/// against the same on the engagement with a tenth of the risks.
Measurement riskMatrix()
{
    Engagement& data = shared<Engagement>();
    std::unique_ptr<TInstance<TAuditDataRiskMatrixForm>> form;
    const auto side = [&form](qint64 auditID, int risks) {
        return Side{.work =
                        [&form] {
                            auto& owner = static_cast<TAuditDataRiskMatrix&>(
                                AuditApp->Audits().CurrentAudit()->Part<IAuditDataRiskMatrix>());
                            form = std::make_unique<TInstance<TAuditDataRiskMatrixForm>>(owner);
                            (*form).resize(1280, 760);
                            (*form).grab();
                        },
                    // Every risk is listed with its coverage: the last one concerns all the assertions.
                    .after =
                        [&form, risks] {
                            TAuditDataRiskMatrixDM& dm = (*form).DM;
                            dm.mtRisks.fetchMore(0);
                            const int links = static_cast<int>(dm.mtAssertionsList.rowCount());
                            if (dm.mtRisks.rowCount() != risks || links != risks * kAssertions)
                                throw Error(QString("The matrix read %1 risks and %2 assertion links")
                                                .arg(dm.mtRisks.rowCount())
                                                .arg(links));
                            form.reset();
                        },
                    .enter = [auditID] { open(auditID); }};
    };
    const Measurement measured = compare(side(data.audit, kRisks), side(data.tenth, kRisks / 10), 5);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// Saving a new risk through its dialog, in one transaction with 12 assertions, 20 lines and 10 control activities,
/// against saving one with one of each. The dialog is opened and filled in untimed; the stored risk goes afterwards.
Measurement riskSave()
{
    Engagement& data = shared<Engagement>();
    std::unique_ptr<TInstance<TAuditDataRiskEditForm>> dialog;
    const auto side = [&data, &dialog](int assertions, int lines, int controls) {
        return Side{
            .work = [&dialog] { (*dialog).SaveData(); },
            .prepare =
                [&dialog, assertions, lines, controls] {
                    dialog = std::make_unique<TInstance<TAuditDataRiskEditForm>>(*AuditApp->Audits().CurrentAudit(), -1,
                                                                                 false);
                    TAuditDataRiskEditForm& form = *dialog;
                    if (form.mtAssertions.rowCount() != kAssertions || form.mtSFPItems.rowCount() != kLines ||
                        form.mtControlList.rowCount() != kControls)
                        throw Error(QString("The dialog offers %1 assertions, %2 lines and %3 control activities")
                                        .arg(form.mtAssertions.rowCount())
                                        .arg(form.mtSFPItems.rowCount())
                                        .arg(form.mtControlList.rowCount()));
                    form.mtRisk.set("RISK_NAME", "Stock miscounted");
                    form.mtRisk.set("RISK_LIKELIHOOD", 4);
                    form.mtRisk.set("RISK_IMPACT", 3);
                    for (int i = 0; i < assertions; ++i) {
                        form.mtAssertions.setPosition(i);
                        form.mtAssertions.set("ASSERTION_SELECTED", 1);
                    }
                    for (int i = 0; i < lines; ++i) {
                        form.mtSFPItems.setPosition(i);
                        form.mtSFPItems.set("ITEM_SELECTED", 1);
                    }
                    for (int i = 0; i < controls; ++i) {
                        form.mtControlList.setPosition(i);
                        form.mtControlActions.append();
                        form.mtControlActions.set("ACTION_ID", form.mtControlList["ACTION_ID"]);
                        form.mtControlActions.post();
                    }
                },
            // The risk is stored with every link under its key; then it goes, so that each run adds the same.
            .after =
                [&data, &dialog, assertions, lines, controls] {
                    const qint64 risk = (*dialog).RiskID();
                    dialog.reset();
                    const std::optional<Record> stored =
                        fillAsAdmin(data.services.database(), kDropRisk, {{"A", data.audit}, {"R", risk}});
                    const std::vector<int> found{(*stored)["ASSERTIONS"].toInt(), (*stored)["LINES"].toInt(),
                                                 (*stored)["CONTROLS"].toInt()};
                    if (risk < 1 || found != std::vector<int>{assertions, lines, controls})
                        throw Error(QString("Risk %1 was stored with %2 assertions, %3 lines and %4 controls")
                                        .arg(risk)
                                        .arg(found[0])
                                        .arg(found[1])
                                        .arg(found[2]));
                },
            .enter = [&data] { open(data.audit); }};
    };
    const Measurement measured = compare(side(kAssertions, 20, 10), side(1, 1, 1), 5);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Painting the first screen of the list and the first risk's details may cost half as much again as reading the
    // rows.
    // The coverage of each risk is worked out on the server in one call, so ten times the risks may cost a little over
    // ten times as much. Each link of a risk is one more statement in the same transaction as the risk.
    return {{"risk-register-open", 1.5, registerOpen}, {"risk-matrix", 12, riskMatrix}, {"risk-save", 3, riskSave}};
}

} // namespace quenley::bench
