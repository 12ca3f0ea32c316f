#pragma once

#include "platform/data/decimal.h"
#include "platform/data/sql.h"
#include "platform/grid/grid_column.h"

#include <vector>

namespace quenley {

/// The adjustments of a paper (variant 0: `ITEM_ID`, `AUDIT_ID`) or of the whole engagement (variant 1: `AUDIT_ID`),
/// as the reports and the engagement file read them, through the view that shows each member what he may read.
extern const Sql kReportAdjustments;

/// A list's columns of adjustments headed by their two marks: whether each is posted, titled by its icon, and whether
/// its values are extrapolated, under an upright "Extr.".
std::vector<GridColumn> WithAdjustmentMarks(std::vector<GridColumn> columns);

/// A threshold of materiality as the lists of adjustments show it beside them: in thousands, as it is decided, whole
/// where it is whole and with its decimals where it has any (0.3, 2.5, 50).
QString ThresholdText(const Decimal& thousands);

} // namespace quenley
