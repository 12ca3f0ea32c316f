#pragma once

#include "financials/indicators/indicators.h"
#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Financial indicators": the indicators before and after the audit, each for three periods, with the changes
/// between them; a row whose value crosses its alert value is coloured and shows its message.
class TAuditDataGlobalParametersFinancialIndicatorsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGlobalParametersFinancialIndicatorsForm)

public:
    explicit TAuditDataGlobalParametersFinancialIndicatorsForm(TAuditDataGlobalParamFinancialIndicators& item);
    ~TAuditDataGlobalParametersFinancialIndicatorsForm() override;

    DataGrid dgInitialIndicators{"dgInitialIndicators"};
    DataGrid dgFinalIndicators{"dgFinalIndicators"};
    Action acPrint, acCloseIndicators;

protected:
    Layout BuildLayout() override;
    void DoClose(TCloseAction& action) override;
    void LoadAfterShow() override;

private:
    Layout SetLayout(const QString& title, DataGrid& grid, DataSet& indicators);

    TAuditDataGlobalParamFinancialIndicators& FItem;
    std::shared_ptr<TAuditDataGlobalParametersFinancialIndicatorsDM> FData;
};

} // namespace quenley
