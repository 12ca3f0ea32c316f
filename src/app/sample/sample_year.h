#pragma once

#include "app/sample/sample_firm.h"

namespace quenley {

/// The rest of the firm's year, which the windows of every area show: Calder Mills' statements, materiality,
/// misstatements, adjustments, findings and rated risks, its plan with tasks and its time; the firm's calendar,
/// workflows, prices, quotes and orders and its mail account. The tests' firm is the one of `writeSampleFirm`, which they
/// grow themselves; the sample file that the program opens has this too.
void addSampleYear(Connection& connection, const SampleFirm& firm);

} // namespace quenley
