/*
 * Answers who is logged on and what that user may do. TVelACL holds one TVelACLUser, which in turn
 * holds the TVelACLPermissions table, so all three live and die together. The inline getters read
 * from memory: personal data from FEmployee, levels from FACLList. The connection and its
 * description are held by reference and must outlive these objects.
 */
#pragma once

#include "core/rights/acl.h"
#include "platform/reflect/reflect.h"

#include <QCoreApplication>
#include <QHash>

namespace quenley {

class Connection;
class IVelDBConnection;

/// A level as the database stores it: "N", "R" or "W".
QString ACLTypeToText(TACLType level);
/// Anything but "R" and "W" is aclNone.
TACLType ACLTypeFromText(const QString& text);

class TVelACLPermissions : public IVelACLPermissions
{
public:
    explicit TVelACLPermissions(Connection& connection) : FConnection(connection) {}

    void Reload() override;
    // A code that is not in the table counts as aclNone, so an empty table grants nothing.
    TACLType GetACLType(const QString& code) const override { return FACLList.value(code, aclNone); }

private:
    Connection& FConnection;
    QHash<QString, TACLType> FACLList;
};

/// Its properties are the placeholders that text templates have for "User".
class TVelACLUser : public IVelACLUser, public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TVelACLUser)

public:
    TVelACLUser(Connection& connection, const IVelDBConnection& description);

    qint64 GetID() const override { return Employee("EMPLOYEE_ID").toId(); }
    // Depends only on whether FEmployee holds anything; the database is not asked here.
    bool GetDatabaseUser() const override { return !FEmployee.isEmpty(); }
    bool IsDBOwner() const override;
    QString GetUserAccount() const override { return FAccount; }

    QString GetFirstName() const override { return Employee("EMPLOYEE_FIRSTNAME").toString(); }
    QString GetMiddleName() const override { return Employee("EMPLOYEE_MIDDLENAME").toString(); }
    QString GetLastName() const override { return Employee("EMPLOYEE_LASTNAME").toString(); }
    QString GetName() const override;
    QString GetFullName() const override;

    QString GetEmail() const override { return Employee("EMPLOYEE_EMAIL").toString(); }
    QString GetPhone() const override { return Employee("EMPLOYEE_PHONE").toString(); }
    QString GetMobile() const override { return Employee("EMPLOYEE_MOBILE").toString(); }
    QString GetInternetMessenger() const override { return Employee("EMPLOYEE_MESSENGER").toString(); }
    Value GetOfficeID() const override { return Employee("OFFICE_ID"); }
    Value GetDepartmentID() const override { return Employee("DEPARTMENT_ID"); }

    TACLType GetACL(const QString& code) const override { return FACLPermissions.GetACLType(code); }
    // This is the same table that GetACL reads, so a Reload through this reference shows in the
    // next GetACL.
    IVelACLPermissions& GetACLPermissions() override { return FACLPermissions; }

    void CallNumber(const QString& number) override;
    void ShowCallerContractorDetails() override;

    /// At the administrator's first logon this makes the employee "Administrator".
    void Refresh() override;

    void describe(reflect::Properties& p) override;

private:
    Value Employee(const QString& column) const;
    Record ReadEmployee();

    Connection& FConnection;
    const IVelDBConnection& FDescription;
    QString FAccount;
    // The copy behind the getters for names, contact data, office and department. A change in the
    // database stays unseen until this record is replaced.
    Record FEmployee;
    TVelACLPermissions FACLPermissions;
};

class TVelACL : public IVelACL
{
public:
    TVelACL(Connection& connection, const IVelDBConnection& description) : FCurrentUser(connection, description) {}

    IVelACLUser& GetCurrentUser() override { return FCurrentUser; }
    bool GetEnabled() const override { return FEnabled; }
    // Only stores the switch. The user's GetACL does not consult it, so a caller that honours it
    // must ask GetEnabled as well.
    void SetACLEnabled(bool enabled) override { FEnabled = enabled; }

private:
    TVelACLUser FCurrentUser;
    bool FEnabled = true;
};

} // namespace quenley
