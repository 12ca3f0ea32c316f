#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// Puts the rows of `rows` (the code, the name, the six amounts and, with `notes`, the notes) into the staging table of
/// the trial-balance import in `transaction`, many rows a call. A code or a name longer than its column is cut.
void StageTrialBalanceRows(Transaction& transaction, const DataSet& rows, bool notes);

/// Rows of accounts with their six amounts, typed, pasted or filled through a stored import specification, which Save
/// hands to the server: it matches each row to an account of the engagement's chart by code or by name, creates the
/// accounts that are missing, and writes the amounts into one version of one group, all in one transaction. When the
/// server refuses, nothing of the run is stored and the window keeps its rows. Without "Update accounts", Save first
/// names the rows that meet no account, which the import would leave out, and asks whether to import the rest.
class TTrialBalanceImportForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceImportForm)

public:
    /// `groupName`, when given, follows the version in the caption.
    TTrialBalanceImportForm(const TTrialBalanceSettings& settings, qint64 reportID, TTrialBalanceReport version,
                            const QString& groupName = {});

    Transaction ImportTransaction;
    DataSet mtTB;
    /// One row: the options of the import.
    DataSet mtOptions;
    DataGrid dgTB{"dgTB"};
    Action acImport;

protected:
    Layout BuildLayout() override;
    QString StoragePath() const override;
    void DoLoadData() override;
    void DoSaveData() override;

private:
    bool Option(const char* name) const { return mtOptions[name].toBool(); }
    int GroupLevel() const { return mtOptions["GROUP_LEVEL"].isNull() ? 3 : mtOptions["GROUP_LEVEL"].toInt(); }
    /// The staged rows that the import would leave out, as it matches no account for them, each as its code and name;
    /// `imported` is set to the number of rows with amounts that it imports.
    QStringList UnmatchedRows(int& imported);
    /// Refuses two rows that would write into one account, naming its code.
    void CheckDuplicates() const;

    TTrialBalanceSettings FSettings;
    qint64 FReportID;
    TTrialBalanceReport FVersion;
};

} // namespace quenley
