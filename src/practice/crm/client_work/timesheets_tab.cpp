/*
 * Shows a client's work records from the one database view that the user's rights allow. The view
 * is chosen once, while the tab is constructed, and its name is kept in FFromView, which goes into
 * the shared query text and is also what MayRead tests. BuildLayout then puts the data set into a
 * grid, and AddMessagingDataLists offers the same data set to message templates. Both the data set
 * and the grid are read-only, so nothing is written back from here.
 */
#include "practice/crm/client_work/timesheets_tab.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "practice/timesheet/timesheet_fields.h"
#include "practice/timesheet/timesheet_rules.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

// The report views in the order in which the user's rights choose them: the first that he may read.
struct TRecordScope
{
    // The name of the right that is put to GetACL; a level other than aclNone is enough.
    const char* Permission;
    // Replaces &view in kTimesheets. The same names stand in kViews, in the same order.
    const char* View;
};
// The order decides the result, because ChooseView stops at the first hit. A user with both
// "TimesheetReports" and "Timesheet" gets VIEW_TIMESHEET_PRJ_ALLRECS; with the last row moved to
// the top he would see only the records of VIEW_TIMESHEET_PRJ_ALLUSERRECS.
constexpr TRecordScope kScopes[] = {{"TimesheetReports", "VIEW_TIMESHEET_PRJ_ALLRECS"},
                                    {"TSOfficeContrReps", "VIEW_TIMESHEET_PRJ_ALL_OFCRECS"},
                                    {"TSOfficeMateReps", "VIEW_TIMESHEET_PRJ_OFCEMPL_RCS"},
                                    {"Timesheet", "VIEW_TIMESHEET_PRJ_ALLUSERRECS"}};

// The values that &view takes in kTimesheets. The constructor falls back on variant 0, so the
// first entry has to stay a view with the full set of selected columns.
const std::vector<Macros> kViews{{{"view", "VIEW_TIMESHEET_PRJ_ALLRECS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_ALL_OFCRECS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_OFCEMPL_RCS"}},
                                 {{"view", "VIEW_TIMESHEET_PRJ_ALLUSERRECS"}}};

// The project is the engagement's code, its name and its period: "AC-1 Annual audit (2025)".
const Sql kTimesheets{
    "select RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME, BILLING_TIME, "
    "ROUNDED_DURATION_TIME, cast(DURATION_TIME as numeric(18, 8)) / 60 as DURATION_HOURS, "
    "cast(BILLING_TIME as numeric(18, 8)) / 60 as BILLING_HOURS, CONTRACTOR_ID, ACTIVITY_ID, ACTIVITY_NAME, "
    "WORK_DESCRIPTION, WORK_NOTES, RECORD_SUM, BILLING_SUM, OFFICE_ID, OFFICE_NAME, TO_BE_INVOICED, IS_INVOICED, "
    "iif(AUDIT_ID is null, null, iif(coalesce(AUDIT_SHIF, '') = '', '', AUDIT_SHIF || ' ') || AUDIT_NAME || ' (' || "
    "coalesce(cast(AUDIT_PERIOD as varchar(11)), '') || ')') as AUDIT_NAME "
    "from &view where CONTRACTOR_ID = :CONTRACTOR_ID "
    "order by RECORD_DATE, START_TIME, END_TIME, EMPLOYEE_NAME, ACTIVITY_NAME",
    kViews};

// Returns a pointer to a string literal, so the caller can keep it without copying the text.
const char* ChooseView()
{
    IVelACLUser& user = VelServices->GetUser();
    for (const TRecordScope& scope : kScopes) {
        if (user.GetACL(scope.Permission) != aclNone)
            return scope.View;
    }
    // An empty text and not a null pointer: the constructor and MayRead both read the first
    // character through *FFromView.
    return "";
}

} // namespace

