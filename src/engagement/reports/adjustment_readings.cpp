/*
 * Holds what the lists of adjustments have in common: the query that reads them, the two mark
 * columns at their head, and the texts of the materiality amounts.
 */
#include "engagement/reports/adjustment_readings.h"

#include "platform/data/value_format.h"
#include "platform/widgets/theme/icons.h"

#include <QCoreApplication>

namespace quenley {

// The &rows macro is filled from the variant chosen by index, so the order of the two entries is
// part of the interface: 0 needs both parameters, 1 only AUDIT_ID. Sorting by ADJUSTMENT_ID within
// a type keeps the order of rows the same from one read to the next.
const Sql kReportAdjustments{
    "select ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_FIXED_DATE, "
    "ADJUSTMENT_FIXED_BY, ADJUSTMENT_FIXED_BY_NAME, ADJUSTMENT_NOTE, EXTRAPOLATED_VALUES, "
    "ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, REPORT_ID, REPORT_NAME, ABS_MAX_ADJUSTMENT_VALUE from "
    "VIEW_REP_ALL_TB_ADJUSTMENTS where &rows order by ADJUSTMENT_TYPE, ADJUSTMENT_ID",
    {{{"rows", "ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};

std::vector<GridColumn> WithAdjustmentMarks(std::vector<GridColumn> columns)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("Adjustments", text); };
    // Both marks go in before the caller's first column, so a list of A and B becomes posted,
    // extrapolated, A, B.
    columns.insert(
        columns.begin(),
        {GridColumn{"ADJUSTMENT_FIXED"}.checkBox().width(20).title({}).titleIcon(icon("post")).titleHint(tr("Posted")),
         GridColumn{"EXTRAPOLATED_VALUES"}
             .checkBox()
             .width(20)
             .verticalTitle()
             .title(tr("Extr."))
             .titleHint(tr("Extrapolated values"))});
    return columns;
}

// The amount is already in thousands: 1500 stands for 1,500,000 and must not be divided again.
QString MaterialityText(qint64 thousands)
{
    return formatNumber(Decimal(thousands), kMaterialityPattern);
}

QString ThresholdText(const Decimal& thousands)
{
    return formatNumber(thousands, kThresholdPattern);
}

} // namespace quenley
