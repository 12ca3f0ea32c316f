/*
 * Binds each dataset of the workflow editor to its query, its write target and its fields, and
 * hooks them together so that edits reach the database in a workable order. The constructor
 * defines the read-only lookup lists first, then the rows of the template, then the task tree and
 * the sets that hang on the focused task. Handlers on the task tree store a new task before
 * anything refers to it, reload the sets whose rows come with it, and point the attachments at its
 * folder. Saving posts the tasks, checks that there is a single root, posts the remaining sets and
 * then hands over to the base class.
 */
#include "practice/work/workflows/workflow_edit_dm.h"

#include "platform/data/tree_branches.h"
#include "practice/work/workflows/workflows.h"

namespace quenley {
namespace {

// Employed people sort ahead of the others, which suits the grouping by IS_EMPLOYED in the
// assignee lookup.
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_NAME, IS_EMPLOYED from VIEW_EMPLOYEE_WITH_POSITION "
                     "order by IS_EMPLOYED desc, EMPLOYEE_NAME"};
const Sql kDepartmentList{"select DEPARTMENT_ID, DEPARTMENT_NAME from VIEW_PM_WF_DEPARTMENTS order by DEPARTMENT_NAME"};
const Sql kOffices{"select OFFICE_ID, OFFICE_NAME from VIEW_PM_WF_OFFICES order by OFFICE_NAME"};
const Sql kClients{"select CONTRACTOR_ID, CONTRACTOR_NAME from VIEW_PM_WF_CONTRACTORS order by CONTRACTOR_NAME"};
const Sql kProducts{"select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME from VIEW_CRM_PRODUCTS order by PRODUCT_NAME"};
const Sql kCharacteristicItems{"select CHARACTERISTIC_ID, CHARACTERISTIC_NAME from VIEW_CRM_NOM_PRODUCT_CHARAC_IT "
                               "order by CHARACTERISTIC_NAME"};
const Sql kCharacteristicGroups{"select CHARACTERISTICS_ID, CHARACTERISTICS_NAME from VIEW_CRM_NOM_PRODUCT_CHARACT "
                                "order by CHARACTERISTICS_NAME"};
// The %type% mark is replaced by the text of the chosen variant: variant 0 puts nothing there and
// lists every procedure, variant 1 puts in the condition on 'Tasks'. The constructor picks them by
// position, so their order matters.
const Sql kProcedures{"select PROCEDURE_NAME, PROCEDURE_TITLE from VIEW_CP_PROCEDURES %type% order by PROCEDURE_TITLE",
                      {{{"type", ""}}, {{"type", "where PROCEDURE_TYPE = 'Tasks'"}}}};
const Sql kActionCatalogue{"select ACTION_CODE, ACTION_LABEL from VIEW_CP_TASK_ACTIONS order by ACTION_CODE"};

const Sql kWorkflow{"select WORKFLOW_ID, WORKFLOW_CODE, WORKFLOW_NAME, GROUP_ID, WORKFLOW_DESCRIPTION, "
                    "IN_ALL_DEPARTMENTS, WORKFLOW_OBSOLATE, MIN_DURATION_DAYS, MIN_DURATION_MINUTES, WORKFLOW_HELP "
                    "from VIEW_PM_WORKFLOWS where WORKFLOW_ID = :WORKFLOW_ID"};
const Sql kModules{"select WORKFLOW_ID, MODULE_ID from VIEW_PM_WORKFLOW_MODULES where WORKFLOW_ID = :WORKFLOW_ID "
                   "order by MODULE_ID"};
// The rows form a tree through PARENT_ID, so DEPARTMENT_ORDER and then the name decide how the
// rows are ordered.
const Sql kDepartments{"select WORKFLOW_ID, DEPARTMENT_ID, AVAILABLE, DEPARTMENT_NAME, PARENT_ID, DEPARTMENT_ORDER, "
                       "DEPARTMENT_TYPE from VIEW_PM_WORKFLOW_DEPARTMENTS where WORKFLOW_ID = :WORKFLOW_ID "
                       "order by DEPARTMENT_ORDER, DEPARTMENT_NAME"};
const Sql kWorkflowEvents{
    "select EVENT_ID, WORKFLOW_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME from VIEW_PM_WORKFLOW_EVENTS "
    "where WORKFLOW_ID = :WORKFLOW_ID order by EVENT_TYPE, EVENT_NO, PROCEDURE_NAME"};
const Sql kWorkflowActions{"select WORKFLOW_ID, ACTION_CODE, ACTION_LABEL from VIEW_PM_WORKFLOW_CUSTOM_ACTIONS "
                           "where WORKFLOW_ID = :WORKFLOW_ID order by ACTION_CODE"};
// TASK_ID breaks the tie between tasks with an equal TASK_NO, so the rows come in the same order
// on each load.
const Sql kTasks{"select TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_DURATION, TASK_STATUS, TASK_PRIORITY, "
                 "PARENT_TASK_ID, PARENT_TASK_RELATION, PREVIOUS_TASK_RELATION, TASK_START_OFFSET, TASK_DUE_OFFSET, "
                 "TASK_START_OFFSET_MIN, TASK_DUE_OFFSET_MIN, TASK_START_OFFSET_TYPE, TASK_DUE_OFFSET_TYPE, "
                 "TASK_CHANGE_START_OFFSET, TASK_CHANGE_END_OFFSET, TASK_START_OFFSET_SKIP_H, TASK_DUE_OFFSET_SKIP_H, "
                 "ACTIVITIES_END_WITH_FINAL, ACTIVITIES_START_TASK_WITH_ACT, ACTIVITIES_COPY_RESULT_TO_INIT, "
                 "ACTIVITIES_HIDE_INITIAL_ON_EDIT, TASK_TYPE, VISIBLE_FOR_CLIENT, IS_GROUP_TASK, IS_MANDATORY, "
                 "ASSIGNEE_EMPLOYEE_ID, ASSIGNEE_RESPONSIBLE_PERSON, ASSIGNEE_OFFICE_ID, ASSIGNEE_DEPARTMENT_ID, "
                 "ASSIGNEE_SUBCONTRACTOR_ID, TASK_VISIBILITY, TASK_DESCRIPTION, TASK_HELP "
                 "from VIEW_PM_WORKFLOW_TASKS where WORKFLOW_ID = :WORKFLOW_ID order by TASK_NO, TASK_ID"};
// Unlike the events of the template, these are selected by TASK_ID, the value that the link to the
// focused task supplies; WORKFLOW_ID is carried along because new rows have to fill it.
const Sql kTaskEvents{"select EVENT_ID, WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME "
                      "from VIEW_PM_WORKFLOW_TASK_EVENTS where TASK_ID = :TASK_ID order by EVENT_TYPE, EVENT_NO"};
const Sql kTaskActions{"select TASK_ID, ACTION_CODE, ACTION_LABEL from VIEW_PM_WORKFLOW_TASK_CUST_ACT "
                       "where TASK_ID = :TASK_ID order by ACTION_CODE"};
const Sql kStatuses{"select TASK_ID, USE_CUSTOM_STATUSES, PLANNED_STATUS, PLANNED_ACTION, OPEN_STATUS, OPEN_ACTION, "
                    "INPROGRESS_STATUS, INPROGRESS_ACTION, COMPLETED_STATUS, COMPLETED_ACTION, WAITING_STATUS, "
                    "WAITING_ACTION, DEFERRED_STATUS, DEFERRED_ACTION, CANCELLED_STATUS, CANCELLED_ACTION "
                    "from VIEW_PM_WORKFLOW_TASK_STATUSES where TASK_ID = :TASK_ID"};
const Sql kOrder{
    "select TASK_ID, SELECT_PRODUCTS, USE_PARENT_PRODUCTS, DEACTIVATE_IF_NO_PRODUCTS, "
    "SLIDE_ORDER_WF_DATES, PREPARE_FINAL_INVOICE from VIEW_PM_WORKFLOW_TASK_ORDER where TASK_ID = :TASK_ID"};
const Sql kTaskProducts{"select TASK_ID, PRODUCT_ID from VIEW_PM_WORKFLOW_TASK_PROD where TASK_ID = :TASK_ID"};
const Sql kCharacteristics{"select TASK_ID, CHARACTERISTIC_ID, PRODUCT_CHARACTERISTIC_FILTER "
                           "from VIEW_PM_WORKFLOW_TASK_CHARACTC where TASK_ID = :TASK_ID"};
const Sql kCharacteristicFilters{"select TASK_ID, CHARACTERISTICS_ID, REQUIRED_FILTER, PRODUCT_CHARACTERISTIC_FILTER "
                                 "from VIEW_PM_WORKFLOW_TASK_CHR_FLT where TASK_ID = :TASK_ID"};
const Sql kTags{"select TASK_ID, TAG_ID, TAG_NAME, TAG_SELECTED from VIEW_PM_WORKFLOW_TASKS_TAG "
                "where TASK_ID = :TASK_ID order by TAG_NAME, TAG_ID"};
// FOLDER_ID is the TASK_ID of the focused task, as FollowTask passes it, so each task has a folder
// of its own.
const Sql kFiles{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, FOLDER_ID from VIEW_PM_WORKFLOW_TASK_FILES "
                 "where FOLDER_ID = :FOLDER_ID order by FILE_NAME"};
// The contents are read for one file at a time, apart from the list, so listing a folder does not
// fetch the data of its files.
const Sql kFileData{"select FILE_DATA from VIEW_PM_WORKFLOW_TASK_FILES where FILE_ID = :FILE_ID"};
const Sql kWriteFileData{"update VIEW_PM_WORKFLOW_TASK_FILES set FILE_DATA = :FILE_DATA where FILE_ID = :FILE_ID"};

// Prefixes of the column pairs in kStatuses: "OPEN" stands for OPEN_STATUS and OPEN_ACTION.
// AddDefaultStatuses matches its texts to these by position, so a change of order or number here
// must be made there too.
const char* const kStatusNames[] = {"PLANNED", "OPEN", "INPROGRESS", "COMPLETED", "WAITING", "DEFERRED", "CANCELLED"};

// A yes/no column stored as an integer. New rows start with false instead of null, which is why
// the newRow handlers need not set these fields.
Field Flag(const QString& name, const QString& caption)
{
    return Field{name, caption, FieldType::Integer}.boolean().initially(false);
}

// An integer column whose value picks a caption from the list. It sets no initial value, so a
// caller that needs one adds initially() or sets it in a newRow handler.
Field Choices(const QString& name, const QString& caption, std::vector<Choice> choices)
{
    return Field{name, caption, FieldType::Integer}.choices(std::move(choices));
}

} // namespace

