#include "practice/work/activities/activities.h"

#include "core/modules/work_management.h"
#include "practice/work/activities/activity_edit_form.h"
#include "practice/work/activities/activity_kinds.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/task_tiles/task_tiles.h"

namespace quenley {
namespace {

class TTaskActivities : public ITaskActivities
{
public:
    std::optional<qint64> NewActivity(qint64 taskID) override
    {
        TInstance<TPMTasksActivityEditForm> form(taskID, Value(), false);
        if (form.ShowModal() != mrOk || form.ActivityID().isNull())
            return std::nullopt;
        return form.ActivityID().toInt64();
    }

    bool EditActivity(qint64 activityID) override
    {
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
    void ShowTaskDetails(qint64 taskID) override { TInstance<TTasksDetailsForm>(taskID).ShowModal(); }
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
