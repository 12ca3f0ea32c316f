#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "financials/trial_balance/trial_balance.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::bench {
namespace {

constexpr int kAccounts = 5000;
constexpr int kItems = 300;

/// An engagement's ledger: `accounts` accounts spread over `items` statement lines, each with a row in the main trial
/// balance and in each of `subBalances` monthly sub-balances, and `entries` posted entries of two lines. The groups
/// "Year" (20 months) and "Half" (2 months) hang below the main trial balance.
const char* const kFill = R"(execute block (A bigint = :A, ACCOUNTS integer = :ACCOUNTS, ITEMS integer = :ITEMS,
    ENTRIES integer = :ENTRIES, PAPER bigint = :PAPER)
returns (YEAR_ID bigint, HALF_ID bigint)
as
declare I integer; declare J integer; declare ROOT bigint; declare ACC bigint; declare LINE bigint;
declare ADJ bigint; declare FIRST_LINE bigint;
begin
    delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A;
    delete from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A;
    delete from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A;
    delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A;
    ROOT = gen_id(GEN_AUDIT_TB_REPORTS_ID, 1);
    insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
    values (:ROOT, :A, null, 0, 'Trial balance', 0);
    YEAR_ID = gen_id(GEN_AUDIT_TB_REPORTS_ID, 1);
    insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
    values (:YEAR_ID, :A, :ROOT, 1, 'Year', 1);
    HALF_ID = gen_id(GEN_AUDIT_TB_REPORTS_ID, 1);
    insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
    values (:HALF_ID, :A, :ROOT, 2, 'Half', 1);
    I = 1;
    while (I <= 20) do
    begin
        insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
        values (gen_id(GEN_AUDIT_TB_REPORTS_ID, 1), :A, :YEAR_ID, :I, 'Month ' || :I, 0);
        if (I <= 2) then
            insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
            values (gen_id(GEN_AUDIT_TB_REPORTS_ID, 1), :A, :HALF_ID, :I, 'Month ' || :I, 0);
        I = I + 1;
    end
    I = 0;
    while (I < ITEMS) do
    begin
        LINE = gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1);
        if (FIRST_LINE is null) then
            FIRST_LINE = LINE;
        insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME)
        values (:LINE, :A, null, :I, 'L' || :I, 'Line ' || :I);
        I = I + 1;
    end
    I = 0;
    while (I < ACCOUNTS) do
    begin
        ACC = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1);
        insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID)
        values (:ACC, :A, lpad(:I, 6, '0'), 'Account ' || :I, :FIRST_LINE + mod(:I, :ITEMS));
        insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACC, :A, :ROOT, :I, 0, 10, 5, :I + 5, 0);
        insert into AD_TB_PREVIOUS (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACC, :A, :ROOT, 0, 0, 0, 0, :I, 0);
        for select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID in (:YEAR_ID, :HALF_ID)
            into :LINE do
            insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
            values (:ACC, :A, :LINE, :I, 0, 1, 0, :I + 1, 0);
        if (I < ENTRIES) then
        begin
            ADJ = gen_id(GEN_AD_ADJUSTMENTS_ID, 1);
            insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, REPORT_ID)
            values (:ADJ, :A, :PAPER, mod(:I, 2), 1, :ROOT);
            insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_CB_DR)
            values (gen_id(GEN_AD_ADJUSTMENT_ENTRIES_ID, 1), :A, :ADJ, :ACC, 0, 3);
            insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_CB_CR)
            values (gen_id(GEN_AD_ADJUSTMENT_ENTRIES_ID, 1), :A, :ADJ, :ACC, 1, 3);
        end
        I = I + 1;
    end
    suspend;
end)";

/// Two engagements, of 5,000 accounts and of a tenth of that, on the same statement lines.
struct Ledgers
{
    Ledgers()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterEngagementViews();
        RegisterTrialBalance();
        const qint64 method = test::addSampleMethodology();
        large = fill(test::addBareEngagement(services.database(), method), kAccounts, 2000, year, half);
        qint64 unused = -1;
        small = fill(test::addBareEngagement(services.database(), method), kAccounts / 10, 200, unused, unused);
    }

    qint64 fill(qint64 audit, int accounts, int entries, qint64& yearID, qint64& halfID)
    {
        test::TestDatabase& db = services.database();
        const Value paper =
            db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", audit}});
        Transaction write(db.admin());
        write.start();
        for (const Query& row : write.query(
                 SqlText::dynamic(kFill),
                 {{"A", audit}, {"ACCOUNTS", accounts}, {"ITEMS", kItems}, {"ENTRIES", entries}, {"PAPER", paper}})) {
            yearID = row["YEAR_ID"].toInt64();
            halfID = row["HALF_ID"].toInt64();
        }
        write.commit();
        return audit;
    }

    test::TestServices services;
    qint64 large = -1, small = -1, year = -1, half = -1;
};

Ledgers& ledgers()
{
    static Ledgers* const instance = [] {
        auto* made = new Ledgers;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

const Sql kInitial{"select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME, "
                   "ACCOUNTISITEM_ID, ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE, "
                   "ACCOUNTFSITEM_NAME, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES from VIEW_AD_TB_START "
                   "where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kConsolidate{"execute procedure REPORTDATA_CONSOLIDATE_TB(:A, :R, 4)"};
const Sql kMapping{"select count(*) from GET_TB_NOTELINE(:A, 1)"};

/// The six-column window to its first paint, against reading the rows of its first tab bare.
Measurement opening()
{
    Ledgers& data = ledgers();
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.large);
    const Measurement measured =
        compare({.work =
                     [&] {
                         auto* form = &TFormUtils::CreateForm<TTrialBalanceSixColsForm>(engagement);
                         form->grab();
                         delete form;
                     }},
                {.work =
                     [&] {
                         Transaction read(VelDM->cnVel, Transaction::ReadOnly);
                         DataSet table(read);
                         table.define({.select = kInitial});
                         table.open({{"AUDIT_ID", data.large}});
                         if (table.rowCount() != kAccounts)
                             throw Error(QString("The trial balance has %1 rows").arg(table.rowCount()));
                     }},
                3);
    AuditApp->Audits().CloseCurrent();
    return measured;
}

void consolidate(qint64 audit, qint64 group)
{
    Transaction write(VelDM->cnVel);
    write.start();
    write.execute(kConsolidate, {{"A", audit}, {"R", group}});
    write.commit();
}

/// Twenty sub-balances consolidated, against two.
Measurement consolidation()
{
    Ledgers& data = ledgers();
    return compare({.work = [&] { consolidate(data.large, data.year); }},
                   {.work = [&] { consolidate(data.large, data.half); }}, 3);
}

void mapping(qint64 audit)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    if (const int rows = read.scalar(kMapping, {{"A", audit}}).toInt(); rows < kItems)
        throw Error(QString("The mapping has %1 rows").arg(rows));
}

/// The mapped trial balance over 300 statement lines: 5,000 accounts against a tenth of them.
Measurement mappedTrialBalance()
{
    Ledgers& data = ledgers();
    return compare({.work = [&] { mapping(data.large); }}, {.work = [&] { mapping(data.small); }}, 3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The window reads only the rows of its first tab, so it may take half as long again as reading them bare.
    // Consolidating and mapping go account by account: ten times the work, at most twelve times as long.
    return {{"tb-open", 1.5, opening}, {"tb-consolidate", 12, consolidation}, {"tb-mapping", 12, mappedTrialBalance}};
}

} // namespace quenley::bench
