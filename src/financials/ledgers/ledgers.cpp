#include "financials/ledgers/ledgers.h"

#include "financials/ledgers/ledger_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

TAuditReportLedgers::~TAuditReportLedgers()
{
    // The windows refer to the engagement, which goes next.
    for (QPointer<QWidget>* held : {&FJournal, &FSells, &FPurchases, &FDocuments})
        delete held->data();
}

template <class Form>
void TAuditReportLedgers::Show(QPointer<QWidget>& held)
{
    if (!held)
        held = &TFormUtils::CreateForm<Form>(FEngagement);
    static_cast<TTemplateWindow*>(held.data())->ShowIt();
}

void TAuditReportLedgers::ShowOperationsLog()
{
    Show<TAuditReportDataOperationsLogForm>(FJournal);
}

void TAuditReportLedgers::ShowVatSells()
{
    Show<TAuditReportDataVATSellsForm>(FSells);
}

void TAuditReportLedgers::ShowVatPurchases()
{
    Show<TAuditReportDataVATPurchasesForm>(FPurchases);
}

void TAuditReportLedgers::ShowVatDocuments()
{
    Show<TAuditReportDataVATDocumentsForm>(FDocuments);
}

void RegisterLedgers()
{
    RegisterEngagementPart<IAuditReportLedgers, TAuditReportLedgers>();
}

} // namespace quenley
