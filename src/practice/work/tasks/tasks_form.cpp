/*
 * Lists tasks in a read-only grid and runs the commands on them: creating, editing, showing and
 * deleting go through ITasks, and Reload reads the list again after a change. The state shared by
 * these steps is FFilter: SetFilter stores it and reopens the datasets, BeforeOpenDatasets asks
 * the virtual ViewName for the matching view, and ListMacro puts that view into the SQL.
 * TAuditTasksForm reuses this path with its own views, wider rows and extra columns. View names
 * stand both in the macro lists and in the ViewName arrays, and the arrays follow the order of
 * TFilter, so a new filter touches all of them.
 */
#include "practice/work/tasks/tasks_form.h"

#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/grid/model/column_filter.h"
#include "platform/widgets/messages.h"
#include "practice/work/tasks/task_properties.h"
#include "practice/work/tasks/tasks.h"

namespace quenley {
namespace {

// The values that &VIEWNAME may take in kTasks. ListMacro searches them by name, so their order is
// free except for the first, which serves the initial definition of the dataset and any name that
// is not found.
const std::vector<Macros> kTaskLists{{{"VIEWNAME", "VIEW_USER_TASKS"}},
                                     {{"VIEWNAME", "VIEW_USER_TASKS_A"}},
                                     {{"VIEWNAME", "VIEW_USER_TASKS_D"}},
                                     {{"VIEWNAME", "VIEW_USER_TASKS_O"}},
                                     {{"VIEWNAME", "VIEW_USER_TASKS_OD"}}};
// One entry more than the plain list has: VIEW_USER_TASKS_ENGAGEMENT_MEM belongs to tfEngagements.
// One select runs over all six, so each view has to offer every column named in kEngagementTasks.
const std::vector<Macros> kEngagementTaskLists{
    {{"VIEWNAME", "VIEW_USER_TASKS_ENGAGEMENT"}},    {{"VIEWNAME", "VIEW_USER_TASKS_ENGAGEMENT_ALL"}},
    {{"VIEWNAME", "VIEW_USER_TASKS_ENGAGEMENT_D"}},  {{"VIEWNAME", "VIEW_USER_TASKS_ENGAGEMENT_O"}},
    {{"VIEWNAME", "VIEW_USER_TASKS_ENGAGEMENT_OD"}}, {{"VIEWNAME", "VIEW_USER_TASKS_ENGAGEMENT_MEM"}}};

// Neither is ordered: the grid sorts by due date, start date, status and title, where the server would sort the whole
// wide rows.
const Sql kTasks{"select T.TASK_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, "
                 "T.ACTUAL_FINISH, T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, "
                 "T.TASK_PRIORITY, T.WORKFLOW_CODE, T.WORKFLOW_NAME, EC.EMPLOYEE_NAME as CREATOR_NAME, "
                 "EA.EMPLOYEE_NAME as ASSIGNEE_NAME, EF.EMPLOYEE_NAME as COMPLETED_BY_NAME from &VIEWNAME T "
                 "join VIEW_EMPLOYEE EC on EC.EMPLOYEE_ID = T.CREATOR_ID "
                 "left join VIEW_EMPLOYEE EA on EA.EMPLOYEE_ID = T.ASSIGNEE_ID "
                 "left join VIEW_EMPLOYEE EF on EF.EMPLOYEE_ID = T.COMPLETED_BY",
                 kTaskLists};
// Needs no joins, since the views themselves carry the people's names, codes and initials. It must
// go on returning the columns of BaseFields too, because EngagementFields starts from them.
const Sql kEngagementTasks{
    "select TASK_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, "
    "TASK_STATUS, AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_IS_PROJECT, CONTRACTOR_ID, CONTRACTOR_NAME, "
    "AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, ASSIGNEE_ID, ASSIGNEE_CODE, ASSIGNEE_NAME, "
    "ASSIGNEE_INITIALS, CREATOR_ID, CREATOR_CODE, CREATOR_NAME, CREATOR_INITIALS, COMPLETED_BY, COMPLETED_BY_CODE, "
    "COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, REVIEWER_ID, REVIEWER_CODE, REVIEWER_NAME, REVIEWER_INITIALS, "
    "TASK_PRIORITY, AUDIT_CONTRACTOR_ID, AUDIT_CONTRACTOR_NAME, WORKFLOW_CODE, WORKFLOW_NAME, OFFICE_NAME, "
    "DEPARTMENT_NAME, SUBCONTRACTOR_NAME from &VIEWNAME",
    kEngagementTaskLists};

const char* const kFilterPermissions[] = {"PMTasks",       "PMTasksAll",          "PMTasksDepartment",
                                          "PMTasksOffice", "PMTasksOfficeDepart", "PMTasks"};

// Any level above none counts, reading included, because this decides only which filters are
// shown. Whether tasks may be changed or deleted is asked separately, through MayChangeTasks and
// MayDeleteTasks.
bool Holds(const char* permission)
{
    return VelServices->GetUser().GetACL(permission) != aclNone;
}

// Finds the variant whose first macro has the view as its value, so VIEWNAME has to stay first in
// each variant. "VIEW_USER_TASKS_O", for example, matches the fourth entry of kTaskLists.
Macros ListMacro(const std::vector<Macros>& lists, const QString& view)
{
    for (const Macros& variant : lists)
        if (view == variant.front().second)
            return variant;
    // An unknown name raises no error: the list then shows the user's own tasks. A view added to a
    // ViewName array but not to its macro list ends here. The lists must not be empty.
    return lists.front();
}

// The columns that both lists share, named as both selects return them. In the plain list
// ASSIGNEE_NAME and COMPLETED_BY_NAME can be null, as kTasks left joins those employees, while a
// task whose creator is not in VIEW_EMPLOYEE drops out through the inner join.
std::vector<Field> BaseFields()
{
    using T = TPMTasksForm;
    // A free function has no tr() of its own, so the captions are translated in the context of the
    // form class. Moving them to another class would detach them from their existing translations.
    return {Field{"TASK_ID", T::tr("Task ID"), FieldType::BigInt},
            Field{"ASSIGNEE_ID", T::tr("Assignee ID"), FieldType::BigInt},
            Field{"CREATOR_ID", T::tr("Creator ID"), FieldType::BigInt},
            Field{"START_DATE", T::tr("Start date"), FieldType::Date},
            Field{"DUE_DATE", T::tr("Due date"), FieldType::Date},
            Field{"ACTUAL_START", T::tr("Actual start"), FieldType::DateTime},
            Field{"ACTUAL_FINISH", T::tr("Actual finish"), FieldType::DateTime},
            Field{"COMPLETED_BY", T::tr("Completed by ID"), FieldType::BigInt},
            Field{"TASK_TITLE", T::tr("Title"), FieldType::String, 150},
            Field{"TASK_DESCRIPTION", T::tr("Description"), FieldType::String, 4096},
            Field{"TASK_DURATION", T::tr("Duration"), FieldType::Integer},
            Field{"TASK_STATUS", T::tr("Status"), FieldType::Integer}.choices(PickList<TTaskStatus>()),
            Field{"CREATOR_NAME", T::tr("Creator"), FieldType::String, 92},
            Field{"ASSIGNEE_NAME", T::tr("Assignee"), FieldType::String, 92},
            Field{"COMPLETED_BY_NAME", T::tr("Completed by"), FieldType::String, 92},
            Field{"TASK_PRIORITY", T::tr("Priority"), FieldType::Integer}.choices(PickList<TTaskPriority>()),
            Field{"WORKFLOW_CODE", T::tr("Workflow code")},
            Field{"WORKFLOW_NAME", T::tr("Workflow"), FieldType::String, 60}};
}

// Extends BaseFields instead of repeating it, so a column added there must also be returned by
// kEngagementTasks.
std::vector<Field> EngagementFields()
{
    using T = TAuditTasksForm;
    std::vector<Field> fields = BaseFields();
    // The elements of a braced list are const, so the loop takes each by value and moves its own
    // copy into the vector; a plain reference would not compile with the move.
    for (Field field : {Field{"AUDIT_ID", T::tr("Engagement ID"), FieldType::BigInt},
                        Field{"AUDIT_SHIF", T::tr("Engagement code")},
                        Field{"AUDIT_NAME", T::tr("Engagement"), FieldType::String, 150},
                        Field{"AUDIT_IS_PROJECT", T::tr("Is project")}.boolean(),
                        Field{"CONTRACTOR_ID", T::tr("Client ID"), FieldType::BigInt},
                        Field{"CONTRACTOR_NAME", T::tr("Client"), FieldType::String, 150},
                        Field{"AUDIT_PRELIMINARY_REPORT_DATE", T::tr("Preliminary report date"), FieldType::Date},
                        Field{"AUDIT_PLANNED_END_DATE", T::tr("Planned end date"), FieldType::Date},
                        Field{"ASSIGNEE_CODE", T::tr("Assignee code")},
                        Field{"ASSIGNEE_INITIALS", T::tr("Assignee SI")},
                        Field{"CREATOR_CODE", T::tr("Creator code")},
                        Field{"CREATOR_INITIALS", T::tr("Creator SI")},
                        Field{"COMPLETED_BY_CODE", T::tr("Completed by code")},
                        Field{"COMPLETED_BY_INITIALS", T::tr("Completed by SI")},
                        Field{"REVIEWER_ID", T::tr("Reviewer ID"), FieldType::BigInt},
                        Field{"REVIEWER_CODE", T::tr("Reviewer code")},
                        Field{"REVIEWER_NAME", T::tr("Reviewer"), FieldType::String, 92},
                        Field{"REVIEWER_INITIALS", T::tr("Reviewer SI")},
                        Field{"AUDIT_CONTRACTOR_ID", FieldType::BigInt},
                        Field{"AUDIT_CONTRACTOR_NAME", T::tr("Engagement client"), FieldType::String, 150},
                        Field{"OFFICE_NAME", T::tr("Office"), FieldType::String, 40},
                        Field{"DEPARTMENT_NAME", T::tr("Department"), FieldType::String, 60},
                        Field{"SUBCONTRACTOR_NAME", T::tr("Subcontractor"), FieldType::String, 150}})
        fields.push_back(std::move(field));
    return fields;
}

} // namespace

TPMTasksForm::TPMTasksForm() : TPMTasksForm(false) {}

// The actions are declared before FEngagements and so are built while it has no value yet. Their
// callbacks read it through `this` when they are called, which must therefore not happen before
// the constructor's body is reached.
TPMTasksForm::TPMTasksForm(bool engagements)
    : TTemplateDBGridForm({.Caption = tr("Tasks"), .Icon = "task", .HelpContext = 701010, .Context = tr("Tasks")}),
      acNewTask(this, "acNewTask", tr("New"), "add",
                {.shortcut = "Ctrl+N",
                 .run =
                     [this] {
                         // Without a new task the focus is null, and Reload falls back to the row
                         // number. That number is an argument, so it is taken before Reload
                         // reopens the list and changes the rows.
                         const std::optional<qint64> task = AuditApp->Get<ITasks>().NewTask();
                         Reload(task ? Value(*task) : Value(), dgMainGrid.currentRow());
                     },
                 .enabled = [this] { return ibdsMain.isOpen() && MayChangeTasks(); }}),
      acEditTask(this, "acEditTask", tr("Edit"), "edit",
                 {.run =
                      [this] {
                          // The ID is kept before the editor opens, so that the reload looks for
                          // the task that was edited. When EditTask returns false the list is not
                          // read again.
                          const qint64 task = CurrentTask();
                          if (AuditApp->Get<ITasks>().EditTask(task))
                              Reload(task);
                      },
                  .enabled =
                      [this] {
                          // Only the engagement tasks' rows name a task's plan.
                          return CurrentTask() > 0 && MayChangeTasks() &&
                                 (!FEngagements || MayOfferTaskEdit(ibdsMain["AUDIT_ID"], ibdsMain["CREATOR_ID"],
                                                                    ibdsMain["ASSIGNEE_ID"]));
                      }}),
      acTaskDetails(this, "acTaskDetails", tr("Details"), "details",
                    {.run =
                         [this] {
                             // Its commands store at once, so the list reads the task again as it closes.
                             const qint64 task = CurrentTask();
                             AuditApp->Get<ITasks>().TaskDetails(task);
                             Reload(task);
                         },
                     .enabled = [this] { return CurrentTask() > 0; },
                     .visible = [] { return AuditApp->Get<ITasks>().HasTaskDetails(); }}),
      acDeleteTask(
          this, "acDeleteTask", tr("Delete"), "delete",
          {.run = [this] { DeleteSelected(); }, .enabled = [this] { return CurrentTask() > 0 && MayDeleteTasks(); }}),
      acTasksOwn(this, "acTasksOwn", tr("Own"), "user",
                 {.run = [this] { SetFilter(tfOwn); },
                  .visible = [] { return Holds("PMTasks"); },
                  .checked = [this] { return FFilter == tfOwn; }}),
      acTasksAll(this, "acTasksAll", tr("All"), "users",
                 {.run = [this] { SetFilter(tfAll); },
                  .visible = [] { return Holds("PMTasksAll"); },
                  .checked = [this] { return FFilter == tfAll; }}),
      acTasksDepartment(this, "acTasksDepartment", tr("Department"), "organisation",
                        {.run = [this] { SetFilter(tfDepartment); },
                         .visible = [] { return Holds("PMTasksDepartment"); },
                         .checked = [this] { return FFilter == tfDepartment; }}),
      acTasksOffice(this, "acTasksOffice", tr("Office"), "home",
                    {.run = [this] { SetFilter(tfOffice); },
                     .visible = [] { return Holds("PMTasksOffice"); },
                     .checked = [this] { return FFilter == tfOffice; }}),
      acTasksOfficeDepartment(this, "acTasksOfficeDepartment", tr("Office/Department"), "team",
                              {.run = [this] { SetFilter(tfOfficeDepartment); },
                               .visible = [] { return Holds("PMTasksOfficeDepart"); },
                               .checked = [this] { return FFilter == tfOfficeDepartment; }}),
      // The tasks of the engagements the user works on are read through the engagements' own rights.
      acTasksEngagements(this, "acTasksEngagements", tr("Engagements"), "engagement",
                         {.run = [this] { SetFilter(tfEngagements); },
                          .visible = [this] { return FEngagements && Holds("PMTasks") && Holds("Audits"); },
                          .checked = [this] { return FFilter == tfEngagements; }}),
      FEngagements(engagements)
{
    CommitAtOnce();
    // Starts from the first view of the list and not from ViewName(), because a virtual call made
    // here would reach the version of TPMTasksForm even while a TAuditTasksForm is being built.
    // BeforeOpenDatasets sets the view that the filter asks for.
    ibdsMain.define(
        {.select = FEngagements ? kEngagementTasks.with(kEngagementTaskLists.front()) : kTasks.with(kTaskLists.front()),
         .key = {"TASK_ID"}},
        FEngagements ? EngagementFields() : BaseFields());
    // Rows are never edited in place: each change goes through ITasks and comes back with the next
    // read.
    ibdsMain.setReadOnly(true);
}

QString TPMTasksForm::ViewName() const
{
    // Indexed by FFilter, so the entries must keep the order of TFilter: tfOffice is 3 and gives
    // "VIEW_USER_TASKS_O". The sixth entry repeats the own tasks only to cover tfEngagements,
    // whose action stays hidden in this list.
    static const char* const kViews[] = {"VIEW_USER_TASKS",   "VIEW_USER_TASKS_A",  "VIEW_USER_TASKS_D",
                                         "VIEW_USER_TASKS_O", "VIEW_USER_TASKS_OD", "VIEW_USER_TASKS"};
    return kViews[FFilter];
}

// The step that makes a changed filter take effect: the source is built anew from ViewName() on
// each opening, and SetFilter relies on that. The view name comes out of the macro lists, so only
// a name listed there gets into the SQL text.
void TPMTasksForm::BeforeOpenDatasets()
{
    // The key lets the grid keep the task that the program made current when the list is read again.
    ibdsMain.setSource({.select = FEngagements ? kEngagementTasks.with(ListMacro(kEngagementTaskLists, ViewName()))
                                               : kTasks.with(ListMacro(kTaskLists, ViewName())),
                        .key = {"TASK_ID"}});
}

// Returns 0 when there is no current task, and the callers test for an ID above 0. The enabling
// callbacks may ask while the list is closed or empty, so these states are checked before the
// field is read.
qint64 TPMTasksForm::CurrentTask() const
{
    if (!ibdsMain.isOpen() || ibdsMain.isEmpty() || ibdsMain["TASK_ID"].isNull())
        return 0;
    return ibdsMain["TASK_ID"].toInt64();
}

// Does not check the user's permission: that is done by the `visible` callback of each filter
// action, so a call from elsewhere has to check it first.
void TPMTasksForm::SetFilter(TFilter filter)
{
    FFilter = filter;
    ReopenDatasets();
}

// Tries the task first and the place second. A caller that passes a position must take it before
// the call, since reopening replaces the rows it was counted in.
void TPMTasksForm::Reload(const Value& focus, int position)
{
    ReopenDatasets();
    if (!focus.isNull() && ibdsMain.locate("TASK_ID", focus))
        return;
    // After a delete the focus is null and the position decides: if the task at position 3 was
    // deleted alone, the one that followed it now stands at 3 and becomes current. The default of
    // -1 skips this and leaves the current row as the reopening set it.
    if (position >= 0 && !ibdsMain.isEmpty())
        dgMainGrid.moveToRow(position);
}

void TPMTasksForm::DeleteSelected()
{
    // The current task is checked first, so that the question is not asked over an empty list.
    if (CurrentTask() <= 0 || !confirm(tr("Delete selected records?")))
        return;
    // The IDs are copied out of the rows before anything is deleted, and go to DeleteTasks in one
    // call.
    std::vector<qint64> tasks;
    for (const Row& row : dgMainGrid.selectedRows())
        tasks.push_back(row["TASK_ID"].toInt64());
    // A current task does not guarantee a selected row, so the selection can still be empty here.
    if (tasks.empty())
        return;
    // The place among the rows as the list shows them, sorted and without the finished tasks.
    const int position = dgMainGrid.currentRow();
    // The list is read again only when DeleteTasks returns true; otherwise rows and selection stay
    // as they are. The empty focus makes Reload go by the position, as the task that was current
    // may be gone.
    if (AuditApp->Get<ITasks>().DeleteTasks(tasks))
        Reload({}, position);
}

Grid TPMTasksForm::MainGrid()
{
    // Finished tasks stay out of sight until the user clears this filter.
    const QString unfinished =
        QString("not in (%1; %2)")
            .arg(ColumnFilter::quoted(CaptionOf(tsComplete)), ColumnFilter::quoted(CaptionOf(tsCancelled)));
    // The number given to sorted() is the rank of the sort key and not the column's place: tasks
    // due on the same day are ordered by start date, then by status, and then by title.
    std::vector<GridColumn> columns{
        GridColumn{"TASK_PRIORITY"}.choices(ImagePickList<TTaskPriority>()).titleHint(tr("Priority")).width(96),
        GridColumn{"TASK_STATUS"}
            .choices(ImagePickList<TTaskStatus>())
            .filter(unfinished)
            .sorted(Qt::AscendingOrder, 3)
            .style([](const Row& row, CellStyle& style) {
                // An invalid colour stands for a status without one, and the cell then keeps its
                // normal background.
                const QColor colour = TaskStatusColor(row["TASK_STATUS"].toVariant());
                if (colour.isValid())
                    style.background = colour;
            }),
        GridColumn{"TASK_TITLE"}.width(260).sorted(Qt::AscendingOrder, 4),
        GridColumn{"START_DATE"}.sorted(Qt::AscendingOrder, 2),
        GridColumn{"DUE_DATE"}.sorted(Qt::AscendingOrder, 1),
        GridColumn{"ACTUAL_START"}.hidden(),
        GridColumn{"ACTUAL_FINISH"}.hidden(),
        GridColumn{"TASK_DESCRIPTION"}.hidden(),
        GridColumn{"TASK_DURATION"}.sum("0"),
        GridColumn{"CREATOR_NAME"}.hidden(),
        GridColumn{"ASSIGNEE_NAME"}.width(160),
        GridColumn{"COMPLETED_BY_NAME"}.hidden(),
        GridColumn{"TASK_ID"}.internal(),
        GridColumn{"ASSIGNEE_ID"}.internal(),
        GridColumn{"CREATOR_ID"}.internal(),
        GridColumn{"COMPLETED_BY"}.internal(),
        GridColumn{"WORKFLOW_CODE"}.hidden(),
        GridColumn{"WORKFLOW_NAME"}};
    // ExtraColumns returns a temporary vector that lives until the loop ends, so its columns can
    // be moved out. The base list returns none; TAuditTasksForm adds its own after the shared
    // ones.
    for (GridColumn& column : ExtraColumns())
        columns.push_back(std::move(column));
    // multiSelect is what lets DeleteSelected receive several rows at once. Activating a row runs
    // acTaskDetails and not the editor, so it also serves users who may only read tasks.
    return TTemplateDBGridForm::MainGrid()
        .columns(std::move(columns))
        .readOnly()
        .multiSelect()
        .filterRow()
        .groupPanel()
        .onActivate(acTaskDetails)
        .contextMenu({acNewTask, acEditTask, acTaskDetails, acDeleteTask, Separator{}, acRefresh});
}

// All six filters are listed for both lists, and the `visible` callback of each decides what the
// user sees. Someone who holds only "PMTasks" finds just "Own", even in the engagement list, where
// "Engagements" also asks for "Audits".
std::vector<RibbonGroup> TPMTasksForm::RibbonGroups()
{
    return {{"dxbTask",
             tr("Task"),
             {ribbon::large(acNewTask), ribbon::large(acEditTask), ribbon::large(acTaskDetails),
              ribbon::large(acDeleteTask)}},
            {"dxbTasks",
             tr("Tasks"),
             {acTasksOwn, acTasksAll, acTasksDepartment, acTasksOffice, acTasksOfficeDepartment, acTasksEngagements}},
            {"dxbButtons", tr("List"), {acPrintPreview, acExport}}};
}

TAuditTasksForm::TAuditTasksForm() : TPMTasksForm(true) {}

QString TAuditTasksForm::ViewName() const
{
    // In the order of TFilter as well, but here tfEngagements, 5, has a view of its own. Each name
    // must also stand in kEngagementTaskLists, or ListMacro silently takes the first view there.
    static const char* const kViews[] = {"VIEW_USER_TASKS_ENGAGEMENT",    "VIEW_USER_TASKS_ENGAGEMENT_ALL",
                                         "VIEW_USER_TASKS_ENGAGEMENT_D",  "VIEW_USER_TASKS_ENGAGEMENT_O",
                                         "VIEW_USER_TASKS_ENGAGEMENT_OD", "VIEW_USER_TASKS_ENGAGEMENT_MEM"};
    return kViews[Filter()];
}

// The names must match those in EngagementFields. AUDIT_ID, though internal, is the plan that
// acEditTask reads from the dataset to decide whether the row may be edited.
std::vector<GridColumn> TAuditTasksForm::ExtraColumns()
{
    return {GridColumn{"AUDIT_NAME"}.width(180),
            GridColumn{"CONTRACTOR_NAME"}.width(180),
            GridColumn{"REVIEWER_NAME"},
            GridColumn{"OFFICE_NAME"},
            GridColumn{"DEPARTMENT_NAME"},
            GridColumn{"SUBCONTRACTOR_NAME"},
            GridColumn{"AUDIT_SHIF"}.hidden(),
            GridColumn{"AUDIT_IS_PROJECT"}.hidden(),
            GridColumn{"AUDIT_PRELIMINARY_REPORT_DATE"}.hidden(),
            GridColumn{"AUDIT_PLANNED_END_DATE"}.hidden(),
            GridColumn{"ASSIGNEE_CODE"}.hidden(),
            GridColumn{"ASSIGNEE_INITIALS"}.hidden(),
            GridColumn{"CREATOR_CODE"}.hidden(),
            GridColumn{"CREATOR_INITIALS"}.hidden(),
            GridColumn{"COMPLETED_BY_CODE"}.hidden(),
            GridColumn{"COMPLETED_BY_INITIALS"}.hidden(),
            GridColumn{"REVIEWER_CODE"}.hidden(),
            GridColumn{"REVIEWER_INITIALS"}.hidden(),
            GridColumn{"AUDIT_CONTRACTOR_NAME"}.hidden(),
            GridColumn{"AUDIT_ID"}.internal(),
            GridColumn{"CONTRACTOR_ID"}.internal(),
            GridColumn{"REVIEWER_ID"}.internal(),
            GridColumn{"AUDIT_CONTRACTOR_ID"}.internal()};
}

} // namespace quenley
