/*
 * Edits the list of task objectives in a grid that reads and writes one view. The constructor
 * gives the grid template its statements, key and columns, and the template does the rest.
 */
#include "practice/work/tasks/task_objectives_form.h"

namespace quenley {
namespace {

const Sql kObjectives{"select OBJECTIVE_ID, OBJECTIVE_NAME from VIEW_PM_TASK_OBJECTIVES order by OBJECTIVE_NAME"};
// A row that another user renamed or deleted meanwhile is not written over.
const Sql kUpdateObjective{"update VIEW_PM_TASK_OBJECTIVES set OBJECTIVE_NAME = :OBJECTIVE_NAME "
                           "where OBJECTIVE_ID = :OLD_OBJECTIVE_ID and OBJECTIVE_NAME = :OLD_OBJECTIVE_NAME"};
// The delete keeps the same rule: if row 7 was read as "Call" and has since become "Visit", the
// condition meets no row and the objective stays.
const Sql kDeleteObjective{"delete from VIEW_PM_TASK_OBJECTIVES "
                           "where OBJECTIVE_ID = :OLD_OBJECTIVE_ID and OBJECTIVE_NAME = :OLD_OBJECTIVE_NAME"};

} // namespace

TPMTasksObjectivesEdit::TPMTasksObjectivesEdit()
    : TTemplateDBDxGridForm({.Caption = tr("Task objectives"),
                             .Icon = "flag",
                             .HelpContext = 701013,
                             .Context = tr("Nomenclatures"),
                             .Permission = "Nomenclatures",
                             .Report = "Nomenclatures.Objectives"})
{
    // The OLD_ parameters of both statements are named after the columns selected here, so a
    // renamed column must change in the select, the statements and the field list together.
    ibdsMain.define({.select = kObjectives,
                     .writeTo = "VIEW_PM_TASK_OBJECTIVES",
                     .key = {"OBJECTIVE_ID", "GEN_PM_TASK_OBJECTIVES_ID"},
                     .update = kUpdateObjective,
                     .remove = kDeleteObjective},
                    {Field{"OBJECTIVE_ID", tr("ID")}.readOnly(),
                     Field{"OBJECTIVE_NAME", tr("Objective"), FieldType::String, 40}.required()});
}

} // namespace quenley
