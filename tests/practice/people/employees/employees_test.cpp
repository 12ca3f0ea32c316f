#include "app/accounts/add_account_form.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/people.h"
#include "platform/data/errors.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/guard.h"
#include "practice/people/employees/employee_form.h"
#include "practice/people/employees/employees_form.h"
#include "practice/people/employees/resources_form.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_staff.h"
#include "support/ui/look_checks.h"

#include <QFileDialog>
#include <QLabel>
#include <QToolBar>

namespace quenley::test {
namespace {

const QDate kMonday(2026, 3, 2);

QString DateText(QDate date)
{
    return date.toString(QLocale().dateFormat(QLocale::ShortFormat));
}

TEST(Employees, AreAddedWithPositionOfficesLeaveAndDetailsInOneSave)
{
    TestApp app;
    const SampleOrganisation firm = addSampleOrganisation(app.database());
    const SampleStaff staff = addSampleStaff(app.database(), firm);
    auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
    EXPECT_TRUE(
        GridDriver(list, "dgMainGrid").rows({"EMPLOYEE_FIRSTNAME", "POSITION_NAME"}).contains("Daniel|Audit manager"));
    GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", "Daniel");

    for (const QString button : {"Cancel", "Save"}) {
        app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
            EXPECT_EQ(editor.windowTitle(), "Add employee");
            EXPECT_EQ(editor.EditFrames.size(), 1u) << "a new employee has only the user details";
            app.ui.type(editor, "EMPLOYEE_FIRSTNAME", "Elena");
            app.ui.type(editor, "EMPLOYEE_LASTNAME", "Petrova");
            app.ui.click(editor, "User details");
            app.ui.type(editor, "SIGN_INITIALS", "EP");
            app.ui.click(editor, button);
        });
        app.ui.trigger(list, "acNew");
        // Cancelled, the employee selected before stays; saved, the new one is selected for its positions next.
        EXPECT_EQ(list.ibdsMain["EMPLOYEE_FIRSTNAME"].toString(), QString(button == "Save" ? "Elena" : "Daniel"))
            << button.toStdString();
    }
    const qint64 elena =
        app.database().scalar("select EMPLOYEE_ID from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Elena'").toInt64();
    EXPECT_EQ(app.database().rows("select SIGN_INITIALS from EMPLOYEE_AUDIT where EMPLOYEE_ID = :ID", {{"ID", elena}}),
              QStringList{"EP"});
    GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", "Elena");
    EXPECT_EQ(list.ibdsMain["IS_EMPLOYED"], 0);

    app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        EXPECT_EQ(editor.EditFrames.size(), 4u);
        app.ui.click(editor, "Job positions");
        GridDriver positions(editor, "grPositions");
        // The flags stand under their initials, which their hints spell out.
        EXPECT_EQ(positions.titles(),
                  QStringList({"Position", "Employed from", "Employed to", "Hours", "Work hours - from ",
                               "Work hours - to", "Calendar", "Department", "HoD", "Office", "OM"}));
        auto& flags = UiDriver::find<DataGrid>(editor, "grPositions");
        EXPECT_EQ(flags.column("HEAD_OF_DEPARTMENT").spec().titleHint + "|" +
                      flags.column("OFFICE_MANAGER").spec().titleHint,
                  "Head of department|Office manager");
        positions.append({{"POSITION_ID", "Audit manager"}, {"APPOINTED", DateText(QDate(2026, 1, 1))}});
        EXPECT_EQ(positions.current("WORK_HOURS"), "8");
        EXPECT_EQ(positions.current("CALENDAR_ID"), "Default calendar");
        positions.type("WORK_HOURS_FROM", "9:00");
        EXPECT_EQ(positions.current("WORK_HOURS_FROM"), "09:00") << "a time of day to the minute";
        app.ui.expectError("Start date is after End date.");
        positions.type("RELEASED", DateText(QDate(2025, 1, 1)));
        app.ui.press(editor, "Escape");

        app.ui.click(editor, "Offices");
        GridDriver offices(editor, "grOffices");
        offices.clickCheckBox(offices.rowOf("OFFICE_NAME", "Sofia branch"), "IN_OFFICE");
        EXPECT_TRUE(lookFaults(editor).isEmpty()) << lookFaults(editor).join('\n').toStdString();

        app.ui.click(editor, "Planned leave");
        GridDriver leave(editor, "grLeave");
        leave.append({{"LEAVE_ID", "Annual leave"},
                      {"LEAVE_BEGIN", DateText(kMonday)},
                      {"LEAVE_END", DateText(kMonday.addDays(4))}});
        EXPECT_EQ(leave.current("APPROVEMENT_STATUS"), "Awaiting approval");
        app.ui.screenshot(editor, "employee");
        app.ui.click(editor, "Save");
    });
    app.ui.trigger(list, "acEdit");

    EXPECT_EQ(app.database().rows("select P.POSITION_NAME, E.WORK_HOURS, E.CALENDAR_ID, E.HEAD_OF_DEPARTMENT, "
                                  "E.WORK_HOURS_FROM from EMPLOYEE_POSITIONS E join HR_POSITIONS P "
                                  "on P.POSITION_ID = E.POSITION_ID where E.EMPLOYEE_ID = :ID",
                                  {{"ID", elena}}),
              QStringList{"Audit manager|8|0|0|09:00:00"});
    EXPECT_EQ(app.database().rows("select O.OFFICE_NAME from EMPLOYEE_OFFICES E join ORGANISATION_OFFICES O "
                                  "on O.OFFICE_ID = E.OFFICE_ID where E.EMPLOYEE_ID = :ID",
                                  {{"ID", elena}}),
              QStringList{"Sofia branch"});
    EXPECT_EQ(app.database().rows("select LEAVE_ID, APPROVEMENT_STATUS from EMPLOYEE_LEAVE where EMPLOYEE_ID = :ID",
                                  {{"ID", elena}}),
              QStringList{QString("%1|0").arg(staff.annualLeave)});
    GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", "Elena");
    EXPECT_EQ(list.ibdsMain["POSITION_NAME"], "Audit manager");
    app.ui.screenshot(app.mainWindow(), "employees");
}

