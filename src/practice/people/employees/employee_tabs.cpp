/*
 * Supplies the built-in employee tabs: read-only ones under the employee list and editable ones
 * for the employee editor. RegisterEmployeeTabs enters them with their position and permission
 * check. The read-only tabs build on TListDetails, which picks the query and opens it only for an
 * employee the user may see. The editor tabs build on TEditTab, which collects their data sets in
 * the order of opening; their changes stay cached until the editor saves. The user accounts tab
 * also carries commands, which go through IVelACLUsers and, where they change the list, read it
 * again.
 */
#include "practice/people/employees/employee_tabs.h"

#include "core/database/db_connection.h"
#include "core/rights/acl.h"
#include "core/rights/acl_users.h"
#include "core/services/vel_services.h"
#include "platform/data/errors.h"
#include "platform/data/time_of_day.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "practice/people/employees/employee_frames.h"

#include <QCoreApplication>
#include <QToolBar>

namespace quenley {
namespace {

// Latest appointment first; among equal starts a position without an end comes before those that
// ended. PositionFields describes the result of this select and of the next, so both must return
// the same columns.
const Sql kPositionsOfEmployee{
    "select POSITION_ID, POSITION_CODE, POSITION_NAME, POSITION_DESC, APPOINTED, RELEASED, WORK_HOURS, CALENDAR_NAME "
    "from VIEW_EMPLOYEE_POSITIONS where EMPLOYEE_ID = :EMPLOYEE_ID "
    "order by APPOINTED desc nulls last, RELEASED desc nulls first"};
const Sql kOwnPositions{
    "select POSITION_ID, POSITION_CODE, POSITION_NAME, POSITION_DESC, APPOINTED, RELEASED, WORK_HOURS, CALENDAR_NAME "
    "from VIEW_USER_POSITIONS order by APPOINTED desc nulls last, RELEASED desc nulls first"};
const Sql kLeaveOfEmployee{"select LEAVE_ID, LEAVE_CODE, LEAVE_NAME, LEAVE_BEGIN, LEAVE_END from VIEW_EMPLOYEE_LEAVE "
                           "where EMPLOYEE_ID = :EMPLOYEE_ID order by LEAVE_BEGIN, LEAVE_END"};
const Sql kOwnLeave{"select LEAVE_ID, LEAVE_CODE, LEAVE_NAME, LEAVE_BEGIN, LEAVE_END from VIEW_USER_LEAVE "
                    "order by LEAVE_BEGIN, LEAVE_END"};
const Sql kOfficesOfEmployee{
    "select O.OFFICE_NAME, O.ADDRESS_CITY_NAME, O.ADDRESS_LINE, O.ADDRESS_PHONE, O.OFFICE_PHONE2, O.OFFICE_FAX, "
    "O.ADDRESS_EMAIL, O.OFFICE_CONTACT_PERSON from EMPLOYEE_OFFICES M "
    "join VIEW_ORGANISATION_OFFICES O on O.OFFICE_ID = M.OFFICE_ID where M.EMPLOYEE_ID = :EMPLOYEE_ID "
    "order by O.OFFICE_NAME, O.ADDRESS_CITY_NAME"};
// Serves the tab under the list and the editor tab alike. UserDetailFields names the columns of
// this select, and the editor writes them back to VIEW_EMPLOYEE_AUDIT, so the three have to change
// together.
const Sql kUserDetails{"select EMPLOYEE_ID, EMPLOYEE_SPECIALITY, EMPLOYEE_EDUCATION, EMPLOYEE_QUALIFICATION, "
                       "SIGN_INITIALS, DIPLOMA_NUMBER from VIEW_EMPLOYEE_AUDIT where EMPLOYEE_ID = :EMPLOYEE_ID"};

const Sql kPositionList{
    "select POSITION_ID, POSITION_CODE, POSITION_NAME from VIEW_HR_POSITIONS order by POSITION_NAME"};
const Sql kCalendarList{"select CALENDAR_ID, CALENDAR_NAME from VIEW_HR_WORKCALENDAR order by CALENDAR_NAME"};
const Sql kOfficeList{"select OFFICE_ID, OFFICE_NAME from VIEW_ORGANISATION_OFFICES order by OFFICE_NAME"};
const Sql kDepartmentList{"select DEPARTMENT_ID, DEPARTMENT_NAME from VIEW_ORGANISATION_STRUCTURE "
                          "order by DEPARTMENT_NAME"};
const Sql kLeaveTypeList{"select LEAVE_ID, LEAVE_CODE, LEAVE_NAME from VIEW_HR_PLANNED_LEAVE order by LEAVE_NAME"};

const Sql kEditPositions{"select EMPPOSITION_ID, EMPLOYEE_ID, POSITION_ID, APPOINTED, RELEASED, WORK_HOURS, "
                         "WORK_HOURS_FROM, WORK_HOURS_TO, CALENDAR_ID, DEPARTMENT_ID, HEAD_OF_DEPARTMENT, OFFICE_ID, "
                         "OFFICE_MANAGER from VIEW_EMPLOYEE_POSITIONS where EMPLOYEE_ID = :EMPLOYEE_ID "
                         "order by APPOINTED"};
// The rows come from a stored procedure, not from a table or view that could be written to;
// changes go back through kSetOffice.
const Sql kEditOffices{"select OFFICE_ID, OFFICE_NAME, HEAD_OFFICE, IN_OFFICE from EMPLOYEE_GET_OFFICES(:EMPLOYEE_ID) "
                       "order by OFFICE_NAME"};
const Sql kSetOffice{"execute procedure EMPLOYEE_SET_OFFICE(:EMPLOYEE_ID, :OFFICE_ID, :IN_OFFICE)"};
// A status is returned only for leave that requires approval; for other leave the column is null,
// whatever is stored.
const Sql kEditLeave{"select EMPLLEAVE_ID, EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END, "
                     "iif(REQUIRES_APPROVAL = 1, APPROVEMENT_STATUS, null) as APPROVEMENT_STATUS "
                     "from VIEW_EMPLOYEE_LEAVE where EMPLOYEE_ID = :EMPLOYEE_ID order by LEAVE_BEGIN"};

QString tr(const char* text)
{
    return QCoreApplication::translate("THREmployeesTabs", text);
}

bool HasHR()
{
    return VelServices->GetUser().GetACL("HR") != aclNone;
}

// The user's ID and EMPLOYEE_ID share one numbering, which makes this comparison possible. A null
// employee, as before the first SetEmployeeID, is nobody's own record.
bool IsCurrentUser(const Value& employeeID)
{
    return !employeeID.isNull() && employeeID.toInt64() == VelServices->GetUser().GetID();
}

/// A list under the employee list: the full view for a user of HR, and otherwise the user's own rows on the user's own
/// record only.
class TListDetails : public THREmployeesFrameDetailsTemplate
{
public:
    // own may be null: the tab then has one query for everyone, and the check in OpenDataSets is
    // what limits a user without HR. With own given, such a user gets that query instead, which
    // takes no employee because its view holds the user's own rows. alsoNeeds names one further
    // right, or is empty.
    TListDetails(Transaction& read, const Sql& ofEmployee, const Sql* own, std::vector<Field> fields,
                 QString alsoNeeds = {})
        : THREmployeesFrameDetailsTemplate(read), FList(read), FAlsoNeeds(std::move(alsoNeeds))
    {
        FList.define({.select = HasHR() || !own ? SqlText(ofEmployee) : SqlText(*own)}, std::move(fields));
        FList.setReadOnly(true);
    }

