#pragma once

#include "ui/templates/data/data_modules.h"

namespace quenley {

/// Clients to choose from, read only: all of them, or only the partners or suppliers, or one client.
class TCRMContractorsDMContractorList : public TTemplateDBDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMContractorList)

public:
    /// Null lists every client; a key, that client alone.
    explicit TCRMContractorsDMContractorList(const Value& contractorID = {});

    /// Read when the list opens.
    bool LimitPartners = false;
    bool LimitSuppliers = false;

    void OpenDatasets() override;

    /// CONTRACTOR_ID, CONTRACTOR_NAME and what a choice shows beside them.
    DataSet& fbdsContractors = AddDataSet();
    /// The columns that a drop-down of clients shows.
    static QStringList ListColumns()
    {
        return {"CONTRACTOR_NAME", "CONTRACTOR_CODE", "CONTRACTOR_VATID", "CONTRACTOR_UIC"};
    }

private:
    Value FContractorID;
};

} // namespace quenley
