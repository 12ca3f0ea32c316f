#pragma once

#include "core/modules/engagement_manager.h"
#include "core/modules/offline_data.h"

#include <vector>

namespace quenley {

/// Takes engagements to an offline copy and back. It keeps nothing of its own: all lies in the database and in the
/// package folders. Preparing a return and merging it are there once their feature has registered them.
class TAuditDataMethodsOfflineData : public IAuditDataMethodsOfflineData
{
public:
    bool GetOfflineData(const QString& name, const std::vector<qint64>& auditIDs, const QString& fileName);
    bool PrepareDataForReturn(const std::vector<qint64>& auditIDs);
    bool CheckForReturningData() override;
    /// The fetch window, which on an offline copy prepares the return.
    void ExportOfflineData() override;
    /// The window of the returns that wait on this computer.
    void ImportOfflineData() override;
    void ImportPreparedOfflineData(qint64 packageID);
    bool CheckDataInit() override;

    static bool CanReturn() { return HasModule<IAuditDataOfflineReturn>(); }
};

void RegisterOfflineData();

} // namespace quenley
