/*
 * Drives an audit firm's whole year through the application's windows in one long test and reads
 * the stored rows back between stages. Each fixture method performs one stage for whoever is
 * logged in; the test body restarts the application under the login that a stage needs, calls the
 * method and then queries `db`. Only the offline stage switches logins itself. Stages feed each
 * other through codes, names and amounts entered earlier, so their order matters and a changed
 * value has to change wherever it is looked up or expected. At the end the database is restored
 * from a backup and both copies must summarise alike.
 */
#include "app/sample/sample_file.h"
#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/services/vel_services.h"
#include "engagement/archive/create_archive_form.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/findings/finding_edit_form.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/offline/windows/fetch_form.h"
#include "engagement/offline/windows/return_form.h"
#include "engagement/tickmarks/tickmark_edit_form.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "financials/lead_schedule/lead_schedule_form.h"
#include "financials/ledgers/ledger_form.h"
#include "financials/materiality/materiality_form.h"
#include "financials/sampling/sample_dialogs.h"
#include "financials/sampling/sample_form.h"
#include "financials/sampling/samples_pane.h"
#include "financials/statements/final_edit_form.h"
#include "financials/statements/statement_form.h"
#include "financials/trial_balance/tb_import_form.h"
#include "financials/trial_balance/trial_balance_form.h"
#include "planning/assessments/assessment_forms.h"
#include "planning/riskhours/riskhours_forms.h"
#include "planning/universe/universe_forms.h"
#include "planning/yearplan/year_plan_form.h"
#include "planning/yearplan/year_plans_form.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "practice/people/employees/employees_form.h"
#include "practice/people/tickmarks/tickmarks_form.h"
#include "practice/timesheet/activities_form.h"
#include "practice/timesheet/engagement/engagement_timesheet.h"
#include "practice/timesheet/invoicing.h"
#include "practice/timesheet/report/timesheet_report.h"
#include "risk/catalogue/ra_risks_form.h"
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_form.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_register_form.h"
#include "services/messaging/compose/send_mail_form.h"
#include "services/reports/choose_report_form.h"
#include "support/app/engagement_window.h"
#include "support/app/firm_steps.h"
#include "support/app/offline_copy.h"
#include "support/app/stored_import.h"
#include "support/app/test_app.h"
#include "support/browser/headless_browser.h"
#include "support/grid/grid_driver.h"
#include "support/mail/mail_sink.h"
#include "support/report/printed_pdf.h"
#include "ui/options/settings_form.h"

#include <QAbstractButton>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::ElementsAre;

// The two names are typed into forms, matched in grids and bound in queries. The entity lookup in
// createEngagementFromThePlan and the expected lines of the printed summary spell them out again,
// so a changed name has to change there as well.
const char* const kClient = "Calder Mills Ltd";
const char* const kEngagement = "Calder Mills Ltd, year ended 31 December 2025";
// Entered once with the client. mailTheReport types no recipient, so the test's check of the
// mail's envelope shows that the address came from the client's record.
const char* const kClientEmail = "helen.royd@caldermills.example";

/// The client's trial balance at the year end as its ledger exports it: code, name and the six amounts.
const char* const kTrialBalance = "Code,Name,OB Dr,OB Cr,TO Dr,TO Cr,CB Dr,CB Cr\n"
                                  "1100,Trade debtors,41000.00,0,420100.00,412900.00,48200.00,0\n"
                                  "1200,Bank current account,30100.00,0,405410.00,411900.00,23610.00,0\n"
                                  "1230,Petty cash,400.00,0,1950.00,2000.00,350.00,0\n"
                                  "4000,Sales of fabric,0,0,0,412900.00,0,412900.00\n"
                                  "5000,Purchases of yarn,0,0,236150.00,0,236150.00,0\n";

/// One firm's year on its server, from an empty database: the administrator sets the firm and its staff up; the
/// manager enters the client and the partner imports the firm's methodology into the Library and plans the year; the
/// manager opens the engagement from the plan and the team works it through, each under their own login. Every step
/// goes through the windows, and what each stores is read back from a second connection before the next step relies
/// on it.
class FirmsYear : public FirmOnServer
{
protected:
    // Set in the constructor, so that it holds before the test body opens its first window.
    FirmsYear() { app.databaseID = "firm"; }

    /// The firm, its three auditors with their logins and their areas, and the universe that the firm's audits are
    /// planned on.
    void setTheFirmUp()
    {
        // The printed summary is later searched for this name as the audit firm's.
        steps.enterOrganisation("Harlow & Finch");
        auto& staff = app.open<THREmployeesFormEdit>("acHREmployees");
        for (const Auditor& auditor : {kPartner, kManager, kAssistant})
            steps.employ(staff, auditor);
        // The areas that all three logins share. The lists added below follow the stages each
        // person performs, for example "Planning" and "TimesheetInvoicing" for the partner and
        // "OfflineData" for the assistant. The test counts the granted areas for each login, so
        // another area here changes those counts.
        const QStringList engagements{"Audits", "AuditEdit", "Contractors", "Timesheet"};
        steps.giveAccount(staff, kPartner,
                          engagements + QStringList{"Methods", "Planning", "Messaging", "TimesheetInvoicing"},
                          {"TimesheetReports"});
        steps.giveAccount(staff, kManager, engagements + QStringList{"AuditMethods", "OfflineData"});
        steps.giveAccount(staff, kAssistant, engagements + QStringList{"OfflineData"});
        staff.close();
        auto& tickmarks = app.open<TNomTickmarksFormEdit>("acNomTickmarks");
        // The appended row is still pending when the window closes, and closing then asks "Apply
        // updates?". The answer has to be registered before close(), since the question comes up
        // inside that call.
        GridDriver(tickmarks, "dgMainGrid")
            .append({{"TICKMARK_SYMBOLS", "✓"}, {"TICKMARK_CODE", "Agreed"}, {"TICKMARK_DESCRIPTION", "Agreed"}});
        ui.expectMessage("Apply updates?", "Yes");
        tickmarks.close();
        auto& activities = app.open<TTimesheetFormActivities>("acTimesheetActivities");
        // recordTime picks this activity by its name, "Audit work".
        GridDriver(activities, "dgMainGrid").append({{"ACTIVITY_CODE", "AUD"}, {"ACTIVITY_NAME", "Audit work"}});
        ui.expectMessage("Apply updates?", "Yes");
        activities.close();

        auto& universes = app.open<TAuditNomAuditUniversesForm>("acNomAuditUniverses");
        // The code and name together form the text "HF Clients of the firm", by which planTheYear
        // picks this universe.
        GridDriver(universes.dgMainGrid).append({{"UNIVERSE_CODE", "HF"}, {"UNIVERSE_NAME", "Clients of the firm"}});
        // The handler is registered before acEdit because the dialog opens and is worked while
        // that command runs. The same order, expectation first and command second, holds
        // throughout these methods; a dialog opened from another dialog gets its expectation
        // inside the outer handler.
        ui.expectDialog<TAuditNomAuditedEntitiesForm>([&](TAuditNomAuditedEntitiesForm& entities) {
            GridDriver(entities.dgMainGrid).append({{"ENTITY_CODE", "CM"}, {"ENTITY_NAME", kClient}});
            ui.trigger(entities, "acSave");
        });
        ui.trigger(universes, "acEdit");
        universes.close();
    }

