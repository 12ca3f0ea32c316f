#include "core/database/vel_dm.h"
#include "platform/system/error.h"
#include "practice/timesheet/timesheet.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "support/benchmark.h"
#include "support/engagement_data.h"
#include "support/services/test_services.h"
#include "support/timesheet_data/timesheet_data.h"

namespace quenley::bench {
namespace {

constexpr int kHeavy = 50'000;
constexpr int kLight = 500;

const Sql kBeAnEmployee{"/* owner */ update EMPLOYEE_ACCOUNTS set EMPLOYEE_ID = :E where EMPLOYEE_ACCOUNT = 'SYSDBA'"};
const Sql kCounts{"/* owner */ select count(*) as RECORDS, sum(iif(RECORD_DATE = :D, 1, 0)) as OF_DAY "
                  "from TIMESHEET_WORKRECORDS "
                  "where EMPLOYEE_ID = :E"};

/// A million work records of 200 employees, of whom the first has 50,000 and the second 500, each with ten on the
/// last day. The program logs on as the database's administrator, who stands for one employee or the other.
struct Firm
{
    Firm()
    {
        RegisterTimesheet();
        services.start();
        firm = FillTimesheets(services.database(), 1'000'000, 200, 500, kHeavy, kLight);
        // What the benchmark stands on, counted before anything is timed.
        for (const auto& [employee, records] : {std::pair{firm.Employees[0], kHeavy}, {firm.Employees[1], kLight}}) {
            Transaction read(services.database().admin(), Transaction::ReadOnly);
            const std::optional<Record> counts = read.row(kCounts, {{"E", employee}, {"D", firm.LastDay}});
            read.commit();
            if ((*counts)["RECORDS"].toInt() != records || (*counts)["OF_DAY"].toInt() != firm.RecordsPerDay)
                throw Error(QString("Employee %1 has %2 records, %3 of them on the day")
                                .arg(employee)
                                .arg((*counts)["RECORDS"].toInt())
                                .arg((*counts)["OF_DAY"].toInt()));
        }
    }

    test::TestServices services{test::TestServices::Embedded, test::TestServices::NotStarted};
    TimesheetFirm firm;
};

/// The day's timesheet of the employee: made, read and painted.
Side DayOf(Firm& data, qint64 employee)
{
    return {.work =
                [&data] {
                    TInstance<TAuditTimesheetFormEdit> form(data.firm.LastDay);
                    form.resize(1280, 760);
                    form.grab();
                    if (form.ibdsMain.rowCount() != data.firm.RecordsPerDay)
                        throw Error(QString("The day shows %1 records").arg(form.ibdsMain.rowCount()));
                },
            .enter =
                [employee] {
                    VelDM->fdtVel.execute(kBeAnEmployee, {{"E", employee}});
                }};
}

/// One employee's day with 50,000 records of his in the database, against the same day of one with 500.
Measurement timesheetDay()
{
    Firm& data = shared<Firm>();
    return compare(DayOf(data, data.firm.Employees[0]), DayOf(data, data.firm.Employees[1]), 7);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The day is read by the employee and the date together: his other records cost nothing.
    return {{"timesheet-day", 1.3, timesheetDay}};
}

} // namespace quenley::bench