// The base class is constructed before the members, so UpdateTransaction exists when Attachments
// receives it. Files are thereby written in the same transaction as the rows of the template. The
// handlers below capture this and are kept by datasets that belong to the same object.
TPMWorkflowsEditDM::TPMWorkflowsEditDM(qint64 workflowID)
    : Attachments(UpdateTransaction,
                  {kFiles, kFileData, kWriteFileData, "VIEW_PM_WORKFLOW_TASK_FILES", "GEN_PM_WORKFLOW_TASK_FILES_ID"}),
      FWorkflowID(workflowID)
{
    using namespace workflow_values;
    // The lookup lists are defined ahead of the sets whose fields refer to them. The two captions
    // of IS_EMPLOYED stand in the order of its values, 0 and then 1.
    fbqEmployees.define(
        {.select = kEmployees},
        {Field{"EMPLOYEE_ID"}.hidden(), Field{"EMPLOYEE_CODE", tr("Code")}, Field{"EMPLOYEE_NAME", tr("Name")},
         Field{"IS_EMPLOYED", tr("Employed"), FieldType::Integer}.choicesFrom({tr("Not employed"), tr("Employed")})});
    fbqDepartmentList.define({.select = kDepartmentList});
    fbqOffices.define({.select = kOffices});
    fbqClients.define({.select = kClients});
    fbqProducts.define({.select = kProducts}, {Field{"PRODUCT_ID"}.hidden(), Field{"PRODUCT_CODE", tr("Code")},
                                               Field{"PRODUCT_NAME", tr("Name")}});
    fbqCharacteristicItems.define({.select = kCharacteristicItems});
    fbqCharacteristicGroups.define({.select = kCharacteristicGroups});
    // Events of a task offer just the procedures of type 'Tasks', while events of the template,
    // which use the next list, offer them all.
    fbqTaskProcedures.define({.select = kProcedures.variant(1)});
    fbqAllProcedures.define({.select = kProcedures.variant(0)});
    fbqActionCatalogue.define({.select = kActionCatalogue},
                              {Field{"ACTION_CODE", tr("Code")}, Field{"ACTION_LABEL", tr("Label")}});
    // These lists only supply choices. They have no table to write to, and DoSaveData leaves them
    // out.
    for (DataSet* list :
         {&fbqEmployees, &fbqDepartmentList, &fbqOffices, &fbqClients, &fbqProducts, &fbqCharacteristicItems,
          &fbqCharacteristicGroups, &fbqTaskProcedures, &fbqAllProcedures, &fbqActionCatalogue})
        list->setReadOnly(true);

    fbqWorkflow.setParam("WORKFLOW_ID", workflowID);
    // The key names no generator, unlike that of the tasks or events: the editor works on a
    // template that already has its WORKFLOW_ID.
    fbqWorkflow.define({.select = kWorkflow, .writeTo = "VIEW_PM_WORKFLOWS", .key = {"WORKFLOW_ID"}},
                       {Field{"WORKFLOW_ID", tr("ID")}.readOnly(), Field{"WORKFLOW_CODE", tr("Code")},
                        Field{"WORKFLOW_NAME", tr("Name")}.required(), Field{"GROUP_ID"}.hidden(),
                        Field{"WORKFLOW_DESCRIPTION", tr("Description")},
                        Field{"IN_ALL_DEPARTMENTS", tr("Available in all departments")}.boolean(),
                        Field{"WORKFLOW_OBSOLATE", tr("Obsolete")}.boolean(), Field{"MIN_DURATION_DAYS", tr("Days")},
                        Field{"MIN_DURATION_MINUTES", tr("Minutes")}, Field{"WORKFLOW_HELP", tr("Help")}});
    // The semicolon joins two columns into one key. Neither is generated: WORKFLOW_ID comes from
    // the newRow handler below and MODULE_ID from the user, so a module can be listed once per
    // template.
    fbqModules.define({.select = kModules, .writeTo = "VIEW_PM_WORKFLOW_MODULES", .key = {"WORKFLOW_ID;MODULE_ID"}},
                      {Field{"WORKFLOW_ID"}.hidden(),
                       Field{"MODULE_ID", tr("Module"), FieldType::String}.required().choices(Modules())});
    // AVAILABLE is the one field open to editing here; the name is read-only and the rest is
    // hidden, being needed just for the key, the tree and the order.
    fbqDepartments.define(
        {.select = kDepartments, .writeTo = "VIEW_PM_WORKFLOW_DEPARTMENTS", .key = {"WORKFLOW_ID;DEPARTMENT_ID"}},
        {Field{"WORKFLOW_ID"}.hidden(), Field{"DEPARTMENT_ID"}.hidden(), Flag("AVAILABLE", tr("Available")),
         Field{"DEPARTMENT_NAME", tr("Department")}.readOnly(), Field{"PARENT_ID"}.hidden(),
         Field{"DEPARTMENT_ORDER"}.hidden(), Field{"DEPARTMENT_TYPE"}.hidden()});
    fbqDepartments.setTree("DEPARTMENT_ID", "PARENT_ID");
    // Events have a generated key, so the same procedure may appear more than once, for example
    // under two event types.
    fbqWorkflowEvents.define({.select = kWorkflowEvents,
                              .writeTo = "VIEW_PM_WORKFLOW_EVENTS",
                              .key = {"EVENT_ID", "GEN_PM_WORKFLOW_EVENTS_ID"}},
                             {Field{"EVENT_ID"}.hidden(), Field{"WORKFLOW_ID"}.hidden(), Field{"EVENT_NO", tr("№")},
                              Choices("EVENT_TYPE", tr("Type"), EventTypes()).required().initially(0),
                              Field{"PROCEDURE_NAME", tr("Procedure")}.required().lookup(
                                  fbqAllProcedures, "PROCEDURE_NAME", "PROCEDURE_TITLE")});
    fbqWorkflowActions.define(
        {.select = kWorkflowActions, .writeTo = "VIEW_PM_WORKFLOW_CUSTOM_ACTIONS", .key = {"WORKFLOW_ID;ACTION_CODE"}},
        {Field{"WORKFLOW_ID"}.hidden(), Field{"ACTION_CODE", tr("Code")}.required().width(31),
         Field{"ACTION_LABEL", tr("Label")}.width(40)});
    // The parameter selects the rows of this template. It does not fill the column in new rows,
    // which the next loop takes care of.
    for (DataSet* owned : {&fbqModules, &fbqDepartments, &fbqWorkflowEvents, &fbqWorkflowActions})
        owned->setParam("WORKFLOW_ID", FWorkflowID);
    // WORKFLOW_ID is hidden, so the user cannot enter it and each new row has to receive it here.
    // fbqDepartments is left out because its grid only updates existing rows. The pointer is
    // captured by value, since the loop variable is gone when the handler runs.
    for (DataSet* owned : {&fbqModules, &fbqWorkflowEvents, &fbqWorkflowActions})
        owned->newRow.add([owned, this] { owned->set("WORKFLOW_ID", FWorkflowID); });

    // TASK_ID comes from a generator, and PARENT_TASK_ID refers to it to build the tree. The
    // assignee fields store the ID of a row in a lookup list and show its name; the employee
    // lookup also shows the code and groups people by whether they are employed.
    fbqTasks.define(
        {.select = kTasks, .writeTo = "VIEW_PM_WORKFLOW_TASKS", .key = {"TASK_ID", "GEN_PM_WORKFLOW_TASKS_ID"}},
        {Field{"TASK_ID"}.hidden(),
         Field{"WORKFLOW_ID"}.hidden(),
         Field{"TASK_NO", tr("№")},
         Field{"TASK_TITLE", tr("Title")}.required().width(150),
         Field{"TASK_DURATION", tr("Estimated duration")},
         Choices("TASK_STATUS", tr("Initial status"), TaskStatuses()),
         Choices("TASK_PRIORITY", tr("Initial priority"), TaskPriorities()),
         Field{"PARENT_TASK_ID"}.hidden(),
         Choices("PARENT_TASK_RELATION", tr("Parent task relation"), Relations()),
         Choices("PREVIOUS_TASK_RELATION", tr("Previous task relation"), Relations()),
         Field{"TASK_START_OFFSET", tr("Days")},
         Field{"TASK_DUE_OFFSET", tr("Days")},
         Field{"TASK_START_OFFSET_MIN", tr("Minutes")},
         Field{"TASK_DUE_OFFSET_MIN", tr("Minutes")},
         Choices("TASK_START_OFFSET_TYPE", tr("Start date offset"), OffsetTypes()),
         Choices("TASK_DUE_OFFSET_TYPE", tr("Due date offset"), OffsetTypes()),
         Choices("TASK_CHANGE_START_OFFSET", tr("Set start date"), DateSettingRules()),
         Choices("TASK_CHANGE_END_OFFSET", tr("Set due date"), DateSettingRules()),
         Flag("TASK_START_OFFSET_SKIP_H", tr("Skip holidays")),
         Flag("TASK_DUE_OFFSET_SKIP_H", tr("Skip holidays")),
         Flag("ACTIVITIES_END_WITH_FINAL", tr("Only finish with final activity")),
         Flag("ACTIVITIES_START_TASK_WITH_ACT", tr("Always start task with activity")),
         Flag("ACTIVITIES_COPY_RESULT_TO_INIT", tr("Copy current result notes to subsequent activity initial notes")),
         Flag("ACTIVITIES_HIDE_INITIAL_ON_EDIT", tr("Hide initial notes on edit")),
         Choices("TASK_TYPE", tr("Type"), TaskTypes()),
         Flag("VISIBLE_FOR_CLIENT", tr("Visible for client")),
         Flag("IS_GROUP_TASK", tr("Is group")),
         Flag("IS_MANDATORY", tr("Mandatory task")),
         Field{"ASSIGNEE_EMPLOYEE_ID", tr("Assigned to employee")}
             .lookup(fbqEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME", {"EMPLOYEE_CODE", "EMPLOYEE_NAME"})
             .lookupGroups("IS_EMPLOYED"),
         Flag("ASSIGNEE_RESPONSIBLE_PERSON", tr("Assigned to responsible person")),
         Field{"ASSIGNEE_OFFICE_ID", tr("Assigned to office")}.lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME"),
         Field{"ASSIGNEE_DEPARTMENT_ID", tr("Assigned to department")}.lookup(fbqDepartmentList, "DEPARTMENT_ID",
                                                                              "DEPARTMENT_NAME"),
         Field{"ASSIGNEE_SUBCONTRACTOR_ID", tr("Assigned to subcontractor")}.lookup(fbqClients, "CONTRACTOR_ID",
                                                                                    "CONTRACTOR_NAME"),
         Choices("TASK_VISIBILITY", tr("Visibility"), Visibilities()),
         Field{"TASK_DESCRIPTION", tr("Description")}.width(4096),
         Field{"TASK_HELP", tr("Help")}});
    fbqTasks.setParam("WORKFLOW_ID", FWorkflowID);
    // childrenOf and parentOf, on which the move check and the single root check rest, walk the
    // tree declared here.
    fbqTasks.setTree("TASK_ID", "PARENT_TASK_ID");
    // The database deletes a task's subtasks with it.
    removeBranchesAlong(fbqTasks);
    // Sets what the field definitions leave open: the owning template, a number, and starting
    // values for choice fields that have none of their own. The relations to the parent and
    // previous task are not among them and remain for the user to choose.
    fbqTasks.newRow.add([this] {
        fbqTasks.setValues({{"WORKFLOW_ID", FWorkflowID},
                            {"TASK_STATUS", 1},
                            {"TASK_PRIORITY", 0},
                            {"TASK_TYPE", 0},
                            {"TASK_VISIBILITY", 0},
                            {"TASK_START_OFFSET_TYPE", 0},
                            {"TASK_DUE_OFFSET_TYPE", 0},
                            {"TASK_CHANGE_START_OFFSET", 0},
                            {"TASK_CHANGE_END_OFFSET", 0},
                            {"TASK_NO", NextTaskNo()}});
    });
    // An employee is not asked for while the task goes to the responsible person.
    fbqTasks.onChange("ASSIGNEE_RESPONSIBLE_PERSON", [this] {
        // Only switching the flag on clears the employee, so the task cannot keep an assignee that
        // the form no longer lets the user edit. Switching it off restores nobody; the employee
        // has to be picked again.
        if (fbqTasks["ASSIGNEE_RESPONSIBLE_PERSON"].toBool())
            fbqTasks.set("ASSIGNEE_EMPLOYEE_ID", Value());
    });

    // TASK_ID is hidden and no handler sets it: it follows from the link to fbqTasks made further
    // down.
    fbqTaskEvents.define(
        {.select = kTaskEvents,
         .writeTo = "VIEW_PM_WORKFLOW_TASK_EVENTS",
         .key = {"EVENT_ID", "GEN_PM_WORKFLOW_TASK_EVENTS_ID"}},
        {Field{"EVENT_ID"}.hidden(), Field{"WORKFLOW_ID"}.hidden(), Field{"TASK_ID"}.hidden(),
         Field{"EVENT_NO", tr("№")}, Choices("EVENT_TYPE", tr("Type"), EventTypes()).required().initially(0),
         Field{"PROCEDURE_NAME", tr("Procedure")}.required().lookup(fbqTaskProcedures, "PROCEDURE_NAME",
                                                                    "PROCEDURE_TITLE")});
    // The link to the task covers TASK_ID but not WORKFLOW_ID, which therefore needs its own
    // handler.
    fbqTaskEvents.newRow.add([this] { fbqTaskEvents.set("WORKFLOW_ID", FWorkflowID); });
    // The pair of task and code is the key, so a task can hold a given action code once.
    fbqTaskActions.define(
        {.select = kTaskActions, .writeTo = "VIEW_PM_WORKFLOW_TASK_CUST_ACT", .key = {"TASK_ID;ACTION_CODE"}},
        {Field{"TASK_ID"}.hidden(),
         Field{"ACTION_CODE", tr("Code")}.required().width(31).lookup(fbqActionCatalogue, "ACTION_CODE", "ACTION_CODE",
                                                                      {"ACTION_CODE", "ACTION_LABEL"}),
         Field{"ACTION_LABEL", tr("Label")}.width(40)});
    // A code typed that the catalogue does not know is kept as typed.
    fbqTaskActions.onChange("ACTION_CODE", [this] {
        // The label is copied only when the code is in the catalogue and the label is still empty.
        // A label that is already there, typed or copied earlier, survives a later change of the
        // code.
        if (const Row known = fbqActionCatalogue.find("ACTION_CODE", fbqTaskActions["ACTION_CODE"]);
            known && fbqTaskActions["ACTION_LABEL"].isNull())
            fbqTaskActions.set("ACTION_LABEL", known["ACTION_LABEL"]);
    });

    // Two fixed fields and two more for each of the seven status names make 16, the same columns
    // that kStatuses selects.
    std::vector<Field> statuses{Field{"TASK_ID"}.hidden(), Flag("USE_CUSTOM_STATUSES", tr("Use custom statuses"))};
    for (const char* name : kStatusNames) {
        // The column names are put together from the prefix, so "WAITING" yields WAITING_STATUS
        // and, on the next line, WAITING_ACTION.
        statuses.push_back(Field{QString(name) + "_STATUS", tr("Status"), FieldType::String, 30});
        statuses.push_back(Field{QString(name) + "_ACTION", tr("Action"), FieldType::String, 30});
    }
    // This is the one set that asks for its row to be read again after a write. The key is the
    // task alone, so there is one row of status names per task. The field list is moved in and
    // must not be used afterwards.
    fbqStatuses.define({.select = kStatuses,
                        .writeTo = "VIEW_PM_WORKFLOW_TASK_STATUSES",
                        .key = {"TASK_ID"},
                        .refreshAfterWrite = true},
                       std::move(statuses));
    // Keyed by the task alone, like the statuses: one row of order options per task, which the
    // user edits but does not add.
    fbqOrder.define(
        {.select = kOrder, .writeTo = "VIEW_PM_WORKFLOW_TASK_ORDER", .key = {"TASK_ID"}},
        {Field{"TASK_ID"}.hidden(),
         Choices("SELECT_PRODUCTS", tr("Selectable products and services"), {{0, tr("None")}, {1, tr("One")}}),
         Flag("USE_PARENT_PRODUCTS", tr("Use parent products and services")),
         Flag("DEACTIVATE_IF_NO_PRODUCTS", tr("Deactivate if no products selected (filtered)")),
         Flag("SLIDE_ORDER_WF_DATES", tr("Slide order workflow dates on task scheduling")),
         Flag("PREPARE_FINAL_INVOICE", tr("Prepare final invoice"))});
    // PRODUCT_CODE is not in the query. It is looked up in fbqProducts through PRODUCT_ID, so it
    // follows the chosen product and is not a value of its own to store.
    fbqTaskProducts.define(
        {.select = kTaskProducts, .writeTo = "VIEW_PM_WORKFLOW_TASK_PROD", .key = {"TASK_ID;PRODUCT_ID"}},
        {Field{"TASK_ID"}.hidden(),
         Field{"PRODUCT_ID", tr("Product")}.required().lookup(fbqProducts, "PRODUCT_ID", "PRODUCT_NAME",
                                                              {"PRODUCT_CODE", "PRODUCT_NAME"}),
         Field{"PRODUCT_CODE", tr("Code"), FieldType::String}.lookedUp("PRODUCT_ID", fbqProducts, "PRODUCT_ID",
                                                                       "PRODUCT_CODE")});
    // CHARACTERISTIC_ID refers to a single characteristic. The next set has CHARACTERISTICS_ID,
    // with an S, which refers to a group; the two names differ by one letter and draw on different
    // lookup lists.
    fbqCharacteristics.define(
        {.select = kCharacteristics, .writeTo = "VIEW_PM_WORKFLOW_TASK_CHARACTC", .key = {"TASK_ID;CHARACTERISTIC_ID"}},
        {Field{"TASK_ID"}.hidden(),
         Field{"CHARACTERISTIC_ID", tr("Characteristic")}.required().lookup(fbqCharacteristicItems, "CHARACTERISTIC_ID",
                                                                            "CHARACTERISTIC_NAME"),
         Choices("PRODUCT_CHARACTERISTIC_FILTER", tr("Filter type"), CharacteristicFilters()).initially(0)});
    fbqCharacteristicFilters.define(
        {.select = kCharacteristicFilters,
         .writeTo = "VIEW_PM_WORKFLOW_TASK_CHR_FLT",
         .key = {"TASK_ID;CHARACTERISTICS_ID"}},
        {Field{"TASK_ID"}.hidden(),
         Field{"CHARACTERISTICS_ID", tr("Characteristic group")}.required().lookup(
             fbqCharacteristicGroups, "CHARACTERISTICS_ID", "CHARACTERISTICS_NAME"),
         Flag("REQUIRED_FILTER", tr("Required")),
         Choices("PRODUCT_CHARACTERISTIC_FILTER", tr("Filter type"), CharacteristicFilters()).initially(0)});
    // The name is read-only, so the user can only tick or untick a tag through TAG_SELECTED.
    fbqTags.define({.select = kTags, .writeTo = "VIEW_PM_WORKFLOW_TASKS_TAG", .key = {"TASK_ID;TAG_ID"}},
                   {Field{"TASK_ID"}.hidden(), Field{"TAG_ID"}.hidden(), Flag("TAG_SELECTED", tr("[ ]")),
                    Field{"TAG_NAME", tr("Tag")}.readOnly()});
    // The rows of these sets are edited, not inserted, so the hook sits on beforeEdit. Editing an
    // option of a new task first stores the task, and the afterPost handler below then loads the
    // row that is to be edited.
    for (DataSet* perTask : {&fbqStatuses, &fbqOrder, &fbqTags}) {
        perTask->setMaster(&fbqTasks, "TASK_ID");
        perTask->beforeEdit.add([this] { PostTask(); });
    }
    for (DataSet* detail :
         {&fbqTaskEvents, &fbqTaskActions, &fbqTaskProducts, &fbqCharacteristics, &fbqCharacteristicFilters}) {
        // Rows here are added by the user, so the task has to be stored before the insert instead
        // of before an edit.
        detail->setMaster(&fbqTasks, "TASK_ID");
        // The options refer to the task by its key, which the database has only once the task is stored.
        detail->beforeInsert.add([this] { PostTask(); });
    }
    // These views have a row for every stored task, so a task just stored brings its rows.
    fbqTasks.beforePost.add([this] { FPostingNewTask = fbqTasks.state() == DataSet::State::Insert; });
    // By now the task has left the insert state, so the flag noted in beforePost has to tell a new
    // task from a changed one.
    fbqTasks.afterPost.add([this] {
        // Reads the flag and clears it in one step. A changed task stops here and keeps its option
        // sets as they are. Because beforePost assigns the flag on each post, one left over from a
        // failed post is overwritten.
        if (!std::exchange(FPostingNewTask, false))
            return;
        for (DataSet* perTask : {&fbqStatuses, &fbqOrder, &fbqTags}) {
            // A set that is not open has nothing to reload.
            if (perTask->isOpen())
                perTask->refresh();
        }
    });
    // Scrolling covers a move to another task. The handler on the next line covers a new task that
    // gets stored while it stays focused, when its folder changes from none to its own TASK_ID.
    fbqTasks.afterScroll.add([this] { FollowTask(); });
    fbqTasks.afterPost.add([this] { FollowTask(); });
    // A task being inserted is stored before its first file, which then has a folder.
    Attachments.EnabledWithoutFolder = true;
    // PostTask stores a new task and FollowTask then sets its folder, so the order of the two
    // matters. For a task already stored, PostTask does nothing and the folder stays the same.
    Attachments.OnBeforeAttach = [this](TAuditDataAttachmentsTemplateDM&) {
        PostTask();
        FollowTask();
    };
}

// Runs after loading, after each scroll and post of the tasks, and before a file is attached.
void TPMWorkflowsEditDM::FollowTask()
{
    // The state of being open is tested first, then whether there is a row at all. A task being
    // inserted counts as having no folder yet, and an empty value is passed for it.
    const bool stored = fbqTasks.isOpen() && !fbqTasks.isEmpty() && fbqTasks.state() != DataSet::State::Insert;
    Attachments.SetFolderID(stored ? fbqTasks["TASK_ID"] : Value());
}

// Looks at the whole template, not at the siblings of the new task: with tasks 1, 2 and 7 the
// result is 8, and the gap is not filled.
int TPMWorkflowsEditDM::NextTaskNo() const
{
    // Starting from 0 gives the first task of an empty template the number 1.
    int highest = 0;
    for (const Row& task : fbqTasks.allRows())
        highest = std::max(highest, task["TASK_NO"].toInt());
    return highest + 1;
}

// Take root A with children B and C, and D under C. B may go below D, as the way up from D is C,
// A. C may not, since it lies on that way; D may not go below C, its present parent; and A may not
// move at all.
bool TPMWorkflowsEditDM::CanMoveTask(const Row& task, const Row& target) const
{
    // A drop can come without a target row, so both rows are tested before their IDs are read.
    if (!task || !target || task.id() == target.id())
        return false;
    // kNoRow asks for the top-level tasks. Only the first of them is fixed; a second one may be
    // moved below it, which is how a template with two roots gets back to the single root that
    // saving demands.
    const std::vector<Row> roots = fbqTasks.childrenOf(kNoRow);
    if (!roots.empty() && roots.front().id() == task.id())
        return false;
    // Moving a task to the parent it already has would change nothing.
    if (target["TASK_ID"] == task["PARENT_TASK_ID"])
        return false;
    // Climbs from the target to its root, and ends when parentOf finds no further row. Meeting the
    // task on the way means that the target is in its branch, and the move would close a loop.
    for (Row above = target; above; above = fbqTasks.parentOf(above.id())) {
        if (above.id() == task.id())
            return false;
    }
    return true;
}

// Changes nothing but the parent; the subtasks follow because they refer to the moved task, and
// TASK_NO stays as it was.
void TPMWorkflowsEditDM::MoveTask(const Row& task, const Row& target)
{
    // Tested again here, so that the rule holds for a caller that has not asked CanMoveTask first.
    if (!CanMoveTask(task, target))
        throw Error(tr("A task cannot be placed under itself or under one of its own subtasks."));
    // A pending insert or edit is stored first, so that the new parent exists in the database
    // before PARENT_TASK_ID refers to it.
    fbqTasks.post();
    // The row is addressed by its ID, so the task to move need not be the focused one.
    fbqTasks.update(task.id(), {{"PARENT_TASK_ID", target["TASK_ID"]}});
}

void TPMWorkflowsEditDM::PostTask()
{
    // Only an insert is posted. A stored task with a pending edit can already be referred to, so
    // that edit is left open.
    if (fbqTasks.state() == DataSet::State::Insert)
        fbqTasks.post();
}

// Replaces names that are already filled in, and leaves the row in edit: DoSaveData or another
// post stores it.
void TPMWorkflowsEditDM::AddDefaultStatuses()
{
    // Both arrays follow kStatusNames by position: index 2 is INPROGRESS and gets "In progress"
    // with the action "Start".
    const QString statuses[] = {tr("Planned"), tr("Open"),     tr("In progress"), tr("Completed"),
                                tr("Waiting"), tr("Deferred"), tr("Cancelled")};
    const QString actions[] = {tr("Plan"), tr("Stop"),  tr("Start"), tr("Complete"),
                               tr("Wait"), tr("Defer"), tr("Cancel")};
    // Entering edit fires the beforeEdit handler, which stores a new task first and so brings the
    // row that is filled here.
    fbqStatuses.edit();
    // The form shows the names only while this flag is set.
    fbqStatuses.set("USE_CUSTOM_STATUSES", 1);
    // The bound must equal the length of kStatusNames and of both text arrays.
    for (int status = 0; status < 7; ++status) {
        fbqStatuses.set(QString(kStatusNames[status]) + "_STATUS", statuses[status]);
        fbqStatuses.set(QString(kStatusNames[status]) + "_ACTION", actions[status]);
    }
}

void TPMWorkflowsEditDM::AddProducts(const QList<qint64>& productIDs)
{
    // A product row still being entered is stored first, so the search below works on settled
    // rows.
    fbqTaskProducts.post();
    PostTask();
    for (const qint64 product : productIDs) {
        // The task and product form the key, so a repeated product would clash. With product 4
        // listed and 4, 9, 9 passed in, 4 is skipped, 9 is added once, and the second 9 is found
        // and skipped.
        if (!fbqTaskProducts.find("PRODUCT_ID", product))
            fbqTaskProducts.append({{"PRODUCT_ID", product}});
    }
}

void TPMWorkflowsEditDM::DoLoadData()
{
    TTemplateDBDataModuleUT::DoLoadData();
    // Called explicitly once the tasks are loaded, so that the files shown belong to the task
    // focused at the start.
    FollowTask();
}

void TPMWorkflowsEditDM::DoUnloadData()
{
    // The attachments are a data module of their own and are closed before the base class unloads
    // the datasets of this one.
    Attachments.CloseDataSets();
    TTemplateDBDataModuleUT::DoUnloadData();
}

// An error thrown here leaves before the base class saves, so the editor can stay open with its
// changes for the user to correct.
void TPMWorkflowsEditDM::DoSaveData()
{
    // A task still being entered must be posted before the count, or a second root might escape
    // it.
    fbqTasks.post();
    // More than one root is refused, but none at all passes, so a template without tasks can be
    // saved.
    if (fbqTasks.childrenOf(kNoRow).size() > 1)
        throw Error(tr("Only one root node is allowed."));
    // Every list with a pending edit is stored, the custom actions of the template and of its tasks among them.
    for (DataSet* owned : {&fbqWorkflow, &fbqTasks, &fbqTaskEvents, &fbqStatuses, &fbqWorkflowEvents, &fbqModules,
                           &fbqDepartments, &fbqOrder, &fbqTaskProducts, &fbqTags, &fbqCharacteristics,
                           &fbqCharacteristicFilters, &fbqWorkflowActions, &fbqTaskActions})
        owned->post();
    // Comes last, so that the base class finds no edit still pending when it completes the save.
    TTemplateDBDataModuleUT::DoSaveData();
}

} // namespace quenley
