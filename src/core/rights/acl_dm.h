#pragma once

#include "core/types/acl_types.h"
#include "platform/data/transaction.h"

#include <QMap>

namespace quenley {

/// Server users, their links to employees, and the privileges that follow from the employees' levels.
/// Each operation is stored whole or not at all. Login names are case-sensitive.
class TVelACLDM
{
public:
    struct TUserNames
    {
        QString First;
        QString Middle;
        QString Last;
    };

    explicit TVelACLDM(Connection& connection);

    /// The server's users and the employees' Firebird accounts: USER_NAME, SRV_USER, DB_USER, ACTIVE.
    static SqlText UsersList();
    /// Whether that list has the name, in any case.
    bool UserExists(const QString& name);

    void UserCreate(const QString& name, const QString& password, const TUserNames& names = {});
    void UserChangePassword(const QString& name, const QString& password);
    void UserDelete(const QString& name);
    /// Whether the server has a user of exactly that name.
    bool IsServerUser(const QString& name);

    /// Gives the login to the employee, with the privileges of the employee's levels.
    void StoreAccount(qint64 employeeID, const QString& name, TUserAccountType type);
    /// The same for a login of the list; false when the server has no user of exactly that name.
    bool UserLink(qint64 employeeID, const QString& name);
    /// Removes the link and the login's privileges.
    void UserUnlink(const QString& name);
    void RevokeUserPrivileges(const QString& name);

    /// Stores the levels given, by code, and renews the privileges of the employee's logins.
    void SaveLevels(qint64 employeeID, const QMap<QString, TACLType>& levels);

private:
    void ExecuteDDL(const QString& statement);

    Transaction FUpdate;
};

} // namespace quenley
