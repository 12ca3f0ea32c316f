/*
 * Describes the user who is logged on and what he may do. Refresh reads the account name, the
 * employee's record and the level of each permission code, and the names are then put together
 * from that copy without a query. MayWrite and MayAdministerFirm ask the current user through
 * VelServices, which must be set before they are called. CallNumber and
 * ShowCallerContractorDetails go to the database each time, on the connection's default
 * transaction.
 */
#include "core/rights/vel_acl.h"

#include "core/database/db_connection.h"
#include "core/modules/contractors.h"
#include "core/services/vel_services.h"
#include "platform/data/connection.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

const Sql kLevels{"select ACL_SHIF, ACL_TYPE from VIEW_ACL_USERS"};
const Sql kLogin{"select current_user from RDB$DATABASE"};
const Sql kEmployee{"select EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, EMPLOYEE_EMAIL,"
                    " EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER, OFFICE_ID, DEPARTMENT_ID"
                    " from VIEW_CURRENT_EMPLOYEE_WP"};
const Sql kCheckAdminAccount{"/* owner */ select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT"};
const Sql kCallNumber{"execute procedure CALL_NUMBER(:NUMBER)"};
const Sql kCallerContractor{"execute procedure GET_CURRENT_CALLER_CONTRACTOR"};

QString JoinNames(QStringList names)
{
    // Trimmed before the empty ones are removed, so that a name of blanks leaves no double space:
    // " Ann ", " " and "Lee" give "Ann Lee".
    for (QString& name : names)
        name = name.trimmed();
    names.removeAll(QString());
    return names.join(' ');
}

} // namespace

bool MayWrite(const QString& code)
{
    return VelServices->GetUser().GetACL(code) == aclWrite;
}

bool MayAdministerFirm()
{
    return MayWrite("Administration") && !VelServices->GetDBConnection().IsOffline();
}

QString ACLTypeToText(TACLType level)
{
    // The level is the index into the letters, so aclNone, aclRead and aclWrite must keep the
    // values 0, 1 and 2.
    return QChar("NRW"[level]);
}

TACLType ACLTypeFromText(const QString& text)
{
    const QString letter = text.trimmed();
    // Any other text, a lower-case "w" included, gives aclNone, so an unknown letter grants
    // nothing.
    return letter == "W" ? aclWrite : letter == "R" ? aclRead : aclNone;
}

void TVelACLPermissions::Reload()
{
    // Emptied first, so that a code whose row is gone does not keep its old level.
    FACLList.clear();
    Transaction reading(FConnection, Transaction::ReadOnly);
    // Codes are looked up exactly, so blanks around a stored one would make it unfindable.
    for (const Query& row : reading.query(kLevels))
        FACLList.insert(row["ACL_SHIF"].toString().trimmed(), ACLTypeFromText(row["ACL_TYPE"].toString()));
}

TVelACLUser::TVelACLUser(Connection& connection, const IVelDBConnection& description)
    : FConnection(connection), FDescription(description), FACLPermissions(connection)
{
}

bool TVelACLUser::IsDBOwner() const
{
    return FDescription.IsDBAdmin();
}

QString TVelACLUser::GetName() const
{
    return JoinNames({GetFirstName(), GetLastName()});
}

QString TVelACLUser::GetFullName() const
{
    const QString name = JoinNames({GetFirstName(), GetMiddleName(), GetLastName()});
    return name.isEmpty() ? FAccount : name;
}

void TVelACLUser::CallNumber(const QString& number)
{
    if (confirm(tr("Call number %1?").arg(number)))
        FConnection.defaultTransaction().execute(kCallNumber, {{"NUMBER", number}});
}

void TVelACLUser::ShowCallerContractorDetails()
{
    const Value contractor = FConnection.defaultTransaction().scalar(kCallerContractor);
    // Null means that there is no contractor to show, and no window opens.
    if (!contractor.isNull())
        AuditApp->CRMContractors().ShowContractorDetails(contractor.toInt64());
}

void TVelACLUser::describe(reflect::Properties& p)
{
    p.add("ID", this, &TVelACLUser::GetID);
    p.add("UserAccount", this, &TVelACLUser::GetUserAccount);
    p.add("DatabaseUser", this, &TVelACLUser::GetDatabaseUser);
    p.add("Email", this, &TVelACLUser::GetEmail);
    p.add("Phone", this, &TVelACLUser::GetPhone);
    p.add("Mobile", this, &TVelACLUser::GetMobile);
    p.add("InternetMessenger", this, &TVelACLUser::GetInternetMessenger);
    p.add("FullName", this, &TVelACLUser::GetFullName);
    p.add("Name", this, &TVelACLUser::GetName);
    p.add("FirstName", this, &TVelACLUser::GetFirstName);
    p.add("MiddleName", this, &TVelACLUser::GetMiddleName);
    p.add("LastName", this, &TVelACLUser::GetLastName);
    // The getter returns a Value, which is turned into a QVariant here, hence a lambda in place of
    // the member pointer.
    p.add("OfficeID", [this] { return GetOfficeID().toVariant(); });
    p.add("DepartmentID", [this] { return GetDepartmentID().toVariant(); });
}

void TVelACLUser::Refresh()
{
    const WaitCursor waiting;
    // Emptied first, so that a read that throws below does not leave the earlier employee in
    // place.
    FEmployee = {};
    FAccount = Transaction(FConnection, Transaction::ReadOnly).scalar(kLogin).toString().trimmed();
    // Comes before the levels, as it may run a writing transaction for the database owner; Reload
    // then reads in a new one.
    FEmployee = ReadEmployee();
    FACLPermissions.Reload();
}

Value TVelACLUser::Employee(const QString& column) const
{
    const Value* value = FEmployee.find(column);
    // A missing column reads as null, as OFFICE_ID does in the two-field record that ReadEmployee
    // makes for the owner.
    return value ? *value : Value();
}

Record TVelACLUser::ReadEmployee()
{
    if (const auto employee = Transaction(FConnection, Transaction::ReadOnly).row(kEmployee))
        return *employee;
    // A login without an employee keeps an empty record unless it is the database owner's.
    if (!IsDBOwner())
        return {};

    // The statement is a select but runs in a writing transaction under a SaveScope, unlike the
    // read above, so that changes made by the procedure can be kept.
    Transaction writing(FConnection);
    const SaveScope save(writing);
    return {{"EMPLOYEE_ID", writing.scalar(kCheckAdminAccount)}, {"EMPLOYEE_FIRSTNAME", "Administrator"}};
}

} // namespace quenley
