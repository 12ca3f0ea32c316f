#include "core/modules/timesheet.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "practice/timesheet/timesheet_properties.h"

#include "core/types/acl_types.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "services/reports/report_template.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/ui/look_checks.h"

#include <QApplication>
#include <QTreeView>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::IsEmpty;

/// ANNA and BORIS keep their timesheets on the firm's server; the firm bills "Audit work" for at least half an hour
/// and by quarters.
class TimesheetForToday : public testing::Test
{
protected:
    TimesheetForToday() : app(TestApp::Server)
    {
        insertRow(app.database(), "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
        app.database().execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_MIN_QTY, "
                               "ACTIVITY_ROUND_QTY_TO) values ('AUD', 'Audit work', 30, 15)");
        app.addUser("ANNA", {{"Timesheet", aclWrite}});
        app.addUser("BORIS", {{"Timesheet", aclWrite}});
    }

    QStringList stored()
    {
        return app.database().rows("select R.START_TIME, R.END_TIME, R.DURATION_TIME, R.BILLING_TIME, "
                                   "A.EMPLOYEE_ACCOUNT from TIMESHEET_WORKRECORDS R join EMPLOYEE_ACCOUNTS A "
                                   "on A.EMPLOYEE_ID = R.EMPLOYEE_ID where R.RECORD_DATE = current_date "
                                   "order by R.RECORD_ID");
    }

    /// ANNA's sheet for today with one record of twenty minutes' audit work for Calder Mills.
    TAuditTimesheetFormEdit& todayWithTwentyMinutesOfAuditWork()
    {
        app.restart("ANNA");
        auto& form = app.open<TAuditTimesheetFormEdit>("acTimesheetCurrentDaySheet");
        GridDriver(form, "dgMainGrid")
            .append({{"START_TIME", "9:00"},
                     {"END_TIME", "9:20"},
                     {"CONTRACTOR_ID", "Calder Mills"},
                     {"ACTIVITY_ID", "Audit work"}});
        return form;
    }

    TestApp app;
};

TEST_F(TimesheetForToday, TimeTypedAsPeopleTypeItChainsAndIsBilledByTheMinimumAndTheStep)
{
    app.restart("ANNA");
    auto& form = app.open<TAuditTimesheetFormEdit>("acTimesheetCurrentDaySheet");
    GridDriver grid(form, "dgMainGrid");
    // Beside the engagements the time to bill comes last, after the marks of invoicing.
    EXPECT_EQ(grid.titles(), QStringList({"Start", "End", "Duration", "Client", "Activity", "Engagement", "Description",
                                          "To be invoiced", "Invoiced", "To Bill"}));
    grid.append({{"START_TIME", "9.00"},
                 {"END_TIME", "9,20"},
                 {"CONTRACTOR_ID", "Calder Mills"},
                 {"ACTIVITY_ID", "Audit work"}});
    // The next record starts where the last ended; seconds are dropped.
    grid.append({{"END_TIME", "10:05:30"}, {"CONTRACTOR_ID", "Calder Mills"}, {"ACTIVITY_ID", "Audit work"}});
    // A duration alone, from where the last ended, as hours and minutes.
    grid.append({{"DURATION_TIME", "1,5"}, {"CONTRACTOR_ID", "Calder Mills"}, {"ACTIVITY_ID", "Audit work"}});
    EXPECT_EQ(stored(), QStringList({"09:00:00|09:20:00|20|30|ANNA", "09:20:00|10:05:00|45|45|ANNA",
                                     "10:05:00|<null>|65|75|ANNA"}));
    EXPECT_EQ(grid.footer("DURATION_TIME"), "2:10");
    EXPECT_EQ(grid.footer("BILLING_TIME"), "2:30");
    // Printing covers the rows selected, or every row when none is.
    EXPECT_EQ(form.GetReportTemplate()->DatasetList.at("Timesheet").RecordCount(), 3);
    grid.click(0);
    grid.click(2, {}, Qt::ControlModifier);
    EXPECT_EQ(form.GetReportTemplate()->DatasetList.at("Timesheet").RecordCount(), 2);
    app.ui.screenshot(app.mainWindow(), "timesheet-for-today");

    // What cannot be read, hours beyond counting, an end before the start and more than a day are refused and change
    // nothing.
    app.ui.trigger(form, "acDSInsert");
    app.ui.expectError("no time of day");
    grid.type("START_TIME", "noon");
    grid.type("START_TIME", "11:00");
    app.ui.expectError("Invalid value");
    grid.type("DURATION_TIME", "307445734561825861");
    app.ui.expectError("24 hours");
    grid.type("DURATION_TIME", "25");
    grid.type("DURATION_TIME", "0:30");
    grid.type("END_TIME", "10:30");
    grid.type("CONTRACTOR_ID", "Calder Mills");
    grid.type("ACTIVITY_ID", "Audit work");
    app.ui.expectError("Start must be before end!");
    grid.post();
    app.ui.trigger(form, "acDSCancel");
    EXPECT_EQ(stored().size(), 3);

    // The day's window is found by the date alone, whichever command asks for it and at whatever time.
    app.trigger("acTimesheetCurrentDaySheet");
    app.trigger("acTimesheetSelectedDaySheet");
    EXPECT_EQ(UiDriver::windows<TAuditTimesheetFormEdit>().size(), 1);

    // Another employee's day shows none of ANNA's records.
    app.restart("BORIS");
    auto& other = app.open<TAuditTimesheetFormEdit>("acTimesheetCurrentDaySheet");
    EXPECT_EQ(other.ibdsMain.rowCount(), 0);
}

