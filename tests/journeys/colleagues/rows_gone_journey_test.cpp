/*
 * Plays two tables of cases, one for each way a member can save or delete a record that went away
 * under an open window. A case restarts the application as its login, inserts its record by direct
 * SQL, opens a window on it, removes the record or the access by direct SQL again, and then
 * triggers the member's command with the expected message already queued. The first table adds a
 * query that must find nothing afterwards. All cases of a test share one database and the sample
 * firm, so they use separate names or tidy up behind them.
 */
#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/contractors.h"
#include "core/modules/engagement_manager.h"
#include "engagement/findings/finding_edit_form.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_grid_form.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/misstatements/errors_form.h"
#include "financials/misstatements/errors_frame.h"
#include "financials/sampling/samples_pane.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "platform/widgets/guard.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/crm/organisation/organisation_form.h"
#include "practice/crm/premises/premises_tab.h"
#include "practice/people/employees/employees_form.h"
#include "practice/timesheet/timesheet_edit_form.h"
#include "practice/work/tasks/task_objectives_form.h"
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_form.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_register_form.h"
#include "services/messaging/queue_window/mail_queue_frame.h"
#include "services/messaging/templates/templates_forms.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "support/grid/grid_driver.h"
#include "ui/templates/base/form_utils.h"
#include "util/templates/mustache_objects.h"

#include <gmock/gmock.h>

// Two members on one record of the sample firm's engagement, through the windows that save it: the colleague deletes
// the record, or takes away the member's access to it, while the member's window still shows it, and the member then
// saves or deletes it there. He is told that it is gone, nothing of his is stored, and the window keeps what he typed.
// He was told that another user had changed the same data at the same moment and to try again, which could never
// succeed; a paper's finding that was gone was refused as one he had no permission for; and a client that a colleague
// had deleted was taken off the list as deleted by him, with nothing said.

namespace quenley::test {
namespace {

// One text covers deletion and lost access, because the member is not told which of the two it
// was. Only the case in which the whole engagement is denied expects another.
const QString kGone = "The record has been deleted by another user, or is no longer available to you.";

class RowsGoneJourney : public testing::Test
{
protected:
    // The body runs after all members are initialised, so the application is already up when its
    // error handler is exchanged.
    RowsGoneJourney()
    {
        // The refusal reaches the user as the program tells it.
        TServerMessages::RegisterCoreExceptions();
        // setErrorHandler() returns the handler it replaces, which is kept for the destructor.
        // With the program's own handler in place, a refusal becomes a message that
        // ui.expectMessage() can catch.
        driver = setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
    }

    // Runs before the members are destroyed, so the application shuts down with the handler it had
    // at first.
    ~RowsGoneJourney() override { setErrorHandler(driver); }

    /// The member's command that saves or deletes the record, refused as `told`, by default as of a record gone.
    void refused(QWidget& window, const char* command, const QString& told = kGone)
    {
        // The message is queued first because it appears while the command is still running. The
        // check at the end reports a missing message at this step and not somewhere later in the
        // case.
        ui.expectMessage(told);
        ui.trigger(window, command);
        ui.verify();
    }

    /// Closes an editor whose save was refused, leaving its edits unsaved.
    void leave(QWidget& editor)
    {
        // That the question comes at all shows that the editor still holds the unsaved edits after
        // the refusal.
        ui.expectMessage("Apply updates?", "No");
        editor.close();
        ui.verify();
    }

    /// The colleague's statement, committed at once.
    void colleague(const QString& sql, const Params& params = {}) { db.execute(sql, params); }

    // Returns a new set each time, so callers can add their own parameters to it without affecting
    // one another.
    Params onEngagement() const { return {{"A", firm.engagement}}; }

