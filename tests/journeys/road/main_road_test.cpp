/*
 * Drives the application's windows through one long journey on a database that starts empty, and
 * checks the outcome by reading the tables directly. Helpers that work in a dialog queue its
 * handler first and then trigger the command that opens it, so their last trigger starts what is
 * written above it. The test restarts the application under one login after another, and each
 * phase builds on rows stored by an earlier one. recordOf turns the finished engagement into lines
 * of text, which are compared with the expected ones and then with those of the restored copy.
 */
#include "app/sample/sample_file.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/files/attachments_form.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/views/files_frame.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/steps_form.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "practice/people/employees/employees_form.h"
#include "support/app/engagement_window.h"
#include "support/app/firm_steps.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"
#include "ui/dialogs/edit_text_dialog.h"
#include "ui/editors/office/spreadsheet_editor.h"
#include "util/procs/compression.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

// Typed as the name of the new engagement and used afterwards to find it again, both through
// OpenEngagement and in SQL. The check of the printed summary spells the same text out, so the two
// must change together.
const char* const kEngagement = "Calder Mills Ltd, year ended 31 December 2025";

/// A firm starts on an empty database on its server: the administrator enters the firm, its staff and a client and
/// imports the firm's methodology; the staff then work an engagement through to its end under their own logins; and
/// the database is backed up and restored with all of it. Every step goes through the windows.
class MainRoad : public FirmOnServer
{
protected:
    /// The manager opens the year's engagement on the firm's methodology, with the partner and the assistant.
    void createEngagement()
    {
        auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
        GridDriver(all, "grContractors").select("CONTRACTOR_NAME", "Calder Mills Ltd");
        // The handler is queued before acNewAudit is triggered below, because that trigger is what
        // brings the dialog up.
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            ui.type(dialog, "AUDIT_NAME", kEngagement);
            ui.type(dialog, "AUDIT_PERIOD", "2025");
            ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
            ui.type(dialog, "AUDIT_TEAM_LEADER", "Daniel Okafor");
            ui.click(dialog, "Team");
            ui.type(dialog, "AUDIT_MANAGER", "Daniel Okafor");
            ui.type(dialog, "AUDIT_PARTNER", "Margaret Harlow");
            // The answer has to be waiting before the command asks. Only the manager and the
            // partner are entered in fields of their own; the assistant joins the team through
            // this Yes, and the printed summary is later expected to name her.
            ui.expectMessage("Add all employees to the team?", "Yes");
            ui.trigger(dialog, "acTeamMembersAddAll");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(all, "acNewAudit");
        all.close();
    }

    TAuditDataStepsForm& openEngagement() { return OpenEngagement(app, "Calder Mills Ltd", kEngagement); }

    // Callers trigger the paper's own commands on the frame this returns: editing, attachments,
    // completion and check. They ask for the frame anew each time instead of keeping it.
    TAuditDataFrameItems& focus(TAuditDataStepsForm& form, const QString& section, const QString& code)
    {
        return FocusPaper(form, section, code);
    }

