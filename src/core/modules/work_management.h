#pragma once

#include "core/modules/audit_app.h"
#include "core/types/task_types.h"
#include "platform/data/value.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace quenley {

class IAuditDataProjectPlan;
struct Choice;

/// Tasks, issues and requests with their activities. Every operation that changes a task refuses an offline copy
/// first; the server judges the rest.
class ITasks : public IModule
{
public:
    /// The editor of a new task or issue; the key of the saved one, nothing when the user cancelled.
    virtual std::optional<qint64> NewTask() = 0;
    virtual std::optional<qint64> NewIssue() = 0;
    /// The same for a client that the editor does not let the user change.
    virtual std::optional<qint64> NewTaskForContractor(qint64 contractorID) = 0;
    virtual std::optional<qint64> NewIssueForContractor(qint64 contractorID) = 0;
    /// Raises an error when the user may not change the task; true when he saved it.
    virtual bool EditTask(qint64 taskID) = 0;
    /// Each in its own committed transaction; several go together or not at all.
    virtual bool DeleteTask(qint64 taskID) = 0;
    virtual bool DeleteTasks(const std::vector<qint64>& taskIDs) = 0;

    /// The task view that the user's permissions give him, for his tasks and for the engagement-aware lists; the
    /// view of the public tasks.
    virtual QString UserTasksView() = 0;
    /// The task view through which the user's changes go: the first that his permissions give him at write level, or
    /// the view of his own tasks. It may show fewer tasks than the one he reads.
    virtual QString UserTasksViewToWrite() = 0;
    virtual QString PublicTasksView() = 0;
    virtual QString EngagementTasksView() = 0;
    /// Raises "You cannot change another user's task" when neither of the two views shows the task.
    virtual void CheckCanEditTask(qint64 taskID) = 0;
    /// Whether the user's permissions let him write through the task view they give him, where the task editor
    /// stores what he changes; at read level the server refuses the save.
    virtual bool MayWriteTasks() = 0;

    /// The status and the assignee, through the user's views, so that the server stamps and records the change.
    virtual void UpdateTaskStatus(qint64 taskID, TTaskStatus status) = 0;
    virtual void AssignTaskTo(qint64 taskID, qint64 employeeID) = 0;

    virtual void EditTasks() = 0;
    virtual void EditTaskActivityObjectives() = 0;
    /// Whether the task's details window is there to open.
    virtual bool HasTaskDetails() const = 0;
    virtual void TaskDetails(qint64 taskID) = 0;

    /// The activity window, once the activities are there (see ITaskActivities).
    virtual std::optional<qint64> NewActivity(qint64 taskID) = 0;
    virtual bool EditActivity(qint64 activityID) = 0;
    virtual void ActivityDetails(qint64 activityID) = 0;
    /// The kind code of an activity, empty when there is none of that key.
    virtual QString GetActivityType(qint64 activityID) = 0;

    /// The address book of the task's client: true with the chosen contact's e-mail (or phone) and name; false, and the
    /// texts unchanged, when the user cancelled.
    virtual bool SelectEmailFromAddressBook(qint64 taskID, QString& email, QString& name) = 0;
    virtual bool SelectPhoneFromAddressBook(qint64 taskID, QString& phone, QString& name) = 0;

    // The engagement's tasks, which the project plan opens. Once a task is saved it links the task to the papers and
    // sections through the plan, places it in the plan when that is asked, and grants access as chosen.

    /// A new task of the engagement with these papers and sections; its ID, or -1 when nothing was saved.
    virtual qint64 NewEngagementTask(IAuditDataProjectPlan& plan, const std::vector<qint64>& itemIDs,
                                     const std::vector<qint64>& stepIDs, bool addToPlan) = 0;
    /// Raises an error when the current user may not edit the task; true when it was saved.
    virtual bool EditEngagementTask(IAuditDataProjectPlan& plan, qint64 taskID) = 0;
};

/// The window of one task with its data, links, attachments, activities and status commands.
class ITaskDetails : public IModule
{
public:
    virtual void ShowTaskDetails(qint64 taskID) = 0;
};

/// The activities of tasks, of the kinds that are registered.
class ITaskActivities : public IModule
{
public:
    /// The key of the new activity, nothing when the user cancelled.
    virtual std::optional<qint64> NewActivity(qint64 taskID) = 0;
    virtual bool EditActivity(qint64 activityID) = 0;
    virtual void ActivityDetails(qint64 activityID) = 0;
    /// Code and caption of each registered kind, in the registry's order.
    virtual std::vector<Choice> ActivityKinds() = 0;
};

/// Meetings and other events.
class IEvents : public IModule
{
public:
    virtual void EditEvents() = 0;
};

/// Rooms, vehicles and whatever else can be booked.
class IPMResources : public IModule
{
public:
    virtual void Show() = 0;
    /// All of them or, after an error, none. A null group is no group.
    virtual void MoveResourcesToGroup(const Value& groupID, const QList<qint64>& resourceIDs) = 0;
};

/// Where a workflow template may be started.
enum TWorkflowAvailableInModule : int { wfmContractors, wfmEngagements, wfmOrders };

/// The templates from which tasks are generated.
class IPMWorkflows : public IModule
{
public:
    virtual void Show() = 0;
    /// The template's editor, modal; true when it was saved.
    virtual bool EditWorkflow(qint64 workflowID) = 0;
    /// Asks for the copy's name, offering `proposedName`: the copy's key, or null when the user cancels.
    virtual Value CopyWorkflow(qint64 workflowID, const QString& proposedName) = 0;
    /// All of them or, after an error, none. A null group is no group.
    virtual void MoveWorkflowsToGroup(const Value& groupID, const QList<qint64>& workflowIDs) = 0;
    /// Lets the user choose one of the templates that the module offers: its key, or nothing when he cancels.
    virtual std::optional<qint64> SelectWorkflow(TWorkflowAvailableInModule module) = 0;
    /// Asks for a template and a title, and makes a set of tasks from it for each value (a client's key for the
    /// clients), all in one transaction: the root task of each, in the order of the values, or nulls when the user
    /// cancels or the module makes none.
    virtual QList<Value> CreateWorkflows(TWorkflowAvailableInModule module, const QList<qint64>& values) = 0;
    /// The same for one value; opens the new root task.
    virtual Value CreateWorkflow(TWorkflowAvailableInModule module, qint64 value) = 0;
};

} // namespace quenley
