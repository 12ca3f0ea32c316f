/*
 * Fills a firm's timesheets and returns the keys that the database gave its employees, clients and
 * activity. Those rows are committed first; then a block run once for each employee writes that
 * employee's work records, picking clients by arithmetic on their keys. Two checks guard the
 * result: the client keys must have no gaps, and the stored records must add up to the number
 * asked for.
 */
#include "support/timesheet_data/timesheet_data.h"

#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "support/database/test_database.h"

namespace quenley::bench {
namespace {

// Each suspend hands one new key to the caller, and the loop goes on only when the next row is
// fetched, so all rows must be read for all employees to be made.
const char* const kEmployees = R"(execute block (N integer = :N) returns (ID bigint)
as
declare I integer = 0;
begin
    while (I < N) do
    begin
        insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values ('Employee', :I) returning EMPLOYEE_ID
        into :ID;
        suspend;
        I = I + 1;
    end
end)";

const char* const kClients = R"(execute block (N integer = :N) returns (ID bigint)
as
declare I integer = 0;
begin
    while (I < N) do
    begin
        insert into CRM_CONTRACTORS (CONTRACTOR_CODE, CONTRACTOR_NAME) values ('C' || :I, 'Client ' || :I)
        returning CONTRACTOR_ID into :ID;
        suspend;
        I = I + 1;
    end
end)";

// Days go back from the last one; each day of an employee has PER_DAY records of half an hour from 8:00 on clients
// taken in turn.
const char* const kRecords = R"(execute block (E bigint = :E, N integer = :N, LAST_DAY date = :LAST_DAY,
    PER_DAY integer = :PER_DAY, FIRST_CLIENT bigint = :FIRST_CLIENT, CLIENTS integer = :CLIENTS, T bigint = :T)
as
declare I integer = 0;
declare SLOT integer;
begin
    while (I < N) do
    begin
        SLOT = mod(I, PER_DAY);
        insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, BILLING_TIME,
            CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION, TO_BE_INVOICED)
        values (:E, :LAST_DAY - :I / :PER_DAY, dateadd(:SLOT * 30 minute to time '08:00'),
            dateadd((:SLOT + 1) * 30 minute to time '08:00'), 30, :FIRST_CLIENT + mod(:I + :E, :CLIENTS), :T,
            'Work ' || :I, iif(mod(:I, 5) = 0, 1, 0));
        I = I + 1;
    end
end)";

const Sql kCount{"/* owner */ select count(*) from TIMESHEET_WORKRECORDS"};

} // namespace

// At least one client is needed, as the first key is taken from the list unchecked. With two
// employees or fewer nobody is left to share the rest, so records must equal what heavy and light
// give.
TimesheetFirm FillTimesheets(test::TestDatabase& db, int records, int employees, int clients, int heavy, int light)
{
    TimesheetFirm firm;
    Transaction write(db.admin());
    write.start();
    for (const Value& id : write.column(SqlText::dynamic(kEmployees), {{"N", employees}}))
        firm.Employees.push_back(id.toInt64());
    for (const Value& id : write.column(SqlText::dynamic(kClients), {{"N", clients}}))
        firm.Clients.push_back(id.toInt64());
    firm.Activity = write
                        .scalar(SqlText::dynamic("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME, "
                                                 "ACTIVITY_PRICE, ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO, "
                                                 "ACTIVITY_PRICE_FORMATION) values ('AUD', 'Audit work', 120, 30, 15, "
                                                 "1) returning ACTIVITY_ID"))
                        .toInt64();
    write.commit();
    // Client keys are consecutive, as the generator hands them out in one block.
    const qint64 firstClient = firm.Clients.front();
    // The records reach a client as the first key plus an offset below the number of clients, so a
    // gap would point some at a wrong or absent client. For 500 clients from key 7, the last must
    // be 506.
    if (firm.Clients.back() - firstClient != clients - 1)
        throw Error("The clients' keys are not consecutive");
    const int others = employees - 2;
    const int share = others > 0 ? (records - heavy - light) / others : 0;
    for (int e = 0; e < employees; ++e) {
        // The remainder goes out one record each to the first of the others. By default 949,500
        // records fall to 198 employees: 4,795 each and 90 over, so employees 2 to 91 get 4,796.
        const int count = e == 0   ? heavy
                          : e == 1 ? light
                                   : share + (e - 2 < (records - heavy - light) % others ? 1 : 0);
        write.start();
        write.execute(SqlText::dynamic(kRecords), {{"E", firm.Employees[e]},
                                                   {"N", count},
                                                   {"LAST_DAY", firm.LastDay},
                                                   {"PER_DAY", firm.RecordsPerDay},
                                                   {"FIRST_CLIENT", firstClient},
                                                   {"CLIENTS", clients},
                                                   {"T", firm.Activity}});
        write.commit();
    }
    // The whole table is counted, so it must have been empty before the call.
    const qint64 stored = write.scalar(kCount).toInt64();
    write.commit();
    if (stored != records)
        throw Error(QString("The firm holds %1 work records, not %2").arg(stored).arg(records));
    return firm;
}

} // namespace quenley::bench
