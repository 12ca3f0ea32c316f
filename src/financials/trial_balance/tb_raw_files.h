#pragma once

#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/transaction.h"

#include <map>

namespace quenley {

/// The tables of the trial balance that travel as sections of their own.
enum class TTrialBalanceSection { ChartOfAccounts, Groups, Initial, Control, Previous };

/// The trial balance's raw-file sections: for an engagement transfer, every row of a version in one file; for the
/// return of an offline copy, per table the rows created there ("-i"), those changed there ("-u") and the keys deleted
/// there ("-d"). Everything runs in the transaction given, which the caller ends.
class TTrialBalanceRawFiles
{
public:
    /// The base name of a section's files, as the offline exchange names them.
    static QString BaseName(TTrialBalanceSection section);

    static void ExportVersion(Transaction& read, TTrialBalanceReport version, qint64 auditID, const QString& fileName);
    /// Writes every row of the file, keys as they are.
    static void ImportVersion(Transaction& write, TTrialBalanceReport version, const QString& fileName);
    /// Writes `base`-i, -u and -d of the section.
    static void ExportChanges(Transaction& read, TTrialBalanceSection section, qint64 auditID, const QString& base);
};

/// The return of an offline copy's trial balance into the engagement, in the caller's transaction: new rows first
/// (groups, the chart, then the versions), then changed ones, then deleted ones (the versions, the groups, and the
/// chart last, as a version's row goes before its account). Rows created offline get new keys on the server, which the
/// later rows of the return translate; a version's row names its group as well as its account, so that a change of one
/// sub-balance reaches no other. A missing file means nothing to do.
class TTrialBalanceReturn
{
public:
    TTrialBalanceReturn(Transaction& transaction, qint64 auditID, QString folder);
    void Apply();

    /// The server's key of an account or a group that the offline copy knew by `offline`.
    qint64 Account(qint64 offline) const;
    qint64 Group(qint64 offline) const;

private:
    void NewGroups();
    void NewAccounts();
    void NewRows(TTrialBalanceSection section);
    void Changed(TTrialBalanceSection section);
    void Deleted(TTrialBalanceSection section);
    QString File(TTrialBalanceSection section, const char* suffix) const;

    Transaction& FTransaction;
    qint64 FAuditID;
    QString FFolder;
    std::map<qint64, qint64> FAccounts, FGroups;
};

} // namespace quenley
