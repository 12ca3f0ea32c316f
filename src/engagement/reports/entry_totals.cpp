/*
 * Builds afresh on each call the aggregate fields for an entry's lines, so their labels are in the
 * language installed at that moment.
 */
#include "engagement/reports/entry_totals.h"

namespace quenley {

std::vector<Field> TAdjustmentEntryTotals::Fields()
{
    std::vector<Field> totals;
    // Each column name serves twice: ENTRY_OB_DR gives the field SUM_ENTRY_OB_DR and is the column
    // it sums, so a changed name changes both.
    for (const auto& [amount, label] :
         {std::pair{"ENTRY_OB_DR", tr("Opening debit total")}, std::pair{"ENTRY_OB_CR", tr("Opening credit total")},
          std::pair{"ENTRY_TO_DR", tr("Turnover debit total")}, std::pair{"ENTRY_TO_CR", tr("Turnover credit total")},
          std::pair{"ENTRY_CB_DR", tr("Closing debit total")}, std::pair{"ENTRY_CB_CR", tr("Closing credit total")}})
        totals.push_back(Field{QString("SUM_") + amount, label, FieldType::Decimal, 2}
                             .format(",##0.00;;''")
                             .aggregate(Aggregate::Sum, amount));
    totals.push_back(Field{"COUNT_ENTRIES", tr("Lines"), FieldType::BigInt}.aggregate(Aggregate::Count, "ENTRY_ID"));
    return totals;
}

} // namespace quenley
