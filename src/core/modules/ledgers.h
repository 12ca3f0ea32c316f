#pragma once

#include "core/modules/engagement.h"

namespace quenley {

class DataSet;
class DataGrid;

/// The client's ledgers kept with an engagement: the operations journal and the VAT purchases, sales and documents
/// logs, each in a window of its own. An open window comes to the front.
class IAuditReportLedgers : public IModule
{
public:
    virtual void ShowOperationsLog() = 0;
    virtual void ShowVatSells() = 0;
    virtual void ShowVatPurchases() = 0;
    virtual void ShowVatDocuments() = 0;
};

} // namespace quenley
