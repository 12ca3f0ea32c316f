/*
 * Arranges the commands of TMainCommands into the ribbon, its application menu and the status bar.
 * The first Fill builds the tabs, marks the engagement ones with their context and returns the
 * menu, so that TMain can attach the recent projects to it; the second Fill does the status bar.
 * Large, Small, Icon and Actions all start from the same Action objects, so a rule is applied once
 * per command, not once per place. The commands, with the two that TMain adds for the search box
 * and the date box, have to exist before either Fill runs.
 */
#include "app/main_window/main_ribbon.h"

#include "app/main_window/main_commands.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/ribbon/application_menu.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_tool_bar.h"

#include <QMenu>
#include <QStatusBar>

namespace quenley {

using ribbon::newColumn;
using ribbon::separator;

namespace {

// Used both to register the context and to mark the tabs; the two have to be equal for the tabs to
// belong to it.
constexpr auto kEngagementContext = "Engagement";

} // namespace

TMainRibbon::TMainRibbon(const TMainCommands& commands, QWidget& searchBox, QWidget& dateBox)
    : FCommands(commands), FSearchBox(searchBox), FDateBox(dateBox)
{
}

ApplicationMenu& TMainRibbon::Fill(Ribbon& ribbon) const
{
    ribbon.addContext({kEngagementContext, tr("Engagement"), QColor(0, 128, 255)});
    for (const RibbonTab& tab : {HomeTab(), ReportsTab(), PlanningTab(), SettingsTab()})
        ribbon.addTab(tab);
    // Each tab is copied, because the elements of a braced list are const and the context has to
    // be written before addTab takes the tab.
    for (RibbonTab tab : {AuditTab(), RisksTab(), AuditReportsTab(), StatementsTab()}) {
        tab.context = kEngagementContext;
        ribbon.addTab(tab);
    }
    // The search box is paired with acAuditSearch, the command that TMain also runs on Enter in
    // the box.
    ribbon.addToQuickAccess({ribbon::editor(&FSearchBox, {}, &FCommands["acAuditSearch"]), Icon("acChooseAudit"),
                             Icon("dxiConvertDocuments")});
    // Neither of these commands has a place in the tabs, the menu or the status bar built here.
    ribbon.addSpareItems({Small("acNomPMResources"), Small("acServiceDashboardEdit")});
    ribbon.setTabAreaItems({Small("acServiceUserDetails"), Icon("acHelpContents")});
    ApplicationMenu* menu = AppMenu(ribbon);
    ribbon.setApplicationMenu(tr("File"), menu);
    return *menu;
}

void TMainRibbon::Fill(QStatusBar& statusBar) const
{
    // A disabled action serves as the title of the drop-down: it shows its bold text but cannot be
    // chosen.
    auto* layoutsHeading = new QAction(tr("Edit type"), &statusBar);
    QFont bold;
    bold.setBold(true);
    layoutsHeading->setFont(bold);
    layoutsHeading->setEnabled(false);
    // These are the same actions as in the Audit tab, so a layout that is not registered is hidden
    // here as well.
    QList<QAction*> layouts = Actions({"acWorkOnAuditTreeList", "acWorkOnAuditTree", "acWorkOnAuditGrid"});
    layouts.prepend(layoutsHeading);

    statusBar.addWidget(new RibbonToolBar(
        &statusBar,
        {Small("acActiveAuditDocuments").withDropDown(layouts), Icon("acChooseAudit"), Icon("acAuditCloseCurrent"),
         separator(), Icon("acDashboardView"), separator(), Icon("acMessagingNewMessage"), Icon("acMessagingShowQueue"),
         Icon("acMessagingSwitchConnectedMode")
             .withSubMenu(Actions({"acMessagingSwitchToOnline", "acMessagingSwitchToOffline"})),
         separator(), Icon("acCRMShowCallerContractorDetails"), Icon("acCRMCallNumber")}));
}

RibbonTab TMainRibbon::HomeTab() const
{
    // TMain stores the active tab as ActiveTab and hands it back to setActiveTab, so a tab's name
    // has to stay the same for a stored choice to be found.
    RibbonTab tab{"rtHome", tr("Home")};
    // A group may carry a fourth value, an action of the group itself: acDashboardEdit here,
    // acAuditEditCurrent in AuditTab. The date box and the button after it share
    // acTimesheetSelectedDaySheet; Enter in the box confirms the date first and then runs that
    // command.
    tab.groups = {
        {"tbDashboard",
         tr("Dashboard"),
         {Large("acDashboardView"), Small("acDashboardLoadFromFile"), Small("acDashboardSaveToFile"),
          Small("acDashboardReset")},
         &FCommands["acDashboardEdit"]},
        {"brInformation",
         tr("CRM"),
         {Large("acNomCustomers"), Small("acCRMQuotes"), Small("acCRMOrders"), separator(), Large("acAllAudits"),
          Large("acChooseAudit")}},
        {"tbWorkManagement",
         tr("Work management"),
         {Large("acWMTasksShowEdit").captioned(tr("Tasks")), separator(),
          Large("acWMEventsEdit").captioned(tr("Events")), separator(),
          Large("acTimesheetAllRecords").captioned(tr("Timesheets")), Small("acTimesheetCurrentDaySheet"),
          ribbon::editor(&FDateBox, tr("Date"), &FCommands["acTimesheetSelectedDaySheet"]),
          Small("acTimesheetSelectedDaySheet")}},
    };
    return tab;
}

RibbonTab TMainRibbon::ReportsTab() const
{
    RibbonTab tab{"rtReports", tr("Common reports")};
    tab.groups = {
        {"tbReportsGeneral",
         tr("General reports"),
         {Large("acAReportAuditsList"), Large("acCommonReportsFindings"), separator(),
          Large("acTimesheetReportAllRecords"), Small("acTimesheetReportRecords")}},
        {"tbReportsHR", tr("HR Reports"), {Large("acHRResources")}},
    };
    return tab;
}

RibbonTab TMainRibbon::PlanningTab() const
{
    RibbonTab tab{"rtPlanning", tr("Planning")};
    tab.groups = {
        {"tbRA",
         tr("Risks assessment"),
         {Large("acRARisks"), Large("acPlanningRiskHourTable"), Large("acRARiskAssessments")}},
        {"tbSPlanPlanning", tr("Planning"), {Large("acRAStrategicPlans"), separator(), Large("acSPlanYearPlans")}},
    };
    return tab;
}

RibbonTab TMainRibbon::SettingsTab() const
{
    RibbonTab tab{"rtSettings", tr("Settings")};
    // newColumn() sets where the small buttons break: three and three in Nomenclatures, two and
    // two in Products and services.
    tab.groups = {
        {"brSettings", tr("Settings"), {Large("acNomOrganisations")}},
        {"tbNomenclatures",
         tr("Nomenclatures"),
         {Small("acNomCountries"), Small("acNomCurrencies"), Small("acNomTags"), newColumn(),
          Small("acTimesheetActivities"), Small("acTaskActivityObjectives"), Small("acPMWorkflowsEdit")}},
        {"tbSettingsAudit",
         tr("Audit"),
         {Small("acNomAuditees"), Small("acNomAuditUniverses"), Small("acNomProcesses"), Small("acNomTickmarks"),
          Small("acNomRiskCategories"), Small("acNomControlComponents")}},
        {"brNomHR",
         tr("HR"),
         {Large("acHREmployees"), separator(), Small("acHRJobPositions"), Small("acHRWorkCalendar"),
          Small("acHRLeaveTypes")}},
        {"brMethods", tr("Methods"), {Large("acAuditStructures")}},
        {"tbNomCRM",
         tr("CRM Nomenclatures"),
         {Small("acNomCRMActivityTypes"), Small("acNomCRMMarketTypes"), Small("acNomCRMSectorsOfEconomy"),
          Small("acNomCRMOwnershipTypes"), Small("acNomCRMOfficeTypes")}},
        {"tbCRMProducts",
         tr("Products and services"),
         {Small("acNomCRMProducts"), Small("acNomCRMPricelists"), newColumn(), Small("acNomUnits"),
          Small("acCRMProductCharacteristics")}},
    };
    return tab;
}

RibbonTab TMainRibbon::AuditTab() const
{
    // FollowCurrentAudit activates this tab by the name rtAudit when an engagement is current at
    // the start, so the two names have to match.
    RibbonTab tab{"rtAudit", tr("Audit")};
    // captioned() words a button for one place: acWorkOnAuditTreeList reads "Tree-and-list" here
    // and keeps its own "Tree and list" in the status bar's drop-down.
    tab.groups = {
        {"brAuditAudit",
         tr("Engagement"),
         {Large("acWorkOnAudit"), Small("acWorkOnAuditTreeList").captioned(tr("Tree-and-list")),
          Small("acWorkOnAuditTree"), Small("acWorkOnAuditGrid"), separator(), Large("acAuditPlan"), separator(),
          Large("acAuditTimesheet")},
         &FCommands["acAuditEditCurrent"]},
        {"tbAuditParameters",
         tr("Parameters"),
         {Large("acAuditGlobalParametersMateriality"), Large("acAuditGlobalParametersFinancialIndicators")}},
        {"brAuditSettings",
         tr("Active audit settings"),
         {Large("acAEditMethod"), separator(), Small("acAuditEditOrganisation"), Small("acAuditEditContractor"),
          Small("acAuditAuditees").captioned(tr("Auditee structures"))}},
        {"brAuditOther", tr("Misc"), {Large("acAuditPrintTemplates"), Large("acCreateAuditArchive")}},
    };
    return tab;
}

RibbonTab TMainRibbon::RisksTab() const
{
    RibbonTab tab{"rtAuditRisks", tr("Risks")};
    // The two statement analysis buttons open the engagement's assessments. They are not the
    // commands of nearly the same captions in StatementsTab, which edit the statement data.
    tab.groups = {
        {"tbRisks",
         tr("Risks and Control activities"),
         {Large("acAuditRiskRegister"), separator(), Large("acAuditControlActions"),
          Large("acAuditControlActionsAssessment").captioned(tr("Preliminary assessment")), separator(),
          Large("acAuditRiskMatrix")}},
        {"tbAuditRiskStatementAnalysis",
         tr("Statement analysis"),
         {Large("acAuditRiskSAIncomeStatement"), Large("acAuditRiskSAStatementFP")}},
    };
    return tab;
}

RibbonTab TMainRibbon::AuditReportsTab() const
{
    // Holds all seventeen reports of AddReportCommands: six as buttons of their own and eleven
    // under the three heads, split four, four and three. A report added there needs an entry here
    // to be seen on the ribbon. Each head is a command without a handler, so the sub-menu is what
    // makes it useful.
    const RibbonItems reports{
        Large("acShowAllMistakes").captioned(tr("Summary of adjustments")),
        Large("acReportTickmarks"),
        separator(),
        Large("smReportDocuments")
            .withSubMenu(Actions({"acReportCompletedDocuments", "acReportCheckedDocuments",
                                  "acReportUncompletedDocuments", "acReportUncheckedDocuments"})),
        Large("smReportIssues")
            .withSubMenu(Actions({"acReportTeamQuestions", "acReportsCustomerQuestions", "acReportNextAuditNotes",
                                  "acReportPrevAuditQuestions"})),
        Large("smReportOther")
            .withSubMenu(Actions({"acReportAuditData", "acReportAuditDocuments", "acReportAuditDocumentsExt"})),
        separator(),
        Large("acReportNotes"),
        Large("acReportConclusions"),
        separator(),
        Large("acReportControllerComment"),
        Large("acReportAscertainments"),
    };
    // The context stays unset here, as in the other engagement tabs, because Fill sets it.
    return {"rtAuditReports", tr("Reports"), {{"brReports", tr("Reports"), reports}}};
}

RibbonTab TMainRibbon::StatementsTab() const
{
    RibbonTab tab{"rtAuditReportData", tr("Statements")};
    // The four groups hold the ten commands of AddStatementCommands, split four, two, one and
    // three; a command added there needs a place here too.
    tab.groups = {
        {"tbRDTrialBalance",
         tr("Trial balance"),
         {Large("acRDTrialBalance"), Large("acRDSubTrialBalance"), separator(), Large("acRDTrialBalanceNoteLines"),
          Large("acRDTrialBalanceFSLines").captioned(tr("FS lines"))}},
        {"tbRDStatements",
         tr("Statements"),
         {Large("acRDIncomeStatement"), Large("acRDStatementFP").captioned(tr("Statement of financial position"))}},
        {"tbRDLogs", tr("Logs"), {Large("acRDOperationsLog")}},
        {"tbRDVatLogs",
         tr("VAT Logs"),
         {Small("acRDVatSellsLog"), Small("acRDVatPurchasesLog"), Small("acRDVatDocumentsLog")}},
    };
    return tab;
}

ApplicationMenu* TMainRibbon::AppMenu(QWidget& parent) const
{
    const TMainCommands& commands = FCommands;
    // The sub-menu is attached to the command itself. On an offline copy TMain renames
    // acExportOfflineData to "Prepare for return", and since the entry is that same action, the
    // menu shows the new words.
    commands["acOfflineData"].setMenu(
        makeMenu(&parent, {commands["acExportOfflineData"], commands["acImportOfflineData"]}));
    // Fill passes the ribbon as the parent, which then owns the menu, so whoever gets the returned
    // pointer must not delete it.
    auto* menu = new ApplicationMenu(&parent);
    fillMenu(*menu, {commands["acServiceDatabases"], commands["acOfflineData"], Separator{},
                     commands["acServiceOptions"], commands["acServiceGUI"], commands["acServiceLanguages"],
                     Separator{}, commands["acHelpSupport"], commands["acHelpAbout"], Separator{},
                     commands["acServiceCheckUpdate"], commands["acServiceRestartApp"], commands["acServiceExit"]});
    menu->setObjectName("dxmAppMenu");
    return menu;
}

RibbonItem TMainRibbon::Large(const QString& name) const
{
    return ribbon::large(Small(name));
}

RibbonItem TMainRibbon::Small(const QString& name) const
{
    // The command converts to a ribbon item, which Large and Icon wrap to change its form; all
    // three thus share the lookup and its assertion on an unknown name.
    return FCommands[name];
}

RibbonItem TMainRibbon::Icon(const QString& name) const
{
    return ribbon::iconOnly(Small(name));
}

QList<QAction*> TMainRibbon::Actions(const QStringList& names) const
{
    QList<QAction*> actions;
    // Collects pointers to the commands, not copies, in the order of the names, which becomes the
    // order of the menu entries.
    for (const QString& name : names)
        actions << &FCommands[name];
    return actions;
}

} // namespace quenley
