#pragma once

#include "app/sample/sample_firm.h"
#include "app/sample/sample_rows.h"

namespace quenley {

/// The ID of the engagement's paper with that code; throws when there is none.
qint64 samplePaper(SampleDatabase& db, qint64 engagement, const QString& code);

/// Calder Mills' numbers as the team has them half-way through fieldwork: the trial balance's groups hold the
/// sub-balances of its ledgers, the statements take the trial balance through their lines' formulas, materiality is
/// decided on turnover, the receivables program found a sales cut-off error, which an adjusting entry posts, and a
/// shortage of petty cash, whose entry waits; and two findings for the letter to the directors.
void addSampleNumbers(SampleDatabase& db, const SampleFirm& firm);

/// The register's risks rated after the controls and at the end, a risk of cut-off found in the receivables program,
/// the risks' assertions and lines, and the preliminary assessment of the two control activities.
void addSampleRisks(SampleDatabase& db, const SampleFirm& firm);

/// The assistant's tickmarks on the receivables program, one of them referring to the ageing analysis. The firm's
/// catalogue of tickmarks must be there.
void addSampleTickmarks(SampleDatabase& db, const SampleFirm& firm);

} // namespace quenley
