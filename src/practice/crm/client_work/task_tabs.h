#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "practice/crm/client_work/query_tab.h"

namespace quenley {

/// A list of a client's tasks in the client windows, with the task module's commands. A task is the client's when the
/// client is its own or the client of the engagement under whose plan it stands.
class TCRMContractorsFrameDetailsTaskList : public TCRMContractorsFrameDetailsQuery
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsTaskList)

public:
    void AddMessagingDataLists(TMustacheObjectList& objects) override;

    DataSet fbqTasks;
    DataGrid tvTasks{"tvTasks"};

    Action acNewTask;
    Action acEditTask;
    Action acTaskDetails;
    Action acDeleteTask;
    Action acRefresh;

protected:
    enum class TKind { Visible, All, Issues };

    explicit TCRMContractorsFrameDetailsTaskList(TKind kind);

    Layout BuildLayout() override;
    bool MayRead() const override;

private:
    Value FocusedID() const;
    void New();
    void Edit();
    void Delete();

    const TKind FKind;
};

/// "Visible tasks": the client's tasks in which the user takes part.
class TAuditCRMContractorsFrameDetailsUserTasks : public TCRMContractorsFrameDetailsTaskList
{
public:
    TAuditCRMContractorsFrameDetailsUserTasks() : TCRMContractorsFrameDetailsTaskList(TKind::Visible) {}
};

/// "Tasks": all the client's tasks and issues but the private ones of others.
class TAuditCRMContractorsFrameDetailsAllTasks : public TCRMContractorsFrameDetailsTaskList
{
public:
    TAuditCRMContractorsFrameDetailsAllTasks() : TCRMContractorsFrameDetailsTaskList(TKind::All) {}
};

/// "Issues": the client's issues.
class TAuditCRMContractorsFrameDetailsIssues : public TCRMContractorsFrameDetailsTaskList
{
public:
    TAuditCRMContractorsFrameDetailsIssues() : TCRMContractorsFrameDetailsTaskList(TKind::Issues) {}
};

/// "Task activities": what was done on the client's tasks, the active ones first, newest first.
class TAuditCRMContractorsFrameDetailsTaskActivities : public TCRMContractorsFrameDetailsQuery
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsTaskActivities)

public:
    TAuditCRMContractorsFrameDetailsTaskActivities();

    void AddMessagingDataLists(TMustacheObjectList& objects) override;

    DataSet fbqTaskActivities;
    DataGrid tvActivities{"tvActivities"};

    Action acActivityEdit;
    Action acActivityDetails;
    Action acTaskDetails;
    Action acActivityDefaultAction;
    Action acRefresh;

protected:
    Layout BuildLayout() override;
    bool MayRead() const override;

private:
    Value Focused(const char* field) const;
    /// A task's column opens the task, any other the activity.
    void Activate();
};

} // namespace quenley