    /// Takes from NAIR her access to the whole engagement, or to the one paper with that code, as its team leader
    /// does in the team's dialog.
    void denyNair(const QString& paper = {}, int level = 1)
    {
        // The default level denies access. The cases call this again with 3 once they are done, so
        // that a later case can open the engagement or the paper as NAIR.
        const Params params = Params(onEngagement()).set("E", firm.staff.assistant).set("L", level);
        // With no paper the level is set on the step that the engagement's own row names,
        // otherwise on the single paper found by its code. :P occurs only in the second statement
        // and is therefore added only there.
        if (paper.isEmpty())
            colleague("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), "
                      ":A, :E, :L, 1, 1)",
                      params);
        else
            colleague(
                "execute procedure SET_ACL_STEP_ITEM((select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
                "and ITEM_SHIF = :P), :A, :E, :L, 1)",
                Params(params).set("P", paper));
    }

    /// Adds the finding F9 on the paper B21, and opens it from the paper's findings as the member, who types a new
    /// title; `meanwhile` is the colleague's work before the member saves. The titles of F9 are then those `left`.
    void saveTheFinding(const std::function<void()>& meanwhile, const QStringList& left)
    {
        // Selecting from the paper's row supplies both of its keys, so the caller needs to know
        // only the code B21.
        colleague("insert into AD_DOCUMENT_ASCERTAINMENTS (AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE) "
                  "select AUDIT_ID, ITEM_ID, 'F9', 'Late deliveries' from AS_AUDIT_STEP_ITEMS "
                  "where AUDIT_ID = :A and ITEM_SHIF = 'B21'",
                  onEngagement());
        auto& engagement = OpenEngagement(app, "Calder Mills Ltd");
        // The handlers nest as the windows do: this one is queued now and runs when
        // acItemAscertainments opens the findings at the end, and it queues the edit dialog before
        // acEdit opens that.
        ui.expectDialog<TAuditDataAscertainmentsForm>([&](TAuditDataAscertainmentsForm& window) {
            GridDriver(window.fraAscertainments.dgAscertainments).select("ASCERTAINMENT_CODE", "F9");
            ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
                ui.type(dialog, "ASCERTAINMENT_TITLE", "Late deliveries in December");
                // The moment matters: the dialog has already loaded the finding, and the save has
                // not yet been sent. Earlier, the dialog would not open on the record; later,
                // there would be nothing to refuse.
                meanwhile();
                refused(dialog, "acSave");
                EXPECT_TRUE(dialog.isVisible());
                leave(dialog);
            });
            ui.trigger(window.fraAscertainments, "acEdit");
            ui.trigger(window, "acCloseFindings");
        });
        ui.trigger(FocusPaper(engagement, "B.2", "B21"), "acItemAscertainments");
        // Empty when the colleague deleted the finding, and the old title "Late deliveries" when
        // only the paper was denied. In neither case may the title typed by the member appear.
        EXPECT_EQ(db.rows("select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F9'"),
                  left);
        // Where the paper was merely denied, F9 is still there. Removing it keeps the next call
        // from finding two findings with that code.
        colleague("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F9'");
    }

