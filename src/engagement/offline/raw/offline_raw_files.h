#pragma once

#include "core/modules/offline_data.h"

namespace quenley {

/// The raw files of one engagement in its folder of an offline package: "Engagement" and on (its own rows), then
/// every family that an area registered (core/database/raw_sections.h), part by part in their order, the working papers
/// last.
class TAuditDataOfflineRawFiles : public IAuditDataOfflineRawFiles
{
public:
    void ExportEngagement(Transaction& read, qint64 auditID, const QString& folder,
                          const TOfflineDataProgress& progress = TOfflineDataProgress()) override;
    void ImportEngagementRows(Transaction& write, qint64 auditID, const QString& folder) override;
    /// The rows go into the engagement being installed, whatever a file names, and past the rules of single rows,
    /// as a copy of a whole engagement does.
    void ImportEngagementData(Transaction& write, qint64 auditID, const QString& folder,
                              const TOfflineDataProgress& progress = TOfflineDataProgress()) override;
};

/// The module and the working papers' families.
void RegisterOfflineRawFiles();

} // namespace quenley
