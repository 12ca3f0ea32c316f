/*
 * Times two uses of the timesheet report on a firm of a million work records, each against a
 * plainer way of handling the same rows. One opens the report on a year and paints its pivot,
 * against a bare fetch; the other writes a PDF for each client, against a single PDF. Both share
 * one firm, whose constructor counts the records of the two periods, and the runs throw when their
 * row or file counts differ from what is expected.
 */
#include "core/database/vel_dm.h"
#include "platform/system/error.h"
#include "practice/timesheet/report/timesheet_report.h"
#include "practice/timesheet/timesheet.h"
#include "services/reports/reports_module.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"
#include "support/timesheet_data.h"

#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kRecords = 1'000'000;
constexpr int kEmployees = 200;
constexpr int kClients = 500;
constexpr int kSamples = 3;
// The third of the five years filled, so there are records on both sides of the period.
// FillTimesheets spreads the million over 1,826 days, which puts 548 on each day of this year,
// 200,020 in all.
const QDate kYearFrom(kTimesheetFirstYear + 2, 1, 1);
const QDate kYearTo(kTimesheetFirstYear + 2, 12, 31);
// A quarter's invoicing: some 50 records of each client, 500 files.
const QDate kQuarterFrom(kTimesheetFirstYear + 2, 1, 1);
const QDate kQuarterTo(kTimesheetFirstYear + 2, 3, 31);

/// What the report selects, read bare into a data set: the yardstick.
const Sql kYearRecords{
    "select RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, BILLING_TIME, "
    "cast(DURATION_TIME as numeric(18, 2)) / 60 as DURATION_HOURS, "
    "cast(BILLING_TIME as numeric(18, 2)) / 60 as BILLING_HOURS, CONTRACTOR_ID, CONTRACTOR_CODE, "
    "CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, CONTRACTOR_EMAIL, CONTRACTOR_UIC, "
    "CONTRACTOR_VATID, "
    "CONTRACTOR_GROUP_NAME, ADDRESS_CITY_NAME, REG_ADDRESS_CITY_NAME, ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, "
    "WORK_DESCRIPTION, WORK_NOTES, ROUNDED_DURATION_TIME, RECORD_SUM, BILLING_SUM, OFFICE_ID, OFFICE_NAME, "
    "TO_BE_INVOICED, IS_INVOICED, AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, CONTRACTOR_PREMISE_NAME, "
    "CONTRACTOR_EMPLOYEE_NAME, VISIBLE_FOR_CLIENT from VIEW_TIMESHEET_PRJ_ALLRECS "
    "where RECORD_DATE between :FROMDATE and :TODATE "
    "order by RECORD_DATE, START_TIME, END_TIME, EMPLOYEE_NAME, ACTIVITY_NAME"};
// Reads the same view with the same inclusive bounds as the bare fetch, so its count is the number
// of rows that fetch must return.
const Sql kCount{"select count(*) from VIEW_TIMESHEET_PRJ_ALLRECS where RECORD_DATE between :FROMDATE and :TODATE"};

struct Firm
{
    // The services are created NotStarted so that both modules can be registered before the start.
    // The counts come last, once the records are in, and over the connection that the bare fetch
    // uses too.
    Firm()
    {
        RegisterReports();
        RegisterTimesheet();
        services.start();
        FillTimesheets(services.database(), kRecords, kEmployees, kClients);
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        yearRecords = read.scalar(kCount, {{"FROMDATE", kYearFrom}, {"TODATE", kYearTo}}).toInt();
        quarterRecords = read.scalar(kCount, {{"FROMDATE", kQuarterFrom}, {"TODATE", kQuarterTo}}).toInt();
        read.commit();
    }

    test::TestServices services{test::TestServices::Embedded, test::TestServices::NotStarted};
    int yearRecords = 0;
    int quarterRecords = 0;
};

Firm& firm()
{
    return shared<Firm>();
}