/// An address cut short is no use to write to: the list shows an employee's e-mail whole, however long.
TEST(Employees, TheListShowsEachEmailAddressWhole)
{
    TestApp app;
    const SampleOrganisation firm = addSampleOrganisation(app.database());
    addSampleStaff(app.database(), firm);
    app.database().execute("update EMPLOYEE set EMPLOYEE_EMAIL = 'daniel.whitcombe-ashworth@harlowfinch.example' "
                           "where EMPLOYEE_FIRSTNAME = 'Daniel'");
    auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
    GridDriver employees(list, "dgMainGrid");
    EXPECT_TRUE(employees.showsWhole(employees.rowOf("EMPLOYEE_FIRSTNAME", "Daniel"), "EMPLOYEE_EMAIL"));
}

// Delete reads the list again, and a list sorted by other columns than the data's own order, as the user sorted it,
// showed the focus not on the employee in the deleted one's place but on the one read after her: a second Delete took
// an employee from elsewhere in the list.
TEST(Employees, DeleteLeavesTheFocusOnTheEmployeeShownInTheDeletedOnesPlace)
{
    TestApp app;
    for (const char* name : {"Ada Zeller", "Bea Young", "Cal Xu", "Dan Wolf", "Eve Vance"})
        app.database().execute("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values (:F, :L)",
                               {{"F", QString(name).section(u' ', 0, 0)}, {"L", QString(name).section(u' ', 1)}});
    auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
    GridDriver employees(list, "dgMainGrid");
    employees.clickTitle("EMPLOYEE_LASTNAME");
    const auto shown = [&] {
        QStringList names = employees.rows({"EMPLOYEE_FIRSTNAME"});
        names.removeIf([](const QString& name) { return name.startsWith(u'['); });
        return names;
    };
    const QStringList before = shown();
    ASSERT_EQ(before.mid(before.indexOf("Eve"), 5), QStringList({"Eve", "Dan", "Cal", "Bea", "Ada"}));

    for (const auto& [deleted, next] : {std::pair{"Cal", "Bea"}, {"Bea", "Ada"}, {"Ada", "Dan"}}) {
        if (employees.current("EMPLOYEE_FIRSTNAME") != deleted)
            employees.select("EMPLOYEE_FIRSTNAME", deleted);
        app.ui.expectMessage("Delete user?", "Yes");
        app.ui.trigger(list, "acDelete");
        EXPECT_FALSE(shown().contains(deleted));
        EXPECT_EQ(employees.current("EMPLOYEE_FIRSTNAME"), next) << "after deleting " << deleted;
    }
    EXPECT_EQ(app.database().rows("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_LASTNAME in "
                                  "('Zeller', 'Young', 'Xu', 'Wolf', 'Vance') order by 1"),
              QStringList({"Dan", "Eve"}));
}

/// On a screen of 1366 pixels the list shows every column of the staff at once.
TEST(Employees, TheListShowsEveryColumnAtOnceOnASmallScreen)
{
    TestApp app;
    const SampleOrganisation firm = addSampleOrganisation(app.database());
    addSampleStaff(app.database(), firm);
    app.mainWindow().resize(1366, 768);
    auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
    UiDriver::settle();
    const GridGeometry& places = list.dgMainGrid.view().places();
    QString widths;
    for (const auto& slot : places.columnSlots())
        widths += QString(" %1=%2").arg(slot.column->name()).arg(slot.width);
    EXPECT_EQ(places.maximumScrollX(), 0) << "in " << list.dgMainGrid.width() << ":" << qPrintable(widths);
}

