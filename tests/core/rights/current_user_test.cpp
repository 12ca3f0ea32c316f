/*
 * The tests log on through the started services and check the user they publish in VelServices:
 * identity, permission levels and the phone call procedure. Rows that describe an employee are
 * written before the start, so that the logon finds them.
 */
#include "core/rights/acl.h"
#include "support/services/test_services.h"

namespace quenley::test {
namespace {

TEST(CurrentUser, TheAdministratorGetsOneEmployeeAndEveryPermission)
{
    TestServices services;
    // The second pass shows that a later logon finds the employee made by the first instead of
    // adding another, as the count of 1 after the loop confirms.
    for (int logon = 0; logon < 2; ++logon) {
        const IVelACLUser& user = VelServices->GetUser();
        EXPECT_EQ(user.GetFullName(), "Administrator");
        EXPECT_EQ(user.GetID(), services.database().scalar("select max(EMPLOYEE_ID) from EMPLOYEE").toInt64());
        EXPECT_EQ(user.GetACL("Audits"), aclWrite);
        // Codes are matched by exact case, and an unknown one gives no access.
        EXPECT_EQ(user.GetACL("audits"), aclNone);
        services.restart();
    }
    EXPECT_EQ(services.database().scalar("select count(*) from EMPLOYEE"), 1);
}

TEST(CurrentUser, AnEmployeeHasHerOwnLevelsOrTheCodesDefaults)
{
    TestServices services(TestServices::Server, TestServices::NotStarted);
    const qint64 id = services.addUser("Anna", {{"Audits", aclRead}, {"Organisation", aclWrite}});
    TestDatabase& db = services.database();
    db.execute("update EMPLOYEE set EMPLOYEE_MIDDLENAME = 'M.', EMPLOYEE_LASTNAME = 'Berg', EMPLOYEE_PHONE = '12'");
    db.execute("insert into ORGANISATION_OFFICES (OFFICE_ID) values (7)");
    db.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, OFFICE_ID) values (:ID, 7)", {{"ID", id}});
    services.start("Anna");

    IVelACLUser& user = VelServices->GetUser();
    EXPECT_EQ(user.GetUserAccount(), "Anna");
    EXPECT_EQ(user.GetName(), "Anna Berg");
    EXPECT_EQ(user.GetFullName(), "Anna M. Berg");
    EXPECT_EQ(user.GetOfficeID(), 7);
    EXPECT_TRUE(user.GetDepartmentID().isNull());
    EXPECT_FALSE(user.IsDBOwner());
    // Audits and Organisation have levels of the employee's own; Nomenclatures and HR were not
    // given to her and fall back to the defaults of the codes.
    for (const auto& [code, level] :
         {std::pair{"Audits", aclRead}, {"Organisation", aclWrite}, {"Nomenclatures", aclRead}, {"HR", aclNone}})
        EXPECT_EQ(user.GetACL(code), level) << code;

    // The procedure is replaced by one that only records its arguments in the session context, so
    // nothing is dialled.
    db.execute("alter procedure DIAL_NUMBER (EMPLOYEE_PHONE DOM_PHONE, NUMBER DOM_SHORTSTRING) as begin"
               " rdb$set_context('USER_SESSION', 'DIALLED', EMPLOYEE_PHONE || '>' || NUMBER); end");
    services.ui.expectMessage("Call number (02) 981-12/3?", "Yes");
    user.CallNumber("(02) 981-12/3");
    // USER_SESSION values belong to one connection, so they must be read through the one that made
    // the call. The number arrives as digits only: (02) 981-12/3 becomes 02981123.
    EXPECT_EQ(
        VelDM->fdtVel.scalar(SqlText::dynamic("select rdb$get_context('USER_SESSION', 'DIALLED') from RDB$DATABASE")),
        "12>02981123");
}

} // namespace
} // namespace quenley::test
