#pragma once

#include "practice/work/activities/activity_kind.h"
#include "ui/templates/data/data_modules.h"

#include <map>

namespace quenley {

/// The options that a task generated from a workflow takes from its template; a task of no workflow has none set.
struct TActivityOptions
{
    bool EndWithFinal = false;      ///< ACTIVITIES_END_WITH_FINAL: a completed activity must name the next one
    bool StartTaskWithAct = false;  ///< ACTIVITIES_START_TASK_WITH_ACT: starting the task opens an activity first
    bool CopyResultToInit = false;  ///< ACTIVITIES_COPY_RESULT_TO_INIT: instructions come from before
    bool HideInitialOnEdit = false; ///< ACTIVITIES_HIDE_INITIAL_ON_EDIT: the instructions are folded away
};

/// Reads the options of the task.
TActivityOptions ReadActivityOptions(Transaction& read, qint64 taskID);

/// One activity of a kind, as its frame edits it: the common columns with the kind's own, the employees it may be
/// handed to, and the options of its task. An Edit part edits a new or a stored activity; an Initial part is the
/// first part of a new activity that another one names as its next step, and is saved with that one.
class TPMTasksActivityDM : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksActivityDM)

public:
    /// A stored activity (taskID may be unknown, below 1), or a new one when activityID is null.
    TPMTasksActivityDM(const TTaskActivityType& kind, TActivityPart part, qint64 taskID, const Value& activityID);
    /// A new activity written in the transactions of another module's save.
    TPMTasksActivityDM(const TTaskActivityType& kind, TActivityPart part, qint64 taskID, Transaction& read,
                       Transaction& update);

    const TTaskActivityType& Kind() const { return FKind; }
    TActivityPart Part() const { return FPart; }
    qint64 TaskID() const { return FTaskID; }
    /// Null for a new activity until it is saved.
    const Value& ActivityID() const { return FActivityID; }
    bool IsNew() const { return FIsNew; }
    const TActivityOptions& Options() const { return FOptions; }

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);

    /// A new record of the activity, with its key drawn.
    void AppendNew();
    /// Ends the edit of the activity and of the kind's own rows; nothing is written yet.
    void PostEdits();

    /// The activity that this one names as its next step, written in the same save.
    void SetSubsequent(TPMTasksActivityDM* subsequent) { FSubsequent = subsequent; }

    /// A data set of the kind's own, in the module's transactions. It opens after the activity, with the task's key
    /// as TASK_ID, or for each activity when it has the activity as its master.
    DataSet& AddKindDataSet(const QString& name);
    DataSet& KindDataSet(const QString& name) const;

    DataSet& Assignees = AddDataSet();
    DataSet& Activity = AddDataSet();

protected:
    void DoLoadData() override;
    void DoSaveData() override;
    void DoUnloadData() override;

private:
    void Define();
    void NewActivityRecord();
    /// Writes the activity; when holding back the handover, as though it named nobody.
    void Write(bool holdHandover);
    void WriteHandover(const Value& assignee);

    const TTaskActivityType& FKind;
    TActivityPart FPart;
    qint64 FTaskID;
    Value FActivityID;
    bool FIsNew;
    bool FReadOnly = false;
    bool FHoldHandover = false;
    TActivityOptions FOptions;
    TPMTasksActivityDM* FSubsequent = nullptr;
    std::map<QString, DataSet*> FKindData;
};

} // namespace quenley
