#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The routines that no permission grants, such as the checks that only other checks call and the functions that read
/// a caller's levels or take them as arguments: no login may call one, whatever it would have answered him, so that
/// none holds another's place, asks a check in a transaction of his choosing or hands a function levels of his own.
TEST_F(RightsSweepOnServer, NoLoginCallsARoutineThatNoPermissionGrants)
{
    struct Routine
    {
        QString call;
        QString name;
    };
    std::vector<Routine> routines;
    // A procedure or a function that no user but the database's owner, no role and not PUBLIC may execute, with as
    // many empty arguments as it takes.
    const QString ungranted = "not exists (select 1 from RDB$USER_PRIVILEGES P where P.RDB$RELATION_NAME = %1 "
                              "and P.RDB$OBJECT_TYPE = %2 and P.RDB$USER_TYPE in (8, 13) and P.RDB$USER <> 'SYSDBA')";
    // Each kind from its own catalogue, with the number of arguments it takes (`inputs` tells them among its
    // parameters), and how it is called with as many nulls.
    const auto take = [&](const QString& names, const QString& parameters, const QString& inputs, const QString& column,
                          const QString& type, const auto& call) {
        const QString argumentCount = "(select count(*) from " + parameters + " A where A." + column + " = R." +
                                      column + " and " + inputs + " and A.RDB$PACKAGE_NAME is null)";
        for (const QString& line : db.rows("select trim(R." + column + "), " + argumentCount + " from " + names +
                                           " R where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$PACKAGE_NAME is "
                                           "null and " +
                                           ungranted.arg("R." + column, type))) {
            const QString name = line.section('|', 0, 0);
            routines.push_back({call(name, QStringList(line.section('|', 1).toInt(), "null").join(", ")), name});
        }
    };
    take("RDB$PROCEDURES", "RDB$PROCEDURE_PARAMETERS", "A.RDB$PARAMETER_TYPE = 0", "RDB$PROCEDURE_NAME", "5",
         [](const QString& name, const QString& nulls) {
             return "execute procedure " + name + (nulls.isEmpty() ? "" : "(" + nulls + ")");
         });
    take("RDB$FUNCTIONS", "RDB$FUNCTION_ARGUMENTS", "A.RDB$ARGUMENT_NAME is not null", "RDB$FUNCTION_NAME", "15",
         [](const QString& name, const QString& nulls) {
             return "select " + name + "(" + nulls + ") from RDB$DATABASE";
         });
    QStringList names;
    for (const Routine& routine : routines)
        names << routine.name;
    // Those that judge a member as he stands now, hold his place, and take the levels a view read for him.
    // And the plan's checks that the task lists ask, which would let a login probe who leads an engagement.
    for (const char* own : {"HOLD_AUDIT_MEMBERSHIP", "CHECK_MAY_ACT_ON_AUDIT", "CHECK_RUNS_AUDIT_PLAN",
                            "USER_STEP_LEVEL_NOW", "USER_ITEM_LEVEL_NOW", "PM_TASK_VISIBLE_BY", "USER_PERMISSION",
                            "CHECK_MAY_WRITE_PLAN", "CHECK_PLAN_TASK_CHANGE"})
        EXPECT_TRUE(names.contains(own)) << own << " may be called by a login";
    // And every procedure that the rights document gives no permission and nobody by default: one that a grant to
    // PUBLIC, to a role or to a login lets be called would otherwise only drop out of the list above.
    for (const QString& own : db.rows("select trim(ACL_REL) from ACL_REL where REL_TYPE = 'P' and ACL_SHIF is null "
                                      "and DEFAULT_SHIF = 'N'"))
        EXPECT_TRUE(names.contains(own)) << own.toStdString() << " may be called by a login";
    // A login reaches a procedure only through its own grants, which follow his permissions, and a function only as
    // PUBLIC: a grant of either to a role, of a procedure to PUBLIC or of a function to a login is none of ours.
    EXPECT_EQ(db.rows("select trim(P.RDB$RELATION_NAME) || ' to ' || trim(P.RDB$USER) from RDB$USER_PRIVILEGES P "
                      "where P.RDB$PRIVILEGE = 'X' and (P.RDB$USER_TYPE = 13 or P.RDB$USER_TYPE = 8 "
                      "and P.RDB$USER <> 'SYSDBA' and iif(P.RDB$OBJECT_TYPE = 15, P.RDB$USER <> 'PUBLIC', "
                      "P.RDB$USER = 'PUBLIC'))"),
              QStringList{});

    for (const char* login : {"HARLOW", "OKAFOR", "NAIR", "MEMBER", "READER", "DENIED", "OUTSIDER", "TASKER"}) {
        SCOPED_TRACE(login);
        Connection connection(db.options(login));
        for (const Routine& routine : routines) {
            const std::string outcome = errorOf([&] {
                Transaction work(connection);
                work.execute(SqlText::dynamic(routine.call));
                work.rollback();
            });
            EXPECT_THAT(outcome, HasSubstr("no permission for EXECUTE")) << routine.call.toStdString();
        }
    }
}

} // namespace
} // namespace quenley::test
