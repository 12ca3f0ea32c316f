#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "financials/trial_balance/tb_import_form.h"
#include "financials/trial_balance/trial_balance.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "platform/data/data_set.h"
#include "platform/data/query.h"
#include "platform/system/error.h"
#include "services/import/data_import.h"
#include "services/import/wizard_import_kind.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

#include <QFile>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kAccounts = 5000;
constexpr int kItems = 300;

/// An engagement's ledger: `accounts` accounts spread over `items` statement lines, each with a row in the main trial
/// balance and in each of `subBalances` monthly sub-balances, and `entries` posted entries of two lines. The groups
/// "Year" (20 months) and "Half" (2 months) hang below the main trial balance.
const char* const kFill = R"(execute block (A bigint = :A, ACCOUNTS integer = :ACCOUNTS, LINES integer = :LINES,
    ENTRIES integer = :ENTRIES, PAPER bigint = :PAPER)
returns (YEAR_ID bigint, HALF_ID bigint)
as
declare I integer; declare J integer; declare ROOT bigint; declare ACC bigint; declare LINE bigint;
declare ADJ bigint; declare FIRST_LINE bigint;
begin)" QUENLEY_BENCH_NEW_TRIAL_BALANCE R"(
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
)" QUENLEY_BENCH_STATEMENT_LINES R"(
    I = 0;
    while (I < ACCOUNTS) do
    begin)" QUENLEY_BENCH_ACCOUNT_WITH_BALANCES R"(
        for select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID in (:YEAR_ID, :HALF_ID)
            into :LINE do
            insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
            values (:ACC, :A, :LINE, :I, 0, 1, 0, :I + 1, 0);
)" QUENLEY_BENCH_POSTED_ENTRY(PAPER) R"(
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
        RegisterDataImport();
        const qint64 method = test::addSampleMethodology();
        large = fill(test::addBareEngagement(services.database(), method), kAccounts, 2000, year, half);
        qint64 unused = -1;
        small = fill(test::addBareEngagement(services.database(), method), kAccounts / 10, 200, unused, unused);
        imported = test::addBareEngagement(services.database(), method);
        services.database().execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')",
                                    {{"A", imported}});
    }

    qint64 fill(qint64 audit, int accounts, int entries, qint64& yearID, qint64& halfID)
    {
        test::TestDatabase& db = services.database();
        const Value paper =
            db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", audit}});
        const std::optional<Record> groups = fillAsAdmin(
            db, kFill,
            {{"A", audit}, {"ACCOUNTS", accounts}, {"LINES", kItems}, {"ENTRIES", entries}, {"PAPER", paper}});
        yearID = (*groups)["YEAR_ID"].toInt64();
        halfID = (*groups)["HALF_ID"].toInt64();
        return audit;
    }

    test::TestServices services;
    qint64 large = -1, small = -1, imported = -1, year = -1, half = -1;
};

const Sql kInitial{"select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME, "
                   "ACCOUNTISITEM_ID, ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE, "
                   "ACCOUNTFSITEM_NAME, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES from VIEW_AD_TB_START "
                   "where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kConsolidate{"execute procedure REPORTDATA_CONSOLIDATE_TB(:A, :R, 4)"};
const Sql kMapping{"select count(*) from GET_TB_NOTELINE(:A, 1)"};

/// The six-column window to its first paint, against reading the rows of its first tab bare.
Measurement opening()
{
    Ledgers& data = shared<Ledgers>();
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
    Ledgers& data = shared<Ledgers>();
    const auto balancesBelow = [&](qint64 group) {
        return data.services.database()
            .scalar("select count(*) from AD_TB_START B join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = B.REPORT_ID "
                    "where B.AUDIT_ID = :A and R.AUDIT_ID = :A and R.PARENT_ID = :G",
                    {{"A", data.large}, {"G", group}})
            .toInt64();
    };
    expectCount("balances of the 20 sub-balances consolidated", balancesBelow(data.year), 20 * kAccounts);
    expectCount("balances of the 2 sub-balances consolidated", balancesBelow(data.half), 2 * kAccounts);
    return compare({.work = [&] { consolidate(data.large, data.year); }},
                   {.work = [&] { consolidate(data.large, data.half); }}, 3);
}

/// Runs the mapping of engagement A, which must list all `rows` rows counted before the timing.
void mapping(qint64 audit, qint64 rows)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    if (const qint64 listed = read.scalar(kMapping, {{"A", audit}}).toInt64(); listed != rows)
        throw Error(QString("The mapping has %1 rows where it had %2").arg(listed).arg(rows));
}

