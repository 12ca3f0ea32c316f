#pragma once

#include <QDate>

#include <vector>

namespace quenley::test {
class TestDatabase;
}

namespace quenley::bench {

/// A firm's year of timesheets and more: `records` work records of `employees` employees on `clients` clients, ten
/// records of half an hour to a day from 8:00, every fifth to be invoiced, on one activity by the hour. Employee 0
/// has `heavy` records and employee 1 `light`, both ending on `LastDay`; the others share the rest evenly.
struct TimesheetFirm
{
    std::vector<qint64> Employees;
    std::vector<qint64> Clients;
    qint64 Activity = -1;
    QDate LastDay{2025, 12, 31};
    int RecordsPerDay = 10;
};

TimesheetFirm FillTimesheets(test::TestDatabase& db, int records = 1'000'000, int employees = 200, int clients = 500,
                             int heavy = 50'000, int light = 500);

} // namespace quenley::bench