    /// The partner assesses the firm's clients for 2026, on versions of the risk factors and of the effort they call
    /// for, then enters the year plan and gives the client's audit three weeks of 40 hours.
    void planTheYear()
    {
        auto& factors = app.open<TRARisksFormList>("acRARisks");
        ui.expectDialog<TRARisksFormEdit>([&](TRARisksFormEdit& form) {
            ui.type(form, "VERSION_CODE", "CR-26");
            ui.type(form, "VERSION_NAME", "Client risks 2026");
            ui.trigger(form, "acSave");
        });
        ui.trigger(factors, "acNew");
        factors.close();
        auto& effort = app.open<TAuditPlanningRiskHoursVersionsForm>("acPlanningRiskHourTable");
        GridDriver(effort, "dgMainGrid").append({{"VERSION_CODE", "EF-26"}, {"VERSION_NAME", "Audit effort 2026"}});
        effort.close();
        auto& assessments = app.open<TAuditPlanningRiskAssessmentsForm>("acRARiskAssessments");
        // The last three fields are lookups that take the shown text: code, space, name. "CR-26
        // Client risks 2026" is found only because the version above was entered with exactly that
        // code and name, so both version lists have to be filled before the assessment.
        GridDriver(assessments, "dgMainGrid")
            .append({{"ASSESSMENT_CODE", "RA-26"},
                     {"ASSESSMENT_NAME", "Clients 2026"},
                     {"AUDIT_PERIOD", "2026"},
                     {"RISK_VERSION_ID", "CR-26 Client risks 2026"},
                     {"UNIVERSE_ID", "HF Clients of the firm"},
                     {"RISKWORK_VERSION_ID", "EF-26 Audit effort 2026"}});
        assessments.close();

        auto& plans = app.open<TAuditPlanningYearPlansForm>("acSPlanYearPlans");
        GridDriver list(plans, "dgMainGrid");
        // Code, name and year return in the plan's lookup text, "Y26 Audits of 2026 (2026) - v1",
        // when the engagement is created.
        list.append({{"PLAN_CODE", "Y26"}, {"PLAN_NAME", "Audits of 2026"}, {"PLAN_YEAR", "2026"}});
        ui.expectDialog<TAuditPlanningYearPlanForm>([&](TAuditPlanningYearPlanForm& form) {
            GridDriver grid(form, "grPlan");
            // The row is looked up by the entity's code, so the client has to stand in the
            // universe already.
            const int row = grid.rowOf("CODE", "CM");
            // Each week's cell is posted before the next one is clicked. Three weeks of 40 hours
            // make 120, the figure that the test reads back from the plan and that the engagement
            // later takes over.
            for (const char* week : {"W3", "W4", "W5"}) {
                grid.click(row, week);
                grid.type(week, "40");
                grid.post();
            }
            ui.trigger(form, "acSave");
        });
        ui.trigger(plans, "acEdit");
        plans.close();
    }

    /// The manager opens the year's engagement from the plan, with the partner and the assistant, and takes its
    /// hours from the plan.
    void createEngagementFromThePlan()
    {
        auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
        // No contractor is typed into the new engagement's dialog; the client is given by the row
        // selected here.
        GridDriver(all, "grContractors").select("CONTRACTOR_NAME", kClient);
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            ui.type(dialog, "AUDIT_NAME", kEngagement);
            // The period is the year under audit, 2025, while the plan belongs to 2026, the year
            // in which the work is done.
            ui.type(dialog, "AUDIT_PERIOD", "2025");
            ui.type(dialog, "AUDIT_STEP_ID", "Financial statement audit");
            ui.type(dialog, "AUDIT_TEAM_LEADER", kManager.name());
            ui.click(dialog, "Advanced");
            // Plan and entity are both set before the hours are fetched, because the plan holds
            // its hours by entity. For this client they are 3 x 40 = 120.
            ui.type(dialog, "AUDIT_ANNUAL_PLAN_ID", "Y26 Audits of 2026 (2026) - v1");
            ui.type(dialog, "AUDITED_ENTITY_ID", "CM Calder Mills Ltd");
            ui.click(dialog, "Get hours from plan");
            EXPECT_EQ(ui.text(dialog, "AUDIT_PLANNED_HOURS"), "120");
            ui.click(dialog, "Team");
            ui.type(dialog, "AUDIT_MANAGER", kManager.name());
            ui.type(dialog, "AUDIT_PARTNER", kPartner.name());
            // Adding everyone brings the assistant into the team, where workOfflineAndMerge later
            // looks for her row. The question is expected before the command that asks it.
            ui.expectMessage("Add all employees to the team?", "Yes");
            ui.trigger(dialog, "acTeamMembersAddAll");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(all, "acNewAudit");
        all.close();
    }