/// The report of all records of a period, read.
std::unique_ptr<TInstance<TAuditTimesheetReportAllRecords>> OpenReport(const QDate& from, const QDate& to, bool grouped)
{
    auto report = std::make_unique<TInstance<TAuditTimesheetReportAllRecords>>();
    report->resize(1366, 700);
    // Scope, period and options are all set before Report() runs, since it is the call that reads
    // the records. The options are set outright, on or off, so that the result does not hang on
    // the state in which the form opens.
    report->SetScope(TAuditTimesheetReportAllRecords::tsAll);
    report->edFrom.setValue(from);
    report->edTo.setValue(to);
    report->acFirstRecord.setChecked(false);
    report->acLastRecord.setChecked(false);
    report->acGroupByClient.setChecked(grouped);
    report->Report();
    return report;
}

/// From "Report" to the first paint of the pivot over the year.
void reportYear()
{
    auto report = OpenReport(kYearFrom, kYearTo, false);
    if (report->mtRecords.rowCount() != firm().yearRecords)
        throw Error(QString("The report holds %1 records").arg(report->mtRecords.rowCount()));
    auto* tabs = dynamic_cast<QTabWidget*>(report->LayoutControl().item("pcReport").widget());
    // A tab widget shows only its current page, so the pivot's page has to be chosen before the
    // grab for its painting to be part of the time.
    tabs->setCurrentIndex(1);
    report->grab();
}

// Checks for the same row count as reportYear, so that the two times compare reads of equally many
// records.
void fetchYearBare()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    DataSet rows(read);
    rows.define({.select = kYearRecords});
    // As the report's own records: read, never edited.
    rows.setReadOnly(true);
    rows.open({{"FROMDATE", kYearFrom}, {"TODATE", kYearTo}});
    if (rows.rowCount() != firm().yearRecords)
        throw Error(QString("The fetch holds %1 records").arg(rows.rowCount()));
}

Measurement reporting()
{
    // The result is dropped, but the call is needed: reportYear opens the report before it asks
    // for the firm itself, and would otherwise do so with no services started and no data.
    firm();
    return compare({.work = reportYear}, {.work = fetchYearBare}, kSamples);
}

// The report is opened once, outside both timed sides, so that only the export is measured. Both
// sides then work on this one report and must leave it grouped by client.
Measurement exporting()
{
    firm();
    auto report = OpenReport(kQuarterFrom, kQuarterTo, true);
    // Every client must have a row in the quarter, as the export below is expected to write one
    // file for each of the 500.
    if (report->mtRecords.rowCount() != firm().quarterRecords || report->mtClients.rowCount() != kClients)
        throw Error(QString("The quarter holds %1 records of %2 clients")
                        .arg(report->mtRecords.rowCount())
                        .arg(report->mtClients.rowCount()));
    std::vector<qint64> clients;
    for (const Row& row : report->mtClients.allRows())
        clients.push_back(row["CONTRACTOR_ID"].toInt64());
    // Samples of both sides write into this one folder, which is deleted with its files when the
    // function returns.
    QTemporaryDir folder;
    const auto perClient = [&] {
        const QStringList files = report->ExportPerClient("Timesheet", folder.path(), false, clients);
        if (files.size() != kClients)
            throw Error(QString("%1 files written").arg(files.size()));
    };
    // Grouping is turned off before the template is built, so that all the rows go into a single
    // document.
    const auto allInOne = [&] {
        report->acGroupByClient.setChecked(false);
        report->SetGroupByClient(false);
        std::unique_ptr<TReportTemplate> template_ = report->BuildReportTemplate();
        template_->FindItem("Timesheet")->SaveToFile(QDir(folder.path()).filePath("all.pdf"), "PDF");
        // Back to grouping, the state that perClient counts on if it runs after this side.
        report->SetGroupByClient(true);
    };
    return compare({.work = perClient}, {.work = allInOne}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The pivot of a year's records over the bare fetch of them; 500 PDFs, one for each client, over one PDF of all
    // their rows.
    return {{"timesheet-report", 1.5, reporting}, {"invoice-export", 3, exporting}};
}

} // namespace quenley::bench
