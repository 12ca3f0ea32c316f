/*
 * Manages logins with two kinds of statement: DDL on the server's users, and updates of
 * EMPLOYEE_ACCOUNTS with the procedures that grant or revoke privileges. The writes share the
 * transaction FUpdate, each operation within a SaveScope, while the lookups open read-only
 * transactions of their own. UserCreate and UserDelete issue nothing but the DDL, so a new server
 * login for an employee takes UserCreate and then StoreAccount.
 */
#include "core/rights/acl_dm.h"

#include "core/rights/vel_acl.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

// The logins and their employees are the database owner's to list and to link, as the account manager is his.
const Sql kUsers{"/* owner */ select USER_NAME, max(SRV_USER) = 1 as SRV_USER, max(DB_USER) = 1 as DB_USER,"
                 " max(IS_ACTIVE) = 1 as \"ACTIVE\" from ("
                 "  select cast(trim(SEC$USER_NAME) as varchar(255)) as USER_NAME, 1 as SRV_USER, 0 as DB_USER,"
                 "   iif(coalesce(SEC$ACTIVE, true), 1, 0) as IS_ACTIVE from SEC$USERS"
                 "  union all"
                 "  select trim(EMPLOYEE_ACCOUNT), 0, 1, 0 from EMPLOYEE_ACCOUNTS where ACCOUNT_TYPE = 0)"
                 " group by USER_NAME order by USER_NAME"};
// Matched by the login alone, so storing a login that belongs to another employee moves it instead
// of adding a second row.
const Sql kLink{"/* owner */ update or insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE)"
                " values (:EMPLOYEE_ACCOUNT, :EMPLOYEE_ID, :ACCOUNT_TYPE) matching (EMPLOYEE_ACCOUNT)"};
const Sql kUnlink{"/* owner */ delete from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :EMPLOYEE_ACCOUNT"};
const Sql kGrantAccount{"execute procedure ACL_UPDATE_ACCOUNT(:EMPLOYEE_ACCOUNT)"};
const Sql kRevokeAccount{"execute procedure ACL_REVOKE_ACCOUNT(:EMPLOYEE_ACCOUNT)"};
const Sql kSetLevel{"execute procedure ACL_UPDATE_ACL_USERS(:ACL_SHIF, :EMPLOYEE_ID, :USERACL_TYPE)"};
const Sql kGrantEmployee{"execute procedure ACL_UPDATE_USER(:EMPLOYEE_ID)"};

QString LoginName(QString name)
{
    // Semicolons go first, so that a blank before one is trimmed as well: "ann ;" becomes "ann".
    return name.remove(';').trimmed();
}

/// Always delimited, as the server would otherwise fold the name to upper case or take it for a keyword.
QString QuotedLogin(const QString& name)
{
    return '"' + LoginName(name).replace('"', "\"\"") + '"';
}

} // namespace

TVelACLDM::TVelACLDM(Connection& connection) : FUpdate(connection) {}

SqlText TVelACLDM::UsersList()
{
    return kUsers;
}

bool TVelACLDM::UserExists(const QString& name)
{
    const std::vector<Value> names = Transaction(FUpdate.connection(), Transaction::ReadOnly).column(kUsers);
    // The list also holds employees' accounts that have no server user, and case is ignored here.
    // With only "ANN" on the server, "Ann" gives true here and false in IsServerUser.
    return std::ranges::any_of(names, [&](const Value& listed) {
        return listed.toString().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
}

void TVelACLDM::UserCreate(const QString& name, const QString& password, const TUserNames& names)
{
    // The values go into the text as literals, as the statement has no bound parameters. One arg
    // call with all five fills the places in a single pass, so a "%1" inside a password or a name
    // is not replaced in turn.
    ExecuteDDL(QString("create user %1 password %2 firstname %3 middlename %4 lastname %5")
                   .arg(QuotedLogin(name), sqlLiteral(password), sqlLiteral(names.First), sqlLiteral(names.Middle),
                        sqlLiteral(names.Last)));
}

void TVelACLDM::UserChangePassword(const QString& name, const QString& password)
{
    ExecuteDDL(QString("alter user %1 password %2").arg(QuotedLogin(name), sqlLiteral(password)));
}

void TVelACLDM::UserDelete(const QString& name)
{
    ExecuteDDL("drop user " + QuotedLogin(name));
}

void TVelACLDM::StoreAccount(qint64 employeeID, const QString& name, TUserAccountType type)
{
    const WaitCursor waiting;
    const Params account{{"EMPLOYEE_ACCOUNT", LoginName(name)}, {"EMPLOYEE_ID", employeeID}, {"ACCOUNT_TYPE", type}};
    const SaveScope save(FUpdate);
    // The link is stored before the grant, as the privileges follow from the levels of the
    // employee who is linked.
    FUpdate.execute(kLink, account);
    FUpdate.execute(kGrantAccount, account);
}

bool TVelACLDM::IsServerUser(const QString& name)
{
    Transaction reading(FUpdate.connection(), Transaction::ReadOnly);
    for (const Query& user : reading.query(kUsers))
        if (user["USER_NAME"].toString() == name.trimmed() && user["SRV_USER"].toBool())
            return true;
    return false;
}

bool TVelACLDM::UserLink(qint64 employeeID, const QString& name)
{
    const bool isServerUser = IsServerUser(name);
    // Nothing is written for a name that the server does not have; the caller learns it from the
    // result.
    if (isServerUser)
        StoreAccount(employeeID, name, uatFirebird);
    return isServerUser;
}

void TVelACLDM::UserUnlink(const QString& name)
{
    // Spans the delete and the revoke, which opens a scope of its own on the same transaction.
    const SaveScope save(FUpdate);
    FUpdate.execute(kUnlink, {{"EMPLOYEE_ACCOUNT", name.trimmed()}});
    RevokeUserPrivileges(name);
}

void TVelACLDM::RevokeUserPrivileges(const QString& name)
{
    const WaitCursor waiting;
    const SaveScope save(FUpdate);
    FUpdate.execute(kRevokeAccount, {{"EMPLOYEE_ACCOUNT", LoginName(name)}});
}

void TVelACLDM::SaveLevels(qint64 employeeID, const QMap<QString, TACLType>& levels)
{
    const WaitCursor waiting;
    const SaveScope save(FUpdate);
    // Codes missing from the map are not sent. The privileges are renewed once, after the last
    // level, so that they reflect them all; with an empty map just the renewal runs.
    for (const auto& [code, level] : levels.asKeyValueRange())
        FUpdate.execute(kSetLevel,
                        {{"ACL_SHIF", code}, {"EMPLOYEE_ID", employeeID}, {"USERACL_TYPE", ACLTypeToText(level)}});
    FUpdate.execute(kGrantEmployee, {{"EMPLOYEE_ID", employeeID}});
}

void TVelACLDM::ExecuteDDL(const QString& statement)
{
    const WaitCursor waiting;
    const SaveScope save(FUpdate);
    FUpdate.executeVerbatim(statement);
}

} // namespace quenley
