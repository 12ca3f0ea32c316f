#pragma once

#include "core/types/acl_types.h"
#include "platform/data/value.h"

namespace quenley {

/// The level of each permission code for one user.
class IVelACLPermissions
{
public:
    virtual ~IVelACLPermissions() = default;

    virtual void Reload() = 0;
    /// Codes are compared exactly; an unknown one gives aclNone.
    virtual TACLType GetACLType(const QString& code) const = 0;
};

/// The user who is logged on. Before the logon every text is empty and every level aclNone.
class IVelACLUser
{
public:
    virtual ~IVelACLUser() = default;

    /// The employee's key; -1 for a login without an employee.
    virtual qint64 GetID() const = 0;
    /// Whether the login belongs to an employee.
    virtual bool GetDatabaseUser() const = 0;
    virtual bool IsDBOwner() const = 0;
    virtual QString GetUserAccount() const = 0;

    virtual QString GetFirstName() const = 0;
    virtual QString GetMiddleName() const = 0;
    virtual QString GetLastName() const = 0;
    /// First and last name.
    virtual QString GetName() const = 0;
    /// All three names, or else the account.
    virtual QString GetFullName() const = 0;

    virtual QString GetEmail() const = 0;
    virtual QString GetPhone() const = 0;
    virtual QString GetMobile() const = 0;
    virtual QString GetInternetMessenger() const = 0;
    /// Null when the employee holds no position.
    virtual Value GetOfficeID() const = 0;
    virtual Value GetDepartmentID() const = 0;

    virtual TACLType GetACL(const QString& code) const = 0;
    virtual IVelACLPermissions& GetACLPermissions() = 0;

    /// Asks, then has the site's telephone system place the call.
    virtual void CallNumber(const QString& number) = 0;
    virtual void ShowCallerContractorDetails() = 0;

    /// Reads the user and the permissions again.
    virtual void Refresh() = 0;
};

class IVelACL
{
public:
    virtual ~IVelACL() = default;

    virtual IVelACLUser& GetCurrentUser() = 0;
    /// The checks of engagement access are off on an embedded database that is not an offline copy.
    virtual bool GetEnabled() const = 0;
    virtual void SetACLEnabled(bool enabled) = 0;
};

/// Whether the login holds the permission at write, which every change needs; at read it only shows and opens.
bool MayWrite(const QString& code);

/// Whether the login may change the settings that all the firm's users share ("Administration" at write): its options,
/// parameters, mail options and the windows' arrangement. Never on an offline copy, whose administrator's login holds
/// every code: no return carries such a change back.
bool MayAdministerFirm();

} // namespace quenley
