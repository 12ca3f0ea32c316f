#pragma once

#include "support/database/test_database.h"

namespace quenley::test {

/// A universe of two entities under a group, a catalogue version of two risks (weights 0.25 and 0.1) with factors
/// A1 (1.5), A2 (2) and B1 (1), a risk-hours version of two ranges, an auditee structure of two auditees, and an
/// assessment of them all for 2026.
struct PlanningUniverse
{
    explicit PlanningUniverse(TestDatabase& db);

    qint64 insert(const QString& sql, const Params& params = {});

    TestDatabase& db;
    qint64 universe, group, north, south, version, riskA, riskB, a1, a2, b1, hours, structure, sales, stores,
        assessment;
};

} // namespace quenley::test