    /// The assistant answers the acceptance checklist, with a note on one answer.
    void answerChecklist(TAuditDataStepsForm& form)
    {
        ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
            GridDriver questions(window.tlQuestions);
            // Each question is found by a fragment of its text, and the answer is the name of the
            // column that is double-clicked. Six are answered, but the expected record lists five:
            // the one answered NA is left out by recordOf's filter on ITEM_VALUE.
            for (const auto& [question, answer] : {std::pair{"independent of the client", "Yes"},
                                                   {"below 10% of the firm's income", "Yes"},
                                                   {"agreed with the directors", "Yes"},
                                                   {"doubt the integrity", "No"},
                                                   {"professional clearance letter", "NA"},
                                                   {"experience of the client's industry", "Yes"}})
                questions.doubleClick(QuestionRow(window, question), answer);
            // The loop ends on the question about the client's industry, so the fee question is
            // made current again before the memo is edited. Otherwise the note would not belong to
            // the question that the expected record shows it under.
            questions.click(QuestionRow(window, "agreed with the directors"));
            ui.expectDialog<TVelDialogEditText>([&](QWidget& editor) {
                ui.type(editor, "meContent", kFeeNote);
                ui.trigger(editor, "acSave");
            });
            ui.trigger(*window.fraIQMemo, "acEdit");
            ui.trigger(window, "acClose");
        });
        ui.trigger(focus(form, "A", "A1"), "acItemEdit");
    }

    /// She fills in the first customer of the ageing analysis, whose totals the workbook's formulas give.
    void fillWorkbook(TAuditDataStepsForm& form)
    {
        ui.expectDialog<TVelEditorSpreadsheetForm>([&](TVelEditorSpreadsheetForm& window) {
            window.Editor().setFocus();
            // A cast to a reference throws std::bad_cast if the editor holds another kind of
            // document, so the helper stops here and does not type into something it cannot read
            // back.
            auto& workbook = dynamic_cast<Workbook&>(window.Editor().document());
            // The office takes each key in its own time.
            for (const char* key : {"Ctrl+Home", "Down", "Down", "Down", "Down"}) {
                // Ctrl+Home goes to row 1 and the four Downs to row 5, the row whose cells are
                // read below and again from the restored database.
                ui.press(window, key);
                // The condition is never true, so this is a plain pause up to the limit of 300
                // after each key, during which the office can take it in.
                ui.waitUntil([] { return false; }, 300);
            }
            // The tabs spread the entry over columns 1 to 3 of row 5, and the closing return
            // enters the last amount. Column 7 is not typed: the formula there must give 18400 +
            // 6250 = 24650.
            ui.typeKeys(window, "Aire Valley Textiles\t18400\t6250\r");
            // Used for the failure message alone: the 42 cells of the first six rows and seven
            // columns, so that a wrong total shows where the keys really went.
            const auto shown = [&] {
                QStringList cells;
                for (int row = 1; row <= 6; ++row)
                    for (int column = 1; column <= 7; ++column)
                        cells << workbook.sheet(1).cell(row, column).value().toString();
                return cells.join('|');
            };
            // The total appears some time after the keys, so it is waited for before saving; a
            // save made earlier could store the workbook without it. As an EXPECT, a failure still
            // lets the window be saved.
            EXPECT_TRUE(ui.waitUntil([&] { return workbook.sheet(1).cell(5, 7).value() == 24650; }))
                << shown().toStdString();
            ui.trigger(window, "acSave");
        });
        ui.trigger(focus(form, "B.2", "B22"), "acItemEdit");
    }

    // Writes the confirmation to a file in the temporary folder and attaches it to paper B11. The
    // file's name and bytes are both looked for again in the restored database.
    void attachConfirmation(TAuditDataStepsForm& form)
    {
        const QString scan = folder.filePath("Bank confirmation.txt");
        replaceFile(scan, kConfirmation);
        ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& window) {
            // Names the file that the chooser is to return; this must be set before acFAddFile
            // asks for one.
            ui.expectFiles({scan});
            ui.trigger(window.Frame(), "acFAddFile");
            ui.trigger(window, "acClose");
        });
        ui.trigger(focus(form, "B.1", "B11"), "acItemAttachments");
    }

    /// What the engagement holds, by the codes and names of what it names, so that two databases compare.
    static QStringList recordOf(Connection& connection, qint64 audit)
    {
        // Gives one line for each row, with the columns joined by a bar and a null shown as a
        // dash. The audit's id is bound as A for each query, so each text passed in has to use :A.
        const auto rows = [&](const QString& sql) {
            QStringList lines;
            for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql), {{"A", audit}})) {
                QStringList values;
                for (int i = 0; i < std::ssize(row.columns()); ++i)
                    values << row[i].orElse("-").toString();
                lines << values.join('|');
            }
            return lines;
        };
        // This is the parameter's placeholder and not the id itself; the id is bound when the
        // query runs.
        const QString engagement = ":A";
        // With the arguments C and COMPLETED_BY it becomes "left join EMPLOYEE C on C.EMPLOYEE_ID
        // = D.COMPLETED_BY". As a left join it keeps a completed paper that lacks one of its
        // signatures and shows a dash for the name.
        const QString byName = " left join EMPLOYEE %1 on %1.EMPLOYEE_ID = D.%2";
        // The parts follow in a fixed order that the expected list repeats: the engagement with
        // its successor, the answers, the sign-offs, the attachments. The first is an inner join
        // to the audit that names this one as its previous, so without a next year's engagement
        // its line is missing altogether.
        return rows("select A.AUDIT_STAGE, iif(A.AUDIT_FINISHED is null, 'open', 'finished'), N.AUDIT_PERIOD, "
                    "N.AUDIT_STAGE from AUDIT_AUDITS A join AUDIT_AUDITS N on N.AUDIT_PREVIOUS_ID = A.AUDIT_ID "
                    "where A.AUDIT_ID = " +
                    engagement) +
               rows("select Q.ITEM_NAME, D.ITEM_VALUE, coalesce(D.ITEM_NOTE, '') from AD_IT_CHECKLIST_ITEMS D "
                    "join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID "
                    "where D.AUDIT_ID = " +
                    engagement +
                    " and (D.ITEM_VALUE <> -1 or D.ITEM_NOTE is not null) "
                    "order by Q.ITEM_NAME") +
               rows(
                   "select I.ITEM_SHIF, C.EMPLOYEE_LASTNAME, K.EMPLOYEE_LASTNAME, M.EMPLOYEE_LASTNAME, "
                   "P.EMPLOYEE_LASTNAME from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID "
                   "and I.AUDIT_ID = D.AUDIT_ID" +
                   byName.arg("C", "COMPLETED_BY") + byName.arg("K", "CHECKED_BY") +
                   byName.arg("M", "CHECKED_BY_MANAGER_BY") + byName.arg("P", "CHECKED_BY_PARTNER_BY") +
                   " where D.AUDIT_ID = " + engagement + " and D.COMPLETED = 1 order by 1") +
               rows("select F.FILE_NAME, I.ITEM_SHIF from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on "
                    "D.FOLDER_ID = F.FOLDER_ID join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and "
                    "I.AUDIT_ID = D.AUDIT_ID where D.AUDIT_ID = " +
                    engagement);
    }

    // The contents are stored compressed, so they are unpacked before anyone compares them. A null
    // gives an empty array, which then fails the comparison with the expected contents.
    static QByteArray storedBytes(Connection& connection, const QString& sql, qint64 audit)
    {
        const Value data = connection.defaultTransaction().scalar(SqlText::dynamic(sql), {{"A", audit}});
        return data.isNull() ? QByteArray() : DecompressStream(data.toBytes());
    }

    static constexpr char kFeeNote[] = "Fee of 14,500 pounds agreed with Helen Royd on 9 January.";
    static constexpr char kConfirmation[] = "Northern Bank plc confirms a balance of 48,213.55 pounds at 31.12.2025.";
};

