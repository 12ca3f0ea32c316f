/*
 * Puts together a read-only window on one task, whose id goes to the data module DM at
 * construction. The commands are declared with conditions that look at DM's current rows through
 * Status, StatusIn, IsAssignee and HasActivity, so what is enabled follows from what was last
 * read. Writes go through the task and activity modules; afterwards RefreshData, ShowActivity or
 * RefreshTask brings DM up to date. DoLoadData opens the datasets that the conditions and the
 * layout rely on, and UnloadData closes them.
 */
#include "practice/work/task_details/task_details_form.h"

#include "core/modules/messaging.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/grid/grid.h"
#include "platform/widgets/busy.h"
#include "practice/work/tasks/task_properties.h"
#include "practice/work/tasks/tasks.h"

namespace quenley {
namespace {

// ChangeStatus takes 1 to mean that an activity must come first; null or another number makes no
// such demand.
const Sql kStartsWithActivity{"select ACTIVITIES_START_TASK_WITH_ACT from VIEW_PM_WORKFLOW_ACTIVITY_OPTS "
                              "where TASK_ID = :TASK_ID"};

constexpr int kDetailsHelp = 701003;

// Looks the module up at each call. The commands that lead here are visible only where
// HasModule<ITasks>() holds, because a reference leaves no way to say that the module is absent.
ITasks& Tasks()
{
    return AuditApp->Get<ITasks>();
}

/// Active activities stand out from the completed ones in the colours of the user's settings.
void PaintStage(const Row& row, CellStyle& style)
{
    // A null stage is painted as stage 0.
    const Value stage = row["ACTIVITY_STAGE"];
    const QColor colour =
        TaskColor(TasksProperties().GetActivityStageColors(TTaskActivityStage(stage.isNull() ? 0 : stage.toInt())));
    // An invalid QColor leaves the style as it came, so such a row keeps the grid's own text
    // colour.
    if (colour.isValid())
        style.color = colour;
}

// A plain function, so that it can be handed over by name as the visible condition of the
// commands.
bool HasTasks()
{
    return HasModule<ITasks>();
}

ITaskActivities& Activities()
{
    return AuditApp->Get<ITaskActivities>();
}

} // namespace

// Members are initialised in the order in which the header declares them, so DM has to stay
// declared ahead of fraAttachments, which takes DM.AttachmentsDM. The lambdas capture this and
// look at DM when they are called, not here.
TTasksDetailsForm::TTasksDetailsForm(qint64 taskID)
    : TTemplatePDBSDIForm(
          // As wide as the screen allows, so that the five columns of the activities show beside the attached files.
          {.Caption = tr("Task details"), .Icon = "task", .HelpContext = kDetailsHelp, .Size = {190, 40}}),
      DM(taskID),
      fraAttachments(DM.AttachmentsDM),
      acAssignToMe(this, "acAssignToMe", tr("Assign to me"), "user",
                   {.run =
                        [this] {
                            // Once the row read again names this user as assignee, IsAssignee
                            // holds: the command is then disabled and hidden, and the activity
                            // commands that ask for the assignee can become enabled.
                            Tasks().AssignTaskTo(DM.TaskID(), VelServices->GetUser().GetID());
                            RefreshData();
                        },
                    .enabled = [this] { return DM.IsLoaded() && !IsAssignee() && DM.MayTakeOver(); },
                    .visible = [this] { return HasModule<ITasks>() && (!DM.IsLoaded() || !IsAssignee()); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.run =
                  [this] {
                      // A false answer from the editor leaves the window as it stands, without
                      // another read.
                      if (Tasks().EditTask(DM.TaskID()))
                          RefreshData();
                  },
              // The editor saves through the same views: a task whose status the server keeps from him takes no
              // change of his at all.
              .enabled = [this] { return DM.IsLoaded() && DM.MayChangeStatus(); },
              .visible = HasTasks}),
      acStart(this, "acStart", tr("Start"), "run",
              {.run = [this] { ChangeStatus(tsInProgress); },
               .enabled =
                   [this] {
                       // StatusIn is false while the task is not loaded, so IsLoaded needs no test
                       // of its own here.
                       return DM.MayChangeStatus() && StatusIn({tsPlanned, tsOpen});
                   },
               .visible = HasTasks}),
      acStop(this, "acStop", tr("Stop"), "stop",
             {.run = [this] { ChangeStatus(tsOpen); },
              .enabled = [this] { return DM.MayChangeStatus(); },
              .visible =
                  [this] {
                      // Stop tests the status for its visibility and not in enabled, so it
                      // disappears outside these three statuses, where Start, Reopen and the
                      // others stay in view but disabled.
                      return HasModule<ITasks>() && StatusIn({tsInProgress, tsWaiting, tsDeferred});
                  }}),
      acReopen(this, "acReopen", tr("Reopen"), "undo",
               {.run = [this] { ChangeStatus(tsOpen); },
                .enabled =
                    [this] {
                        // Reopen and Stop both set tsOpen. Their lists of statuses do not overlap,
                        // so the two are never usable at the same time.
                        return DM.MayChangeStatus() && StatusIn({tsComplete, tsCancelled});
                    },
                .visible = HasTasks}),
      acDeferred(this, "acDeferred", tr("Deferred"), "clock",
                 {.run = [this] { ChangeStatus(tsDeferred); },
                  .enabled =
                      [this] {
                          // The list leaves out tsDeferred, the status that the command itself
                          // sets; Wait leaves out tsWaiting in the same way.
                          return DM.MayChangeStatus() && StatusIn({tsPlanned, tsOpen, tsInProgress, tsWaiting});
                      },
                  .visible = HasTasks}),
      acWait(this, "acWait", tr("Wait"), "pause",
             {.run = [this] { ChangeStatus(tsWaiting); },
              .enabled =
                  [this] {
                      return DM.MayChangeStatus() && StatusIn({tsPlanned, tsOpen, tsInProgress, tsDeferred});
                  },
              .visible = HasTasks}),
      acCancelTask(
          this, "acCancelTask", tr("Cancel"), "cancel",
          {.run = [this] { ChangeStatus(tsCancelled); },
           .enabled =
               [this] {
                   // A complete task has to be reopened before it can be cancelled: Reopen sets
                   // tsOpen, which is in this list.
                   return DM.MayChangeStatus() && StatusIn({tsPlanned, tsOpen, tsInProgress, tsWaiting, tsDeferred});
               },
           .visible = HasTasks}),
      acComplete(this, "acComplete", tr("Complete"), "complete",
                 {.run = [this] { ChangeStatus(tsComplete); },
                  // A completed task has nothing left to complete; Reopen is its command.
                  .enabled = [this] { return DM.MayChangeStatus() && !StatusIn({tsComplete}); },
                  .visible = HasTasks}),
      acActivityAdd(this, "acActivityAdd", tr("Add"), "add",
                    {.run =
                         [this] {
                             // An empty optional means that no activity was made, and then nothing
                             // is read again.
                             if (const std::optional<qint64> added = Activities().NewActivity(DM.TaskID()))
                                 ShowActivity(*added);
                         },
                     .enabled = [this] { return IsAssignee() && MayWriteTaskActivities(); },
                     .visible = [] { return HasModule<ITaskActivities>(); }}),
      acActivityEdit(this, "acActivityEdit", tr("Edit"), "edit",
                     {.run =
                          [this] {
                              // The id is taken before the editor opens, because ShowActivity
                              // reloads the rows and needs it to find the activity again.
                              const qint64 activity = DM.Activities["ACTIVITY_ID"].toInt64();
                              if (Activities().EditActivity(activity))
                                  ShowActivity(activity);
                          },
                      .enabled = [this] { return IsAssignee() && HasActivity() && MayWriteTaskActivities(); },
                      .visible = [] { return HasModule<ITaskActivities>(); }}),
      acActivityDetails(this, "acActivityDetails", tr("Details"), "details",
                        {.run = [this] { Activities().ActivityDetails(DM.Activities["ACTIVITY_ID"].toInt64()); },
                         .enabled = [this] { return HasActivity(); },
                         .visible = [] { return HasModule<ITaskActivities>(); }}),
      acActivityDefault(this, "acActivityDefault", tr("Open"), "open",
                        {.run =
                             [this] {
                                 // A reader only looks at an active activity too: the server keeps its changes from
                                 // him.
                                 if (DM.Activities["ACTIVITY_STAGE"].toInt() == tasCompleted ||
                                     !MayWriteTaskActivities())
                                     acActivityDetails.execute();
                                 else
                                     acActivityEdit.execute();
                             },
                         .enabled = [this] { return IsAssignee() && HasActivity(); }})
{
    ReadOnly = true;
    // Each command writes at once, so closing leaves nothing to ask about; HasUnsavedChanges
    // answers false to match.
    AskWhenClose = false;
    fraAttachments.setObjectName("fraAttachments");
    // Messaging is optional, and without it the window simply lacks this menu. The list is passed
    // as a lambda, so that it comes from DM when it is called for and is not fixed in the
    // constructor.
    if (HasModule<IVelMessaging>())
        AuditApp->Get<IVelMessaging>().CreateDefaultSystemMenu(*this, "PM_TASKS",
                                                               [this] { return DM.GetMessagingDataList(); });
}

// A null Value stands both for a task not loaded and for a row without a status, so callers have
// one case to test: StatusIn answers false and ChangeStatus does nothing.
Value TTasksDetailsForm::Status() const
{
    return DM.IsLoaded() ? DM.Task["TASK_STATUS"] : Value();
}

bool TTasksDetailsForm::StatusIn(std::initializer_list<TTaskStatus> statuses) const
{
    const Value status = Status();
    // Null is ruled out before the conversion, since a null turned into a number could pass for a
    // real status. With the status tsOpen, the list {tsPlanned, tsOpen} gives true and
    // {tsComplete} gives false.
    return !status.isNull() && std::ranges::find(statuses, TTaskStatus(status.toInt())) != statuses.end();
}

// A task without an assignee is nobody's, so "Assign to me" stays visible for it. The null test
// keeps a missing id from being compared as a number.
bool TTasksDetailsForm::IsAssignee() const
{
    return DM.IsLoaded() && !DM.Task["ASSIGNEE_ID"].isNull() &&
           DM.Task["ASSIGNEE_ID"].toInt64() == VelServices->GetUser().GetID();
}

// Has to hold before a command takes ACTIVITY_ID from the current row, which needs an open dataset
// with at least one row.
bool TTasksDetailsForm::HasActivity() const
{
    return DM.Activities.isOpen() && !DM.Activities.isEmpty();
}

Layout TTasksDetailsForm::BuildLayout()
{
    // Every input of the task block is made by this helper, so none of them can be typed into; the
    // task is changed through acEdit.
    const auto field = [](const char* name) { return Input{name}.readOnly(); };
    // ACTIVITY_STAGE and ACTIVITY_ID are hidden as columns but still shape the list: the first
    // groups the rows, the second puts the highest id first within a group. PaintStage takes the
    // stage from the row, so it can colour the other columns. The activities and the files depend
    // on ReadsTaskRecords, which ChangeStatus also asks before it queries the workflow's options.
    return Column{
        Across{Button{acAssignToMe}, Button{acEdit}, Label{tr("Task status:")}, Button{acStart}, Button{acStop},
               Button{acReopen}, Button{"btMore", SubMenu{tr("More"), "menu", {acDeferred, acWait, acCancelTask}}},
               Button{acComplete}, Stretch{}, Button{acClose}}
            .named("lgButtons"),
        Across{Column{field("TASK_TITLE"), Across{field("TASK_PRIORITY"), field("TASK_STATUS")},
                      Across{field("START_DATE"), field("DUE_DATE"), field("TASK_DURATION")}, field("ASSIGNEE_NAME"),
                      Across{field("OFFICE_NAME"), field("DEPARTMENT_NAME")}, field("CONTRACTOR_NAME"),
                      field("SUBCONTRACTOR_NAME"), Across{field("CREATOR_NAME"), field("COMPLETED_BY_NAME")}},
               field("TASK_DESCRIPTION").memo().lines(8)}
            .of(DM.Task),
        Splitter{
            Group{tr("Activity"), ToolBar{acActivityAdd, acActivityEdit, acActivityDetails}.named("tbActivities"),
                  Grid{grActivities, DM.Activities}
                      .columns({GridColumn{"ACTIVITY_DATE"}.style(PaintStage),
                                GridColumn{"ACTIVITY_TYPE"}.width(140).style(PaintStage),
                                GridColumn{"EMPLOYEE_NAME"}.style(PaintStage),
                                GridColumn{"ACTIVITY_NOTE"}.stretch().style(PaintStage),
                                GridColumn{"ACTIVITY_RESULT"}.stretch().style(PaintStage),
                                GridColumn{"ACTIVITY_STAGE"}.grouped().hidden(),
                                GridColumn{"ACTIVITY_ID"}.sorted(Qt::DescendingOrder).hidden()})
                      .readOnly()
                      .rowSelect()
                      .expanded()
                      .onActivate(acActivityDefault)
                      .contextMenu({acActivityAdd, acActivityEdit, acActivityDetails})}
                .named("lgActivity")
                .visibleWhen(TTasksDetailsDM::ReadsTaskRecords)
                .stretch(3),
            Splitter{Group{tr("Attached files"), Item{fraAttachments}.noCaption()}
                         .named("lgAttachedFiles")
                         .visibleWhen(TTasksDetailsDM::ReadsTaskRecords),
                     Group{tr("Links"),
                           Grid{grLinks, DM.Links}
                               .columns({GridColumn{"OBJECT_TYPE"}.grouped().hidden(),
                                         GridColumn{"OBJECT_CODE"}.width(100), GridColumn{"OBJECT_NAME"}.stretch()})
                               .readOnly()
                               .rowSelect()
                               .expanded()} // The links are read with the task, but their group stands hidden.
                         .named("lgLinks")
                         .hidden()}
                .vertical()
                .stretch(2)}
            .stretch(1)};
}

void TTasksDetailsForm::DoCreate()
{
    fraAttachments.dgAttachments.column("FILE_PINNED").hidden().internal();
}

void TTasksDetailsForm::DoLoadData()
{
    // The cursor object lives until the method returns, also when opening the datasets throws.
    const WaitCursor wait;
    DM.OpenDatasets();
}

void TTasksDetailsForm::UnloadData()
{
    // The base class unloads first, while the datasets are still open; closing them comes last.
    TTemplatePDBSDIForm::UnloadData();
    DM.CloseDatasets();
}

void TTasksDetailsForm::ShowActivity(qint64 activityID)
{
    {
        // The inner block ends the batch as soon as the rows have been read again, so that
        // LocateActivity moves to its row outside the batch.
        const DataSet::Batch quiet(DM.Activities);
        DM.ReloadActivities();
    }
    DM.LocateActivity(activityID);
    // An activity can change the task's status too. ChangeStatus depends on this read when it
    // compares Status() after the call.
    DM.RefreshTask();
}

/// A task that a workflow makes start with an activity asks for one first; cancelling it changes nothing. The status
/// is then set only when the activity has not set it already.
void TTasksDetailsForm::ChangeStatus(TTaskStatus status)
{
    const Value current = Status();
    // A task that is not loaded, or that already has the wanted status, causes no query and no
    // write.
    if (current.isNull() || current.toInt() == status)
        return;
    // The workflow's options are read by whoever may read the task's activities.
    if ((current.toInt() == tsPlanned || current.toInt() == tsOpen) && HasModule<ITaskActivities>() &&
        TTasksDetailsDM::ReadsTaskRecords()) {
        const Value startsWithActivity = DM.IBTransaction.scalar(kStartsWithActivity, {{"TASK_ID", DM.TaskID()}});
        if (!startsWithActivity.isNull() && startsWithActivity.toInt() == 1) {
            const std::optional<qint64> activity = Activities().NewActivity(DM.TaskID());
            if (!activity)
                return;
            ShowActivity(*activity);
            // Any change counts, also one to a status other than the one asked for. Say Start is
            // run on a planned task that needs an activity: if the task is still planned after the
            // activity, tsInProgress is written below; if the activity has moved it on, its result
            // stands.
            if (Status() != current)
                return;
        }
    }
    Tasks().UpdateTaskStatus(DM.TaskID(), status);
    // The task row is enough here: the activities are either untouched or were already read again
    // by ShowActivity.
    DM.RefreshTask();
}

} // namespace quenley
