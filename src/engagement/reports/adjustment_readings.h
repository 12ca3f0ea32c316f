#pragma once

#include "platform/data/sql.h"

namespace quenley {

/// The adjustments of a paper (variant 0: `ITEM_ID`, `AUDIT_ID`) or of the whole engagement (variant 1: `AUDIT_ID`),
/// as the reports and the engagement file read them, through the view that shows each member what he may read.
extern const Sql kReportAdjustments;

} // namespace quenley
