/*
 * Shows the engagement's data area by area on tabs and reads each list only when its grid comes
 * into view. BuildLayout binds the grids to the data module's sets, most of them still closed, and
 * OpenShownTabs opens those on show. It runs after the window is first shown, on every change of
 * tab, at the outer level or within a page, and after a refresh. The sets belong to the report, so
 * they have to outlast the window's controls.
 */
#include "engagement/reports/data/audit_data_form.h"

#include "engagement/reports/data/audit_data.h"
#include "engagement/views/popup_menus.h"
#include "platform/data/value_format.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"

#include <QCursor>
#include <QTabWidget>

namespace quenley {

namespace {

/// The hours of all the records' minutes, rounded once: each record's hours are rounded to the cent, and their sum
/// would make two records of twenty minutes 0.66 hours.
GridTotal HoursTotal()
{
    // The footer stands under DURATION_HOURS but sums the minutes in DURATION_TIME, and divides
    // only the finished sum. Two records of twenty minutes give 40 / 60, shown as 0.67.
    return {.function = Aggregate::Sum, .field = "DURATION_TIME", .text = [](const Value& minutes) {
                // A sum that is null, as it can be without records, is shown as 0.00 instead of
                // being divided.
                const Decimal hours = minutes.isNull() ? Decimal(0) : minutes.toDecimal() / Decimal(60);
                return formatNumber(hours.rounded(2), "0.00");
            }};
}

// The common form of the window's lists: nothing in them can be edited, and the navigator has only
// the buttons that move between records. The grid and the set are taken by reference and have to
// live as long as the list is shown.
Grid List(DataGrid& grid, DataSet& set, std::vector<GridColumn> columns)
{
    return Grid{grid, set}.columns(std::move(columns)).readOnly().navigator({}, NavigatorButton::Moves);
}

/// A paper's text or questions, with the paper.
Grid Texts(DataGrid& grid, DataSet& set, const char* text)
{
    // The last column is the field that the caller names, QUESTIONS or INFO_TEXT, and it takes the
    // width the fixed columns leave. The set must have a field of that name.
    return List(grid, set,
                {GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.width(250),
                 GridColumn{"ItemType"}.width(110), GridColumn{text}.stretch()});
}

// The caller passes the two fields as a pair, such as CHECKED_ON with CHECKED_BY_NAME, so checked
// and completed papers share one layout. There is no long text here, so the paper's name takes the
// spare width.
Grid Reviewed(DataGrid& grid, DataSet& set, const char* on, const char* by)
{
    return List(grid, set,
                {GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch(), GridColumn{on}.width(130),
                 GridColumn{by}.width(180), GridColumn{"SIGN_INITIALS"}.width(60)});
}

} // namespace

// The actions' lambdas capture the form and read FReport only when they run, so it doesn't matter
// that the actions are listed before it. FSets refers to the sets inside the report's data module,
// and the grids are bound to the same objects; replacing the module while the window is open would
// leave them all dangling.
TAuditReportAuditDataForm::TAuditReportAuditDataForm(TAuditReportAuditData& report)
    : TVelTemplateFormRibbon({.Caption = tr("Audit data"), .Icon = "form", .HelpContext = 203030}),
      acPrint(this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { FReport.ShowReport(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5",
                 .hint = tr("Refresh data"),
                 .run =
                     [this] {
                         // Reopen closes and opens the same Sets object, so the bindings of the
                         // grids and editors stay valid. Afterwards only the engagement's row is
                         // open.
                         FReport.DM().Reopen();
                         // Without this call the lists on show would stay empty until the next
                         // change of tab. Those on other tabs are read again when their tab is
                         // chosen.
                         OpenShownTabs();
                     }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { close(); }, .visible = [] { return false; }}),
      FReport(report),
      FSets(report.DM().Sets),
      FDataItems(report.Method())
{
    // The data go once every control on them is gone, the frames and grids that are members among them.
    IAuditReportBase* held = &report;
    // QObject emits destroyed from its own destructor, when the members of this class are already
    // gone. The handler therefore captures the report's pointer and must not touch the form.
    connect(this, &QObject::destroyed, [held] { guard([held] { held->Unload(); }); });
}

// The window is taken down in a fixed order: the papers fetched for the timesheet menu are
// dropped, the report lets go of the form, the grids and other members are destroyed, and only
// then does the destroyed handler unload the data. Unloading here instead would pull the sets from
// under grids that still exist.
TAuditReportAuditDataForm::~TAuditReportAuditDataForm()
{
    FDataItems.Clear();
    FReport.ReleaseReportForm();
}

// Only describes the pages and binds them; no set is opened here. A grid added to a page also
// needs its pair in OpenShownTabs, or its set is never opened by this window and the list stays
// empty. The editors on the Audit page need no such entry, because the data module opens
// fbdsAudits itself.
Layout TAuditReportAuditDataForm::BuildLayout()
{
    TAuditDataSets& s = FSets;
    // An adjustment's stored line numbers count from 0; the user reads the line's place.
    const GridColumn lineNo = GridColumn{"ENTRY_NO"}.width(50).align(Qt::AlignRight).text([this](const Row& row) {
        // The number comes from the row's position in the set, which starts at 0, so the first
        // entry reads 1 and the third reads 3, whatever ENTRY_NO holds.
        return QString::number(FSets.mtAdjustmentEntries.positionOf(row.id()) + 1);
    });
    // The notes editor under the timesheet is bound to the same set as the list above it. It
    // follows the record in focus and is filled once dgTimesheet causes that set to be opened.
    return Column{
        Tabs{
            Page{tr("Audit"),
                 Column{"AUDIT_NAME", "AUDIT_SHIF", "AUDIT_PERIOD_FROM", "AUDIT_PERIOD_TO", "CONTRACTOR_NAME",
                        "STEP_NAME", "AUDIT_PREVIOUS_AUDITOR", "AUDIT_START_DATE", "AUDIT_FINISHED",
                        "AUDIT_CONTRACTUAL_AMOUNT", "AUDIT_CONTRACTUAL_HOURS", Input("AUDIT_NOTE").memo().lines(4)}
                     .of(s.fbdsAudits)
                     .scrollable()}
                .named("lgAudit"),
            Page{tr("Team"), List(dgTeam, s.fbdsTeam,
                                  {GridColumn{"EMPLOYEE_NAME"}.stretch(), GridColumn{"TEAM_LEADER"}.width(90),
                                   GridColumn{"EDIT_METHOD"}.width(110), GridColumn{"EMPLOYEE_PHONE"}.width(120),
                                   GridColumn{"EMPLOYEE_EMAIL"}.width(180)})}
                .flush(),
            Page{tr("Client"),
                 Column{"CONTRACTOR_NAME", "REG_ADDRESS_LINE", "CONTRACTOR_UIC", "CONTRACTOR_VATID", "CONTRACTOR_TEL",
                        "CONTRACTOR_EMAIL", "ADDRESS_LINE", "CONTRACTOR_WEB", "REG_ADDRESS_CITY_NAME",
                        "CONTRACTOR_REPRESENTATIVE", "REG_ADDRESS_POSTAL_CODE", "CONTRACTOR_CHIEFACCOUNTANT"}
                     .of(s.fbdsCustomer)
                     .scrollable()}
                .named("lgClient"),
            Page{
                tr("Findings"),
                // A finding and its details are read here before they are printed: each row takes the lines
                // its texts need, as in a paper's findings.
                Splitter{List(dgAscertainments, s.fbdsAscertainments,
                              {GridColumn{"ITEM_SHIF"}.width(80), GridColumn{"ITEM_NAME"}.width(200),
                               GridColumn{"ASCERTAINMENT_CODE"}.width(80), GridColumn{"ASCERTAINMENT_TITLE"}.width(200),
                               GridColumn{"ASCERTAINMENT"}.stretch(), GridColumn{"RiskLevel"}.width(70)})
                             .wrapText(),
                         Group{tr("Details"),
                               List(dgAscertainmentDetails, s.fbdsAscertainmentDetails,
                                    {GridColumn{"ASCERT_STATE"}.stretch(), GridColumn{"ASCERT_CRITERION"}.stretch(),
                                     GridColumn{"ASCERT_REASON"}.stretch(), GridColumn{"ASCERT_EFFECT"}.stretch()})
                                   .wrapText()}}
                    .vertical()}
                .flush(),
            Page{tr("Adjustments"),
                 Tabs{Page{tr("Adjustments"),
                           Splitter{List(dgAdjustments, s.mtAdjustments,
                                         {GridColumn{"ITEM_SHIF"}.width(80), GridColumn{"ITEM_NAME"}.width(200),
                                          GridColumn{"ADJUSTMENT_NOTE"}.stretch(), GridColumn{"REPORT_NAME"}.width(150),
                                          GridColumn{"ADJUSTMENT_FIXED"}.width(60),
                                          GridColumn{"ABS_MAX_ADJUSTMENT_VALUE"}.width(110)}),
                                    Group{tr("Entries"), List(dgAdjustmentEntries, s.mtAdjustmentEntries,
                                                              {lineNo, GridColumn{"ACCOUNT_SHIF"}.width(90),
                                                               GridColumn{"ACCOUNT_NAME"}.stretch(),
                                                               GridColumn{"ACCOUNTFSITEM_NAME"}.width(180),
                                                               GridColumn{"ENTRY_TO_DR"}.width(100).sum(),
                                                               GridColumn{"ENTRY_TO_CR"}.width(100).sum(),
                                                               GridColumn{"ENTRY_CB_DR"}.width(100).sum(),
                                                               GridColumn{"ENTRY_CB_CR"}.width(100).sum()})}}
                               .vertical()}
                          .flush(),
                      Page{tr("In items"),
                           List(dgErrorsAI, s.fbdsErrorsAI,
                                {GridColumn{"ACCOUNTITEM_SHIF"}.width(80), GridColumn{"ACCOUNTITEM_NAME"}.width(200),
                                 GridColumn{"ERROR_VALUE"}.width(100), GridColumn{"ERROR_NOTE"}.stretch(),
                                 GridColumn{"ERROR_FIXED"}.width(60), GridColumn{"ITEM_NAME"}.width(200)})}
                          .flush(),
                      Page{tr("Informational"),
                           List(dgInfoErrors, s.fbdsDocumentInfoErrors,
                                {GridColumn{"ITEM_SHIF"}.width(80), GridColumn{"ITEM_NAME"}.width(200),
                                 GridColumn{"INFOERROR"}.stretch(), GridColumn{"INFOERROR_FIXED"}.width(60),
                                 GridColumn{"FIXED_BY_NAME"}.width(150)})}
                          .flush()}}
                .flush(),
            Page{tr("Issues"),
                 Tabs{Page{tr("To client"), Texts(dgCustomerQuestions, s.fbdsDocumentCustomerQuestions, "QUESTIONS")}
                          .flush(),
                      Page{tr("To team"), Texts(dgTeamQuestions, s.fbdsDocumentTeamQuestions, "QUESTIONS")}.flush(),
                      Page{tr("From previous audit"),
                           Texts(dgPrevAuditQuestions, s.fbdsDocumentPrevAuditQuestions, "QUESTIONS")}
                          .flush()}}
                .flush(),
            Page{tr("Information"),
                 Tabs{Page{tr("Notes"), Texts(dgNotes, s.fbdsDocumentNotes, "INFO_TEXT")}.flush(),
                      Page{tr("Reviewer comment"),
                           Texts(dgControllerComments, s.fbdsDocumentControllerComments, "INFO_TEXT")}
                          .flush(),
                      Page{tr("Next audit notes"), Texts(dgNextAuditNotes, s.fbdsDocumentNextAuditNotes, "INFO_TEXT")}
                          .flush(),
                      Page{tr("Findings"), Texts(dgConclusions, s.fbdsDocumentConclusions, "INFO_TEXT")}.flush()}}
                .flush(),
            Page{tr("Documents"), Tabs{Page{tr("Checked"), Reviewed(dgCheckedDocuments, s.fbdsCheckedDocuments,
                                                                    "CHECKED_ON", "CHECKED_BY_NAME")}
                                           .flush(),
                                       Page{tr("Completed"), Reviewed(dgCompletedDocuments, s.fbdsCompletedDocuments,
                                                                      "COMPLETED_ON", "COMPLETED_BY_NAME")}
                                           .flush()}}
                .flush(),
            Page{tr("Timesheets"),
                 Splitter{List(dgTimesheet, s.fbdsTimesheet,
                               {GridColumn{"RECORD_DATE"}.width(90), GridColumn{"START_TIME"}.width(60),
                                GridColumn{"END_TIME"}.width(60),
                                GridColumn{"DURATION_HOURS"}.width(60).footer(HoursTotal()),
                                GridColumn{"ACTIVITY_NAME"}.width(150), GridColumn{"WORK_DESCRIPTION"}.stretch(),
                                GridColumn{"ITEM_NAME"}.width(200), GridColumn{"EMPLOYEE_NAME"}.width(150)})
                              .onContextMenu([this] { return TimesheetMenu(); }),
                          // The notes of the record in focus take a few lines under the list, which has the
                          // rest of the page.
                          Column{Input("WORK_NOTES").memo().readOnly()}.lines(5).of(s.fbdsTimesheet)}
                     .vertical()
                     .revised(1)}
                .flush(),
            Page{tr("Tickmarks"), List(dgTickmarks, s.fbdsDocumentTickmarks,
                                       {GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.width(220),
                                        GridColumn{"ItemType"}.width(110), GridColumn{"TICKMARK_SYMBOLS"}.width(60),
                                        GridColumn{"TICKMARK_CODE"}.width(70), GridColumn{"TICKMARK_TEXT"}.stretch(),
                                        GridColumn{"SIGN_INITIALS"}.width(60)})}
                .flush()}
            .named("lgAreas")}
        .flush();
}

void TAuditReportAuditDataForm::BuildRibbon(Ribbon& ribbon)
{
    // The tab below names its context by this key, so "rcAuditData" has to be the same in both
    // places.
    ribbon.addContext({"rcAuditData", tr("Audit data"), QColor(Qt::darkCyan)});
    ribbon.addTab({"rtAuditData",
                   tr("Audit data"),
                   {{"dxbButtons", tr("Buttons"), {ribbon::large(acPrint), acRefresh, acClose}}},
                   "rcAuditData"});
}

// Connects the tabs once the base class has done its part of the creation. findChildren sees only
// widgets that exist at that moment, so tabs created later would change pages without their lists
// being read.
void TAuditReportAuditDataForm::DoCreate()
{
    TVelTemplateFormRibbon::DoCreate();
    // The search goes through all levels, so the inner tabs of Adjustments, Issues, Information
    // and Documents are connected as well as the outer ones. A change on either level can bring an
    // unread list into view.
    for (QTabWidget* tabs : findChildren<QTabWidget*>())
        connect(tabs, &QTabWidget::currentChanged, this, [this] { guard([this] { OpenShownTabs(); }); });
}

// The first reading waits until the window is shown, because a grid in a hidden window is not
// visible and OpenShownTabs would pass over it.
void TAuditReportAuditDataForm::LoadAfterShow()
{
    OpenShownTabs();
}

// Can be called at any time and as often as needed: a list that is already open is skipped, so
// going back to a tab doesn't read it again.
void TAuditReportAuditDataForm::OpenShownTabs()
{
    // The engagement's team and client are small, and their pages hold editors rather than a grid of their own.
    FSets.fbdsTeam.open();
    FSets.fbdsCustomer.open();
    // Pairs each grid with the set it was bound to in BuildLayout; the two places have to agree.
    // Findings stand before their details and adjustments before their entries, and the loop opens
    // them in that order. The team's grid is absent because its set is opened above whatever tab
    // is shown.
    const std::pair<DataGrid*, DataSet*> lists[] = {
        {&dgAscertainments, &FSets.fbdsAscertainments},
        {&dgAscertainmentDetails, &FSets.fbdsAscertainmentDetails},
        {&dgAdjustments, &FSets.mtAdjustments},
        {&dgAdjustmentEntries, &FSets.mtAdjustmentEntries},
        {&dgErrorsAI, &FSets.fbdsErrorsAI},
        {&dgInfoErrors, &FSets.fbdsDocumentInfoErrors},
        {&dgCustomerQuestions, &FSets.fbdsDocumentCustomerQuestions},
        {&dgTeamQuestions, &FSets.fbdsDocumentTeamQuestions},
        {&dgPrevAuditQuestions, &FSets.fbdsDocumentPrevAuditQuestions},
        {&dgNotes, &FSets.fbdsDocumentNotes},
        {&dgControllerComments, &FSets.fbdsDocumentControllerComments},
        {&dgNextAuditNotes, &FSets.fbdsDocumentNextAuditNotes},
        {&dgConclusions, &FSets.fbdsDocumentConclusions},
        {&dgCheckedDocuments, &FSets.fbdsCheckedDocuments},
        {&dgCompletedDocuments, &FSets.fbdsCompletedDocuments},
        {&dgTimesheet, &FSets.fbdsTimesheet},
        {&dgTickmarks, &FSets.fbdsDocumentTickmarks},
    };
    // A widget on a tab page that isn't current reports itself as not visible, and this is what
    // puts off the reading. On Adjustments with "In items" chosen, only fbdsErrorsAI is opened,
    // while the adjustments and their entries wait for their own tab.
    for (const auto& [grid, set] : lists)
        if (grid->isVisible() && !set->isOpen()) {
            // The cursor lives for one pass of the loop, so it appears only while a set is being
            // read and not on a change to a tab that is already filled.
            const WaitCursor wait;
            set->open();
        }
}

// Offers the menu of the paper a record was booked on, and only for a click in the ITEM_NAME
// column. The paper's menu is opened from here, so the list returned to the grid is empty in every
// case.
MenuItems TAuditReportAuditDataForm::TimesheetMenu()
{
    const GridColumn* clicked = dgTimesheet.currentColumn();
    DataSet& records = FSets.fbdsTimesheet;
    // The order of the tests matters: the column is checked for null before its name is read, and
    // the set must be open and have a record before ITEM_ID is looked at. A record that belongs to
    // no paper has a null ITEM_ID and gets no menu.
    if (!clicked || clicked->name() != "ITEM_NAME" || !records.isOpen() || records.isEmpty() ||
        records["ITEM_ID"].isNull())
        return {};
    // The paper is looked up through FDataItems, which keeps to the report's engagement and is
    // cleared when the form goes. An ID for which it gives null brings up no menu and no message.
    if (IAuditDataItem* paper = FDataItems.GetItem(records["ITEM_ID"].toInt64()))
        ShowItemMenu(*paper, QCursor::pos(), &dgTimesheet, {});
    return {};
}

} // namespace quenley