// The phases cannot be reordered, since each uses what was stored before it. ASSERT is kept for
// the two results on which the rest depends, the engagement's id and the switch to the restored
// database; the other checks let the journey go on and report what else differs.
TEST_F(MainRoad, AFirmWorksAnEngagementFromAnEmptyDatabaseToItsRestoredBackup)
{
    steps.enterOrganisation("Harlow & Finch");
    auto& staff = app.open<THREmployeesFormEdit>("acHREmployees");
    for (const Auditor& auditor : {kPartner, kManager, kAssistant})
        steps.employ(staff, auditor);
    // An account belongs to an employee, so all three are employed first. Three people with three
    // rights each make the nine rows expected below.
    for (const Auditor& auditor : {kPartner, kManager, kAssistant})
        steps.giveAccount(staff, auditor, {"Audits", "AuditEdit", "Contractors"});
    staff.close();
    steps.addClient("Calder Mills Ltd", "GB193847562");
    steps.importMethodology(package);

    EXPECT_EQ(db.rows("select ORGANISATION_NAME from ORGANISATIONS where DEFAULT_RECORD = 1"),
              QStringList{"Harlow & Finch"});
    // Each line joins the account, the surname, the right and its type, so the right AuditEdit of
    // type W reads "AuditEditW". The account is trimmed so that padding does not enter the
    // comparison.
    EXPECT_EQ(db.rows("select trim(A.EMPLOYEE_ACCOUNT) || ' ' || E.EMPLOYEE_LASTNAME || ' ' || U.ACL_SHIF || "
                      "U.USERACL_TYPE from EMPLOYEE_ACCOUNTS A join EMPLOYEE E on E.EMPLOYEE_ID = A.EMPLOYEE_ID "
                      "join ACL_USERS U on U.EMPLOYEE_ID = E.EMPLOYEE_ID order by 1"),
              QStringList({"HARLOW Harlow AuditEditW", "HARLOW Harlow AuditsW", "HARLOW Harlow ContractorsW",
                           "NAIR Nair AuditEditW", "NAIR Nair AuditsW", "NAIR Nair ContractorsW",
                           "OKAFOR Okafor AuditEditW", "OKAFOR Okafor AuditsW", "OKAFOR Okafor ContractorsW"}));
    // The methodology arrives with its papers' contents and its reference lists.
    EXPECT_EQ(db.rows("select (select count(*) from AUDIT_STEP_ITEMS) || ' ' || (select count(*) from "
                      "IT_CHECKLIST_ITEMS) || ' ' || (select count(*) from IT_PROGRAM_ITEMS) || ' ' || (select "
                      "count(*) from IT_QUESTIONNAIRE_DETAILS where QUESTIONNAIRE_DATA is not null) || ' ' || (select "
                      "count(*) from IT_SPREADSHEET_DETAILS where SPREADSHEET_DATA is not null) || ' ' || (select "
                      "count(*) from AUDIT_ACCOUNTCHART) || ' ' || (select count(*) from AUDIT_SCHEDULE_TASK) || ' ' "
                      "|| (select count(*) from METHOD_RISK_REGISTER) || ' ' || (select count(*) from "
                      "METHOD_CONTROL_ACTIONS) from RDB$DATABASE"),
              QStringList{"10 17 10 1 1 10 4 2 2"});

    app.restart(kManager.login);
    createEngagement();
    // The windows find the engagement by its name, but the queries below need its id. It stays the
    // same for the rest of the test, in the restored copy too.
    const qint64 audit =
        db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_NAME = :N", {{"N", kEngagement}}).toInt64();
    ASSERT_GT(audit, 0);
    steps.grantAccess(openEngagement(), {kPartner, kAssistant});
    // Taking both the lowest and the highest level shows that a person has the same access to all
    // the papers: "3|3" leaves no room for an exception. The manager, who created the engagement,
    // has 4, and the two he lets in have 3.
    EXPECT_EQ(db.rows("select E.EMPLOYEE_LASTNAME, min(L.ACTUAL_ACCESS_LEVEL), max(L.ACTUAL_ACCESS_LEVEL) from "
                      "AS_ACL_STEP_ITEMS L join EMPLOYEE E on E.EMPLOYEE_ID = L.EMPLOYEE_ID where L.AUDIT_ID = :A "
                      "and E.EMPLOYEE_LASTNAME is not null group by 1 order by 1",
                      {{"A", audit}}),
              QStringList({"Harlow|3|3", "Nair|3|3", "Okafor|4|4"}));

    // A restart ends the windows of the previous login, so the engagement is opened anew after it;
    // the braces keep the old form's reference from being used past the next restart.
    app.restart(kAssistant.login);
    {
        TAuditDataStepsForm& form = openEngagement();
        answerChecklist(form);
        fillWorkbook(form);
        attachConfirmation(form);
        // Completes exactly the three papers worked on above. recordOf reads completed papers
        // alone, so these are the three sign-off lines expected later.
        for (const auto& [section, code] : {std::pair{"A", "A1"}, {"B.2", "B22"}, {"B.1", "B11"}})
            ui.trigger(focus(form, section, code), "acItemComplete");
    }
    // Both reviewers give the same command, and who is logged in decides which signature it sets.
    // The expected lines show the manager as checker and as manager, and the partner in the last
    // column.
    for (const Auditor& reviewer : {kManager, kPartner}) {
        app.restart(reviewer.login);
        TAuditDataStepsForm& form = openEngagement();
        for (const auto& [section, code] : {std::pair{"A", "A1"}, {"B.2", "B22"}, {"B.1", "B11"}})
            ui.trigger(focus(form, section, code), "acItemCheck");
    }

    app.restart(kManager.login);
    // The returned form is not needed: the engagement has to be open for the main window's print
    // command to have something to print.
    openEngagement();
    // The engagement's summary, printed to PDF from the main window.
    const QString summary = PrintedToPdf(ui, app.mainWindow(), "acAuditPrintTemplates", folder.filePath("summary.pdf"));
    // Several fragments run across labels and values, such as the manager's followed by the
    // partner's, so they also check that the two stand together in the printed text.
    for (const char* printed :
         {"Engagement summary", "Name Calder Mills Ltd, year ended 31 December 2025 Period 2025",
          "Methodology Financial statement audit", "VAT ID GB193847562", "Audit firm Name Harlow & Finch",
          "Manager Daniel Okafor Partner Margaret Harlow", "Priya Nair"})
        EXPECT_THAT(summary.toStdString(), testing::HasSubstr(printed));
    steps.completeEngagement("Calder Mills Ltd", kEngagement);

    // The engagement is locked and followed by the next year's; the answers, the note, the three papers' sign-offs
    // and the attached confirmation are stored, and the restored database has each of them.
    const QStringList record = recordOf(db.admin(), audit);
    // In the first line the finished engagement is at stage 4, and the one that follows it, for
    // 2026, is at stage 0. A Yes is stored as 1 and a No as 0, and the questions come in the order
    // of their text.
    EXPECT_EQ(
        record,
        QStringList({"4|finished|2026|0", "Are the firm and every member of the team independent of the client?|1|",
                     "Do the fees from the client stay below 10% of the firm's income?|1|",
                     QString("Has the fee for the audit been agreed with the directors?|1|") + kFeeNote,
                     "Has the team the experience of the client's industry?|1|",
                     "Have we reason to doubt the integrity of the directors?|0|", "A1|Nair|Okafor|Okafor|Harlow",
                     "B11|Nair|Okafor|Okafor|Harlow", "B22|Nair|Okafor|Okafor|Harlow", "Bank confirmation.txt|B11"}));
    const QString restored = folder.filePath("restored.fdb");
    steps.backUpAndRestore(folder.filePath("firm.fbk"), restored, folder.path(), kPartner);
    // Makes sure that the application itself has moved to the restored database, which the
    // comparison below, made over a connection of its own, would not show.
    ASSERT_EQ(VelDM->cnVel.options().database, restored);
    Connection copy(app.server().options(restored));
    // The copy is compared with what was read before the backup, not with the expected list again,
    // so any difference here comes from the backup and the restore.
    EXPECT_EQ(recordOf(copy, audit), record);
    const QByteArray workbook =
        storedBytes(copy,
                    "select S.SPREADSHEET_DATA from AD_IT_SPREADSHEET_DETAILS S join AS_AUDIT_STEP_ITEMS I on "
                    "I.ITEM_ID = S.ITEM_ID and I.AUDIT_ID = S.AUDIT_ID where S.AUDIT_ID = :A and I.ITEM_SHIF = 'B22'",
                    audit);
    // Reads the stored bytes as a workbook again, apart from any editor, so the typed name and the
    // formula's total are shown to have been saved and not merely displayed.
    const Workbook ageing(workbook);
    EXPECT_EQ(ageing.sheet(1).cell(5, 1).value(), "Aire Valley Textiles");
    EXPECT_EQ(ageing.sheet(1).cell(5, 7).value(), 24650);
    EXPECT_EQ(storedBytes(copy,
                          "select F.FILE_DATA from AD_ATTACHMENT_FILES F join AD_AUDIT_STEP_ITEMS D on D.FOLDER_ID = "
                          "F.FOLDER_ID where D.AUDIT_ID = :A and F.FILE_NAME = 'Bank confirmation.txt'",
                          audit),
              QByteArray(kConfirmation));
}

} // namespace
} // namespace quenley::test
