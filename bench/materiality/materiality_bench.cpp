/*
 * Times the opening of the "Determine materiality" window against the server computing the two
 * statements the window reads, and registers that pair as one benchmark. A server-side block
 * writes the test engagement once, into a struct that the benchmark obtains through shared. Both
 * sides then read the same engagement, and each throws if its row counts differ from what the
 * block wrote, so a run over missing data yields no figure. The engagement has to be open while
 * the window is built and is closed after the comparison.
 */
#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "financials/materiality/materiality_form.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

// Even accounts go to the first statement and odd ones to the second, 2,500 each. The account
// codes are the loop counter padded to six digits, and the odd benchmarks read account 000010, so
// this must stay above 10.
constexpr int kAccounts = 5000;
// The block draws the line keys of both statements in turn from one generator, so those of one
// statement lie 2 apart: account 302 has remainder 2 and goes to SFP_FIRST + 4, the line A2.
// Another draw from the generator during the fill would break this mapping. With an even count,
// even accounts meet only even-numbered lines and odd accounts only odd ones; the benchmarks name
// lines of the same parity, A0 to A8 and R1 to R9, so at least 10 lines are needed.
constexpr int kLines = 300;

/// An engagement of 5,000 accounts on 300 lines of each statement, every line summing its mapped accounts, and ten
/// benchmarks over both statements and the trial balance.
const char* const kFill = R"(execute block (A bigint = :A, ACCOUNTS integer = :ACCOUNTS, LINES integer = :LINES)
as
declare I integer; declare ROOT bigint; declare ACC bigint; declare LINE bigint; declare SFP_FIRST bigint;
declare IS_FIRST bigint;
begin)" QUENLEY_BENCH_NEW_TRIAL_BALANCE R"(
    delete from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :A;
    I = 0;
    while (I < LINES) do
    begin
        LINE = gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1);
        if (SFP_FIRST is null) then
            SFP_FIRST = LINE;
        insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_CALC_TYPE)
        values (:LINE, :A, null, :I, 'A' || :I, 'Asset ' || :I, 2);
        insert into AS_AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE, FILTER_TYPE)
        values (:LINE, :A, 0, 4, 0);
        LINE = gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1);
        if (IS_FIRST is null) then
            IS_FIRST = LINE;
        insert into AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_CALC_TYPE)
        values (:LINE, :A, null, :I, 'R' || :I, 'Revenue ' || :I, 2);
        insert into AS_AUDIT_ACCOUNT_ISITEMS_FORML (ACCOUNTISITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE, FILTER_TYPE)
        values (:LINE, :A, 0, 5, 0);
        I = I + 1;
    end
    I = 0;
    while (I < ACCOUNTS) do
    begin
        ACC = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1);
        insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID,
            ACCOUNTISITEM_ID)
        values (:ACC, :A, lpad(:I, 6, '0'), 'Account ' || :I, iif(mod(:I, 2) = 0, :SFP_FIRST + 2 * mod(:I, :LINES), null),
            iif(mod(:I, 2) = 1, :IS_FIRST + 2 * mod(:I, :LINES), null));
        insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACC, :A, :ROOT, :I, 0, 10000, 5000, 1000 * :I + 5000, 1000 * :I);
        I = I + 1;
    end
    I = 0;
    while (I < 10) do
    begin
        insert into AS_AUDIT_MATERIALITY_INDICATORS (AUDIT_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_EXPRESSION,
            FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP)
        values (:A, 'M' || :I, 'Benchmark ' || :I, 1,
            iif(mod(:I, 2) = 0, 'ABS(SFPCurrent[''A' || :I || '''])', 'ABS(ISCurrent[''R' || :I || ''']) + TBCBDr[''000010'']'),
            1, 2);
        I = I + 1;
    end
end)";

// Counting the rows makes the server produce the whole statement while a single number travels to
// the client.
const Sql kStatementFP{"select count(*) from GET_RD_SFP(:A, 1)"};
const Sql kIncomeStatement{"select count(*) from GET_RD_IS(:A, 1)"};

struct Engagement
{
    // The members are initialised before this body runs, so the test services already exist when
    // the modules register. The fill needs the key that addBareEngagement returns, hence its place
    // at the end.
    Engagement()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterGlobalParameters();
        audit = test::addBareEngagement(services.database(), test::addSampleMethodology());
        fillAsAdmin(services.database(), kFill, {{"A", audit}, {"ACCOUNTS", kAccounts}, {"LINES", kLines}});
    }

    test::TestServices services;
    qint64 audit = -1;
};

/// "Determine materiality" to its first paint, its benchmarks evaluated, against computing the two initial statements
/// that it reads.
Measurement opening()
{
    Engagement& data = shared<Engagement>();
    IAuditDataMethod& audit = AuditApp->Audits().OpenAudit(data.audit);
    // The cast is unchecked: the part must really return this class. The concrete type is needed
    // to construct the form and to call Unload between runs.
    auto& materiality =
        static_cast<TAuditDataGlobalParamMateriality&>(audit.Part<IAuditDataGlobalParameters>().Materiality());
    const Measurement measured = compare(
        {.work =
             [&] {
                 // The form lives only inside the timed lambda, so its destruction is timed too,
                 // and it is gone before Unload drops the data it was built on.
                 TInstance<TAuditDataGlobalParametersMaterialityForm> form(materiality);
                 // Grabbing renders the widget into a pixmap, which forces the layout and the
                 // first paint without showing a window.
                 form.grab();
                 // The ten indicators are exactly those of the fill, because the block deletes the
                 // engagement's existing ones before it inserts its own.
                 if (form.DM.mtStatementFP.rowCount() != kLines || form.DM.mtMaterialityIndicators.rowCount() != 10)
                     throw Error(QString("The window read %1 lines").arg(form.DM.mtStatementFP.rowCount()));
             },
         .after = [&] { materiality.Unload(); }},
        {.work =
             [&] {
                 Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                 const int lines = read.scalar(kStatementFP, {{"A", data.audit}}).toInt() +
                                   read.scalar(kIncomeStatement, {{"A", data.audit}}).toInt();
                 // Both statements have one row for each line, so 300 + 300 = 600 are expected.
                 if (lines != 2 * kLines)
                     throw Error(QString("The statements have %1 lines").arg(lines));
                 read.commit();
             }},
        3);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The window computes the same two statements, reads the trial balance and evaluates its benchmarks over them:
    // twice the statements' time at most.
    return {{"materiality-open", 2, opening}};
}

} // namespace quenley::bench