// The base class is constructed before fbqTimesheets, so at that moment it can do no more than
// take the reference. FFromView is set before the body runs, which needs it to build the query.
TAuditCRMContractorsFrameDetailsTimesheets::TAuditCRMContractorsFrameDetailsTimesheets()
    : TCRMContractorsFrameDetailsQuery(fbqTimesheets, "RECORD_ID"), fbqTimesheets(FRead), FFromView(ChooseView())
{
    // With no view chosen, the statement would read "from where" and be no valid SQL, so the first
    // variant stands in to define the columns; MayRead is false in that case, as it tests the same
    // empty name. The hour fields come from the query already divided: 90 minutes give 1.5, since
    // the cast to numeric keeps the fraction that an integer division would drop.
    fbqTimesheets.define({.select = *FFromView ? kTimesheets.with({{"view", FFromView}}) : kTimesheets.variant(0)},
                         {Field{"RECORD_ID", tr("ID"), FieldType::BigInt},
                          Field{"EMPLOYEE_ID", tr("Employee ID"), FieldType::BigInt},
                          Field{"EMPLOYEE_NAME", tr("Employee"), FieldType::String, 92},
                          Field{"RECORD_DATE", tr("Date"), FieldType::Date},
                          TimesheetTimeField("START_TIME", tr("Start")),
                          TimesheetTimeField("END_TIME", tr("End")),
                          TimesheetWorkedMinutesField("DURATION_TIME", tr("Duration")),
                          TimesheetWorkedMinutesField("BILLING_TIME", tr("Billing time")),
                          TimesheetWorkedMinutesField("ROUNDED_DURATION_TIME", tr("Rounded time")),
                          TimesheetHoursField("DURATION_HOURS", tr("Hours")),
                          TimesheetHoursField("BILLING_HOURS", tr("Billing hours")),
                          Field{"CONTRACTOR_ID", tr("Client ID"), FieldType::BigInt},
                          Field{"ACTIVITY_ID", tr("Activity ID"), FieldType::BigInt},
                          Field{"ACTIVITY_NAME", tr("Activity"), FieldType::String, 150},
                          Field{"WORK_DESCRIPTION", tr("Description"), FieldType::String, 1024},
                          Field{"WORK_NOTES", tr("Note"), FieldType::Memo},
                          Field{"RECORD_SUM", tr("Sum"), FieldType::Decimal, 2}.money(),
                          Field{"BILLING_SUM", tr("To bill"), FieldType::Decimal, 2}.money(),
                          Field{"OFFICE_ID", tr("Office ID"), FieldType::BigInt},
                          Field{"OFFICE_NAME", tr("Office"), FieldType::String, 40},
                          Field{"TO_BE_INVOICED", tr("To be invoiced"), FieldType::Integer}.boolean(),
                          Field{"IS_INVOICED", tr("Invoiced"), FieldType::Integer}.boolean(),
                          Field{"AUDIT_NAME", tr("Project"), FieldType::String, 100}});
    fbqTimesheets.setReadOnly(true);
}

Layout TAuditCRMContractorsFrameDetailsTimesheets::BuildLayout()
{
    // The key columns belong to the grid's data but are kept out of the user's sight.
    const auto key = [](const char* name) { return GridColumn{name}.hidden().internal(); };
    // The worked time stands here twice, in minutes and in hours, and the billing time likewise,
    // though its two columns start hidden. The names must match the fields defined in the
    // constructor.
    return Column{Grid{tvTimesheets, fbqTimesheets}
                      .columns({key("RECORD_ID"),
                                key("EMPLOYEE_ID"),
                                GridColumn{"EMPLOYEE_NAME"}.count(),
                                "RECORD_DATE",
                                "START_TIME",
                                "END_TIME",
                                TimesheetMinutesColumn("DURATION_TIME"),
                                GridColumn{"DURATION_HOURS"}.sum("0.00"),
                                key("CONTRACTOR_ID"),
                                key("ACTIVITY_ID"),
                                "ACTIVITY_NAME",
                                GridColumn{"WORK_DESCRIPTION"}.stretch(),
                                "WORK_NOTES",
                                "ROUNDED_DURATION_TIME",
                                GridColumn{"RECORD_SUM"}.sum(),
                                TimesheetMinutesColumn("BILLING_TIME").hidden(),
                                GridColumn{"BILLING_HOURS"}.hidden().sum("0.00"),
                                "BILLING_SUM",
                                key("OFFICE_ID"),
                                "OFFICE_NAME",
                                GridColumn{"TO_BE_INVOICED"}.checkBox(),
                                GridColumn{"IS_INVOICED"}.checkBox(),
                                "AUDIT_NAME"})
                      .readOnly()
                      .rowSelect()
                      .filterRow()
                      .groupFooters()
                      .stretch(1)}
        .flush();
}

// The caption is translated while the name "Timesheets" is not, so a reference to the list by that
// name does not depend on the user's language.
void TAuditCRMContractorsFrameDetailsTimesheets::AddMessagingDataLists(TMustacheObjectList& objects)
{
    objects.AddObject(tr("Timesheets"), "Timesheets", fbqTimesheets);
}

} // namespace quenley
