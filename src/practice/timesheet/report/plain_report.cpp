/*
 * Sets up the timesheet report for use outside the engagements: its views, labels, columns, ribbon
 * and starting pivot. Reading, printing and the pivot's settings are left to TTimesheetReportForm,
 * which gets the statement, views and fields through the constructor and calls back for the rest.
 * AfterConstruction() runs the first report, so the window opens with records instead of waiting
 * for the user.
 */
#include "practice/timesheet/report/plain_report.h"

#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {
namespace {

// The engagements one leads have no view of their own here: "Projects" reads the own records.
const std::vector<Macros> kViews{{{"view", "VIEW_TIMESHEET_ALLUSERRECORDS"}, {"own", ""}},
                                 {{"view", "VIEW_TIMESHEET_ALLRECORDS"}, {"own", ""}},
                                 {{"view", "VIEW_TIMESHEET_ALL_OFFICERECS"}, {"own", ""}},
                                 {{"view", "VIEW_TIMESHEET_OFFICE_EMPL_RECS"}, {"own", ""}},
                                 {{"view", "VIEW_TIMESHEET_ALLUSERRECORDS"}, {"own", ""}}};
// Joins each view with each period. kViews has to stand above this line, since objects of one
// source file are initialized from top to bottom.
const Sql kRecords{kTimesheetRecordsSelect, combine(kViews, TimesheetReportPeriods())};

/// The records as this report labels them: two labels read otherwise than in the engagements' report.
std::vector<Field> PlainFields()
{
    // CommonFields() builds a new list on each call, so relabelling here leaves other reports'
    // fields as they are.
    std::vector<Field> fields = TTimesheetReportForm::CommonFields();
    for (Field& field : fields)
        if (field.name() == "ROUNDED_DURATION_TIME")
            field.label(TTimesheetReportAllRecords::tr("Rounded Time"));
        else if (field.name() == "CONTRACTOR_EMPLOYEE_NAME")
            field.label(TTimesheetReportAllRecords::tr("Client employee"));
    return fields;
}

} // namespace

// The position in kViews is the number of the scope, because Report() looks the view up with
// FScope. A new scope needs its entry at the matching place.
TTimesheetReportAllRecords::TTimesheetReportAllRecords() : TTimesheetReportForm(kRecords, kViews, PlainFields()) {}

void TTimesheetReportAllRecords::AfterConstruction()
{
    // The base goes first: Report() reads the scope, the toggles and the date boxes that the base
    // class looks after.
    TTimesheetReportForm::AfterConstruction();
    Report();
}

Layout TTimesheetReportAllRecords::BuildLayout()
{
    std::vector<GridColumn> columns = LeadingColumns();
    // These follow the leading columns shared with the other report. The hidden ones are still
    // defined with their check boxes and captions, ready for when they are shown.
    columns.insert(
        columns.end(),
        {GridColumn{"ROUNDED_DURATION_TIME"}
             .align(Qt::AlignRight)
             .footer({.function = Aggregate::Sum, .text = MinutesTotal}),
         GridColumn{"BILLING_TIME"}.align(Qt::AlignRight).footer({.function = Aggregate::Sum, .text = MinutesTotal}),
         GridColumn{"BILLING_HOURS"}.sum("0.00"), GridColumn{"RECORD_SUM"}.sum(), GridColumn{"BILLING_SUM"}.sum(),
         GridColumn{"TO_BE_INVOICED"}.checkBox(), GridColumn{"IS_INVOICED"}.checkBox(), "OFFICE_NAME",
         GridColumn{"VISIBLE_FOR_CLIENT"}.hidden().checkBox(), GridColumn{"CONTRACTOR_PREMISE_NAME"}.hidden(),
         GridColumn{"CONTRACTOR_EMPLOYEE_NAME"}.hidden(), GridColumn{"CONTRACTOR_CODE"}.hidden(),
         GridColumn{"CONTRACTOR_EXT_CODE"}.hidden(), GridColumn{"CONTRACTOR_EXT_CODE2"}.hidden(),
         GridColumn{"ADDRESS_CITY_NAME"}.hidden(), GridColumn{"REG_ADDRESS_CITY_NAME"}.hidden(),
         GridColumn{"ACTIVITY_CODE"}.hidden()});
    return Pages(RecordsGrid(std::move(columns)));
}

void TTimesheetReportAllRecords::BuildRibbon(Ribbon& bar)
{
    // The tab below names this context by "rcTimesheet"; the two identifiers must stay equal.
    bar.addContext({"rcTimesheet", tr("Timesheet"), QColor(0, 128, 64)});
    bar.addTab({"rtReport",
                tr("Report"),
                {{"dxbRecords", tr("Records"), {acOwn, acOffice, acClients, ribbon::newColumn(), acAll, acProjects}},
                 PeriodGroup(),
                 CubeGroup(),
                 {"dxbGeneral", tr("General"), {ribbon::large(acExport), acPrint}}},
                "rcTimesheet"});
}

void TTimesheetReportAllRecords::DefaultPivot(PivotLayout& layout)
{
    // Report() asks for this layout only while the pivot has no row field, so it does not replace
    // an arrangement the user made.
    layout.move("CONTRACTOR_ID", PivotArea::Row);
    layout.move("RECORD_DATE", PivotArea::Column);
    // Days of one month share a column: the 3rd and the 20th of May fall together, while May of
    // the next year gets its own.
    layout.find("RECORD_DATE")->dateGroup = PivotDateGroup::YearMonth;
    layout.move("DURATION_HOURS", PivotArea::Data);
    layout.move("BILLING_HOURS", PivotArea::Data);
}

/// The records shown, or those selected when several are.
std::unique_ptr<TReportTemplate> TTimesheetReportAllRecords::BuildReportTemplate()
{
    // One selected row counts as merely the current one, so the report then takes all records;
    // from two on it is limited to the selection.
    const std::vector<Row> selected = dgRecords.selectedRows();
    if (selected.size() >= 2)
        return ReportTemplate("Records", selected);
    return ReportTemplate("Records");
}

} // namespace quenley
