#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// A list of a client's tasks in the client windows, with the task module's commands. A task is the client's when the
/// client is its own or the client of the engagement under whose plan it stands.
class TCRMContractorsFrameDetailsTaskList : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsTaskList)

    Transaction FRead;

public:
    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    /// Reads the list again, keeping the focused task where it still is.
    void RefreshData();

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
    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    Value FocusedID() const;
    void New();
    void Edit();
    void Delete();
    void RefreshLocating(const Value& taskID);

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
class TAuditCRMContractorsFrameDetailsTaskActivities : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsTaskActivities)

    Transaction FRead;

public:
    TAuditCRMContractorsFrameDetailsTaskActivities();

    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    /// Reads the list again, keeping the focused activity.
    void RefreshData();

    DataSet fbqTaskActivities;
    DataGrid tvActivities{"tvActivities"};

    Action acActivityEdit;
    Action acActivityDetails;
    Action acTaskDetails;
    Action acActivityDefaultAction;
    Action acRefresh;

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    Value Focused(const char* field) const;
    /// A task's column opens the task, any other the activity.
    void Activate();
};

} // namespace quenley