TEST(Employees, ResourceHoursFollowHolidaysWorkingSaturdaysAndApprovedLeave)
{
    TestApp app;
    const SampleStaff staff = addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    app.database().execute("insert into EMPLOYEE_LEAVE (EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END) "
                           "values (:ID, :TYPE, :FROM, :TO)",
                           {{"ID", staff.assistant},
                            {"TYPE", staff.annualLeave},
                            {"FROM", kMonday.addDays(7)},
                            {"TO", kMonday.addDays(8)}});
    auto& resources = app.open<THREmployeesFormResources>("acHRResources");
    const auto hoursOfPriya = [&] {
        resources.edFromDate.enter(kMonday);
        resources.edToDate.enter(kMonday.addDays(13));
        app.ui.trigger(resources, "acView");
        GridDriver grid(resources);
        const int row = grid.rowOf("EMPLOYEE_FIRSTNAME", "Priya");
        return grid.cell(row, "RESOURCE_WORKDAYS") + " " + grid.cell(row, "RESOURCE_HOURS") + " " +
               grid.cell(row, "RESOURCE_HOURS_UNPLANNED");
    };
    EXPECT_EQ(hoursOfPriya(), "10 80 8");

    app.database().execute("insert into HR_WORKCALENDAR_HOLIDAYS (CALENDAR_ID, HOLIDAY_DATE) values (0, :D)",
                           {{"D", kMonday.addDays(2)}});
    app.database().execute("insert into HR_WORKCALENDAR_EXCEPTIONS (CALENDAR_ID, EXCEPTION_DATE) values (0, :D)",
                           {{"D", kMonday.addDays(5)}});
    EXPECT_EQ(hoursOfPriya(), "10 80 8");

    // Leave that needs approval takes no time until it is approved: returned, reviewed, denied and terminated leave
    // leaves the days worked.
    for (const int status : {1, 2, 4, 5}) {
        app.database().execute("update EMPLOYEE_LEAVE set APPROVEMENT_STATUS = :S where EMPLOYEE_ID = :ID",
                               {{"S", status}, {"ID", staff.assistant}});
        EXPECT_EQ(hoursOfPriya(), "10 80 8") << "status " << status;
    }
    app.database().execute("update EMPLOYEE_LEAVE set APPROVEMENT_STATUS = 3 where EMPLOYEE_ID = :ID",
                           {{"ID", staff.assistant}});
    EXPECT_EQ(hoursOfPriya(), "8 64 6");
    // Leave of a type that needs no approval takes its days whatever its status says.
    app.database().execute("insert into EMPLOYEE_LEAVE (EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END, "
                           "APPROVEMENT_STATUS) values (:ID, :TYPE, :D, :D, 4)",
                           {{"ID", staff.assistant}, {"TYPE", staff.sickLeave}, {"D", kMonday.addDays(9)}});
    EXPECT_THAT(hoursOfPriya().toStdString(), testing::StartsWith("7 56 "));
    // Refresh computes the period shown anew, as View does.
    resources.edToDate.enter(kMonday.addDays(6));
    app.ui.trigger(resources, "acRefresh");
    EXPECT_EQ(GridDriver(resources).cell(GridDriver(resources).rowOf("EMPLOYEE_FIRSTNAME", "Priya"), "RESOURCE_HOURS"),
              "40");
    app.ui.screenshot(app.mainWindow(), "resources");

    // A position given up before the period is not shown as held in it.
    app.database().execute("update EMPLOYEE_POSITIONS set RELEASED = '2025-12-31' where EMPLOYEE_ID = :ID",
                           {{"ID", staff.assistant}});
    resources.edFromDate.enter(kMonday);
    app.ui.trigger(resources, "acView");
    GridDriver grid(resources);
    const int row = grid.rowOf("EMPLOYEE_FIRSTNAME", "Priya");
    EXPECT_EQ(grid.cell(row, "POSITION_NAME") + grid.cell(row, "RESOURCE_HOURS"), "");
}

// Two rows of leave over the same days took those days off twice, down to fewer days than none.
TEST(Employees, ADayThatTwoRowsOfLeaveCoverIsOneDayOff)
{
    // On the firm's server, as the least login that reads the resources.
    TestApp app(TestApp::Server);
    const SampleStaff staff = addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    app.addUser("HANNA", {{"HR", aclRead}});
    app.restart("HANNA");
    const auto addLeave = [&](int first, int last) {
        app.database().execute("insert into EMPLOYEE_LEAVE (EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END) "
                               "values (:ID, :TYPE, :FROM, :TO)",
                               {{"ID", staff.assistant},
                                {"TYPE", staff.sickLeave},
                                {"FROM", kMonday.addDays(first)},
                                {"TO", kMonday.addDays(last)}});
    };
    auto& resources = app.open<THREmployeesFormResources>("acHRResources");
    const auto hoursOfPriya = [&] {
        resources.edFromDate.enter(kMonday);
        resources.edToDate.enter(kMonday.addDays(13));
        app.ui.trigger(resources, "acView");
        GridDriver grid(resources);
        const int row = grid.rowOf("EMPLOYEE_FIRSTNAME", "Priya");
        return grid.cell(row, "RESOURCE_WORKDAYS") + " " + grid.cell(row, "RESOURCE_HOURS");
    };
    // Monday to Wednesday, Tuesday to Friday, and Wednesday alone within both: the first week once.
    addLeave(0, 2);
    addLeave(1, 4);
    addLeave(2, 2);
    EXPECT_EQ(hoursOfPriya(), "5 40");
    // Leave that begins before the period and another over its whole: no day left, and none fewer.
    addLeave(-3, 9);
    addLeave(-10, 20);
    EXPECT_EQ(hoursOfPriya(), "0 0");
}

// Two positions held one after the other in the period each give the days of their own part of it, on their own
// calendar, at their own hours a day: a week of eight hours on the default calendar, then a week of six on one with a
// holiday.
TEST(Employees, TwoPositionsOfThePeriodEachCountTheirOwnDaysCalendarAndHours)
{
    TestApp app;
    const SampleStaff staff = addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    TestDatabase& db = app.database();
    db.execute("insert into HR_WORKCALENDAR (CALENDAR_ID, CALENDAR_NAME, WEEKEND_1, WEEKEND_2) "
               "values (7, 'Part time', 6, 0)");
    db.execute("insert into HR_WORKCALENDAR_HOLIDAYS (CALENDAR_ID, HOLIDAY_DATE) values (7, :D)",
               {{"D", kMonday.addDays(9)}});
    db.execute("update EMPLOYEE_POSITIONS set RELEASED = :D where EMPLOYEE_ID = :ID",
               {{"D", kMonday.addDays(4)}, {"ID", staff.assistant}});
    db.execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, POSITION_ID, APPOINTED, WORK_HOURS, CALENDAR_ID) "
               "select EMPLOYEE_ID, POSITION_ID, :D, 6, 7 from EMPLOYEE_POSITIONS where EMPLOYEE_ID = :ID",
               {{"D", kMonday.addDays(7)}, {"ID", staff.assistant}});
    auto& resources = app.open<THREmployeesFormResources>("acHRResources");
    const auto daysAndHours = [&](int lastDay) {
        resources.edFromDate.enter(kMonday);
        resources.edToDate.enter(kMonday.addDays(lastDay));
        app.ui.trigger(resources, "acView");
        GridDriver grid(resources);
        const int row = grid.rowOf("EMPLOYEE_FIRSTNAME", "Priya");
        return grid.cell(row, "RESOURCE_WORKDAYS") + " " + grid.cell(row, "RESOURCE_HOURS");
    };
    EXPECT_EQ(daysAndHours(13), "9 64");
    EXPECT_EQ(daysAndHours(8), "7 52") << "the second position's part of the period only";
    EXPECT_EQ(daysAndHours(6), "5 40");
}