    /// The assistant imports the client's trial balance through the firm's stored specification for CSV exports.
    void importTheTrialBalance()
    {
        const QString exported = folder.filePath("Calder Mills TB 2025.csv");
        // The amounts are consistent by account: for trade debtors 41,000 + 420,100 - 412,900
        // gives the closing 48,200. Sales of 412,900 is also the total of the journal that
        // sampleTheJournal writes, so the two have to change together.
        replaceFile(exported, kTrialBalance);
        openEngagement();
        auto& window = app.open<TTrialBalanceSixColsForm>("acRDTrialBalance");
        ui.expectDialog<TTrialBalanceImportForm>([&](TTrialBalanceImportForm& dialog) {
            runImport("Code, name and six amounts (CSV, UTF-8)", exported, [&] { ui.trigger(dialog, "acImport"); });
            // One row for each of the five accounts; the heading line of the file does not count
            // as a row.
            EXPECT_EQ(dialog.mtTB.rowCount(), 5);
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(window, "acImportInitial");
        window.close();
    }

    /// The final version of a statement, copied from the initial one that the trial balance gives.
    QStringList finalStatement(const char* command)
    {
        // Both statements share this form class and the command decides which one opens, so the
        // caller passes only the command.
        auto& window = app.open<TAuditReportDataStatementForm>(command);
        ui.click(window, "Final");
        ui.expectDialog<TAuditReportDataStatementEdit>([&](TAuditReportDataStatementEdit& editor) {
            // Three windows are nested here: the statement, its editor and the copy dialog. The
            // copy runs inside acCopyFromInitialReport, so its handler is registered first, and
            // the editor saves only after the copy has filled it.
            ui.expectDialog<TAuditReportDataStatementsCopyFromInitialDialog>(
                [&](TAuditReportDataStatementsCopyFromInitialDialog& dialog) {
                    ui.check(dialog, "COPY_CURRENT");
                    ui.trigger(dialog, "Copy");
                });
            ui.trigger(editor, "acCopyFromInitialReport");
            ui.trigger(editor, "acSave");
        });
        ui.trigger(window, "acEditData");
        // Read after the editor has saved. Each entry is an item's code and its value joined as
        // "A1|48", which is the form the test compares.
        const QStringList shown = GridDriver(window.dgFinal).rows({"ITEM_SHIF", "CURRENT_VALUE"});
        window.close();
        return shown;
    }

    /// Overall materiality at 1.5% of turnover, three quarters of it for performance.
    void decideMateriality()
    {
        ui.expectDialog<TAuditDataGlobalParametersMaterialityForm>(
            [&](TAuditDataGlobalParametersMaterialityForm& window) {
                GridDriver benchmarks(window.dgIndicators);
                // The percentage is posted to the benchmark's row before acUseSelectedValue runs,
                // because that command takes the value of the selected row and the value depends
                // on the percentage.
                benchmarks.select("FORMULA_CODE", "M1");
                benchmarks.type("MATERIALITY_PERCENT", "1.5");
                benchmarks.post();
                ui.expectMessage("Use selected value as overall materiality?", "Yes");
                ui.trigger(window, "acUseSelectedValue");
                ui.type(window, "IMPLEMENTATION_PERCENT", "75");
                ui.type(window, "CHOOSING_REASON",
                        "Turnover is steady from year to year and is what the lender "
                        "watches.");
                ui.trigger(window, "acSave");
            });
        app.trigger("acAuditGlobalParametersMateriality");
    }

    /// The manager records the risk of revenue booked before delivery and the control that answers it.
    void assessRisksAndControls()
    {
        // The risk comes first: the control's grid of risks picks it by its name, "Revenue
        // cut-off", so the two spellings have to agree.
        addRisk("R3", "Revenue cut-off", "Likely", "Extreme");
        auto& controls = app.open<TAuditDataControlActionsForm>("acAuditControlActions");
        ui.expectDialog<TAuditDataRiskControlActionsEditForm>([&](TAuditDataRiskControlActionsEditForm& editor) {
            ui.type(editor, "ACTION_CODE", "CA-3");
            ui.type(editor, "ACTION_NAME", "Delivery notes matched to invoices at the year end");
            GridDriver(editor, "grRisks").append({{"RISK_ID", "Revenue cut-off"}});
            ui.trigger(editor, "acSave");
        });
        ui.trigger(controls, "acAddCA");
        controls.close();
    }

    // Adds one risk to the engagement that is open in the running application, whether that runs
    // on the server or on the laptop's copy. Likelihood and impact go in as words and no score is
    // typed. The scores the test reads back agree with a product of two scales: Likely and Extreme
    // 4 x 5 = 20, Possible and Major 3 x 4 = 12, Possible and Moderate 3 x 3 = 9.
    void addRisk(const QString& code, const QString& name, const QString& likelihood, const QString& impact)
    {
        auto& risks = app.open<TAuditDataRiskRegisterForm>("acAuditRiskRegister");
        ui.expectDialog<TAuditDataRiskEditForm>([&](TAuditDataRiskEditForm& dialog) {
            ui.type(dialog, "RISK_CODE", code);
            ui.type(dialog, "RISK_NAME", name);
            ui.type(dialog, "RISK_LIKELIHOOD", likelihood);
            ui.type(dialog, "RISK_IMPACT", impact);
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(risks, "acAdd");
        risks.close();
    }

    /// The assistant takes the engagement to her laptop and works there: she answers the completion review and
    /// completes it. Meanwhile the manager records a risk on the server. She records one of her own on the laptop,
    /// prepares the return, and back on the server merges her work.
    void workOfflineAndMerge()
    {
        // Taking an engagement offline asks for the right to its approach, which the leader gives her in its team.
        app.restart(kManager.login);
        auto& all = app.open<TAuditDataMethodsAllAudits>("acAllAudits");
        GridDriver(all, "grContractors").select("CONTRACTOR_NAME", kClient);
        GridDriver(all, "grAudits").select("AUDIT_NAME", kEngagement);
        ui.expectDialog<TAuditDataMethodsNewAuditForm>([&](TAuditDataMethodsNewAuditForm& dialog) {
            ui.click(dialog, "Team");
            GridDriver team(dialog, "grTeam");
            // The row is found by the employee's name, which works only because the whole staff
            // was added to the team when the engagement was created.
            team.clickCheckBox(team.rowOf("EMPLOYEE_NAME", kAssistant.name()), "EDIT_METHOD");
            ui.trigger(dialog, "acSave");
        });
        ui.trigger(all, "acEditAudit");
        all.close();
        // Saving the team sets the members' own level at the root back to denied; he gives hers again.
        steps.grantAccess(openEngagement(), {kAssistant});

        app.restart(kAssistant.login);
        // The returned number identifies the laptop's copy. It is kept because the manager's turn
        // on the server comes in between and the assistant has to get back to this same copy.
        const int package = WorkOffline(app, kAssistant.login, {0}, "Calder Mills fieldwork");
        // An exception ends the whole test here. With a mere EXPECT the steps below would go on
        // and write to the server, and the later checks could pass without any merge.
        if (!VelServices->GetDBConnection().IsOffline())
            throw Error("The laptop's copy is not offline");
        TAuditDataStepsForm& form = openEngagement();
        ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
            GridDriver questions(window.tlQuestions);
            // The questions are found by part of their text, and the double click lands in the
            // column of the answer. "Yes" is read back later as 1 and "No" as 0.
            questions.doubleClick(QuestionRow(window, "working papers completed and reviewed"), "Yes");
            questions.doubleClick(QuestionRow(window, "events after the balance sheet date"), "No");
            ui.trigger(window, "acClose");
        });
        // The paper is focused anew for each command, since both act on the focused paper. The
        // answers go in before the paper is completed.
        ui.trigger(FocusPaper(form, "C", "C1"), "acItemEdit");
        ui.trigger(FocusPaper(form, "C", "C1"), "acItemComplete");

        // 0 stands for the server. The value takes effect with the restart that follows, so it has
        // to be assigned first.
        app.offlineCopy = 0;
        app.restart(kManager.login);
        openEngagement();
        // Recorded after the copy was taken, so the laptop does not hold it. The merge then has to
        // keep a risk that only the server knows alongside R5, which only the laptop knows.
        addRisk("R4", "Loan covenants breached", "Possible", "Major");

        app.offlineCopy = package;
        app.restart(kAssistant.login);
        openEngagement();
        addRisk("R5", "Stock held for customers", "Possible", "Moderate");
        // The return is prepared while the application still runs on the copy, after R5 has been
        // recorded, so that the risk travels with it.
        PrepareReturn(app, {0});

        ReturnOnTheServer(app, kAssistant.login);
    }

    /// The manager prints the engagement's summary and writes the engagement file, which Chromium opens from disk.
    QString reportAndEngagementFile()
    {
        openEngagement();
        const QString summary =
            PrintedToPdf(ui, app.mainWindow(), "acAuditPrintTemplates", folder.filePath("summary.pdf"));
        const QString target = folder.filePath("Calder Mills 2025");
        // Has to exist before the command below runs: it records the addresses that the
        // application asks the desktop to open, and the check compares that list with the file's
        // index page.
        DesktopInterceptor desktop;
        ui.expectDialog<TAuditDataMethodsCreateAuditArchive>([&](TAuditDataMethodsCreateAuditArchive& dialog) {
            ui.type(dialog, "edFolder", target);
            ui.trigger(dialog, "acCreate");
        });
        app.trigger("acCreateAuditArchive");
        EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(target + "/index.html")});

        HeadlessBrowser browser;
        browser.open(QUrl::fromLocalFile(target + "/index.html"));
        // The page sets this attribute on its body, and the value arrives as text, hence "true" in
        // quotes. It is checked before the tree of papers is read.
        EXPECT_EQ(browser.run("return document.body.getAttribute('data-ready');").toString(), "true");
        const QString papers = browser
                                   .run("return Array.from(document.querySelectorAll('#tree li.paper'))"
                                        ".map(function (p) { return p.textContent.trim(); }).join('|');")
                                   .toString();
        // The papers' labels come back as one string joined with "|", so each code is looked for
        // as a part of it.
        for (const char* paper : {"B11", "B12", "B21", "C1"})
            EXPECT_THAT(papers.toStdString(), testing::HasSubstr(paper)) << papers.toStdString();
        EXPECT_THAT(browser.errors(), testing::IsEmpty());
        return summary;
    }

