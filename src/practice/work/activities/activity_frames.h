#pragma once

#include "practice/work/activities/activity_data.h"
#include "ui/templates/base/template_frame.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace quenley {

/// What the frames of both parts share: the activity's data module, which the frame owns, and the handover.
class TPMTasksActivityFrame : public TTemplateFrame
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksActivityFrame)

public:
    TPMTasksActivityDM& DM() const { return *FDM; }
    DataSet& Activity() const { return FDM->Activity; }

    virtual void LoadData();
    virtual void SaveData() = 0;
    virtual void UnloadData();

    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool readOnly);

    /// Asks the task's contacts for what a kind writes into its fields; false when the user cancels.
    QCheckBox cbChangeAssignee;

protected:
    explicit TPMTasksActivityFrame(std::unique_ptr<TPMTasksActivityDM> dm);

    Layout AssigneeRow();
    void DoCreate() override;
    /// Leaves no handover that the check box does not ask for.
    void DropUncheckedHandover();

    std::unique_ptr<TPMTasksActivityDM> FDM;
    bool FReadOnly = false;
};

/// The first part of an activity that another one creates as its next step: its instructions and its handover.
class TPMTasksActivityInitialFrame : public TPMTasksActivityFrame
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksActivityInitialFrame)

public:
    /// A new activity of the kind, written in the given transactions.
    TPMTasksActivityInitialFrame(const TTaskActivityType& kind, qint64 taskID, Transaction& read, Transaction& update);

    void LoadData() override;
    /// Posts the edits; the activity is written with the one that names it.
    void SaveData() override;

    QCheckBox cbUseResult;

protected:
    Layout BuildLayout() override;
};

/// The whole of an activity, with its result and, once it is completed, the activity that follows it.
class TPMTasksActivityEditFrame : public TPMTasksActivityFrame
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksActivityEditFrame)

public:
    /// A stored activity, or a new one of the task when activityID is null.
    TPMTasksActivityEditFrame(const TTaskActivityType& kind, qint64 taskID, const Value& activityID);
    ~TPMTasksActivityEditFrame() override;

    void LoadData() override;
    /// Writes the activity and the one that follows it in one transaction.
    void SaveData() override;
    void UnloadData() override;
    void SetReadOnly(bool readOnly) override;

    TPMTasksActivityInitialFrame* NextActivityFrame() const { return fraNextActivity; }

    QCheckBox cbCreateNext;
    QWidget NextActivityHost;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;

private:
    bool IsCompleted() const;
    bool NextWanted() const;
    /// Hosts the initial frame of the chosen kind while a next activity is wanted, and none otherwise.
    void UpdateNextActivity();
    void FreeNextActivity();

    QVBoxLayout FNextLayout;
    TPMTasksActivityInitialFrame* fraNextActivity = nullptr;
    QString FNextKind;
    bool FCanCreateNextActivity = true;
    bool FLoaded = false;
};

/// The frames of a kind, by its code; an unknown code throws "Unknown activity type".
std::unique_ptr<TPMTasksActivityEditFrame> CreateActivityEditFrame(const QString& kind, qint64 taskID,
                                                                   qint64 activityID);
std::unique_ptr<TPMTasksActivityEditFrame> CreateActivityNewFrame(const QString& kind, qint64 taskID);

} // namespace quenley