// The names take the room the figures leave, before the period is first computed as after: the columns do not jump
// when the user presses View.
TEST(Employees, TheResourcesGiveTheRoomToANameBeforeAndAfterTheFirstView)
{
    TestApp app;
    addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    auto& resources = app.open<THREmployeesFormResources>("acHRResources");
    const auto widths = [&] {
        QStringList shown;
        for (const auto& slot : resources.dgMainGrid.view().places().columnSlots())
            shown << QString("%1=%2").arg(slot.column->name()).arg(slot.width);
        return shown;
    };
    const QStringList before = widths();
    // Until then the empty list says how to compute the period, rather than that there is no data to display.
    EXPECT_EQ(resources.dgMainGrid.options().emptyText, "Choose the period and press View to compute its resources");
    app.ui.trigger(resources, "acView");
    ASSERT_GT(resources.ibdsMain.rowCount(), 0);
    EXPECT_EQ(resources.dgMainGrid.options().emptyText, "") << "a period computed without rows has no data to display";
    EXPECT_EQ(widths(), before);
    const auto& columns = resources.dgMainGrid.view().places().columnSlots();
    const auto widest = std::ranges::max_element(columns, {}, [](const auto& slot) { return slot.width; });
    EXPECT_EQ(widest->column->name(), "POSITION_NAME") << qPrintable(before.join(' '));
}

TEST(Employees, AnOrdinaryUserSeesOnlyHisOwnPositionsAndLeave)
{
    TestApp app(TestApp::Server);
    const SampleStaff staff = addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    const qint64 anna = app.addUser("ANNA", {{"HR", aclNone}});
    app.database().execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, POSITION_ID, APPOINTED) "
                           "select :ANNA, POSITION_ID, '2026-01-01' from EMPLOYEE_POSITIONS where EMPLOYEE_ID = :P",
                           {{"ANNA", anna}, {"P", staff.partner}});
    app.restart("ANNA");
    EXPECT_FALSE(app.ui.isEnabled(app.mainWindow(), "acHREmployees"));
    AuditApp->HREmployees().Edit();
    auto& list = *TFormUtils::FindForm<THREmployeesFormEdit>();
    const auto positions = [&](const QString& name) {
        GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", name);
        return GridDriver(list, "grList").rows({"POSITION_NAME"});
    };
    EXPECT_EQ(positions("ANNA"), QStringList{"Partner"});
    EXPECT_EQ(positions("Margaret"), QStringList());
    EXPECT_EQ(list.DetailFrames.size(), 3u) << "no user details without HR";
    EXPECT_THROW(VelDM->fdtVel.scalar(SqlText::dynamic("select count(*) from VIEW_EMPLOYEE_POSITIONS")), Error)
        << "the database itself refuses";
}

