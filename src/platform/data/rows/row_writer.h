#pragma once

#include "platform/data/errors.h"
#include "platform/data/rows/row_table.h"

#include <map>

namespace quenley {

/// Which of a statement's parameters are fields of a row, and which are the data set's own.
class RowParameters
{
public:
    RowParameters(RowTable& table, const Query& query);

    /// With `oldKey` the key fields give their old values also without the prefix.
    void bind(RowId id, Query& query, bool oldKey = false) const;
    /// The field that gives the parameter its value, or -1.
    int columnOf(const Query& query, const QString& parameter) const;

private:
    struct Source
    {
        int parameter;
        int column;
        bool isOld;
        bool isKey;
    };

    RowTable& m_table;
    std::vector<Source> m_sources;
    std::vector<std::pair<int, Value>> m_constants;
};

/// Writes pending changes of a table in its write transaction.
class RowWriter
{
    Q_DECLARE_TR_FUNCTIONS(DataSet)

public:
    explicit RowWriter(RowTable& table) : m_table(table) {}

    /// Once all are written they are pending no longer, until the transaction is rolled back.
    void write(const std::vector<RowId>& ids);

    static ValidationError rowIsGone();
    /// How often a statement that writes a stored row by its key runs before a row that it finds none of counts as
    /// gone. Read committed on the server may pass over a row just as another transaction commits a new version of
    /// it: the statement then changes nothing and says nothing, and run again it meets the row as now committed.
    static constexpr int kRunsOnARow = 3;

private:
    struct Plan
    {
        Plan(RowTable& table, const SqlText& sql) : query(table.writing(), sql), parameters(table, query) {}

        Query query;
        RowParameters parameters;
    };

    void writeRow(const Change& change);
    void run(const Change& change, Plan& plan);
    std::vector<int> columnsToWrite(const Change& change);
    const std::vector<int>& writableColumns();
    SqlText generate(ChangeKind kind, const std::vector<int>& columns) const;

    RowTable& m_table;
    std::optional<std::vector<int>> m_writable;
    std::map<std::pair<ChangeKind, std::vector<int>>, Plan> m_plans;
};

} // namespace quenley