    void OpenDataSets() override
    {
        // Two conditions have to hold: the further right, where one is named, and either HR or the
        // user's own record. For the offices, a user with Organisation but no HR sees the own
        // record alone, and a user with HR but no Organisation sees none.
        const bool permitted = FAlsoNeeds.isEmpty() || VelServices->GetUser().GetACL(FAlsoNeeds) != aclNone;
        if (permitted && (HasHR() || IsCurrentUser(EmployeeID())))
            FList.open({{"EMPLOYEE_ID", EmployeeID()}});
        // Marked active even where the list stays closed, so that SetEmployeeID does not try the
        // same employee again.
        THREmployeesFrameDetailsTemplate::OpenDataSets();
    }

    void CloseDataSets() override
    {
        FList.close();
        THREmployeesFrameDetailsTemplate::CloseDataSets();
    }

    DataSet FList;

protected:
    Layout BuildLayout() override { return Column{Grid{"grList", FList}.readOnly()}.flush(); }

private:
    QString FAlsoNeeds;
};

std::vector<Field> PositionFields()
{
    return {Field{"POSITION_ID"}.hidden(),           Field{"POSITION_CODE", tr("Code")},
            Field{"POSITION_NAME", tr("Name")},      Field{"POSITION_DESC", tr("Description")},
            Field{"APPOINTED", tr("Employed from")}, Field{"RELEASED", tr("Employed to")},
            Field{"WORK_HOURS", tr("Hours")},        Field{"CALENDAR_NAME", tr("Calendar")}};
}

std::vector<Field> LeaveFields()
{
    return {Field{"LEAVE_ID"}.hidden(), Field{"LEAVE_CODE", tr("Code")}, Field{"LEAVE_NAME", tr("Name")},
            Field{"LEAVE_BEGIN", tr("Begin")}, Field{"LEAVE_END", tr("End")}};
}

class THREmployeesFrameDetailsJobPositions : public TListDetails
{
public:
    explicit THREmployeesFrameDetailsJobPositions(Transaction& read)
        : TListDetails(read, kPositionsOfEmployee, &kOwnPositions, PositionFields())
    {
    }
};

class THREmployeesFrameDetailsPlannedLeave : public TListDetails
{
public:
    explicit THREmployeesFrameDetailsPlannedLeave(Transaction& read)
        : TListDetails(read, kLeaveOfEmployee, &kOwnLeave, LeaveFields())
    {
    }
};

class TCRMOrganisationHREmployeeOfficesFrameDetails : public TListDetails
{
public:
    // There is no separate query for the user's own offices, hence nullptr; a user without HR gets
    // them through the same select, with the own key as its parameter.
    explicit TCRMOrganisationHREmployeeOfficesFrameDetails(Transaction& read)
        : TListDetails(read, kOfficesOfEmployee, nullptr,
                       {Field{"OFFICE_NAME", tr("Name")}, Field{"ADDRESS_CITY_NAME", tr("City")},
                        Field{"ADDRESS_LINE", tr("Address")}, Field{"ADDRESS_PHONE", tr("Phone")},
                        Field{"OFFICE_PHONE2", tr("Phone 2")}, Field{"OFFICE_FAX", tr("Fax")},
                        Field{"ADDRESS_EMAIL", tr("E-Mail")}, Field{"OFFICE_CONTACT_PERSON", tr("Contact person")}},
                       "Organisation")
    {
    }
};

std::vector<Field> UserDetailFields()
{
    return {Field{"EMPLOYEE_ID"}.hidden(),
            Field{"EMPLOYEE_SPECIALITY", tr("Speciality")},
            Field{"EMPLOYEE_EDUCATION", tr("Education")},
            Field{"EMPLOYEE_QUALIFICATION", tr("Qualification")},
            Field{"SIGN_INITIALS", tr("Initials")},
            Field{"DIPLOMA_NUMBER", tr("Diploma number")}};
}

Layout UserDetailEditors(DataSet& details)
{
    return Column{"EMPLOYEE_SPECIALITY", "EMPLOYEE_EDUCATION", "EMPLOYEE_QUALIFICATION",
                  "SIGN_INITIALS",       "DIPLOMA_NUMBER",     Stretch{}}
        .of(details);
}

class TAuditHREmployeesFrameDetailsUser : public TListDetails
{
public:
    explicit TAuditHREmployeesFrameDetailsUser(Transaction& read)
        : TListDetails(read, kUserDetails, nullptr, UserDetailFields())
    {
    }

protected:
    // Replaces the grid of TListDetails with the editors that the editor tab uses too; FList is
    // read-only, so here they only show the values.
    Layout BuildLayout() override { return UserDetailEditors(FList); }
};

// The tab is the database owner's alone (IsDatabaseOwner), who lists every employee's logins.
const Sql kAccountsOfEmployee{"/* owner */ select EMPLOYEE_ACCOUNT, ACCOUNT_TYPE from EMPLOYEE_ACCOUNTS "
                              "where EMPLOYEE_ID = :EMPLOYEE_ID order by EMPLOYEE_ACCOUNT"};

bool IsDatabaseOwner()
{
    return VelServices->GetDBConnection().IsDBAdmin();
}

/// The logins of the employee, and the commands that give, take and link them.
class THREmployeesFrameDetailsUserAccounts : public TListDetails
{
public:
    // What is visible or enabled is given as functions, so that it can follow the focused row, the
    // employee and FManaging after construction. Commands on an account need a row in the list,
    // while those that add, link or set permissions need only an employee. The row tests put
    // isEmpty first, so ACCOUNT_TYPE is not read from an empty list.
    explicit THREmployeesFrameDetailsUserAccounts(Transaction& read)
        : TListDetails(read, kAccountsOfEmployee, nullptr,
                       {Field{"EMPLOYEE_ACCOUNT", tr("User account")},
                        Field{"ACCOUNT_TYPE", tr("Type"), FieldType::Integer}.choicesFrom(
                            {tr("Firebird"), tr("Windows"), tr("Web")})}),
          acAdminLogin(this, "acAccountAdminLogin", tr("Admin login"), "unlock",
                       {.hint = tr("Manage the logins of the database"),
                        .run = [this] { Manage(); },
                        .visible = [this] { return Available() && !FManaging; }}),
          acDropAccess(this, "acAccountDropAccess",
                       tr("Drop access: %1").arg(VelServices->GetDBConnection().LoginParams().UserName), "lock",
                       {.hint = tr("Stop managing the logins of the database"),
                        .run = [this] { FManaging = false; },
                        .visible = [this] { return Available() && FManaging; }}),
          acAdd(this, "acAccountAdd", tr("Add"), "user-add",
                {.run = [this] { Reload(Accounts(*this).AddAccount(EmployeeID().toInt64())); },
                 .enabled = [this] { return Available() && !EmployeeID().isNull(); }}),
          acRemove(this, "acAccountRemove", tr("Remove"), "user-remove",
                   {.run =
                        [this] {
                            // A refusal ends the command before Accounts is called, so it does not
                            // begin managing the logins either.
                            if (!confirm(tr("Delete user?")))
                                return;
                            Accounts(*this).DeleteUser(FList["EMPLOYEE_ACCOUNT"].toString(),
                                                       TUserAccountType(FList["ACCOUNT_TYPE"].toInt()));
                            // The list is read again whatever came of the deletion, whereas
                            // adding, linking and unlinking pass on whether anything changed.
                            Reload(true);
                        },
                    .enabled = [this] { return Available() && !FList.isEmpty(); }}),
          acLink(this, "acAccountLink", tr("Link"), "link",
                 {.run = [this] { Reload(Accounts(*this).LinkAccount(EmployeeID().toInt64())); },
                  .enabled = [this] { return Available() && !EmployeeID().isNull(); }}),
          acUnlink(this, "acAccountUnlink", tr("Unlink"), "unlink",
                   {.run = [this] { Reload(Accounts(*this).UnlinkAccount(FList["EMPLOYEE_ACCOUNT"].toString())); },
                    .enabled = [this] { return Available() && !FList.isEmpty(); }}),
          acPermissions(this, "acAccountPermissions", tr("Permissions"), "permissions",
                        {.run = [this] { Accounts(*this).EditUserPermissions(EmployeeID().toInt64()); },
                         .enabled = [this] { return Available() && !EmployeeID().isNull(); }}),
          acPassword(
              this, "acAccountPassword", tr("Password"), "password",
              {.run = [this] { Accounts(*this).ChangePassword(FList["EMPLOYEE_ACCOUNT"].toString()); },
               .enabled =
                   [this] { return Available() && !FList.isEmpty() && FList["ACCOUNT_TYPE"].toInt() == uatFirebird; }})
    {
        setHelpContext(*this, 400701);
    }

protected:
    Layout BuildLayout() override
    {
        QToolBar* buttons = makeToolBar(this, {acAdminLogin, acDropAccess, Separator{}, acAdd, acRemove, Separator{},
                                               acLink, acUnlink, Separator{}, acPermissions, acPassword});
        buttons->setObjectName("UserAccountButtons");
        // The first command on the logins manages them, and so shows "Drop access" where "Admin login" stood: the
        // two are as wide, so that the buttons after them stay under the mouse.
        const QList<QWidget*> turns{buttons->widgetForAction(&acAdminLogin), buttons->widgetForAction(&acDropAccess)};
        // The toolbar has a button for each action even while it is hidden, so both can be
        // measured now. Polishing first applies the style, on which sizeHint depends. The caption
        // of acDropAccess contains the login name and so varies in length: with hints of 90 and
        // 140 both buttons get a minimum of 140.
        int widest = 0;
        for (QWidget* button : turns) {
            button->ensurePolished();
            widest = std::max(widest, button->sizeHint().width());
        }
        for (QWidget* button : turns)
            button->setMinimumWidth(widest);
        // Where the logins are not managed here the commands stand greyed, and the tab says why.
        const QString unavailable = Unavailable();
        // The reason is asked for once, while the layout is built; an empty one hides the label
        // and leaves the buttons by themselves.
        return Column{Across{Layout(buttons), Label{unavailable, Label::Muted}
                                                  .named("lbAccountsUnavailable")
                                                  .stretch(1)
                                                  .hidden(unavailable.isEmpty())},
                      Grid{"grAccounts", FList}.readOnly()}
            .flush();
    }

private:
    /// The logins are managed from "Admin login", or from the first command on them, until "Drop access".
    static IVelACLUsers& Accounts(THREmployeesFrameDetailsUserAccounts& frame)
    {
        frame.Manage();
        return VelServices->Get<IVelACLUsers>();
    }

