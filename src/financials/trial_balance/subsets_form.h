#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "services/reports/report_template.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class ChartView;

/// The groups of the trial balance with, for the group chosen, its accounts checked against its children by the
/// group's child type, the chosen account's values in each child with a chart, and the commands that import, edit,
/// annotate, print and consolidate the group.
class TTrialBalanceSubsetsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceSubsetsForm)

public:
    TTrialBalanceSubsetsForm(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings);
    ~TTrialBalanceSubsetsForm() override;

    /// Computes the group's initial trial balance from its children, as the server does with that choice of data.
    void Consolidate(int useData);
    /// Reads everything again, keeping the group and the account.
    void Refresh();
    /// The report template set of the selected group, with its accounts and the children of the account in focus.
    std::unique_ptr<TReportTemplate> GetReportTemplate();
    /// The reference that the group's child type compares an amount with, and its caption in the hint.
    std::optional<std::pair<Decimal, QString>> Reference(const Row& account, const QString& amount) const;
    /// Whether the account's amount breaks the rule of the group's kind of children.
    bool Differs(const Row& account, const QString& amount) const;

    Transaction ReadTransaction;
    DataSet mtReports, fbdsTB, fbdsTBDetails;
    /// One column: the posted entries of the group with a line on the account in focus.
    DataSet mtAdjErrors;
    DataGrid tlReports{"tlReports"}, dgTB{"dgTB"}, dgTBDetails{"dgTBDetails"}, dgAdjErrors{"dgAdjErrors"};
    Action acImportData, acEditData, acTBConsolidate, acGroupsEdit, acPrint, acRefreshGroups, acCloseGroups,
        acEditNotes;

protected:
    Layout BuildLayout() override;
    void AfterConstruction() override;

private:
    int ChildType() const;
    qint64 GroupID() const;
    QString GroupName() const;
    void ShowAccounts();
    void ShowChildren();
    void DrawChart();

    IAuditDataMethod& FEngagement;
    TTrialBalanceSettings FSettings;
    ChartView* FChart;
};

} // namespace quenley
