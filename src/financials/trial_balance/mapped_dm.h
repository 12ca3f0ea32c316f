#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"

namespace quenley {

/// The main trial balance arranged under the engagement's financial-statement items: with every account and a total
/// line per item (the mapped trial balance), or one line per item (the FS lines), the accounts of no item last; for
/// the whole engagement, or for the items that the lead schedules of one section and those below it name. With the
/// posted entries of the line in focus.
class TTrialBalanceLinesDM
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceLinesDM)

public:
    enum TKind { NoteLines, FSLines };

    /// A section of 0 is the whole engagement.
    TTrialBalanceLinesDM(const TTrialBalanceSettings& settings, TKind kind, qint64 stepID = 0);

    const TTrialBalanceSettings& Settings() const { return FSettings; }
    TKind Kind() const { return FKind; }
    qint64 StepID() const { return FStepID; }

    /// Reads the lines again on a fresh snapshot, as a tree by item or as a list in running order. The entries are
    /// closed, for the window or the report to open.
    void Refresh(bool tree);
    /// Reads them as a tree when they are not open.
    void CheckOpen();
    int MaxLevel() const;
    /// The posted entries of the line in focus: those on its account, or in the FS lines those on the accounts of its
    /// item.
    void OpenEntries();

    Transaction ReadTransaction;
    DataSet mtLines, mtAdjErrors;

private:
    TTrialBalanceSettings FSettings;
    TKind FKind;
    qint64 FStepID;
};

} // namespace quenley
