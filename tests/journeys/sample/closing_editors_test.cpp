/*
 * Opens one editor after another on the sample firm's data and checks when closing it asks to
 * apply the updates. Each editor is described by an Editor record of functions, and check runs
 * them all through the same passes: untouched, changes taken back, changes declined, and the first
 * change accepted. Results are read over a second connection, so what counts is what was committed
 * and not what the application shows. The accepted changes stay in the database for the checks
 * that follow, which is why each check reads its own starting state.
 */
#include "core/database/vel_dm.h"
#include "engagement/files/attachments_frame.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/questionnaires/questionnaire_edit.h"
#include "engagement/questionnaires/questionnaire_form.h"
#include "engagement/tickmarks/tickmark_edit_form.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "financials/materiality/materiality_form.h"
#include "financials/statements/final_edit_form.h"
#include "financials/statements/initial_edit_form.h"
#include "financials/statements/statement_form.h"
#include "financials/trial_balance/subsets_form.h"
#include "financials/trial_balance/tb_edit_form.h"
#include "financials/trial_balance/tb_import_form.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/view/grid_view.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "practice/crm/clients/client_form.h"
#include "practice/crm/organisation/office_form.h"
#include "practice/crm/organisation/organisation_form.h"
#include "practice/work/workflows/workflow_edit_form.h"
#include "practice/work/workflows/workflows_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QTabWidget>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using Work = std::function<void(TTemplateSavingWindow&)>;

/// An editor of something stored in the sample firm: how the user opens it, the changes he may make in it, and what
/// the database holds of the record.
struct Editor
{
    // Shown with each failure inside check, which is the same code for all editors and could not
    // otherwise tell which one failed.
    const char* Name;
    /// Opens the editor on the stored record and hands it to `work`, which closes it.
    std::function<void(const Work&)> Open;
    /// The first is a field changed and left, which Yes stores.
    std::vector<std::pair<const char*, Work>> Changes;
    // Must return at least one row, and must cover the fields that the changes touch: a change
    // stored in spite of No is noticed only if it shows here.
    std::function<QStringList()> Stored;
    /// Changes taken back before closing, which leave nothing to ask about.
    std::vector<std::pair<const char*, Work>> TakenBack = {};
};

/// Opens the editor of the grid's cell and types into it, as a user does who has not left the cell yet.
void TypeInCell(UiDriver& ui, QWidget& window, DataGrid& grid, int row, const QString& column, const QString& keys)
{
    // The click has to open the cell's editor as well as select the cell.
    GridDriver(grid).click(row, column);
    // Without an open editor the keys would go elsewhere, and the test would go on to examine a
    // change that was never made. Throwing ends it at the real cause.
    if (!grid.view().cellEditor().open())
        throw Error("The cell " + column + " takes no typing");
    // No Enter or Tab follows, so the text is still in the cell's editor when the window is
    // closed, and closing has to take it into account.
    ui.typeKeys(window, keys);
}

/// The sample firm, with Calder Mills' engagement open as the administrator who opened it works on it.
class ClosingEditors : public testing::Test
{
protected:
    // The application is built without being started and starts here with the sample. If the start
    // fails, the assertion leaves engagement null, and GoogleTest does not run the test's body
    // after a fatal failure in SetUp.
    void SetUp() override
    {
        ASSERT_TRUE(app.startWith({"--sample"}));
        engagement = &OpenEngagement(app, "Calder Mills Ltd");
    }

    // Makes an Editor's Open for a dialog that a command of the main window brings up. The handler
    // is queued before the trigger and holds `work` by reference, so the dialog has to be over by
    // the time the opener returns.
    template <class Window>
    std::function<void(const Work&)> command(const char* action)
    {
        return [this, action](const Work& work) {
            ui.expectDialog<Window>([&](Window& window) { work(window); });
            app.trigger(action);
        };
    }

    // The same for a command of another window. That window is held by reference and opened once
    // by the test, so it must stay open through the whole check, which triggers the command on it
    // several times.
    template <class Window>
    std::function<void(const Work&)> windowCommand(QWidget& owner, const char* action)
    {
        return [this, &owner, action](const Work& work) {
            ui.expectDialog<Window>([&](Window& window) { work(window); });
            ui.trigger(owner, action);
        };
    }

