#pragma once

#include "engagement/plan/task_documents.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

#include <QCoreApplication>

namespace quenley {

class IAuditDataMethod;
class TReportDatasetList;

/// The engagement's plan: its tasks as a tree, written through the server's view as each is posted and committed at
/// once, the team to choose assignees and reviewers from, and the documents of the current task.
class TAuditDataProjectPlanDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataProjectPlanDM)

public:
    explicit TAuditDataProjectPlanDM(IAuditDataMethod& engagement);
    ~TAuditDataProjectPlanDM();

    void OpenDataSets();
    void CloseDataSets();
    bool IsOpen() const { return fbqProjectPlan.isOpen(); }
    IAuditDataMethod& Method() const { return FMethod; }
    /// The current task; -1 for none.
    qint64 CurrentTask() const;
    /// Whether the current task is a colleague's private one, whose place in the plan shows but not what it says.
    bool CurrentTaskWithheld() const;
    void AddDatasetsToReport(TReportDatasetList& list);

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet fbqEmployees;
    DataSet fbqProjectPlan;
    TAuditDataGridProjectPlanTaskDocumentsDM DMDocuments;

private:
    /// The task's key for the tree's order, and its depth below the plan's top.
    std::pair<QString, int> TreePlace(const Row& task) const;
    /// The hours of the task with the work below it: a task's hours are those of its subtasks too, so they are its
    /// own or, where they are fewer, its subtasks' together.
    qint64 TreeHours(const Row& task, int depth = 0) const;

    IAuditDataMethod& FMethod;
};

} // namespace quenley
