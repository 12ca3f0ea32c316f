/*
 * Builds transactions and queries with their options set. A query either borrows a transaction,
 * the caller's or, for null, the connection's default, or comes in a TStandaloneQuery that owns a
 * transaction made for it.
 */
#include "util/data/connection_extensions.h"

namespace quenley {

std::unique_ptr<Transaction> NewReadTransaction(Connection& connection, bool AutoCommit)
{
    return std::make_unique<Transaction>(connection, TransactionOptions{.readOnly = true, .autoCommit = AutoCommit});
}

std::unique_ptr<Transaction> NewWriteTransaction(Connection& connection, bool AutoCommit)
{
    return std::make_unique<Transaction>(connection, TransactionOptions{.autoCommit = AutoCommit});
}

Query NewQuery(Connection& connection, Transaction* transaction, const SqlText& sql)
{
    return Query(transaction ? *transaction : connection.defaultTransaction(), sql);
}

// The query is built on the owned transaction, so FTransaction must be initialized first; the
// parameter is empty after the move.
TStandaloneQuery::TStandaloneQuery(std::unique_ptr<Transaction> transaction, const SqlText& sql)
    : FTransaction(std::move(transaction)), FQuery(*FTransaction, sql)
{
}

TStandaloneQuery NewReadQuery(Connection& connection, const SqlText& sql, bool AutoCommit)
{
    return {NewReadTransaction(connection, AutoCommit), sql};
}

TStandaloneQuery NewWriteQuery(Connection& connection, const SqlText& sql, bool AutoCommit)
{
    return {NewWriteTransaction(connection, AutoCommit), sql};
}

} // namespace quenley
