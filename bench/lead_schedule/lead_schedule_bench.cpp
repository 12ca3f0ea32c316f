#include "core/database/vel_dm.h"
#include "core/modules/audit_app.h"
#include "core/modules/engagement_manager.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/items/items.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/views/steps_form.h"
#include "financials/lead_schedule/lead_schedule_dm.h"
#include "financials/lead_schedule/lead_schedule_form.h"
#include "financials/lead_schedule/lead_schedule_item.h"
#include "financials/lead_schedule/lead_schedule_range.h"
#include "platform/data/data_set.h"
#include "platform/office/workbook.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/sample/sample_methodology.h"
#include "support/services/test_services.h"
#include "ui/templates/base/form_utils.h"

namespace quenley::bench {
namespace {

constexpr int kAccounts = 5000;
constexpr int kLines = 300;
constexpr int kEntries = 2000;

/// A six-column engagement's ledger: 5,000 accounts spread over 300 statement lines, each with a row in the main trial
/// balance, its previous and control versions and 20 sub-balances below it, and 2,000 posted entries of two lines.
/// The lead schedule LS covers all the lines.
const char* const kFill = R"(execute block (A bigint = :A, LS bigint = :LS, ACCOUNTS integer = :ACCOUNTS,
    LINES integer = :LINES, ENTRIES integer = :ENTRIES)
as
declare I integer; declare ROOT bigint; declare ACC bigint; declare LINE bigint; declare ADJ bigint;
declare FIRST_LINE bigint; declare GROUP_ID bigint;
begin)" QUENLEY_BENCH_NEW_TRIAL_BALANCE R"(
    update AUDIT_AUDITS set AUDIT_ACCOUNTING_TYPE = 0, AUDIT_ACC_USE_CONTROLTB = 1 where AUDIT_ID = :A;
    I = 1;
    while (I <= 20) do
    begin
        insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
        values (gen_id(GEN_AUDIT_TB_REPORTS_ID, 1), :A, :ROOT, :I, 'Branch ' || :I, 0);
        I = I + 1;
    end)" QUENLEY_BENCH_STATEMENT_LINES R"(
    insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID)
    select :A, :LS, ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A;
    I = 0;
    while (I < ACCOUNTS) do
    begin)" QUENLEY_BENCH_ACCOUNT_WITH_BALANCES R"(
        insert into AD_TB_FINISH (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACC, :A, :ROOT, :I, 0, 10, 5, :I + 5, 0);
        for select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID = :ROOT into :GROUP_ID do
            insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
            values (:ACC, :A, :GROUP_ID, 0, 0, 1, 0, 1, 0);)" QUENLEY_BENCH_POSTED_ENTRY(LS) R"(
        I = I + 1;
    end
    update or insert into AS_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_TYPE, LS_REPORT_LEVEL)
    values (:LS, :A, 0, 0) matching (ITEM_ID, AUDIT_ID);
end)";

const Sql kCounts{"select (select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A), "
                  "(select count(*) from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is not null), "
                  "(select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :A and ADJUSTMENT_FIXED = 1) "
                  "from RDB$DATABASE"};
const Sql kRows{"select * from GET_AD_LEADSCHEDULE_6C(:AUDIT_ID, :DOC_ID, 1, 0) where CHILD_VALUES > 0 "
                "order by ITEM_NO"};

struct Ledger
{
    Ledger()
    {
        RegisterEngagementModel();
        RegisterEngagementCommonData();
        RegisterEngagementViews();
        RegisterEngagementItems();
        RegisterLeadSchedules();
        test::TestDatabase& db = services.database();
        const qint64 method = test::addSampleMethodology();
        audit = test::addBareEngagement(db, method);
        const auto paper = [&](const char* code) {
            return db
                .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                        {{"A", audit}, {"C", code}})
                .toInt64();
        };
        schedule = paper("B12");
        Transaction write(db.admin());
        write.start();
        write.execute(
            SqlText::dynamic(kFill),
            {{"A", audit}, {"LS", schedule}, {"ACCOUNTS", kAccounts}, {"LINES", kLines}, {"ENTRIES", kEntries}});
        write.commit();
        // What is timed must stand on the data it is said to stand on.
        Query counts = db.admin().defaultTransaction().query(kCounts, {{"A", audit}});
        if (!counts.next() || counts[0].toInt() != kAccounts || counts[1].toInt() != 20 ||
            counts[2].toInt() != kEntries)
            throw Error("The ledger does not hold 5,000 accounts, 20 sub-balances and 2,000 posted entries");
        db.admin().defaultTransaction().commit();
    }

    test::TestServices services;
    qint64 audit = -1, schedule = -1;
};

