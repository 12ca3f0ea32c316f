#pragma once

#include "platform/data/connection.h"

#include <memory>

namespace quenley {

/// Read-committed transactions. With `AutoCommit` each statement is committed when it ends;
/// without, the first statement starts the transaction and it stays open until it is ended.
std::unique_ptr<Transaction> NewReadTransaction(Connection& connection, bool AutoCommit = false);
std::unique_ptr<Transaction> NewWriteTransaction(Connection& connection, bool AutoCommit = false);

/// On `transaction`, or on the connection's default transaction.
Query NewQuery(Connection& connection, Transaction* transaction = nullptr, const SqlText& sql = {});

/// A query with a transaction of its own, which goes with it.
class TStandaloneQuery
{
public:
    TStandaloneQuery(std::unique_ptr<Transaction> transaction, const SqlText& sql);

    Query& operator*() { return FQuery; }
    Query* operator->() { return &FQuery; }

private:
    std::unique_ptr<Transaction> FTransaction;
    Query FQuery;
};

TStandaloneQuery NewReadQuery(Connection& connection, const SqlText& sql, bool AutoCommit = false);
TStandaloneQuery NewWriteQuery(Connection& connection, const SqlText& sql, bool AutoCommit = false);

} // namespace quenley
