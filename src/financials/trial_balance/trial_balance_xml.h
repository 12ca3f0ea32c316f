#pragma once

#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/xml/xml.h"
#include "services/reports/report_template.h"

#include <memory>

namespace quenley {

class TTrialBalanceSixColsDM;
class TTrialBalanceOneColDM;

/// The XML of the trial balance that report scripts and workbook maps read. Kind numbers of the six-column trial
/// balance: 0 initial, 1 adjusted, 2 control, 3 previous, 4 previous-period check, 5 final-versus-control check,
/// 6 final; the one-column trial balance has one kind, its rows.
/// The object of all kinds also prints: its report template set is the window's.
class TTrialBalanceXML : public IScriptObject, public IAuditDataXMLDataObject, public IVelReportTemplateOwner
{
public:
    static constexpr int AllKinds = -1;

    TTrialBalanceXML(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings, int kind);
    ~TTrialBalanceXML() override;

    /// A root "TrialBalance" with the rows of the kind; of all kinds, a section for each as the engagement file keeps
    /// them (six columns), or the rows alone (one column).
    QString GetXMLData() override;
    /// The document of all kinds, which names the style sheet that turns it into the engagement file's page; there
    /// the one-column rows stand in "Report".
    xml::Document BuildDocument(bool withStyleSheet);
    /// The style sheet of the engagement file's templates for this accounting type.
    QString StyleSheet() const;
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;

private:
    IAuditDataMethod& FEngagement;
    TTrialBalanceSettings FSettings;
    int FKind;
    std::unique_ptr<TTrialBalanceSixColsDM> FSixCols;
    std::unique_ptr<TTrialBalanceOneColDM> FOneCol;
};

/// "Audit.Statements.TrialBalance" and its versions.
void RegisterTrialBalanceScriptObjects();

} // namespace quenley
