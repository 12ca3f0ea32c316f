#pragma once

#include "engagement/files/attachments_dm.h"
#include "ui/templates/data/data_modules.h"

namespace quenley {

/// One workflow template as its editor loads and saves it: the template, its modules, departments, events and custom
/// actions, and the tree of its tasks with every option of a task. Everything is written in one transaction as the
/// rows are posted, and committed by the save or rolled back when the editor is cancelled, so nobody else sees a
/// half-edited template.
class TPMWorkflowsEditDM : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TPMWorkflowsEditDM)

public:
    explicit TPMWorkflowsEditDM(qint64 workflowID);

    qint64 WorkflowID() const { return FWorkflowID; }
    /// The number for a new task: one above the highest of the template.
    int NextTaskNo() const;
    /// Whether `task` may be moved below `target`: never below itself, one of its own or its parent, and never the
    /// first top-level task.
    bool CanMoveTask(const Row& task, const Row& target) const;
    /// Makes the task the last child of `target`.
    void MoveTask(const Row& task, const Row& target);
    /// Posts the focused task if it is being inserted, so that its options can refer to it.
    void PostTask();
    /// Fills the focused task's custom status names with the usual ones.
    void AddDefaultStatuses();
    /// Adds the products that the task does not list yet.
    void AddProducts(const QList<qint64>& productIDs);

    DataSet& fbqEmployees = AddDataSet();
    DataSet& fbqDepartmentList = AddDataSet();
    DataSet& fbqOffices = AddDataSet();
    DataSet& fbqClients = AddDataSet();
    DataSet& fbqProducts = AddDataSet();
    DataSet& fbqCharacteristicItems = AddDataSet();
    DataSet& fbqCharacteristicGroups = AddDataSet();
    DataSet& fbqTaskProcedures = AddDataSet();
    DataSet& fbqAllProcedures = AddDataSet();
    DataSet& fbqActionCatalogue = AddDataSet();

    DataSet& fbqWorkflow = AddDataSet();
    DataSet& fbqModules = AddDataSet();
    DataSet& fbqDepartments = AddDataSet();
    DataSet& fbqWorkflowEvents = AddDataSet();
    DataSet& fbqWorkflowActions = AddDataSet();
    DataSet& fbqTasks = AddDataSet();
    DataSet& fbqTaskEvents = AddDataSet();
    DataSet& fbqTaskActions = AddDataSet();
    DataSet& fbqStatuses = AddDataSet();
    DataSet& fbqOrder = AddDataSet();
    DataSet& fbqTaskProducts = AddDataSet();
    DataSet& fbqCharacteristics = AddDataSet();
    DataSet& fbqCharacteristicFilters = AddDataSet();
    DataSet& fbqTags = AddDataSet();
    /// The files of the focused task, in the editor's transaction: what Cancel discards leaves nothing behind.
    TAuditDataAttachmentsTemplateDM Attachments;

protected:
    void DoLoadData() override;
    void DoSaveData() override;
    void DoUnloadData() override;

private:
    /// The focused task is the folder of its files, once it is stored.
    void FollowTask();

    qint64 FWorkflowID;
    bool FPostingNewTask = false;
};

} // namespace quenley
