#pragma once

#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

#include <optional>

namespace quenley::bench {

/// The data that the benchmarks of a folder stand on, made at the first call and freed once all benchmarks are done,
/// while the database engine still stands.
template <typename Data>
Data& shared()
{
    static Data* const instance = [] {
        auto* made = new Data;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

/// Runs a block that fills an engagement, as the database's administrator and in a transaction of its own, which it
/// commits; gives the block's first row of outputs, when it has any.
inline std::optional<Record> fillAsAdmin(test::TestDatabase& db, const QString& block, const Params& params)
{
    Transaction write(db.admin());
    write.start();
    std::optional<Record> outputs;
    // A block that suspends does its work as its rows are fetched.
    for (Query result = write.query(SqlText::dynamic(block), params); result.next();) {
        if (!outputs)
            outputs = result.record();
    }
    write.commit();
    return outputs;
}

} // namespace quenley::bench

/// The first statements of a block that fills the ledger of engagement A: its chart of accounts, its lines of both
/// statements and its trial-balance groups go, and ROOT, which the block declares, becomes its main trial balance.
#define QUENLEY_BENCH_NEW_TRIAL_BALANCE                                                                                \
    "\n    delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A;"                                                     \
    "\n    delete from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A;"                                                    \
    "\n    delete from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A;"                                                  \
    "\n    delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A;"                                                       \
    "\n    ROOT = gen_id(GEN_AUDIT_TB_REPORTS_ID, 1);"                                                                 \
    "\n    insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)"             \
    "\n    values (:ROOT, :A, null, 0, 'Trial balance', 0);"
