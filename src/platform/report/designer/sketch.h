#pragma once

#include "platform/report/document/document.h"

namespace quenley::report {

/// A band as the designer shows it: expressions in place of values, and samples in place of charts and codes.
Block sketchBand(const Node& report, const Node& band);

/// "Data: Orders", "Group header: CITY".
QString describeBand(const Node& band);

} // namespace quenley::report
