#pragma once

#include "core/scripts/script_objects.h"
#include "financials/indicators/indicators_dm.h"
#include "services/reports/report_template.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace quenley {

/// The engagement's financial indicators, computed afresh for each life of the data module: from the first Load to
/// Unload, which closing the window does.
class TAuditDataGlobalParamFinancialIndicators : public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGlobalParamFinancialIndicators)

public:
    explicit TAuditDataGlobalParamFinancialIndicators(IAuditDataMethod& engagement) : FEngagement(engagement) {}
    ~TAuditDataGlobalParamFinancialIndicators() override;
    Q_DISABLE_COPY_MOVE(TAuditDataGlobalParamFinancialIndicators)

    /// The one window, brought to the front when it is open.
    void Show();
    void Load() { DM().OpenDataSets(); }
    /// Closes the window and forgets the figures.
    void Unload();
    /// The window is going: the next one computes afresh.
    void ReleaseReportForm()
    {
        FForm = nullptr;
        FDM.reset();
    }
    void Print();
    /// The report set "GlobalParameters.FinancialIndicators", computed.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

    IAuditDataMethod& Method() { return FEngagement; }
    TAuditDataGlobalParametersFinancialIndicatorsDM& DM() { return *SharedDM(); }
    /// A window keeps the figures it shows until it is gone.
    std::shared_ptr<TAuditDataGlobalParametersFinancialIndicatorsDM> SharedDM();
    QWidget* Form() const { return FForm; }

private:
    IAuditDataMethod& FEngagement;
    std::shared_ptr<TAuditDataGlobalParametersFinancialIndicatorsDM> FDM;
    QPointer<QWidget> FForm;
};

} // namespace quenley
