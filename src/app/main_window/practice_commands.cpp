/*
 * Adds the main window's commands for the home, planning and settings areas. Add receives a name,
 * a translated caption, an icon name and an operation, which joins a callable to a flag saying
 * whether the command can be offered. Those flags are worked out once, while the commands are
 * being added, so a module registered later does not make its command available. The callables
 * look their module up in AuditApp at each run instead.
 */
#include "app/main_window/command_rules.h"
#include "app/main_window/operations.h"
#include "core/modules/contractors.h"
#include "core/modules/method_library.h"
#include "core/modules/nomenclatures.h"
#include "core/modules/organisation.h"
#include "core/modules/people.h"
#include "core/modules/planning.h"
#include "core/modules/products.h"
#include "core/modules/timesheet.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"

namespace quenley {

namespace {

void CallNumber()
{
    // An empty number ends the command without a call or a message.
    if (const QString number = AuditApp->CRMContractors().SelectPhoneFromAddressBook(); !number.isEmpty())
        VelServices->GetUser().CallNumber(number);
}

void ShowMethodLibrary()
{
    // The right is asked for at each run, and without it nothing happens. Whether the module
    // exists is a separate test, made once when acAuditStructures is added.
    if (Granted("Methods"))
        AuditApp->Get<IMethodLibrary>().NomMethods();
}

} // namespace

void TMainCommands::AddHomeCommands()
{
    // OfModule keeps the false and passes it to ChooseAudit at each run. WithLifecycle then
    // narrows the availability, so both IAuditDataMethods and IAuditDataLifecycle must be
    // registered.
    Add("acChooseAudit", tr("Select engagement"), "select-engagement",
        WithLifecycle(OfModule(&IAuditDataMethods::ChooseAudit, false)), {.shortcut = "Ctrl+Alt+A"});
    Add("acAllAudits", tr("All Engagements"), "engagement", WithLifecycle(OfModule(&IAuditDataMethods::Show)));
    Add("acNomCustomers", tr("Clients"), "client", OfModule(&ICRMContractors::Show));
    Add("acWMTasksShowEdit", tr("Show tasks"), "task", OfModule(&ITasks::EditTasks));
    Add("acWMEventsEdit", tr("Show events"), "calendar", OfModule(&IEvents::EditEvents));
    Add("acTimesheetAllRecords", tr("All timesheets"), "timesheet", OfModule(&IAuditTimesheet::AllRecords));
    // The date is read inside the lambda, at each run. Handed to OfModule as an argument it would
    // be copied once, and a program left open past midnight would still open the sheet of the day
    // before.
    Add("acTimesheetCurrentDaySheet", tr("Timesheet for today"), "today",
        {[] { AuditApp->Timesheet().TimesheetForDate(QDate::currentDate()); }, HasModule<IAuditTimesheet>()},
        {.enabled = MayRecordTimeHere});

    // Having the IAuditsReports module is not enough here: the single report must be there as
    // well. OfModule sets the flag for the module and HasAuditsReport can only turn it off, so a
    // missing report leaves its command added but unavailable.
    const auto across = [](void (IAuditsReports::*show)(), TAuditsReport report) {
        TOperation operation = OfModule(show);
        operation.Available = operation.Available && HasAuditsReport(report);
        return operation;
    };
    Add("acAReportAuditsList", tr("Audit register"), "report",
        across(&IAuditsReports::ShowAuditsList, TAuditsReport::AuditsList));
    Add("acCommonReportsFindings", tr("Findings"), "finding", OfModule(&IAuditCommonReportsFindings::Show));
    // The order of the && matters: HasReport is called on the module itself, so it may be asked
    // only once HasModule has said yes. The answer is taken now and not asked again at each run.
    Add("acTimesheetReportAllRecords", tr("Timesheets"), "timesheet",
        {[] { AuditApp->Timesheet().ReportAllRecords(); },
         HasModule<IAuditTimesheet>() && AuditApp->Timesheet().HasReport()});
    // The same records without their engagements.
    Add("acTimesheetReportRecords", tr("Timesheet records"), "timesheet",
        {[] { AuditApp->Get<ITimesheet>().ReportAllRecords(); },
         HasModule<ITimesheet>() && AuditApp->Get<ITimesheet>().HasReport()},
        {.hint = tr("The records of a period without their engagements")});
    // Has the same caption as acNomPMResources below but another module and icon, so only the
    // command name tells the two apart.
    Add("acHRResources", tr("Resources"), "team", OfModule(&IHREmployees::ViewResources));

    // These stand on no bar, or are hidden, in the standard arrangement.
    Add("acNomPMResources", tr("Resources"), "product", OfModule(&IPMResources::Show));
    Add("acCRMQuotes", tr("Quotes"), "document", OfModule(&IFDocsQuotes::EditQuotes));
    Add("acCRMOrders", tr("Orders"), "order", OfModule(&IFDocsOrders::EditOrders));
    Add("acCRMShowCallerContractorDetails", tr("Show caller details"), "address-book",
        {[] { VelServices->GetUser().ShowCallerContractorDetails(); }});
    // Only a callable is given, so the availability is whatever TOperation starts with.
    Add("acCRMCallNumber", tr("Call number"), "phone", {CallNumber});
    // Refers to the commands by name, so it stands after the two Adds that introduce them.
    Show({"acCRMShowCallerContractorDetails", "acCRMCallNumber"}, false);
}

void TMainCommands::AddPlanningCommands()
{
    // A planning window comes with the library that holds it.
    const auto planning = [](void (IAuditPlanning::*show)(), TPlanningWindow window) {
        // OfModule has already tested for IAuditPlanning, and the && below asks Offers only if
        // that test passed. With the module there but Offers(YearPlans) false, acSPlanYearPlans
        // alone becomes unavailable and the other planning windows keep their own answers.
        TOperation operation = OfModule(show);
        operation.Available = operation.Available && AuditApp->Planning().Offers(window);
        return operation;
    };
    // Comes from IRARisks rather than IAuditPlanning, so it skips the window test and depends on
    // its module alone.
    Add("acRARisks", tr("Risk factors"), "risk", OfModule(&IRARisks::List));
    Add("acPlanningRiskHourTable", tr("Prioritisation"), "sort",
        planning(&IAuditPlanning::EditRiskHoursVersions, TPlanningWindow::RiskHoursVersions));
    Add("acRARiskAssessments", tr("Assessment"), "statistics",
        planning(&IAuditPlanning::EditRiskAssessments, TPlanningWindow::RiskAssessments));
    Add("acRAStrategicPlans", tr("Strategic planning"), "chart-line",
        planning(&IAuditPlanning::EditStrategicPlans, TPlanningWindow::StrategicPlans));
    Add("acSPlanYearPlans", tr("Annual planning"), "plan",
        planning(&IAuditPlanning::EditYearPlans, TPlanningWindow::YearPlans));
}

void TMainCommands::AddSettingsCommands()
{
    Add("acNomOrganisations", tr("Organisation"), "organisation", OfModule(&ICRMOrganisation::Edit));
    Add("acNomCountries", tr("Countries"), "country", OfModule(&INomCountries::Edit));
    Add("acNomCurrencies", tr("Currencies"), "currency", OfModule(&INomCurrency::Edit));
    Add("acNomTags", tr("Tags"), "tag", OfModule(&INomTags::Edit));
    Add("acTimesheetActivities", tr("Activities"), "clock", OfModule(&IAuditTimesheet::Activities));
    Add("acTaskActivityObjectives", tr("Activity objectives"), "flag", OfModule(&ITasks::EditTaskActivityObjectives));
    Add("acPMWorkflowsEdit", tr("Workflows"), "workflow", OfModule(&IPMWorkflows::Show));

    // Default arguments do not apply to a call through a member pointer, so the std::nullopt has
    // to be written out. OfModule copies it and passes it at each run.
    Add("acNomAuditees", tr("Structures"), "tree", OfModule(&IPlanningDialogs::NomAuditeeStructures, std::nullopt));
    Add("acNomAuditUniverses", tr("Audit universe"), "map", OfModule(&IPlanningDialogs::NomAuditUniverses));
    Add("acNomProcesses", tr("Processes"), "workflow", OfModule(&IPlanningDialogs::NomAuditeeProcesses, std::nullopt));
    Add("acNomTickmarks", tr("Tickmarks"), "tickmark", OfModule(&INomTickmarks::Edit));
    Add("acNomRiskCategories", tr("Risk categories"), "risk", OfModule(&IPlanningDialogs::NomRiskCategories));
    Add("acNomControlComponents", tr("Control components"), "permissions",
        OfModule(&IPlanningDialogs::NomControlComponents));

    Add("acHREmployees", tr("Employees"), "users", OfModule(&IHREmployees::Edit));
    Add("acHRJobPositions", tr("Job positions"), "employee", OfModule(&IHRJobPositions::Edit));
    Add("acHRWorkCalendar", tr("Work calendar"), "calendar-month", OfModule(&IHRWorkCalendar::Edit));
    Add("acHRLeaveTypes", tr("Leave types"), "calendar-week", OfModule(&IHRLeaveTypes::Edit));
    // Goes through ShowMethodLibrary rather than OfModule because the right has to be tested
    // before the call. Add returns the action, so the longer status tip can be set on it; Qt sends
    // such tips as a QStatusTipEvent, which TTemplateMain::event puts in its hint panel.
    Add("acAuditStructures", tr("Library"), "methodology", {ShowMethodLibrary, HasModule<IMethodLibrary>()},
        {.hint = tr("Edit methods")})
        .setStatusTip(tr("Add/Edit method library"));

    // The five lists from here to the premise types share ICRMContractors and become available
    // together; the four commands after them depend on ICRMProducts in the same way.
    Add("acNomCRMActivityTypes", tr("Activity types"), "list", OfModule(&ICRMContractors::EditActivityTypes));
    Add("acNomCRMMarketTypes", tr("Market types"), "chart", OfModule(&ICRMContractors::EditMarketTypes));
    Add("acNomCRMSectorsOfEconomy", tr("Sectors of economy"), "chart-pie",
        OfModule(&ICRMContractors::EditSectorsOfEconomy));
    Add("acNomCRMOwnershipTypes", tr("Ownership"), "bank", OfModule(&ICRMContractors::EditOwnershipTypes));
    Add("acNomCRMOfficeTypes", tr("Premise types"), "home", OfModule(&ICRMContractors::EditOfficeTypes));
    Add("acNomCRMProducts", tr("Products and services"), "product", OfModule(&ICRMProducts::Show));
    Add("acNomCRMPricelists", tr("Pricelists"), "money", OfModule(&ICRMProducts::ShowPricelists));
    Add("acNomUnits", tr("Units"), "calculate", OfModule(&ICRMProducts::EditUnits));
    Add("acCRMProductCharacteristics", tr("Characteristics"), "details", OfModule(&ICRMProducts::EditCharacteristics));
}

} // namespace quenley
