#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

namespace quenley {

/// The rows of the one-column trial balance: per account of the main trial balance that has anything to show, one
/// signed balance (closing debit minus credit) of each version, and the posted entries of the account in focus.
class TTrialBalanceOneColDM
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceOneColDM)

public:
    explicit TTrialBalanceOneColDM(const TTrialBalanceSettings& settings);

    const TTrialBalanceSettings& Settings() const { return FSettings; }
    /// Reads the rows again, on a fresh snapshot.
    void Refresh();
    /// The posted misstatements and reclassifications with a line on the current account.
    void OpenEntries();
    /// Every posted misstatement and reclassification of the main trial balance, for the printouts.
    void OpenReportEntries();

    /// The columns of the posted entries, as the one-column views show them.
    static std::vector<Field> EntryFields();
    /// A missing amount counts as 0.
    static Decimal Amount(const Row& row, const char* name);

    Transaction ReadTransaction;
    DataSet mtTB, mtAdjErrors, mtReportEntries;

private:
    TTrialBalanceSettings FSettings;
};

} // namespace quenley
