#pragma once

#include "support/database/test_database.h"

#include <QString>

namespace quenley::test {

/// Two assertions of the engagement, E (9101) and C (9102), and two lines of each statement, L1 (9201) and L2 (9202).
inline void addAssertionsAndStatementLines(TestDatabase& db, qint64 audit)
{
    for (const auto& [id, code] : {std::pair{9101, "E"}, {9102, "C"}})
        db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
                   "values (:A, :ID, :C, :C)",
                   {{"A", audit}, {"ID", id}, {"C", code}});
    for (const char* table : {"AS_AUDIT_ACCOUNT_ITEMS", "AS_AUDIT_ACCOUNT_ISITEMS"})
        for (const auto& [id, code] : {std::pair{9201, "L1"}, {9202, "L2"}})
            db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                               "values (:ID, :A, 1, :C, :C)")
                           .arg(table),
                       {{"ID", id}, {"A", audit}, {"C", code}});
}

} // namespace quenley::test