    /// Adds the entry "Cut-off" with one line, in balance, to the paper B11, and opens it in its editor from the
    /// paper's adjustments as the member, who changes it there; `change` includes the colleague's work. Its save is
    /// refused as of a record gone, and the editor stays open with the change.
    void changeTheEntry(const std::function<void(TAdjustmentEditForm&)>& change)
    {
        const Params onPaper =
            Params(onEngagement())
                .set("I", db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                                    onEngagement()));
        // The procedure hands back the key of the new entry, which ties the line below to it and
        // finds the entry again for the clean-up, whatever its note is by then.
        const Value entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :I, 0, 0, 'Cut-off', null, "
                                      "null, 0, null)",
                                      onPaper);
        // The amount of 100 is also how a later case finds this line, through ENTRY_CB_DR.
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, (select first 1 ACCOUNT_ID from "
                   "AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by ACCOUNT_ID), 0, 0, 0, 0, 0, 100, 100)",
                   Params(onPaper).set("E", entry));
        auto& engagement = OpenEngagement(app, "Calder Mills Ltd");
        ui.expectDialog<TAuditDataErrorsForm>([&](TAuditDataErrorsForm& window) {
            GridDriver(window.fraErrors.dgAdjustments).select("ADJUSTMENT_NOTE", "Cut-off");
            ui.expectDialog<TAdjustmentEditForm>([&](TAdjustmentEditForm& dialog) {
                // The change includes the colleague's delete, so it has to run after the editor
                // has loaded the entry and before acSave.
                change(dialog);
                refused(dialog, "acSave");
                EXPECT_TRUE(dialog.isVisible());
                // No answer is queued here, unlike in leave(): cancelling drops the edits without
                // a question.
                ui.trigger(dialog, "acCancel");
            });
            ui.trigger(window.fraErrors, "acEditAdjustment");
            window.close();
        });
        ui.trigger(FocusPaper(engagement, "B.1", "B11"), "acItemErrors");
        // Where the colleague removed only the line, the entry itself is left over and goes here.
        // Where he removed the entry, this deletes nothing.
        db.execute("delete from AD_ADJUSTMENTS where ADJUSTMENT_ID = :E", {{"E", entry}});
    }

    // The order of the members counts: ui and db refer into app, and the sample firm is written
    // over a connection that exists only once app has started.
    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    // The firm's logins get their passwords from TestServer::passwordOf, since app.restart() is
    // later given nothing but the login.
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    ErrorHandler driver;
};