TEST_F(TimesheetForToday, TheSettingsDecideWhetherTheTimeToBillIsFilledOrAskedFor)
{
    auto& form = todayWithTwentyMinutesOfAuditWork();
    GridDriver grid(form, "dgMainGrid");
    TTimesheetProperties& settings = TimesheetProperties();
    settings.TimeToInvoiceAskForUpdate = true;
    // A longer duration asks whether the rounded time replaces the stored one, and asks again on the next save
    // while they differ.
    const auto billed = [&] { return app.database().scalar("select BILLING_TIME from TIMESHEET_WORKRECORDS").toInt(); };
    app.ui.expectMessage("Update time to bill value?", "No");
    grid.edit({{"END_TIME", "9:50"}});
    EXPECT_EQ(billed(), 30);
    app.ui.expectMessage("Update time to bill value?", "Yes");
    grid.edit({{"WORK_DESCRIPTION", "Planning"}});
    EXPECT_EQ(billed(), 60);

    // Neither filled nor asked for: an empty time to bill is refused.
    settings.TimeToInvoiceAskForUpdate = false;
    settings.TimeToInvoiceAutoSet = false;
    app.ui.expectError("To Bill");
    grid.append({{"DURATION_TIME", "0:10"}, {"CONTRACTOR_ID", "Calder Mills"}, {"ACTIVITY_ID", "Audit work"}});
    app.ui.trigger(form, "acDSCancel");
    EXPECT_EQ(stored().size(), 1);
}

// A time to bill cleared is filled again by the rounding as the record is saved; the cell's button puts the rounded
// time over one typed by hand; a duration typed over a start and an end changes neither unless the user lets it clear
// them.
TEST_F(TimesheetForToday, TheTimeToBillClearedOrByItsButtonIsTheRoundedOne)
{
    auto& form = todayWithTwentyMinutesOfAuditWork();
    GridDriver grid(form, "dgMainGrid");
    grid.edit({{"BILLING_TIME", "1:30"}});
    EXPECT_EQ(stored(), QStringList{"09:00:00|09:20:00|20|90|ANNA"}) << "typed by hand";
    grid.edit({{"BILLING_TIME", ""}});
    EXPECT_EQ(stored(), QStringList{"09:00:00|09:20:00|20|30|ANNA"}) << "cleared, and filled by the rounding";

    // The button lives in the cell's editor, whose opening begins the edit: the rounded time is written with the row.
    grid.edit({{"BILLING_TIME", "1:30"}});
    grid.click(0, "BILLING_TIME");
    app.ui.press(form, "Ctrl+Return");
    EXPECT_EQ(form.ibdsMain["BILLING_TIME"], 30);
    grid.click(0, "WORK_DESCRIPTION");
    grid.post();
    EXPECT_EQ(stored(), QStringList{"09:00:00|09:20:00|20|30|ANNA"}) << "the button's rounded time";

    app.ui.expectMessage("Start and end values are entered", "No");
    grid.type("DURATION_TIME", "1:00");
    if (form.ibdsMain.isEditing())
        app.ui.trigger(form, "acDSCancel");
    EXPECT_EQ(stored(), QStringList{"09:00:00|09:20:00|20|30|ANNA"}) << "No leaves start, end and duration";
    app.ui.expectMessage("Start and end values are entered", "Yes");
    grid.edit({{"DURATION_TIME", "1:00"}, {"BILLING_TIME", ""}});
    EXPECT_EQ(stored(), QStringList{"<null>|<null>|60|60|ANNA"});
}