    void Manage() { FManaging = true; }

    /// Only where the permissions are checked, on a database that is no offline copy, for its administrator.
    static bool Available() { return HasService<IVelACLUsers>() && Unavailable().isEmpty() && IsDatabaseOwner(); }

    /// Why the logins are not managed on this database, in the user's words; empty where they are.
    static QString Unavailable()
    {
        // The offline copy is tested first, so its text is the one shown there even if permissions
        // are off as well.
        if (VelServices->GetDBConnection().IsOffline())
            return tr("The logins are managed on the firm's database, not on an offline copy of it.");
        if (!VelServices->GetACL().GetEnabled())
            return tr("The logins are managed on the firm's server: this database is a file on this computer, opened "
                      "without logins or permissions.");
        return {};
    }

    void Reload(bool changed)
    {
        if (!changed)
            return;
        // SetEmployeeID would do nothing for the same employee, so the list is closed and opened
        // directly. Opening goes through TListDetails::OpenDataSets and so checks the rights
        // again.
        CloseDataSets();
        OpenDataSets();
    }

    // Declared before the actions and therefore initialised before them, as the visible functions
    // of two of them read it. It is the tab's own state: setting it only swaps "Admin login" and
    // "Drop access" and calls nothing on the database.
    bool FManaging = false;
    Action acAdminLogin;
    Action acDropAccess;
    Action acAdd;
    Action acRemove;
    Action acLink;
    Action acUnlink;
    Action acPermissions;
    Action acPassword;
};

// Base of the editor tabs. It owns the lists to pick from, and since the members of a derived
// class are destroyed before those of its base, the lists outlive the edited set that looks up in
// them. The edited set is a member of the derived tab; DataSetList holds plain pointers to both
// kinds.
class TEditTab : public THREmployeesFrameEditTemplate
{
protected:
    explicit TEditTab(Transaction& transaction) : FTransaction(transaction) {}

