#pragma once

#include "platform/data/rows/row_store.h"

#include <QMultiHash>

#include <map>

namespace quenley {

/// Hash indexes over a RowStore, one for each set of columns that has been searched. They catch up with new and changed
/// rows only when searched, so a loop that appends and searches in turn stays linear.
class RowIndexes
{
public:
    /// Every row with these values, removed ones too, in ascending order.
    std::vector<RowId> find(const RowStore& store, const std::vector<int>& columns, const std::vector<Value>& values);
    /// `column` is -1 for any.
    void rowChanged(RowId id, int column);

private:
    struct Index
    {
        QMultiHash<size_t, RowId> rows; ///< a changed row also stays under its former hash
        int indexedRows = 0;
        std::vector<RowId> changed;
    };

    std::map<std::vector<int>, Index> m_indexes;
};

} // namespace quenley
