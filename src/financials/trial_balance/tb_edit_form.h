#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// The amounts of one stored version of one group, for every account of the engagement's chart: typed, loaded through
/// an import specification, or cleared. Save stores the changed rows through the version's procedure, all of them or,
/// when the server refuses one, none, and the window stays open with the edits.
class TTrialBalanceEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceEditForm)

public:
    /// `groupName`, when given, follows the version in the caption.
    TTrialBalanceEditForm(const TTrialBalanceSettings& settings, qint64 reportID, TTrialBalanceReport version,
                          const QString& groupName = {});

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet fbdsTB;
    /// The rows that an import specification hands over: code, name and the six amounts, before they meet the chart.
    DataSet mtLoaded;
    DataGrid dgTB{"dgTB"};
    Action acLoadTB;
    Action acClearData;

    /// Puts the loaded rows' amounts into the accounts of the same code, or of the same name when the row has no code;
    /// an amount that the row leaves empty stays. The rows of no account are told, and left out.
    void TakeLoaded();

protected:
    Layout BuildLayout() override;
    QString StoragePath() const override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    void ClearAll();

    TTrialBalanceSettings FSettings;
    qint64 FReportID;
    TTrialBalanceReport FVersion;
};

} // namespace quenley
