#pragma once

#include "core/modules/report_data.h"

#include <QPointer>

class QWidget;

namespace quenley {

/// One ledger of an open engagement, as the engagement's report data hands it out: its window, which goes with it.
class TAuditReportLedger : public IAuditReportDataLedger
{
public:
    TAuditReportLedger(IAuditDataMethod& engagement, TAuditLedger ledger) : FEngagement(engagement), FLedger(ledger) {}
    ~TAuditReportLedger() override;

    void Show() override;
    void Unload() override;

private:
    IAuditDataMethod& FEngagement;
    TAuditLedger FLedger;
    QPointer<QWidget> FWindow;
};

/// Registers the four ledgers with the engagement's report data.
void RegisterLedgers();

} // namespace quenley
