#pragma once

#include "app/sample/sample_rows.h"

namespace quenley {

class TStepNode;

/// A few rows of each of the methodology's reference lists, linked to each other and to its sections and items as a
/// small firm's would be: sectors and engagement types, assertions, the chart of accounts on the lines of the
/// statements, trial balance groups, indicators, the project plan, and the risks with their controls.
void addSampleReferenceLists(SampleDatabase& db, qint64 methodID, TStepNode& method);

} // namespace quenley
