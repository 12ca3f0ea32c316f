/*
 * Holds the report-data parts of one engagement and makes them when they are first asked for. The
 * statements are built here, ledgers and samples come from registered factories, and the trial
 * balance is borrowed from the engagement. The transfer and offline methods all walk the list that
 * RawItems builds, so an item has the same base name on the way out and on the way back.
 * RegisterStatements ties the class to engagements, raw-file handling, copy options and scripts.
 */
#include "financials/statements/report_data_items.h"

#include "core/database/raw_sections.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "financials/statements/ledger_raw_files.h"
#include "financials/statements/statement_editors.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

namespace {

// The order must match that of kLogs in ledger_raw_files.cpp, because RawItems passes the position
// here as the log number. VatPurchases is third, so it gets log 2, the purchases view.
const std::pair<TAuditLedger, const char*> kLedgerFiles[] = {
    {TAuditLedger::OperationsLog, "Statements_Transactions"},
    {TAuditLedger::VatDocuments, "Statements_VAT_Documents"},
    {TAuditLedger::VatPurchases, "Statements_VAT_Purchases"},
    {TAuditLedger::VatSales, "Statements_VAT_Sales"},
};

// Gives null when the invoker is null or no engagement, or when the registry is not registered as
// a part.
TScriptObjectPtr StatementOf(IScriptObject* invoker, bool financialPosition)
{
    auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
    if (!engagement || !HasEngagementPart<IAuditReportDataItems>())
        return nullptr;
    IAuditReportDataItems& items = engagement->Part<IAuditReportDataItems>();
    IAuditReportDataStatement& statement = financialPosition ? items.StatementFP() : items.IncomeStatement();
    // The registry keeps ownership, so the pointer is good only until Unload or the destructor
    // resets the statement.
    return Borrowed(dynamic_cast<IScriptObject*>(&statement));
}

} // namespace

TAuditReportDataItems::~TAuditReportDataItems()
{
    // The trial balance is the engagement's own part, which goes with it.
    FLedgers.clear();
    FSamples.reset();
    // Destroying a statement also deletes its window if one is open.
    FStatementFP.reset();
    FIncomeStatement.reset();
}

// Callers for whom the part is optional ask HasEngagementPart first, as SaveToAuditArchive and
// Unload do.
IAuditReportDataTrialBalance& TAuditReportDataItems::TrialBalance()
{
    return FMethod.Part<IAuditReportDataTrialBalance>();
}

// Making the statement reads nothing yet; it loads its data when that is first needed. The
// reference holds until Unload.
IAuditReportDataStatement& TAuditReportDataItems::IncomeStatement()
{
    if (!FIncomeStatement)
        FIncomeStatement = std::make_unique<TAuditReportDataStatement>(FMethod, kIncomeStatement);
    return *FIncomeStatement;
}

IAuditReportDataStatement& TAuditReportDataItems::StatementFP()
{
    if (!FStatementFP)
        FStatementFP = std::make_unique<TAuditReportDataStatement>(FMethod, kStatementFP);
    return *FStatementFP;
}

IAuditReportDataLedger& TAuditReportDataItems::Ledger(TAuditLedger ledger)
{
    // A reference to the map's slot, so that the assignment below fills it. The lookup adds an
    // empty slot for a new ledger, which stays behind when there is no factory and the call
    // throws.
    std::unique_ptr<IAuditReportDataLedger>& held = FLedgers[ledger];
    if (!held) {
        const TReportDataLedgerFactory* factory = ReportDataLedgerFactory(ledger);
        if (!factory)
            throw Error(QCoreApplication::translate("TAuditReportDataItems", "The ledger is not available."));
        held = (*factory)(FMethod);
    }
    return *held;
}

IAuditReportDataRawFiles* TAuditReportDataItems::Samples()
{
    // Without a factory the result is null and nothing is remembered, so a later call asks again.
    if (!FSamples)
        if (const TReportDataSamplesFactory* factory = ReportDataSamplesFactory())
            FSamples = (*factory)(FMethod);
    return FSamples.get();
}

// The statements are made here if nobody has asked for them yet. Ledgers and samples add nothing
// to the archive through this method.
void TAuditReportDataItems::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    if (HasEngagementPart<IAuditReportDataTrialBalance>())
        TrialBalance().SaveToAuditArchive(settings);
    IncomeStatement().SaveToAuditArchive(settings);
    StatementFP().SaveToAuditArchive(settings);
}

void TAuditReportDataItems::Unload()
{
    // A slot can be empty after a failed Ledger call, hence the check.
    for (auto& [kind, ledger] : FLedgers)
        if (ledger)
            ledger->Unload();
    FLedgers.clear();
    if (HasEngagementPart<IAuditReportDataTrialBalance>())
        TrialBalance().Unload();
    // Later requests make new statements. FSamples and FLogFiles are not dropped here and last as
    // long as the registry.
    FIncomeStatement.reset();
    FStatementFP.reset();
}

