/*
 * Opens the ledger windows of an engagement and makes the ledgers known to the rest of the
 * program. RegisterLedgers stores one factory per ledger kind; the object it makes builds its
 * window at Show, not before, and deletes it in Unload or with itself.
 */
#include "financials/ledgers/ledgers.h"

#include "core/modules/data_import.h"
#include "financials/ledgers/ledger_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

TAuditReportLedger::~TAuditReportLedger()
{
    // The window refers to the engagement, which goes next.
    Unload();
}

void TAuditReportLedger::Show()
{
    // A window that is still kept is shown again as it stands, without building a second one.
    if (!TFormUtils::Kept(FWindow)) {
        switch (FLedger) {
        case TAuditLedger::OperationsLog:
            FWindow = &TFormUtils::CreateForm<TAuditReportDataOperationsLogForm>(FEngagement);
            break;
        case TAuditLedger::VatPurchases:
            FWindow = &TFormUtils::CreateForm<TAuditReportDataVATPurchasesForm>(FEngagement);
            break;
        case TAuditLedger::VatSales:
            FWindow = &TFormUtils::CreateForm<TAuditReportDataVATSellsForm>(FEngagement);
            break;
        case TAuditLedger::VatDocuments:
            FWindow = &TFormUtils::CreateForm<TAuditReportDataVATDocumentsForm>(FEngagement);
            break;
        }
    }
    // The downcast is unchecked, so each form created above must derive from TTemplateWindow.
    static_cast<TTemplateWindow*>(FWindow.data())->ShowIt();
}

void TAuditReportLedger::Unload()
{
    // The QPointer turns null when the window is destroyed, so a repeated call, or one before
    // Show, deletes nothing.
    delete FWindow.data();
}

void RegisterLedgers()
{
    for (const TAuditLedger ledger :
         {TAuditLedger::OperationsLog, TAuditLedger::VatPurchases, TAuditLedger::VatSales, TAuditLedger::VatDocuments})
        RegisterReportDataLedger(ledger, [ledger](IAuditDataMethod& engagement) {
            // The kind is captured by value because the factory outlives the loop variable.
            return std::make_unique<TAuditReportLedger>(engagement, ledger);
        });
    // The macro only marks the captions for translation; the source text is what gets registered.
    const std::pair<const char*, const char*> importTypes[] = {
        {"OperationsLog", QT_TRANSLATE_NOOP("TAuditReportLedger", "Operations log")},
        {"VatPurchasesLog", QT_TRANSLATE_NOOP("TAuditReportLedger", "VAT Purchases log")},
        {"VatSellsLog", QT_TRANSLATE_NOOP("TAuditReportLedger", "VAT Sales log")},
        {"VatDocumentsLog", QT_TRANSLATE_NOOP("TAuditReportLedger", "VAT documents")}};
    for (const auto& [type, caption] : importTypes)
        TImportTypeCaptions::Register("Data", type, "TAuditReportLedger", caption);
}

} // namespace quenley
