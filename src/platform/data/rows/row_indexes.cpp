/*
 * Finds rows by the values of a set of columns through hash tables that are filled lazily.
 * rowChanged() only queues a row; find() hashes the queued rows and those appended since the last
 * search, then compares each candidate with the store.
 */
#include "platform/data/rows/row_indexes.h"

namespace quenley {

std::vector<RowId> RowIndexes::find(const RowStore& store, const std::vector<int>& columns,
                                    const std::vector<Value>& values)
{
    const auto valuesOf = [&](RowId id) {
        std::vector<Value> key;
        for (const int column : columns)
            key.push_back(store.value(id, column));
        return key;
    };
    const auto hashOf = [](const std::vector<Value>& key) { return qHashRange(key.begin(), key.end()); };

    Index& index = m_indexes[columns];
    for (const RowId id : std::exchange(index.changed, {}))
        index.rows.insert(hashOf(valuesOf(id)), id);
    for (; index.indexedRows < store.rowCount(); ++index.indexedRows)
        index.rows.insert(hashOf(valuesOf(index.indexedRows)), index.indexedRows);

    std::vector<RowId> found;
    for (auto [candidate, end] = std::as_const(index.rows).equal_range(hashOf(values)); candidate != end; ++candidate) {
        if (valuesOf(*candidate) == values)
            found.push_back(*candidate);
    }
    // A row changed away from a value and back is listed twice under one hash. Sorting brings the
    // two together, as unique() drops only neighbours.
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void RowIndexes::rowChanged(RowId id, int column)
{
    for (auto& [columns, index] : m_indexes) {
        if (id >= index.indexedRows || (column >= 0 && std::ranges::count(columns, column) == 0))
            continue;
        index.changed.push_back(id);
        // With 100 rows indexed, the 201st queued change makes 301 > 300 and empties the index, so
        // the next search hashes all rows anew.
        if (index.rows.size() + std::ssize(index.changed) > 3 * index.indexedRows)
            index = {};
    }
}

} // namespace quenley
