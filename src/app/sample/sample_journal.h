#pragma once

#include "app/sample/sample_firm.h"
#include "app/sample/sample_rows.h"

namespace quenley {

/// Calder Mills' sales journal of the year, and the assistant's monetary-unit sample over it with the invoices she
/// has reviewed; `assistant` writes as she logged on.
void addSampleJournal(SampleDatabase& db, SampleDatabase& assistant, const SampleFirm& firm);

} // namespace quenley