    /// The partner records her review in the engagement's timesheet.
    void recordTime()
    {
        openEngagement();
        app.trigger("acAuditTimesheet");
        // The command returns no window, so it is taken from the open windows of its type. The
        // call at(0) needs the window to be open once trigger() has returned.
        TAuditDataMethodsTimesheet& window = *UiDriver::windows<TAuditDataMethodsTimesheet>().at(0);
        // The duration is hours and minutes: "2.30" is 2 x 60 + 30 = 150 minutes, the value that
        // the year's summary shows beside the invoice number.
        GridDriver(window, "dgMainGrid")
            .append({{"DURATION_TIME", "2.30"},
                     {"ACTIVITY_ID", "Audit work"},
                     {"WORK_DESCRIPTION", "Partner's review of the file"}});
        // Saving may close and destroy the window, after which the reference `window` must not be
        // used. The QPointer turns null in that case, so close() is called only on a window that
        // still exists.
        const QPointer<QWidget> open = &window;
        ui.trigger(window, "acSave");
        if (open)
            open->close();
    }

    /// The partner's own mail account, which sends through the firm's mail server; then the engagement's summary to
    /// the client, from the list of its reports.
    void mailTheReport(int port)
    {
        ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& form) {
            form.SelectPage("Messaging", "Accounts");
            GridDriver(form, "grAccounts").append({{"ACCOUNT_NAME", "Office"}});
            ui.type(form, "ACCOUNT_SENDER_NAME", "Harlow & Finch");
            ui.type(form, "ACCOUNT_SENDER_ADDRESS", "office@harlowfinch.example");
            ui.type(form, "ACCOUNT_SERVER", "localhost");
            // The port is that of the running MailSink, so the sink has to be started before the
            // account is set up.
            ui.type(form, "ACCOUNT_SERVER_SMTP_PORT", QString::number(port));
            ui.check(form, "ACCOUNT_SERVER_USE_LOGIN", false);
            // The firm's own mail server shows a certificate of its own making.
            ui.check(form, "ACCOUNT_SERVER_ACCEPT_ALL_CRTS");
            ui.trigger(form, "acClose");
        });
        app.trigger("acServiceOptions");

        openEngagement();
        ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
            // The mail window opens from the report chooser, so its expectation sits in the
            // chooser's handler. The chooser stays open after the mail has gone and is closed by a
            // command of its own.
            ui.expectDialog<TVelMessagingSendMailForm>([&](TVelMessagingSendMailForm& mail) {
                ui.type(mail, "edSubject", "Calder Mills: engagement summary 2025");
                ui.type(mail, "Editor", "Dear Helen, the summary of our audit of 2025 is attached.");
                ui.expectMessage("Done");
                ui.trigger(mail, "acSend");
            });
            ui.trigger(chooser, "acSendEmail");
            ui.trigger(chooser, "acClose");
        });
        app.trigger("acAuditPrintTemplates");
    }

    /// The partner invoices the client's time of the year from the report of all records.
    void invoiceTheTime()
    {
        auto& report = app.open<TAuditTimesheetReportAllRecords>("acTimesheetReportAllRecords");
        // recordTime enters no date, so the span is laid around today: from a month ago until
        // tomorrow.
        report.edFrom.setValue(QDate::currentDate().addMonths(-1));
        report.edTo.setValue(QDate::currentDate().addDays(1));
        ui.trigger(report, "acAll");
        ui.trigger(report, "acReport");
        // The year holds a single time record, so the first row is the one to invoice.
        GridDriver(report.dgRecords).click(0);
        ui.expectDialog<TTimesheetFormInvoiceRecords>([&](TTimesheetFormInvoiceRecords& invoice) {
            ui.type(invoice, "INVOICE_NUMBER", "2026014");
            ui.type(invoice, "INVOICE_DESCRIPTION", "Audit of 2025");
            ui.click(invoice, "Save");
        });
        // As in recordTime, the command may destroy the window, so it is closed through a guarded
        // pointer.
        const QPointer<QWidget> open = &report;
        ui.trigger(report, "acInvoiceRecords");
        if (open)
            open->close();
    }

    /// What the year left in a database, by codes and names, so that two databases compare.
    static QStringList yearOf(Connection& connection)
    {
        // The queries' rows are gathered in a fixed order, so two databases compare equal only if
        // both content and order agree. The first query matches only when a further engagement
        // names this one as its predecessor, so its line also shows that completing the engagement
        // led to the next period. No query filters by engagement; a second one worked in the same
        // database would add lines.
        QStringList lines;
        for (const char* sql :
             {"select P.PLAN_CODE, A.AUDIT_PLANNED_HOURS, A.AUDIT_STAGE, N.AUDIT_PERIOD from AUDIT_AUDITS A "
              "join RA_PLANS P on P.PLAN_ID = A.AUDIT_ANNUAL_PLAN_ID join AUDIT_AUDITS N on N.AUDIT_PREVIOUS_ID = "
              "A.AUDIT_ID",
              "select C.ACCOUNT_SHIF, T.KS_DT, T.KS_KT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on "
              "C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID order by 1",
              "select USED_MATERIALITY, MATERIALITY_BASE from AD_AUDIT_MATERIALITY",
              "select RISK_CODE, RISK_SCORE from AUDIT_RISK_REGISTER where RISK_CODE in ('R3', 'R4', 'R5') "
              "order by 1",
              "select count(*), sum(REVIEWED) from AD_SAMPLES_RECORDS where IN_SAMPLE = 1",
              "select TICKMARK_SYMBOLS, TICKMARK_TEXT from AD_TICKMARKS",
              "select ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE from AD_DOCUMENT_ASCERTAINMENTS",
              "select I.ITEM_SHIF, D.CHECKED_BY_PARTNER_BY from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I "
              "on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID where D.COMPLETED = 1 order by 1",
              "select R.DURATION_TIME, V.INVOICE_NUMBER from TIMESHEET_WORKRECORDS R "
              "join TIMESHEET_INVOICED_RECORDS V on V.RECORD_ID = R.RECORD_ID",
              "select EMAIL_TO, EMAIL_SUBJECT from MESSAGE_EMAIL_SENT"}) {
            // The commas in the list above separate the queries; neighbouring string literals
            // without a comma join into one. A query without rows adds no line at all, which
            // shifts the lines after it.
            for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql))) {
                QStringList values;
                // An empty column becomes "-", so a missing value stays visible and the number of
                // parts in a line stays the same.
                for (int i = 0; i < std::ssize(row.columns()); ++i)
                    values << row[i].orElse("-").toString();
                lines << values.join('|');
            }
        }
        return lines;
    }

    /// The assistant imports the year's sales journal and draws a monetary-unit sample over it at an interval of
    /// 25,000, then marks the first invoice drawn as reviewed.
    void sampleTheJournal()
    {
        // One heading line of 41 columns. Every row has the same 41 cells, most of them blank,
        // because the import reads the journal by the position of its columns.
        QStringList lines{QStringList(41, "Title").join(';')};
        // Builds one journal row. Number 17, for example, becomes document INV-20417 dated
        // 17.12.2025, posted to debtors 1100 and sales 4000. The number serves as the day of
        // December too, so it cannot go beyond 31.
        const auto invoice = [&](int number, int sum) {
            QStringList cells(41);
            cells[0] = QString::number(number);
            cells[2] = QString("INV-%1").arg(20400 + number);
            cells[3] = QString("%1.12.2025").arg(number, 2, 10, QChar('0'));
            cells[5] = "Fabric delivered";
            cells[12] = "1100";
            cells[19] = "4000";
            cells[26] = QString::number(sum);
            lines << cells.join(';');
        };
        for (int number = 1; number <= 20; ++number)
            invoice(number, 5000);
        // `lines` already holds the heading and 20 invoices, so its size is 21, the next free
        // number, and it grows with each call up to 24. The sums are 20 x 5,000 + 100,000 +
        // 120,000 + 50,000 + 42,900 = 412,900, the sales in the trial balance.
        for (const int sum : {100000, 120000, 50000, 42900})
            invoice(int(lines.size()), sum);
        const QString journalFile = folder.filePath("Sales journal 2025.csv");
        replaceFile(journalFile, lines.join("\r\n").toUtf8() + "\r\n");

        auto& journal = app.open<TAuditReportDataOperationsLogForm>("acRDOperationsLog");
        runImport("Journal in the window's column order (CSV, UTF-8)", journalFile,
                  [&] { ui.trigger(journal, "acImportData"); });
        ui.trigger(journal, "acApply");
        ui.trigger(journal, "acSamples");
        // A failed ASSERT leaves only this method, not the test body. It keeps the next line from
        // going through a null pointer.
        ASSERT_TRUE(journal.Samples());
        TAuditDataSamplesListFrame& frame = journal.Samples()->Frame();
        GridDriver(frame, "dgSamples").append({{"SAMPLE_NAME", "Sales MUS 2025"}, {"SAMPLE_TYPE", "Monetary sample"}});
        ui.expectDialog<TAuditDataSamplesMonetaryParams>([&](TAuditDataSamplesMonetaryParams& dialog) {
            ui.type(dialog, "FIELD_NAME", "Sum");
            // The interval is not typed; the dialog derives it from the precision. 75,000 gives
            // 25,000 here. Starting at 1, the points run up to 1 + 16 x 25,000 = 400,001, and the
            // next, 425,001, would lie beyond the total of 412,900.
            ui.type(dialog, "PRECISION", "75000");
            ui.type(dialog, "START_VALUE", "1");
            EXPECT_EQ(dialog.Interval(), Decimal(25000));
            ui.trigger(dialog, "acOK");
        });
        ui.trigger(frame, "acParameters");
        ui.expectDialog<TAuditDataSamplesSample>([&](TAuditDataSamplesSample& window) {
            ui.expectMessage("Clear existing and create new sample?", "Yes");
            ui.trigger(window, "acCreateSample");
            DataSet& rows = window.DM().mtRecords;
            // Finds the first drawn record, which is journal row 1 because the first point is 1.
            // If nothing was drawn, the ASSERT leaves this handler before the update, which needs
            // a current record.
            ASSERT_TRUE(rows.locate("IN_SAMPLE", true));
            rows.update(rows.currentId(), {{"REVIEWED", true}});
            ui.trigger(window, "acSave");
        });
        ui.trigger(frame, "acSample");
        journal.close();
    }

    /// Runs a shipped import specification of the list that `open` shows, on `file`.
    void runImport(const QString& specification, const QString& file, const std::function<void()>& open)
    {
        // The import's dialog appears while `open` runs, so the expectation is registered before
        // the call.
        ExpectStoredImport(ui, specification, file);
        open();
    }

    /// Her papers: the cash lead schedule, which shows the trial balance; a tickmark on the cash program; a finding
    /// on the receivables program; then she completes all three.
    void workThePapers(TAuditDataStepsForm& form)
    {
        ui.expectDialog<TAuditDataItemsLeadScheduleForm>([&](TAuditDataItemsLeadScheduleForm& window) {
            GridDriver schedule(window.dgLeadSchedule);
            // The petty cash balance of account 1230 from the imported file, which shows that the
            // schedule draws on the trial balance.
            EXPECT_EQ(schedule.cell(schedule.rowOf("ITEM_CODE", "1230"), "INITIAL_CB_DR"), "350.00");
            ui.trigger(window, "acClose");
        });
        ui.trigger(FocusPaper(form, "B.1", "B12"), "acItemEdit");

        ui.expectDialog<TAuditDataTickmarksForm>([&](TAuditDataTickmarksForm& window) {
            ui.expectDialog<TAuditDataTickmarksEditForm>([&](TAuditDataTickmarksEditForm& dialog) {
                ui.type(dialog, "TICKMARK_SYMBOLS", "✓");
                ui.type(dialog, "TICKMARK_TEXT", "Agreed to the bank letter");
                ui.trigger(dialog, "acSave");
            });
            ui.trigger(window.fraTickmarks, "acAddTickmark");
            ui.trigger(window, "acCloseTickmarks");
        });
        // The tickmark is attached to the paper focused here, so it belongs to B11; the finding
        // below goes to B21 in the same way.
        ui.trigger(FocusPaper(form, "B.1", "B11"), "acItemTickmarks");

        ui.expectDialog<TAuditDataAscertainmentsForm>([&](TAuditDataAscertainmentsForm& window) {
            ui.expectDialog<TAuditDataAscertainmentsEditForm>([&](TAuditDataAscertainmentsEditForm& dialog) {
                ui.type(dialog, "ASCERTAINMENT_CODE", "F1");
                ui.type(dialog, "ASCERTAINMENT_TITLE", "Sales invoiced before delivery");
                // 20417 is the seventeenth invoice that sampleTheJournal writes, 20400 + 17, dated
                // 17 December.
                ui.type(dialog, "ASCERTAINMENT", "Invoice 20417 was booked in December for a January delivery.");
                ui.type(dialog, "RECOMMENDATIONS", "Invoice from the signed delivery note.");
                ui.trigger(dialog, "acSave");
            });
            ui.trigger(window.fraAscertainments, "acNew");
            ui.trigger(window, "acCloseFindings");
        });
        ui.trigger(FocusPaper(form, "B.2", "B21"), "acItemAscertainments");

        // Completion comes last, after the tickmark and the finding have been recorded on the
        // papers.
        for (const auto& [section, code] : kHerPapers)
            ui.trigger(FocusPaper(form, section, code), "acItemComplete");
    }

    static constexpr std::pair<const char*, const char*> kHerPapers[] = {
        {"B.1", "B11"}, {"B.1", "B12"}, {"B.2", "B21"}};

    // Called again after each restart, because the windows of the former run are gone and a kept
    // reference to the form would dangle.
    TAuditDataStepsForm& openEngagement() { return OpenEngagement(app, kClient, kEngagement); }

    qint64 engagement()
    {
        return db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_NAME = :N", {{"N", kEngagement}}).toInt64();
    }
};

