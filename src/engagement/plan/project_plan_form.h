#pragma once

#include "engagement/files/attachments_frame.h"
#include "engagement/plan/project_plan.h"
#include "engagement/plan/task_documents.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

/// "Project plan": the plan's tasks as a tree, with the current task's description, documents and files. With "Auto
/// edit" the tree is edited in place and each task is stored as it is left; the server refuses what the user may not
/// change, and the row then keeps what he typed.
class TAuditDataProjectPlanForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataProjectPlanForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TAuditDataProjectPlanForm(TAuditDataProjectPlan& owner);
    ~TAuditDataProjectPlanForm() override;

    /// A new task typed into the tree, which takes these papers and sections once it is stored.
    void AppendTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs);

    TAuditDataProjectPlanDM& DM;
    DataGrid dgTasks{"dgTasks"};
    TInstance<TAuditDataGridProjectPlanTaskDocumentsFrame> fraDocuments;
    TInstance<TAuditDataAttachmentsFrameTemplate> fraFiles;
    Action acAdd, acEdit, acDelete, acDetails, acPrint, acUpdatePermissions, acUpdateSelected, acUpdateAll, acAutoEdit,
        acResetPlan;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;

private:
    /// Reads the tasks again and goes to `task`, or to the one that was current.
    void Reopen(const Value& task = {});
    std::vector<qint64> SelectedTasks() const;
    /// Whether the current user leads or manages the team, whom the server lets write the plan.
    bool MayWritePlan() const;
    /// Whether the current user made or does the task of these creator and assignee, whom the server lets change it.
    static bool OwnsTask(const Value& creator, const Value& assignee);

    TAuditDataProjectPlan& FOwner;
    bool FAutoEdit = false;
    std::vector<qint64> FPendingItems, FPendingSteps;
};

/// "Create plan": the template's tasks, each to be made or left out with its subtree, and with a reset the question
/// what becomes of the tasks made before.
class TAuditDataProjectPlanCreatePlanForm : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataProjectPlanCreatePlanForm)

public:
    TAuditDataProjectPlanCreatePlanForm(IAuditDataMethod& engagement, bool reset);

    DataSet& qryTasks = AddDataSet();
    Action acCreate;

protected:
    Layout BuildLayout() override;
    void BeforeOpenDatasets() override;

private:
    void Create();

    IAuditDataMethod& FEngagement;
    bool FReset;
};

} // namespace quenley
