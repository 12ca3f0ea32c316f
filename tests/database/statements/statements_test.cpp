/*
 * Prepares each variant of the registered SQL constants against a test database, first as the
 * administrator and then under an employee's login, so that a text the server rejects fails by
 * name without being executed.
 */
#include "platform/data/errors.h"
#include "support/database/test_database.h"

namespace quenley::test {
namespace {

void expectPrepared(Connection& connection, const std::function<bool(const SqlText&)>& applies)
{
    // With an empty list the loops below would pass without having checked anything.
    ASSERT_THAT(Sql::all(), testing::Not(testing::IsEmpty()));
    Transaction transaction(connection);
    for (const Sql* constant : Sql::all()) {
        for (const SqlText& text : constant->variants()) {
            // Caught for each text, so one rejected statement does not hide those after it.
            try {
                if (applies(text))
                    Query(transaction, text).prepare();
            } catch (const Error& error) {
                ADD_FAILURE() << qPrintable(constant->location() + ": " + error.message() + '\n' + text.text());
            }
        }
    }
}

TEST(Statements, AllFitTheSchema)
{
    TestDatabase database;
    expectPrepared(database.admin(), [](const SqlText&) { return true; });
}

// The server checks privileges as it prepares, also those that views, procedures and triggers need in turn.
TEST(Statements, AllAreGrantedToAnEmployeeWithEveryPermission)
{
    TestDatabase database;
    database.execute("insert into EMPLOYEE (EMPLOYEE_ID) values (1)");
    database.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID) values ('ANNA', 1)");
    // A row whose ACL_W is 1 gives 'W'; any other value, null included, gives 'R'.
    database.execute("insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE)"
                     " select ACL_SHIF, 1, iif(ACL_W = 1, 'W', 'R') from ACL");
    database.execute("execute procedure ACL_UPDATE_USER(1)");

    Connection anna(database.options("ANNA"));
    // Only a text that begins with exactly this mark is skipped; a space before it would bring the
    // text back into the check.
    expectPrepared(anna, [](const SqlText& sql) { return !sql.text().startsWith("/* owner */"); });
}

} // namespace
} // namespace quenley::test
