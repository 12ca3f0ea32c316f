#pragma once

#include "platform/widgets/editors/choice_editors.h"
#include "practice/work/tasks/task_edit_form.h"

namespace quenley {

class IAuditDataProjectPlan;

/// An engagement's task as its editor has it: the assignee is chosen among the engagement's team.
class TAuditTasksEditDM : public TTasksEditDM
{
public:
    TAuditTasksEditDM(qint64 auditID, TTaskEditType editType, const Value& taskID = {}, const Value& contractorID = {});

    qint64 AuditID() const { return FAuditID; }

private:
    qint64 FAuditID;
};

/// The task editor of a project plan. A new task is linked at once to the papers and sections it was made for and,
/// when "Add to plan" is ticked, joins the plan and may give its assignee and reviewer rights on them. Only the
/// engagement's team leader, manager or partner, or any member of a small team, is offered that.
class TAuditTasksEditForm : public TTasksEditForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTasksEditForm)

public:
    TAuditTasksEditForm(IAuditDataProjectPlan& plan, TAuditTasksEditDM& dm, bool fixedContractor);

    /// What the project plan calls: the new task's key, nothing when cancelled.
    static std::optional<qint64> NewPlanTask(IAuditDataProjectPlan& plan, const std::vector<qint64>& itemIDs,
                                             const std::vector<qint64>& stepIDs, bool addToPlan);
    /// True when the user saved.
    static bool EditPlanTask(IAuditDataProjectPlan& plan, qint64 taskID);

    /// Shows the dialog for a new task and then links and plans it.
    std::optional<qint64> NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs);

    /// Whether the user may place the task in the plan.
    bool MayPlan() const;

    CheckEditor cbAddToPlan{"cbAddToPlan", tr("Add to plan")};
    ComboEditor cbGrantPermissions;

protected:
    Layout ExtraItems() override;

private:
    IAuditDataProjectPlan& FProjectPlan;
};

} // namespace quenley
