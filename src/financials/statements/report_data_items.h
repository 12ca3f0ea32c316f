#pragma once

#include "core/modules/report_data.h"
#include "financials/statements/ledger_raw_files.h"
#include "financials/statements/statement.h"

#include <map>
#include <memory>

namespace quenley {

/// The engagement's report-data registry: the trial balance, the two statements, the ledgers and the samples, each
/// made on its first request and kept until Unload.
class TAuditReportDataItems : public IAuditReportDataItems
{
public:
    explicit TAuditReportDataItems(IAuditDataMethod& engagement) : FMethod(engagement) {}
    ~TAuditReportDataItems() override;

    IAuditReportDataTrialBalance& TrialBalance() override;
    IAuditReportDataStatement& IncomeStatement() override;
    IAuditReportDataStatement& StatementFP() override;
    IAuditReportDataLedger& Ledger(TAuditLedger ledger) override;
    IAuditReportDataRawFiles* Samples() override;

    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void Unload() override;

    void ExportToRawFile(Transaction& read, const QString& folder) override;
    void ImportFromRawFile(Transaction& write, const QString& folder) override;
    void ExportOfflineDataToRawFile(Transaction& read, const QString& folder) override;
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& folder) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& folder) override;
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& folder) override;

private:
    /// Every raw-file item that is registered, with its base name, each made on request.
    std::vector<std::pair<IAuditReportDataRawFiles*, QString>> RawItems();

    IAuditDataMethod& FMethod;
    std::unique_ptr<TAuditReportDataStatement> FIncomeStatement, FStatementFP;
    std::map<TAuditLedger, std::unique_ptr<IAuditReportDataLedger>> FLedgers;
    std::unique_ptr<IAuditReportDataRawFiles> FSamples;
    std::map<TAuditLedger, std::unique_ptr<TLedgerRawFiles>> FLogFiles;
};

/// Registers the registry and the statements with every engagement, their copy options and their script objects.
void RegisterStatements();

} // namespace quenley