TEST(Employees, AnEmployeeGivenALoginSeesOnlyWhatHerRightsAllow)
{
    TestApp app(TestApp::Server);
    const SampleStaff staff = addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    const qint64 elena = addSampleEmployee(app.database(), "Elena", "Petrova");
    app.database().execute("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, POSITION_ID, APPOINTED) "
                           "select :E, POSITION_ID, '2026-01-01' from EMPLOYEE_POSITIONS where EMPLOYEE_ID = :P",
                           {{"E", elena}, {"P", staff.manager}});
    app.database().execute("insert into EMPLOYEE_LEAVE (EMPLOYEE_ID, LEAVE_ID, LEAVE_BEGIN, LEAVE_END) "
                           "values (:E, :L, '2026-08-03', '2026-08-07')",
                           {{"E", elena}, {"L", staff.annualLeave}});
    app.restart();

    auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
    GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", "Elena");
    app.ui.click(list, "User accounts");
    app.ui.expectDialog<TVelACLFormUserAccountAdd>([&](QWidget& form) {
        app.ui.type(form, "cbAccountType", "Firebird");
        app.ui.type(form, "edtUser", "ELENA");
        app.ui.type(form, "edPassword", TestServer::passwordOf("ELENA"));
        app.ui.type(form, "edConfirmPassword", TestServer::passwordOf("ELENA"));
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(app.ui.action(list, "acAccountAdminLogin").isVisible());
    EXPECT_FALSE(app.ui.action(list, "acAccountDropAccess").isVisible());
    // The first command shows "Drop access" where "Admin login" stood, and the buttons after them stay under the mouse.
    const auto places = [&] {
        UiDriver::settle();
        auto& bar = app.ui.find<QToolBar>(list, "UserAccountButtons");
        QStringList shown;
        for (const char* command : {"acAccountAdd", "acAccountRemove", "acAccountLink", "acAccountUnlink",
                                    "acAccountPermissions", "acAccountPassword"})
            shown << QString("%1 at %2").arg(command).arg(bar.widgetForAction(&app.ui.action(list, command))->x());
        return shown;
    };
    const QStringList before = places();
    app.ui.trigger(list, "acAccountAdd");
    EXPECT_EQ(GridDriver(list, "grAccounts").rows(), QStringList{"ELENA|Firebird"});
    EXPECT_FALSE(app.ui.action(list, "acAccountAdminLogin").isVisible()) << "the first command manages the logins";
    EXPECT_TRUE(app.ui.action(list, "acAccountDropAccess").text().startsWith("Drop access: "));
    EXPECT_EQ(places(), before);
    app.ui.screenshot(app.mainWindow(), "employee_accounts");
    app.ui.trigger(list, "acAccountDropAccess");
    EXPECT_TRUE(app.ui.action(list, "acAccountAdminLogin").isVisible());

    app.restart("ELENA");
    EXPECT_FALSE(app.ui.isEnabled(app.mainWindow(), "acHREmployees"));
    AuditApp->HREmployees().Edit();
    auto& own = *TFormUtils::FindForm<THREmployeesFormEdit>();
    const auto tab = [&](const QString& employee, const QString& caption) {
        GridDriver(own, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", employee);
        app.ui.click(own, caption);
        return GridDriver(own, "grList").rows({caption == "Planned leave" ? "LEAVE_NAME" : "POSITION_NAME"});
    };
    EXPECT_EQ(tab("Elena", "Job positions"), QStringList{"Audit manager"});
    EXPECT_EQ(tab("Elena", "Planned leave"), QStringList{"Annual leave"});
    EXPECT_EQ(tab("Daniel", "Job positions"), QStringList());
    EXPECT_EQ(tab("Daniel", "Planned leave"), QStringList());
    EXPECT_FALSE(app.ui.isShown(own, "User accounts"));
    EXPECT_THROW(VelDM->fdtVel.scalar(SqlText::dynamic("select count(*) from VIEW_EMPLOYEE_LEAVE")), Error);
}

// The database's owner manages logins only on the firm's server: on a file of this computer, opened without logins,
// the tab's commands stand greyed, and the tab says why in place of leaving him guessing. On the server it says nothing
// and offers them. (On an offline copy the staff's window is greyed.)
TEST(Employees, TheirLoginsTabSaysWhyItsCommandsAreGreyedWhereLoginsAreNotManaged)
{
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "server" : "file");
        TestApp app(onServer ? TestApp::Server : TestApp::Embedded);
        addSampleEmployee(app.database(), "Elena", "Petrova");
        auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
        GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", "Elena");
        app.ui.click(list, "User accounts");
        UiDriver::settle();
        auto& told = app.ui.find<QLabel>(list, "lbAccountsUnavailable");
        EXPECT_EQ(told.isVisible(), !onServer);
        if (!onServer) {
            EXPECT_EQ(told.text().toStdString(), "The logins are managed on the firm's server: this database is a file "
                                                 "on this computer, opened without logins or permissions.");
        }
        EXPECT_EQ(app.ui.action(list, "acAccountAdminLogin").isVisible(), onServer);
        for (const char* command : {"acAccountAdd", "acAccountLink", "acAccountPermissions"})
            EXPECT_EQ(app.ui.action(list, command).isEnabled(), onServer) << command;
        EXPECT_THAT(lookFaults(list), testing::IsEmpty());
        UiDriver::screenshotInBothPalettes(app.mainWindow(),
                                           QString("employee_accounts_%1").arg(onServer ? "server" : "file"));
    }
}

TEST(Employees, UserDetailsAreStoredAlsoForAnEmployeeWhoHadNone)
{
    TestApp app;
    const qint64 id = app.database()
                          .scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Ivan') returning EMPLOYEE_ID")
                          .toInt64();
    ASSERT_EQ(app.database().scalar("select count(*) from EMPLOYEE_AUDIT where EMPLOYEE_ID = :ID", {{"ID", id}}), 0);
    app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        app.ui.click(editor, "User details");
        app.ui.type(editor, "EMPLOYEE_SPECIALITY", "Auditor");
        app.ui.click(editor, "Save");
    });
    EXPECT_TRUE(AuditApp->HREmployees().EditEmployee(id));
    EXPECT_EQ(
        app.database().rows("select EMPLOYEE_SPECIALITY from EMPLOYEE_AUDIT where EMPLOYEE_ID = :ID", {{"ID", id}}),
        QStringList{"Auditor"});
}

/// An employee whom a colleague deleted while the list still showed him is not opened as a record of nobody's: the
/// editor took the empty record for a new employee's, and its Save added one with what the user typed.
TEST(Employees, AnEmployeeWhoIsGoneIsNotOpenedForEditingAsANewOne)
{
    TestApp app;
    const qint64 id = app.database()
                          .scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Ivan') returning EMPLOYEE_ID")
                          .toInt64();
    app.database().execute("delete from EMPLOYEE where EMPLOYEE_ID = :ID", {{"ID", id}});
    app.ui.onOtherDialog([&](QWidget& shown) {
        if (auto* editor = dynamic_cast<THREmployeesFormEditEmployee*>(&shown)) {
            app.ui.type(*editor, "EMPLOYEE_FIRSTNAME", "Ivana");
            app.ui.click(*editor, "Save");
        }
    });
    app.ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    guard([&] { AuditApp->HREmployees().EditEmployee(id); });
    app.ui.verify();
    EXPECT_EQ(app.database().rows("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_FIRSTNAME like 'Iva%'"),
              QStringList{});
    // One who is there opens as before.
    app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        EXPECT_EQ(editor.fbdsEmployee.rowCount(), 1);
        app.ui.click(editor, "Cancel");
    });
    AuditApp->HREmployees().EditEmployee(app.database().scalar("select min(EMPLOYEE_ID) from EMPLOYEE").toInt64());
}

