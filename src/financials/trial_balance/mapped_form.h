#pragma once

#include "financials/trial_balance/mapped_dm.h"
#include "financials/trial_balance/paper_menus.h"
#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"
#include "util/grid/level_fonts.h"

namespace quenley {

/// The main trial balance arranged under the engagement's financial-statement items, as a tree or a list: with every
/// account and a total line per item (the mapped trial balance), or one line per item (the FS lines), the accounts of
/// no item last under "<not mapped>", and the posted entries of the line in focus.
class TTrialBalanceMappedForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceMappedForm)

public:
    enum TKind { NoteLines, FSLines };

    TTrialBalanceMappedForm(IAuditDataMethod& engagement, TKind kind);

    TKind Kind() const { return FKind; }
    void Refresh();

    TTrialBalanceLinesDM FDM;
    DataSet &mtLines = FDM.mtLines, &mtAdjErrors = FDM.mtAdjErrors;
    DataGrid dgLines{"dgLines"}, dgAdjErrors{"dgAdjErrors"};
    Action acImport, acImportInitial, acImportControl, acImportPrevious;
    Action acEdit, acEditInitial, acEditControl, acEditPrevious;
    Action acEditChartOfAccounts, acTreeView, acChangeFonts, acPrint, acRefresh, acClose;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void AfterConstruction() override;

private:
    /// What the user may do with the trial balance now: a colleague may have completed the engagement since the
    /// window opened.
    TTrialBalanceSettings Settings() const;
    QStringList ValueColumns() const;
    void ShowEntries();
    void Changed(TTrialBalanceReport version, bool stored);

    IAuditDataMethod& FEngagement;
    TKind FKind;
    TTrialBalanceSettings FSettings;
    TPaperMenus FPapers;
    int FMaxLevel = 0;
    TLevelFonts FFonts;
};

} // namespace quenley