    /// A list to pick from, opened before the edited rows.
    DataSet& Lookup(const Sql& select)
    {
        DataSet& list = Own(select);
        // Read-only sets are passed over when the tab closes and when it looks for changes, so a
        // list to pick from is not written.
        list.setReadOnly(true);
        return list;
    }

    // Each set has its own allocation, so the reference returned stays valid while FOwned grows;
    // the job positions tab holds four of them at once.
    DataSet& Own(const SqlText& select)
    {
        FOwned.push_back(std::make_unique<DataSet>(FTransaction));
        FOwned.back()->define({.select = select});
        DataSetList.push_back(FOwned.back().get());
        return *FOwned.back();
    }

    /// New rows belong to the employee being edited.
    void Edited(DataSet& edited)
    {
        // EMPLOYEE_ID is hidden and required in the job positions and leave tabs, so without this
        // a user could not complete a new row. The key is asked for when the row starts, not when
        // the tab is made, because the form settles a new employee's key only after creating its
        // tabs.
        edited.newRow.add([this, &edited] { edited.set("EMPLOYEE_ID", EmployeeID()); });
        DataSetList.push_back(&edited);
    }

    Transaction& FTransaction;

private:
    std::vector<std::unique_ptr<DataSet>> FOwned;
};

class THREmployeesFrameEditJobPositions : public TEditTab
{
public:
    explicit THREmployeesFrameEditJobPositions(Transaction& transaction)
        : TEditTab(transaction), FPositions(transaction)
    {
        // Create the lists before calling Edited: DataSetList is opened in the order of entry, and
        // the rows of FPositions look up their names in these four.
        DataSet& positions = Lookup(kPositionList);
        DataSet& calendars = Lookup(kCalendarList);
        DataSet& offices = Lookup(kOfficeList);
        DataSet& departments = Lookup(kDepartmentList);
        FPositions.define(
            {.select = kEditPositions,
             .writeTo = "VIEW_EMPLOYEE_POSITIONS",
             .key = {"EMPPOSITION_ID", "GEN_EMPLOYEE_POSITIONS_ID"},
             .cached = true},
            {Field{"EMPPOSITION_ID"}.hidden(), Field{"EMPLOYEE_ID"}.hidden().required(),
             Field{"POSITION_ID", tr("Position")}.lookup(positions, "POSITION_ID", "POSITION_NAME"),
             Field{"APPOINTED", tr("Employed from"), FieldType::Date},
             Field{"RELEASED", tr("Employed to"), FieldType::Date}.onValidate([this](const Value& value) {
                 // Either date may be missing, so an open end passes. With both set, an end one
                 // day before the start is refused and the same day is accepted.
                 const Value from = FPositions["APPOINTED"];
                 if (!value.isNull() && !from.isNull() && value.toDate() < from.toDate())
                     throw ValidationError(tr("Start date is after End date."), {"RELEASED"});
             }),
             Field{"WORK_HOURS", tr("Hours"), FieldType::Integer}.initially(8),
             toTheMinute(Field{"WORK_HOURS_FROM", tr("Work hours - from "), FieldType::Time}),
             toTheMinute(Field{"WORK_HOURS_TO", tr("Work hours - to"), FieldType::Time}),
             Field{"CALENDAR_ID", tr("Calendar"), FieldType::BigInt}.initially(qint64(0)).lookup(
                 calendars, "CALENDAR_ID", "CALENDAR_NAME"),
             Field{"DEPARTMENT_ID", tr("Department")}.lookup(departments, "DEPARTMENT_ID", "DEPARTMENT_NAME"),
             Field{"HEAD_OF_DEPARTMENT", tr("Head of department")}.boolean().initially(false),
             Field{"OFFICE_ID", tr("Office")}.lookup(offices, "OFFICE_ID", "OFFICE_NAME"),
             Field{"OFFICE_MANAGER", tr("Office manager")}.boolean().initially(false)});
        Edited(FPositions);
    }