TEST_F(RowsGoneJourney, ARecordGoneOrNoLongerTheMembersIsToldAsGoneAndNothingIsStored)
{
    // The lambdas capture by reference and are run by the loop below, in this order and on one
    // database. What a case leaves behind is therefore seen by those after it.
    const struct
    {
        // Shown with every failure inside the case, through SCOPED_TRACE.
        const char* what;
        // OKAFOR acts where the record is deleted, NAIR where access is withdrawn, because
        // denyNair() works on her rights alone.
        const char* login;
        /// Opens the record's window as the member, lets the colleague act at the moment given, and saves.
        std::function<void()> work;
        /// Gives what the member typed wherever it was stored: nothing.
        QString stored;
    } cases[] = {
        {"a risk, deleted", "OKAFOR",
         [&] {
             colleague("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                       "values (:A, 'Going concern', 3, 3)",
                       onEngagement());
             OpenEngagement(app, "Calder Mills Ltd");
             auto& window = app.open<TAuditDataRiskRegisterForm>("acAuditRiskRegister");
             // acEdit opens the current row of the register, so the risk must be found first; if
             // it is not, the case ends here.
             ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Going concern"));
             ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
                 // The new name begins like the old one, so this case's query with "starting with"
                 // would find the risk under either: it may be neither renamed nor inserted again.
                 dialog.mtRisk.set("RISK_NAME", "Going concern doubted");
                 colleague("delete from AUDIT_RISK_REGISTER where RISK_NAME = 'Going concern'");
                 refused(dialog, "acSave");
                 EXPECT_TRUE(dialog.isVisible());
                 // The refused save must not reset the dialog, or the member would lose what he
                 // typed.
                 EXPECT_EQ(dialog.mtRisk["RISK_NAME"].toString(), "Going concern doubted");
                 ui.trigger(dialog, "acCancel");
             });
             ui.trigger(window, "acEdit");
             window.close();
         },
         "select RISK_NAME from AUDIT_RISK_REGISTER where RISK_NAME starting with 'Going concern'"},
        // Denied the whole engagement, she is told so, for a risk of it as for a key that no risk has.
        {"a risk, its engagement denied to her", "NAIR",
         [&] {
             colleague("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                       "values (:A, 'Stock obsolete', 3, 3)",
                       onEngagement());
             OpenEngagement(app, "Calder Mills Ltd");
             auto& window = app.open<TAuditDataRiskRegisterForm>("acAuditRiskRegister");
             ASSERT_TRUE(window.DM.qryRiskRegister.locate("RISK_NAME", "Stock obsolete"));
             ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
                 // The risk itself survives this case, so its query asks for exactly this new name
                 // and not for the common beginning.
                 dialog.mtRisk.set("RISK_NAME", "Stock obsolete in part");
                 denyNair();
                 refused(dialog, "acSave", "You don't have permission.");
                 EXPECT_EQ(dialog.mtRisk["RISK_NAME"].toString(), "Stock obsolete in part");
                 ui.trigger(dialog, "acCancel");
             });
             ui.trigger(window, "acEdit");
             window.close();
             // Gives her the engagement back; the second case under this login opens it again.
             denyNair({}, 3);
         },
         "select RISK_NAME from AUDIT_RISK_REGISTER where RISK_NAME = 'Stock obsolete in part'"},
        {"a control activity, deleted", "OKAFOR",
         [&] {
             colleague("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Aaa credit control')", onEngagement());
             OpenEngagement(app, "Calder Mills Ltd");
             auto& list = app.open<TAuditDataControlActionsForm>("acAuditControlActions");
             GridDriver(list.dgMainGrid).select("ACTION_NAME", "Aaa credit control");
             ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
                 // Posting changes only the editor's own data. The colleague's delete below still
                 // finds the record under its old name, and the database is first written to by
                 // acSave.
                 editor.qryControlActivity.edit();
                 editor.qryControlActivity.set("ACTION_NAME", "Aaa credit control, monthly");
                 editor.qryControlActivity.post();
                 colleague("delete from AUDIT_CONTROL_ACTIONS where ACTION_NAME = 'Aaa credit control'");
                 refused(editor, "acSave");
                 EXPECT_TRUE(editor.isVisible());
                 ui.trigger(editor, "acCancel");
             });
             ui.trigger(list, "acEditCA");
             list.close();
         },
         "select ACTION_NAME from AUDIT_CONTROL_ACTIONS where ACTION_NAME starting with 'Aaa credit control'"},
        {"a paper's finding, deleted", "OKAFOR",
         [&] {
             saveTheFinding(
                 [&] { colleague("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F9'"); }, {});
         },
         "select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F9'"},
        // Denied the paper, she may no longer see its findings: one of them is answered as one that is not there.
        {"a paper's finding, the paper denied to her", "NAIR",
         [&] {
             // The finding stays in the table with its old title, since only her view of it is
             // taken away. The paper is then opened to her again.
             saveTheFinding([&] { denyNair("B21"); }, {"Late deliveries"});
             denyNair("B21", 3);
         },
         "select ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_TITLE = 'Late deliveries in "
         "December'"},
        {"a paper's name in the engagement's grid, the paper deleted", "OKAFOR",
         [&] {
             OpenEngagement(app, "Calder Mills Ltd");
             // The grid is opened through the engagement and not by a menu action that returns its
             // window, so the form has to be looked up among the open ones.
             AuditApp->Audits().CurrentAudit()->EditAsGrid();
             auto* form = TFormUtils::FindForm<TAuditDataStepsGridForm>();
             ASSERT_NE(form, nullptr);
             GridDriver grid(form->Grid());
             // With this on, an edit in the grid is written without a save command.
             ui.trigger(*form, "acAutoEdit");
             grid.select("ITEM_SHIF", "C1");
             // C1 is a paper of the sample firm itself and is not put back, so no case after this
             // one can rely on it.
             colleague("delete from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C1'", onEngagement());
             // There is no command for refused() to trigger here: the write happens inside
             // grid.edit(), so the message must be queued before it.
             ui.expectMessage(kGone);
             grid.edit({{"ITEM_NAME", "Completion memorandum, signed"}});
             ui.verify();
             form->close();
         },
         "select ITEM_NAME from AS_AUDIT_STEP_ITEMS where ITEM_NAME = 'Completion memorandum, signed'"},
        {"a client, deleted, saved in its editor", "OKAFOR",
         [&] {
             colleague("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Ashby Joinery')");
             auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
             GridDriver(list.dgMainGrid).select("CONTRACTOR_NAME", "Ashby Joinery");
             ui.expectDialog<TCRMContractorsFormContractor>([&](TCRMContractorsFormContractor& editor) {
                 // The typed name stays in the editor until the save, so the delete on the next
                 // line goes by the old one.
                 ui.type(editor, "CONTRACTOR_NAME", "Ashby Joinery Ltd");
                 colleague("delete from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Ashby Joinery'");
                 refused(editor, "acSave");
                 EXPECT_TRUE(editor.isVisible());
                 leave(editor);
             });
             ui.trigger(list, "acEdit");
             list.close();
         },
         "select CONTRACTOR_NAME from CRM_CONTRACTORS where CONTRACTOR_NAME starting with 'Ashby'"},
        {"a client, deleted, deleted in the list", "OKAFOR",
         [&] {
             // Two clients are needed to show that the refusal stops the whole command: one is
             // removed by the colleague, the other must outlive the member's attempt to delete
             // both.
             colleague("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Bexley Bakers')");
             colleague("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Bexley Bakers Two')");
             auto& list = app.open<TCRMContractorsFormList>("acNomCustomers");
             GridDriver clients(list.dgMainGrid);
             clients.click(clients.rowOf("CONTRACTOR_NAME", "Bexley Bakers"));
             // A plain click selects one row; holding Control adds the second to it, so the
             // command acts on both.
             clients.click(clients.rowOf("CONTRACTOR_NAME", "Bexley Bakers Two"), {}, Qt::ControlModifier);
             colleague("delete from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Bexley Bakers'");
             // The confirmation is queued ahead of refused(), which queues the refusal, because
             // the messages come in that order.
             ui.expectMessage("Delete selected client(s)?", "Yes");
             refused(list, "acDelete");
             list.close();
         },
         // Nothing else changes: the other one chosen with it stays.
         "select CONTRACTOR_NAME from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Bexley Bakers'"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // A restart for each case logs on as its member and starts him with no windows from the
        // case before.
        app.restart(test.login);
        test.work();
        // Expectations still open are reported here, under the name of the case that queued them.
        ui.verify();
        EXPECT_THAT(db.rows(test.stored), testing::IsEmpty());
    }
    // The query of a case can only say what must be absent. That the second client is still
    // present has to be checked separately.
    EXPECT_EQ(db.rows("select CONTRACTOR_NAME from CRM_CONTRACTORS where CONTRACTOR_NAME = 'Bexley Bakers Two'"),
              QStringList{"Bexley Bakers Two"});
}

