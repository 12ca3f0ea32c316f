#pragma once

#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

#include <optional>

namespace quenley::bench {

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

/// LINES lines of the statement of financial position of engagement A, "L0" ("Line 0") on, in that order; FIRST_LINE
/// becomes the first one's key. The block declares I, LINE and FIRST_LINE.
#define QUENLEY_BENCH_STATEMENT_LINES                                                                                  \
    "\n    I = 0;"                                                                                                     \
    "\n    while (I < LINES) do"                                                                                       \
    "\n    begin"                                                                                                      \
    "\n        LINE = gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1);"                                                        \
    "\n        if (FIRST_LINE is null) then"                                                                           \
    "\n            FIRST_LINE = LINE;"                                                                                 \
    "\n        insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME)"       \
    "\n        values (:LINE, :A, null, :I, 'L' || :I, 'Line ' || :I);"                                                \
    "\n        I = I + 1;"                                                                                             \
    "\n    end"

/// Within a loop over I, the account I ("000000" on) as ACC, mapped to the lines in turn from FIRST_LINE, with its row
/// of the main trial balance ROOT and its previous year's closing balance. The block declares ACC.
#define QUENLEY_BENCH_ACCOUNT_WITH_BALANCES                                                                            \
    "\n        ACC = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1);"                                                            \
    "\n        insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID)"   \
    "\n        values (:ACC, :A, lpad(:I, 6, '0'), 'Account ' || :I, :FIRST_LINE + mod(:I, :LINES));"                  \
    "\n        insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)"    \
    "\n        values (:ACC, :A, :ROOT, :I, 0, 10, 5, :I + 5, 0);"                                                     \
    "\n        insert into AD_TB_PREVIOUS (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)" \
    "\n        values (:ACC, :A, :ROOT, 0, 0, 0, 0, :I, 0);"

/// Within that loop, for the first ENTRIES accounts: an entry of the paper PAPER posted against ROOT, a misstatement
/// and a reclassification in turn, of two lines of 3 on ACC, debit and credit. The block declares ADJ.
#define QUENLEY_BENCH_POSTED_ENTRY(PAPER)                                                                              \
    "\n        if (I < ENTRIES) then"                                                                                  \
    "\n        begin"                                                                                                  \
    "\n            ADJ = gen_id(GEN_AD_ADJUSTMENTS_ID, 1);"                                                            \
    "\n            insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED,"   \
    "\n                REPORT_ID) values (:ADJ, :A, :" #PAPER ", mod(:I, 2), 1, :ROOT);"                               \
    "\n            insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO,"        \
    "\n                ENTRY_CB_DR) values (gen_id(GEN_AD_ADJUSTMENT_ENTRIES_ID, 1), :A, :ADJ, :ACC, 0, 3);"           \
    "\n            insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO,"        \
    "\n                ENTRY_CB_CR) values (gen_id(GEN_AD_ADJUSTMENT_ENTRIES_ID, 1), :A, :ADJ, :ACC, 1, 3);"           \
    "\n        end"
