/*
 * Fills a database with timesheets, mostly by loops that run inside the database engine, so that
 * no row is sent one by one. Employees, clients and activities go in first, because the work
 * records work out those keys by arithmetic instead of reading them back.
 */
#include "support/timesheet_data.h"

#include "support/database/test_database.h"

namespace quenley::bench {

// The keys are fixed, so the tables must not hold them yet. With records to write, employees and
// clients must be above 0, as both are divisors. Given 200 employees and 500 clients, I = 1001
// goes to employee 1002 and client 2, with activity 2, to be invoiced.
void FillTimesheets(test::TestDatabase& database, int records, int employees, int clients)
{
    database.execute(QString("execute block as declare I integer = 0; begin "
                             "while (I < %1) do begin "
                             "insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) "
                             "values (:I + %2, 'Employee', :I + 1); I = I + 1; end end")
                         .arg(employees)
                         .arg(kTimesheetFirstEmployee));
    // The number in the name is padded to five digits so that names sort in key order up to
    // 99,999: I = 0 gives key 1, code C0 and "Client 00001".
    database.execute(QString("execute block as declare I integer = 0; begin "
                             "while (I < %1) do begin "
                             "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, "
                             "CONTRACTOR_EMAIL) values (:I + 1, 'C' || :I, 'Client ' || lpad(:I + 1, 5, '0'), "
                             "'client' || :I || '@example.com'); I = I + 1; end end")
                         .arg(clients));
    // The activities take keys 1 and 2 because the records pick theirs as mod(I, 2) + 1.
    database.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_PRICE, "
                     "ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO, ACTIVITY_PRICE_FORMATION) "
                     "values (1, 'FW', 'Fieldwork', 60, 30, 15, 1)");
    database.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_PRICE, "
                     "ACTIVITY_PRICE_FORMATION) values (2, 'RV', 'Review', 90, 1)");
    // Five years of days; record I falls on day I mod the days, for employee I mod employees and client I mod clients.
    database.execute(
        QString("execute block as declare I integer = 0; declare DAYS integer; declare FIRST_DAY date; begin "
                "FIRST_DAY = cast('%4-01-01' as date); DAYS = dateadd(5 year to FIRST_DAY) - FIRST_DAY; "
                "while (I < %1) do begin "
                "insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, "
                "DURATION_TIME, BILLING_TIME, WORK_DESCRIPTION, TO_BE_INVOICED, CONTRACTOR_ID, ACTIVITY_ID) "
                "values (:I + 1, mod(:I, %2) + %5, dateadd(mod(:I, :DAYS) day to :FIRST_DAY), '09:00', '10:15', 75, "
                "90, 'Work ' || :I, mod(:I, 2), mod(:I, %3) + 1, mod(:I, 2) + 1); "
                "I = I + 1; end end")
            .arg(records)
            .arg(employees)
            .arg(clients)
            .arg(kTimesheetFirstYear)
            .arg(kTimesheetFirstEmployee));
}

} // namespace quenley::bench
