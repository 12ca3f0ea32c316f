#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// "Tasks": the tasks that the user may see, through the view of the filter he checks (his own, all, his department's,
/// his office's, both, or those of his engagements), with the completed and cancelled ones filtered out until he
/// clears that filter.
class TPMTasksForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksForm)

public:
    /// The checked filter: "Own", "All", "Department", "Office", "OfficeDepartment" or "Engagements".
    enum TFilter : int { tfOwn, tfAll, tfDepartment, tfOffice, tfOfficeDepartment, tfEngagements };

    TPMTasksForm();

    TFilter Filter() const { return FFilter; }
    /// The view that the list reads under the checked filter.
    virtual QString ViewName() const;

    Action acNewTask, acEditTask, acTaskDetails, acDeleteTask;
    Action acTasksOwn, acTasksAll, acTasksDepartment, acTasksOffice, acTasksOfficeDepartment, acTasksEngagements;

protected:
    /// For the engagement-aware list, which reads its own views and columns.
    explicit TPMTasksForm(bool engagements);

    void BeforeOpenDatasets() override;
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    /// The columns after the base list's.
    virtual std::vector<GridColumn> ExtraColumns() { return {}; }

private:
    void SetFilter(TFilter filter);
    void DeleteSelected();
    /// Reloads the list and makes that task current, or else the row shown at `position`, or the last.
    void Reload(const Value& focus, int position = -1);
    qint64 CurrentTask() const;

    bool FEngagements;
    TFilter FFilter = tfOwn;
};

/// The list that users see: each task with its engagement, client, reviewer, office, department and subcontractor.
class TAuditTasksForm : public TPMTasksForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditTasksForm)

public:
    TAuditTasksForm();

    QString ViewName() const override;

protected:
    std::vector<GridColumn> ExtraColumns() override;
};

} // namespace quenley