TEST(Employees, APhotoIsStoredWithItsOwnFormatAndAnyOtherPictureIsRefused)
{
    TestApp app;
    const qint64 id = app.database()
                          .scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Ivan') returning EMPLOYEE_ID")
                          .toInt64();
    const QTemporaryDir folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The name of the file decides nothing: a bitmap called .jpg is still a bitmap.
    const QString bitmap = folder.filePath("scan.jpg"), jpeg = folder.filePath("photo.jpg"),
                  png = folder.filePath("photo.png");
    ASSERT_TRUE(picture.save(bitmap, "BMP") && picture.save(jpeg, "JPEG") && picture.save(png, "PNG"));

    // Only the formats that a photo may have are offered.
    app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        QStringList offered;
        app.ui.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            offered = dialog.nameFilters();
            dialog.reject();
        });
        app.ui.trigger(editor, "acPictureLoad");
        EXPECT_EQ(offered,
                  QStringList({"All supported formats (*.png *.jpg)", "PNG File (*.png)", "JPG File (*.jpg)"}));
        app.ui.click(editor, "Cancel");
    });
    EXPECT_FALSE(AuditApp->HREmployees().EditEmployee(id));

    for (const auto& [file, format] : {std::pair{jpeg, "jpg"}, std::pair{png, "png"}}) {
        app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
            app.ui.expectFile(bitmap);
            app.ui.expectError("The photo must be a PNG or JPEG picture.");
            app.ui.trigger(editor, "acPictureLoad");
            app.ui.expectFile(file);
            app.ui.trigger(editor, "acPictureLoad");
            app.ui.click(editor, "Save");
        });
        EXPECT_TRUE(AuditApp->HREmployees().EditEmployee(id));
        const Params employee{{"ID", id}};
        EXPECT_EQ(app.database().scalar("select EMPLOYEE_PHOTO_FORMAT from EMPLOYEE where EMPLOYEE_ID = :ID", employee),
                  format);
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(
            app.database().scalar("select EMPLOYEE_PHOTO from EMPLOYEE where EMPLOYEE_ID = :ID", employee).toBytes(),
            read.readAll());
    }
}

// The tabs' rows are saved with the employee, so an edit made only in a tab is asked about as one on the first page:
// closed without the question, the editor dropped the new position, office, leave or user details. The blank user
// details that the editor starts for an employee who has none are nothing to ask about, nor is a tab's value set and
// set back again. Cancel keeps none of the edit.
TEST(Employees, TheEditorAsksAboutAnEditMadeOnlyInATabAndCancelKeepsNoneOfIt)
{
    struct Case
    {
        QString tab;
        std::function<void(THREmployeesFormEditEmployee&)> edit;
        QString stored;
    };
    TestApp app;
    const SampleOrganisation firm = addSampleOrganisation(app.database());
    addSampleStaff(app.database(), firm);
    const std::vector<Case> cases{
        {"Job positions",
         [](THREmployeesFormEditEmployee& editor) {
             GridDriver(editor, "grPositions")
                 .append({{"POSITION_ID", "Audit manager"}, {"APPOINTED", DateText(QDate(2026, 1, 1))}});
         },
         "select count(*) from EMPLOYEE_POSITIONS where EMPLOYEE_ID = :ID"},
        {"Offices",
         [](THREmployeesFormEditEmployee& editor) {
             GridDriver offices(editor, "grOffices");
             offices.clickCheckBox(offices.rowOf("OFFICE_NAME", "Sofia branch"), "IN_OFFICE");
         },
         "select count(*) from EMPLOYEE_OFFICES where EMPLOYEE_ID = :ID"},
        {"Planned leave",
         [](THREmployeesFormEditEmployee& editor) {
             GridDriver(editor, "grLeave")
                 .append({{"LEAVE_ID", "Annual leave"},
                          {"LEAVE_BEGIN", DateText(kMonday)},
                          {"LEAVE_END", DateText(kMonday.addDays(4))}});
         },
         "select count(*) from EMPLOYEE_LEAVE where EMPLOYEE_ID = :ID"},
        {"User details",
         [&](THREmployeesFormEditEmployee& editor) { app.ui.type(editor, "EMPLOYEE_SPECIALITY", "Auditor"); },
         "select count(*) from EMPLOYEE_AUDIT where EMPLOYEE_ID = :ID and EMPLOYEE_SPECIALITY = 'Auditor'"},
    };
    const qint64 untouched =
        app.database()
            .scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Olga') returning EMPLOYEE_ID")
            .toInt64();
    app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        app.ui.click(editor, "User details");
        EXPECT_TRUE(editor.close());
    });
    AuditApp->HREmployees().EditEmployee(untouched);
    // Nor is an office ticked and unticked again: the tab holds what is stored.
    app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
        app.ui.click(editor, "Offices");
        GridDriver offices(editor, "grOffices");
        for (int click = 0; click < 2; ++click) {
            offices.clickCheckBox(offices.rowOf("OFFICE_NAME", "Sofia branch"), "IN_OFFICE");
            offices.post();
        }
        EXPECT_TRUE(editor.close());
    });
    AuditApp->HREmployees().EditEmployee(untouched);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab.toStdString());
        const qint64 id = app.database()
                              .scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Ivan') returning EMPLOYEE_ID")
                              .toInt64();
        app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
            app.ui.click(editor, c.tab);
            c.edit(editor);
            app.ui.expectMessage("Apply updates?", "Yes");
            EXPECT_TRUE(editor.close());
        });
        AuditApp->HREmployees().EditEmployee(id);
        EXPECT_EQ(app.database().scalar(c.stored, {{"ID", id}}), 1);

        // Cancelled, the same edit and one of the name leave the employee and the tab's rows as they were.
        const qint64 other =
            app.database()
                .scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Vera') returning EMPLOYEE_ID")
                .toInt64();
        app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
            app.ui.type(editor, "EMPLOYEE_FIRSTNAME", "Veronika");
            app.ui.click(editor, c.tab);
            c.edit(editor);
            app.ui.click(editor, "Cancel");
        });
        EXPECT_FALSE(AuditApp->HREmployees().EditEmployee(other));
        EXPECT_EQ(app.database().scalar(c.stored, {{"ID", other}}), 0);
        EXPECT_EQ(
            app.database().scalar("select EMPLOYEE_FIRSTNAME from EMPLOYEE where EMPLOYEE_ID = :ID", {{"ID", other}}),
            "Vera");
    }
}

