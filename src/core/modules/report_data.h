#pragma once

#include "core/modules/engagement_reports.h"

#include <QString>

#include <functional>
#include <memory>

namespace quenley {

class Transaction;

/// The versions of a statement, as its stored rows carry them (RDTYPE).
enum class TRDType { rdtFinal = 0, rdtInitial = 1 };

/// The raw-file sections of an item of the engagement's accounting data, named `base` and `base` followed by a suffix
/// of the item's own. All of them run in the transaction given, which the caller ends, and a file that is missing means
/// nothing to do. What an item does not take part in it leaves as it is.
class IAuditReportDataRawFiles
{
public:
    virtual ~IAuditReportDataRawFiles() = default;

    /// An engagement transfer or taking it offline: every row of the engagement, keys as they are.
    virtual void ExportToRawFile(Transaction& /*read*/, const QString& /*base*/) {}
    virtual void ImportFromRawFile(Transaction& /*write*/, const QString& /*base*/) {}
    /// The return of an offline copy: on the copy, the rows created ("-i"), changed ("-u") and deleted ("-d") there;
    /// on the server, applied in that order for all items, new rows first.
    virtual void ExportOfflineDataToRawFile(Transaction& /*read*/, const QString& /*base*/) {}
    virtual void ImportOfflineDataFromRawFileNew(Transaction& /*write*/, const QString& /*base*/) {}
    virtual void ImportOfflineDataFromRawFileUpdated(Transaction& /*write*/, const QString& /*base*/) {}
    virtual void ImportOfflineDataFromRawFileDeleted(Transaction& /*write*/, const QString& /*base*/) {}
};

/// The engagement's trial balance: its versions, its groups of sub-balances, and its mapping to the note lines and to
/// the lines of the financial statements.
class IAuditReportDataTrialBalance : public IModule
{
public:
    virtual void EditTrialBalance() = 0;
    virtual void EditSubTB() = 0;
    virtual void EditNoteLines() = 0;
    virtual void EditFSLines() = 0;
    /// Closes its windows.
    virtual void Unload() = 0;
    /// Writes its files into an engagement-file run.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& /*settings*/) {}
};

/// The statement of financial position or the income statement, in whole thousands, in an initial and a final
/// version of three periods each.
class IAuditReportDataStatement : public IAuditReportDataBase, public IAuditReportDataRawFiles
{
public:
    /// The editor of a version, modally; the window re-reads both versions afterwards.
    virtual void EditData(TRDType version) = 0;
};

/// The ledgers of the client that the engagement keeps.
enum class TAuditLedger { OperationsLog, VatPurchases, VatSales, VatDocuments };

/// A ledger: its window and its raw-file sections. The engagement file holds no ledger.
class IAuditReportDataLedger : public IAuditReportDataRawFiles
{
public:
    /// Shows its window; one that is open comes to the front.
    virtual void Show() = 0;
    /// Closes its window and frees its data.
    virtual void Unload() = 0;
};

/// The single door to an open engagement's accounting data: it hands out the trial balance, both statements, the
/// ledgers and the samples, each made on its first request and kept until Unload, writes them into the engagement file
/// and carries their raw-file sections. The ledgers and the samples are made by the features that register them.
class IAuditReportDataItems : public IModule
{
public:
    /// Raises an error when no feature has registered the trial balance.
    virtual IAuditReportDataTrialBalance& TrialBalance() = 0;
    virtual IAuditReportDataStatement& IncomeStatement() = 0;
    virtual IAuditReportDataStatement& StatementFP() = 0;
    /// Raises an error when no feature has registered the ledger.
    virtual IAuditReportDataLedger& Ledger(TAuditLedger ledger) = 0;
    /// Null when no feature has registered the samples.
    virtual IAuditReportDataRawFiles* Samples() = 0;

    void EditIncomeStatement() { IncomeStatement().Edit(); }
    void EditStatementFP() { StatementFP().Edit(); }
    void ShowOperationsLog() { Ledger(TAuditLedger::OperationsLog).Show(); }
    void ShowVatSells() { Ledger(TAuditLedger::VatSales).Show(); }
    void ShowVatPurchases() { Ledger(TAuditLedger::VatPurchases).Show(); }
    void ShowVatDocuments() { Ledger(TAuditLedger::VatDocuments).Show(); }

    /// The trial balance, the income statement and the statement of financial position, each made if it was not yet;
    /// each unloads itself afterwards unless its window is open.
    virtual void SaveToAuditArchive(IAuditDataArchiveSettings& settings) = 0;
    /// Unloads every item made, closing their windows; the registry stays usable.
    virtual void Unload() = 0;

    /// The raw-file sections of every item under the folder given (ending with "/"), with the base names the offline
    /// exchange uses: "Statements_SFP", "Statements_IS", "Statements_Transactions", "Statements_VAT_Documents",
    /// "Statements_VAT_Purchases", "Statements_VAT_Sales" and "Samples". Items not registered are left out.
    virtual void ExportToRawFile(Transaction& read, const QString& folder) = 0;
    virtual void ImportFromRawFile(Transaction& write, const QString& folder) = 0;
    virtual void ExportOfflineDataToRawFile(Transaction& read, const QString& folder) = 0;
    virtual void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& folder) = 0;
    virtual void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& folder) = 0;
    virtual void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& folder) = 0;
};

/// How a feature makes a ledger or the samples of an engagement; the registry calls it on the first request and owns
/// what it returns. Call from the feature's Register function.
using TReportDataLedgerFactory = std::function<std::unique_ptr<IAuditReportDataLedger>(IAuditDataMethod&)>;
using TReportDataSamplesFactory = std::function<std::unique_ptr<IAuditReportDataRawFiles>(IAuditDataMethod&)>;
void RegisterReportDataLedger(TAuditLedger ledger, TReportDataLedgerFactory factory);
void RegisterReportDataSamples(TReportDataSamplesFactory factory);
bool HasReportDataLedger(TAuditLedger ledger);
/// Null when none is registered.
const TReportDataLedgerFactory* ReportDataLedgerFactory(TAuditLedger ledger);
const TReportDataSamplesFactory* ReportDataSamplesFactory();

} // namespace quenley
