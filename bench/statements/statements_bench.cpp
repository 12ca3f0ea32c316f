#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kAccounts = 10'000;
constexpr int kLines = 500;

/// Both statements of an engagement: 50 parents that add their children and, below each, 9 lines that each take the
/// accounts mapped to them, subtract the closing credit of the accounts of a code prefix and add the entered value of
/// the line before them; `accounts` accounts, each mapped to a line of both statements, with an initial balance.
const char* const kFill = R"(execute block (A bigint = :A, ACCOUNTS integer = :ACCOUNTS, LINES integer = :LINES)
as
declare I integer; declare ACC bigint; declare PARENT bigint; declare LINE bigint; declare FIRST_SFP bigint;
declare FIRST_IS bigint; declare ROOT bigint;
begin)" QUENLEY_BENCH_NEW_TRIAL_BALANCE R"(
    I = 0;
    while (I < LINES) do
    begin
        LINE = gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1);
        if (mod(I, 10) = 0) then
        begin
            PARENT = LINE;
            insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
                ITEM_CALC_TYPE) values (:LINE, :A, null, :I, 'S' || :I, 'Line ' || :I, 1);
            insert into AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
                ITEM_CALC_TYPE) values (:LINE + 1000000, :A, null, :I, 'I' || :I, 'Line ' || :I, 1);
        end
        else
        begin
            if (FIRST_SFP is null) then
                FIRST_SFP = LINE;
            insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
                ITEM_CALC_TYPE, ITEM_VALUE_FILTER) values (:LINE, :A, :PARENT, :I, 'S' || :I, 'Line ' || :I, 2,
                mod(:I, 3) - 1);
            insert into AS_AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE,
                FILTER_TYPE) values (:LINE, :A, 0, 4, 0);
            insert into AS_AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE,
                SUBSTRACT_VALUE, ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE)
            values (:LINE, :A, 1, 5, 1, lpad(mod(:I, 100), 4, '0') || '%', 1, 2);
            insert into AS_AUDIT_ACCOUNT_ITEMS_FORMULAS (ACCOUNTITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE,
                ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE) values (:LINE, :A, 2, 0, 'S' || (:I - 1), 4, 0);
            insert into AS_AUDIT_ACCOUNT_ISITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
                ITEM_CALC_TYPE) values (:LINE + 1000000, :A, :PARENT + 1000000, :I, 'I' || :I, 'Line ' || :I, 2);
            insert into AS_AUDIT_ACCOUNT_ISITEMS_FORML (ACCOUNTISITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE,
                FILTER_TYPE) values (:LINE + 1000000, :A, 0, 3, 0);
            insert into AS_AUDIT_ACCOUNT_ISITEMS_FORML (ACCOUNTISITEM_ID, AUDIT_ID, ITEM_NO, ACCOUNT_VALUE,
                ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE)
            values (:LINE + 1000000, :A, 1, 2, lpad(mod(:I, 100), 4, '0') || '%', 1, 2);
            insert into AD_ACCOUNTITEMS_REPORT (ACCOUNTITEM_ID, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE)
            values (:LINE, :A, 1, :I, :I * 2);
        end
        I = I + 1;
    end
    I = 0;
    while (I < ACCOUNTS) do
    begin
        ACC = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1);
        -- The lines below the parents in turn, FIRST_SFP the first of them: a parent adds its children and takes no
        -- account of its own.
        LINE = mod(:I, :LINES);
        if (mod(LINE, 10) = 0) then
            LINE = LINE + 1;
        LINE = :FIRST_SFP - 1 + LINE;
        insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID,
            ACCOUNTISITEM_ID) values (:ACC, :A, lpad(:I, 6, '0'), 'Account ' || :I,
            (select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_ID = :LINE),
            (select ITEM_ID from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A and ITEM_ID = :LINE + 1000000));
        insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACC, :A, :ROOT, :I * 10, 0, 1000, 700 + :I, :I * 13 + 500, 250);
        I = I + 1;
    end
end)";

/// Two engagements on the same lines: of 10,000 accounts and of a tenth of them.
struct Statements
{
    Statements()
    {
        const qint64 method = test::addSampleMethodology();
        large = fill(test::addBareEngagement(services.database(), method), kAccounts);
        small = fill(test::addBareEngagement(services.database(), method), kAccounts / 10);
    }

    qint64 fill(qint64 audit, int accounts)
    {
        fillAsAdmin(services.database(), kFill, {{"A", audit}, {"ACCOUNTS", accounts}, {"LINES", kLines}});
        // What the statements read, counted before anything is timed.
        const Params engagement{{"A", audit}};
        test::TestDatabase& db = services.database();
        expectCount("accounts with a line of both statements",
                    db.scalar("select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A "
                              "and ACCOUNTITEM_ID is not null and ACCOUNTISITEM_ID is not null",
                              engagement)
                        .toInt64(),
                    accounts);
        return audit;
    }

    test::TestServices services;
    qint64 large = -1, small = -1;
};

const Sql kBoth{"select (select count(*) from GET_RD_SFP(:A, 1)) + (select count(*) from GET_RD_IS(:A, 1)) "
                "from RDB$DATABASE"};

void compute(qint64 audit)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    if (const int rows = read.scalar(kBoth, {{"A", audit}}).toInt(); rows != 2 * kLines)
        throw Error(QString("The statements have %1 lines").arg(rows));
}

/// Both initial statements computed from 10,000 accounts, against a tenth of them.
Measurement calculation()
{
    Statements& data = shared<Statements>();
    return compare({.work = [&] { compute(data.large); }}, {.work = [&] { compute(data.small); }}, 3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The statements read each account once for each formula that selects it, by its keys: ten times the accounts are
    // ten times the work, at most twelve times as long.
    return {{"statements-calc", 12, calculation}};
}

} // namespace quenley::bench
