#pragma once

#include "core/types/task_types.h"
#include "ui/templates/data/data_modules.h"

#include <memory>

namespace quenley {

class TMustacheObjectList;

/// One task as its editor loads and saves it, with the lists it chooses from. A new task is open, of no priority and
/// for the fixed client when there is one. It is written through the view in which the user may change it, whose
/// triggers stamp its creator and completion.
class TTasksEditDM : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TTasksEditDM)

public:
    /// A new task, or with `taskID` the task to change. With a fixed client the task is that client's.
    TTasksEditDM(TTaskEditType editType, TTaskType taskType, const Value& taskID = {}, const Value& contractorID = {});
    ~TTasksEditDM() override;

    TTaskEditType EditType() const { return FEditType; }
    TTaskType TaskType() const { return FTaskType; }
    /// After a save, the key of the task saved.
    Value TaskID() const { return FTaskID; }
    const Value& ContractorID() const { return FContractorID; }

    /// The objects that a message about the task fills its placeholders from: "Task", "Client", "Creator" and
    /// "Assignee", besides "User".
    std::unique_ptr<TMustacheObjectList> GetMessagingDataList();
    /// Tells the assignee and the creator, but for the user himself, of the new or changed task, unless it is
    /// planned. Nothing goes without an address or a template.
    void SendNotification();

    DataSet& fbqEmployees = AddDataSet();
    DataSet& fbqContractors = AddDataSet();
    DataSet& fbqSubcontractors = AddDataSet();
    DataSet& fbqOffices = AddDataSet();
    DataSet& fbqDepartments = AddDataSet();
    DataSet& fbqTask = AddDataSet();

protected:
    void DoLoadData() override;
    void DoSaveData() override;

    /// The team of an engagement, in place of all employees.
    void ListEmployees(const Value& auditID);

private:
    TTaskEditType FEditType;
    TTaskType FTaskType;
    Value FTaskID;
    Value FContractorID;
    QString FView;
};

} // namespace quenley
