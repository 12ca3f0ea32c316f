/*
 * Gives an employee the position and leave from which working hours are counted, using the row
 * helper for the leave type, since its generated key is needed by each period.
 */
#include "support/sample/working_hours.h"

#include "support/sample/sample_rows.h"

namespace quenley::test {

void addWorkingHours(TestDatabase& db, const Value& employee, const char* appointed,
                     std::initializer_list<TestLeave> leave)
{
    db.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, WORK_HOURS, APPOINTED) values (:E, 8, :A)",
               {{"E", employee}, {"A", appointed}});
    // Each call adds a leave type of its own, even when no periods are given, and all periods of
    // the call share it.
    const Value holiday =
        insertRow(db, "HR_PLANNED_LEAVE", {{"LEAVE_NAME", "Holiday"}, {"REQUIRES_APPROVAL", 1}}, "LEAVE_ID");
    for (const TestLeave& period : leave)
        db.execute("insert into EMPLOYEE_LEAVE (EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END, APPROVEMENT_STATUS) "
                   "values (:E, :L, :F, :T, :S)",
                   {{"E", employee}, {"L", holiday}, {"F", period.from}, {"T", period.to}, {"S", period.status}});
}

} // namespace quenley::test
