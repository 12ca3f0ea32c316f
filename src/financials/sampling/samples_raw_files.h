#pragma once

#include "core/modules/report_data.h"

#include <map>

namespace quenley {

/// The samples of an engagement and their marks as raw-file sections, `base` for the samples and `base`-recs for the
/// marks. An engagement transfer carries every row with its keys; the return of an offline copy carries what was made
/// ("-i"), changed ("-u") and deleted ("-d") there. On the server everything is written through the samples' `_S`
/// views, which skip the rows of an engagement whose ledgers the user may no longer change.
class TSamplesRawFiles : public IAuditReportDataRawFiles
{
public:
    explicit TSamplesRawFiles(qint64 auditID) : FAuditID(auditID) {}

    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    /// A sample made offline gets a new key here; its marks, and those made offline in samples that were there
    /// before, follow it. A mark of a sample the engagement no longer has is left out.
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    /// Deletes only within the engagement being merged, whatever a file names.
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;

    /// The server's key of a sample that the offline copy made under `offline`; `offline` for any other.
    qint64 SampleID(qint64 offline) const;

private:
    qint64 FAuditID;
    std::map<qint64, qint64> FNewSamples;
};

} // namespace quenley
