#pragma once

#include "app/sample/sample_years.h"

#include <QByteArray>

namespace quenley {

/// The ageing analysis of trade receivables as an XLSX workbook of one sheet, "Ageing". The blank form has the
/// headings and the formulas; the filled one also Calder Mills' customers at 31 December 2025, with the totals and the
/// provision calculated.
QByteArray sampleAgeingWorkbook(bool filled, const SampleYears& years = {});

} // namespace quenley
