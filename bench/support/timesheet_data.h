#pragma once

namespace quenley::test {
class TestDatabase;
}

namespace quenley::bench {

/// The first day of the work records that FillTimesheets writes; they cover five years from it, each day alike.
constexpr int kTimesheetFirstYear = 2021;
/// The key of the first employee; the database's own administrator has a smaller one.
constexpr int kTimesheetFirstEmployee = 1001;

/// A firm's timesheets: `employees` employees (EMPLOYEE_ID kTimesheetFirstEmployee upwards, first name "Employee n"),
/// `clients` clients (CONTRACTOR_ID 1 upwards, "Client n", with an e-mail), two activities priced by the hour, and
/// `records` work records spread evenly over the employees, the clients and the days of five years, half of them to be
/// invoiced.
void FillTimesheets(test::TestDatabase& database, int records, int employees, int clients);

} // namespace quenley::bench
