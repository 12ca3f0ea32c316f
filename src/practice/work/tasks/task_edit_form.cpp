/*
 * Runs the modal dialog that creates or changes a task and answers with the key of what was saved.
 * The static openers build a data module for a new or an existing task, put a form on it and hand
 * over to RunModal. The form edits the data module's task record; DoSaveData stores it first and
 * may then send mail. The key comes back through the data module, not through the form.
 */
#include "practice/work/tasks/task_edit_form.h"

#include "core/database/db_connection.h"
#include "core/modules/messaging.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "services/messaging/messaging_options.h"
#include "services/messaging/messaging_service.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

// Takes the data module as a parameter because the caption is needed for the base class, which is
// initialised before the member DM is bound.
QString CaptionOf(const TTasksEditDM& dm)
{
    return dm.EditType() == tetNew ? TTasksEditForm::tr("New task") : TTasksEditForm::tr("Edit task");
}

} // namespace

TTasksEditForm::TTasksEditForm(TTasksEditDM& dm, bool fixedContractor)
    : TTemplatePDBSDILayoutControlForm({.Caption = CaptionOf(dm), .Icon = "task", .HelpContext = 701011}),
      DM(dm),
      FFixedContractor(fixedContractor)
{
    UseDataModule(DM);
    if (HasModule<IVelMessaging>())
        AuditApp->Get<IVelMessaging>().CreateDefaultSystemMenu(*this, "PM_TASKS",
                                                               [this] { return DM.GetMessagingDataList(); });
}

std::optional<qint64> TTasksEditForm::NewTask(TTaskType type)
{
    // Declared before the form and so destroyed after it, since the form keeps a reference to it;
    // the other openers do the same.
    TTasksEditDM dm(tetNew, type);
    return TInstance<TTasksEditForm>(dm, false).RunModal();
}

std::optional<qint64> TTasksEditForm::NewTaskForContractor(qint64 contractorID, TTaskType type)
{
    TTasksEditDM dm(tetNew, type, {}, contractorID);
    return TInstance<TTasksEditForm>(dm, true).RunModal();
}

bool TTasksEditForm::EditTask(qint64 taskID)
{
    TTasksEditDM dm(tetEdit, ttTask, taskID);
    return TInstance<TTasksEditForm>(dm, false).RunModal().has_value();
}

std::optional<qint64> TTasksEditForm::RunModal()
{
    // The key is read after the dialog has closed, since a new task gets one by being saved.
    if (ShowModal() != mrOk || DM.TaskID().isNull())
        return std::nullopt;
    return DM.TaskID().toInt64();
}

void TTasksEditForm::DoSaveData()
{
    TTemplatePDBSDILayoutControlForm::DoSaveData();
    // The task is stored by now: a message that cannot go is the messaging's to report, and the task stays. An offline
    // copy sends no mail, and its return brings the task back without one.
    if (HasModule<IVelMessaging>() && !VelServices->GetDBConnection().IsOffline() &&
        VelMessaging().Options().GetOption("Events.Tasks"))
        DM.SendNotification();
}

Layout TTasksEditForm::BuildLayout()
{
    // A fixed client is not offered for change, so the subcontractor moves to a row of its own;
    // otherwise the two share a row. The empty Column fills the place of the row not used.
    Layout client = FFixedContractor ? Layout(Column{}) : Layout(Across{"CONTRACTOR_ID", "SUBCONTRACTOR_ID"});
    Layout subcontractor = FFixedContractor ? Layout("SUBCONTRACTOR_ID") : Layout(Column{});
    return Column{Across{Input{"TASK_TITLE"}.stretch(3), "TASK_PRIORITY"},
                  Across{"TASK_STATUS", "START_DATE", "DUE_DATE", "TASK_DURATION"},
                  Across{"ASSIGNEE_ID", "OFFICE_ID", "DEPARTMENT_ID"},
                  client,
                  subcontractor,
                  Input{"TASK_DESCRIPTION"}.memo(),
                  ExtraItems(),
                  Across{Input{"CREATOR_NAME"}.readOnly(), Input{"COMPLETED_BY_NAME"}.readOnly()},
                  Across{"TASK_VISIBILITY", "VISIBLE_FOR_CLIENT"},
                  SaveCancelButtons()}
        .of(DM.fbqTask);
}

} // namespace quenley
