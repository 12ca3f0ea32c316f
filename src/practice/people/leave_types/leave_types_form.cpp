/*
 * Edits the leave types directly in a grid, reading from and writing to VIEW_HR_PLANNED_LEAVE. The
 * grid and the description memo beside it work on the same dataset, so the memo belongs to the
 * focused row.
 */
#include "practice/people/leave_types/leave_types_form.h"

namespace quenley {
namespace {

const Sql kLeaveTypes{"select LEAVE_ID, LEAVE_CODE, LEAVE_NAME, LEAVE_DESCRIPTION, AVAILABLE_TO_EMPLOYEE, "
                      "REQUIRES_APPROVAL, EXTENDS_ACTIVE_LEAVE, REQUIRES_REVIEW from VIEW_HR_PLANNED_LEAVE "
                      "order by LEAVE_CODE, LEAVE_NAME"};

// A new leave type starts with false in each flag, so a flag the user never touches is stored as a
// definite no and not as null.
Field Flag(const char* name, const QString& label)
{
    return Field{name, label}.boolean().initially(false);
}

} // namespace

THRLeaveTypesFormEdit::THRLeaveTypesFormEdit()
    : TTemplateDBGridForm({.Caption = tr("Leave types"),
                           .Icon = "calendar-week",
                           .HelpContext = 400500,
                           .Context = tr("Nomenclatures"),
                           .Permission = "HR",
                           .Report = "HR.LeaveTypes"})
{
    // The key pairs LEAVE_ID with the generator that numbers new rows. Only the name is required.
    // The description is hidden as a column because BuildLayout gives it the memo, but it must
    // stay in the field list for the memo to edit it.
    ibdsMain.define(
        {.select = kLeaveTypes, .writeTo = "VIEW_HR_PLANNED_LEAVE", .key = {"LEAVE_ID", "GEN_HR_PLANNED_LEAVE_ID"}},
        {Field{"LEAVE_ID", tr("ID")}.hidden(), Field{"LEAVE_CODE", tr("Code")}.width(10),
         Field{"LEAVE_NAME", tr("Name")}.required(), Field{"LEAVE_DESCRIPTION", tr("Description")}.hidden(),
         Flag("AVAILABLE_TO_EMPLOYEE", tr("Available to employee")), Flag("REQUIRES_APPROVAL", tr("Requires approval")),
         Flag("EXTENDS_ACTIVE_LEAVE", tr("Extends active leave")), Flag("REQUIRES_REVIEW", tr("Requires review"))});
}

Grid THRLeaveTypesFormEdit::MainGrid()
{
    return TTemplateDBGridForm::MainGrid().columns({"LEAVE_CODE", GridColumn{"LEAVE_NAME"}.stretch(),
                                                    "AVAILABLE_TO_EMPLOYEE", "REQUIRES_APPROVAL",
                                                    "EXTENDS_ACTIVE_LEAVE", "REQUIRES_REVIEW"});
}

Layout THRLeaveTypesFormEdit::BuildLayout()
{
    return Splitter{MainGrid(),
                    Group{tr("Description"), Input{"LEAVE_DESCRIPTION"}.memo().noCaption()}.of(ibdsMain).width(40)}
        .flush();
}

} // namespace quenley