    DataSet FPositions;

protected:
    Layout BuildLayout() override
    {
        // The two flags are narrow columns under their initials, each named in full by its hint.
        const auto flag = [this](const char* name, const QString& initials) {
            return GridColumn{name}.title(initials).titleHint(FPositions.field(name).label());
        };
        return Column{
            Grid{"grPositions", FPositions}
                .columns({"POSITION_ID", "APPOINTED", "RELEASED", "WORK_HOURS", "WORK_HOURS_FROM", "WORK_HOURS_TO",
                          "CALENDAR_ID", "DEPARTMENT_ID", flag("HEAD_OF_DEPARTMENT", tr("HoD")), "OFFICE_ID",
                          flag("OFFICE_MANAGER", tr("OM"))})
                .newItemRow()
                .navigator()}
            .flush();
    }
};

class TCRMOrganisationHREmployeeOfficesFrameEdit : public TEditTab
{
public:
    explicit TCRMOrganisationHREmployeeOfficesFrameEdit(Transaction& transaction)
        : TEditTab(transaction), FOffices(transaction)
    {
        FOffices.define({.select = kEditOffices,
                         .write =
                             [this](const Change& change) {
                                 // Runs when the cached changes are applied, once for each changed
                                 // row: ticking two offices and clearing a third makes three
                                 // calls. The employee is asked for at that moment, and the call
                                 // goes through the editor's transaction, so it stands or falls
                                 // with the rest of the save.
                                 FTransaction.execute(kSetOffice, {{"EMPLOYEE_ID", EmployeeID()},
                                                                   {"OFFICE_ID", change.row["OFFICE_ID"]},
                                                                   {"IN_OFFICE", change.row["IN_OFFICE"]}});
                             },
                         .cached = true},
                        {Field{"IN_OFFICE", tr("In office")}.boolean(), Field{"OFFICE_NAME", tr("Office")}.readOnly(),
                         Field{"OFFICE_ID"}.hidden(), Field{"HEAD_OFFICE"}.hidden()});
        // Entered directly and not through Edited, whose handler would set an EMPLOYEE_ID column
        // that this set does not have. The grid only updates, so no new rows arise from it.
        DataSetList.push_back(&FOffices);
    }

