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

// A record that a colleague deleted or invoiced while it stood changed in the window: its procedure leaves a record
// that is gone as it is, and the save said nothing, the change lost. Now the save is refused, stores nothing, and the
// window keeps the change; what an invoice did not bill, its description, still changes.
TEST(RecordsEditor, ASaveOfARecordThatAColleagueDeletedOrInvoicedMeanwhileIsRefusedAndKeepsTheChanges)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME) values ('Audit work')");
    const qint64 anna = app.addUser("ANNA", {{"Timesheet", aclWrite}});
    for (const char* description : {"Stock count", "Cut-off"}) {
        db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
                   "ACTIVITY_ID, WORK_DESCRIPTION) values (:E, current_date, 60, (select min(CONTRACTOR_ID) from "
                   "CRM_CONTRACTORS), (select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES), :D)",
                   {{"E", anna}, {"D", description}});
    }
    app.restart("ANNA");
    AuditApp->Get<ITimesheet>().TimesheetForDate(QDate::currentDate());
    TTimesheetFormEdit& form = *UiDriver::windows<TTimesheetFormEdit>().at(0);
    GridDriver grid(form, "dgMainGrid");
    const auto stored = [&] {
        return db.rows("select WORK_DESCRIPTION, DURATION_TIME from TIMESHEET_WORKRECORDS order by RECORD_ID");
    };

    // Deleted: the change of the other record is not stored either.
    grid.select("WORK_DESCRIPTION", "Stock count");
    grid.edit({{"WORK_DESCRIPTION", "Stock count, warehouse"}});
    grid.select("WORK_DESCRIPTION", "Cut-off");
    grid.edit({{"DURATION_TIME", "2"}});
    db.execute("delete from TIMESHEET_WORKRECORDS where WORK_DESCRIPTION = 'Stock count'");
    // The server refuses the change as gone, in the words of a row gone.
    app.ui.expectError("RowGone");
    app.ui.trigger(form, "acSave");
    EXPECT_EQ(stored(), QStringList({"Cut-off|60"}));
    ASSERT_EQ(UiDriver::windows<TTimesheetFormEdit>().size(), 1) << "the window stays open";
    EXPECT_EQ(grid.rows({"WORK_DESCRIPTION", "DURATION_TIME"}),
              QStringList({"Stock count, warehouse|1:00", "Cut-off|2:00"}));
    app.ui.onOtherDialog([&](QWidget& question) { app.ui.click(question, "No"); });
    app.ui.trigger(form, "acCancel");
    ASSERT_TRUE(UiDriver::windows<TTimesheetFormEdit>().empty());

    // Deleted here too: the save is refused as gone, where it took the record off as deleted by her, with nothing
    // said.
    AuditApp->Get<ITimesheet>().TimesheetForDate(QDate::currentDate());
    TTimesheetFormEdit& deleting = *UiDriver::windows<TTimesheetFormEdit>().at(0);
    GridDriver shown(deleting, "dgMainGrid");
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID, WORK_DESCRIPTION) values (:E, current_date, 30, (select min(CONTRACTOR_ID) from "
               "CRM_CONTRACTORS), (select min(ACTIVITY_ID) from TIMESHEET_ACTIVITIES), 'Filing')",
               {{"E", anna}});
    app.ui.trigger(deleting, "acRefresh");
    shown.select("WORK_DESCRIPTION", "Filing");
    db.execute("delete from TIMESHEET_WORKRECORDS where WORK_DESCRIPTION = 'Filing'");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(deleting, "acDSDelete");
    app.ui.expectError("RowGone");
    app.ui.trigger(deleting, "acSave");
    app.ui.verify();
    ASSERT_EQ(UiDriver::windows<TTimesheetFormEdit>().size(), 1) << "the window stays open";
    app.ui.onOtherDialog([&](QWidget& question) { app.ui.click(question, "No"); });
    app.ui.trigger(deleting, "acCancel");
    ASSERT_TRUE(UiDriver::windows<TTimesheetFormEdit>().empty());

    // Invoiced: what the invoice billed stays, and the save says so.
    AuditApp->Get<ITimesheet>().TimesheetForDate(QDate::currentDate());
    TTimesheetFormEdit& again = *UiDriver::windows<TTimesheetFormEdit>().at(0);
    GridDriver records(again, "dgMainGrid");
    ASSERT_EQ(records.rows({"WORK_DESCRIPTION"}), QStringList({"Cut-off"}));
    records.edit({{"DURATION_TIME", "2"}});
    db.execute("insert into TIMESHEET_INVOICED_RECORDS (RECORD_ID, INVOICE_NUMBER) "
               "select RECORD_ID, '7' from TIMESHEET_WORKRECORDS");
    app.ui.expectError("TimesheetRecordInvoiced");
    app.ui.trigger(again, "acSave");
    EXPECT_EQ(stored(), QStringList({"Cut-off|60"}));
    ASSERT_EQ(UiDriver::windows<TTimesheetFormEdit>().size(), 1);
    EXPECT_EQ(records.rows({"WORK_DESCRIPTION", "DURATION_TIME"}), QStringList({"Cut-off|2:00"}));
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
