#pragma once

#include "app/sample/sample_organisation.h"
#include "app/sample/sample_years.h"

namespace quenley {

/// Three employees of the head office, without logins, who have held their positions since 2020 (moved by `years`).
struct SampleStaff
{
    qint64 partner;     ///< Margaret Harlow
    qint64 manager;     ///< Daniel Okafor
    qint64 assistant;   ///< Priya Nair
    qint64 annualLeave; ///< A leave type that requires approval.
    qint64 sickLeave;   ///< One that does not.
};

SampleStaff addSampleStaff(SampleDatabase& db, const SampleOrganisation& firm, const SampleYears& years = {});

/// An employee with initials and an e-mail address, and no position.
qint64 addSampleEmployee(SampleDatabase& db, const QString& firstName, const QString& lastName);

} // namespace quenley
