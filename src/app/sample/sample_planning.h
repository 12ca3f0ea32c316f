#pragma once

#include "app/sample/sample_rows.h"
#include "app/sample/sample_years.h"

namespace quenley {

/// The firm's internal audit of its own practice: a universe of five audited entities under "Practice", the auditee
/// structure of its offices and departments, a risk catalogue version of three risks and a risk-hours version of three
/// ranges, the assessment of 2026 with the coverage of each entity, the strategic plan for 2026 to 2028 with training
/// planned beside the audits, and its annual plan for 2026 filled week by week.
void addSamplePlanning(SampleDatabase& db, const SampleYears& years = {});

} // namespace quenley
