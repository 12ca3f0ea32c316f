#pragma once

#include "platform/data/row.h"

#include <initializer_list>

namespace quenley {

/// The columns among `columns` whose value in `row` differs from the one read, each between commas (",NAME,OTHER,",
/// or "," for none): the list that an update procedure taking CHANGED_COLUMNS writes. It reads the others from the row
/// it holds, so that what a colleague stored meanwhile in a column this editor left stays.
template <class Columns>
QString changedColumns(const Row& row, const Columns& columns)
{
    QString changed = ",";
    for (const auto& column : columns)
        if (row[column] != row.oldValue(column))
            changed += QString(column) + ',';
    return changed;
}

inline QString changedColumns(const Row& row, std::initializer_list<const char*> columns)
{
    return changedColumns<std::initializer_list<const char*>>(row, columns);
}

} // namespace quenley
