#pragma once

#include "support/database/test_database.h"

namespace quenley::test {

/// The engagement `audit` on a second database, as an offline copy holds it before its rows come: its own row, with
/// the administrator its leader and its one member, who may change its methodology.
inline void addCopysEngagement(TestDatabase& copy, qint64 audit)
{
    const Params a{{"A", audit}};
    copy.execute("insert into AUDIT_AUDITS (AUDIT_ID, AUDIT_NAME, AUDIT_TYPE, AUDIT_TEAM_LEADER) "
                 "values (:A, 'Copy', 0, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT))",
                 a);
    copy.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) "
                 "values (:A, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)",
                 a);
}

} // namespace quenley::test
