/*
 * Lets the user set a period and three choices, reads the matching engagements on request and
 * shows them with the details of the current one. The filter is a one-row table in memory, filled
 * from the report's data module when the window is made and copied back only by Refresh, so edits
 * have no effect on the list or the print before that. The grids and inputs below it are bound
 * straight to the module's sets. The module must therefore outlive the controls, which the
 * destructor and the destroyed signal arrange between them.
 */
#include "engagement/reports/register/audits_list_form.h"

#include "engagement/reports/register/audits_list.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {

TAuditReportAuditsListForm::TAuditReportAuditsListForm(TAuditsReportAuditsList& report)
    : TVelTemplateFormRibbon({.Caption = tr("Audit register"), .Icon = "report", .HelpContext = 500200}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5", .hint = tr("Read the engagements of the period"), .run = [this] { Refresh(); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run = [this] { FReport.ShowReport(); },
               .enabled = [this] { return FReport.IsActive(); }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { close(); }, .visible = [] { return false; }}),
      FReport(report)
{
    // DM() makes the module if there is none, and a new one holds the current year: made in 2025,
    // it fills the filter with 1 January 2025 to 31 December 2025 and all three choices off.
    const TAuditReportAuditsListDM& dm = report.DM();
    mtFilter.createTable({Field{"FROM_DATE", tr("Start date"), FieldType::Date},
                          Field{"TO_DATE", tr("End date"), FieldType::Date},
                          Field{"INCLUDE_BEFORE", tr("Started before period"), FieldType::Boolean},
                          Field{"INCLUDE_NOT_COMPLETED", tr("Uncompleted audits"), FieldType::Boolean},
                          Field{"INCLUDE_AFTER", tr("Completed after period"), FieldType::Boolean}});
    mtFilter.load({{"FROM_DATE", dm.FromDate},
                   {"TO_DATE", dm.ToDate},
                   {"INCLUDE_BEFORE", dm.IncludeAuditsBefore},
                   {"INCLUDE_NOT_COMPLETED", dm.IncludeNotCompleted},
                   {"INCLUDE_AFTER", dm.IncludeAuditsAfter}});
    // Makes the single row current, as Refresh reads the filter fields by name from the current
    // row.
    mtFilter.first();
    // The data go once every control on them is gone.
    TAuditsReportAuditsList* held = &report;
    // QObject emits destroyed from its own destructor, when this class's destructor has run and
    // its members, the grids among them, are gone. The handler therefore captures a plain pointer
    // to the report and not this, whose FReport may no longer be used by then.
    connect(this, &QObject::destroyed, [held] { guard([held] { held->Unload(); }); });
}

TAuditReportAuditsListForm::~TAuditReportAuditsListForm()
{
    // Clears the report's pointer before destroyed is emitted, so that the Unload which follows
    // finds no window to close and only frees the data. When Unload itself started the closing,
    // the pointer is null already.
    FReport.ReleaseReportForm();
}

