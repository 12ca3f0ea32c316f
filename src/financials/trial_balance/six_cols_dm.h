#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

namespace quenley {

/// The tables of the six-column trial balance: the stored versions of the main trial balance, the versions that the
/// server derives and the two checks, each read when it is first needed and kept until Refresh; and the posted entries
/// of the account in focus. Notes are written through the server, which decides whether they may be.
class TTrialBalanceSixColsDM : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceSixColsDM)

public:
    explicit TTrialBalanceSixColsDM(const TTrialBalanceSettings& settings);

    const TTrialBalanceSettings& Settings() const { return FSettings; }
    /// The tables in the order of the window's tabs.
    std::vector<DataSet*> Tables()
    {
        return {&mtTBStart, &mtTBFixed, &mtTBFinal, &mtTBControl, &mtTBPrevious, &mtTBCheckPY, &mtTBCheckFinal};
    }

    void Open(DataSet& table);
    void OpenAll();
    /// Closes every table; those that were open are read again.
    void Refresh();
    /// Closes the tables that a change of the version shows in, and reads again those that were open.
    void VersionChanged(TTrialBalanceReport version);
    /// The posted entries of one kind (0 misstatements, 1 reclassifications) with a line on the account.
    void OpenPostedEntries(int kind, const Value& accountID);
    /// Stores the note on the account in the main trial balance and reads the row again.
    void SetNotes(const Value& accountID, const QString& notes);

    Transaction ReadTransaction;
    DataSet mtTBStart, mtTBFixed, mtTBFinal, mtTBControl, mtTBPrevious, mtTBCheckPY, mtTBCheckFinal;
    DataSet mtPostedEntries;

private:
    void Reopen(const std::vector<DataSet*>& tables);

    TTrialBalanceSettings FSettings;
};

} // namespace quenley
