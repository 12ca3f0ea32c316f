#pragma once

#include "app/sample/sample_organisation.h"
#include "support/database/test_database.h"

namespace quenley::test {

using quenley::SampleCountries;
using quenley::SampleOrganisation;

/// The sample firm's countries and organisation, written through the test's administrator connection.
SampleCountries addSampleCountries(TestDatabase& db);
SampleOrganisation addSampleOrganisation(TestDatabase& db);

} // namespace quenley::test
