#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/types/acl_types.h"
#include "practice/crm/organisation/organisation_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/grid/grid_form.h"

#include <QMessageBox>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// A delete through a list window, and what the firm's records keep of the row.
struct HeldDelete
{
    const char* login;
    const char* command;
    const char* column;
    const char* row;
    const char* question;
    const char* message;
    const char* stored;
};

// A row that stored records point at stays where it is when the user deletes it through its window on the server: he
// reads why in a plain message that names the row the list deleted, not in a report of an error nobody foresaw, the
// list and the database keep it, and the window has nothing to save. A window that writes each row at its post asked
// "Apply updates?" at its close after the refusal, as if the delete waited to be saved.
TEST(RowsInUse, ADeleteThatStoredRecordsHoldBackIsToldAndKeepsTheRow)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Value clerk = db.scalar("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) "
                                  "values ('Tom', 'Booker') returning EMPLOYEE_ID");
    db.execute("insert into FDOCS_ORDERS (ORDER_DATE, EMPLOYEE_ID, CONTRACTOR_ID, ORDER_TITLE) "
               "values (current_date, :E, :C, 'Year-end audit')",
               {{"E", clerk}, {"C", firm.otherClient}});
    db.execute("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, CONTRACTOR_ID, "
               "ACTIVITY_ID) select :E, current_date, 60, :C, ACTIVITY_ID from TIMESHEET_ACTIVITIES "
               "where ACTIVITY_NAME = 'Internal training'",
               {{"E", firm.staff.assistant}, {"C", firm.client}});
    app.addUser("ANNA", {{"Contractors", aclWrite}, {"Nomenclatures", aclRead}});
    app.addUser("HANNA", {{"HR", aclWrite}});
    app.addUser("NINA", {{"Timesheet", aclWrite}, {"Nomenclatures", aclWrite}});

    const HeldDelete deletes[]{
        {"NINA", "acTimesheetActivities", "ACTIVITY_NAME", "Internal training", "Delete record?",
         "The record is in use: \"Internal training\".",
         "select count(*) from TIMESHEET_ACTIVITIES where ACTIVITY_NAME = 'Internal training'"},
        {"ANNA", "acNomCustomers", "CONTRACTOR_NAME", "Brightwater Foods Ltd", "Delete selected client(s)?",
         "The record is in use: \"Brightwater Foods Ltd\".",
         "select count(*) from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Brightwater Foods Ltd'"},
        {"ANNA", "acNomCustomers", "CONTRACTOR_NAME", "Calder Mills Ltd", "Delete selected client(s)?",
         "The client is used in engagement",
         "select count(*) from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Calder Mills Ltd'"},
        {"HANNA", "acHREmployees", "EMPLOYEE_LASTNAME", "Booker", "Delete user?",
         "The record is in use: \"Tom Booker\".", "select count(*) from EMPLOYEE where EMPLOYEE_LASTNAME = 'Booker'"},
        {"HANNA", "acHREmployees", "EMPLOYEE_LASTNAME", "Nair", "Delete user?", "The employee is used in engagement",
         "select count(*) from EMPLOYEE where EMPLOYEE_LASTNAME = 'Nair'"},
        {"HANNA", "acHRJobPositions", "POSITION_NAME", "Audit assistant", "Delete record?",
         "The record is in use: \"Audit assistant\".",
         "select count(*) from HR_POSITIONS where POSITION_NAME = 'Audit assistant'"},
    };
    for (const HeldDelete& each : deletes) {
        SCOPED_TRACE(each.row);
        app.restart(each.login);
        // The program's own handler, which tells a refusal meant for the user in a plain message.
        TGlobalExceptionHandler handler;
        handler.Install();
        app.trigger(each.command);
        auto* window = dynamic_cast<TTemplateDBGridForm*>(TFormUtils::Forms().value(TFormUtils::Forms().size() - 1));
        ASSERT_TRUE(window);
        GridDriver list(window->dgMainGrid);
        list.select(each.column, each.row);
        ui.expectMessage(each.question, "Yes");
        ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), QString(each.message));
            if (QString(each.command) == "acHRJobPositions")
                UiDriver::screenshotInBothPalettes(box, "record_in_use_named");
            box.accept();
        });
        const bool rowByRow =
            QString(each.command) == "acTimesheetActivities" || QString(each.command) == "acHRJobPositions";
        const char* const deleteCommand = rowByRow ? "acDSDelete" : "acDelete";
        ui.trigger(*window, deleteCommand);
        ui.verify();
        EXPECT_NO_THROW(list.rowOf(each.column, each.row)) << "the list still shows it";
        EXPECT_EQ(db.scalar(each.stored), 1);
        // Nothing was written, so closing asks nothing.
        window->close();
        UiDriver::settle();
    }
}

// An office that a completed engagement names stays while the engagement stands: the organisation's window says which
// office, keeps it in its list and in the database, and has nothing of it to save.
TEST(RowsInUse, AnOfficeThatACompletedEngagementKeepsIsNamedAndStays)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    db.execute("update AUDIT_AUDITS set OFFICE_ID = :O, AUDIT_FINISHED = current_date where AUDIT_ID = :A",
               {{"O", firm.organisation.branch}, {"A", firm.engagement}});
    app.addUser("OLGA", {{"Organisation", aclWrite}});
    app.restart("OLGA");
    TGlobalExceptionHandler handler;
    handler.Install();
    ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& form) {
        ui.click(form, "Offices");
        GridDriver offices(form, "grOffices");
        offices.select("OFFICE_NAME", "Sofia branch");
        ui.expectMessage("Delete the office", "Yes");
        ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), QString("The record is in use: \"Sofia branch\"."));
            box.accept();
        });
        ui.trigger(form, "acOfficeDelete");
        ui.verify();
        EXPECT_NO_THROW(offices.rowOf("OFFICE_NAME", "Sofia branch")) << "the list still shows it";
        ui.click(form, "Cancel");
    });
    app.trigger("acNomOrganisations");
    ui.verify();
    EXPECT_EQ(db.scalar("select count(*) from ORGANISATION_OFFICES where OFFICE_NAME = 'Sofia branch'"), 1);
}

} // namespace
} // namespace quenley::test
