#include "core/modules/timesheet.h"
#include "core/types/acl_types.h"
#include "practice/timesheet/records_editor.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

/// The records editor outside the engagements keeps its records until Save, writes all of them or none, and rounds
/// the time to bill while nobody typed one.
TEST(RecordsEditor, KeepsItsRecordsUntilSaveWritesAllOrNoneAndRoundsTheTimeToBill)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME, ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO) "
               "values ('Audit work', 30, 15)");
    const qint64 anna = app.addUser("ANNA", {{"Timesheet", aclWrite}});
    app.restart("ANNA");
    AuditApp->Get<ITimesheet>().TimesheetForDate(QDate::currentDate());
    AuditApp->Get<ITimesheet>().TimesheetForDate(QDate::currentDate());
    ASSERT_EQ(UiDriver::windows<TTimesheetFormEdit>().size(), 1);
    TTimesheetFormEdit& form = *UiDriver::windows<TTimesheetFormEdit>()[0];
    GridDriver grid(form, "dgMainGrid");
    // The time to bill follows the description, before the marks of invoicing.
    EXPECT_EQ(grid.titles(), QStringList({"Start", "End", "Duration", "Client", "Activity", "Description", "To Bill",
                                          "To be invoiced", "Invoiced"}));
    EXPECT_EQ(grid.title("TO_BE_INVOICED"), "image: To be invoiced");
    EXPECT_EQ(grid.title("IS_INVOICED"), "image: Invoiced");
    EXPECT_EQ(UiDriver::action(form, "acSave").toolTip() + "|" + UiDriver::action(form, "acCancel").toolTip(),
              "Save changes (Ctrl+S)|Cancel changes");

    // 20 minutes bill the minimum of 30; 50 bill 60 while the time to bill is the rounded one, and a time typed by
    // hand stays.
    grid.append({{"START_TIME", "9.00"},
                 {"END_TIME", "9,20"},
                 {"CONTRACTOR_ID", "Calder Mills"},
                 {"ACTIVITY_ID", "Audit work"}});
    grid.append({{"DURATION_TIME", "0:20"}, {"CONTRACTOR_ID", "Calder Mills"}, {"ACTIVITY_ID", "Audit work"}});
    grid.edit({{"DURATION_TIME", "0.50"}});
    EXPECT_EQ(grid.rows({"START_TIME", "DURATION_TIME", "BILLING_TIME", "IS_INVOICED"}),
              QStringList({"09:00|0:20|0:30|Not invoiced", "09:20|0:50|1:00|Not invoiced"}));
    grid.edit({{"BILLING_TIME", "1:30"}});
    grid.edit({{"DURATION_TIME", "1"}});
    EXPECT_EQ(form.ibdsMain["BILLING_TIME"], 90) << "typed by hand";
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_WORKRECORDS"), 0) << "nothing is written before Save";

    // A record that the server refuses keeps all of them out, and the window open with them.
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID) values (:E, current_date, 1380, (select min(CONTRACTOR_ID) from CRM_CONTRACTORS), "
               "(select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES))",
               {{"E", anna}});
    app.ui.expectError("TimesheetDayOver24Hours");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_WORKRECORDS"), 1);
    ASSERT_EQ(UiDriver::windows<TTimesheetFormEdit>().size(), 1);
    EXPECT_EQ(form.ibdsMain.rowCount(), 2);

    db.execute("delete from TIMESHEET_WORKRECORDS");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(db.rows("select START_TIME, DURATION_TIME, BILLING_TIME from TIMESHEET_WORKRECORDS "
                      "where EMPLOYEE_ID = :E order by RECORD_ID",
                      {{"E", anna}}),
              QStringList({"09:00:00|20|30", "09:20:00|60|90"}));
}

// The all-records editor: a first record starts now; a time to bill typed by hand stays when the activity changes and
// the cell's button rounds it again; a typed duration answered No keeps start, end and duration; Cancel writes nothing.
TEST(RecordsEditor, AllRecordsKeepATimeToBillTypedByHandUntilItsButton)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME, ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO) "
               "values ('Audit work', 30, 15)");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME, ACTIVITY_MIN_QTY, ACTIVITY_ROUND_QTY_TO) "
               "values ('Review', 60, 30)");
    app.addUser("ANNA", {{"Timesheet", aclWrite}});
    app.restart("ANNA");
    AuditApp->Get<ITimesheet>().AllRecords();
    ASSERT_EQ(UiDriver::windows<TTimesheetFormEdit>().size(), 1);
    TTimesheetFormEdit& form = *UiDriver::windows<TTimesheetFormEdit>()[0];
    GridDriver grid(form, "dgMainGrid");
    const QTime before = QTime::currentTime();
    grid.append({{"END_TIME", "23:59"}, {"CONTRACTOR_ID", "Calder Mills"}, {"ACTIVITY_ID", "Audit work"}});
    EXPECT_EQ(form.ibdsMain["RECORD_DATE"].toDate(), QDate::currentDate());
    const QTime start = form.ibdsMain["START_TIME"].toTime();
    EXPECT_LE(std::abs(start.secsTo(before)), 120) << start.toString().toStdString();
    grid.edit({{"START_TIME", ""}, {"END_TIME", ""}, {"DURATION_TIME", "0:20"}});
    EXPECT_EQ(form.ibdsMain["BILLING_TIME"], 30);
    grid.edit({{"BILLING_TIME", "0:45"}});
    grid.edit({{"ACTIVITY_ID", "Review"}});
    EXPECT_EQ(form.ibdsMain["BILLING_TIME"], 45) << "typed by hand";
    grid.click(0, "BILLING_TIME");
    app.ui.press(form, "Ctrl+Return");
    grid.click(0, "WORK_DESCRIPTION");
    grid.post();
    EXPECT_EQ(form.ibdsMain["BILLING_TIME"], 60) << "the button's rounding of Review";

    grid.edit({{"START_TIME", "9:00"}, {"END_TIME", "9:40"}});
    app.ui.expectMessage("Start and end values are entered", "No");
    grid.type("DURATION_TIME", "2");
    if (form.ibdsMain.isEditing())
        app.ui.trigger(form, "acDSCancel");
    EXPECT_EQ(grid.rows({"START_TIME", "END_TIME", "DURATION_TIME"}), QStringList{"09:00|09:40|0:40"});
    app.ui.trigger(form, "acCancel");
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_WORKRECORDS"), 0) << "Cancel writes nothing";
    EXPECT_TRUE(UiDriver::windows<TTimesheetFormEdit>().empty());
}

} // namespace
} // namespace quenley::test
