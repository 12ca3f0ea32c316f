/*
 * Passes the test database's administrator connection to the application's own sample writers,
 * whose records it returns unchanged.
 */
#include "support/sample/sample_organisation.h"

namespace quenley::test {

SampleCountries addSampleCountries(TestDatabase& db)
{
    SampleDatabase sample(db.admin());
    return quenley::addSampleCountries(sample);
}

SampleOrganisation addSampleOrganisation(TestDatabase& db)
{
    SampleDatabase sample(db.admin());
    return quenley::addSampleOrganisation(sample);
}

} // namespace quenley::test
