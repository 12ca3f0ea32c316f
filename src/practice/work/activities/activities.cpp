#include "practice/work/activities/activities.h"

#include "core/database/db_connection.h"
#include "core/modules/work_management.h"
#include "core/services/vel_services.h"
#include "platform/widgets/messages.h"
#include "practice/work/activities/activity_edit_form.h"
#include "practice/work/activities/activity_kinds.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/task_tiles/task_tiles.h"

namespace quenley {
namespace {

class TTaskActivities : public ITaskActivities
{
public:
    // No return carries a task's activities back, so an offline copy takes none; reading one there stays open.
    std::optional<qint64> NewActivity(qint64 taskID) override
    {
        VelServices->GetDBConnection().PreventOfflineFunctionality();
        TInstance<TPMTasksActivityEditForm> form(taskID, Value(), false);
        if (form.ShowModal() != mrOk || form.ActivityID().isNull())
            return std::nullopt;
        return form.ActivityID().toInt64();
    }

    bool EditActivity(qint64 activityID) override
    {
        VelServices->GetDBConnection().PreventOfflineFunctionality();
        return TInstance<TPMTasksActivityEditForm>(-1, Value(activityID), false).ShowModal() == mrOk;
    }

    void ActivityDetails(qint64 activityID) override
    {
        TInstance<TPMTasksActivityEditForm>(-1, Value(activityID), true).ShowModal();
    }

    std::vector<Choice> ActivityKinds() override { return TTaskActivityFactory::Choices(); }
};

class TTaskDetails : public ITaskDetails
{
public:
    /// A task that the user's views do not show (a colleague's in the engagement's plan or among the client's, or one
    /// deleted meanwhile) gets a word rather than an empty window.
    void ShowTaskDetails(qint64 taskID) override
    {
        if (!TTasksDetailsDM::IsVisible(taskID)) {
            showInformation(TTasksDetailsForm::tr("The task has been deleted, or is not available to you."));
            return;
        }
        TInstance<TTasksDetailsForm>(taskID).ShowModal();
    }
};

} // namespace

void RegisterTaskActivities()
{
    RegisterTaskActivityKinds();
    RegisterModule<ITaskActivities, TTaskActivities>();
    RegisterModule<ITaskDetails, TTaskDetails>();
    RegisterTaskTiles();
}

} // namespace quenley
