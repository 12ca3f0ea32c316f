#pragma once

#include "ui/templates/grid/grid_form.h"
#include "ui/templates/grid/grouped_records.h"

namespace quenley {

/// "Workflows": the tree of groups and the templates of the focused group, both edited in place; every change is
/// stored as soon as it is posted. The templates themselves are edited in their own editor.
class TPMWorkflowsForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMWorkflowsForm)

public:
    TPMWorkflowsForm();

    DataSet& fbqWorkflows = AddDataSet();

    DataGrid tvWorkflows{"tvWorkflows"};
    Action acEditWorkflow;
    Action acCopyWorkflow;
    /// Whether typing in a list starts editing its record; off, F2 or the navigator must.
    Action acAutoEdit;

    /// Whether `group` may be put below `target`.
    bool CanMoveGroup(const Row& group, const Row& target) const { return FGrouped.CanMoveGroup(group, target); }

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void AfterOpenDatasets() override;

private:
    void EditWorkflow();
    void CopyWorkflow();

    TGroupedRecords FGrouped;
};

} // namespace quenley
