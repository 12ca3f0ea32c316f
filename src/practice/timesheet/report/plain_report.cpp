#include "practice/timesheet/report/plain_report.h"

#include "platform/widgets/ribbon/ribbon.h"
#include "practice/timesheet/timesheet_rules.h"

namespace quenley {
namespace {

// The engagements one leads have no view of their own here: "Projects" reads the own records.
const std::vector<Macros> kViews{{{"view", "VIEW_TIMESHEET_ALLUSERRECORDS"}},
                                 {{"view", "VIEW_TIMESHEET_ALLRECORDS"}},
                                 {{"view", "VIEW_TIMESHEET_ALL_OFFICERECS"}},
                                 {{"view", "VIEW_TIMESHEET_OFFICE_EMPL_RECS"}},
                                 {{"view", "VIEW_TIMESHEET_ALLUSERRECORDS"}}};
const Sql kRecords{
    "select RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, BILLING_TIME, "
    "cast(DURATION_TIME as numeric(18, 2)) / 60 as DURATION_HOURS, "
    "cast(BILLING_TIME as numeric(18, 2)) / 60 as BILLING_HOURS, CONTRACTOR_ID, CONTRACTOR_CODE, "
    "CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, ADDRESS_CITY_NAME, "
    "REG_ADDRESS_CITY_NAME, ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, WORK_DESCRIPTION, WORK_NOTES, "
    "ROUNDED_DURATION_TIME, RECORD_SUM, BILLING_SUM, OFFICE_ID, OFFICE_NAME, TO_BE_INVOICED, IS_INVOICED, "
    "CONTRACTOR_PREMISE_NAME, CONTRACTOR_EMPLOYEE_NAME, VISIBLE_FOR_CLIENT from &view %period% "
    "order by RECORD_DATE, START_TIME, END_TIME, EMPLOYEE_NAME, ACTIVITY_NAME",
    combine(kViews, TimesheetReportPeriods())};

} // namespace

TTimesheetReportAllRecords::TTimesheetReportAllRecords() : TTimesheetReportForm(kRecords, kViews, CommonFields()) {}

void TTimesheetReportAllRecords::AfterConstruction()
{
    TTimesheetReportForm::AfterConstruction();
    Report();
}

Layout TTimesheetReportAllRecords::BuildLayout()
{
    const auto minutesTotal = [](const Value& value) {
        return FormatMinutesText(value.isNull() ? 0 : value.toInt64());
    };
    return Pages(
        RecordsGrid({GridColumn{"EMPLOYEE_NAME"}.count(),
                     "RECORD_DATE",
                     "START_TIME",
                     "END_TIME",
                     GridColumn{"DURATION_TIME"}.footer({.function = Aggregate::Sum, .text = minutesTotal}),
                     GridColumn{"DURATION_HOURS"}.sum("0.00"),
                     GridColumn{"CONTRACTOR_ID"}.width(160),
                     GridColumn{"ACTIVITY_ID"}.width(120),
                     GridColumn{"WORK_DESCRIPTION"}.width(180),
                     GridColumn{"WORK_NOTES"}.width(120),
                     GridColumn{"ROUNDED_DURATION_TIME"}.footer({.function = Aggregate::Sum, .text = minutesTotal}),
                     GridColumn{"BILLING_TIME"}.footer({.function = Aggregate::Sum, .text = minutesTotal}),
                     GridColumn{"BILLING_HOURS"}.sum("0.00"),
                     GridColumn{"RECORD_SUM"}.sum(),
                     GridColumn{"BILLING_SUM"}.sum(),
                     GridColumn{"TO_BE_INVOICED"}.checkBox(),
                     GridColumn{"IS_INVOICED"}.checkBox(),
                     "OFFICE_NAME",
                     GridColumn{"VISIBLE_FOR_CLIENT"}.hidden().checkBox(),
                     GridColumn{"CONTRACTOR_PREMISE_NAME"}.hidden(),
                     GridColumn{"CONTRACTOR_EMPLOYEE_NAME"}.hidden(),
                     GridColumn{"CONTRACTOR_CODE"}.hidden(),
                     GridColumn{"CONTRACTOR_EXT_CODE"}.hidden(),
                     GridColumn{"CONTRACTOR_EXT_CODE2"}.hidden(),
                     GridColumn{"ADDRESS_CITY_NAME"}.hidden(),
                     GridColumn{"REG_ADDRESS_CITY_NAME"}.hidden(),
                     GridColumn{"ACTIVITY_CODE"}.hidden()}));
}

void TTimesheetReportAllRecords::BuildRibbon(Ribbon& bar)
{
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
    layout.move("CONTRACTOR_ID", PivotArea::Row);
    layout.move("RECORD_DATE", PivotArea::Column);
    layout.find("RECORD_DATE")->dateGroup = PivotDateGroup::YearMonth;
    layout.move("DURATION_HOURS", PivotArea::Data);
    layout.move("BILLING_HOURS", PivotArea::Data);
}

/// The records shown, or those selected when several are.
std::unique_ptr<TReportTemplate> TTimesheetReportAllRecords::BuildReportTemplate()
{
    const std::vector<Row> selected = dgRecords.selectedRows();
    if (selected.size() >= 2)
        return ReportTemplate("Records", selected);
    return ReportTemplate("Records");
}

} // namespace quenley
