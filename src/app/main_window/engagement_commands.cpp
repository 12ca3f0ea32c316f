/*
 * Registers the commands that work on the current engagement: its window and parts, its risks, its
 * reports and its statement data. The TMainCommands constructor runs the four Add methods once,
 * and each Available flag is worked out then, so a feature has to register its module, window
 * layout or report before the main window is constructed. The names are the keys by which
 * TMainRibbon finds the commands, so a rename has to be made there too.
 */
#include "app/main_window/operations.h"
#include "core/database/db_connection.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/report_data.h"
#include "core/services/vel_services.h"
#include "platform/widgets/busy.h"
#include "ui/settings/app_properties.h"

namespace quenley {

namespace {

/// As OfEngagement, but without an engagement it says nothing.
TMainCommands::TOperation Silently(std::function<void(IAuditDataMethod&)> operation)
{
    // The engagement is looked up when the command runs, not when it is added, so the command
    // follows each change of the current engagement. With none current the handler just returns,
    // where RequireCurrentAudit would warn.
    const auto run = [operation] {
        if (IAuditDataMethod* engagement = AuditApp->Audits().CurrentAudit())
            operation(*engagement);
    };
    // Without the engagement module Add drops run, so the handler cannot call Audits() in a
    // program that lacks it.
    return {run, HasModule<IAuditDataMethods>()};
}

// The parameter only fits the operation's signature; the edit goes through the manager by the
// current ID. The offline call comes first, so an exception from it leaves the editor unopened.
void EditMethod(IAuditDataMethod&)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    AuditApp->Audits().EditAuditMethod(AuditApp->Audits().CurrentAuditID());
}

void EditCurrent(IAuditDataMethod&)
{
    AuditApp->Audits().Edit(AuditApp->Audits().CurrentAuditID());
}

/// A layout of the engagement window, offered once its feature has registered it.
TMainCommands::TOperation InLayout(void (IAuditDataMethod::*edit)(), bool registered)
{
    TMainCommands::TOperation operation = OfEngagement(edit);
    // Both conditions have to hold: a registered layout does not revive an operation that
    // OfEngagement found unavailable, and true && false hides a layout that no feature registered.
    operation.Available = operation.Available && registered;
    return operation;
}

void CloseCurrent(IAuditDataMethod&)
{
    // The named object lives until the function returns, so it spans the whole closing.
    const WaitCursor wait;
    AuditApp->Audits().CloseCurrent();
}

} // namespace

void TMainCommands::AddEngagementCommands()
{
    using Audit = IAuditDataMethod;
    // The general command needs just one of the three layouts. With the engagement module and only
    // metGrid registered, acWorkOnAudit and acWorkOnAuditGrid are available, while both tree
    // commands are hidden.
    const bool anyLayout =
        HasEngagementWindow(metTreeList) || HasEngagementWindow(metTreeOnly) || HasEngagementWindow(metGrid);
    Add("acWorkOnAudit", tr("Audit"), "documents", InLayout(&Audit::Edit, anyLayout));
    // Runs the same edit as acWorkOnAudit but starts without a caption; the status bar shows it
    // with the three layouts in its drop-down.
    Add("acActiveAuditDocuments", {}, "engagement", InLayout(&Audit::Edit, anyLayout));
    Add("acWorkOnAuditTreeList", tr("Tree and list"), "split-horizontal",
        InLayout(&Audit::EditAsTreeList, HasEngagementWindow(metTreeList)));
    Add("acWorkOnAuditTree", tr("Tree-like"), "tree", InLayout(&Audit::EditAsTree, HasEngagementWindow(metTreeOnly)));
    Add("acWorkOnAuditGrid", tr("Grid"), "table", InLayout(&Audit::EditAsGrid, HasEngagementWindow(metGrid)));
    Add("acAuditPlan", tr("Plan"), "plan", OfPart(&IAuditDataProjectPlan::Edit));
    Add("acAuditTimesheet", tr("Timesheet"), "timesheet", OfPart(&IAuditDataMethodTimesheet::Edit),
        {.hint = tr("Audit timesheets")});
    Add("acAuditGlobalParametersMateriality", tr("Materiality"), "percent",
        OfPart(&IAuditDataGlobalParameters::EditMateriality));
    Add("acAuditGlobalParametersFinancialIndicators", tr("Financial indicators"), "chart-line",
        OfPart(&IAuditDataGlobalParameters::ShowFinancialIndicators));

    // Made with OfEngagement, not Silently, so choosing it without an engagement is answered with
    // a message.
    Add("acAEditMethod", tr("Audit approach"), "methodology", OfEngagement(EditMethod), {.hint = tr("Audit approach")})
        .setStatusTip(tr("Edit current audit approach"));
    Add("acAuditEditOrganisation", tr("Organisation data"), "organisation", Silently(&Audit::EditOrganisation));
    Add("acAuditEditContractor", tr("Client data"), "client", Silently(&Audit::EditContractor));
    Add("acAuditAuditees", tr("Auditee Structures"), "tree", OfPart(&IAuditDataAuditees::Edit));
    Add("acAuditPrintTemplates", tr("Print templates"), "print", Silently(&Audit::PrintCommonTemplates));
    Add("acCreateAuditArchive", tr("Create engagement file"), "engagement-file",
        OfPart(&IAuditDataArchive::CreateAuditArchive), {.hint = tr("Create engagement file")});
    Add("acAuditEditCurrent", tr("Edit current engagement"), "edit", Silently(EditCurrent),
        {.hint = tr("Edit engagement")});
    Add("acAuditCloseCurrent", tr("Close active audit"), "close", Silently(CloseCurrent));
}

