#pragma once

#include "financials/materiality/materiality.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// "Determine materiality": the benchmarks with their percents, the decision and the risks that affect it. A percent
/// is stored as it is entered; the decision only on Save.
class TAuditDataGlobalParametersMaterialityForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGlobalParametersMaterialityForm)

public:
    explicit TAuditDataGlobalParametersMaterialityForm(TAuditDataGlobalParamMateriality& materiality);

    TAuditDataGlobalParametersMaterialityDM& DM;
    DataGrid dgIndicators{"dgIndicators"};
    DataGrid dgRisks{"dgRisks"};
    Action acUseSelectedValue;
    Action acPrint;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;

private:
    TAuditDataGlobalParamMateriality& FMateriality;
};

} // namespace quenley