// The stages stand in one test because each starts from rows that the earlier ones stored. ASSERT
// guards values that the later lines cannot do without; EXPECT records a difference and lets the
// year run on.
TEST_F(FirmsYear, AFirmPlansWorksAndClosesItsYearThroughTheWindowsUnderOrdinaryLogins)
{
    setTheFirmUp();
    // Each login has the four shared areas plus its own: the partner 4 + 4 + 1 = 9, the assistant
    // 4 + 1 = 5, the manager 4 + 2 = 6. Both kinds of right, 'W' and 'R', are counted.
    EXPECT_EQ(db.rows("select trim(A.EMPLOYEE_ACCOUNT) || ' ' || count(*) from EMPLOYEE_ACCOUNTS A "
                      "join ACL_USERS U on U.EMPLOYEE_ID = A.EMPLOYEE_ID where U.USERACL_TYPE in ('W', 'R') "
                      "group by A.EMPLOYEE_ACCOUNT order by 1"),
              QStringList({"HARLOW 9", "NAIR 5", "OKAFOR 6"}));

    // The manager enters the client, with "Contractors" at write; the partner, who keeps the firm's methodologies
    // with "Methods" at write, imports its method package in the Library.
    app.restart(kManager.login);
    steps.addClient(kClient, "GB193847562", kClientEmail);
    EXPECT_EQ(
        db.rows("select CONTRACTOR_VATID, CREATEDBY from CRM_CONTRACTORS where CONTRACTOR_NAME = :N", {{"N", kClient}}),
        QStringList{"GB193847562|OKAFOR"});
    app.restart(kPartner.login);
    steps.importMethodology(package);
    // Its sections and papers are hers.
    EXPECT_EQ(db.rows("select R.STRUCTURE_SHIF, R.STRUCTURE_NAME, count(distinct S.STEP_ID), count(I.ITEM_ID), "
                      "min(S.CREATEDBY), max(S.CREATEDBY), min(I.CREATEDBY), max(I.CREATEDBY) "
                      "from AUDIT_STRUCTURES R join AUDIT_STEP_LINKS L on L.ID_TO = R.STRUCTURE_ID "
                      "join AUDIT_STEPS S on S.STEP_ID = L.ID_FROM "
                      "left join AUDIT_STEP_ITEMS I on I.STEP_ID = S.STEP_ID group by 1, 2"),
              QStringList{"FA|Financial statement audit|7|10|HARLOW|HARLOW|HARLOW|HARLOW"});
    planTheYear();
    const QStringList planned = db.rows("select P.PLAN_ID, E.ENTITY_ID, E.HOURS_FOR_AUDIT from AUDITED_ENTITY_PLAN E "
                                        "join RA_PLANS P on P.PLAN_ID = E.PLAN_ID "
                                        "join NOM_AUDITED_ENTITIES N on N.ENTITY_ID = E.ENTITY_ID "
                                        "where N.ENTITY_CODE = 'CM'");
    // Stops the test unless there is exactly one row, since planned[0] is used just below and
    // again after the engagement is created.
    ASSERT_EQ(planned.size(), 1);
    EXPECT_THAT(planned[0].toStdString(), testing::EndsWith("|120"));

    app.restart(kManager.login);
    createEngagementFromThePlan();
    const qint64 audit = engagement();
    ASSERT_GT(audit, 0);
    // The three values are joined in the same shape as planned[0], plan, entity and hours, so one
    // comparison shows that the engagement points to this plan and entity and took over the 120
    // hours. A missing value would make the whole SQL concatenation null.
    EXPECT_EQ(db.rows("select AUDIT_ANNUAL_PLAN_ID || '|' || AUDITED_ENTITY_ID || '|' || AUDIT_PLANNED_HOURS "
                      "from AUDIT_AUDITS where AUDIT_ID = :A",
                      {{"A", audit}}),
              QStringList{planned[0]});
    // The other two can work in the engagement only after its leader has granted them access, so
    // this precedes the first restart as the assistant.
    steps.grantAccess(openEngagement(), {kPartner, kAssistant});

    app.restart(kAssistant.login);
    importTheTrialBalance();
    EXPECT_EQ(db.rows("select C.ACCOUNT_SHIF, T.KS_DT, T.KS_KT from AD_TB_START T join AS_AUDIT_ACCOUNTCHART C on "
                      "C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A order by 1",
                      {{"A", audit}}),
              QStringList({"1100|48200.00|0.00", "1200|23610.00|0.00", "1230|350.00|0.00", "4000|0.00|412900.00",
                           "5000|236150.00|0.00"}));

    // The statements take the trial balance in thousands through the formulas that the methodology's package gave the
    // engagement's lines; materiality is decided on their turnover.
    app.restart(kManager.login);
    openEngagement();
    // The client's file holds no account of the equity and liabilities, nor of the overheads: the profit and loss
    // account is the year's result alone. Costs stand negative, so that turnover and costs add up to the profit.
    EXPECT_THAT(finalStatement("acRDStatementFP"),
                ElementsAre("A|72", "A1|48", "A2|24", "L|177", "L1|0", "L2|0", "L3|0", "L4|177"));
    EXPECT_THAT(finalStatement("acRDIncomeStatement"), ElementsAre("R|413", "K|-236", "O|0"));
    decideMateriality();
    // 1.5% of a turnover of 412.9 thousand is about 6.19, stored as 6. Three quarters give 4.5
    // from the rounded figure or 4.65 from the exact one; both round to 5.
    EXPECT_EQ(db.rows("select USED_MATERIALITY, IMPLEMENTATION_PERCENT, IMPLEMENTATION_MATERIALITY, MATERIALITY_BASE "
                      "from AD_AUDIT_MATERIALITY where AUDIT_ID = :A",
                      {{"A", audit}}),
              QStringList{"6|75|5|Turnover"});
    assessRisksAndControls();
    // The left joins keep the risk's row even without a control, so a lost link would show as an
    // empty code instead of no row.
    EXPECT_EQ(db.rows("select R.RISK_CODE, R.RISK_SCORE, C.ACTION_CODE from AUDIT_RISK_REGISTER R "
                      "left join AD_RISK_CONTROL_ACTIONS L on L.RISK_ID = R.RISK_ID and L.AUDIT_ID = R.AUDIT_ID "
                      "left join AUDIT_CONTROL_ACTIONS C on C.ACTION_ID = L.ACTION_ID and C.AUDIT_ID = L.AUDIT_ID "
                      "where R.AUDIT_ID = :A and R.RISK_CODE = 'R3'",
                      {{"A", audit}}),
              QStringList{"R3|20|CA-3"});

    app.restart(kAssistant.login);
    openEngagement();
    sampleTheJournal();
    EXPECT_EQ(db.rows("select count(*), sum(KONT_SUM) from AD_DOC_DIARY where AUDIT_ID = :A", {{"A", audit}}),
              QStringList{"24|412900.00"});
    // The points 1, 25,001 ... 400,001 fall into four of the small invoices and into each of the large ones.
    EXPECT_EQ(db.rows("select D.DATA_ROW, R.REVIEWED, iif(R.REVIEWED_BY = :E, 'Nair', R.REVIEWED_BY) from "
                      "AD_SAMPLES S join AD_SAMPLES_RECORDS R on R.SAMPLE_ID = S.SAMPLE_ID and R.AUDIT_ID = S.AUDIT_ID "
                      "join AD_DOC_DIARY D on D.DIARY_ID = R.RECORD_ID where S.AUDIT_ID = :A and "
                      "S.SAMPLE_NAME = 'Sales MUS 2025' and R.IN_SAMPLE = 1 order by D.DATA_ROW",
                      {{"A", audit}, {"E", steps.employeeOf(kAssistant)}}),
              QStringList({"1|1|Nair", "6|0|<null>", "11|0|<null>", "16|0|<null>", "21|0|<null>", "22|0|<null>",
                           "23|0|<null>", "24|0|<null>"}));
    workThePapers(openEngagement());
    EXPECT_EQ(
        db.rows("select T.TICKMARK_SYMBOLS || ' ' || T.TICKMARK_TEXT || ' ' || I.ITEM_SHIF from AD_TICKMARKS T "
                "join AD_AUDIT_STEP_ITEMS_TICKMARKS M on M.TICKMARK_ID = T.TICKMARK_ID and M.AUDIT_ID = T.AUDIT_ID "
                "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = M.ITEM_ID and I.AUDIT_ID = M.AUDIT_ID "
                "where T.AUDIT_ID = :A",
                {{"A", audit}}),
        QStringList{"✓ Agreed to the bank letter B11"});
    EXPECT_EQ(db.rows("select F.ASCERTAINMENT_CODE, I.ITEM_SHIF from AD_DOCUMENT_ASCERTAINMENTS F "
                      "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = F.ITEM_ID and I.AUDIT_ID = F.AUDIT_ID "
                      "where F.AUDIT_ID = :A",
                      {{"A", audit}}),
              QStringList{"F1|B21"});
    EXPECT_EQ(db.rows("select I.ITEM_SHIF from AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on "
                      "I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID where D.AUDIT_ID = :A and D.COMPLETED = 1 "
                      "and D.COMPLETED_BY = :E order by 1",
                      {{"A", audit}, {"E", steps.employeeOf(kAssistant)}}),
              QStringList({"B11", "B12", "B21"}));

    workOfflineAndMerge();
    EXPECT_FALSE(VelServices->GetDBConnection().IsOffline());
    // The condition on -1 leaves just the two questions answered on the laptop. The query has no
    // order, so the lines are matched in any order.
    EXPECT_THAT(db.rows("select Q.ITEM_NAME || '|' || D.ITEM_VALUE from AS_IT_CHECKLIST_ITEMS Q "
                        "join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID "
                        "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = Q.STEPITEM_ID and I.AUDIT_ID = Q.AUDIT_ID "
                        "where Q.AUDIT_ID = :A and I.ITEM_SHIF = 'C1' and D.ITEM_VALUE <> -1",
                        {{"A", audit}}),
                testing::UnorderedElementsAre(
                    "Are all working papers completed and reviewed?|1",
                    "Have events after the balance sheet date been reviewed up to the date of the report?|0"));
    // Both sides' risks stand, each under a key of its own.
    EXPECT_EQ(db.rows("select RISK_CODE, RISK_SCORE from AUDIT_RISK_REGISTER where AUDIT_ID = :A "
                      "and RISK_CODE in ('R4', 'R5') order by 1",
                      {{"A", audit}}),
              QStringList({"R4|12", "R5|9"}));

    // The manager reviews the papers and the partner signs them off.
    const QStringList papers{"B11", "B12", "B21", "C1"};
    // Both reviewers give the same command on the same papers. Which check it records depends on
    // the login: the manager's goes to CHECKED_BY_MANAGER_BY, the partner's to
    // CHECKED_BY_PARTNER_BY.
    for (const Auditor& reviewer : {kManager, kPartner}) {
        app.restart(reviewer.login);
        TAuditDataStepsForm& form = openEngagement();
        // The entries that name std::pair give the list its element type; the bare braces between
        // them are converted to it. Without a named one the type could not be deduced.
        for (const auto& [section, code] :
             {std::pair{"B.1", "B11"}, {"B.1", "B12"}, {"B.2", "B21"}, std::pair{"C", "C1"}})
            ui.trigger(FocusPaper(form, section, code), "acItemCheck");
    }
    // The employees are left-joined, so a paper that lacks a check still appears, with a null in
    // that place, and the comparison shows which check is missing.
    EXPECT_EQ(db.rows("select I.ITEM_SHIF, C.EMPLOYEE_LASTNAME, K.EMPLOYEE_LASTNAME, P.EMPLOYEE_LASTNAME from "
                      "AD_AUDIT_STEP_ITEMS D join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID and "
                      "I.AUDIT_ID = D.AUDIT_ID left join EMPLOYEE C on C.EMPLOYEE_ID = D.COMPLETED_BY left join "
                      "EMPLOYEE K on K.EMPLOYEE_ID = D.CHECKED_BY_MANAGER_BY left join EMPLOYEE P on "
                      "P.EMPLOYEE_ID = D.CHECKED_BY_PARTNER_BY where D.AUDIT_ID = :A and D.COMPLETED = 1 order by 1",
                      {{"A", audit}}),
              QStringList({"B11|Nair|Okafor|Harlow", "B12|Nair|Okafor|Harlow", "B21|Nair|Okafor|Harlow",
                           "C1|Nair|Okafor|Harlow"}));

    app.restart(kManager.login);
    const std::string summary = reportAndEngagementFile().toStdString();
    for (const char* printed : {"Engagement summary", "Name Calder Mills Ltd, year ended 31 December 2025",
                                "Audit firm Name Harlow & Finch", "Manager Daniel Okafor Partner Margaret Harlow"})
        EXPECT_THAT(summary, testing::HasSubstr(printed));

    app.restart(kPartner.login);
    recordTime();
    // Declared here so that it listens while the mail is sent and still holds the message for the
    // checks below.
    MailSink sink;
    mailTheReport(sink.port());
    // Waits for one message before at(0) reads it; the ASSERT ends the test if none arrives.
    ASSERT_TRUE(sink.waitFor(1));
    const QByteArray mail = sink.messages().at(0);
    EXPECT_TRUE(mail.startsWith(QByteArray("X-Envelope-To: ") + kClientEmail)) << mail.left(200).toStdString();
    EXPECT_TRUE(mail.contains("application/pdf")) << mail.left(2000).toStdString();

    app.restart(kManager.login);
    steps.completeEngagement(kClient, kEngagement);
    app.restart(kPartner.login);
    invoiceTheTime();

    // The restored backup holds the whole year.
    const QStringList year = yearOf(db.admin());
    // The line of the first query: 120 planned hours, stage 4 and the next engagement's period,
    // 2026. mid() gives an empty list if the year left no lines, so the check then fails without
    // reading past the end.
    EXPECT_EQ(year.mid(0, 1), QStringList{"Y26|120|4|2026"});
    EXPECT_THAT(year, testing::IsSupersetOf(QStringList{"150|2026014", QString(kClientEmail) +
                                                                           "|Calder Mills: engagement summary 2025"}));
    const QString restored = folder.filePath("restored.fdb");
    steps.backUpAndRestore(folder.filePath("firm.fbk"), restored, folder.path(), kPartner);
    // The application itself has to be connected to the restored file by now; the comparison below
    // uses a connection of its own to the same file.
    ASSERT_EQ(VelDM->cnVel.options().database, restored);
    Connection copy(app.server().options(restored));
    EXPECT_EQ(yearOf(copy), year);
}

} // namespace
} // namespace quenley::test
