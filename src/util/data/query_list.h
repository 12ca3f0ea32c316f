#pragma once

#include "util/data/transaction_pair.h"

#include <map>

namespace quenley {

/// Queries on one transaction pair, kept by name.
///
/// The connection already reuses prepared statements, so `tp().wt().execute(...)` is as quick;
/// a named query also keeps its parameters and its result between calls.
class TQueryList
{
public:
    /// Makes its own pair, which is rolled back when the list is destroyed.
    explicit TQueryList(Connection& adb);
    explicit TQueryList(TTransactionPair& atp);

    TTransactionPair& tp() const { return ftp; }

    /// The query of that name, made on first use on the read or the write transaction.
    Query& Item(const QString& Name, bool ReadOnly);

private:
    std::unique_ptr<TTransactionPair> FOwnPair;
    TTransactionPair& ftp;
    std::map<QString, Query> FItems;
};

} // namespace quenley
