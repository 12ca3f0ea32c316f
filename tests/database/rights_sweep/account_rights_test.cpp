// Which employee a login stands for, and the levels that employees hold, are the database administrator's to set: every
// check of the team, of a paper's access and of a sign-off asks them. "Administration" lets its holder keep the firm's
// settings, not make himself another employee or raise his own levels.

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/sample/sample_staff.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// On the server, ADMIN holds "Administration" at write level, HRW "HR" at write level and COLLEAGUE "Audits" at read
/// level; Margaret, the partner, has a login of her own, and Vera only one of the web client.
class AccountRights : public testing::Test
{
protected:
    AccountRights()
    {
        admin = services.addUser("ADMIN", {{"Administration", aclWrite}});
        services.addUser("HRW", {{"HR", aclWrite}});
        colleague = services.addUser("COLLEAGUE", {{"Audits", aclRead}});
        partner = services.addUser("MARGARET", {{"Audits", aclWrite}});
        vera = addSampleEmployee(db, "Vera", "Ilieva");
        db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) "
                   "values ('vera@example.com', :E, 2)",
                   {{"E", vera}});
        db.execute("execute procedure ACL_UPDATE_ACL_USERS('Audits', :E, 'R')", {{"E", vera}});
    }

    std::string runAs(const QString& login, const QString& sql, const Params& params = {})
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        });
    }
    QStringList accounts()
    {
        return db.rows("select EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE from EMPLOYEE_ACCOUNTS order by 1");
    }
    QStringList levels() { return db.rows("select EMPLOYEE_ID, ACL_SHIF, USERACL_TYPE from ACL_USERS order by 1, 2"); }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 admin = -1, colleague = -1, partner = -1, vera = -1;
};

// Linking a login to an employee, taking it away and setting a level are refused to a login that holds
// "Administration", by the procedures and straight in the tables: he became the partner in every check, or raised his
// own level. Nothing stored changes.
TEST_F(AccountRights, OnlyTheDatabasesAdministratorLinksLoginsAndSetsLevels)
{
    const Params keys{{"PARTNER", partner}, {"COLLEAGUE", colleague}, {"ADMIN", admin}};
    const QStringList accountsBefore = accounts();
    const QStringList levelsBefore = levels();
    const QStringList refused{
        "update EMPLOYEE_ACCOUNTS set EMPLOYEE_ID = :PARTNER where EMPLOYEE_ACCOUNT = current_user",
        "update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) "
        "values ('COLLEAGUE', :PARTNER, 0) matching (EMPLOYEE_ACCOUNT)",
        "insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) values ('HARLOW', :PARTNER, 0)",
        "delete from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'MARGARET'",
        "execute procedure ACL_UPDATE_ACL_USERS('Audits', :ADMIN, 'W')",
        "insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE) values ('HR', :ADMIN, 'W')",
        "update ACL_USERS set USERACL_TYPE = 'W' where EMPLOYEE_ID = :COLLEAGUE",
        "delete from ACL_USERS where EMPLOYEE_ID = :COLLEAGUE",
    };
    // The logins' table is the owner's alone: refused by its grants, and by its trigger behind them.
    for (const QString& sql : refused)
        EXPECT_THAT(runAs("ADMIN", sql, keys),
                    testing::AnyOf(HasSubstr("ERRNOPERMISSIONS"), HasSubstr("no permission for")))
            << sql.toStdString();
    EXPECT_EQ(accounts(), accountsBefore);
    EXPECT_EQ(levels(), levelsBefore);

    // The administrator links, levels and unlinks as before.
    for (const char* sql : {"update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) "
                            "values ('HARLOW', :PARTNER, 0) matching (EMPLOYEE_ACCOUNT)",
                            "execute procedure ACL_UPDATE_ACL_USERS('HR', :PARTNER, 'R')",
                            "delete from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'HARLOW'"})
        EXPECT_EQ(errorOf([&] { db.execute(sql, keys); }), "no error") << sql;
}

// An employee who has no login of the database goes with his web client's account and his levels, by the hand of whom
// HR lets keep the register.
TEST_F(AccountRights, AnEmployeeWithoutALoginGoesWithHisAccountsAndLevels)
{
    EXPECT_EQ(runAs("HRW", "delete from VIEW_EMPLOYEE where EMPLOYEE_ID = :E", {{"E", vera}}), "no error");
    EXPECT_EQ(db.scalar("select count(*) from EMPLOYEE_ACCOUNTS where EMPLOYEE_ID = :E", {{"E", vera}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from ACL_USERS where EMPLOYEE_ID = :E", {{"E", vera}}), 0);
}

// Which login is whose is the database owner's to list: the employee tab's list of logins reads the table for him, and
// for anybody else only the logins of his own (VIEW_USER_ACCOUNTS). Every login read them all, and whose each was.
TEST_F(AccountRights, OnlyTheDatabasesOwnerListsEveryLoginAndAnEmployeeHisOwn)
{
    const auto rowsAs = [&](const QString& login, const char* sql) {
        QStringList lines;
        const std::string error = errorOf([&] {
            Connection connection(db.options(login));
            for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql)))
                lines << row[0].toString().trimmed();
        });
        if (error != "no error")
            lines << QString::fromStdString(error).section('\n', 0, 0);
        return lines;
    };
    for (const char* login : {"ADMIN", "HRW", "COLLEAGUE", "MARGARET"}) {
        EXPECT_THAT(rowsAs(login, "select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS").join('|').toStdString(),
                    HasSubstr("no permission for SELECT access to TABLE EMPLOYEE_ACCOUNTS"))
            << login;
        EXPECT_EQ(rowsAs(login, "select EMPLOYEE_ACCOUNT from VIEW_USER_ACCOUNTS"), QStringList{login}) << login;
    }
    EXPECT_GE(accounts().size(), 5) << "the owner reads them all";
}

} // namespace
} // namespace quenley::test
