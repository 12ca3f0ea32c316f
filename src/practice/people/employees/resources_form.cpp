/*
 * Shows what working time each employee has in a chosen period and how much of it remains after
 * four kinds of deduction. The list starts unopened; View passes the two dates to kResources,
 * where HR_GET_EMPLOYEE_RESOURCES supplies the figures for each employee. An employee with no
 * position in the period stays in the list, with null in place of the figures. The remaining hours
 * are not in the query but are calculated from each fetched row.
 */
#include "practice/people/employees/resources_form.h"

namespace quenley {
namespace {

// The position shown is one that the employee holds for some of the period, by the same test that the hours use.
const Sql kResources{
    "select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_FIRSTNAME, EMPLOYEE_MIDDLENAME, EMPLOYEE_LASTNAME, POSITION_NAME, "
    "iif(POSITION_NAME is null, null, R.RESOURCE_WORKDAYS) as RESOURCE_WORKDAYS, "
    "iif(POSITION_NAME is null, null, R.RESOURCE_HOURS) as RESOURCE_HOURS, "
    "iif(POSITION_NAME is null, null, R.RESOURCE_HOURS_UNPLANNED) as RESOURCE_HOURS_UNPLANNED, "
    "iif(POSITION_NAME is null, null, R.RESOURCE_HOURS_EDUCATION) as RESOURCE_HOURS_EDUCATION, "
    "iif(POSITION_NAME is null, null, R.RESOURCE_HOURS_SICKANDLEAVE) as RESOURCE_HOURS_SICKANDLEAVE, "
    "iif(POSITION_NAME is null, null, R.RESOURCE_HOURS_MISC) as RESOURCE_HOURS_MISC "
    "from (select E.*, (select first 1 EP.POSITION_NAME from VIEW_EMPLOYEE_POSITIONS EP "
    "    where EP.EMPLOYEE_ID = E.EMPLOYEE_ID and (EP.APPOINTED is null or EP.APPOINTED <= :TO_DATE) "
    "    and (EP.RELEASED is null or EP.RELEASED >= :FROM_DATE) "
    "    order by EP.APPOINTED desc nulls first) as POSITION_NAME from VIEW_EMPLOYEE E) E "
    "left join HR_GET_EMPLOYEE_RESOURCES(E.EMPLOYEE_ID, :FROM_DATE, :TO_DATE) R on 1 = 1 "
    "order by E.EMPLOYEE_FIRSTNAME, E.EMPLOYEE_MIDDLENAME, E.EMPLOYEE_LASTNAME"};

// These columns are subtracted from RESOURCE_HOURS, and the names must match the aliases in
// kResources. A new kind of deduction has to be added to the query, the field list and the grid
// columns as well as here.
const QStringList kShares{"RESOURCE_HOURS_UNPLANNED", "RESOURCE_HOURS_EDUCATION", "RESOURCE_HOURS_SICKANDLEAVE",
                          "RESOURCE_HOURS_MISC"};

} // namespace

THREmployeesFormResources::THREmployeesFormResources()
    : TTemplateDBGridForm({.Caption = tr("Resources"), .Icon = "team", .HelpContext = 500300, .Permission = "HR"}),
      acView(this, "acView", tr("View"), "refresh",
             {.hint = tr("Compute the resources of the period"), .run = [this] { View(); }})
{
    // The query cannot run without its two dates, so the dataset is not opened with the window;
    // View opens it.
    DoNotOpenDatasets = true;
    ReadOnly = true;
    ibdsMain.define(
        {.select = kResources},
        // The names are texts before the list is first computed too, so that they take the room the figures leave.
        {Field{"EMPLOYEE_ID"}.hidden(), Field{"EMPLOYEE_CODE", tr("Code"), FieldType::String, 20},
         Field{"EMPLOYEE_FIRSTNAME", tr("First name"), FieldType::String, 30},
         Field{"EMPLOYEE_MIDDLENAME", tr("Middle name"), FieldType::String, 30}.hidden(),
         Field{"EMPLOYEE_LASTNAME", tr("Last name"), FieldType::String, 30},
         Field{"POSITION_NAME", tr("Position"), FieldType::String}, Field{"RESOURCE_WORKDAYS", tr("Days")},
         Field{"RESOURCE_HOURS", tr("Hours")}, Field{"RESOURCE_HOURS_UNPLANNED", tr("Unplanned")},
         Field{"RESOURCE_HOURS_EDUCATION", tr("Education")},
         Field{"RESOURCE_HOURS_SICKANDLEAVE", tr("Leave and Sick leave")}, Field{"RESOURCE_HOURS_MISC", tr("Other")},
         Field{"REMAINING_HOURS", tr("Remaining hours"), FieldType::Integer}.calculated([](const Row& row) -> Value {
             // With 160 hours and shares of 16, 8, 20 and 4, the remaining hours are 160 - 48 =
             // 112. RESOURCE_WORKDAYS takes no part, since it counts days.
             int remaining = row["RESOURCE_HOURS"].toInt();
             for (const QString& share : kShares)
                 remaining -= row[share].toInt();
             return remaining;
         })});
    // The period first offered is the whole current calendar year, including the days still to
    // come.
    const int year = QDate::currentDate().year();
    edFromDate.setValue(QDate(year, 1, 1));
    edToDate.setValue(QDate(year, 12, 31));
}

Grid THREmployeesFormResources::MainGrid()
{
    // The code column carries the count, and the figure columns added below carry sums. The middle
    // name is left out here, though the query still sorts by it.
    std::vector<GridColumn> columns{GridColumn{"EMPLOYEE_CODE"}.count(), "EMPLOYEE_FIRSTNAME", "EMPLOYEE_LASTNAME",
                                    "POSITION_NAME"};
    for (const char* sum :
         {"RESOURCE_WORKDAYS", "RESOURCE_HOURS", "RESOURCE_HOURS_UNPLANNED", "RESOURCE_HOURS_EDUCATION",
          "RESOURCE_HOURS_SICKANDLEAVE", "RESOURCE_HOURS_MISC", "REMAINING_HOURS"})
        columns.push_back(GridColumn{sum}.sum());
    // Until a period is computed the list says how to compute one, not that there is nothing to show.
    return TTemplateDBGridForm::MainGrid()
        .readOnly()
        .columns(std::move(columns))
        .option(&GridOptions::emptyText, tr("Choose the period and press View to compute its resources"));
}

Layout THREmployeesFormResources::BuildLayout()
{
    return Column{Across{Item{edFromDate}.width(16), Item{edToDate}.width(16), Button{acView}, Stretch{}}, MainGrid()};
}

std::vector<RibbonGroup> THREmployeesFormResources::RibbonGroups()
{
    return {{"dxbResources", tr("Resources"), {ribbon::large(acView)}},
            {"dxbButtons", tr("List"), {acPrintPreview, acExport, acPrintInEditor}}};
}

// Both the View button and the window's refresh command end here, so a refresh takes the dates now
// in the editors, not those of the last computation.
void THREmployeesFormResources::View()
{
    // The invitation to press View no longer applies once it has been pressed, even if the result
    // has no rows.
    dgMainGrid.setOption(&GridOptions::emptyText, QString());
    // The dates are bound when the dataset opens, so an earlier result must be closed before a new
    // period can be read. The transaction is started before the open that reads through it.
    ibdsMain.close();
    IBTransaction.start();
    ibdsMain.open({{"FROM_DATE", edFromDate.value()}, {"TO_DATE", edToDate.value()}});
}

} // namespace quenley
