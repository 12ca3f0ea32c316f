/*
 * Offers the application's sample staff to tests that hold a test database instead of a sample
 * one.
 */
#pragma once

#include "app/sample/sample_staff.h"
#include "support/sample/sample_organisation.h"

namespace quenley::test {

using quenley::SampleStaff;

SampleStaff addSampleStaff(TestDatabase& db, const SampleOrganisation& firm);
qint64 addSampleEmployee(TestDatabase& db, const QString& firstName, const QString& lastName);

} // namespace quenley::test
