#include "app/main_window/command_rules.h"

#include "app/main_window/main_commands.h"
#include "core/database/db_connection.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/offline_data.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "engagement/lifecycle/audit_command_rights.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {

namespace {

bool MayEditMethod(IAuditDataMethod& engagement)
{
    return Granted("AuditMethods") && !VelServices->GetDBConnection().IsOffline() &&
           (engagement.CanEditMethod() || VelServices->GetUser().IsDBOwner()) && !engagement.Completed();
}

// The engagement file holds every paper, so it is written by those who may change the engagement's root.
bool MayWriteEngagementFile(IAuditDataMethod& engagement)
{
    return !engagement.IsPlanned() && engagement.RootStep().ACL().CanSave;
}

// The risk matrix shows the whole engagement's risks, which the server gives to those who may read its root.
bool MayReadEngagementRoot(IAuditDataMethod& engagement)
{
    return !engagement.IsPlanned() && engagement.RootStep().ACL().AccessLevel >= aalRead;
}

QString ActiveAuditCaption(IAuditDataMethod* engagement)
{
    const QString kind =
        engagement && !engagement->IsProject() ? TMainCommands::tr("Audit") : TMainCommands::tr("Project");
    const QString name = engagement ? AuditApp->Audits().CurrentAuditCaption() : TMainCommands::tr("<none>");
    return QString(kind + ": " + name).replace('&', "&&");
}

void NameAfterKind(TMainCommands& commands, Ribbon& ribbon, TEngagementKind kind)
{
    const QString name = CaptionOf(kind);
    ribbon.setPartCaption("rtAudit", name);
    ribbon.setPartCaption("brAuditAudit", name);
    ribbon.setPartCaption("brAuditSettings", TMainCommands::tr("Active %1 settings").arg(name.toLower()));
    commands["acAuditCloseCurrent"].setText(TMainCommands::tr("Close active %1").arg(name.toLower()));
    commands["acAEditMethod"].setText(IsAuditKind(kind) ? TMainCommands::tr("Audit approach")
                                                        : TMainCommands::tr("%1 method").arg(name));
    commands["acWorkOnAudit"].setText(IsAuditKind(kind) ? TMainCommands::tr("Audit")
                                                        : TMainCommands::tr("%1 documents").arg(name));
}

bool OnOfflineCopy()
{
    return VelServices->GetDBConnection().IsOffline();
}

// On an offline copy the member works under the copy's administrator login, which holds every permission code. What
// these windows change is the firm's own (its settings, lists, library, staff, clients, quotes, plans, calendars, time
// and mail) and no return carries it back to the server, so on the copy they are greyed rather than let her work that
// would stay there unseen. The tickmarks' window says itself that it is not for an offline copy.
const QStringList kFirmWindows{"acNomOrganisations",
                               "acNomCountries",
                               "acNomCurrencies",
                               "acNomTags",
                               "acTimesheetActivities",
                               "acTaskActivityObjectives",
                               "acPMWorkflowsEdit",
                               "acNomAuditees",
                               "acNomAuditUniverses",
                               "acNomProcesses",
                               "acNomRiskCategories",
                               "acNomControlComponents",
                               "acHREmployees",
                               "acHRJobPositions",
                               "acHRWorkCalendar",
                               "acHRLeaveTypes",
                               "acAuditStructures",
                               "acNomCRMActivityTypes",
                               "acNomCRMMarketTypes",
                               "acNomCRMSectorsOfEconomy",
                               "acNomCRMOwnershipTypes",
                               "acNomCRMOfficeTypes",
                               "acNomCRMProducts",
                               "acNomCRMPricelists",
                               "acNomUnits",
                               "acCRMProductCharacteristics",
                               "acCRMQuotes",
                               "acCRMOrders",
                               "acWMEventsEdit",
                               "acTimesheetAllRecords",
                               "acTimesheetCurrentDaySheet",
                               "acTimesheetSelectedDaySheet",
                               "acNomPMResources",
                               "acPlanningRiskHourTable",
                               "acRARiskAssessments",
                               "acRAStrategicPlans",
                               "acSPlanYearPlans",
                               "acRARisks",
                               "acMessagingNewMessage",
                               "acMessagingShowQueue",
                               "acMessagingSwitchConnectedMode",
                               "acMessagingSwitchToOffline",
                               "acMessagingSwitchToOnline"};

// Of the engagement's own settings, its firm's records, its auditees and its timesheet stay on the copy too.
// The clients' windows open there for reading only (their engagements are the member's way into her work).
const QStringList kEngagementWindowsOfTheFirm{"acAuditEditOrganisation", "acAuditAuditees", "acAuditTimesheet"};

} // namespace

bool MayRecordTimeHere()
{
    return Granted("Timesheet") && !OnOfflineCopy();
}