TEST_F(TimesheetForToday, AClientsTimesheetOpensOnceAndChoosingAnotherClientClearsTheEngagement)
{
    const Value other =
        insertRow(app.database(), "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Brightwater Foods"}}, "CONTRACTOR_ID");
    const qint64 anna =
        app.database().scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'ANNA'").toInt64();
    const Value engagement = app.database().scalar(
        "insert into AUDIT_AUDITS (AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, CONTRACTOR_ID) values ('BW', 'Audit', 2025, :C) "
        "returning AUDIT_ID",
        {{"C", other}});
    app.database().execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                           {{"A", engagement}, {"E", anna}});
    app.restart("ANNA");
    TimesheetProperties().DefaultUseFirstProject = true;

    AuditApp->Timesheet().TimesheetForContractor(other.toInt64());
    AuditApp->Timesheet().TimesheetForContractor(other.toInt64());
    AuditApp->Timesheet().TimesheetForContractor(other.toInt64() + 1000); // no such client: no window
    const QList<TAuditTimesheetFormEdit*> windows = UiDriver::windows<TAuditTimesheetFormEdit>();
    ASSERT_EQ(windows.size(), 1);
    TAuditTimesheetFormEdit& form = *windows[0];
    EXPECT_EQ(form.windowTitle(), "Timesheet - Brightwater Foods");

    // The client of the window's records, and with the setting its first open engagement of the user's teams.
    app.ui.trigger(form, "acDSInsert");
    EXPECT_EQ(form.ibdsMain["CONTRACTOR_ID"], other);
    EXPECT_TRUE(form.ibdsMain["AUDIT_ID"].isNull()) << "a new record starts without an engagement";
    const Value calder = app.database().scalar("select min(CONTRACTOR_ID) from CRM_CONTRACTORS");
    form.ibdsMain.set("CONTRACTOR_ID", calder);
    form.ibdsMain.set("CONTRACTOR_ID", other);
    EXPECT_EQ(form.ibdsMain["AUDIT_ID"], engagement);
    form.ibdsMain.set("CONTRACTOR_ID", calder);
    EXPECT_TRUE(form.ibdsMain["AUDIT_ID"].isNull()) << "Calder Mills has no engagement";
    app.ui.trigger(form, "acDSCancel");
}

// The engagement's drop-down shows an engagement's long name whole, as far as the screen has room, where its one
// column gave way at 380 pixels.
TEST_F(TimesheetForToday, TheEngagementsDropDownShowsALongNameWhole)
{
    const Value calder = app.database().scalar("select min(CONTRACTOR_ID) from CRM_CONTRACTORS");
    const Value engagement = app.database().scalar(
        "insert into AUDIT_AUDITS (AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, CONTRACTOR_ID) "
        "values ('CM-2025', 'Calder Mills Ltd and its subsidiaries, year ended 31 December 2025', 2025, :C) "
        "returning AUDIT_ID",
        {{"C", calder}});
    app.database().execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) select :A, EMPLOYEE_ID from "
                           "EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'ANNA'",
                           {{"A", engagement}});
    app.restart("ANNA");
    auto& form = app.open<TAuditTimesheetFormEdit>("acTimesheetCurrentDaySheet");
    GridDriver grid(form, "dgMainGrid");
    app.ui.trigger(form, "acDSInsert");
    grid.type("CONTRACTOR_ID", "Calder Mills");
    grid.doubleClick(0, "AUDIT_ID");
    auto* list = qobject_cast<QTreeView*>(QApplication::activePopupWidget());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->model()->rowCount(), 1);
    const QString entry = list->model()->index(0, 0).data().toString();
    EXPECT_TRUE(entry.contains("year ended 31 December 2025")) << entry.toStdString();
    EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance(entry)) << entry.toStdString();
    UiDriver::screenshotInBothPalettes(*list, "timesheet_engagement_list");
    app.ui.press(form, "Escape");
    app.ui.trigger(form, "acDSCancel");
}

// The editor of a time opened in its cell keeps to its column, which shows the widest time whole, rather than cover the
// duration beside it.
TEST_F(TimesheetForToday, ATimesEditorKeepsToItsColumn)
{
    auto& form = todayWithTwentyMinutesOfAuditWork();
    GridDriver grid(form, "dgMainGrid");
    for (const QString column : {"START_TIME", "END_TIME"}) {
        grid.click(0, column);
        app.ui.press(form, "F2");
        const QWidget* editor = grid->view().cellEditor().widget();
        ASSERT_TRUE(editor);
        for (const GridGeometry::Slot& slot : grid->view().places().columnSlots()) {
            if (slot.column->name() == column) {
                EXPECT_LE(editor->width(), slot.width) << qPrintable(column);
            }
        }
        EXPECT_GE(editor->width(), editor->minimumSizeHint().width()) << "the widest time shows whole";
        EXPECT_THAT(lookFaults(form), IsEmpty());
        app.ui.screenshot(form, "timesheet_time_editor");
        app.ui.press(form, "Escape");
    }
}

} // namespace
} // namespace quenley::test