// The register changes only at "HR" write level, where the server lets its rows be written. One who may only read it
// was offered New, Delete and an editor with Save and editable tabs, all of which the server then refused: he opens an
// employee to read, with Close, and is offered nothing to change. A writer is offered all of it.
TEST(Employees, AReaderOfTheRegisterIsOfferedNothingThatTheServerRefusesHim)
{
    TestApp app(TestApp::Server);
    addSampleStaff(app.database(), addSampleOrganisation(app.database()));
    app.addUser("READER", {{"HR", aclRead}});
    app.addUser("WRITER", {{"HR", aclWrite}});
    for (const QString login : {"READER", "WRITER"}) {
        SCOPED_TRACE(login.toStdString());
        const bool writes = login == "WRITER";
        app.restart(login);
        auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
        GridDriver(list, "dgMainGrid").select("EMPLOYEE_FIRSTNAME", "Daniel");
        EXPECT_EQ(app.ui.isEnabled(list, "acNew"), writes);
        EXPECT_EQ(app.ui.isEnabled(list, "acDelete"), writes);
        app.ui.expectDialog<THREmployeesFormEditEmployee>([&](THREmployeesFormEditEmployee& editor) {
            EXPECT_EQ(UiDriver::action(editor, "acSave").isVisible(), writes);
            EXPECT_EQ(editor.fbdsEmployee.isReadOnly(), !writes);
            EXPECT_EQ(app.ui.isEnabled(editor, "acPictureLoad"), writes);
            EXPECT_EQ(editor.EditFrames.size(), writes ? 4u : 3u) << "the user details are edited only by a writer";
            QStringList editable;
            for (const auto& frame : editor.EditFrames)
                for (const DataSet* dataSet : frame->DataSetList)
                    if (!dataSet->isReadOnly())
                        editable << frame->objectName();
            EXPECT_EQ(editable.isEmpty(), !writes) << editable.join(", ").toStdString();
            if (!writes)
                return app.ui.click(editor, "Close");
            app.ui.type(editor, "EMPLOYEE_MOBILE", "+359 88 000 0000");
            app.ui.click(editor, "Save");
        });
        app.ui.trigger(list, "acEdit");
        list.close();
    }
    EXPECT_EQ(app.database().scalar("select EMPLOYEE_MOBILE from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Daniel'"),
              "+359 88 000 0000");
}