    /// What a second connection to the sample's database reads: the first column of each row.
    QStringList rows(const QString& select)
    {
        // The connection is made at the first query, when the application has started and its
        // options are known, and is then kept.
        if (!stored)
            stored = std::make_unique<Connection>(VelDM->cnVel.options());
        // A new transaction for each call, so that a read after closing an editor sees what has
        // been committed by then and not the state of an earlier read.
        Transaction read(*stored, Transaction::ReadOnly);
        QStringList found;
        // Only one column is read, which is why the queries join their fields into one text. In
        // SQL a null makes the whole joined text null, hence the coalesce around fields that may
        // be empty.
        for (const Value& value : read.column(SqlText::dynamic(select)))
            found << value.orElse("<null>").toString();
        return found;
    }

    /// Closes an editor as the user does, by its window's frame.
    static void close(TTemplateSavingWindow& window)
    {
        // A window may refuse to close, so its disappearance is checked too. The function takes
        // the window alone and can therefore serve as a `work` by itself, as in check's first
        // pass.
        window.close();
        EXPECT_FALSE(window.isVisible()) << "it stays open";
    }

    // An editor with four changes and three taken back, like the workflow's, is opened nine times:
    // once untouched, three times for those taken back, four times answering No and once answering
    // Yes. The Yes comes last because it alters the record that the other passes compare with.
    void check(const Editor& editor)
    {
        SCOPED_TRACE(editor.Name);
        const QStringList before = editor.Stored();
        // An empty result would equal another empty one, and the comparisons below would prove
        // nothing. The assertion leaves this check alone; the test goes on to the next editor.
        ASSERT_FALSE(before.isEmpty());
        {
            SCOPED_TRACE("opened and closed as it was");
            editor.Open(close);
            // Verified after each pass, under that pass's trace, so that a problem is reported
            // with the change that caused it and not with a later one.
            ui.verify();
        }
        for (const auto& [name, change] : editor.TakenBack) {
            SCOPED_TRACE(name);
            // No answer to a question is queued here, in contrast to the passes below: after a
            // change taken back the window has to close by itself.
            editor.Open([&](TTemplateSavingWindow& window) {
                change(window);
                close(window);
            });
            ui.verify();
            EXPECT_EQ(editor.Stored(), before);
        }
        for (const auto& [name, change] : editor.Changes) {
            SCOPED_TRACE(name);
            editor.Open([&](TTemplateSavingWindow& window) {
                change(window);
                // Queued after the change and right before closing, so that the answer is meant
                // for the question that closing asks.
                ui.expectMessage("Apply updates?", "No");
                close(window);
            });
            ui.verify();
            EXPECT_EQ(editor.Stored(), before) << "No stores nothing";
        }
        // Takes the first entry without looking, so Changes must not be empty. Only this one is
        // ever stored; the others are tried with No alone.
        SCOPED_TRACE(std::string(editor.Changes.front().first) + ", then Yes");
        editor.Open([&](TTemplateSavingWindow& window) {
            editor.Changes.front().second(window);
            ui.expectMessage("Apply updates?", "Yes");
            close(window);
        });
        ui.verify();
        // Holds only if the first change differs from what the sample or an earlier check has
        // stored, so its value has to be chosen with that in mind.
        EXPECT_NE(editor.Stored(), before) << "Yes stores it";
    }

    // Set by SetUp and used by the editors that are reached through one of the engagement's
    // papers.
    TAuditDataStepsForm* engagement = nullptr;
    TestApp app{TestApp::Embedded, TestApp::NotStarted};
    // Declared after the application, so it is destroyed before it: members go in the reverse of
    // their order, and the connection is closed while the application still exists.
    std::unique_ptr<Connection> stored;
    // Bound to a member of `app` and so declared after it; moved above, it would refer to an
    // object not yet constructed.
    UiDriver& ui = app.ui;
};

