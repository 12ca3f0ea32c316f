/*
 * Assembles the program by calling the registration functions of its modules in one fixed
 * sequence. Broadly, it goes from interface parts and shared services through methodology, client,
 * engagement, financial, risk and planning modules to staff, time and application windows, and the
 * dashboard closes it. The calls pass no arguments and return nothing that is used here, so the
 * order of the lines is the only thing this code controls.
 */
#include "app/modules.h"

#include "app/accounts/account_manager.h"
#include "app/maintenance/product_about_box.h"
#include "app/maintenance/update_form.h"
#include "engagement/archive/audit_archive.h"
#include "engagement/checklists/checklists.h"
#include "engagement/checklists/program/programs.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/conversion/conversion_form.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/attachments.h"
#include "engagement/files/file_item.h"
#include "engagement/findings/findings.h"
#include "engagement/findings_register/findings_register.h"
#include "engagement/items/items.h"
#include "engagement/lifecycle/audit_lifecycle.h"
#include "engagement/model/audit_data_methods.h"
#include "engagement/offline/exchange/offline_return.h"
#include "engagement/offline/raw/offline_raw_files.h"
#include "engagement/offline/windows/offline_data.h"
#include "engagement/plan/project_plan.h"
#include "engagement/questionnaires/questionnaires.h"
#include "engagement/reports/data/audit_data.h"
#include "engagement/reports/documents/documents_report.h"
#include "engagement/reports/errors/errors_report.h"
#include "engagement/reports/findings/findings_report.h"
#include "engagement/reports/info/document_info.h"
#include "engagement/reports/merge_fields/audit_data_template.h"
#include "engagement/reports/questions/questions_report.h"
#include "engagement/reports/register/audits_list.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/reports/status/document_status.h"
#include "engagement/reports/tickmarks/tickmarks_report.h"
#include "engagement/search/audit_search.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "engagement/views/steps_form.h"
#include "financials/lead_schedule/lead_schedule_item.h"
#include "financials/ledgers/ledgers.h"
#include "financials/materiality/materiality.h"
#include "financials/misstatements/errors.h"
#include "financials/sampling/samples_pane.h"
#include "financials/statements/report_data_items.h"
#include "financials/trial_balance/trial_balance.h"
#include "methodology/item_editors/item_editors.h"
#include "methodology/reference_editors/reference_editors.h"
#include "methodology/structure/library/method_library.h"
#include "planning/assessments/assessment_forms.h"
#include "planning/coverage/coverage_form.h"
#include "planning/module/planning_module.h"
#include "planning/riskhours/riskhours_forms.h"
#include "planning/strategic/strategic_plans.h"
#include "planning/universe/universe_forms.h"
#include "planning/yearplan/year_plans.h"
#include "practice/crm/client_activity/client_activity.h"
#include "practice/crm/client_details/client_details.h"
#include "practice/crm/client_map/client_map_tab.h"
#include "practice/crm/client_work/client_work.h"
#include "practice/crm/clients/clients.h"
#include "practice/crm/organisation/organisation.h"
#include "practice/crm/products/products.h"
#include "practice/people/countries/countries.h"
#include "practice/people/currencies/currencies.h"
#include "practice/people/employees/employees.h"
#include "practice/people/leave_types/leave_types.h"
#include "practice/people/positions/positions.h"
#include "practice/people/tags/tags.h"
#include "practice/people/tickmarks/tickmarks.h"
#include "practice/people/work_calendar/work_calendar.h"
#include "practice/quotes/quotes.h"
#include "practice/timesheet/engagement/timesheet_engagement.h"
#include "practice/timesheet/report/timesheet_report.h"
#include "practice/timesheet/timesheet.h"
#include "practice/work/activities/activities.h"
#include "practice/work/events/events.h"
#include "practice/work/resources/resources.h"
#include "practice/work/tasks/tasks.h"
#include "practice/work/workflows/workflows.h"
#include "risk/assessments/statement_assessment.h"
#include "risk/catalogue/ra_risks.h"
#include "risk/container/risks.h"
#include "risk/controls/control_actions.h"
#include "risk/register/risk_register.h"
#include "services/dashboard/dashboard.h"
#include "services/discussions/discussions.h"
#include "services/import/data_import.h"
#include "services/map/map_module.h"
#include "services/messaging/compose/send_mail_form.h"
#include "services/messaging/messaging_service.h"
#include "services/reports/reports_module.h"
#include "ui/containers/ole_containers.h"
#include "ui/editors/vel_editors.h"
#include "ui/grid/grid_center_plugins.h"
#include "ui/help/help_system.h"
#include "ui/options/settings_form.h"
#include "ui/viewers/vel_viewer.h"

