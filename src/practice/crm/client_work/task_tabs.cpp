/*
 * Shows a client's tasks, issues and task activities as read-only grids, and hands changes to the
 * task module. One task list serves three tabs: its kind picks the SQL variant, the columns, the
 * first filter and the name given to e-mail templates. The activities tab joins activities to the
 * same tasks and reuses the task fields. Commands take the focused row's id, call the module and
 * then mostly read the list again through the base tab, which finds the row by its key. Commands
 * are hidden when the module they need is absent.
 */
#include "practice/crm/client_work/task_tabs.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/grid/grid.h"
#include "platform/grid/model/column_filter.h"
#include "platform/widgets/messages.h"
#include "practice/work/tasks/task_properties.h"
#include "practice/work/tasks/tasks.h"
#include "ui/resources/vel_resources.h"
#include "util/templates/mustache_objects.h"

#include <QApplication>
#include <QPalette>

namespace quenley {
namespace {

// Both halves of the task query's union take this one list, so their columns agree in number and
// order. A column added here also needs its field, either in TaskFields or, as for the two
// workflow columns, in the task list's constructor.
constexpr auto kTaskColumns =
    "TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, COMPLETED_BY, TASK_TITLE, "
    "TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, CREATOR_NAME, ASSIGNEE_NAME, COMPLETED_BY_NAME, AUDIT_ID, "
    "AUDIT_SHIF, AUDIT_NAME, TASK_ENABLED, PARENT_TASK_ID, WORKFLOW_CODE, WORKFLOW_NAME";

// The user's own view serves this variant alone; the other two read the client's view. An empty
// kind adds no condition to either half of the union.
const Macros kVisible{{"view", "VIEW_USER_CRM_CONTRACTOR_TASKS"}, {"columns", kTaskColumns}, {"kind", ""}};
const Macros kAll{{"view", "VIEW_CRM_CONTRACTOR_TASKS"}, {"columns", kTaskColumns}, {"kind", ""}};
// The kind is pasted straight after a finished where condition, in both halves, so it has to begin
// with its own "and".
const Macros kIssues{{"view", "VIEW_CRM_CONTRACTOR_TASKS"}, {"columns", kTaskColumns}, {"kind", "and TASK_TYPE = 1"}};

// The client's own tasks, then those of its engagements' plans that carry another client or none; each read by its
// index.
const Sql kTasks{"select &columns from &view where CONTRACTOR_ID = :CONTRACTOR_ID &kind "
                 "union all "
                 "select &columns from &view where AUDIT_CONTRACTOR_ID = :CONTRACTOR_ID "
                 "and CONTRACTOR_ID is distinct from :CONTRACTOR_ID &kind",
                 {kVisible, kAll, kIssues}};

// A single "or" suffices here, where the task query needs a union: the condition is tested once
// for each joined row, so an activity whose task matches both by its own client and by its
// engagement's is not doubled. The workflow columns are not selected, and the fields defined for
// this query leave them out too.
const Sql kActivities{
    "select A.ACTIVITY_ID, A.TASK_ID, A.ACTIVITY_TYPE, A.EMPLOYEE_ID, A.EMPLOYEE_NAME, A.ACTIVITY_DATE, "
    "A.ACTIVITY_CREATED, A.ACTIVITY_NOTE, A.ACTIVITY_STAGE, A.ACTIVITY_RESULT, A.NEXT_ACTIVITY_TYPE, "
    "A.NEXT_ACTIVITY_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, T.ACTUAL_FINISH, "
    "T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, T.CREATOR_NAME, "
    "T.ASSIGNEE_NAME, T.COMPLETED_BY_NAME, T.AUDIT_ID, T.AUDIT_SHIF, T.AUDIT_NAME, T.TASK_ENABLED, T.PARENT_TASK_ID "
    "from VIEW_PM_TASK_ACTIVITY A "
    "join VIEW_CRM_CONTRACTOR_TASKS T on T.TASK_ID = A.TASK_ID "
    "where T.CONTRACTOR_ID = :CONTRACTOR_ID or T.AUDIT_CONTRACTOR_ID = :CONTRACTOR_ID "
    "order by A.ACTIVITY_STAGE, A.ACTIVITY_DATE desc"};

// Handed to the actions as a function, not as a result, so the answer comes from the modules
// present when an action asks for it.
bool HasTasks()
{
    return HasModule<ITasks>();
}

bool HasDetails()
{
    // The order matters: the module is fetched only once it is known to be there. With no task
    // module the answer is false and Get is not reached.
    return HasTasks() && AuditApp->Get<ITasks>().HasTaskDetails();
}

bool HasActivities()
{
    return HasModule<ITaskActivities>();
}

/// The tasks and activities that one takes part in are read under the tasks' own right, which a user who may read
/// clients need not have: his list is then empty rather than refused.
bool MayReadOwnTasks()
{
    // Any right other than aclNone will do here; what the user may change is asked separately by
    // the commands.
    return VelServices->GetUser().GetACL("PMTasks") != aclNone;
}

/// A task's fields, as every list of the client's tasks names them.
std::vector<Field> TaskFields(const QString& titleCaption)
{
    using F = TCRMContractorsFrameDetailsTaskList;
    // The captions are translated in the task list's context for the activities tab as well, as a
    // free function has no tr of its own. Only the title's caption is left to the caller, because
    // "Title" alone would be unclear beside an activity's columns.
    return {Field{"TASK_ID", F::tr("Task ID"), FieldType::BigInt},
            Field{"ASSIGNEE_ID", F::tr("Assignee ID"), FieldType::BigInt},
            Field{"CREATOR_ID", F::tr("Creator ID"), FieldType::BigInt},
            Field{"START_DATE", F::tr("Start date"), FieldType::Date},
            Field{"DUE_DATE", F::tr("Due date"), FieldType::Date},
            Field{"ACTUAL_START", F::tr("Actual start"), FieldType::DateTime},
            Field{"ACTUAL_FINISH", F::tr("Actual finish"), FieldType::DateTime},
            Field{"COMPLETED_BY", F::tr("Completed by ID"), FieldType::BigInt},
            Field{"TASK_TITLE", titleCaption, FieldType::String, 150},
            Field{"TASK_DESCRIPTION", F::tr("Description"), FieldType::String, 4096},
            Field{"TASK_DURATION", F::tr("Duration"), FieldType::Integer},
            Field{"TASK_STATUS", F::tr("Status"), FieldType::Integer}.choices(PickList<TTaskStatus>()),
            Field{"CREATOR_NAME", F::tr("Creator"), FieldType::String, 92},
            Field{"ASSIGNEE_NAME", F::tr("Assignee"), FieldType::String, 92},
            Field{"COMPLETED_BY_NAME", F::tr("Completed by"), FieldType::String, 92},
            Field{"AUDIT_ID", F::tr("Engagement ID"), FieldType::BigInt},
            Field{"AUDIT_SHIF", F::tr("Engagement code")},
            Field{"AUDIT_NAME", F::tr("Engagement name"), FieldType::String, 150},
            Field{"TASK_ENABLED", F::tr("Enabled"), FieldType::Integer}.boolean(),
            Field{"PARENT_TASK_ID", F::tr("Parent task ID"), FieldType::BigInt}};
}

/// A status cell in the colour that the user's settings give the status.
GridColumn StatusColumn()
{
    return GridColumn{"TASK_STATUS"}
        .choices(ImagePickList<TTaskStatus>())
        .align(Qt::AlignLeft)
        .style([](const Row& row, CellStyle& style) {
            // A row without a status keeps the style it came with, instead of getting the colour
            // of whatever number a null would turn into.
            const Value status = row["TASK_STATUS"];
            if (status.isNull())
                return;
            style.background = TaskStatusColor(status.toInt());
            // The text colour is set along with the background and taken from the application's
            // palette at each call, so that it follows a change of palette.
            style.color = QApplication::palette().color(QPalette::WindowText);
        });
}

/// Tasks that are done, as the grid's filter row writes them: those with these statuses are hidden.
QString StatusesHidden(std::initializer_list<TTaskStatus> statuses)
{
    // The enum value is used as an index into the pick list, so the list must hold its choices in
    // the order of the enum, from zero and without gaps; a value past its end makes at() throw.
    // The filter compares texts, not numbers: two statuses with the texts X and Y give "not in (X;
    // Y)", each text in its quoted form.
    const std::vector<Choice> names = PickList<TTaskStatus>();
    QStringList quoted;
    for (const TTaskStatus status : statuses)
        quoted << ColumnFilter::quoted(names.at(status).text);
    return "not in (" + quoted.join("; ") + ')';
}

/// The task columns that every list of the client's tasks has, as the tabs show them at first; the keys are never
/// offered.
std::vector<GridColumn> TaskColumns()
{
    const auto key = [](const char* name) { return GridColumn{name}.hidden().internal(); };
    // The status column has to stay first, because BuildLayout sets the filter for done tasks on
    // the front column. The numbers give the rank in the sort and not the place in the grid: rows
    // go by due date, then start date, then status, then title. Two tasks due on the same day are
    // thus ordered by their start.
    return {StatusColumn().sorted(Qt::AscendingOrder, 3),
            GridColumn{"TASK_TITLE"}.stretch().sorted(Qt::AscendingOrder, 4),
            GridColumn{"START_DATE"}.sorted(Qt::AscendingOrder, 2),
            GridColumn{"DUE_DATE"}.sorted(Qt::AscendingOrder, 1),
            GridColumn{"ACTUAL_START"}.hidden(),
            GridColumn{"ACTUAL_FINISH"}.hidden(),
            GridColumn{"TASK_DESCRIPTION"}.hidden(),
            "TASK_DURATION",
            GridColumn{"CREATOR_NAME"}.hidden(),
            "ASSIGNEE_NAME",
            GridColumn{"COMPLETED_BY_NAME"}.hidden(),
            key("TASK_ID"),
            key("ASSIGNEE_ID"),
            key("CREATOR_ID"),
            key("COMPLETED_BY"),
            key("AUDIT_ID"),
            "AUDIT_NAME",
            "AUDIT_SHIF"};
}

} // namespace

// The base is built first, so FRead already exists when fbqTasks is constructed on it. A new task
// needs an open list, which means that a tab without a client, or one whose user may not read it,
// does not offer the command.
TCRMContractorsFrameDetailsTaskList::TCRMContractorsFrameDetailsTaskList(TKind kind)
    : TCRMContractorsFrameDetailsQuery(fbqTasks, "TASK_ID"),
      fbqTasks(FRead),
      acNewTask(this, "acNewTask", tr("New"), "add",
                {.run = [this] { New(); },
                 .enabled = [this] { return fbqTasks.isOpen() && MayChangeTasks(); },
                 .visible = HasTasks}),
      acEditTask(this, "acEditTask", tr("Edit"), "edit",
                 {.run = [this] { Edit(); },
                  .enabled =
                      [this] {
                          // With no focused row, current() gives an empty row, so that is tested
                          // before a field is read from it.
                          const Row row = tvTasks.current();
                          // Two rights are asked in turn: the general one to change tasks, then
                          // whether this very task may be offered for editing, judged by its
                          // engagement, creator and assignee.
                          return row && !row["TASK_ID"].isNull() && MayChangeTasks() &&
                                 MayOfferTaskEdit(row["AUDIT_ID"], row["CREATOR_ID"], row["ASSIGNEE_ID"]);
                      },
                  .visible = HasTasks}),
      acTaskDetails(this, "acTaskDetails", tr("Details"), "details",
                    {.run =
                         [this] {
                             // The id is kept in a local for the whole command, since the reload
                             // closes the query and the focused row can no longer be asked for it
                             // afterwards.
                             if (const Value id = FocusedID(); !id.isNull()) {
                                 AuditApp->Get<ITasks>().TaskDetails(id.toInt64());
                                 // The details report nothing back about a change, so the list is
                                 // read again in every case and the same task is focused.
                                 RefreshLocating(id);
                             }
                         },
                     .enabled = [this] { return !FocusedID().isNull(); },
                     .visible = HasDetails}),
      acDeleteTask(this, "acDeleteTask", tr("Delete"), "delete",
                   {.run = [this] { Delete(); },
                    .enabled = [this] { return !FocusedID().isNull() && MayDeleteTasks(); },
                    .visible = HasTasks}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { RefreshData(); }),
      FKind(kind)
{
    // The workflow fields are added here and not in TaskFields, because the activities tab uses
    // that function too and its query does not select them.
    std::vector<Field> fields = TaskFields(tr("Title"));
    fields.push_back(Field{"WORKFLOW_CODE", tr("Workflow code")});
    fields.push_back(Field{"WORKFLOW_NAME", tr("Workflow"), FieldType::String, 60});
    // The fallback is kIssues, so a new kind would silently list issues until it gets a branch of
    // its own here.
    const Macros& variant = kind == TKind::Visible ? kVisible : kind == TKind::All ? kAll : kIssues;
    // The union must not repeat a task, as "union all" removes no doubles. For client 7, a task
    // with CONTRACTOR_ID 7 and AUDIT_CONTRACTOR_ID 7 comes from the first half alone, the second
    // one excluding it. A task with null and 7 comes from the second half: "is distinct from"
    // counts null as different, where a plain "<>" would give unknown and lose the row.
    fbqTasks.define({.select = kTasks.with(variant)}, fields);
    // Nothing is written through this data set; the commands change tasks through ITasks, and the
    // list shows the result after a reload.
    fbqTasks.setReadOnly(true);
}

Layout TCRMContractorsFrameDetailsTaskList::BuildLayout()
{
    // Each tab's own columns follow: the workflow's in "Visible tasks", shown; the parent and the enabled mark in
    // "Tasks" and "Issues", and in "Tasks" the workflow's as well, hidden.
    std::vector<GridColumn> columns = TaskColumns();
    // These two serve the kinds read from the client's view. TASK_ENABLED starts hidden, yet it
    // still decides which rows are greyed below.
    if (FKind != TKind::Visible) {
        columns.push_back(GridColumn{"PARENT_TASK_ID"}.hidden().internal());
        columns.push_back(GridColumn{"TASK_ENABLED"}.checkBox().hidden());
    }
    // "Issues" gets no workflow columns, although its query and its fields carry them like those
    // of the other two kinds.
    if (FKind != TKind::Issues) {
        columns.push_back(GridColumn{"WORKFLOW_CODE"}.hidden());
        columns.push_back(GridColumn{"WORKFLOW_NAME"}.hidden(FKind != TKind::Visible));
    }
    // Done tasks wait behind the filter until the user changes it; cancelled issues stay in sight.
    columns.front().filter(FKind == TKind::Issues ? StatusesHidden({tsComplete})
                                                  : StatusesHidden({tsComplete, tsCancelled}));
    // The columns are moved into the grid here, so each addition to them and the filter on the
    // first one must come before this statement.
    Grid grid = Grid{tvTasks, fbqTasks}
                    .columns(std::move(columns))
                    .readOnly()
                    .rowSelect()
                    .filterRow()
                    .navigator()
                    .onActivate(acTaskDetails)
                    .contextMenu({acNewTask, acEditTask, acTaskDetails, acDeleteTask})
                    .spaceMenu({acNewTask})
                    .stretch(1);
    if (FKind != TKind::Visible)
        grid.style([](const GridCell& cell, CellStyle& style) {
            // The grey style replaces the cell's whole style and not just its text colour.
            if (cell.row["TASK_ENABLED"].toInt() == 0)
                style = TVelDMResources::cxsGrayText();
        });
    return Column{ToolBar{acNewTask, acEditTask, acTaskDetails, acDeleteTask, Separator{}, acRefresh}.named("dcTasks"),
                  grid}
        .flush();
}

bool TCRMContractorsFrameDetailsTaskList::MayRead() const
{
    // The tasks' own right is needed for the user's view alone; the other kinds are read without
    // asking for it. When this is false the base leaves the query closed, so the grid stays empty
    // and no error is raised.
    return FKind != TKind::Visible || MayReadOwnTasks();
}

void TCRMContractorsFrameDetailsTaskList::AddMessagingDataLists(TMustacheObjectList& objects)
{
    // This name is a plain literal and stays the same in every language, unlike the caption beside
    // it, which is translated. A template that refers to the list by this name depends on its
    // exact spelling.
    const char* name = FKind == TKind::Visible ? "UserTasks" : FKind == TKind::All ? "AllTasks" : "Issues";
    const QString caption = FKind == TKind::Visible ? tr("Visible tasks")
                            : FKind == TKind::All   ? tr("Tasks")
                                                    : tr("Issues");
    objects.AddObject(caption, name, fbqTasks);
}

Value TCRMContractorsFrameDetailsTaskList::FocusedID() const
{
    // Null stands both for no focused row and for a row without an id, so the commands need just
    // one test before they convert the value.
    const Row row = tvTasks.current();
    return row ? row["TASK_ID"] : Value();
}

void TCRMContractorsFrameDetailsTaskList::New()
{
    // Tested again although the command is enabled only with an open list, as a task for a client
    // cannot be made without the client's id.
    if (ContractorID().isNull())
        return;
    // A client's task is no engagement's: the return of an offline copy would not carry it back.
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    ITasks& tasks = AuditApp->Get<ITasks>();
    const qint64 client = ContractorID().toInt64();
    // The module returns the new id only when something was saved. Issues differ from tasks in the
    // call alone; "Visible tasks" and "Tasks" both make an ordinary task.
    const std::optional<qint64> saved =
        FKind == TKind::Issues ? tasks.NewIssueForContractor(client) : tasks.NewTaskForContractor(client);
    // The new task is focused by the returned id, since the row that was focused before is another
    // one. When nothing was saved, the list and its focus are left as they are.
    if (saved)
        RefreshLocating(*saved);
}

void TCRMContractorsFrameDetailsTaskList::Edit()
{
    const Value id = FocusedID();
    // The list is read again only if the module reports a change; a false result costs no query
    // and does not disturb the focus.
    if (!id.isNull() && AuditApp->Get<ITasks>().EditTask(id.toInt64()))
        RefreshLocating(id);
}

void TCRMContractorsFrameDetailsTaskList::Delete()
{
    const Value id = FocusedID();
    // The id is tested first, so the user is not asked to confirm a deletion when there is no row
    // to delete.
    if (id.isNull() || !confirm(tr("Delete record?")))
        return;
    // RefreshData takes the key from the query's current row before closing it. If that is the
    // task just deleted, the search after the reload finds no such row, and nothing further is
    // done about the focus.
    if (AuditApp->Get<ITasks>().DeleteTask(id.toInt64()))
        RefreshData();
}

// The rows are named by ACTIVITY_ID and not by TASK_ID, because one task can have several
// activities and its id would not tell them apart after a reload.
TAuditCRMContractorsFrameDetailsTaskActivities::TAuditCRMContractorsFrameDetailsTaskActivities()
    : TCRMContractorsFrameDetailsQuery(fbqTaskActivities, "ACTIVITY_ID"),
      fbqTaskActivities(FRead),
      acActivityEdit(this, "acActivityEdit", tr("Edit activity"), "edit",
                     {.run =
                          [this] {
                              const Value id = Focused("ACTIVITY_ID");
                              if (!id.isNull() && AuditApp->Get<ITasks>().EditActivity(id.toInt64()))
                                  RefreshData();
                          },
                      .enabled = [this] { return !Focused("ACTIVITY_ID").isNull() && MayWriteTaskActivities(); },
                      .visible = HasActivities}),
      acActivityDetails(this, "acActivityDetails", tr("Activity details"), "details",
                        {.run =
                             [this] {
                                 // Activity details are shown without a reload, unlike the task's
                                 // details below.
                                 if (const Value id = Focused("ACTIVITY_ID"); !id.isNull())
                                     AuditApp->Get<ITasks>().ActivityDetails(id.toInt64());
                             },
                         .enabled = [this] { return !Focused("ACTIVITY_ID").isNull(); },
                         .visible = HasActivities}),
      acTaskDetails(this, "acTaskDetails", tr("Task details"), "task",
                    {.run =
                         [this] {
                             // The task is taken from the activity's row. Several rows may show
                             // the same task, and its title, status or dates may be different once
                             // the details are closed, so the whole list is read again; the focus
                             // returns by the activity's id.
                             if (const Value id = Focused("TASK_ID"); !id.isNull()) {
                                 AuditApp->Get<ITasks>().TaskDetails(id.toInt64());
                                 RefreshData();
                             }
                         },
                     .enabled = [this] { return !Focused("TASK_ID").isNull(); },
                     .visible = HasDetails}),
      acActivityDefaultAction(this, "acActivityDefaultAction", tr("Default action"), "open",
                              {.run =
                                   [this] {
                                       // An active activity is carried on; a completed one, or any for a reader, is
                                       // only looked at.
                                       if (Focused("ACTIVITY_STAGE").toInt() == tasActive && MayWriteTaskActivities())
                                           acActivityEdit.execute();
                                       else
                                           acActivityDetails.execute();
                                   },
                               .enabled = [this] { return !Focused("ACTIVITY_ID").isNull(); },
                               .visible = HasActivities}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { RefreshData(); })
{
    // Stays empty without the activities module. Both type fields are then still defined, but with
    // no choices to turn their stored codes into captions.
    std::vector<Choice> kinds;
    if (HasActivities())
        kinds = AuditApp->Get<ITaskActivities>().ActivityKinds();
    std::vector<Field> fields{
        Field{"ACTIVITY_ID", tr("ID"), FieldType::BigInt},
        Field{"TASK_ID", tr("Task ID"), FieldType::BigInt},
        Field{"ACTIVITY_TYPE", tr("Activity type"), FieldType::String, 31}.choices(kinds),
        Field{"EMPLOYEE_ID", tr("Employee ID"), FieldType::BigInt},
        Field{"EMPLOYEE_NAME", tr("Employee"), FieldType::String, 92},
        Field{"ACTIVITY_DATE", tr("Date"), FieldType::DateTime},
        Field{"ACTIVITY_CREATED", tr("Created"), FieldType::DateTime},
        Field{"ACTIVITY_NOTE", tr("Note"), FieldType::String, 1024},
        Field{"ACTIVITY_STAGE", tr("Status"), FieldType::Integer}.choices(PickList<TTaskActivityStage>()),
        Field{"ACTIVITY_RESULT", tr("Result"), FieldType::String, 1024},
        Field{"NEXT_ACTIVITY_TYPE", tr("Next activity"), FieldType::String, 31}.choices(kinds),
        Field{"NEXT_ACTIVITY_ID", tr("Next activity ID"), FieldType::BigInt}};
    // The temporary vector lives until the loop ends, so its fields can be moved out instead of
    // copied.
    for (Field& field : TaskFields(tr("Task title"))) {
        // TASK_ID is already among the activity's fields, as the query selects it once, from the
        // activity; adding the task's own would define the field twice.
        if (field.name() != "TASK_ID")
            fields.push_back(std::move(field));
    }
    // The task columns repeat from row to row, so the activity's id is given as the key of this
    // result.
    fbqTaskActivities.define({.select = kActivities, .key = {"ACTIVITY_ID"}}, fields);
    fbqTaskActivities.setReadOnly(true);
}

Layout TAuditCRMContractorsFrameDetailsTaskActivities::BuildLayout()
{
    const auto key = [](const char* name) { return GridColumn{name}.hidden().internal(); };
    // Tag 1 marks a column that belongs to the task, and Activate reads it to choose what to open.
    // A task column added without this wrapper would open the activity instead. The lambda returns
    // by value, so the move only saves a copy and leaves no reference to the parameter.
    const auto task = [](GridColumn column) { return std::move(column.tag(1)); };
    // Rows are grouped by stage and then sorted by rank: activity date with the newest first, due
    // date, start date, status, title and at last the activity's id, highest first. Two activities
    // of one task with the same stage and date tie on all the task's columns too, so the id
    // settles their order.
    std::vector<GridColumn> columns{GridColumn{"ACTIVITY_STAGE"}.hidden().grouped().sorted(Qt::AscendingOrder, 1),
                                    GridColumn{"ACTIVITY_DATE"}.sorted(Qt::DescendingOrder, 2),
                                    "ACTIVITY_TYPE",
                                    "EMPLOYEE_NAME",
                                    GridColumn{"ACTIVITY_NOTE"}.stretch(),
                                    "ACTIVITY_RESULT",
                                    key("ACTIVITY_ID").sorted(Qt::DescendingOrder, 7),
                                    key("EMPLOYEE_ID"),
                                    key("NEXT_ACTIVITY_TYPE"),
                                    key("NEXT_ACTIVITY_ID"),
                                    GridColumn{"ACTIVITY_CREATED"}.hidden(),
                                    task(GridColumn{"TASK_TITLE"}.sorted(Qt::AscendingOrder, 6)),
                                    task(StatusColumn().sorted(Qt::AscendingOrder, 5)),
                                    task(GridColumn{"START_DATE"}.hidden().sorted(Qt::AscendingOrder, 4)),
                                    task(GridColumn{"DUE_DATE"}.hidden().sorted(Qt::AscendingOrder, 3)),
                                    task(GridColumn{"ACTUAL_START"}.hidden()),
                                    task(GridColumn{"ACTUAL_FINISH"}.hidden()),
                                    task(GridColumn{"TASK_DESCRIPTION"}.hidden()),
                                    task(GridColumn{"TASK_DURATION"}.hidden()),
                                    task(GridColumn{"CREATOR_NAME"}.hidden()),
                                    task(GridColumn{"ASSIGNEE_NAME"}.hidden()),
                                    task(GridColumn{"COMPLETED_BY_NAME"}.hidden()),
                                    task(GridColumn{"AUDIT_NAME"}.hidden()),
                                    task(GridColumn{"AUDIT_SHIF"}.hidden()),
                                    task(GridColumn{"TASK_ENABLED"}.checkBox().hidden())};
    for (const char* id : {"TASK_ID", "ASSIGNEE_ID", "CREATOR_ID", "COMPLETED_BY", "AUDIT_ID", "PARENT_TASK_ID"})
        columns.push_back(task(key(id)));
    // Activation goes through a function rather than to one action, as in the task list, because
    // the column decides what opens. Several rows can be selected, but the commands act on the
    // focused one alone. A stage without a valid colour leaves the cell's style as it was.
    return Column{ToolBar{acActivityEdit, acActivityDetails, Separator{}, acTaskDetails, Separator{}, acRefresh}.named(
                      "dcActivities"),
                  Grid{tvActivities, fbqTaskActivities}
                      .columns(std::move(columns))
                      .readOnly()
                      .multiSelect()
                      .filterRow()
                      .navigator()
                      .expanded()
                      .style([](const GridCell& cell, CellStyle& style) {
                          // Active and completed ones in the colours that the user's settings give their stages.
                          if (const QColor colour = TaskActivityStageColor(cell.row["ACTIVITY_STAGE"].toVariant());
                              colour.isValid())
                              style.color = colour;
                      })
                      .onActivate([this] { Activate(); })
                      .contextMenu({acTaskDetails})
                      .stretch(1)}
        .flush();
}

bool TAuditCRMContractorsFrameDetailsTaskActivities::MayRead() const
{
    // The whole tab depends on the tasks' right, whereas among the task lists just "Visible tasks"
    // does.
    return MayReadOwnTasks();
}

void TAuditCRMContractorsFrameDetailsTaskActivities::AddMessagingDataLists(TMustacheObjectList& objects)
{
    // The first text is the translated caption, the second a fixed name; they look alike in the
    // source but only the caption varies with the language.
    objects.AddObject(tr("Task activities"), "Task activities", fbqTaskActivities);
}

Value TAuditCRMContractorsFrameDetailsTaskActivities::Focused(const char* field) const
{
    // The name must be one of the fields defined in the constructor. Without a focused row the
    // result is null, which the actions take as nothing to act on.
    const Row row = tvActivities.current();
    return row ? row[field] : Value();
}

void TAuditCRMContractorsFrameDetailsTaskActivities::Activate()
{
    // There may be no current column; the activity's default action is then taken, as for a column
    // without the task's tag.
    const GridColumn* column = tvActivities.currentColumn();
    // Activating TASK_TITLE, tagged 1, runs the task's details; activating ACTIVITY_NOTE, which
    // has no such tag, runs the default action, which edits or shows the activity by its stage and
    // the user's right. Both run the actions themselves, so activation and toolbar share one
    // behaviour.
    if (column && column->spec().tag == 1)
        acTaskDetails.execute();
    else
        acActivityDefaultAction.execute();
}

} // namespace quenley
