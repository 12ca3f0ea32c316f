/*
 * Writes the sample staff, or a single employee, through the test database's administrator
 * connection by calling the application's own sample writers.
 */
#include "support/sample/sample_staff.h"

namespace quenley::test {

SampleStaff addSampleStaff(TestDatabase& db, const SampleOrganisation& firm)
{
    SampleDatabase sample(db.admin());
    return quenley::addSampleStaff(sample, firm);
}

qint64 addSampleEmployee(TestDatabase& db, const QString& firstName, const QString& lastName)
{
    SampleDatabase sample(db.admin());
    return quenley::addSampleEmployee(sample, firstName, lastName);
}

} // namespace quenley::test
