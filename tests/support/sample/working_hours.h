#pragma once

#include "support/database/test_database.h"

#include <initializer_list>

namespace quenley::test {

/// A period of leave, both days included, with its approval status (3 is approved).
struct TestLeave
{
    const char* from;
    const char* to;
    int status;
};

/// The hours that the staff's planning counts for an employee: one position of 8 hours a day from `appointed` on the
/// default calendar, and the leave given, of a type "Holiday" that needs approval.
void addWorkingHours(TestDatabase& db, const Value& employee, const char* appointed,
                     std::initializer_list<TestLeave> leave);

} // namespace quenley::test