namespace quenley {

// One line for each module, in the order of the layers. Its library goes into CMakeLists.txt beside this file.
void RegisterModules()
{
    // Each call finishes before the next begins, so a module can count on what the lines above it
    // registered, but not on those below. Nothing is caught here: if RegisterMap threw, the
    // modules from Help to Discussions would be registered and those from Messaging onwards would
    // not. Leaving a line out still builds, and that module's registration is then simply not made
    // here, whereas a line whose library is not linked stops the build.
    RegisterHelp();
    RegisterEditors();
    RegisterGridCenterPlugins();
    RegisterViewers();
    RegisterOleContainers();
    // This runs well ahead of the individual reports, which start at RegisterAuditReportItems.
    // Keep it above them, so that they can rely on the report module being in place.
    RegisterReports();
    RegisterDataImport();
    RegisterDiscussions();
    RegisterMap();
    // Messaging takes two calls, this one and RegisterMessagingWindows, with the windows second.
    RegisterMessaging();
    RegisterMessagingWindows();
    RegisterMethodLibrary();
    RegisterItemEditors();
    RegisterReferenceEditors();
    RegisterAuditLifecycle();
    // The practice modules are split in two. This group, up to RegisterClients, precedes most of
    // the engagement modules, while the group from RegisterCurrencies to RegisterTaskActivities
    // follows planning. A new practice module belongs in this group if engagement modules need it
    // at registration.
    RegisterCountries();
    RegisterOrganisation();
    RegisterProducts();
    RegisterQuotes();
    RegisterEvents();
    RegisterContractorDetails();
    RegisterClientMap();
    RegisterClientActivity();
    RegisterClientWork();
    RegisterClients();
    // Placed ahead of the engagement windows, items and reports that follow, so they register with
    // the model already present.
    RegisterEngagementModel();
    RegisterEngagementCommonData();
    RegisterFilePlugins();
    RegisterItemTemplates();
    RegisterEngagementViews();
    RegisterEngagementAttachments();
    RegisterFileItems();
    RegisterEngagementItems();
    RegisterEngagementQuestionnaires();
    RegisterEngagementChecklists();
    RegisterEngagementPrograms();
    // Three calls have similar names and are not interchangeable: this one,
    // RegisterTickmarksReport among the reports, and RegisterTickmarks among the practice modules.
    RegisterEngagementTickmarks();
    RegisterEngagementSearch();
    RegisterAuditArchive();
    // The offline modules are not kept together: RegisterOfflineReturn and RegisterOfflineRawFiles
    // come much later, after the findings and the risk register respectively. Check all three
    // places when changing the order.
    RegisterOfflineData();
    RegisterAuditReportItems();
    RegisterDocumentStatusReports();
    RegisterDocumentInfoReports();
    RegisterQuestionsReports();
    RegisterAuditDataReport();
    RegisterTickmarksReport();
    RegisterAuditsListReport();
    RegisterErrorsReport();
    RegisterAscertainmentsReport();
    RegisterAuditDocumentsReports();
    RegisterTrialBalance();
    RegisterLeadSchedules();
    RegisterLedgers();
    RegisterSampling();
    RegisterStatements();
    // From here the calls no longer follow the source folders: risk, financial and engagement
    // modules alternate up to RegisterRACatalogue. A header's folder is therefore no guide to
    // where its call stands, so search for the function's name.
    RegisterRisks();
    RegisterGlobalParameters();
    RegisterMisstatements();
    RegisterFindings();
    RegisterFindingsRegister();
    RegisterDocumentConversion();
    RegisterProjectPlan();
    RegisterOfflineReturn();
    RegisterRiskRegister();
    RegisterControlActions();
    RegisterStatementAssessments();
    RegisterOfflineRawFiles();
    RegisterRACatalogue();
    // Planning registers ahead of its dialogs and of the risk hours, coverage and plan modules
    // below.
    RegisterPlanning();
    RegisterPlanningDialogs();
    RegisterRiskHours();
    RegisterRiskAssessments();
    RegisterAuditCoverage();
    RegisterStrategicPlans();
    RegisterYearPlans();
    RegisterCurrencies();
    RegisterEmployees();
    RegisterJobPositions();
    RegisterLeaveTypes();
    RegisterTags();
    RegisterWorkflows();
    RegisterResources();
    RegisterTickmarks();
    RegisterWorkCalendar();
    RegisterTimesheet();
    RegisterTimesheetEngagement();
    RegisterTimesheetReport();
    RegisterTasks();
    RegisterTaskActivities();
    RegisterSettingsWindow();
    RegisterAccounts();
    // Declared beside TVelUpdateForm in update_form.h, which is why that header is included here.
    RegisterApplicationUpdate();
    // A new feature goes above the dashboard call that follows. Added after it, the feature would
    // register its tile only once the dashboard's own registration had already run.
    RegisterAboutBox();
    // Last, once the features have registered their tiles.
    RegisterDashboard();
}

} // namespace quenley
