#pragma once

#include "core/types/task_types.h"
#include "platform/data/value.h"

#include <QString>

namespace quenley {

/// The task views that a user's permissions give him, in the order the permissions are asked.
struct TTaskViewNames
{
    const char* Permission;
    const char* Tasks;
    const char* EngagementTasks;
};

/// "VIEW_USER_TASKS_A" for "PMTasksAll", and so on; the first whose permission the user holds above none, else the
/// views of his own tasks.
const TTaskViewNames& TaskViewsOfUser();

/// The views through which the user writes tasks: the first whose permission he holds at write level, else the views
/// of his own tasks. A wider view that he may only read shows him tasks to read, while the changes of his own go
/// through the view that his write level grants.
const TTaskViewNames& TaskViewsToWrite();

/// The view in which the current user may change the task: his rights view to write, else that of the public tasks when
/// he holds "PMTasks" at write.
/// Raises "You cannot change another user's task" when neither shows it.
QString TaskViewToChange(qint64 taskID);

/// Whether the user may make and change tasks: the permission of the view he writes them through (TaskViewsToWrite) at
/// write. The server refuses every change, status and assignment of a task to a reader, so that the windows offer him
/// none of these commands.
bool MayChangeTasks();
/// Whether the user may delete tasks and write their activities: "PMTasks" at write, which the deletion and the
/// activities are granted by whatever view he writes the tasks through; one who holds only a wider view at write
/// changes tasks but is refused these.
bool MayDeleteTasks();
bool MayWriteTaskActivities();

/// Whether a list offers to edit a task as its row shows it: a task of an engagement's plan (`planAudit`, null for a
/// task of no plan) takes a change only from whoever created it or does it, whatever view writes it, and from the
/// database's administrator; what else the plan asks, the server answers when the editor is asked for.
bool MayOfferTaskEdit(const Value& planAudit, const Value& creator, const Value& assignee);

/// Tasks, issues and requests: the module object, the client action "New task", the settings and the server's
/// messages.
void RegisterTasks();

} // namespace quenley
