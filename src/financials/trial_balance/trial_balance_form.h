#pragma once

#include "financials/trial_balance/paper_menus.h"
#include "financials/trial_balance/six_cols_dm.h"
#include "platform/grid/grid.h"
#include "ui/templates/base/template_form.h"

class QTabWidget;

namespace quenley {

/// The six-column trial balance of an engagement: a tab per version, stored and derived, and the two checks, with the
/// notes of the initial version and the posted entries behind the adjusted and the final one. A table is read when its
/// tab is first chosen.
class TTrialBalanceSixColsForm : public TVelTemplateFormRibbon
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceSixColsForm)

public:
    static constexpr bool MultipleInstances = false;

    explicit TTrialBalanceSixColsForm(IAuditDataMethod& engagement);
    ~TTrialBalanceSixColsForm() override;

    TTrialBalanceSixColsDM& DM() { return FDM; }
    /// The tab shown; its table is read when it is not open yet.
    void ShowTab(int index);
    int CurrentTab() const;

    DataGrid dgTBStart{"dgTBStart"}, dgTBFixed{"dgTBFixed"}, dgTBFinal{"dgTBFinal"}, dgTBControl{"dgTBControl"},
        dgTBPrevious{"dgTBPrevious"}, dgTBCheckPY{"NC-dgTBCheckPY"}, dgTBCheckFinal{"dgTBCheckFinal"};
    DataGrid dgAdjustments{"dgAdjustments"}, dgReclassifications{"dgReclassifications"};

    Action acImport, acImportInitial, acImportControl, acImportPrevious;
    Action acEdit, acEditInitial, acEditControl, acEditPrevious;
    Action acEditChartOfAccounts, acPrint, acTBSubStart, acRefresh, acEditNotes, acAdjustingEntries;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void AfterConstruction() override;

private:
    enum Tab { Initial, Adjusted, Final, Control, Previous, CheckPrevious, CheckFinal };

    Grid VersionGrid(DataGrid& grid, DataSet& table, bool initial);
    Grid CheckGrid(DataGrid& grid, DataSet& table, const QStringList& columns, const QStringList& differences);
    Grid EntriesGrid(DataGrid& grid, const QString& groupCaption);
    /// What the user may do with the trial balance now: a colleague may have completed the engagement since the
    /// window opened.
    TTrialBalanceSettings Settings() const;
    void Import(TTrialBalanceReport version);
    void EditVersion(TTrialBalanceReport version);
    void EditNotes();
    void ShowPostedEntries();
    void Print();

    IAuditDataMethod& FEngagement;
    TTrialBalanceSixColsDM FDM;
    TPaperMenus FPapers;
    QTabWidget* FTabs = nullptr;
};

} // namespace quenley
