/*
 * Answers many queries that differ only in a key from a single read of all their rows. A
 * PrefetchedRows enters itself in a list of its thread for as long as it lives; readRecords() asks
 * that list first and queries the database only if no entry answers. The first query with a real
 * key makes the prefetch read its rows and group them by key, and later ones are looked up.
 */
#include "platform/data/prefetched_rows.h"

#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/sql_parser.h"
#include "platform/data/transaction.h"

#include <ranges>

namespace quenley {
namespace {

/// The prefetches that stand, innermost last.
thread_local std::vector<PrefetchedRows*> standing;

// rowsFor() returns a reference, so the empty result has to outlive the call.
const std::vector<Record>& noRows()
{
    static const std::vector<Record> none;
    return none;
}

} // namespace

std::vector<Record> readRecords(Transaction& transaction, const SqlText& sql, const Params& params)
{
    if (const std::optional<PrefetchedRows::Result> prefetched = PrefetchedRows::find(sql, params))
        return prefetched->rows;
    std::vector<Record> records;
    for (const Query& row : transaction.query(sql, params))
        records.push_back(row.record());
    return records;
}

PrefetchedRows::PrefetchedRows(Connection& connection, SqlText single, SqlText all, QString key, Params params)
    : m_connection(connection),
      m_single(std::move(single)),
      m_all(std::move(all)),
      m_key(std::move(key)),
      m_params(std::move(params)),
      m_parameters(parseSql(m_single.text()).names)
{
    // The list holds the bare address, so the object must stay where it is and be destroyed on the
    // thread that made it.
    standing.push_back(this);
}

PrefetchedRows::~PrefetchedRows()
{
    std::erase(standing, this);
}

std::optional<PrefetchedRows::Result> PrefetchedRows::find(const SqlText& single, const Params& params)
{
    // The innermost is asked first, so it takes precedence over an outer one for the same query.
    for (PrefetchedRows* prefetch : std::views::reverse(standing)) {
        if (!prefetch->answers(single, params))
            continue;
        // A null key finds no row, whatever the other values: only the columns are wanted.
        const Value* key = prefetch->m_key.isEmpty() ? nullptr : params.find(prefetch->m_key);
        if (key && key->isNull())
            prefetch->describe();
        else if (!prefetch->m_read)
            prefetch->read();
        ++prefetch->m_answered;
        return Result{prefetch->m_columns, prefetch->m_parameters, prefetch->rowsFor(params)};
    }
    return std::nullopt;
}

bool PrefetchedRows::answers(const SqlText& single, const Params& params) const
{
    if (single != m_single)
        return false;
    if (!m_key.isEmpty()) {
        const Value* key = params.find(m_key);
        if (!key)
            return false;
        // A null key is answered whatever the other parameters are, since it only needs the
        // columns.
        if (key->isNull())
            return true;
        // Without a query for all rows, only null keys can be answered.
        if (m_all.isEmpty())
            return false;
    }
    // A parameter that the prefetch does not give is answered, so that reading says what is missing.
    return std::ranges::all_of(m_parameters, [&](const QString& name) {
        if (name == m_key)
            return true;
        const Value* mine = m_params.find(name);
        const Value* theirs = params.find(name);
        // A value the prefetch was given must be the same in the query: rows read for YEAR = 2 do
        // not answer YEAR = 3.
        return !mine || (theirs && *theirs == *mine);
    });
}

void PrefetchedRows::describe()
{
    if (m_described)
        return;
    // The key is exempt, since the query for all rows does without it.
    for (const QString& parameter : m_parameters)
        if (parameter != m_key && !m_params.find(parameter))
            throw DataError(QString("The rows read at once do not say the parameter \"%1\" of: %2")
                                .arg(parameter, m_single.text()));
    Transaction transaction(m_connection, Transaction::ReadOnly);
    Query described(transaction, m_single);
    // Preparing is enough to learn the columns; the query is not run and needs no values.
    described.prepare();
    m_columns = described.columns();
    m_described = true;
}

void PrefetchedRows::read()
{
    describe();
    m_read = true;
    if (!m_key.isEmpty() && m_all.isEmpty())
        return;
    Transaction transaction(m_connection, Transaction::ReadOnly);
    // Without a key, the single query itself is read once and its rows serve every caller.
    for (const Query& row : transaction.query(m_key.isEmpty() ? m_single : m_all, m_params)) {
        Record record;
        // Records get the columns of the single query, taken by name. The query for all rows must
        // therefore have each of them, and may have more, such as the key.
        for (const ColumnInfo& column : m_columns)
            record.set(column.name, row[column.name]);
        if (m_key.isEmpty())
            m_unkeyed.push_back(std::move(record));
        else if (const Value key = row[m_key]; !key.isNull())
            m_byKey[key.toInt64()].push_back(std::move(record));
    }
    transaction.commit();
}

const std::vector<Record>& PrefetchedRows::rowsFor(const Params& params) const
{
    if (m_key.isEmpty())
        return m_unkeyed;
    const Value* key = params.find(m_key);
    if (!key || key->isNull())
        return noRows();
    // A key without rows is an answer too: with rows read for 3 and 5, asking for 7 gives an empty
    // list and no further query.
    const auto found = m_byKey.find(key->toInt64());
    return found == m_byKey.end() ? noRows() : found->second;
}

} // namespace quenley
