#pragma once

#include "core/modules/ledgers.h"

#include <QPointer>

class QWidget;

namespace quenley {

/// The ledgers of an open engagement; their windows go with it.
class TAuditReportLedgers : public IAuditReportLedgers
{
public:
    explicit TAuditReportLedgers(IAuditDataMethod& engagement) : FEngagement(engagement) {}
    ~TAuditReportLedgers() override;

    void ShowOperationsLog() override;
    void ShowVatSells() override;
    void ShowVatPurchases() override;
    void ShowVatDocuments() override;

private:
    template <class Form>
    void Show(QPointer<QWidget>& held);

    IAuditDataMethod& FEngagement;
    QPointer<QWidget> FJournal, FSells, FPurchases, FDocuments;
};

/// Registers the ledgers with every engagement.
void RegisterLedgers();

} // namespace quenley
