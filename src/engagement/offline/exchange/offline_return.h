#pragma once

#include "core/modules/offline_data.h"

#include <QCoreApplication>
#include <QString>

#include <map>
#include <vector>

namespace quenley {

class Connection;
class Transaction;

/// The version of the return's layout that this program writes and merges; a return of a higher one is refused.
inline constexpr int kOfflineReturnFormat = 1;

/// What a merge did not apply, engagement by engagement, for the one who merges.
struct TOfflineMergeSummary
{
    Q_DECLARE_TR_FUNCTIONS(TOfflineMergeSummary)

public:
    struct TEngagement
    {
        qint64 AuditID = -1;
        QString Name;
        /// The engagement takes no changes any more (it is locked or was completed): nothing of it was applied.
        bool Locked = false;
        /// The engagement is not in the database, or the one who merges is not on its team: nothing was merged,
        /// and it stays in the package's list.
        bool Refused = false;
        /// This return had been merged before: nothing was applied again.
        QDateTime MergedBefore;
        /// This return carries again an earlier one that the server applied, of which the copy had no receipt when
        /// it prepared this one: nothing was applied, and the engagement left the list for the copy to prepare again.
        bool RepeatsMerged = false;
        /// Rows not applied, by what they are.
        std::map<QString, qint64> NotApplied;
        /// Rows not applied again that the package's return before left out as well: the copy sends them again.
        std::map<QString, qint64> StillWaiting;
        /// Completion and review marks not applied because a colleague changed on the server what they sign after
        /// the package was taken, by what they are.
        std::map<QString, qint64> ChangedOnServer;
    };
    std::vector<TEngagement> Engagements;

    /// Empty when every engagement's return was applied whole.
    QString Text() const;
};

/// Which of the rows that a merge skipped: those that the member may not change now, those of them that the package's
/// return before left out as well, and the marks left off because what they sign changed on the server meanwhile.
enum class TSkipped { NotApplied, StillWaiting, ChangedOnServer };

/// What the merge's views skipped in `write`, the merge's transaction, by what it is: the rows of `which` that each
/// view counted, read from every part of the list of the views that skipped any.
std::map<QString, qint64> SkippedRows(Transaction& write, TSkipped which = TSkipped::NotApplied);

/// The return of an offline copy's engagements: prepared on the copy into its package's Outbox, and merged on the
/// server, engagement by engagement, each in one transaction. Both sides meet in the database's offline folder on
/// this computer:
///
///     <base offline folder>/return.xml                      the packages whose return waits
///     <base offline folder>/<package>/engagements.return.xml the engagements prepared, with the database, the
///                                                            layout's version and the return's own ID
///     <base offline folder>/<package>/Outbox/<engagement>/   each part's raw files, by its base name
class TAuditDataOfflineReturn : public IAuditDataOfflineReturn
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataOfflineReturn)

public:
    bool PrepareDataForReturn(const std::vector<qint64>& auditIDs) override;
    bool CheckForReturningData() override;
    /// Shows what was not applied, when anything was not.
    void ImportPreparedOfflineData(qint64 packageID) override;

    /// Where an offline copy writes its return.
    struct TOfflineCopy
    {
        QString BaseOfflineFolder;
        qint64 PackageID = 0;
        QString Name;
        QString DatabaseID; ///< of the server's database, which the copy came from
    };
    /// The preparation itself, on the copy's connection; the number of engagements prepared.
    static int Prepare(Connection& connection, const TOfflineCopy& copy, const std::vector<qint64>& auditIDs);
    /// The merge itself, on the main connection, with its summary; raises for a package without a prepared list, of
    /// another database than `databaseID` or of a newer program, changing nothing. An engagement whose folder is
    /// missing, or that the database or its team no longer has for the caller, stays in the list. `merged`, when
    /// given, holds the summary as it grows, so that what the engagements merged before an error left out is known.
    static TOfflineMergeSummary Merge(const QString& baseOfflineFolder, qint64 packageID, const QString& databaseID,
                                      TOfflineMergeSummary* merged = nullptr);
    /// Whether that folder's return list names a package with a prepared engagement.
    static bool HasReturningData(const QString& baseOfflineFolder);
};

void RegisterOfflineReturn();

} // namespace quenley
