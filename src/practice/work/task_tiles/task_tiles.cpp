/*
 * Provides four dashboard tiles: the user's tasks, the tasks of the engagements he leads, a chart
 * of task totals by engagement, and his task activities. Each tile defines a read-only dataset in
 * its constructor, lays itself out in BuildLayout and reads for the first time in DoCreate.
 * Commands work through the task and activity modules and then call the tile's Refresh, which
 * reads through TTaskTileFrame::Reload. Both Reload and BuildLayout ask MayRead, so a user without
 * the right sees a refusal and no query is sent. In the chart tile, scrolling and resizing draw
 * again from the rows already read, while switching between sum and count reads anew.
 */
#include "practice/work/task_tiles/task_tiles.h"

#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/grid/grid.h"
#include "platform/grid/model/column_filter.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "practice/work/tasks/task_properties.h"
#include "practice/work/tasks/tasks.h"

namespace quenley {
namespace {

// The aliases T, A, C and F have to match those in the joins below and in the two queries that use
// them. The pieces are joined as adjacent literals, so each needs its own separating space.
// AUDIT_ID, CREATOR_ID and ASSIGNEE_ID appear in no column of the grids but are needed:
// EditTaskCommand reads them from the current row.
#define USER_TASK_COLUMNS                                                                                              \
    "T.TASK_ID, T.TASK_STATUS, T.TASK_TITLE, T.START_DATE, T.DUE_DATE, T.TASK_PRIORITY, T.TASK_DURATION, "             \
    "T.ASSIGNEE_ID, T.CREATOR_ID, T.AUDIT_ID, A.EMPLOYEE_NAME as ASSIGNEE_NAME, T.CONTRACTOR_NAME, T.AUDIT_NAME, "     \
    "T.ACTUAL_START, T.ACTUAL_FINISH, T.TASK_DESCRIPTION, C.EMPLOYEE_NAME as CREATOR_NAME, "                           \
    "F.EMPLOYEE_NAME as COMPLETED_BY_NAME, T.CONTRACTOR_CODE, T.CONTRACTOR_SHORTNAME, T.CONTRACTOR_EXT_CODE, "         \
    "T.CONTRACTOR_EXT_CODE2, T.CONTRACTOR_COUNTRY, T.CONTRACTOR_CITY, T.AUDIT_SHIF, T.TASK_ENABLED, T.LAST_UPDATE, "   \
    "T.PARENT_TASK_ID"
// Left joins keep a task whose creator, assignee or completing employee is missing, with a null
// name. An inner join on COMPLETED_BY would drop the tasks that nobody has completed yet.
#define USER_TASK_JOINS                                                                                                \
    "left join VIEW_EMPLOYEE C on C.EMPLOYEE_ID = T.CREATOR_ID "                                                       \
    "left join VIEW_EMPLOYEE A on A.EMPLOYEE_ID = T.ASSIGNEE_ID "                                                      \
    "left join VIEW_EMPLOYEE F on F.EMPLOYEE_ID = T.COMPLETED_BY "

// A task without a creator, as a workflow makes it, is the user's all the same.
const Sql kUserTasks{"select " USER_TASK_COLUMNS " from VIEW_USER_CRM_TASKS T " USER_TASK_JOINS
                     "order by T.DUE_DATE, T.START_DATE, T.TASK_STATUS, T.TASK_TITLE"};
// The inner join limits the activities to tasks that VIEW_USER_CRM_TASKS returns. TASK_ID arrives
// with the shared task columns, and acActivitiesTaskDetails needs it to open the task.
const Sql kUserTaskActivities{
    "select V.ACTIVITY_ID, V.ACTIVITY_TYPE, V.EMPLOYEE_ID, V.EMPLOYEE_NAME, V.ACTIVITY_DATE, V.ACTIVITY_CREATED, "
    "V.ACTIVITY_NOTE, V.ACTIVITY_STAGE, V.ACTIVITY_RESULT, V.NEXT_ACTIVITY_TYPE, V.NEXT_ACTIVITY_ID, " USER_TASK_COLUMNS
    " from VIEW_PM_TASK_ACTIVITY V join VIEW_USER_CRM_TASKS T on T.TASK_ID = V.TASK_ID " USER_TASK_JOINS
    "order by V.ACTIVITY_ID desc"};

#undef USER_TASK_COLUMNS
#undef USER_TASK_JOINS

// The view brings the names, codes and initials of the people itself, so no joins are needed. The
// order matches the sort ranks that the leader's grid gives to the same four columns.
const Sql kLeaderTasks{
    "select TASK_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, "
    "TASK_STATUS, TASK_NO, PARENT_TASK_ID, AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_IS_PROJECT, CONTRACTOR_ID, "
    "CONTRACTOR_NAME, AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, ASSIGNEE_ID, ASSIGNEE_CODE, "
    "ASSIGNEE_NAME, ASSIGNEE_INITIALS, CREATOR_ID, CREATOR_CODE, CREATOR_NAME, CREATOR_INITIALS, COMPLETED_BY, "
    "COMPLETED_BY_CODE, COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, REVIEWER_ID, REVIEWER_CODE, REVIEWER_NAME, "
    "REVIEWER_INITIALS, TASK_PRIORITY from VIEW_USER_PROJ_LEADER_TASKS "
    "order by DUE_DATE, START_DATE, TASK_STATUS, TASK_TITLE"};
// Variant 0 reads the view ending in _SUM and variant 1 the one ending in _CNT. Both deliver the
// same column names, so the chart need not know which was read. Joining text to null gives null,
// so coalesce drops the client together with its separator: client "North" and engagement "Review"
// give "North / Review", a null client gives just "Review".
const Sql kLeaderSummary{
    "select AUDIT_ID, coalesce(CONTRACTOR_NAME || ' / ', '') || AUDIT_NAME as ENGAGEMENT_NAME, "
    "TOTAL_NOT_STARTED, TOTAL_IN_PROGRESS, TOTAL_DONE, TOTAL_WAITING, TOTAL_DEFERRED, "
    "TOTAL_CANCELED from %view_name% order by AUDIT_NAME",
    {{{"view_name", "VIEW_USER_PROJ_LEADER_TASKS_SUM"}}, {{"view_name", "VIEW_USER_PROJ_LEADER_TASKS_CNT"}}}};

ITasks& Tasks()
{
    return AuditApp->Get<ITasks>();
}

bool HasTasks()
{
    return HasModule<ITasks>();
}

/// The statuses by their names, for a filter that the user can read and change.
QString StatusFilter(bool among, std::initializer_list<TTaskStatus> statuses)
{
    QStringList names;
    for (const TTaskStatus status : statuses)
        names << ColumnFilter::quoted(CaptionOf(status));
    // For two statuses and among false the text is "not in (x; y)", where x and y are the quoted
    // captions. The semicolon separates the names, and quoting keeps a caption in one piece.
    return QString(among ? "in (%1)" : "not in (%1)").arg(names.join("; "));
}

/// The activity's text in the colour of its stage in the user's settings.
void PaintStage(const Row& row, CellStyle& style)
{
    // The stage comes from the row and not from the painted cell, so any column can take the
    // colour while the stage itself is hidden as the group.
    if (const QColor colour = TaskActivityStageColor(row["ACTIVITY_STAGE"].toVariant()); colour.isValid())
        style.color = colour;
}

/// The status with its picture, painted in its colour of the user's settings.
GridColumn StatusColumn(std::initializer_list<TTaskStatus> hidden)
{
    // The argument lists the statuses that the filter leaves out at first; it has nothing to do
    // with hidden columns. The rows are still read, so a changed filter can bring them up.
    return GridColumn{"TASK_STATUS"}
        .choices(ImagePickList<TTaskStatus>())
        .filter(StatusFilter(false, hidden))
        .style([](const Row& row, CellStyle& style) {
            // A row without a status has no colour to look up and keeps its own background.
            if (row["TASK_STATUS"].isNull())
                return;
            if (const QColor colour = TaskStatusColor(row["TASK_STATUS"].toVariant()); colour.isValid())
                style.background = colour;
        });
}

GridColumn PriorityColumn()
{
    return GridColumn{"TASK_PRIORITY"}.choices(ImagePickList<TTaskPriority>());
}

} // namespace

// Holds the fields that both task lists share and appends the caller's own. Each name in the
// shared part has to be a column of both kUserTasks and kLeaderTasks. The choices here give the
// names of the statuses and priorities; the grid columns use lists with pictures for the same
// values.
std::vector<Field> TTaskTileFrame::TaskFields(std::initializer_list<Field> more)
{
    std::vector<Field> fields{
        Field{"TASK_ID", tr("ID"), FieldType::BigInt},
        Field{"TASK_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TTaskStatus>()),
        Field{"TASK_PRIORITY", tr("Priority"), FieldType::Integer}.choices(PickList<TTaskPriority>()),
        Field{"TASK_TITLE", tr("Title")},
        Field{"START_DATE", tr("Start date"), FieldType::Date},
        Field{"DUE_DATE", tr("Due date"), FieldType::Date},
        Field{"TASK_DURATION", tr("Duration"), FieldType::Integer},
        Field{"ASSIGNEE_NAME", tr("Assignee")},
        Field{"CONTRACTOR_NAME", tr("Client")},
        Field{"AUDIT_NAME", tr("Engagement")},
        Field{"ACTUAL_START", tr("Actual start"), FieldType::DateTime},
        Field{"ACTUAL_FINISH", tr("Actual finish"), FieldType::DateTime},
        Field{"TASK_DESCRIPTION", tr("Description")},
        Field{"CREATOR_NAME", tr("Creator")},
        Field{"COMPLETED_BY_NAME", tr("Completed by")},
        Field{"AUDIT_SHIF", tr("Engagement code")}};
    fields.insert(fields.end(), more);
    return fields;
}

namespace {

/// Columns that the user may show.
void AddHidden(std::vector<GridColumn>& columns, std::initializer_list<const char*> names)
{
    // The names are appended after the columns already there, so the visible columns keep their
    // places at the front.
    for (const char* name : names)
        columns.push_back(GridColumn{name}.hidden());
}

/// "New": the task module's editor of a new task; the list is read again, on the new task.
ActionOptions NewTaskCommand(const DataSet& tasks, std::function<void(const Value&)> refresh)
{
    // The closures hold a reference to the dataset itself and not to this function's parameter, so
    // they stay valid after the return as long as the dataset lives. Each tile passes its own
    // qryTasks. The refresh function is copied into the closure.
    return {.run =
                [refresh] {
                    // An empty optional means that no task was made; the list and its current row
                    // then stay as they are.
                    if (const std::optional<qint64> task = Tasks().NewTask())
                        refresh(Value(*task));
                },
            .enabled = [&tasks] { return tasks.isOpen() && MayChangeTasks(); },
            .visible = HasTasks};
}

/// "Edit": the task module's editor of the current task; the list is read again when it was saved.
ActionOptions EditTaskCommand(const DataSet& tasks, std::function<void(const Value&)> refresh)
{
    return {.run =
                [&tasks, refresh] {
                    // The empty value names no task to go to, unlike the command for a new task,
                    // which passes the new id.
                    if (Tasks().EditTask(tasks["TASK_ID"].toInt64()))
                        refresh({});
                },
            .enabled =
                [&tasks] {
                    // The order matters: the dataset must be open and hold a row before its
                    // columns are read, and && stops at the first test that fails. The user's
                    // general right is asked first, then whether this very task may be offered to
                    // him, judged by its engagement, creator and assignee.
                    return tasks.isOpen() && !tasks.isEmpty() && MayChangeTasks() &&
                           MayOfferTaskEdit(tasks["AUDIT_ID"], tasks["CREATOR_ID"], tasks["ASSIGNEE_ID"]);
                },
            .visible = HasTasks};
}

} // namespace

// Any level other than aclNone is enough to read; changing and deleting are asked separately by
// the commands.
bool TTaskTileFrame::MayRead()
{
    return VelServices->GetUser().GetACL("PMTasks") != aclNone;
}

// Stands in for a tile's whole layout, so neither grid nor toolbar is laid out for a user without
// the right.
Layout TTaskTileFrame::Refusal()
{
    return Column{Item{DashboardRefusal(tr("You don't have permission to read tasks."))}.noCaption()}.flush();
}

// The Refresh methods of all four tiles come through here. Without the right the dataset is never
// opened by them, which is why HasTask, HasActivity, Bars and FillChart test isOpen before they
// touch any rows.
void TTaskTileFrame::Reload(DataSet& dataSet, const QString& key, const Params& params, const Value& focus)
{
    // The server refuses the tasks to whoever may not read them; the tile does not ask.
    if (MayRead())
        TVelDashboardReader::Reload(dataSet, key, params, focus);
}

// My tasks

TAuditDashboardTasksFrame::TAuditDashboardTasksFrame()
    : qryTasks(ReadTransaction),
      acTasksNew(this, "acTasksNew", tr("New"), "new",
                 NewTaskCommand(qryTasks, [this](const Value& task) { Refresh(task); })),
      acTasksEdit(this, "acTasksEdit", tr("Edit"), "edit",
                  EditTaskCommand(qryTasks, [this](const Value& task) { Refresh(task); })),
      acTasksDetails(this, "acTasksDetails", tr("Details"), "details",
                     {.run =
                          [this] {
                              // The id is kept before the details window opens, because the task
                              // can be changed from there. The list is read again in any case,
                              // with this task as the one to return to.
                              const qint64 task = CurrentTask();
                              Tasks().TaskDetails(task);
                              Refresh(task);
                          },
                      .enabled = [this] { return HasTask(); },
                      .visible = HasTasks}),
      acTasksDelete(this, "acTasksDelete", tr("Delete"), "delete",
                    {.run =
                         [this] {
                             if (!confirm(tr("Delete record?")))
                                 return;
                             // The list is read again whatever the answer was, and no task is
                             // named to return to, as the current one may be gone.
                             Tasks().DeleteTask(CurrentTask());
                             Refresh();
                         },
                     .enabled = [this] { return HasTask() && MayDeleteTasks(); },
                     .visible = HasTasks}),
      acTasksRefresh(this, "acTasksRefresh", tr("Refresh"), "refresh", [this] { Refresh(); })
{
    setObjectName("frUserTasks");
    // Each extra field has its hidden column in BuildLayout; a field added here needs one there as
    // well before the user can bring it up.
    qryTasks.define(
        {.select = kUserTasks, .key = {"TASK_ID"}},
        TaskFields({Field{"CONTRACTOR_CODE", tr("Client code")}, Field{"CONTRACTOR_SHORTNAME", tr("Short name")},
                    Field{"CONTRACTOR_EXT_CODE", tr("External code")},
                    Field{"CONTRACTOR_EXT_CODE2", tr("External code 2")}, Field{"CONTRACTOR_COUNTRY", tr("Country")},
                    Field{"CONTRACTOR_CITY", tr("City")}, Field{"TASK_ENABLED", tr("Enabled"), FieldType::Integer},
                    Field{"LAST_UPDATE", tr("Last update"), FieldType::DateTime}}));
    // Changes are made by the task module and reach the list through another read, never by typing
    // into the grid.
    qryTasks.setReadOnly(true);
}

// Has to hold before CurrentTask is called; the details and delete commands are enabled on this
// condition.
bool TAuditDashboardTasksFrame::HasTask() const
{
    return qryTasks.isOpen() && !qryTasks.isEmpty();
}

qint64 TAuditDashboardTasksFrame::CurrentTask() const
{
    return qryTasks["TASK_ID"].toInt64();
}

Layout TAuditDashboardTasksFrame::BuildLayout()
{
    if (!MayRead())
        return Refusal();
    // The second argument of sorted is the rank of the sort key, not the place of the column: due
    // date first, then start date, status and title, as in the order by of kUserTasks. Planned,
    // completed and cancelled tasks are filtered out until the user changes the filter.
    std::vector<GridColumn> columns{StatusColumn({tsPlanned, tsComplete, tsCancelled}).sorted(Qt::AscendingOrder, 3),
                                    GridColumn{"TASK_TITLE"}.stretch().sorted(Qt::AscendingOrder, 4),
                                    GridColumn{"START_DATE"}.sorted(Qt::AscendingOrder, 2),
                                    GridColumn{"DUE_DATE"}.sorted(Qt::AscendingOrder, 1),
                                    PriorityColumn(),
                                    "TASK_DURATION",
                                    "ASSIGNEE_NAME",
                                    "CONTRACTOR_NAME",
                                    "AUDIT_NAME"};
    AddHidden(columns, {"ACTUAL_START", "ACTUAL_FINISH", "TASK_DESCRIPTION", "CREATOR_NAME", "COMPLETED_BY_NAME",
                        "CONTRACTOR_CODE", "CONTRACTOR_SHORTNAME", "CONTRACTOR_EXT_CODE", "CONTRACTOR_EXT_CODE2",
                        "CONTRACTOR_COUNTRY", "CONTRACTOR_CITY", "AUDIT_SHIF"});
    // The filter applies although the column is hidden, so the list starts with the tasks whose
    // TASK_ENABLED is 1. The title replaces the field's shorter caption for this column.
    columns.push_back(GridColumn{"TASK_ENABLED"}.hidden().filter("1").title(tr("Enabled tasks")));
    columns.push_back(GridColumn{"LAST_UPDATE"}.hidden());
    // Activating a row opens the task's details here, whereas the leader's list opens the editor.
    return Column{ToolBar{acTasksNew, acTasksEdit, acTasksDetails, acTasksDelete, Separator{}, acTasksRefresh}.named(
                      "tbUserTasks"),
                  Grid{tvTasks, qryTasks}
                      .columns(std::move(columns))
                      .readOnly()
                      .rowSelect()
                      .filterRow()
                      .onActivate(acTasksDetails)
                      .contextMenu({acTasksNew, acTasksEdit, acTasksDetails, acTasksDelete})}
        .flush();
}

void TAuditDashboardTasksFrame::DoCreate()
{
    Refresh();
}

void TAuditDashboardTasksFrame::Refresh(const Value& focus)
{
    // The empty braces are the query's parameters, of which kUserTasks has none. The focus is the
    // id of the task to return to, or an empty value for none.
    Reload(qryTasks, "TASK_ID", {}, focus);
}

// My tasks (engagement leader)

TAuditDashboardEngagementTasksFrame::TAuditDashboardEngagementTasksFrame()
    : qryTasks(ReadTransaction),
      acLeaderNewTask(this, "acLeaderNewTask", tr("New task"), "new",
                      NewTaskCommand(qryTasks, [this](const Value& task) { Refresh(task); })),
      acLeaderEditTask(this, "acLeaderEditTask", tr("Edit task"), "edit",
                       EditTaskCommand(qryTasks, [this](const Value& task) { Refresh(task); })),
      acLeaderDeleteTask(this, "acLeaderDeleteTask", tr("Delete task"), "delete",
                         {.run =
                              [this] {
                                  if (!confirm(tr("Delete record?")))
                                      return;
                                  // The task shown in the deleted one's place, grouped and sorted as the list
                                  // shows them, or else the new last one.
                                  const Value task = qryTasks["TASK_ID"];
                                  // The neighbour has to be found before the deletion, while the
                                  // task still stands among the rows shown.
                                  const std::vector<Row> shown = tvTasks.shownRows();
                                  const auto at = std::find_if(shown.begin(), shown.end(),
                                                               [&](const Row& row) { return row["TASK_ID"] == task; });
                                  // With the tasks 7, 8 and 9 shown, deleting 8 goes to 9 and
                                  // deleting 9 goes back to 8. If the task was the single one
                                  // shown, or is not among the rows shown, next stays null and no
                                  // task is named.
                                  Value next;
                                  if (at != shown.end() && std::next(at) != shown.end())
                                      next = (*std::next(at))["TASK_ID"];
                                  else if (at != shown.end() && at != shown.begin())
                                      next = (*std::prev(at))["TASK_ID"];
                                  // A false answer ends the command here, so the list keeps its
                                  // rows and its current task.
                                  if (!Tasks().DeleteTask(task.toInt64()))
                                      return;
                                  Refresh(next);
                              },
                          .enabled = [this] { return HasTask() && MayDeleteTasks(); },
                          .visible = HasTasks})
{
    setObjectName("frUserEngagementLeaderTasks");
    // The fields added here are columns that kLeaderTasks has beyond the shared set, and each
    // reappears as a hidden column in BuildLayout. AUDIT_IS_PROJECT arrives as an integer and is
    // presented as a boolean.
    qryTasks.define(
        {.select = kLeaderTasks, .key = {"TASK_ID"}},
        TaskFields({Field{"AUDIT_IS_PROJECT", tr("Is project"), FieldType::Integer}.boolean(),
                    Field{"AUDIT_PRELIMINARY_REPORT_DATE", tr("Preliminary report date"), FieldType::Date},
                    Field{"AUDIT_PLANNED_END_DATE", tr("Planned end date"), FieldType::Date},
                    Field{"ASSIGNEE_CODE", tr("Assignee code")}, Field{"ASSIGNEE_INITIALS", tr("Assignee SI")},
                    Field{"CREATOR_CODE", tr("Creator code")}, Field{"CREATOR_INITIALS", tr("Creator SI")},
                    Field{"COMPLETED_BY_CODE", tr("Completed by code")},
                    Field{"COMPLETED_BY_INITIALS", tr("Completed by SI")}, Field{"REVIEWER_CODE", tr("Reviewer code")},
                    Field{"REVIEWER_INITIALS", tr("Reviewer SI")}, Field{"REVIEWER_NAME", tr("Reviewer")}}));
    qryTasks.setReadOnly(true);
}

// Tests isOpen first, since a user without the right to read has a dataset that was never opened.
bool TAuditDashboardEngagementTasksFrame::HasTask() const
{
    return qryTasks.isOpen() && !qryTasks.isEmpty();
}

Layout TAuditDashboardEngagementTasksFrame::BuildLayout()
{
    if (!MayRead())
        return Refusal();
    // The groups nest by number, with the client outside and the engagement inside; the ranks 1 to
    // 4 then order the tasks within an engagement. The filter leaves out completed tasks alone, so
    // planned and cancelled ones show here although the user's own list starts without them.
    std::vector<GridColumn> columns{GridColumn{"CONTRACTOR_NAME"}.grouped(1),
                                    GridColumn{"AUDIT_NAME"}.grouped(2),
                                    PriorityColumn(),
                                    StatusColumn({tsComplete}).sorted(Qt::AscendingOrder, 3),
                                    GridColumn{"TASK_TITLE"}.stretch().sorted(Qt::AscendingOrder, 4),
                                    GridColumn{"START_DATE"}.sorted(Qt::AscendingOrder, 2),
                                    GridColumn{"DUE_DATE"}.sorted(Qt::AscendingOrder, 1),
                                    "TASK_DURATION",
                                    "ASSIGNEE_NAME"};
    AddHidden(columns, {"ACTUAL_START", "ACTUAL_FINISH", "TASK_DESCRIPTION", "CREATOR_NAME", "COMPLETED_BY_NAME",
                        "AUDIT_SHIF", "AUDIT_IS_PROJECT", "AUDIT_PRELIMINARY_REPORT_DATE", "AUDIT_PLANNED_END_DATE",
                        "ASSIGNEE_CODE", "ASSIGNEE_INITIALS", "CREATOR_CODE", "CREATOR_INITIALS", "COMPLETED_BY_CODE",
                        "COMPLETED_BY_INITIALS", "REVIEWER_CODE", "REVIEWER_INITIALS", "REVIEWER_NAME"});
    // There is no toolbar in this tile: the commands are reached through the context menu, and
    // activating a row runs the edit command.
    return Column{Grid{tvTasks, qryTasks}
                      .columns(std::move(columns))
                      .readOnly()
                      .rowSelect()
                      .filterRow()
                      .expanded()
                      .onActivate(acLeaderEditTask)
                      .contextMenu({acLeaderNewTask, acLeaderEditTask, acLeaderDeleteTask})}
        .flush();
}

void TAuditDashboardEngagementTasksFrame::DoCreate()
{
    Refresh();
}

void TAuditDashboardEngagementTasksFrame::Refresh(const Value& focus)
{
    Reload(qryTasks, "TASK_ID", {}, focus);
}

// Tasks summary (engagements)

TAuditDashboardEngagementTasksSummaryFrame::TAuditDashboardEngagementTasksSummaryFrame()
    : qrySummary(ReadTransaction),
      acSummarySum(
          this, "acSummarySum", tr("Sum"), {},
          {.hint = tr("Show sum of tasks' duration"), .run = [this] { Refresh(); }, .toggle = true, .on = true}),
      acSummaryCount(this, "acSummaryCount", tr("Count"), "statistics",
                     {.hint = tr("Show count of tasks"), .run = [this] { Refresh(); }, .toggle = true}),
      FChart(new ChartView(this)),
      FPages(new QScrollBar(Qt::Vertical, this))
{
    setObjectName("frUserEngagementTasksSummary");
    // A QActionGroup is exclusive unless told otherwise, so checking one action unchecks the
    // other. Refresh relies on this when it asks acSummaryCount alone; Sum is on at the start.
    auto* group = new QActionGroup(this);
    group->addAction(&acSummarySum);
    group->addAction(&acSummaryCount);
    FChart->setObjectName("chTasksSummary");
    FChart->setMinimumHeight(80);
    FPages->setObjectName("sbTasksSummaryPages");
    // A value that is already the first category shown needs no new drawing. FillChart blocks the
    // bar's signals while it sets the bar, so what arrives here comes from a move of the bar
    // itself.
    connect(FPages, &QScrollBar::valueChanged, this, guarded([this](int first) {
                if (first != FFirstCategory) {
                    FFirstCategory = first;
                    FillChart();
                }
            }));
    // The totals are not declared as fields; Bars reads them from the rows by their column names.
    // Variant 0 agrees with Sum being on, and Refresh sets the source anew before each read.
    qrySummary.define({.select = kLeaderSummary.variant(0), .key = {"AUDIT_ID"}},
                      {Field{"ENGAGEMENT_NAME", tr("Engagement")}});
    qrySummary.setReadOnly(true);
}

int TAuditDashboardEngagementTasksSummaryFrame::CategoriesPerPage(int height)
{
    // Integer division counts whole bars and the maximum keeps at least one, so a page is never
    // empty by size. A height of 300 gives 240 / 40 = 6, a height of 130 gives 70 / 40 = 1, and a
    // height of 50 gives 0, raised to 1.
    return std::max(1, (height - 60) / 40);
}

Layout TAuditDashboardEngagementTasksSummaryFrame::BuildLayout()
{
    if (!MayRead()) {
        // Both widgets were created in the constructor as children of the tile. The refusal's
        // layout does not take them in, and Qt would show them along with their parent unless they
        // are hidden explicitly.
        FChart->hide();
        FPages->hide();
        return Refusal();
    }
    return Column{
        Across{Label{tr("Chart data:")}, Button{acSummarySum}, Button{acSummaryCount}, Stretch{}}.named("lgChartData"),
        Across{Item{FChart}.noCaption().stretch(1), Item{FPages}.noCaption()}.named("lgChart").stretch(1)}
        .flush();
}

void TAuditDashboardEngagementTasksSummaryFrame::DoCreate()
{
    Refresh();
}

void TAuditDashboardEngagementTasksSummaryFrame::resizeEvent(QResizeEvent* event)
{
    TTemplateFrame::resizeEvent(event);
    const int perPage = CategoriesPerPage(height());
    // The chart is filled again only when the number of bars on a page changes: going from 300 to
    // 310 in height keeps 6 bars and draws nothing anew. A resize that comes before the first read
    // is harmless to the drawing, as FillChart then counts no rows.
    if (perPage != FCategoriesPerPage) {
        FCategoriesPerPage = perPage;
        FillChart();
    }
}

void TAuditDashboardEngagementTasksSummaryFrame::Refresh()
{
    // Sum and count come from different views, so switching between them means a new query and not
    // just another drawing.
    qrySummary.setSource({.select = kLeaderSummary.variant(acSummaryCount.isChecked() ? 1 : 0), .key = {"AUDIT_ID"}});
    Reload(qrySummary, "AUDIT_ID");
    // The query orders by the engagement's name alone; this sort goes by the text shown above the
    // bars, which begins with the client where there is one.
    qrySummary.setSort("ENGAGEMENT_NAME");
    // The rows may differ in number and order after a read, so the chart goes back to its
    // beginning before it is filled.
    FFirstCategory = 0;
    FillChart();
}

namespace {

/// The chart's series, in their order: a caption, its total and the status whose colour it takes.
struct SummarySeries
{
    // Kept untranslated, so that the table can be constexpr; Shown applies tr when it builds the
    // chart.
    const char* caption;
    // The name of a column in kLeaderSummary, by which Bars finds the number in each row.
    const char* total;
    // Chooses the colour and nothing else; which tasks are counted is decided by the view behind
    // the total.
    TTaskStatus status;
};
// The order of the entries is the order of the stack, and it ties the totals from Bars to the
// chart's series by index. A new entry needs its column in kLeaderSummary. The context given to
// QT_TRANSLATE_NOOP has to be the class whose tr is called in Shown, or the translation would not
// be found.
constexpr SummarySeries kSummarySeries[] = {
    {QT_TRANSLATE_NOOP("TAuditDashboardEngagementTasksSummaryFrame", "Cancelled"), "TOTAL_CANCELED", tsCancelled},
    {QT_TRANSLATE_NOOP("TAuditDashboardEngagementTasksSummaryFrame", "Completed"), "TOTAL_DONE", tsComplete},
    {QT_TRANSLATE_NOOP("TAuditDashboardEngagementTasksSummaryFrame", "In progress"), "TOTAL_IN_PROGRESS", tsInProgress},
    {QT_TRANSLATE_NOOP("TAuditDashboardEngagementTasksSummaryFrame", "Waiting"), "TOTAL_WAITING", tsWaiting},
    {QT_TRANSLATE_NOOP("TAuditDashboardEngagementTasksSummaryFrame", "Deferred"), "TOTAL_DEFERRED", tsDeferred},
    {QT_TRANSLATE_NOOP("TAuditDashboardEngagementTasksSummaryFrame", "Not started"), "TOTAL_NOT_STARTED", tsOpen}};

} // namespace

// Returns all engagements in the order of the dataset, not just those of the current page, each
// with its totals in the order of kSummarySeries. A dataset that was never opened gives an empty
// list.
std::vector<std::pair<QString, std::vector<double>>> TAuditDashboardEngagementTasksSummaryFrame::Bars() const
{
    std::vector<std::pair<QString, std::vector<double>>> bars;
    if (!qrySummary.isOpen())
        return bars;
    for (const Row& row : qrySummary.rows()) {
        std::vector<double> totals;
        // A null total becomes 0, so each engagement has exactly one number for each series and
        // Shown can index them without a test.
        for (const SummarySeries& series : kSummarySeries)
            totals.push_back(row[series.total].isNull() ? 0.0 : row[series.total].toDouble());
        bars.emplace_back(row["ENGAGEMENT_NAME"].toString(), std::move(totals));
    }
    return bars;
}

/// A bar stacked to 100 % for each engagement of the page, the statuses in the order of their series and in the
/// colours of the user's settings.
Chart TAuditDashboardEngagementTasksSummaryFrame::Shown() const
{
    const std::vector<std::pair<QString, std::vector<double>>> bars = Bars();
    // A tile is narrow: the legend takes the lines it needs and each engagement's name the whole width above its bar,
    // so that neither is cut to a few letters.
    Chart chart{.legendAlignment = Qt::AlignTop,
                .legendOutlined = true,
                .legendWraps = true,
                .categoriesAboveBars = true,
                .margins = QMargins()};
    // The series start without values and keep the order of the table. The totals are handed over
    // as they are, and the kind PercentBars makes shares of them: totals of 1 and 3 with zeros
    // elsewhere fill 25 and 75 percent of the bar.
    for (const SummarySeries& series : kSummarySeries)
        chart.series.push_back({.kind = Chart::Series::Kind::PercentBars,
                                .name = tr(series.caption),
                                .color = TaskStatusColor(int(series.status))});
    // The end is cut to the number of engagements. With 10 engagements, 4 on a page and the first
    // at 6, the bars 6 to 9 are shown; with 3 engagements and the first at 0, the loop ends after
    // index 2.
    const int last = std::min<int>(static_cast<int>(bars.size()), FFirstCategory + FCategoriesPerPage);
    for (int index = FFirstCategory; index < last; ++index) {
        chart.categories << bars[index].first;
        for (size_t status = 0; status < chart.series.size(); ++status)
            chart.series[status].values << bars[index].second[status];
    }
    return chart;
}

// Brings the position, the scroll bar and the chart into agreement, in that order. It reads
// nothing from the server, so scrolling and resizing can call it freely.
void TAuditDashboardEngagementTasksSummaryFrame::FillChart()
{
    const int count = qrySummary.isOpen() ? qrySummary.rowCount() : 0;
    // This is the highest index that a page may begin with, not a count of pages: 10 engagements
    // with 4 on a page give 6, so the last page is still full. Fewer engagements than fit give 0,
    // which also keeps the bounds of the clamp below in order, as std::clamp requires.
    const int lastPage = std::max(0, count - FCategoriesPerPage);
    // Pulls the position back when a page has grown or the rows have become fewer: with 10
    // engagements and the first at 6, a page of 5 moves it to 5.
    FFirstCategory = std::clamp(FFirstCategory, 0, lastPage);
    {
        // Setting the range or the value can emit valueChanged, whose handler would call FillChart
        // again from within itself. The signals are back at the closing brace.
        const QSignalBlocker quiet(FPages);
        // The range is set before the value, because the bar forces a value into the range it has
        // at that moment.
        FPages->setRange(0, lastPage);
        FPages->setPageStep(FCategoriesPerPage);
        FPages->setValue(FFirstCategory);
    }
    // The bar shows only when there is something to scroll. A resize also comes through here, so
    // MayRead is asked again to keep hidden what BuildLayout hid.
    FPages->setVisible(lastPage > 0 && MayRead());
    FChart->setChart(Shown());
}

// My task activities

TAuditDashboardTaskActivitiesFrame::TAuditDashboardTaskActivitiesFrame()
    : qryActivities(ReadTransaction),
      acActivitiesEdit(
          this, "acActivitiesEdit", tr("Edit activity"), "edit",
          {.run =
               [this] {
                   // Refresh runs only when the editor reports a change; the list is then read
                   // without naming an activity to return to.
                   if (AuditApp->Get<ITaskActivities>().EditActivity(qryActivities["ACTIVITY_ID"].toInt64()))
                       Refresh();
               },
           .enabled = [this] { return HasActivity() && MayWriteTaskActivities(); },
           .visible = [] { return HasModule<ITaskActivities>(); }}),
      acActivitiesDetails(
          this, "acActivitiesDetails", tr("Activity details"), "details",
          {.run = [this] { AuditApp->Get<ITaskActivities>().ActivityDetails(qryActivities["ACTIVITY_ID"].toInt64()); },
           .enabled = [this] { return HasActivity(); },
           .visible = [] { return HasModule<ITaskActivities>(); }}),
      acActivitiesTaskDetails(this, "acActivitiesTaskDetails", tr("Task details"), "task",
                              {.run =
                                   [this] {
                                       // The task's status, title and dates are part of this list
                                       // and can be changed from the details window, so the rows
                                       // are read again whenever it returns.
                                       Tasks().TaskDetails(qryActivities["TASK_ID"].toInt64());
                                       Refresh();
                                   },
                               .enabled = [this] { return HasActivity() && !qryActivities["TASK_ID"].isNull(); },
                               .visible = HasTasks}),
      acActivitiesRefresh(this, "acActivitiesRefresh", tr("Refresh"), "refresh", [this] { Refresh(); }),
      acActivitiesDefault(this, "acActivitiesDefault", tr("Open"), "open", [this] {
          // A reader only looks at an active activity too: the server keeps its changes from him.
          if (qryActivities["ACTIVITY_STAGE"].toInt() != tasActive || !MayWriteTaskActivities())
              acActivitiesDetails.execute();
          else
              acActivitiesEdit.execute();
      })
{
    setObjectName("frUserTaskActivities");
    // Sets the task's fields apart from the activity's own, as in "Task: Title". The placeholder
    // lets a translation put the caption where its language wants it.
    const auto task = [](QString caption) { return tr("Task: %1").arg(caption); };
    // The kinds of activity come from the activities module. Where it is absent the field gets an
    // empty list of choices, so that the constructor does not ask for a module that is not there.
    qryActivities.define(
        {.select = kUserTaskActivities, .key = {"ACTIVITY_ID"}},
        {Field{"ACTIVITY_ID", tr("ID"), FieldType::BigInt},
         Field{"ACTIVITY_TYPE", tr("Activity type"), FieldType::String, 31}.choices(
             HasModule<ITaskActivities>() ? AuditApp->Get<ITaskActivities>().ActivityKinds() : std::vector<Choice>{}),
         Field{"EMPLOYEE_NAME", tr("Employee")}, Field{"ACTIVITY_DATE", tr("Date"), FieldType::DateTime},
         Field{"ACTIVITY_NOTE", tr("Note")},
         Field{"ACTIVITY_STAGE", tr("Stage"), FieldType::Integer}.choices(PickList<TTaskActivityStage>()),
         Field{"ACTIVITY_RESULT", tr("Result")}, Field{"TASK_ID", FieldType::BigInt},
         Field{"TASK_TITLE", task(tr("Title"))},
         Field{"TASK_STATUS", task(tr("Status")), FieldType::Integer}.choices(PickList<TTaskStatus>()),
         Field{"CONTRACTOR_NAME", task(tr("Client"))}, Field{"DUE_DATE", task(tr("Due date")), FieldType::Date},
         Field{"START_DATE", task(tr("Start date")), FieldType::Date}});
    qryActivities.setReadOnly(true);
}

// The edit and details commands take the id from the current row, so they are enabled only on an
// open dataset with at least one row.
bool TAuditDashboardTaskActivitiesFrame::HasActivity() const
{
    return qryActivities.isOpen() && !qryActivities.isEmpty();
}

void TAuditDashboardTaskActivitiesFrame::Activated()
{
    const GridColumn* column = tvActivities.currentColumn();
    static const QStringList taskColumns{"TASK_TITLE", "TASK_STATUS", "CONTRACTOR_NAME"};
    // The current column decides what opens: on the task's title, status or client it is the task,
    // elsewhere the activity. Without a current column the pointer is null, and the activity is
    // opened.
    if (column && taskColumns.contains(column->name()))
        acActivitiesTaskDetails.execute();
    else
        acActivitiesDefault.execute();
}

Layout TAuditDashboardTaskActivitiesFrame::BuildLayout()
{
    if (!MayRead())
        return Refusal();
    // Due date, start date and the activity's id take part in the sorting without being shown; the
    // id comes last, so that among equal tasks the newest id stands first. The status filter goes
    // by the task, so the activities of a completed task are left out at first, whatever their own
    // stage. Several rows can be selected, but the commands read the dataset's current row.
    return Column{
        ToolBar{acActivitiesEdit, acActivitiesDetails, Separator{}, acActivitiesTaskDetails, Separator{},
                acActivitiesRefresh}
            .named("tbUserTaskActivities"),
        Grid{tvActivities, qryActivities}
            .columns({GridColumn{"ACTIVITY_STAGE"}.grouped().hidden(), GridColumn{"ACTIVITY_DATE"}.style(PaintStage),
                      GridColumn{"ACTIVITY_TYPE"}.style(PaintStage), GridColumn{"EMPLOYEE_NAME"}.style(PaintStage),
                      GridColumn{"ACTIVITY_NOTE"}.stretch().style(PaintStage),
                      GridColumn{"ACTIVITY_RESULT"}.style(PaintStage),
                      GridColumn{"TASK_TITLE"}.style(PaintStage).sorted(Qt::AscendingOrder, 4),
                      StatusColumn({tsComplete}).sorted(Qt::AscendingOrder, 3),
                      GridColumn{"CONTRACTOR_NAME"}.style(PaintStage),
                      GridColumn{"DUE_DATE"}.hidden().sorted(Qt::AscendingOrder, 1),
                      GridColumn{"START_DATE"}.hidden().sorted(Qt::AscendingOrder, 2),
                      GridColumn{"ACTIVITY_ID"}.internal().sorted(Qt::DescendingOrder, 5)})
            .readOnly()
            .rowSelect()
            .multiSelect()
            .filterRow()
            .expanded()
            .onActivate([this] { Activated(); })
            .contextMenu({acActivitiesTaskDetails})}
        .flush();
}

void TAuditDashboardTaskActivitiesFrame::DoCreate()
{
    Refresh();
}

void TAuditDashboardTaskActivitiesFrame::Refresh()
{
    Reload(qryActivities, "ACTIVITY_ID");
}

// What is registered are the dashboard's item classes and not the frames defined above. A further
// tile needs its own line here.
void RegisterTaskTiles()
{
    RegisterDashboardItemClass<TAuditDashboardTasks>();
    RegisterDashboardItemClass<TAuditDashboardEngagementTasks>();
    RegisterDashboardItemClass<TAuditDashboardEngagementTasksSummary>();
    RegisterDashboardItemClass<TAuditDashboardTaskActivities>();
}

} // namespace quenley
