/*
 * Shows one client's messages by passing the client to the messaging data module and embedding its
 * frame.
 */
#include "practice/crm/client_activity/client_messages_tab.h"

namespace quenley {

void TCRMContractorsFrameDetailsMessagesDM::SetContractorID(const Value& contractorID)
{
    Messages.setParam("CONTRACTOR_ID", contractorID);
    Attachments.setParam("CONTRACTOR_ID", contractorID);
}

Layout TCRMContractorsFrameDetailsMessages::BuildLayout()
{
    return Column{Item{FFrame}.noCaption().stretch(1)}.flush();
}

void TCRMContractorsFrameDetailsMessages::OpenDataSets()
{
    // The parameters are set before opening, and also for a null client, so no earlier client's
    // key lingers; the data sets then stay closed.
    FDataModule.SetContractorID(ContractorID());
    if (!ContractorID().isNull())
        FDataModule.OpenDatasets();
}

void TCRMContractorsFrameDetailsMessages::CloseDataSets()
{
    FDataModule.CloseDatasets();
}

} // namespace quenley
