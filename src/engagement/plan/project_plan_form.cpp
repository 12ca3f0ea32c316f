/*
 * Shows the plan as a tree beside the current task's details and runs the commands on it, and
 * offers the dialog that makes a plan from its template. A task is written either in the tree,
 * through the plan's data set, or in the practice's task editor, where the ITasks module is
 * present. After a command that changes the plan outside the tree's own editing, Reopen reads
 * everything again and finds the remembered task. What a user is offered depends on his role in
 * the team, on who made or does the task, and on whether the engagement is completed. Links for a
 * task typed into the tree wait in two lists until its post gives it a key.
 */
#include "engagement/plan/project_plan_form.h"

#include "core/modules/engagement.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "platform/data/errors.h"
#include "platform/system/error.h"
#include "platform/widgets/help_context.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"

namespace quenley {
namespace {

// Top tasks, which have no parent, come first; the rest are grouped by parent and ordered by
// number, with the key deciding between equal numbers.
const Sql kTemplate{"select TASK_ID, AUDIT_ID, PARENT_TASK_ID, TASK_TITLE, TASK_DESCRIPTION, TASK_NO, TASK_ENABLED "
                    "from VIEW_USER_AS_AUDIT_CREATE_PLAN where AUDIT_ID = :AUDIT_ID "
                    "order by PARENT_TASK_ID nulls first, TASK_NO, TASK_ID"};
const Sql kSkip{"execute procedure SKIP_AUDIT_PLAN_TASK(:AUDIT_ID, :TASK_ID, :SKIP)"};
const Sql kCreate{"execute procedure CREATE_AUDIT_PLAN(:AUDIT_ID, :CLEAR_OLD, :DELETE_TASKS)"};

} // namespace

// FOwner is declared after the actions and so is bound after them: the initialisers above it use
// the `owner` parameter, and the actions' lambdas may run only once the constructor has bound
// FOwner.
TAuditDataProjectPlanForm::TAuditDataProjectPlanForm(TAuditDataProjectPlan& owner)
    : TVelTemplateFormRibbon({.Caption = tr("Project plan"), .Icon = "plan", .HelpContext = 201126}),
      DM(owner.DM()),
      fraDocuments(owner.DM().DMDocuments),
      acAdd(this, "acAdd", tr("Add"), "add",
            {.shortcut = "Ctrl+N",
             .run =
                 [this] {
                     if (HasModule<ITasks>()) {
                         const qint64 task = AuditApp->Get<ITasks>().NewEngagementTask(FOwner, {}, {}, true);
                         // Only a positive key means that a task was stored; otherwise the tree is
                         // left as it is, with no new reading.
                         if (task > 0)
                             Reopen(task);
                         return;
                     }
                     // Without the practice's task editor the new task is typed into the tree.
                     AppendTask({}, {});
                 },
             // A task made here is the plan's: only who may place it there is offered it, or it would be stored
             // outside the plan, where this window never shows it.
             .enabled =
                 [this] {
                     return HasModule<ITasks>() ? AuditApp->Get<ITasks>().MayWriteTasks() && FOwner.MayCreatePlan()
                                                : MayWritePlan();
                 },
             .visible = [this] { return !FOwner.Method().Completed(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .run =
                  [this] {
                      // Taken before the editor opens, so the tree returns to the task that was
                      // edited and not to whichever row is current afterwards.
                      const qint64 task = DM.CurrentTask();
                      if (FOwner.EditTask(task))
                          Reopen(task);
                  },
              .enabled =
                  [this] {
                      // The task editor stores through the user's task view, which his permissions may give him
                      // only to read. A task of the plan takes a change only from whoever created it or does it,
                      // whatever view writes it: a wider view gives him no colleague's task of the plan.
                      return DM.CurrentTask() > 0 && !DM.CurrentTaskWithheld() && HasModule<ITasks>() &&
                             AuditApp->Get<ITasks>().MayWriteTasks() &&
                             OwnsTask(DM.fbqProjectPlan["CREATOR_ID"], DM.fbqProjectPlan["ASSIGNEE_ID"]);
                  },
              .visible = [this] { return HasModule<ITasks>() && !FOwner.Method().Completed(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.run =
                    [this] {
                        // The keys are collected before anything is removed, because removing rows
                        // changes the selection and the current row that this list comes from.
                        const std::vector<qint64> tasks = SelectedTasks();
                        if (tasks.empty() || !confirm(tr("Delete selected records?")))
                            return;
                        try {
                            // A task that can no longer be found in the plan is passed over.
                            for (const qint64 task : tasks)
                                if (DM.fbqProjectPlan.locate("TASK_ID", task))
                                    DM.fbqProjectPlan.remove();
                        } catch (...) {
                            // Each removal is committed by itself. If the second of three tasks is
                            // refused, the first stays deleted and the third is not tried, so the
                            // tree is read again before the error goes on to the caller.
                            Reopen();
                            throw;
                        }
                        // Subtasks of a deleted task move to the top of the plan on the server,
                        // which the rows loaded here do not show yet.
                        Reopen();
                    },
                .enabled = [this] { return DM.CurrentTask() > 0 && MayWritePlan(); },
                .visible = [this] { return !FOwner.Method().Completed(); }}),
      acDetails(this, "acDetails", tr("Details"), "details",
                {.run =
                     [this] {
                         // Kept for the return: the plan is read again after the details close, as
                         // the task may have been changed there.
                         const qint64 task = DM.CurrentTask();
                         FOwner.ShowTaskDetails(task);
                         Reopen(task);
                     },
                 .enabled = [this] { return DM.CurrentTask() > 0 && !DM.CurrentTaskWithheld(); },
                 .visible = [] { return HasModule<ITasks>() && AuditApp->Get<ITasks>().HasTaskDetails(); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { FOwner.GetReportTemplate()->ShowReports(); }}),
      // Heads the two below on the ribbon.
      acUpdatePermissions(
          this, "acUpdatePermissions", tr("Update permissions"), "permissions",
          {.visible = [this] { return !FOwner.Method().Completed() && FOwner.MayUpdatePermissions(); }}),
      acUpdateSelected(this, "acUpdateSelected", tr("Selected task(s)"), "permissions",
                       {.run =
                            [this] {
                                if (confirm(tr("Update team member permissions for selected tasks?")))
                                    FOwner.UpdateTaskACL(SelectedTasks());
                            },
                        .enabled = [this] { return !SelectedTasks().empty(); },
                        .visible = [this] { return !FOwner.Method().Completed() && FOwner.MayUpdatePermissions(); }}),
      acUpdateAll(this, "acUpdateAll", tr("Entire plan"), "permissions",
                  {.run =
                       [this] {
                           if (confirm(tr("Update team member permissions for entire plan?")))
                               FOwner.UpdatePlanACLs();
                       },
                   .visible = [this] { return !FOwner.Method().Completed() && FOwner.MayUpdatePermissions(); }}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit",
                 {.hint = tr("Edit the tasks in the tree"),
                  .run = [this] { FAutoEdit = !FAutoEdit; },
                  .visible = [this] { return !FOwner.Method().Completed() && MayWritePlan(); },
                  .checked = [this] { return FAutoEdit; }}),
      acResetPlan(this, "acResetPlan", tr("Reset plan"), "reset",
                  {.run =
                       [this] {
                           if (!confirm(tr("Reset the project plan?")))
                               return;
                           // Posts a row still in edit and ends the read transaction, so the
                           // window holds nothing of the old plan open while the new one is made.
                           // No task is current after this, so the Reopen calls below do not look
                           // for one.
                           DM.CloseDataSets();
                           try {
                               FOwner.CreatePlan(true);
                           } catch (...) {
                               // Without this a failed reset would leave the window on closed data
                               // sets.
                               Reopen();
                               throw;
                           }
                           Reopen();
                       },
                   .visible = [this] { return !FOwner.Method().Completed() && FOwner.MayCreatePlan(); }}),
      FOwner(owner)
{
    setHelpContext(*this, 201126);
    fraDocuments.setObjectName("fraDocuments");
    fraFiles.setObjectName("fraFiles");
    // The files have a data module of their own: it gets the engagement here and the task's folder
    // from the scroll hook below.
    fraFiles.DM().SetMethod(&owner.Method());
    fraFiles.DM().SetReadOnly(true);
    // The plan's data outlives its window, and the next window opens it again: these hooks go with this one.
    DM.fbqProjectPlan.afterPost.add(this, [this] {
        // This hook runs after each post of the plan, and for an ordinary change of a task there
        // is nothing to link.
        if (FPendingItems.empty() && FPendingSteps.empty())
            return;
        // The key exists only now, after the insert has returned it. Without one the lists stay as
        // they are, waiting for a later post.
        const qint64 task = DM.CurrentTask();
        if (task < 1)
            return;
        // The lists are emptied before the links are made, so neither an error while linking nor
        // another post can attach the same papers to a second task.
        const std::vector<qint64> items = std::exchange(FPendingItems, {});
        const std::vector<qint64> steps = std::exchange(FPendingSteps, {});
        FOwner.AddLinkToTask(task, items, steps);
        FOwner.LinkPlanTask(task, items, steps);
        // The links were written after the documents of this row were loaded, so they would be
        // missing from the list.
        DM.DMDocuments.RefreshData();
    });
    // A closed plan has no field to read, so an empty value takes the place of the last task's
    // folder.
    DM.fbqProjectPlan.afterScroll.add(this, [this] {
        fraFiles.DM().SetFolderID(DM.fbqProjectPlan.isOpen() ? DM.fbqProjectPlan["FOLDER_ID"] : Value());
    });
}

void TAuditDataProjectPlanForm::AppendTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs)
{
    // The grid's edit test refuses every cell while this is off, even those of a new row.
    FAutoEdit = true;
    // Both lists are replaced, not added to: links meant for an earlier task that was never stored
    // do not pass to this one, and the Add command clears them by giving empty lists.
    FPendingItems = itemIDs;
    FPendingSteps = stepIDs;
    DM.fbqProjectPlan.append();
    dgTasks.setFocus();
}

TAuditDataProjectPlanForm::~TAuditDataProjectPlanForm()
{
    // The data module belongs to the owner and would stay open after the window. Closing may post
    // a row and so run the hook above, which needs this window's members; in this body they still
    // exist.
    DM.CloseDataSets();
}

// Gives the keys of the marked rows or, with none marked, that of the current task. An empty
// result means that there is no stored task to act on, and the callers test for it.
std::vector<qint64> TAuditDataProjectPlanForm::SelectedTasks() const
{
    std::vector<qint64> tasks;
    for (const Row& row : dgTasks.selectedRows())
        tasks.push_back(row["TASK_ID"].toInt64());
    if (tasks.empty() && DM.CurrentTask() > 0)
        tasks.push_back(DM.CurrentTask());
    return tasks;
}

// Any one of the three is enough. This right covers the plan as a whole; OwnsTask judges a single
// task, and editing an existing task in the tree takes both.
bool TAuditDataProjectPlanForm::MayWritePlan() const
{
    IAuditDataMethod& engagement = FOwner.Method();
    return AdministersPlans() || engagement.IsTeamLeader() || engagement.IsManager();
}

// With creator 12 and no assignee, user 12 passes and user 30 passes only if he administers plans.
bool TAuditDataProjectPlanForm::OwnsTask(const Value& creator, const Value& assignee)
{
    const IVelACLUser& user = VelServices->GetUser();
    const qint64 me = user.GetID();
    // An empty creator or assignee matches nobody, and neither does a user whose own key is not
    // positive.
    const auto is = [me](const Value& employee) { return me > 0 && !employee.isNull() && employee.toInt64() == me; };
    return AdministersPlans() || is(creator) || is(assignee);
}

void TAuditDataProjectPlanForm::Reopen(const Value& task)
{
    // Has to be read before the closing, after which CurrentTask gives -1. A task passed in wins
    // over the current one, and a new row without a key is not remembered.
    const Value remembered = task.isNull() && DM.CurrentTask() > 0 ? Value(DM.CurrentTask()) : task;
    DM.CloseDataSets();
    DM.OpenDataSets();
    if (!remembered.isNull())
        DM.fbqProjectPlan.locate("TASK_ID", remembered);
}

Layout TAuditDataProjectPlanForm::BuildLayout()
{
    // The same four actions stand in the ribbon's "Tasks" group, so both places follow the same
    // enabled and visible tests.
    const MenuItems tasks{acAdd, acEdit, acDelete, acDetails};
    return Column{
        Splitter{Grid{dgTasks, DM.fbqProjectPlan}
                     .columns({GridColumn{"TASK_TITLE"}.width(260).stretch(), GridColumn{"START_DATE"}.width(80),
                               GridColumn{"DUE_DATE"}.width(80), GridColumn{"ACTUAL_START"}.width(120).hidden(),
                               GridColumn{"ACTUAL_FINISH"}.width(120).hidden(), GridColumn{"TASK_DURATION"}.width(60),
                               // With the pictures that the task lists give the states and priorities.
                               GridColumn{"TASK_STATUS"}.choices(ImagePickList<TTaskStatus>()).width(110),
                               GridColumn{"TASK_PRIORITY"}.choices(ImagePickList<TTaskPriority>()).width(90),
                               GridColumn{"CREATOR_ID"}.width(120), GridColumn{"ASSIGNEE_ID"}.width(120),
                               GridColumn{"COMPLETED_BY"}.width(120), GridColumn{"REVIEWER_ID"}.width(120),
                               // Wide enough for its title on one line, which keeps the titles one line high.
                               GridColumn{"VISIBLE_FOR_CLIENT"}.checkBox().width(120)})
                     .multiSelect()
                     .expanded()
                     // The plan's view takes a change of a task only from its team leader or manager who also made or
                     // does it.
                     .canEdit([this](const GridCell& cell) {
                         // A new row has no key and no creator yet, so ownership is asked only of
                         // stored tasks. A team leader who neither made nor does a colleague's
                         // task cannot type into it, even with "Auto edit" on, unless he
                         // administers plans.
                         return FAutoEdit && !FOwner.Method().Completed() && MayWritePlan() &&
                                (cell.row["TASK_ID"].isNull() ||
                                 OwnsTask(cell.row["CREATOR_ID"], cell.row["ASSIGNEE_ID"]));
                     })
                     .contextMenu(tasks)
                     .lines(14)
                     .stretch(1),
                 Tabs{Page{tr("Description"), Input{"TASK_DESCRIPTION"}.memo().noCaption().of(DM.fbqProjectPlan)},
                      Page{tr("Documents"), Item{fraDocuments}.noCaption().stretch(1)},
                      Page{tr("Files"), Item{fraFiles}.noCaption().stretch(1)}}
                     // Room at first for the documents' bar and search, their titles and filters and three rows, which
                     // on a small screen gives way as the tasks do: the tasks keep the larger share, and a plan's tasks
                     // stand in sight there rather than five of them above a description's empty box.
                     .lines(16)
                     .stretch(1)}
            .vertical()
            .stretch(1)
            .revised(1)}
        .flush();
}

void TAuditDataProjectPlanForm::BuildRibbon(Ribbon& ribbon)
{
    // The tab below refers to this context by its name, so the two spellings must agree.
    ribbon.addContext({"rcProjectPlan", tr("Project plan"), QColor(Qt::darkCyan)});
    ribbon.addTab(
        {"rtProjectPlan",
         tr("Project plan"),
         {{"dxbPlan",
           tr("Plan"),
           {ribbon::large(acPrint), RibbonItem(acUpdatePermissions).withSubMenu({&acUpdateSelected, &acUpdateAll}),
            acAutoEdit, acResetPlan}},
          {"dxbTasks", tr("Tasks"), {ribbon::large(acAdd), acEdit, acDelete, acDetails}}},
         "rcProjectPlan"});
}

// Whether this is a reset is fixed when the dialog is made; it decides if Create asks about the
// old tasks and if the server is told to clear the old plan.
TAuditDataProjectPlanCreatePlanForm::TAuditDataProjectPlanCreatePlanForm(IAuditDataMethod& engagement, bool reset)
    : TTemplateDBSDILayoutControlForm(
          {.Caption = tr("Create plan"), .Icon = "plan", .HelpContext = 201126, .Size = {90, 36}}),
      acCreate(this, "acCreate", tr("Create"), "save", [this] { Create(); }),
      FEngagement(engagement),
      FReset(reset)
{
    // Saving a row runs the function below in place of update SQL. The server's flag is the
    // reverse of the tick: a ticked task, 1, sends SKIP 0, and an unticked one, 0, sends SKIP 1.
    qryTasks.define({.select = kTemplate,
                     .key = {"TASK_ID"},
                     .write =
                         [this](const Change& change) {
                             // The grid only updates rows, so an insert or a delete has nothing to
                             // send.
                             if (change.kind != ChangeKind::Update)
                                 return;
                             // Which tasks are left out lives in this dialog's transaction only.
                             IBTransaction.execute(kSkip, {{"AUDIT_ID", FEngagement.AuditID()},
                                                           {"TASK_ID", change.row["TASK_ID"]},
                                                           {"SKIP", change.row["TASK_ENABLED"].toInt() == 1 ? 0 : 1}});
                         }},
                    {Field{"TASK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                     Field{"PARENT_TASK_ID", FieldType::BigInt}.hidden(), Field{"TASK_TITLE", tr("Task")}.readOnly(),
                     Field{"TASK_DESCRIPTION", tr("Description")}.readOnly(),
                     Field{"TASK_NO", tr("№"), FieldType::Integer}.readOnly(),
                     Field{"TASK_ENABLED", tr("Create task"), FieldType::Integer}.boolean()});
    // The greying of tasks in the grid climbs these links through parentOf.
    qryTasks.setTree("TASK_ID", "PARENT_TASK_ID");
    // Posts as soon as the tick changes, so the server knows the choice at once and not only when
    // the user leaves the row.
    qryTasks.afterSet.add([this](const Field& field) {
        if (field.name() == "TASK_ENABLED")
            qryTasks.post();
    });
}

void TAuditDataProjectPlanCreatePlanForm::BeforeOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::BeforeOpenDatasets();
    // The select needs its engagement before the data sets are opened.
    qryTasks.setParam("AUDIT_ID", FEngagement.AuditID());
}

void TAuditDataProjectPlanCreatePlanForm::Create()
{
    // A tick not yet posted would be unknown to the server, which would then make the plan without
    // regard to it.
    if (qryTasks.isEditing())
        qryTasks.post();
    // Stays 0 for a first plan, where there is no old plan to ask about.
    int deleteTasks = 0;
    if (FReset) {
        // Cancel leaves before the plan is touched, with the dialog still open and its ticks kept.
        const Answer answer = ask(tr("Delete all linked tasks from the old plan?"));
        if (answer == Answer::Cancel)
            return;
        // A first plan sends CLEAR_OLD 0 and DELETE_TASKS 0; a reset sends 1 and 1 after Yes, or 1
        // and 0 after No.
        deleteTasks = answer == Answer::Yes ? 1 : 0;
    }
    // Must run in the transaction that took the skip calls, because the choice of tasks is known
    // only there.
    try {
        IBTransaction.execute(
            kCreate,
            {{"AUDIT_ID", FEngagement.AuditID()}, {"CLEAR_OLD", FReset ? 1 : 0}, {"DELETE_TASKS", deleteTasks}});
    } catch (const DatabaseError& error) {
        // The server names the template's task whose dates stop the plan, after the exception's own key.
        if (error.exceptionKey() != "PlanTaskDueBeforeStart")
            throw;
        // Arguments count from 0, so the task's title is the third. SaveAndClose is not reached,
        // and the user can untick the named task and try again. Any other database error passes on
        // unchanged.
        throw Error(tr("The task \"%1\" of the plan's template is due before it starts on this engagement's dates. "
                       "Change its dates in the template, or leave it out of the plan.")
                        .arg(error.arguments().value(2)));
    }
    // Reached only when the server has made the plan; the ticks and the new plan share the
    // dialog's transaction.
    SaveAndClose();
}

Layout TAuditDataProjectPlanCreatePlanForm::BuildLayout()
{
    return Column{
        Splitter{Grid{"grTasks", qryTasks}
                     .columns({GridColumn{"TASK_TITLE"}.stretch(), GridColumn{"TASK_ENABLED"}.width(8).title(tr("[ ]")),
                               GridColumn{"TASK_NO"}.width(40)})
                     .updateOnly()
                     .expanded()
                     // A task left out leaves out everything below it.
                     .style([this](const GridCell& cell, CellStyle& style) {
                         // Starts at the row itself and climbs to the top, greying it if any task
                         // on the way is unticked: a ticked subtask under an unticked parent shows
                         // grey. Only the look changes; the subtask keeps its own tick, which
                         // counts again once the parent is ticked.
                         for (Row row = cell.row; row.id() != kNoRow; row = qryTasks.parentOf(row.id()))
                             if (row["TASK_ENABLED"].toInt() != 1)
                                 style.greyed = true;
                     }),
                 Input{"TASK_DESCRIPTION"}.memo().readOnly().captionAbove().of(qryTasks)}
            .vertical()
            .stretch(1),
        Buttons{Stretch{}, Button{acCreate}.primary(), acCancel}};
}

} // namespace quenley
