/*
 * Drives the invoicing of time records through its real window and checks by SQL what the database
 * then holds. The fixture stores the users, a client, an activity and two records; a test then
 * restarts the application as one of the users. Expected errors and dialog handlers are registered
 * first, because InvoiceRecords opens the window during its own call and its result tells whether
 * the run went through.
 */
#include "core/modules/timesheet.h"
#include "core/types/acl_types.h"
#include "platform/data/value_format.h"
#include "practice/timesheet/activities_form.h"
#include "practice/timesheet/invoicing.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

/// ANNA's records of March on the firm's server; HELEN invoices, and only she.
class Invoicing : public testing::Test
{
protected:
    Invoicing() : app(TestApp::Server)
    {
        const Value client =
            insertRow(app.database(), "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
        const qint64 anna = app.addUser("ANNA", {{"Timesheet", aclWrite}});
        // Her id is kept because INVOICE_CREATED_BY is compared with it.
        helen = app.addUser("HELEN", {{"Timesheet", aclRead}, {"TimesheetInvoicing", aclWrite}});
        // The inserts below take this activity by min(ACTIVITY_ID), so its key need not be read
        // back.
        app.database().execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_NAME) values ('Audit work')");
        // One record of 60 minutes for each day; records[0] is that of 3 March, records[1] that of
        // 4 March.
        for (const int day : {3, 4})
            records.push_back(
                app.database()
                    .scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, "
                            "CONTRACTOR_ID, ACTIVITY_ID) values (:E, :D, 60, :C, (select min(ACTIVITY_ID) "
                            "from TIMESHEET_ACTIVITIES)) returning RECORD_ID",
                            {{"E", anna}, {"D", QDate(2025, 3, day)}, {"C", client}})
                    .toInt64());
    }

    /// Fills the window with an invoice and saves it.
    void expectInvoice(const QString& number)
    {
        // The handler runs later, inside InvoiceRecords, when this method has returned and the
        // caller's temporary string is gone, so the number is captured by value.
        app.ui.expectDialog<TTimesheetFormInvoiceRecords>([this, number](TTimesheetFormInvoiceRecords& window) {
            app.ui.type(window, "INVOICE_NUMBER", number);
            app.ui.type(window, "INVOICE_DESCRIPTION", "March");
            app.ui.screenshot(window, "invoice-records");
            app.ui.trigger(window, "acSave");
            // A save that is refused leaves the window open, and cancelling ends the run; after an
            // accepted save there is nothing to cancel.
            if (window.isVisible())
                app.ui.trigger(window, "acCancel");
        });
    }

    QStringList invoiced()
    {
        // Ordered by key so that the rows line up with the records, each as one text with its
        // columns parted by "|".
        return app.database().rows("select RECORD_ID, INVOICE_NUMBER, INVOICE_DESCRIPTION, INVOICE_CREATED_BY "
                                   "from TIMESHEET_INVOICED_RECORDS order by RECORD_ID");
    }

    TestApp app;
    qint64 helen = 0;
    std::vector<qint64> records;
};

TEST_F(Invoicing, ARecordThatTheServerRefusesIsNamedAndNothingOfTheRunIsStored)
{
    app.restart("HELEN");
    // Beyond the last key inserted: if that is 2, this is 102, which no record has.
    const qint64 gone = records.back() + 100;
    app.ui.expectError(QString("no longer there and cannot be invoiced: %1").arg(gone));
    expectInvoice("1024");
    // The missing record stands between two that exist, so the empty table below shows that
    // neither the one before it nor the one after it was kept.
    EXPECT_FALSE(AuditApp->Timesheet().InvoiceRecords({records[0], gone, records[1]}));
    EXPECT_TRUE(invoiced().isEmpty());

    // Digits only.
    app.ui.expectError("digits only");
    expectInvoice("INV-7");
    EXPECT_FALSE(AuditApp->Timesheet().InvoiceRecords(records));

    expectInvoice("1024");
    EXPECT_TRUE(AuditApp->Timesheet().InvoiceRecords(records));
    // Stops here on a wrong count, before the first row is read by index.
    ASSERT_EQ(invoiced().size(), 2);
    // Invoiced by the user who invoices, whose row the list of employees starts on, not by its first name.
    EXPECT_EQ(invoiced()[0], QString("%1|1024|March|%2").arg(records[0]).arg(helen));
}

// A record invoiced again keeps one invoice, the later one; an invoice without number or date stores none of them, and
// one invoiced by "Unknown" names nobody, yet each record counts as invoiced in the lists of records.
TEST_F(Invoicing, AnInvoiceAgainReplacesTheFirstAndWhatItLeavesEmptyIsNone)
{
    app.restart("HELEN");
    app.ui.expectDialog<TTimesheetFormInvoiceRecords>([this](TTimesheetFormInvoiceRecords& window) {
        app.ui.type(window, "INVOICE_DATE", formatValue(QDate(2025, 3, 31)));
        app.ui.type(window, "INVOICE_NUMBER", "1024");
        app.ui.type(window, "INVOICE_DESCRIPTION", "March");
        app.ui.trigger(window, "acSave");
    });
    ASSERT_TRUE(AuditApp->Timesheet().InvoiceRecords(records));
    app.ui.expectDialog<TTimesheetFormInvoiceRecords>([this](TTimesheetFormInvoiceRecords& window) {
        app.ui.type(window, "INVOICE_DESCRIPTION", "Credit note");
        app.ui.check(window, "UNKNOWN");
        app.ui.trigger(window, "acSave");
    });
    // The same record given twice is accepted and ends as one row; records[1] is left out and must
    // keep its first invoice.
    ASSERT_TRUE(AuditApp->Timesheet().InvoiceRecords({records[0], records[0]}));

    EXPECT_EQ(app.database().rows("select RECORD_ID, INVOICE_NUMBER, INVOICE_DATE, INVOICE_DESCRIPTION, "
                                  "INVOICE_CREATED_BY from TIMESHEET_INVOICED_RECORDS order by RECORD_ID"),
              QStringList({QString("%1|<null>|<null>|Credit note|<null>").arg(records[0]),
                           QString("%1|1024|2025-03-31|March|%2").arg(records[1]).arg(helen)}));
    // The first record's invoice now has no number, date or creator, so the mark cannot depend on
    // those columns.
    EXPECT_EQ(app.database().rows("select IS_INVOICED from VIEW_TIMESHEET_ALLRECORDS order by RECORD_ID"),
              QStringList({"1", "1"}));
}

TEST_F(Invoicing, AnEmployeeWithoutTheRightCannotInvoiceNorChangeTheActivities)
{
    app.restart("ANNA");
    app.ui.expectError("no permission");
    // The number is valid, so the refusal comes from the missing right and not from the check for
    // digits.
    expectInvoice("1024");
    EXPECT_FALSE(AuditApp->Timesheet().InvoiceRecords(records));
    EXPECT_TRUE(invoiced().isEmpty());

    auto& activities = app.open<TTimesheetFormActivities>("acTimesheetActivities");
    EXPECT_TRUE(activities.ReadOnly) << "below write level on the nomenclatures";
    app.ui.screenshot(app.mainWindow(), "timesheet-activities");
}

} // namespace
} // namespace quenley::test
