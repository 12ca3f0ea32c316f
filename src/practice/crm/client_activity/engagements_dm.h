#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/data_modules.h"

namespace quenley {

/// A client's engagements, to choose one from, in a read-only transaction of the module's own: those that the user may
/// list, latest planned end first. Never written.
class TCRMContractorsDMEngagements : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMEngagements)

    Transaction FRead;

public:
    TCRMContractorsDMEngagements();

    const Value& ContractorID() const { return FContractorID; }
    void SetContractorID(const Value& contractorID) { FContractorID = contractorID; }

    void OpenDataSets();
    void CloseDataSets();

    /// Code, name, approach and the dates; the other columns can be shown.
    Grid ViewLayout();

    DataSet Engagements;
    DataGrid tvEngagements{"tvEngagements"};

private:
    Value FContractorID;
};

} // namespace quenley