// An editor opened on a stored record and closed as it was closes without asking; a change, also one still in its
// cell, asks whether to apply the updates: No leaves the record as it was stored, Yes stores the change.
TEST_F(ClosingEditors, AskOnlyWhenSomethingChanged)
{
    // Has to live until the tickmark's check near the end, which attaches the file written into
    // it.
    const QTemporaryDir folder;
    const QString scan = folder.filePath("Delivery notes.txt");
    replaceFile(scan, "Signed delivery notes 20401 to 20417.");
    // Makes a change that types into one field. The inner function copies the two pointers, which
    // stay valid because the callers pass string literals.
    const auto typed = [this](const char* field, const char* text) {
        return [this, field, text](TTemplateSavingWindow& window) { ui.type(window, field, text); };
    };

    // The same kind of record is changed in three ways: a field of the form, a grid cell that was
    // left, and a grid cell still being typed in. Each reaches the window by a different path, so
    // one could be noticed while another is missed.
    check({"client data",
           command<TCRMContractorsFormContractor>("acAuditEditContractor"),
           {{"telephone", typed("CONTRACTOR_TEL", "+44 1422 555010")},
            {"a contact's phone, in the grid alone",
             [&](TTemplateSavingWindow& window) {
                 GridDriver(window, "tvEmployees").edit({{"EMPLOYEE_PHONE", "0161"}});
             }},
            {"a contact's phone still in its cell",
             [&](TTemplateSavingWindow& window) {
                 TypeInCell(ui, window, UiDriver::find<DataGrid>(window, "tvEmployees"), 0, "EMPLOYEE_PHONE", "0161");
             }}},
           [&] {
               // The left join keeps the client's row even without contacts. Telephone and
               // contact's phone stand in the same line, so one query serves all three changes.
               return rows("select C.CONTRACTOR_TEL || '|' || coalesce(E.EMPLOYEE_PHONE, '') from CRM_CONTRACTORS C "
                           "left join CRM_CONTRACTOR_EMPLOYEES E on E.CONTRACTOR_ID = C.CONTRACTOR_ID "
                           "where C.CONTRACTOR_NAME = 'Calder Mills Ltd' order by 1");
           }});

    check({"organisation data",
           command<TCRMOrganisationFormEdit>("acAuditEditOrganisation"),
           {{"representative", typed("ORGANIZATION_REPRESENTATIVE", "A. N. Other")}},
           [&] { return rows("select coalesce(ORGANIZATION_REPRESENTATIVE, '-') from ORGANISATIONS"); }});

    // An office of the firm is a named address, as a client's premise is.
    check({"office",
           [&](const Work& work) {
               // Two windows are nested: the office's editor opens from within the organisation's,
               // so its handler is queued inside the outer one.
               ui.expectDialog<TCRMOrganisationFormEdit>([&](TCRMOrganisationFormEdit& organisation) {
                   ui.click(organisation, "Offices");
                   GridDriver(organisation, "grOffices").select("OFFICE_NAME", "Sofia branch");
                   ui.expectDialog<TCRMOrganisationFormAddressOffice>(
                       [&](TCRMOrganisationFormAddressOffice& office) { work(office); });
                   ui.trigger(organisation, "acOfficeEdit");
                   // No answer is queued for the organisation's window, not even when the office
                   // was changed and saved. It has to close without a question, since nothing of
                   // its own was changed.
                   close(organisation);
               });
               app.trigger("acAuditEditOrganisation");
           },
           {{"contact person", typed("OFFICE_CONTACT_PERSON", "Mira Petrova")}},
           [&] {
               return rows("select OFFICE_NAME || '|' || coalesce(OFFICE_CONTACT_PERSON, '') from ORGANISATION_OFFICES"
                           " order by 1");
           }});

    check({"materiality",
           command<TAuditDataGlobalParametersMaterialityForm>("acAuditGlobalParametersMateriality"),
           {{"grounds", typed("CHOOSING_REASON", "Turnover is what the owners look at.")}},
           [&] { return rows("select coalesce(CHOOSING_REASON, '-') from AD_AUDIT_MATERIALITY"); }});

    // Opened once and left open, because the editor of the initial data and the import are both
    // started from it.
    auto& balance = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
    // The row is looked up in the window at hand, as each opening of the editor has a grid of its
    // own and a row number from an earlier one need not fit.
    const auto account = [](TTemplateSavingWindow& window, const char* code) {
        auto& editor = dynamic_cast<TTrialBalanceEditForm&>(window);
        return GridDriver(editor.dgTB).rowOf("ACCOUNT_SHIF", code);
    };
    // Shared by three checks, so it reads the accounts that any of them changes: 1230 for the
    // whole trial balance and the import, 1100 for the group. The report's id stands beside the
    // amount, so an amount stored under another report shows as well.
    const auto amounts = [&] {
        return rows("select C.ACCOUNT_SHIF || '|' || coalesce(T.KS_DT, 0) || '|' || T.REPORT_ID from AD_TB_START T "
                    "join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID "
                    "where C.ACCOUNT_SHIF in ('1230', '1100') order by 1");
    };
    check({"trial balance",
           windowCommand<TTrialBalanceEditForm>(balance, "acEditInitial"),
           {{"closing debit",
             [&](TTemplateSavingWindow& window) {
                 auto& editor = dynamic_cast<TTrialBalanceEditForm&>(window);
                 GridDriver(editor.dgTB).click(account(window, "1230"), "KS_DT");
                 GridDriver(editor.dgTB).type("KS_DT", "360");
             }},
            {"closing debit still in its cell",
             [&](TTemplateSavingWindow& window) {
                 TypeInCell(ui, window, dynamic_cast<TTrialBalanceEditForm&>(window).dgTB, account(window, "1230"),
                            "KS_DT", "370");
             }}},
           amounts});

    check({"a group's trial balance",
           [&](const Work& work) {
               ui.expectDialog<TTrialBalanceSubsetsForm>([&](TTrialBalanceSubsetsForm& groups) {
                   // The command below edits the current group, so the right one is made current
                   // first.
                   ASSERT_TRUE(groups.mtReports.locate("REPORT_NAME", "Balance sheet accounts"));
                   // Gives the window the chance to follow the move to the new group before the
                   // command is triggered.
                   UiDriver::settle();
                   ui.expectDialog<TTrialBalanceEditForm>([&](TTrialBalanceEditForm& editor) { work(editor); });
                   ui.trigger(groups, "acEditData");
                   // The editor is finished by now, and the window that led to it is closed here
                   // so that app.trigger below can return to the test.
                   ui.trigger(groups, "acCloseGroups");
               });
               app.trigger("acRDSubTrialBalance");
           },
           {{"closing debit",
             [&](TTemplateSavingWindow& window) {
                 auto& editor = dynamic_cast<TTrialBalanceEditForm&>(window);
                 GridDriver(editor.dgTB).click(account(window, "1100"), "KS_DT");
                 GridDriver(editor.dgTB).type("KS_DT", "48300");
             }},
            {"closing debit still in its cell",
             [&](TTemplateSavingWindow& window) {
                 TypeInCell(ui, window, dynamic_cast<TTrialBalanceEditForm&>(window).dgTB, account(window, "1100"),
                            "KS_DT", "48400");
             }}},
           amounts});

    // The import's window holds no stored record: it opens empty, and its rows and options are what it would save.
    check({"trial balance import",
           windowCommand<TTrialBalanceImportForm>(balance, "acImportInitial"),
           {{"a row",
             [&](TTemplateSavingWindow& window) {
                 // As the first change, this is the row that Yes imports. Account 1230 is one of
                 // those `amounts` reads, so the import shows there.
                 GridDriver(dynamic_cast<TTrialBalanceImportForm&>(window).dgTB)
                     .append({{"ACCOUNT_SHIF", "1230"}, {"ACCOUNT_NAME", "Petty cash"}, {"KS_DT", "999"}});
             }},
            {"an option alone", [&](TTemplateSavingWindow& window) { ui.check(window, "ADD_TO_EXISTING"); }},
            {"a code still in its cell",
             [&](TTemplateSavingWindow& window) {
                 // TypeInCell needs a row to click, and this grid is still empty. Focus and a
                 // current column are set instead, and the typing starts the first row.
                 DataGrid& grid = dynamic_cast<TTrialBalanceImportForm&>(window).dgTB;
                 grid.setFocus();
                 grid.setCurrentColumn(&grid.column("ACCOUNT_SHIF"));
                 ASSERT_TRUE(grid.view().cellEditor().open());
                 ui.typeKeys(window, "1230");
             }}},
           amounts,
           {{"an option ticked and back",
             [&](TTemplateSavingWindow& window) {
                 // The window is to compare the option with its state at opening; having been
                 // touched is not enough to make it ask.
                 ui.check(window, "ADD_TO_EXISTING");
                 ui.check(window, "ADD_TO_EXISTING", false);
             }},
            {"a row typed and deleted", [&](TTemplateSavingWindow& window) {
                 // After the removal there are no rows again, as when the window opened, so there
                 // is nothing to import and nothing to ask about.
                 auto& import = dynamic_cast<TTrialBalanceImportForm&>(window);
                 GridDriver(import.dgTB).append({{"ACCOUNT_SHIF", "1230"}});
                 import.mtTB.remove();
             }}}});

    auto& income = app.open<TAuditReportDataStatementForm>("acRDIncomeStatement");
    check({"the initial income statement's data",
           windowCommand<TAuditReportDataStatementEditInitial>(income, "acEditData"),
           {{"last year's turnover",
             [&](TTemplateSavingWindow& window) {
                 auto& editor = dynamic_cast<TAuditReportDataStatementEditInitial&>(window);
                 // The item is found by its code and its id then translated into a row of the
                 // sheet, so the test does not depend on where the line for R happens to stand.
                 ASSERT_TRUE(editor.qryStatement.locate("ITEM_SHIF", "R"));
                 const int row = editor.RowOf(editor.qryStatement["ITEM_ID"].toInt64());
                 // Sets the value in the sheet directly and not through keys, so this covers a
                 // change in the document and leaves out a cell still being typed in.
                 editor.Sheet().sheet(1).cell(row, TAuditReportDataStatementEditInitial::colPrevious).setValue(390);
             }}},
           [&] {
               return rows("select coalesce(CURRENT_VALUE, 0) || '|' || coalesce(PREVIOUS_VALUE, 0) "
                           "from AD_INCOMESTATEMENT_REPORT order by 1");
           }});

    check({"the final income statement's data",
           [&](const Work& work) {
               // The same command opens a different editor depending on the version shown, so the
               // second page is selected first. Nothing switches back, which is why the initial
               // statement's check has to come before this one.
               UiDriver::find<QTabWidget>(income, "lgVersions").setCurrentIndex(1);
               ui.expectDialog<TAuditReportDataStatementEdit>(
                   [&](TAuditReportDataStatementEdit& editor) { work(editor); });
               ui.trigger(income, "acEditData");
           },
           {{"last year's turnover",
             [&](TTemplateSavingWindow& window) {
                 // The value 391 differs from the 390 that the previous check stored. Both checks
                 // read the same table with the same query, so reusing a number could hide whether
                 // this one was saved.
                 GridDriver lines(dynamic_cast<TAuditReportDataStatementEdit&>(window).dgStatement);
                 lines.click(lines.rowOf("ITEM_SHIF", "R"), "PREVIOUS_VALUE");
                 lines.type("PREVIOUS_VALUE", "391");
             }},
            {"last year's turnover still in its cell",
             [&](TTemplateSavingWindow& window) {
                 DataGrid& grid = dynamic_cast<TAuditReportDataStatementEdit&>(window).dgStatement;
                 TypeInCell(ui, window, grid, GridDriver(grid).rowOf("ITEM_SHIF", "R"), "PREVIOUS_VALUE", "392");
             }}},
           [&] {
               return rows("select coalesce(CURRENT_VALUE, 0) || '|' || coalesce(PREVIOUS_VALUE, 0) "
                           "from AD_INCOMESTATEMENT_REPORT order by 1");
           }});

    check({"tickmark",
           [&](const Work& work) {
               ui.expectDialog<TAuditDataTickmarksForm>([&](TAuditDataTickmarksForm& window) {
                   // The edit command works on the selected tickmark, so the one with the symbol V
                   // is selected before the command is given.
                   GridDriver(window, "dgTickmarks").select("TICKMARK_SYMBOLS", "V");
                   ui.expectDialog<TAuditDataTickmarksEditForm>(
                       [&](TAuditDataTickmarksEditForm& editor) { work(editor); });
                   ui.trigger(window.fraTickmarks, "acEditTickmark");
                   ui.trigger(window, "acCloseTickmarks");
               });
               ui.trigger(FocusPaper(*engagement, "B.2", "B21"), "acItemTickmarks");
           },
           {{"text", typed("TICKMARK_TEXT", "Vouched to the delivery notes and the orders.")},
            {"a file attached",
             [&](TTemplateSavingWindow& window) {
                 UiDriver::find<QTabWidget>(window, "lgDetails").setCurrentIndex(1);
                 TAuditDataAttachmentsFrameTemplate* files = nullptr;
                 // Goes through all child widgets by their C++ type and keeps the first
                 // attachments frame; once one is found, the rest are passed over.
                 for (QWidget* child : window.findChildren<QWidget*>())
                     if (!files)
                         files = dynamic_cast<TAuditDataAttachmentsFrameTemplate*>(child);
                 ASSERT_TRUE(files);
                 // The chosen file has to be set before acFAddFile asks for it. The change runs
                 // once, with No, after which the tickmark must have as many files as before.
                 ui.expectFiles({scan});
                 ui.trigger(*files, "acFAddFile");
             }}},
           [&] {
               // The number of files is part of each line, because attaching one leaves the symbol
               // and the text as they were and would otherwise go unnoticed.
               return rows("select TICKMARK_SYMBOLS || '|' || TICKMARK_TEXT || '|' || (select count(*) from "
                           "AD_ATTACHMENT_FILES F where F.FOLDER_ID = T.FOLDER_ID) from AD_TICKMARKS T order by 1");
           }});

    check({"questionnaire",
           [&](const Work& work) {
               // The questionnaire is first opened for viewing and edited in a second window from
               // there. Once the editor is done, the outer window is closed by its own command.
               ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
                   ui.expectDialog<TAuditDataItemsQuestionnaireEdit>(
                       [&](TAuditDataItemsQuestionnaireEdit& editor) { work(editor); });
                   ui.trigger(form, "acEdit");
                   ui.trigger(form, "acClose");
               });
               ui.trigger(FocusPaper(*engagement, "A.1", "A11"), "acItemEdit");
           },
           {{"a comment",
             [&](TTemplateSavingWindow& window) {
                 // Any question already answered Yes will do, as the comment goes beside the
                 // answer. The sample must hold at least one such row.
                 GridDriver answers(dynamic_cast<TAuditDataItemsQuestionnaireEdit&>(window).tlQuestions);
                 answers.click(answers.rowOf("Answer", "Yes"), "Comment");
                 answers.type("Comment", "Seen at the meeting of 14 January.");
             }},
            {"an appraisal still in its cell",
             [&](TTemplateSavingWindow& window) {
                 auto& editor = dynamic_cast<TAuditDataItemsQuestionnaireEdit&>(window);
                 TypeInCell(ui, window, editor.tlQuestions, GridDriver(editor.tlQuestions).rowOf("Answer", "Yes"),
                            "Appraisal", "1");
             }}},
           [&] {
               // The answers are stored together in one column, so a change to a comment or an
               // appraisal alters this one value. Papers without answers are left out.
               return rows("select QUESTIONNAIRE_ANSWERS from AD_IT_QUESTIONNAIRE_DETAILS where QUESTIONNAIRE_ANSWERS "
                           "is not null");
           }});

    auto& workflows = app.open<TPMWorkflowsForm>("acPMWorkflowsEdit");
    GridDriver(workflows.dgMainGrid).select("GROUP_NAME", "<no group>");
    // The list of workflows follows the selected group with a delay. Until its query carries the
    // same GROUP_ID, the list may still be that of another group, and the selection below could
    // miss its row.
    ASSERT_TRUE(UiDriver::waitUntil(
        [&] { return workflows.fbqWorkflows.params()["GROUP_ID"] == workflows.ibdsMain["GROUP_ID"]; }));
    GridDriver(workflows.tvWorkflows).select("WORKFLOW_NAME", "New client take-on");
    check({"workflow",
           windowCommand<TPMWorkflowsEditForm>(workflows, "acEditWorkflow"),
           {{"description", typed("WORKFLOW_DESCRIPTION", "For every client we take on.")},
            {"obsolete ticked", [&](TTemplateSavingWindow& window) { ui.check(window, "WORKFLOW_OBSOLATE"); }},
            {"a task's title, in the grid alone",
             [&](TTemplateSavingWindow& window) {
                 GridDriver(dynamic_cast<TPMWorkflowsEditForm&>(window).tlTasks).edit({{"TASK_TITLE", "Meet them"}});
             }},
            {"a task's title still in its cell",
             [&](TTemplateSavingWindow& window) {
                 TypeInCell(ui, window, dynamic_cast<TPMWorkflowsEditForm&>(window).tlTasks, 0, "TASK_TITLE", "Meet");
             }}},
           [&] {
               // One line for each of the workflow's tasks, with the description and the obsolete
               // flag repeated in each, so a change to the workflow or to a task is seen. A
               // workflow without tasks would give no line and fail check's assertion.
               return rows("select W.WORKFLOW_DESCRIPTION || '|' || coalesce(W.WORKFLOW_OBSOLATE, 0) || '|' || "
                           "T.TASK_TITLE from PM_WORKFLOWS W join "
                           "PM_WORKFLOW_TASKS T on T.WORKFLOW_ID = W.WORKFLOW_ID where W.WORKFLOW_CODE = 'TAKEON' "
                           "order by 1");
           },
           {{"obsolete ticked and back",
             [&](TTemplateSavingWindow& window) {
                 ui.check(window, "WORKFLOW_OBSOLATE");
                 ui.check(window, "WORKFLOW_OBSOLATE", false);
             }},
            {"its description typed and typed back",
             [&](TTemplateSavingWindow& window) {
                 // The text is read from the window and not written out here, so what is typed
                 // back is exactly what was there, whatever the sample holds.
                 const QString description = UiDriver::text(window, "WORKFLOW_DESCRIPTION");
                 ui.type(window, "WORKFLOW_DESCRIPTION", "For every client we take on.");
                 ui.type(window, "WORKFLOW_DESCRIPTION", description);
             }},
            // The tasks' rows are written as each is posted, in the transaction that Save commits.
            {"a task's title typed and typed back, each posted", [&](TTemplateSavingWindow& window) {
                 GridDriver tasks(dynamic_cast<TPMWorkflowsEditForm&>(window).tlTasks);
                 tasks.click(0, "TASK_TITLE");
                 // Kept before the first edit overwrites it. Both edits are posted, so rows have
                 // been written by the time the window closes; with the old title back, it still
                 // has to close without asking.
                 const QString title = tasks.current("TASK_TITLE");
                 tasks.edit({{"TASK_TITLE", "Meet them"}});
                 tasks.edit({{"TASK_TITLE", title}});
             }}}});

    // The tour runs the dialog's commands before it closes it: those declined leave nothing to ask about either. Saved,
    // the engagement is loaded anew, so it comes last.
    check({"engagement",
           command<TAuditDataMethodsNewAuditForm>("acAuditEditCurrent"),
           {{"name", typed("AUDIT_NAME", "Calder Mills Ltd, year to 31 March")}},
           [&] {
               // The counts of contract parameters and team members are there for the declined
               // commands and the visited pages: if one of them added rows, the name alone would
               // not show it.
               return rows("select A.AUDIT_NAME || '|' || (select count(*) from AUDIT_CONTRACT_PARAMS P where "
                           "P.AUDIT_ID = A.AUDIT_ID) || '|' || (select count(*) from AUDIT_TEAMS T where "
                           "T.AUDIT_ID = A.AUDIT_ID) from AUDIT_AUDITS A order by 1");
           },
           {{"its commands declined", [&](TTemplateSavingWindow& window) {
                 // Each command gets its own No, queued just before it is triggered, so neither
                 // adds anyone to the team.
                 ui.expectMessage("Add all employees to the team?", "No");
                 ui.trigger(window, "acTeamMembersAddAll");
                 ui.expectMessage("Add all available employees to the team?", "No");
                 ui.trigger(window, "acTeamMembersAddAllAvailable");
                 // Showing a page may load its data; merely visiting it must not count as a
                 // change.
                 for (const char* pages : {"Team", "Contract parameters"})
                     ui.click(window, pages);
             }}}});
}

} // namespace
} // namespace quenley::test