// An employee's delete clears him from the quotes he approved, the report layouts he stored and the invoices he was
// named on, as their keys say, and takes nothing else along; the quote's and the layout's own stamps put him back
// while the server cleared him, so the delete was refused with the server's bare words on the key, and the invoices'
// guard refused a writer of the staff who may not invoice with "You don't have permission.".
TEST(Employees, OneWhoApprovedAQuoteStoredALayoutOrWasNamedOnAnInvoiceIsDeletedAndTheRecordsKept)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Client')");
    const qint64 approver = app.addUser("APPROVER", {{"Contractors", aclWrite}});
    app.addUser("AUTHOR", {{"Contractors", aclWrite}});
    app.addUser("WRITER", {{"HR", aclWrite}});
    app.restart("AUTHOR");
    VelDM->fdtVel.execute(SqlText::dynamic(
        "insert into VIEW_FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, QUOTE_STATE) values (current_date, 1, 0)"));
    VelDM->fdtVel.commit();
    app.restart("APPROVER");
    VelDM->fdtVel.execute(SqlText::dynamic("update VIEW_FDOCS_QUOTES set QUOTE_STATE = 2"));
    VelDM->fdtVel.execute(SqlText::dynamic("insert into PIVOTGRID_ITEMS (TYPE_ID, ITEM_NAME) values "
                                           "((select TYPE_ID from PIVOTGRID_GET_TYPE('Timesheet.Report')), 'Mine')"));
    VelDM->fdtVel.commit();
    ASSERT_EQ(db.rows("select APPROVED_BY from FDOCS_QUOTES union all select EMPLOYEE_ID from PIVOTGRID_ITEMS"),
              QStringList({QString::number(approver), QString::number(approver)}));

    // The clerk named on an invoice has no login and no time of his own.
    const Value clerk = db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Clerk') returning EMPLOYEE_ID");
    const Value worker = db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Worker') returning EMPLOYEE_ID");
    const Value activity =
        db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME) values ('Fieldwork') returning ACTIVITY_ID");
    const Value record =
        db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, CONTRACTOR_ID, "
                  "ACTIVITY_ID, DURATION_TIME) values (:E, current_date, 1, :A, 60) returning RECORD_ID",
                  {{"E", worker}, {"A", activity}});
    db.execute("insert into TIMESHEET_INVOICED_RECORDS (RECORD_ID, INVOICE_NUMBER, INVOICE_CREATED_BY) "
               "values (:R, '17', :C)",
               {{"R", record}, {"C", clerk}});

    // Only the administrator deletes an employee with a login; a writer of the staff deletes the clerk.
    app.restart("SYSDBA");
    EXPECT_EQ(errorOf([&] {
                  VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_EMPLOYEE where EMPLOYEE_ID = :E"),
                                        {{"E", approver}});
                  VelDM->fdtVel.commit();
              }),
              "no error");
    app.restart("WRITER");
    EXPECT_EQ(
        errorOf([&] {
            VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_EMPLOYEE where EMPLOYEE_ID = :E"), {{"E", clerk}});
            VelDM->fdtVel.commit();
        }),
        "no error");
    EXPECT_EQ(db.rows("select 'quote|' || QUOTE_STATE || '|' || coalesce(APPROVED_BY, '<null>') from FDOCS_QUOTES "
                      "union all select 'layout|' || ITEM_NAME || '|' || coalesce(EMPLOYEE_ID, '<null>') "
                      "from PIVOTGRID_ITEMS "
                      "union all select 'invoice|' || INVOICE_NUMBER || '|' || coalesce(INVOICE_CREATED_BY, '<null>') "
                      "from TIMESHEET_INVOICED_RECORDS"),
              QStringList({"quote|2|<null>", "layout|Mine|<null>", "invoice|17|<null>"}));

    // Their stamps still take no clearing from a caller while the employee is there.
    VelDM->fdtVel.rollback();
    app.restart("AUTHOR");
    const qint64 author =
        db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'AUTHOR'").toInt64();
    for (const char* change :
         {"update VIEW_FDOCS_QUOTES set QUOTE_STATE = 1", "update VIEW_FDOCS_QUOTES set QUOTE_STATE = 2",
          "update VIEW_FDOCS_QUOTES set QUOTE_STATE = 3, APPROVED_BY = null",
          "insert into PIVOTGRID_ITEMS (TYPE_ID, ITEM_NAME) values "
          "((select TYPE_ID from PIVOTGRID_GET_TYPE('Timesheet.Report')), 'Theirs')",
          "update PIVOTGRID_ITEMS set EMPLOYEE_ID = null"})
        VelDM->fdtVel.execute(SqlText::dynamic(change));
    VelDM->fdtVel.commit();
    EXPECT_EQ(db.rows("select QUOTE_STATE || '|' || coalesce(APPROVED_BY, '<null>') from FDOCS_QUOTES "
                      "union all select ITEM_NAME || '|' || coalesce(EMPLOYEE_ID, '<null>') from PIVOTGRID_ITEMS"),
              QStringList({QString("3|%1").arg(author), "Mine|<null>", QString("Theirs|%1").arg(author)}));
}

// An employee whom an engagement names as its leader, manager or partner, or who wrote a quote or an order, stays, and
// the user is told why; was refused with the server's bare words on the key.
TEST(Employees, OneWhomAnEngagementOrADocumentNamesIsNotDeleted)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (1, 'Client')");
    const qint64 author = app.addUser("AUTHOR", {{"Contractors", aclWrite}});
    app.addUser("WRITER", {{"HR", aclWrite}});
    app.restart("AUTHOR");
    VelDM->fdtVel.execute(SqlText::dynamic(
        "insert into VIEW_FDOCS_QUOTES (QUOTE_DATE, CONTRACTOR_ID, QUOTE_STATE) values (current_date, 1, 0)"));
    VelDM->fdtVel.commit();
    const auto person = [&](const char* name) {
        return db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values (:N) returning EMPLOYEE_ID", {{"N", name}});
    };
    struct Use
    {
        QString what, link, login, message;
    };
    const std::vector<Use> uses{
        {"leader", "insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, AUDIT_TEAM_LEADER) values (1, 4, :P)",
         "WRITER", "The employee is used in engagement"},
        {"manager", "insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, AUDIT_MANAGER) values (1, 4, :P)",
         "WRITER", "The employee is used in engagement"},
        {"partner", "insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, AUDIT_PARTNER) values (1, 4, :P)",
         "WRITER", "The employee is used in engagement"},
        {"order's author",
         "insert into FDOCS_ORDERS (ORDER_DATE, CONTRACTOR_ID, EMPLOYEE_ID) values (current_date, 1, :P)", "WRITER",
         "The record is in use."},
        // Only the administrator deletes one with a login.
        {"quote's author", "", "SYSDBA", "The record is in use."}};
    for (const Use& use : uses) {
        SCOPED_TRACE(use.what.toStdString());
        const Value employee = use.link.isEmpty() ? Value(author) : person("Someone");
        if (!use.link.isEmpty())
            db.execute(use.link, {{"P", employee}});
        app.restart(use.login);
        try {
            VelDM->fdtVel.execute(SqlText::dynamic("delete from VIEW_EMPLOYEE where EMPLOYEE_ID = :E"),
                                  {{"E", employee}});
            ADD_FAILURE() << "deleted";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), use.message);
        }
        VelDM->fdtVel.rollback();
        EXPECT_EQ(db.scalar("select count(*) from EMPLOYEE where EMPLOYEE_ID = :E", {{"E", employee}}), 1);
    }
}

} // namespace
} // namespace quenley::test
