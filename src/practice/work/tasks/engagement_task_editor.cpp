#include "practice/work/tasks/engagement_task_editor.h"

#include "core/database/db_connection.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_parts.h"
#include "core/services/vel_services.h"

namespace quenley {
namespace {

enum TGrantPermissions : int { gpWithoutChange, gpSelectedItems, gpItemsAndSubitems };

IAuditDataMethod* EngagementOf(IAuditDataProjectPlan& plan)
{
    return plan.Engagement();
}

} // namespace

TAuditTasksEditDM::TAuditTasksEditDM(qint64 auditID, TTaskEditType editType, const Value& taskID,
                                     const Value& contractorID)
    : TTasksEditDM(editType, ttTask, taskID, contractorID), FAuditID(auditID)
{
    ListEmployees(auditID);
}

TAuditTasksEditForm::TAuditTasksEditForm(IAuditDataProjectPlan& plan, TAuditTasksEditDM& dm, bool fixedContractor)
    : TTasksEditForm(dm, fixedContractor),
      cbGrantPermissions("cbGrantPermissions", tr("Grant permissions"),
                         {tr("Without change"), tr("Selected items"), tr("Items and subitems")}),
      FProjectPlan(plan)
{
    cbGrantPermissions.setToolTip(tr("Grant permissions on selected items to Assignee and Reviewer"));
    cbGrantPermissions.setValue(int(gpWithoutChange));
    cbAddToPlan.setValue(false);
}

std::optional<qint64> TAuditTasksEditForm::NewPlanTask(IAuditDataProjectPlan& plan, const std::vector<qint64>& itemIDs,
                                                       const std::vector<qint64>& stepIDs, bool addToPlan)
{
    IAuditDataMethod* engagement = EngagementOf(plan);
    if (!engagement)
        return std::nullopt;
    const qint64 client = engagement->ContractorID();
    TAuditTasksEditDM dm(engagement->AuditID(), tetNew, {}, client > 0 ? Value(client) : Value());
    TInstance<TAuditTasksEditForm> form(plan, dm, client > 0);
    form.cbAddToPlan.setValue(addToPlan);
    // Of the tasks an offline copy makes only the plan's come back, so there a new task goes into the plan, and one
    // who may not place it there makes none: outside the plan it would stay on the laptop without a word.
    if (const IVelDBConnection& connection = VelServices->GetDBConnection(); connection.IsOffline()) {
        if (!form.MayPlan())
            connection.PreventOfflineFunctionality();
        form.cbAddToPlan.setValue(true);
        form.cbAddToPlan.setEnabled(false);
    }
    return form.NewTask(itemIDs, stepIDs);
}

bool TAuditTasksEditForm::EditPlanTask(IAuditDataProjectPlan& plan, qint64 taskID)
{
    IAuditDataMethod* engagement = EngagementOf(plan);
    if (!engagement)
        return false;
    TAuditTasksEditDM dm(engagement->AuditID(), tetEdit, taskID);
    return TInstance<TAuditTasksEditForm>(plan, dm, false).RunModal().has_value();
}

// Placing a task in the plan is the team leader's or the manager's, any member's of a small team or the database
// administrator's, as the server judges it; the partner, who may grant the plan's rights, may not, so he is not offered
// it: the task would be saved and then refused its place in the plan.
bool TAuditTasksEditForm::MayPlan() const
{
    return FProjectPlan.Engagement() && DM.EditType() == tetNew && FProjectPlan.MayCreatePlan();
}

std::optional<qint64> TAuditTasksEditForm::NewTask(const std::vector<qint64>& itemIDs,
                                                   const std::vector<qint64>& stepIDs)
{
    const std::optional<qint64> task = RunModal();
    if (!task)
        return std::nullopt;
    // The task is committed by now; each of the plan's steps commits on its own.
    FProjectPlan.AddLinkToTask(*task, itemIDs, stepIDs);
    if (MayPlan() && cbAddToPlan.value().toBool()) {
        FProjectPlan.AddTaskToPlan(*task, itemIDs, stepIDs);
        // Both choices give the task's assignee and reviewer their rights down its papers and sections.
        if (cbGrantPermissions.value().toInt() != gpWithoutChange && MayPlan())
            FProjectPlan.UpdateTaskACL({*task});
    }
    return task;
}

Layout TAuditTasksEditForm::ExtraItems()
{
    return Across{Item{cbAddToPlan}.visibleWhen([this] { return MayPlan(); }),
                  Item{cbGrantPermissions}.visibleWhen([this] { return MayPlan() && cbAddToPlan.value().toBool(); }),
                  Stretch{}};
}

} // namespace quenley
