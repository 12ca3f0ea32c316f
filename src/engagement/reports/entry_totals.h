#pragma once

#include "platform/data/field.h"

#include <QCoreApplication>

#include <vector>

namespace quenley {

/// What the templates total of an adjusting entry's lines: SUM_ENTRY_OB_DR to SUM_ENTRY_CB_CR, the six amounts of the
/// lines, and COUNT_ENTRIES. They count the lines that the data set shows, those of its master's current entry, and
/// show a zero total as nothing.
struct TAdjustmentEntryTotals
{
    Q_DECLARE_TR_FUNCTIONS(TAdjustmentEntryTotals)

public:
    static std::vector<Field> Fields();
};

} // namespace quenley