const Sql kMappedChart{
    "select count(*) as ACCOUNTS, count(distinct C.ACCOUNTITEM_ID) as LINES from AS_AUDIT_ACCOUNTCHART C "
    "join AS_AUDIT_ACCOUNT_ITEMS L on L.ITEM_ID = C.ACCOUNTITEM_ID and L.AUDIT_ID = C.AUDIT_ID "
    "where C.AUDIT_ID = :A"};
// An account's row carries its key; an item's own line and its total line carry the item's key negated; the accounts
// of no item come under item 0.
const Sql kMappedRows{"select count(*) as ROWS_LISTED, "
                      "count(case when ACCOUNT_ID > 0 then 1 end) as ACCOUNT_ROWS, "
                      "count(distinct case when ACCOUNT_ID > 0 then ACCOUNT_ID end) as ACCOUNTS, "
                      "count(case when ACCOUNT_ID > 0 and ITEM_ID = 0 then 1 end) as UNMAPPED, "
                      "count(case when ACCOUNT_ID < 0 and IS_SUBTOTAL = 0 then 1 end) as LINES, "
                      "count(case when ACCOUNT_ID < 0 and IS_SUBTOTAL = 1 then 1 end) as TOTALS "
                      "from GET_TB_NOTELINE(:A, 1)"};

/// What the mapping of engagement A stands on and lists, counted once untimed: `accounts` accounts of the chart, each
/// mapped to one of the 300 statement lines; the mapping lists each of them, each line with its total line. Gives the
/// number of rows that the mapping lists.
qint64 countMapping(qint64 audit, int accounts)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const QString of = QString(" of the engagement of %1 accounts").arg(accounts);
    const std::optional<Record> chart = read.row(kMappedChart, {{"A", audit}});
    expectCount("accounts mapped to a statement line" + of, (*chart)["ACCOUNTS"].toInt64(), accounts);
    expectCount("statement lines with accounts" + of, (*chart)["LINES"].toInt64(), kItems);
    const std::optional<Record> listed = read.row(kMappedRows, {{"A", audit}});
    expectCount("accounts' rows listed by the mapping" + of, (*listed)["ACCOUNT_ROWS"].toInt64(), accounts);
    expectCount("accounts listed by the mapping" + of, (*listed)["ACCOUNTS"].toInt64(), accounts);
    expectCount("accounts listed under no line" + of, (*listed)["UNMAPPED"].toInt64(), 0);
    expectCount("statement lines listed by the mapping" + of, (*listed)["LINES"].toInt64(), kItems);
    expectCount("total lines listed by the mapping" + of, (*listed)["TOTALS"].toInt64(), kItems);
    return (*listed)["ROWS_LISTED"].toInt64();
}

/// The mapped trial balance over 300 statement lines: 5,000 accounts against a tenth of them.
Measurement mappedTrialBalance()
{
    Ledgers& data = shared<Ledgers>();
    const qint64 large = countMapping(data.large, kAccounts);
    const qint64 small = countMapping(data.small, kAccounts / 10);
    return compare({.work = [&] { mapping(data.large, large); }}, {.work = [&] { mapping(data.small, small); }}, 3);
}

constexpr int kImportRows = 50'000;
const char* const kSpecification = R"(<?xml version="1.0" encoding="UTF-8"?>
<import-specification version="1" description="Ledger">
<source kind="text" file="" sheet="" sheet-index="0"/>
<text code-page="65001" fixed="0" delimiter=";" qualifier="&quot;" widths="" trim="1"/>
<rows first="2" last="0" names="1"/>
<formats decimal="." thousands="" date="dd.MM.yyyy" true="TRUE" false="FALSE"/>
<conditions load-when="" skip-if=""/>
<mode kind="append" keys=""/>
<map field="ACCOUNT_SHIF" column="A"/><map field="ACCOUNT_NAME" column="B"/><map field="NS_DT" column="C"/>
<map field="NS_KT" column="D"/><map field="OB_DT" column="E"/><map field="OB_KT" column="F"/>
<map field="KS_DT" column="G"/><map field="KS_KT" column="H"/>
</import-specification>
)";
const Sql kImport{"execute procedure IMPORT_TB_DATA_START(:A, -1, 1, 0, 0, 0, 0, 3)"};
const Sql kRootReport{"select TB_ROOT_REPORT(:A) from RDB$DATABASE"};
const Sql kAddAccount{"insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                      "values (gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :A, :ACCOUNT_SHIF, :ACCOUNT_NAME) "
                      "returning ACCOUNT_ID"};
const Sql kAddBalance{"insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, "
                      "KS_KT) values (:ACCOUNT_ID, :A, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT)"};

std::vector<Field> StagingFields()
{
    std::vector<Field> fields{Field{"ACCOUNT_SHIF", FieldType::String, 20},
                              Field{"ACCOUNT_NAME", FieldType::String, 150}};
    for (const QString& amount : kAmountColumns)
        fields.push_back(Field{amount, FieldType::Decimal, 2});
    return fields;
}

