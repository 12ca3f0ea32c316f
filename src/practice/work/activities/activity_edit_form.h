#pragma once

#include "practice/work/activities/activity_frames.h"
#include "ui/templates/data/load_save_form.h"

#include <QComboBox>
#include <QLabel>

namespace quenley {

/// The window that adds an activity to a task, edits one or shows one. A new activity has no body until its kind is
/// chosen; a stored one keeps its kind. Saving writes the activity and the one it names as its next step together.
class TPMTasksActivityEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksActivityEditForm)

public:
    /// A new activity of the task when activityID is null, else that activity, shown only when readOnly.
    TPMTasksActivityEditForm(qint64 taskID, const Value& activityID, bool readOnly);

    /// The activity once saved; null before.
    const Value& ActivityID() const { return FActivityID; }
    TPMTasksActivityEditFrame* EditFrame() const { return fraEditFrame; }

    QComboBox cbActivityType;
    QWidget FrameHost;
    /// Stands in the body's place until a kind is chosen.
    QLabel lbChooseKind;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    void BuildFrame();
    void FreeFrame();

    qint64 FTaskID;
    Value FActivityID;
    QVBoxLayout FHostLayout;
    TPMTasksActivityEditFrame* fraEditFrame = nullptr;
};

} // namespace quenley
