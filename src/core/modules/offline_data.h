#pragma once

#include "core/modules/audit_app.h"

#include <QString>

#include <vector>

namespace quenley {

class TProgressStepsDialog;
class Transaction;

/// The parts of an engagement's data, in the order in which they are taken offline, installed on the copy and prepared
/// there for the return. Each family of raw files says under which it travels (TRawFileFamily::Step), and each is a
/// step of the progress window.
enum class TOfflineDataStep {
    odsStatements = 1,
    odsRisks,
    odsEngagementData,
};
inline constexpr TOfflineDataStep kOfflineDataSteps[] = {TOfflineDataStep::odsStatements, TOfflineDataStep::odsRisks,
                                                         TOfflineDataStep::odsEngagementData};
/// "Statements", "Risks", "Engagement data".
QString OfflineDataStepCaption(TOfflineDataStep step);

/// Shows the parts of an engagement's data in the progress window as its families are written or installed: a step for
/// each part as it begins, whose bar advances as each of its families is done. Without a window it shows nothing.
class TOfflineDataProgress
{
public:
    explicit TOfflineDataProgress(TProgressStepsDialog* steps = nullptr) : FSteps(steps) {}

    void Begin(TOfflineDataStep step, int families) const;
    void Done() const;

private:
    TProgressStepsDialog* FSteps;
};

/// The raw files that carry one engagement's data to an offline copy.
class IAuditDataOfflineRawFiles : public IModule
{
public:
    /// On the server: every raw file of the engagement into `folder`, which ends in "/": the engagement's own rows,
    /// then each part's families (`progress`), the working papers last. The engagement is the current one; the caller
    /// ends `read`.
    virtual void ExportEngagement(Transaction& read, qint64 auditID, const QString& folder,
                                  const TOfflineDataProgress& progress = TOfflineDataProgress()) = 0;
    /// On the offline copy, before the engagement's methodology copy is imported: the engagement's own rows.
    virtual void ImportEngagementRows(Transaction& write, qint64 auditID, const QString& folder) = 0;
    /// On the offline copy, once the methodology copy is there and the engagement is current: everything else, part by
    /// part as ExportEngagement wrote it.
    virtual void ImportEngagementData(Transaction& write, qint64 auditID, const QString& folder,
                                      const TOfflineDataProgress& progress = TOfflineDataProgress()) = 0;
};

/// What an offline copy sends back, and its merge on the server.
class IAuditDataOfflineReturn : public IModule
{
public:
    /// On the offline copy: writes the changes of these engagements for the return. True when any was prepared.
    virtual bool PrepareDataForReturn(const std::vector<qint64>& auditIDs) = 0;
    /// On the server: whether a prepared return waits on this computer.
    virtual bool CheckForReturningData() = 0;
    /// On the server: merges the prepared engagements of that package, each whole or not at all.
    virtual void ImportPreparedOfflineData(qint64 packageID) = 0;
};

} // namespace quenley
