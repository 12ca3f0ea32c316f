#pragma once

#include "core/modules/audit_app.h"
#include "platform/data/value.h"

#include <QList>

#include <optional>
#include <vector>

namespace quenley {

class IAuditDataProjectPlan;

/// Tasks and their activities.
class ITasks : public IModule
{
public:
    virtual void EditTasks() = 0;
    virtual void EditTaskActivityObjectives() = 0;

    // The editor of an engagement's tasks, which the project plan opens. Once a task is saved it links the task to the
    // papers and sections through the plan, places it in the plan when that is asked, and grants access as chosen.

    /// A new task of the engagement with these papers and sections; its ID, or -1 when nothing was saved.
    virtual qint64 NewEngagementTask(IAuditDataProjectPlan& plan, const std::vector<qint64>& itemIDs,
                                     const std::vector<qint64>& stepIDs, bool addToPlan) = 0;
    /// Raises an error when the current user may not edit the task; true when it was saved.
    virtual bool EditEngagementTask(IAuditDataProjectPlan& plan, qint64 taskID) = 0;
    virtual void TaskDetails(qint64 taskID) = 0;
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
};

} // namespace quenley