void ApplyPermissionRules(TMainCommands& commands, Ribbon& ribbon)
{
    commands.Enable(
        {"acHRJobPositions", "acHREmployees", "acHRLeaveTypes", "acHRWorkCalendar", "acNomAuditees", "acNomProcesses"},
        Granted("HR"));
    // The library is the methods' own: whoever may read them opens it, with or without the staff's records.
    commands.Enable({"acAuditStructures"}, Granted("HR") || Granted("Methods"));
    commands.Offer({"acHRResources", "acNomCountries", "acNomCurrencies", "acNomTickmarks", "acNomAuditUniverses"},
                   Granted("HR"));
    commands.Enable({"acNomOrganisations"}, Granted("Organisation"));
    commands.Enable({"acNomCustomers", "acNomCRMActivityTypes", "acNomCRMMarketTypes", "acNomCRMSectorsOfEconomy",
                     "acNomCRMOwnershipTypes", "acNomCRMProducts", "acNomCRMPricelists", "acNomUnits",
                     "acNomCRMOfficeTypes", "acCRMQuotes", "acCRMOrders"},
                    Granted("Contractors"));
    commands.Offer({"acTimesheetReportAllRecords", "acTimesheetReportRecords", "acTimesheetAllRecords",
                    "acTimesheetCurrentDaySheet", "acTimesheetSelectedDaySheet", "acTimesheetActivities"},
                   Granted("Timesheet"));
    commands.Offer({"acAReportAuditsList"}, Granted("Audits"));
    // The windows of these read what the server lets only those with the permission read: without it they could show
    // nothing but its refusal.
    commands.Enable({"acCommonReportsFindings"}, Granted("Audits"));
    commands.Enable({"acNomPMResources"}, Granted("PMTasks"));
    commands.Enable({"acAllAudits"}, Granted("Audits") || Granted("AuditEdit"));
    commands.Offer({"acWMEventsEdit"}, Granted("PMEvents"));
    commands.Offer({"acWMTasksShowEdit"}, Granted("PMTasks"));
    commands.Offer(
        {"acPlanningRiskHourTable", "acRARiskAssessments", "acRAStrategicPlans", "acSPlanYearPlans", "acRARisks"},
        Granted("Planning"));
    commands.Offer({"acMessagingShowQueue", "acMessagingSwitchToOffline", "acMessagingSwitchToOnline",
                    "acMessagingSwitchConnectedMode", "acMessagingNewMessage"},
                   Granted("Messaging"));
    // On an offline copy the fetch command prepares the return, which is for the server to merge.
    const bool offline = OnOfflineCopy();
    ribbon.setPartVisible("rtPlanning", Granted("Planning") && !offline);
    const bool returns = HasModule<IAuditDataOfflineReturn>();
    commands.Offer({"acExportOfflineData"}, Granted("OfflineData") && (!offline || returns));
    commands.Offer({"acImportOfflineData"}, Granted("OfflineData") && !offline && returns);
    // The File menu's entry holds only these two: without them it would open nothing.
    commands.Offer({"acOfflineData"},
                   HasModule<IAuditDataMethodsOfflineData>() && Granted("OfflineData") && (!offline || returns));
    if (offline)
        commands.Enable(kFirmWindows, false);
}

void ApplyEngagementRules(TMainCommands& commands, Ribbon& ribbon, IAuditDataMethod* engagement)
{
    const bool work = engagement && Granted("Audits");
    const bool financial = work && !engagement->IsProject();
    const bool audit = engagement && IsAuditKind(engagement->EngagementKind());

    commands.Offer({"acChooseAudit"},
                   HasModule<IAuditDataMethods>() && Granted("Audits") && AuditApp->Audits().HasProjects());
    if (!work && ribbon.ownActiveTab().startsWith("rtAudit"))
        ribbon.setActiveTab("rtHome");
    ribbon.setPartVisible("Engagement", work);
    commands["acActiveAuditDocuments"].setText(ActiveAuditCaption(engagement));
    if (engagement)
        NameAfterKind(commands, ribbon, engagement->EngagementKind());

    commands.Enable({"acWorkOnAudit", "acWorkOnAuditTreeList", "acWorkOnAuditTree", "acWorkOnAuditGrid",
                     "acActiveAuditDocuments", "acAuditTimesheet", "acAuditAuditees", "acAuditPrintTemplates",
                     "acAuditSearch", "acAuditCloseCurrent"},
                    work);
    // Changing the engagement's data is managing engagements, as the database has it; a locked engagement takes no
    // change, and the list of all engagements offers none there either.
    commands.Enable({"acAuditEditCurrent"}, work && AuditCommandRights::MayManageAudits() && !engagement->Completed());
    commands.Enable({"acAuditEditOrganisation"}, work && Granted("Organisation"));
    commands.Enable({"acAuditEditContractor"}, work && Granted("Contractors"));
    commands.Enable({"acAEditMethod"}, work && MayEditMethod(*engagement));
    if (OnOfflineCopy())
        commands.Enable(kEngagementWindowsOfTheFirm, false);

    commands.Offer({"acAuditPlan", "acAuditRiskRegister", "acAuditControlActions", "acAuditControlActionsAssessment",
                    "acReportNotes", "acReportUncheckedDocuments", "acReportCheckedDocuments",
                    "acReportCompletedDocuments", "acReportUncompletedDocuments", "acReportTickmarks"},
                   work);
    commands.Offer({"acAuditRiskMatrix"}, work && MayReadEngagementRoot(*engagement));
    commands.Offer({"acAuditGlobalParametersMateriality", "acAuditGlobalParametersFinancialIndicators",
                    "acAuditRiskSAIncomeStatement", "acAuditRiskSAStatementFP", "acReportAscertainments",
                    "acShowAllMistakes", "acReportNextAuditNotes", "acReportPrevAuditQuestions"},
                   financial);
    commands.Offer({"acReportTeamQuestions", "acReportsCustomerQuestions", "acReportControllerComment",
                    "acReportAuditData", "acReportAuditDocuments", "acReportAuditDocumentsExt", "acReportConclusions",
                    "acCreateAuditArchive"},
                   audit);
    commands.Enable({"acCreateAuditArchive"}, audit && work && MayWriteEngagementFile(*engagement));
    commands.Offer({"acRDTrialBalanceNoteLines", "acRDTrialBalance", "acRDOperationsLog", "acRDSubTrialBalance",
                    "acRDVatSellsLog", "acRDVatPurchasesLog", "acRDVatDocumentsLog", "acRDTrialBalanceFSLines",
                    "acRDIncomeStatement", "acRDStatementFP"},
                   financial);
}

} // namespace quenley