    DataSet FOffices;

protected:
    Layout BuildLayout() override
    {
        return Column{
            Grid{"grOffices", FOffices}.updateOnly().columns({"IN_OFFICE", GridColumn{"OFFICE_NAME"}.stretch()})}
            .flush();
    }
};

class THREmployeesFrameEditPlannedLeave : public TEditTab
{
public:
    explicit THREmployeesFrameEditPlannedLeave(Transaction& transaction) : TEditTab(transaction), FLeave(transaction)
    {
        DataSet& types = Lookup(kLeaveTypeList);
        std::vector<Choice> statuses;
        const QStringList names = LeaveApprovementStatusNames();
        // The number stored is the place of the name in the list: 0 is "Awaiting approval" and 3
        // is "Approved". New leave starts at 0.
        for (int status = 0; status < names.size(); ++status)
            statuses.push_back({status, names[status]});
        FLeave.define(
            {.select = kEditLeave,
             .writeTo = "VIEW_EMPLOYEE_LEAVE",
             .key = {"EMPLLEAVE_ID", "GEN_EMPLOYEE_LEAVE_ID"},
             .cached = true},
            {Field{"EMPLLEAVE_ID"}.hidden(), Field{"EMPLOYEE_ID"}.hidden().required(),
             Field{"LEAVE_ID", tr("Leave")}.required().lookup(types, "LEAVE_ID", "LEAVE_NAME"),
             Field{"LEAVE_BEGIN", tr("Begin"), FieldType::Date}, Field{"LEAVE_END", tr("End"), FieldType::Date},
             Field{"APPROVEMENT_STATUS", tr("Approvement"), FieldType::Integer}.choices(statuses).initially(0)});
        Edited(FLeave);
    }