Ledger& ledger()
{
    return shared<Ledger>();
}

/// The six-column window of a schedule of 300 statement lines with their 5,000 accounts to its first paint, against
/// computing its rows on the server and fetching them bare.
Measurement opening()
{
    Ledger& data = ledger();
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.audit);
    std::unique_ptr<IAuditDataItem> paper = engagement.GetItem(data.schedule);
    auto& item = dynamic_cast<TAuditDataItemLeadSchedule&>(*paper);
    const auto bare = [&] {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        DataSet rows(read);
        rows.define({.select = kRows});
        rows.open({{"AUDIT_ID", data.audit}, {"DOC_ID", data.schedule}});
        return rows.rowCount();
    };
    if (const int rows = bare(); rows != kAccounts + 2 * kLines)
        throw Error(QString("The schedule has %1 rows").arg(rows));
    const auto open = [&] {
        auto* form = &TFormUtils::CreateForm<TAuditDataItemsLeadScheduleForm>(item, true);
        form->grab();
        delete form;
        item.Unload();
    };
    // The bare fetch was made once above; so is the window, so that neither side's first sample pays for the other's
    // caches.
    open();
    const Measurement measured = compare({.work = open}, {.work = [&] { bare(); }}, 5);
    paper.reset();
    AuditApp->Audits().CloseCurrent();
    return measured;
}

/// A workbook whose sheet has the schedule's range: TRUE, the code, the name, the final closing balance and a note.
QByteArray scheduleTemplate()
{
    Workbook book;
    Worksheet sheet = book.sheet(1);
    sheet.range({1, 1, 1, 5}).setValues({{true, "ITEM_CODE", "ITEM_NAME", "FINAL_CB_DR", "Note"}});
    book.defineName("Document.LeadSchedule", sheet.range({1, 1, 2, 5}));
    return book.save(OfficeFormat::Xlsx);
}

/// Refilling a schedule of 5,000 accounts in its workbook through the office host, against writing the same cells
/// into a new workbook through the host.
Measurement refilling()
{
    Ledger& data = ledger();
    IAuditDataMethod& engagement = AuditApp->Audits().OpenAudit(data.audit);
    TAuditDataItemLeadScheduleDM dm(engagement, data.schedule, false, 0);
    dm.OpenDatasets();
    const int n = dm.mtLeadSchedule.rowCount();
    if (n < kAccounts)
        throw Error(QString("The schedule has %1 rows").arg(n));
    // The workbook as the last fill left it, before every account's balance changed, with the auditor's note beside
    // each account.
    QByteArray filled;
    CellValues cells;
    {
        Workbook book(scheduleTemplate());
        WriteLeadScheduleRange(book, "Document.LeadSchedule", dm.mtLeadSchedule);
        CellValues before;
        for (const Row& row : dm.mtLeadSchedule.rows()) {
            const bool account = row["ACCOUNT_ID"].toInt64() > 0;
            const double balance = row["FINAL_CB_DR"].toDecimal().toDouble();
            const QVariant note = account ? QVariant("Agreed to the ledger") : QVariant();
            before << QVariantList{account ? QVariant(balance + 1) : QVariant(), note};
            cells << QVariantList{double(row["ACCOUNT_ID"].toInt64()), row["ITEM_CODE"].toString(),
                                  row["ITEM_NAME"].toString(), balance, note};
        }
        book.sheet(1).range({2, 4, n + 1, 5}).setValues(before);
        filled = book.save(OfficeFormat::Xlsx);
    }
    std::unique_ptr<Workbook> book;
    const Measurement measured =
        compare({.work = [&] { WriteLeadScheduleRange(*book, "Document.LeadSchedule", dm.mtLeadSchedule); },
                 .prepare = [&] { book = std::make_unique<Workbook>(filled); },
                 .after = [&] { book.reset(); }},
                {.work =
                     [&] {
                         book->sheet(1).range({2, 1, n + 1, 5}).setValues(cells);
                     },
                 .prepare = [&] { book = std::make_unique<Workbook>(); },
                 .after = [&] { book.reset(); }},
                5);
    dm.CloseDatasets();
    AuditApp->Audits().CloseCurrent();
    return measured;
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The window reads the rows as the bare fetch does, and its entries and tickmarks besides: half as long again.
    // A refill reads the range, sorts and formats it besides writing the cells: twice as long.
    return {{"leadschedule-open", 1.5, opening}, {"leadschedule-refill", 2, refilling}};
}

} // namespace quenley::bench
