#pragma once

#include "core/types/task_types.h"
#include "engagement/files/attachments_frame.h"
#include "platform/grid/data_grid.h"
#include "practice/work/task_details/task_details_dm.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// One task looked at and moved along: its data read-only, its activities, its attached files, and the commands that
/// change its status, take it over, edit it and add, edit or show its activities; the objects it is linked to; and the
/// messages of the task templates about it. It saves nothing itself: every
/// command is a write of its own, and the window reads the task again after it.
class TTasksDetailsForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTasksDetailsForm)

public:
    explicit TTasksDetailsForm(qint64 taskID);

    TTasksDetailsDM DM;
    DataGrid grActivities{"grActivities"};
    DataGrid grLinks{"grLinks"};
    TInstance<TAuditDataAttachmentsFrameTemplate> fraAttachments;

    Action acAssignToMe, acEdit, acStart, acStop, acReopen, acDeferred, acWait, acCancelTask, acComplete;
    Action acActivityAdd, acActivityEdit, acActivityDetails, acActivityDefault;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;
    void DoLoadData() override;
    void UnloadData() override;
    bool HasUnsavedChanges() const override { return false; }

private:
    Value Status() const;
    bool StatusIn(std::initializer_list<TTaskStatus> statuses) const;
    bool IsAssignee() const;
    bool HasActivity() const;
    void ChangeStatus(TTaskStatus status);
    /// Reads the activities again and shows this one.
    void ShowActivity(qint64 activityID);
};

} // namespace quenley
