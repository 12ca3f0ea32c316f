#pragma once

#include "financials/trial_balance/one_col_dm.h"
#include "financials/trial_balance/paper_menus.h"
#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// The trial balance of an engagement kept in one column: per account one signed balance (closing debit minus credit)
/// of each version side by side, with the posted misstatements and reclassifications that lead from the initial to the
/// final balance, the notes and the posted entries of the account in focus.
class TTrialBalanceOneColForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceOneColForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TTrialBalanceOneColForm(IAuditDataMethod& engagement);

    void Refresh();

    TTrialBalanceOneColDM FDM;
    DataSet &mtTB = FDM.mtTB, &mtAdjErrors = FDM.mtAdjErrors;
    DataGrid dgTB{"dgTB"}, dgAdjErrors{"dgAdjErrors"};
    Action acImport, acImportInitial, acImportControl, acImportPrevious;
    Action acEdit, acEditInitial, acEditControl, acEditPrevious;
    Action acEditChartOfAccounts, acPrint, acTBSubStart, acRefresh, acEditNotes, acAdjustingEntries;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void AfterConstruction() override;

private:
    /// What the user may do with the trial balance now: a colleague may have completed the engagement since the
    /// window opened.
    TTrialBalanceSettings Settings() const;
    void Changed(bool stored);
    void ShowEntries();

    IAuditDataMethod& FEngagement;
    TTrialBalanceSettings FSettings;
    TPaperMenus FPapers;
};

} // namespace quenley