// The pointers are borrowed from the members, so the list is for immediate use and must not
// outlive an Unload. Building it makes whichever items do not exist yet.
std::vector<std::pair<IAuditReportDataRawFiles*, QString>> TAuditReportDataItems::RawItems()
{
    std::vector<std::pair<IAuditReportDataRawFiles*, QString>> items{{&StatementFP(), kStatementFP.RawFile},
                                                                     {&IncomeStatement(), kIncomeStatement.RawFile}};
    // The ledgers travel as their stored rows, whichever feature shows them.
    int log = 0;
    for (const auto& [ledger, base] : kLedgerFiles) {
        std::unique_ptr<TLedgerRawFiles>& rows = FLogFiles[ledger];
        if (!rows)
            rows = std::make_unique<TLedgerRawFiles>(log, FMethod.AuditID());
        items.emplace_back(rows.get(), base);
        // Counts on whether or not the object existed already, which keeps the number tied to the
        // position in kLedgerFiles.
        ++log;
    }
    if (IAuditReportDataRawFiles* samples = Samples())
        items.emplace_back(samples, "Samples");
    return items;
}

// Folder and base name are simply joined, so the folder must end with its separator. An exception
// from one item stops the run before the items after it.
void TAuditReportDataItems::ExportToRawFile(Transaction& read, const QString& folder)
{
    for (const auto& [item, base] : RawItems())
        item->ExportToRawFile(read, folder + base);
}

void TAuditReportDataItems::ImportFromRawFile(Transaction& write, const QString& folder)
{
    for (const auto& [item, base] : RawItems())
        item->ImportFromRawFile(write, folder + base);
}

// Statements add their own suffixes to the base name: "-i" for created rows, "-u" for changed and
// "-d" for deleted ones. TLedgerRawFiles overrides just the full export and import, so for the
// four logs the offline steps are those of its interface.
void TAuditReportDataItems::ExportOfflineDataToRawFile(Transaction& read, const QString& folder)
{
    for (const auto& [item, base] : RawItems())
        item->ExportOfflineDataToRawFile(read, folder + base);
}

void TAuditReportDataItems::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& folder)
{
    for (const auto& [item, base] : RawItems())
        item->ImportOfflineDataFromRawFileNew(write, folder + base);
}

// For a statement this reads the "-u" file and updates rows that are still there, without making
// any anew.
void TAuditReportDataItems::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& folder)
{
    for (const auto& [item, base] : RawItems())
        item->ImportOfflineDataFromRawFileUpdated(write, folder + base);
}

void TAuditReportDataItems::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& folder)
{
    for (const auto& [item, base] : RawItems())
        item->ImportOfflineDataFromRawFileDeleted(write, folder + base);
}

void RegisterStatements()
{
    for (const TRDStatementKind* kind : {&kStatementFP, &kIncomeStatement})
        TAuditCopyOptions::RegisterOption(kind->CopyOption, "TAuditReportDataStatement", kind->CopyOptionText());
    // The text is only marked for translation and handed over in its source form, with its context
    // beside it.
    TAuditCopyOptions::RegisterOption("OPLOGS", "TAuditReportDataItems",
                                      QT_TRANSLATE_NOOP("TAuditReportDataItems", "Statements: Transaction log"));
    TAuditCopyOptions::RegisterOption("VATLOGS", "TAuditReportDataItems",
                                      QT_TRANSLATE_NOOP("TAuditReportDataItems", "Statements: VAT Logs"));
    RegisterEngagementPart<IAuditReportDataItems, TAuditReportDataItems>();
    // The statements, the ledgers and the samples name their files in the engagement's folder.
    TRawFileFamily statements = RawFileFamilyOfPart<IAuditReportDataItems>(
        "Statements", TOfflineDataStep::odsStatements, rfoStatements + 1, rroStatements);
    // Has to be set before the family is moved into the registration.
    statements.InFolder = true;
    RegisterRawFileFamily(std::move(statements));
    // The engagement is found from the invoker at each call, so one registration serves all
    // engagements. The caption, unlike the copy options' texts, is translated right here, so a
    // translator installed later does not change it.
    ScriptObjects().RegisterObject(
        kStatementFP.ScriptName,
        {.Proc = [](IScriptObject* invoker, const QVariant&) { return StatementOf(invoker, true); },
         .TemplateType = "ReportData.ReportData.StatementFPReport",
         .Caption = QCoreApplication::translate("TAuditReportDataStatement", "Statement of Financial Position"),
         .Group = "Statements"});
    ScriptObjects().RegisterObject(
        kIncomeStatement.ScriptName,
        {.Proc = [](IScriptObject* invoker, const QVariant&) { return StatementOf(invoker, false); },
         .TemplateType = "ReportData.ReportData.IncomeStatementReport",
         .Caption = QCoreApplication::translate("TAuditReportDataStatement", "Income statement"),
         .Group = "Statements"});
}

} // namespace quenley