/// Untimed, after each run of either side: the run must have stored every row of the file as an account with its
/// balance; they go again, and their old versions are collected, so that every run starts from a chart without
/// accounts.
void checkAndEmpty(test::TestDatabase& db, qint64 audit)
{
    const Params engagement{{"A", audit}};
    const qint64 accounts =
        db.scalar("select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", engagement).toInt64();
    const qint64 balances = db.scalar("select count(*) from AD_TB_START where AUDIT_ID = :A and NS_DT > 0 "
                                      "and ACCOUNT_ID in (select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART "
                                      "where AUDIT_ID = :A and ACCOUNT_NAME = 'Account ' || ACCOUNT_SHIF)",
                                      engagement)
                                .toInt64();
    if (accounts != kImportRows || balances != kImportRows)
        throw Error(QString("The run stored %1 accounts and %2 balances").arg(accounts).arg(balances));
    db.execute("delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", engagement);
    db.scalar("select count(*) from AS_AUDIT_ACCOUNTCHART");
    db.scalar("select count(*) from AD_TB_START");
}

/// 50,000 rows of a ledger export, as the import window fills them through a stored specification and the server
/// matches them to the chart and stores them as new accounts with their balances, against reading the file and
/// inserting the same accounts and balances into the same tables through a bare prepared loop.
Measurement importing()
{
    Ledgers& data = shared<Ledgers>();
    const QTemporaryDir folder;
    const QString path = folder.filePath("ledger.csv");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("Code;Name;OB Dr;OB Cr;TO Dr;TO Cr;CB Dr;CB Cr\n");
        for (int i = 0; i < kImportRows; ++i)
            file.write(QString("%1;Account %1;%2.10;0;5.25;0;%3.35;0\n")
                           .arg(100000 + i)
                           .arg(i % 997)
                           .arg(i % 997 + 5)
                           .toUtf8());
    }
    DataSet rows;
    rows.createTable(StagingFields());
    TDataImport specifications("Data", "TrialBalanceImport", rows, TAllowedImportOperation::aioAppend);
    if (!specifications.FindItem("Ledger")) {
        TDataImportItem& item = specifications.Add(std::make_unique<TDataImportItem>(specifications));
        item.SetName("Ledger");
        item.SetImportType(TWizardDataImportItem::ImportType);
        item.SetImportData(kSpecification);
        specifications.Save();
    }
    specifications.ShowProgress = false;
    specifications.ShowErrorLog = false;
    const auto empty = [&data] { checkAndEmpty(data.services.database(), data.imported); };
    return compare({.work =
                        [&] {
                            rows.clear();
                            const TImportResult result = specifications.Run("Ledger", path);
                            if (result.Appended != kImportRows)
                                throw Error(QString("The import read %1 rows").arg(result.Appended));
                            Transaction write(VelDM->cnVel);
                            write.start();
                            // As the import window stores them.
                            StageTrialBalanceRows(write, rows, false);
                            write.execute(kImport, {{"A", data.imported}});
                            write.commit();
                        },
                    .after = empty},
                   {.work =
                        [&] {
                            QFile file(path);
                            file.open(QIODevice::ReadOnly);
                            file.readLine();
                            Transaction write(VelDM->cnVel);
                            write.start();
                            const Value report = write.scalar(kRootReport, {{"A", data.imported}});
                            Query account(write, kAddAccount);
                            Query balance(write, kAddBalance);
                            account.set("A", data.imported);
                            balance.set("A", data.imported);
                            balance.set("REPORT_ID", report);
                            while (!file.atEnd()) {
                                const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(';');
                                account.set("ACCOUNT_SHIF", cells[0]);
                                account.set("ACCOUNT_NAME", cells[1]);
                                account.execute();
                                balance.set("ACCOUNT_ID", account[0]);
                                for (int i = 0; i < int(kAmountColumns.size()); ++i)
                                    balance.set(kAmountColumns[i], Decimal(cells[2 + i]));
                                balance.execute();
                            }
                            write.commit();
                        },
                    .after = empty},
                   3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The window reads only the rows of its first tab, so it may take half as long again as reading them bare.
    // Consolidating and mapping go account by account: ten times the work, at most twelve times as long.
    // The import reads the file and stores the same accounts and balances as the bare loop does: reading through the
    // specification, staging the rows and matching them to the chart may take as long again.
    return {{"tb-open", 1.5, opening},
            {"tb-import", 2, importing},
            {"tb-consolidate", 12, consolidation},
            {"tb-mapping", 12, mappedTrialBalance}};
}

} // namespace quenley::bench