// The same of a delete: the member deletes a record that the colleague deleted meanwhile, and is told that it is gone,
// where the window had passed over it without a word and taken it off as deleted by him. CLERK keeps the firm's staff,
// offices and lists, his time and his mail; the message that he deletes from his queue was sent meanwhile.
TEST_F(RowsGoneJourney, ADeleteOfARecordGoneMeanwhileIsToldAsGone)
{
    // Write level in every area whose window he uses below, so that a refusal cannot come from a
    // missing permission. His key is kept because the queued message and the time record must
    // belong to him.
    const qint64 clerk = app.addUser("CLERK", {{"HR", aclWrite},
                                               {"Messaging", aclWrite},
                                               {"Nomenclatures", aclWrite},
                                               {"Contractors", aclWrite},
                                               {"Organisation", aclWrite},
                                               {"Timesheet", aclWrite}});
    // No query goes with these cases: the record is away before the member acts, so what counts is
    // the message he gets and, in some, what the window shows afterwards.
    const struct
    {
        const char* what;
        const char* login;
        std::function<void()> work;
    } cases[] = {
        {"an employee, in the staff list", "CLERK",
         [&] {
             colleague("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values ('Tess', 'Temple')");
             auto& list = app.open<THREmployeesFormEdit>("acHREmployees");
             GridDriver(list.dgMainGrid).select("EMPLOYEE_LASTNAME", "Temple");
             // The list has already loaded the row and goes on showing it, so the member can still
             // select and delete it.
             colleague("delete from EMPLOYEE where EMPLOYEE_LASTNAME = 'Temple'");
             ui.expectMessage("Delete user?", "Yes");
             refused(list, "acDelete");
             list.close();
         }},
        {"an office of the firm, in the organisation's window", "CLERK",
         [&] {
             colleague("insert into VIEW_ORGANISATION_OFFICES (OFFICE_NAME) values ('Leeds annex')");
             // This window runs as a dialog: its handler must be queued before the action at the
             // end of the case opens it. The lists in other cases are returned by app.open() and
             // used directly.
             ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& form) {
                 ui.click(form, "Offices");
                 GridDriver(form, "grOffices").select("OFFICE_NAME", "Leeds annex");
                 colleague("delete from ORGANISATION_OFFICES where OFFICE_NAME = 'Leeds annex'");
                 ui.expectMessage("Delete the office", "Yes");
                 refused(form, "acOfficeDelete");
                 ui.click(form, "Cancel");
             });
             app.trigger("acNomOrganisations");
         }},
        {"a message template, in the templates' list", "CLERK",
         [&] {
             colleague("insert into MESSAGE_TEMPLATES (TEMPLATE_NAME, TEMPLATE_BODY, TEMPLATE_CLASS) "
                       "values ('Reminder', 'Please send the papers.', 'Report')");
             // Declared before the list, which gets a pointer to it, so that it is destroyed after
             // the list.
             TMustacheObjectList objects;
             TInstance<TVelMessagingTemplatesFormList> list("Report", &objects, true);
             ui.show(list);
             GridDriver(list.grTemplates).select("TEMPLATE_NAME", "Reminder");
             colleague("delete from MESSAGE_TEMPLATES where TEMPLATE_NAME = 'Reminder'");
             ui.expectMessage("Delete record?", "Yes");
             refused(list, "acDelete");
         }},
        {"a queued message, sent meanwhile, in the queue", "CLERK",
         [&] {
             colleague("insert into MESSAGE_EMAIL_QUEUE (EMPLOYEE_ID, EMAIL_SUBJECT, EMAIL_TO, EMAIL_ERROR) "
                       "values (:E, 'Letter of representation', 'accounts@caldermills.example', 'Refused')",
                       {{"E", clerk}});
             app.trigger("acMessagingShowQueue");
             const QList<TVelMessagingMailQueueFrame*> windows = UiDriver::windows<TVelMessagingMailQueueFrame>();
             // A fatal check, since front() on an empty list would be undefined behaviour.
             ASSERT_EQ(windows.size(), 1);
             TVelMessagingMailQueueFrame& queue = *windows.front();
             // The row count before the delete makes the zero expected afterwards meaningful.
             ASSERT_EQ(queue.RowCount(), 1);
             queue.SetCurrentRow(0);
             colleague("delete from MESSAGE_EMAIL_QUEUE where EMAIL_SUBJECT = 'Letter of representation'");
             ui.expectMessage("Delete record?", "Yes");
             // Two messages follow each other, first the confirmation and then the refusal, both
             // raised by the one call below.
             ui.expectMessage(kGone);
             // The frame's method is called directly and not through an action, so guard() is
             // needed to pass a thrown refusal to the error handler set in the constructor.
             guard([&] { queue.DeleteCurrent(); });
             ui.verify();
             EXPECT_EQ(queue.RowCount(), 0) << "the queue is read again";
             queue.window()->close();
         }},
        {"a premise of a client, in its premises", "OKAFOR",
         [&] {
             colleague("insert into VIEW_CRM_CONTRACTOR_OFFICES (CONTRACTOR_ID, OFFICE_NAME) values (:C, 'Depot')",
                       {{"C", firm.client}});
             ui.expectDialog<TCRMContractorsFormOffices>([&](TCRMContractorsFormOffices& form) {
                 GridDriver(form.FOffices.FDataModule.View).select("OFFICE_NAME", "Depot");
                 colleague("delete from CRM_CONTRACTOR_OFFICES where OFFICE_NAME = 'Depot'");
                 ui.expectMessage("Delete record?", "Yes");
                 refused(form, "acOfficeDelete");
                 ui.trigger(form, "acClose");
             });
             // The premises are opened by the client's key through the service. The dialog does
             // its work inside this call, so its handler is queued beforehand.
             AuditApp->Get<ICRMContractorDetails>().ShowContractorOffices(firm.client);
         }},
        {"a task objective, in the objectives' list", "CLERK",
         [&] {
             colleague("insert into PM_TASK_OBJECTIVES (OBJECTIVE_NAME) values ('Agree a meeting')");
             auto& list = app.open<TPMTasksObjectivesEdit>("acTaskActivityObjectives");
             GridDriver(list.dgMainGrid).select("OBJECTIVE_NAME", "Agree a meeting");
             colleague("delete from PM_TASK_OBJECTIVES where OBJECTIVE_NAME = 'Agree a meeting'");
             ui.expectMessage("Delete record?", "Yes");
             refused(list, "acDSDelete");
             list.close();
         }},
        {"a time record, in the day's timesheet", "CLERK",
         [&] {
             // Any activity will do, and the one with the lowest key is the same on each run.
             const Value activity = db.scalar("select first 1 ACTIVITY_ID from TIMESHEET_ACTIVITIES order by 1");
             // The date is the server's current_date, so that the record falls on the day whose
             // sheet is opened below. Its key is returned for the colleague's delete.
             const Value record =
                 db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, DURATION_TIME, BILLING_TIME, "
                           "CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION) values (:E, current_date, 60, 60, :C, :T, "
                           "'Stock count') returning RECORD_ID",
                           {{"E", clerk}, {"C", firm.client}, {"T", activity}});
             app.trigger("acTimesheetCurrentDaySheet");
             const QList<TAuditTimesheetFormEdit*> days = UiDriver::windows<TAuditTimesheetFormEdit>();
             ASSERT_EQ(days.size(), 1);
             TAuditTimesheetFormEdit& day = *days.front();
             GridDriver(day.dgMainGrid).select("WORK_DESCRIPTION", "Stock count");
             colleague("delete from TIMESHEET_WORKRECORDS where RECORD_ID = :R", {{"R", record}});
             ui.expectMessage("Delete record?", "Yes");
             refused(day, "acDSDelete");
             day.close();
         }},
        {"a sample, in the journal's samples", "OKAFOR",
         [&] {
             colleague("insert into AD_SAMPLES (AUDIT_ID, SAMPLE_NAME, SAMPLE_TYPE, BUILDIN_TABLE) "
                       "values (:A, 'Year end', 'TManualSample', 'AD_DOC_DIARY')",
                       onEngagement());
             OpenEngagement(app, "Calder Mills Ltd");
             auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
             ui.trigger(journal, "acSamples");
             // The samples pane is there only after acSamples, and the reference on the next line
             // reaches into it.
             ASSERT_TRUE(journal.Samples());
             DataSet& samples = journal.Samples()->Frame().mtSamples;
             ASSERT_TRUE(samples.locate("SAMPLE_NAME", "Year end"));
             colleague("delete from AD_SAMPLES where SAMPLE_NAME = 'Year end'");
             ui.expectMessage(kGone);
             // Removing the row from the pane's data is what sends the delete. When that is
             // refused the row must stay, whereas the mail queue above is read again and loses it.
             guard([&] { samples.remove(); });
             ui.verify();
             EXPECT_TRUE(samples.locate("SAMPLE_NAME", "Year end")) << "the sample stays shown";
             journal.close();
         }},
        {"a paper's finding, in the paper's findings", "OKAFOR",
         [&] {
             // This finding has the code F8, and here the member deletes it from the list without
             // opening an editor, unlike in saveTheFinding().
             colleague("insert into AD_DOCUMENT_ASCERTAINMENTS (AUDIT_ID, ITEM_ID, ASCERTAINMENT_CODE, "
                       "ASCERTAINMENT_TITLE) select AUDIT_ID, ITEM_ID, 'F8', 'Unrecorded liabilities' from "
                       "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B21'",
                       onEngagement());
             auto& engagement = OpenEngagement(app, "Calder Mills Ltd");
             ui.expectDialog<TAuditDataAscertainmentsForm>([&](TAuditDataAscertainmentsForm& window) {
                 GridDriver(window.fraAscertainments.dgAscertainments).select("ASCERTAINMENT_CODE", "F8");
                 colleague("delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_CODE = 'F8'");
                 ui.expectMessage("Delete selected finding?", "Yes");
                 refused(window.fraAscertainments, "acDelete");
                 ui.trigger(window, "acCloseFindings");
             });
             ui.trigger(FocusPaper(engagement, "B.2", "B21"), "acItemAscertainments");
         }},
        {"a paper's misstatement, in the paper's adjustments", "OKAFOR",
         [&] {
             colleague("insert into AD_ACCOUNTITEM_ERRORS (ITEM_ID, AUDIT_ID, ERROR_VALUE, ERROR_NOTE) "
                       "select ITEM_ID, AUDIT_ID, 60, 'Stock cut-off' from AS_AUDIT_STEP_ITEMS "
                       "where AUDIT_ID = :A and ITEM_SHIF = 'B11'",
                       onEngagement());
             auto& engagement = OpenEngagement(app, "Calder Mills Ltd");
             ui.expectDialog<TAuditDataErrorsForm>([&](TAuditDataErrorsForm& window) {
                 // The driver is kept in a variable because the delete command belongs to the
                 // grid, reached as *errors, and not to the frame around it.
                 GridDriver errors(window.fraErrors.dgAIErrors);
                 errors.select("ERROR_NOTE", "Stock cut-off");
                 colleague("delete from AD_ACCOUNTITEM_ERRORS where ERROR_NOTE = 'Stock cut-off'");
                 ui.expectMessage("Delete record?", "Yes");
                 refused(*errors, "acGridDelete");
                 window.close();
             });
             ui.trigger(FocusPaper(engagement, "B.1", "B11"), "acItemErrors");
         }},
        // The entry's own save, once a colleague deleted it, was refused as one he had no permission for.
        {"an adjusting entry, deleted, saved in its editor", "OKAFOR",
         [&] {
             changeTheEntry([&](TAdjustmentEditForm& dialog) {
                 dialog.mtAdjustment.edit();
                 dialog.mtAdjustment.set("ADJUSTMENT_NOTE", "Cut-off, agreed");
                 dialog.mtAdjustment.post();
                 // The old note still matches, since the post() above reached only the editor's
                 // data. The save then meets an entry that is no longer there.
                 colleague("delete from AD_ADJUSTMENTS where ADJUSTMENT_NOTE = 'Cut-off'");
             });
         }},
        {"a line of an adjusting entry, deleted in its editor", "OKAFOR",
         [&] {
             // Here the entry itself remains and only its line is deleted, so the refusal must
             // come from the line's delete and not from the entry's save.
             changeTheEntry([&](TAdjustmentEditForm& dialog) {
                 ASSERT_TRUE(dialog.mtAdjustmentEntries.locate("ENTRY_CB_DR", Decimal(100)));
                 colleague("delete from AD_ADJUSTMENT_ENTRIES where ENTRY_CB_DR = 100");
                 // Takes the line out of the editor without any message. The delete reaches the
                 // server with the save that changeTheEntry() triggers next, and is refused there.
                 dialog.mtAdjustmentEntries.remove();
             });
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // As each case logs on anew, CLERK and OKAFOR can alternate in any order.
        app.restart(test.login);
        test.work();
        ui.verify();
    }
}

} // namespace
} // namespace quenley::test
