#pragma once

#include "engagement/files/attachments_dm.h"
#include "ui/templates/data/data_modules.h"
#include "util/templates/mustache_objects.h"

namespace quenley {

/// What the details window shows of one task, read in one read-only transaction: the task as the user's own views or
/// the public ones show it, the people around it, its client, its activities, newest first, and the objects it is
/// linked to; and its attached files.
class TTasksDetailsDM : public TTemplateDBDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TTasksDetailsDM)

public:
    explicit TTasksDetailsDM(qint64 taskID);

    qint64 TaskID() const { return FTaskID; }
    /// Whether the user's views or the public ones show the task.
    bool IsLoaded() const { return Task.isOpen() && !Task.isEmpty(); }

    /// Whether the user's views or the public ones show the task now, as the window would read it.
    static bool IsVisible(qint64 taskID);
    /// Whether the user may read the public tasks and the activities, links, files and workflow options of the tasks
    /// he sees: the server grants their views with "PMTasks". One who holds only a wider permission reads the task's
    /// own row through the view it gives him, and nothing around it.
    static bool ReadsTaskRecords();

    void OpenDatasets() override;
    void CloseDatasets() override;
    /// Whether the server takes a change of the task's status from the user, and his taking the task over, as it stood
    /// when the task was last read: through the views he writes tasks in, and for a task of an engagement's plan only
    /// as the plan allows.
    bool MayChangeStatus() const { return FMayChangeStatus; }
    bool MayTakeOver() const { return FMayTakeOver; }
    /// Reads the activities again.
    void ReloadActivities();
    void LocateActivity(qint64 activityID);
    /// Reads the task's row again, and the people and the client that it names.
    void RefreshTask();
    /// The task's attachment folder: the one it has, or a new one made for it at the server.
    qint64 GetFolderID();
    /// The task, its client and its people, as a message from the task templates names them.
    std::unique_ptr<TMustacheObjectList> GetMessagingDataList();

    DataSet& Task = AddDataSet();
    DataSet& Employees = AddDataSet();
    DataSet& Contractor = AddDataSet();
    DataSet& Activities = AddDataSet();
    DataSet& Links = AddDataSet();

    TAuditDataAttachmentsTemplateDM AttachmentsDM;

private:
    void OpenPeople();
    /// The task's row, with the people and the client that it names.
    void ReadTask();

    qint64 FTaskID;
    bool FMayChangeStatus = false;
    bool FMayTakeOver = false;
};

} // namespace quenley
