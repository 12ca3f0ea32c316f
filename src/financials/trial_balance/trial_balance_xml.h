#pragma once

#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "financials/trial_balance/trial_balance_settings.h"

namespace quenley {

/// The XML of the trial balance that report scripts and workbook maps read. Kind numbers of the six-column trial
/// balance: 0 initial, 1 adjusted, 2 control, 3 previous, 4 previous-period check, 5 final-versus-control check,
/// 6 final; the one-column trial balance has one kind, its rows.
class TTrialBalanceXML : public IScriptObject, public IAuditDataXMLDataObject
{
public:
    static constexpr int AllKinds = -1;

    TTrialBalanceXML(const TTrialBalanceSettings& settings, int kind) : FSettings(settings), FKind(kind) {}

    /// A root "TrialBalance" with the rows of the kind; of all kinds, a section for each, as the engagement file keeps
    /// them, with the style sheet named.
    QString GetXMLData() override;

private:
    TTrialBalanceSettings FSettings;
    int FKind;
};

/// "Audit.Statements.TrialBalance" and its versions.
void RegisterTrialBalanceScriptObjects();

} // namespace quenley
