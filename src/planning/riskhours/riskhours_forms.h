#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The versions of the risk-hours table ("Prioritisation"). Every posted change is written at once.
class TAuditPlanningRiskHoursVersionsForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningRiskHoursVersionsForm)

public:
    TAuditPlanningRiskHoursVersionsForm();

    Action acEdit, acEditDescription, acCopy, acAutoEdit;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    /// A row still being edited is dropped: only what was posted stays.
    void DoClose(TCloseAction& action) override;

private:
    bool HasVersion() const;
    void EditDescription();
    void CopyVersion();
};

/// The score ranges of one version, saved together or not at all.
class TAuditPlanningRiskHoursTableForm : public TTemplateDBSDIGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditPlanningRiskHoursTableForm)

public:
    explicit TAuditPlanningRiskHoursTableForm(qint64 versionID);

    DataSet& Version = AddDataSet();

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override { return {}; }
    void AfterOpenDatasets() override;
};

/// Registers the two windows with the planning module.
void RegisterRiskHours();

} // namespace quenley