Layout TAuditReportAuditsListForm::BuildLayout()
{
    // A reference into the module, not a copy: Refresh closes and reopens these same sets, so the
    // controls stay bound from one read to the next. Replacing the module while the window is open
    // would leave them on freed sets.
    TAuditDataSets& s = FReport.DM().Sets;
    // The Information page is bound to the same set as the grid, so it shows further fields of the
    // current row, such as STEP_NAME and AUDIT_NOTE, without a set of its own. Team and Client
    // each have their own set, which Refresh opens after the list. AUDIT_ID is in the grid as an
    // internal column beside the twenty for the user.
    return Column{
        Across{Column{"FROM_DATE", "TO_DATE"}.of(mtFilter),
               Column{"INCLUDE_BEFORE", "INCLUDE_NOT_COMPLETED"}.of(mtFilter),
               Column{"INCLUDE_AFTER", Button(acRefresh)}.of(mtFilter), Stretch{}}
            .named("lgFilter"),
        Splitter{
            Grid{dgAudits, s.fbdsAudits}
                .columns({GridColumn{"CONTRACTOR_NAME"}.width(180),
                          GridColumn{"AUDIT_SHIF"}.width(80),
                          GridColumn{"AUDIT_NAME"}.width(200),
                          GridColumn{"AUDIT_PERIOD_FROM"}.width(90),
                          GridColumn{"AUDIT_PERIOD_TO"}.width(90),
                          GridColumn{"AUDIT_PERIOD"}.width(70),
                          GridColumn{"AUDIT_CONTRACTUAL_HOURS"}.width(80),
                          GridColumn{"AUDIT_CONTRACTUAL_AMOUNT"}.width(100),
                          GridColumn{"AUDIT_START_DATE"}.width(90),
                          GridColumn{"AUDIT_FINISHED"}.width(90),
                          GridColumn{"WORKING_HOURS"}.width(80),
                          GridColumn{"AUDIT_PREVIOUS_ID"}.width(80),
                          GridColumn{"AUDIT_PRELIMINARY_REPORT_DATE"}.width(90),
                          GridColumn{"AUDIT_PLANNED_END_DATE"}.width(90),
                          GridColumn{"OFFICE_NAME"}.width(120),
                          GridColumn{"DEPARTMENT_NAME"}.width(120),
                          GridColumn{"AUDIT_STAGE"}.width(90),
                          GridColumn{"CONTRACT_PAYMENT_TYPE"}.width(90),
                          GridColumn{"ADDITIONAL_SERVICES_PAYMENT"}.width(90),
                          GridColumn{"LIMIT_TYPE"}.width(90),
                          GridColumn{"AUDIT_ID"}.internal()})
                .readOnly()
                .filterRow()
                .navigator({}, NavigatorButton::Moves)
                .stretch(3),
            Tabs{Page{tr("Information"),
                      Column{"STEP_NAME", "AUDIT_PREVIOUS_AUDITOR", "AUDIT_START_DATE", "AUDIT_FINISHED",
                             "AUDIT_CONTRACTUAL_HOURS", "AUDIT_CONTRACTUAL_AMOUNT", Input("AUDIT_NOTE").memo().lines(3)}
                          .of(s.fbdsAudits)
                          .scrollable()},
                 Page{tr("Team"),
                      Grid{dgTeam, s.fbdsTeam}
                          .columns({GridColumn{"EMPLOYEE_NAME"}.stretch(), GridColumn{"TEAM_LEADER"}.width(90),
                                    GridColumn{"EMPLOYEE_PHONE"}.width(120), GridColumn{"EMPLOYEE_EMAIL"}.width(180)})
                          .readOnly()}
                     .flush(),
                 Page{tr("Client"), Column{"CONTRACTOR_NAME", "REG_ADDRESS_LINE", "CONTRACTOR_UIC", "CONTRACTOR_VATID",
                                           "CONTRACTOR_TEL", "CONTRACTOR_EMAIL", "ADDRESS_LINE", "CONTRACTOR_WEB",
                                           "REG_ADDRESS_CITY_NAME", "CONTRACTOR_REPRESENTATIVE",
                                           "REG_ADDRESS_POSTAL_CODE", "CONTRACTOR_CHIEFACCOUNTANT"}
                                        .of(s.fbdsCustomer)
                                        .scrollable()}}
                .named("lgDetails")
                .stretch(2)}
            // The register's twenty columns take the larger share; the details need only the team's four.
            .revised(1)}
        .flush();
}

void TAuditReportAuditsListForm::BuildRibbon(Ribbon& ribbon)
{
    // The tab below names this context by its key, so "rcAuditsList" must be the same in both
    // places.
    ribbon.addContext({"rcAuditsList", tr("Audit register"), QColor(Qt::darkCyan)});
    ribbon.addTab({"rtAuditsList",
                   tr("Audit register"),
                   {{"dxbButtons", tr("Data"), {ribbon::large(acRefresh), ribbon::large(acPrint), acClose}}},
                   "rcAuditsList"});
}

TGridList TAuditReportAuditsListForm::GetGridList()
{
    // Hands out a pointer to a member of this window, valid only as long as the window lives.
    return {{.Key = "AuditsList", .Title = tr("Audit register"), .Grid = &dgAudits}};
}

void TAuditReportAuditsListForm::Refresh()
{
    // Covers the two opens at the end as well; the wait cursor inside RefreshData ends when that
    // call returns.
    const WaitCursor wait;
    // A value still being edited is not yet in the row. Without the post, pressing F5 straight
    // after typing a date would read the engagements of the old period.
    if (mtFilter.isEditing())
        mtFilter.post();
    // All five values must be in the module before RefreshData, because OpenDataSets builds its
    // scope from them.
    TAuditReportAuditsListDM& dm = FReport.DM();
    dm.FromDate = mtFilter["FROM_DATE"].toDate();
    dm.ToDate = mtFilter["TO_DATE"].toDate();
    dm.IncludeAuditsBefore = mtFilter["INCLUDE_BEFORE"].toBool();
    dm.IncludeNotCompleted = mtFilter["INCLUDE_NOT_COMPLETED"].toBool();
    dm.IncludeAuditsAfter = mtFilter["INCLUDE_AFTER"].toBool();
    FReport.RefreshData();
    // The team and the client follow the current engagement.
    dm.Sets.fbdsTeam.open();
    // RefreshData closes the sets and opens only the list again, so the team and the client have
    // to be opened after it on every refresh; opened earlier, they would be closed again.
    dm.Sets.fbdsCustomer.open();
}

} // namespace quenley