void TMainCommands::AddRiskCommands()
{
    Add("acAuditRiskRegister", tr("Risk register"), "risk", OfPart(&IAuditDataRiskRegister::Edit));
    Add("acAuditControlActions", tr("Identifying CA"), "permissions", OfPart(&IAuditDataControlActions::Edit),
        {.hint = tr("Identifying control activities")});
    Add("acAuditControlActionsAssessment", tr("Preliminary Assessment"), "checklist",
        OfPart(&IAuditDataControlActionsAssessment::Edit), {.hint = tr("Preliminary assessment of CA")});
    Add("acAuditRiskMatrix", tr("Risk matrix"), "grid", OfPart(&IAuditDataRiskMatrix::Edit));
    Add("acAuditRiskSAIncomeStatement", tr("Income statement"), "chart",
        OfPart(&IAuditDataAssessments::EditIncomeStatement));
    Add("acAuditRiskSAStatementFP", tr("Statement of financial position"), "bank",
        OfPart(&IAuditDataAssessments::EditStatementFP));
}

void TMainCommands::AddReportCommands()
{
    using enum TAuditReport;
    // Binds one kind of report to Show and narrows the availability to it: the part has to exist
    // and this very report has to be registered. If only Notes is registered, acReportNotes is
    // available, and the other sixteen reports are hidden and listed by Unavailable().
    const auto report = [](TAuditReport which) {
        TOperation operation = OfPart(&IAuditReportItems::Show, which);
        operation.Available = operation.Available && HasAuditReport(which);
        return operation;
    };
    Add("acShowAllMistakes", tr("Summary of audit differences"), "adjustment", report(Errors));
    Add("acReportTickmarks", tr("Tickmarks"), "tickmark", report(Tickmarks));
    Add("acReportCompletedDocuments", tr("Completed documents"), "complete", report(CompletedDocuments));
    Add("acReportCheckedDocuments", tr("Checked documents"), "review", report(CheckedDocuments));
    Add("acReportUncompletedDocuments", tr("Not completed documents"), "edit", report(UncompletedDocuments));
    Add("acReportUncheckedDocuments", tr("Not checked documents"), "hidden", report(UnCheckedDocuments));
    Add("acReportTeamQuestions", tr("Issues to discuss with the team"), "team", report(TeamQuestions));
    Add("acReportsCustomerQuestions", tr("Issues to discuss with the client"), "client", report(CustomerQuestions));
    Add("acReportNextAuditNotes", tr("Issues for subsequent audit"), "next", report(NextAuditNotes));
    Add("acReportPrevAuditQuestions", tr("Issues from previous audit"), "history", report(PrevAuditQuestions));
    Add("acReportAuditData", tr("Data"), "form", report(AuditData), {.hint = tr("Audit data")});
    Add("acReportAuditDocuments", tr("Documents"), "documents", report(AuditDocuments));
    Add("acReportAuditDocumentsExt", tr("Documents (Extended)"), "details", report(AuditDocumentsExt));
    Add("acReportNotes", tr("Notes"), "note", report(Notes));
    Add("acReportConclusions", tr("Findings"), "flag", report(Conclusion));
    Add("acReportControllerComment", tr("Reviewer's comments"), "comment", report(ControllerComents));
    Add("acReportAscertainments", tr("Findings and recommendations"), "finding", report(Ascertainments));

    // The heads of the sub-menus.
    Add("smReportDocuments", tr("Documents"), "documents", {});
    // The empty operation has no Run, but Available defaults to true, so Add keeps the head
    // visible and out of FUnavailable. The ribbon hangs the single reports under it.
    Add("smReportIssues", tr("Issues"), "question", {});
    Add("smReportOther", tr("Other"), "report", {});
}

void TMainCommands::AddStatementCommands()
{
    using TrialBalance = IAuditReportDataTrialBalance;
    // The member pointer names the part that a command needs: these four depend on the trial
    // balance part, the six below on the statement data part, so one group can be hidden without
    // the other.
    Add("acRDTrialBalance", tr("Trial balance"), "account", OfPart(&TrialBalance::EditTrialBalance));
    Add("acRDSubTrialBalance", tr("Trial balance groups"), "group", OfPart(&TrialBalance::EditSubTB));
    Add("acRDTrialBalanceNoteLines", tr("Mapped trial balance"), "link", OfPart(&TrialBalance::EditNoteLines));
    Add("acRDTrialBalanceFSLines", tr("FS Lines"), "list-numbered", OfPart(&TrialBalance::EditFSLines));
    using Data = IAuditReportDataItems;
    Add("acRDIncomeStatement", tr("Income statement"), "chart", OfPart(&Data::EditIncomeStatement));
    Add("acRDStatementFP", tr("Statement of Financial Position"), "bank", OfPart(&Data::EditStatementFP));
    Add("acRDOperationsLog", tr("Transaction log"), "log", OfPart(&Data::ShowOperationsLog));
    Add("acRDVatSellsLog", tr("Sales"), "money", OfPart(&Data::ShowVatSells));
    Add("acRDVatPurchasesLog", tr("Purchases"), "order", OfPart(&Data::ShowVatPurchases));
    Add("acRDVatDocumentsLog", tr("Documents"), "documents", OfPart(&Data::ShowVatDocuments));
}

} // namespace quenley
