#pragma once

#include "core/types/acl_types.h"

#include <QString>

namespace quenley {

/// The account manager: the commands on employees' logins and permissions, with their windows.
/// Get it with `VelServices->Get<IVelACLUsers>()`. A Boolean result is false when the user cancelled.
class IVelACLUsers
{
public:
    virtual ~IVelACLUsers() = default;

    /// Asks for a new login, creates it on the server unless it is a Windows account, and gives it to the employee.
    virtual bool AddAccount(qint64 employeeID) = 0;
    /// Lets the user give the employee a login that the server has already.
    virtual bool LinkAccount(qint64 employeeID) = 0;
    /// Asks, then takes the login and its privileges from its employee. It stays on the server.
    virtual bool UnlinkAccount(const QString& name) = 0;
    /// Unlinks the login and drops it from the server. False when the server kept the login, which it says: the rest
    /// stands. A login that the server no longer has is no failure.
    virtual bool DeleteUser(const QString& name, TUserAccountType type) = 0;
    /// Asks for the new password of a server user, who may be the one logged on.
    virtual bool ChangePassword(const QString& name) = 0;
    virtual bool EditUserPermissions(qint64 employeeID) = 0;
};

} // namespace quenley
