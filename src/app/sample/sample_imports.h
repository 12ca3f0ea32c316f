#pragma once

#include "app/sample/sample_rows.h"

namespace quenley {

/// The import specifications that the firm made beside the shipped ones: last year's published figures of each
/// statement, by line code, from a CSV file of code, name and amount in thousands.
void addSampleImports(SampleDatabase& db);

} // namespace quenley
