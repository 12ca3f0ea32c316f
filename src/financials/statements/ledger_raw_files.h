#pragma once

#include "core/modules/report_data.h"

namespace quenley {

/// The raw file of one of the engagement's logs for an engagement transfer or taking it offline: every row of the
/// engagement with its key, written back as it is into a fresh copy, through the log's view, which keeps to the rules
/// of the engagement. `log` counts the journal, the VAT documents, the purchases and the sales from 0.
class TLedgerRawFiles : public IAuditReportDataRawFiles
{
public:
    TLedgerRawFiles(int log, qint64 auditID);

    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;

private:
    int FLog;
    qint64 FAuditID;
};

} // namespace quenley
