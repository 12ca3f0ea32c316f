#pragma once

#include "platform/data/data_source.h"
#include "platform/data/rows/row_store.h"

namespace quenley {

/// How each row of a table differs from the database: several changes of one row add up to one.
class ChangeLog
{
public:
    struct Entry
    {
        ChangeKind kind;
        quint64 sequence;
        RowImage original; ///< empty for an Insert
    };
    using Entries = std::vector<std::pair<RowId, Entry>>;

    bool isEmpty() const { return m_entries.empty(); }
    const Entry* find(RowId id) const;
    Entry* find(RowId id);
    /// In the order the changes were made.
    std::vector<RowId> rows() const;

    /// `before` is the row as it was before this change.
    void record(RowId id, ChangeKind kind, RowImage before);
    /// Replaces what is known of a row.
    void reset(RowId id, std::optional<Entry> entry);
    Entries take(const std::vector<RowId>& ids);
    /// Puts taken entries back, underneath the changes made since.
    void putBack(const Entries& entries);

private:
    std::unordered_map<RowId, Entry> m_entries;
    quint64 m_sequence = 0;
};

} // namespace quenley