    DataSet FLeave;

protected:
    Layout BuildLayout() override { return Column{Grid{"grLeave", FLeave}.newItemRow().navigator()}.flush(); }
};

class TAuditHREmployeesFrameEditUser : public TEditTab
{
public:
    explicit TAuditHREmployeesFrameEditUser(Transaction& transaction) : TEditTab(transaction), FDetails(transaction)
    {
        // The key is the employee's own, with no generator named: a new row gets it from the
        // handler that Edited adds.
        FDetails.define(
            {.select = kUserDetails, .writeTo = "VIEW_EMPLOYEE_AUDIT", .key = {"EMPLOYEE_ID"}, .cached = true},
            UserDetailFields());
        Edited(FDetails);
    }

    void OpenDataSets() override
    {
        // The base opens the set first, since only then can isEmpty tell whether details are
        // stored. An employee without any starts with a blank row, so that the editors have a
        // record to fill; stored details are left as they are.
        TEditTab::OpenDataSets();
        if (FDetails.isEmpty())
            FDetails.append();
    }

    DataSet FDetails;

protected:
    Layout BuildLayout() override { return UserDetailEditors(FDetails); }
};

bool CanReadHR()
{
    return HasHR();
}

// Stricter than CanReadHR: a user who may only read HR does not get the tab registered with this
// check.
bool CanWriteHR()
{
    return VelServices->GetUser().GetACL("HR") == aclWrite;
}

} // namespace

// The order is part of the stored data, since the index of a name is the value of
// APPROVEMENT_STATUS. A name put in the middle would relabel existing leave, so a new one belongs
// at the end.
QStringList LeaveApprovementStatusNames()
{
    return {tr("Awaiting approval"), tr("Returned"), tr("Reviewed"), tr("Approved"), tr("Denied"), tr("Terminated")};
}

std::vector<GridChoice> LeaveApprovementStatusChoices()
{
    std::vector<GridChoice> choices;
    const QStringList names = LeaveApprovementStatusNames();
    for (int status = 0; status < names.size(); ++status)
        choices.push_back({status, names[status]});
    return choices;
}

void RegisterEmployeeTabs()
{
    // A second call adds nothing. The test looks at the detail tabs alone, so this has to run
    // before anything else registers one; otherwise neither list is filled from here.
    if (!HREmployeesDetailFrames().empty())
        return;
    // The braces fill TEmployeeTabInfo in its order: caption, position, permission check,
    // AvailableOnNew. A tab given no check passes for everyone, and for the three such tabs here
    // the rights are tested when the list is opened.
    RegisterEmployeeDetailsFrame<THREmployeesFrameDetailsJobPositions>({tr("Job positions"), 10});
    RegisterEmployeeDetailsFrame<TCRMOrganisationHREmployeeOfficesFrameDetails>({tr("Offices"), 15});
    RegisterEmployeeDetailsFrame<THREmployeesFrameDetailsPlannedLeave>({tr("Planned leave"), 20});
    RegisterEmployeeDetailsFrame<TAuditHREmployeesFrameDetailsUser>({tr("User details"), 25, CanReadHR});
    RegisterEmployeeDetailsFrame<THREmployeesFrameDetailsUserAccounts>({tr("User accounts"), 98, IsDatabaseOwner});
    RegisterEmployeeEditFrame<THREmployeesFrameEditJobPositions>({tr("Job positions"), 10, CanReadHR});
    RegisterEmployeeEditFrame<TCRMOrganisationHREmployeeOfficesFrameEdit>({tr("Offices"), 15, CanReadHR});
    RegisterEmployeeEditFrame<THREmployeesFrameEditPlannedLeave>({tr("Planned leave"), 20, CanReadHR});
    // The last value makes this the one edit tab here that a new employee has from the start; the
    // other three are created only when the form is made for a stored one.
    RegisterEmployeeEditFrame<TAuditHREmployeesFrameEditUser>({tr("User details"), 25, CanWriteHR, true});
}

} // namespace quenley
