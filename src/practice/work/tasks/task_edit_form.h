#pragma once

#include "practice/work/tasks/task_edit_dm.h"
#include "ui/templates/data/load_save_form.h"

#include <optional>

namespace quenley {

/// The dialog of a task, issue or request: what, how urgent and how far, when, who does it and for which client.
/// Saving writes it through the user's task view and then tells the assignee and the creator by e-mail, when the
/// messaging options say so.
class TTasksEditForm : public TTemplatePDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TTasksEditForm)

public:
    /// The form works on `dm`, which its caller keeps alive.
    TTasksEditForm(TTasksEditDM& dm, bool fixedContractor);

    /// The modal dialogs that the task module opens: the key of the saved task, nothing on Cancel.
    static std::optional<qint64> NewTask(TTaskType type);
    static std::optional<qint64> NewTaskForContractor(qint64 contractorID, TTaskType type);
    /// True when the user saved.
    static bool EditTask(qint64 taskID);

    /// Shows the dialog; the key of the saved task, nothing on Cancel.
    std::optional<qint64> RunModal();

    TTasksEditDM& DM;

protected:
    Layout BuildLayout() override;
    void DoSaveData() override;
    /// Room for a derived dialog's own items, under the description.
    virtual Layout ExtraItems() { return Column{}; }

    bool FFixedContractor;
};

} // namespace quenley
