/*
 * Pairs each kind of reference list with the class that implements it, and offers the chart of
 * accounts, the risks and the control activities as copy options too. A kind that is not
 * registered here gets no class from this function.
 */
#include "methodology/reference_editors/reference_editors.h"

#include "core/modules/audit_copy_options.h"
#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/assertions/risk_assertions.h"
#include "methodology/reference_editors/assessment_weights/assessment_weights.h"
#include "methodology/reference_editors/classifiers/classifier_lists.h"
#include "methodology/reference_editors/control_actions/control_actions.h"
#include "methodology/reference_editors/indicators/financial_indicators.h"
#include "methodology/reference_editors/indicators/materiality_indicators.h"
#include "methodology/reference_editors/project_plan/project_plan.h"
#include "methodology/reference_editors/risks/risks.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "methodology/reference_editors/trial_balance_groups/tb_reports.h"

namespace quenley {

void RegisterReferenceEditors()
{
    using enum TReferenceList;
    RegisterReferenceList<TAuditAccountChart>(AccountChart);
    // QT_TRANSLATE_NOOP only marks the text for the translation files and hands it on
    // untranslated. The context is therefore passed along as well, and must be the same in both
    // places for the translation to be found later.
    TAuditCopyOptions::RegisterOption("ACCCHART", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Chart of accounts"));
    RegisterReferenceList<TAccountItems>(AccountItems);
    RegisterReferenceList<TIncomeStatementItems>(IncomeStatementItems);
    RegisterReferenceList<TRiskAssertions>(RiskAssertions);
    RegisterReferenceList<TAuditStructControlActionsAssessmentWeights>(ControlActionsAssessmentWeights);
    RegisterReferenceList<TAuditStructFinancialIndicators>(FinancialIndicators);
    RegisterReferenceList<TAuditStructMaterialityIndicators>(MaterialityIndicators);
    RegisterReferenceList<TAuditSectorType>(Sectors);
    RegisterReferenceList<TAuditAuditType>(AuditTypes);
    RegisterReferenceList<TAuditTBReports>(TBReports);
    // Only the list class is named, as its CreateEditor makes the window. The editor class can so
    // stay private to its own source file.
    RegisterReferenceList<TAuditProjectPlan>(ProjectPlan);
    RegisterReferenceList<TAuditStructRisks>(Risks);
    TAuditCopyOptions::RegisterOption("RISKS", "TAuditCopyOptions", QT_TRANSLATE_NOOP("TAuditCopyOptions", "Risks"));
    RegisterReferenceList<TAuditStructControlActions>(ControlActions);
    TAuditCopyOptions::RegisterOption("ControlActions", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Control activities"));
}

} // namespace quenley
