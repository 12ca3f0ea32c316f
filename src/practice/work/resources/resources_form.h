#pragma once

#include "ui/templates/grid/grid_form.h"
#include "ui/templates/grid/grouped_records.h"

namespace quenley {

/// "Resources": the tree of groups and the resources of the focused group, both edited in place; every change is
/// stored as soon as it is posted.
class TPMResourcesForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMResourcesForm)

public:
    TPMResourcesForm();

    DataSet& fbqDepartments = AddDataSet();
    DataSet& fbqOffices = AddDataSet();
    DataSet& fbqResources = AddDataSet();

    DataGrid tvResources{"tvResources"};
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
    TGroupedRecords FGrouped;
};

} // namespace quenley
