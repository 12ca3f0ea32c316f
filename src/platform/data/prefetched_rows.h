#pragma once

#include "platform/data/sql.h"
#include "platform/data/value.h"

#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace quenley {

class Connection;
class Transaction;

/// All rows of a select: from a standing PrefetchedRows when one holds them for these parameters, otherwise read in
/// the transaction.
std::vector<Record> readRecords(Transaction& transaction, const SqlText& sql, const Params& params = {});

/// The results of one statement for many values of one of its parameters, read by a single statement for all of
/// them: a run that would read the same rows for each of two thousand papers reads them once.
///
/// While one stands, a data set whose select is `single`, and `readRecords` of it, take their rows from memory when
/// the statement's other parameters have the values given here. `all` reads the rows of every value
/// through the same views as `single`, with a column named like the key parameter, in the order that `single` gives
/// the rows of one value; the other parameters of `single` must be among those given here. Without a key, `single`
/// itself is read once and its rows serve every reading alike. A null key has no rows, as `KEY = :KEY` finds none,
/// whatever the other values; without `all`, only such readings are answered.
///
/// The rows are read at the first reading that asks for them, in a transaction of their own, and stay as they were
/// then: a run that keeps one must not change what they show. Prefetches stand one inside another, the innermost
/// answering first, whatever the order they end in; each belongs to the thread that made it.
class PrefetchedRows
{
public:
    PrefetchedRows(Connection& connection, SqlText single, SqlText all, QString key, Params params);
    ~PrefetchedRows();
    PrefetchedRows(const PrefetchedRows&) = delete;
    PrefetchedRows& operator=(const PrefetchedRows&) = delete;

    struct Result
    {
        const std::vector<ColumnInfo>& columns; ///< as `single` describes them
        const QStringList& parameters;          ///< those of `single`
        const std::vector<Record>& rows;        ///< of the value asked for, in the order of `single`
    };
    /// What a standing prefetch holds for `single` run with `params`, or nothing when none answers for it.
    static std::optional<Result> find(const SqlText& single, const Params& params);

    /// Whether the rows were read, and how often a reading was answered from memory.
    bool isRead() const { return m_read; }
    int answered() const { return m_answered; }

private:
    bool answers(const SqlText& single, const Params& params) const;
    void describe();
    void read();
    const std::vector<Record>& rowsFor(const Params& params) const;

    Connection& m_connection;
    const SqlText m_single, m_all;
    const QString m_key;
    const Params m_params;
    const QStringList m_parameters; ///< those of `single`

    bool m_described = false, m_read = false;
    int m_answered = 0;
    std::vector<ColumnInfo> m_columns;
    std::vector<Record> m_unkeyed;
    std::map<qint64, std::vector<Record>> m_byKey;
};

} // namespace quenley
