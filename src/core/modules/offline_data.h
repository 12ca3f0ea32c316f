#pragma once

#include "core/modules/audit_app.h"

#include <QString>

#include <vector>

namespace quenley {

class Transaction;

/// The raw files that carry one engagement's data to an offline copy.
class IAuditDataOfflineRawFiles : public IModule
{
public:
    /// On the server: every raw file of the engagement into `folder`, which ends in "/": the engagement's own rows,
    /// each area's sections and the working papers. The engagement is the current one; the caller ends `read`.
    virtual void ExportEngagement(Transaction& read, qint64 auditID, const QString& folder) = 0;
    /// On the offline copy, before the engagement's methodology copy is imported: the engagement's own rows.
    virtual void ImportEngagementRows(Transaction& write, qint64 auditID, const QString& folder) = 0;
    /// On the offline copy, once the methodology copy is there and the engagement is current: everything else.
    virtual void ImportEngagementData(Transaction& write, qint64 auditID, const QString& folder) = 0;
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
    virtual void ImportPreparedOfflineData(int packageID) = 0;
};

} // namespace quenley
