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

/// The patterns of the amounts that materiality decides, all in thousands as its window shows them: a materiality
/// whole, the threshold of non-material misstatements with the two places it is decided in (0.30, 2.50, 50.00).
inline constexpr char kMaterialityPattern[] = ",0";
inline constexpr char kThresholdPattern[] = ",0.00";

/// The performance materiality and the threshold of non-material misstatements as the lists of adjustments show them
/// beside the adjustments, in the patterns above.
QString MaterialityText(qint64 thousands);
QString ThresholdText(const Decimal& thousands);

} // namespace quenley
