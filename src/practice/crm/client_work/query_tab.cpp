/*
 * Opens one client's query, ends its read transaction on closing, and on refresh does both in
 * turn, then finds the given row again.
 */
#include "practice/crm/client_work/query_tab.h"

#include "core/database/vel_dm.h"

namespace quenley {

// The query is the derived tab's member, not yet constructed here, so only its reference may be
// kept.
TCRMContractorsFrameDetailsQuery::TCRMContractorsFrameDetailsQuery(DataSet& query, QString key)
    : FRead(VelDM->cnVel, Transaction::ReadOnly), FQuery(query), FKey(std::move(key))
{
}

void TCRMContractorsFrameDetailsQuery::OpenDataSets()
{
    if (ContractorID().isNull() || !MayRead())
        return;
    FQuery.open({{"CONTRACTOR_ID", ContractorID()}});
}

void TCRMContractorsFrameDetailsQuery::CloseDataSets()
{
    FQuery.close();
    if (FRead.isActive())
        FRead.commit();
}

void TCRMContractorsFrameDetailsQuery::RefreshData()
{
    RefreshLocating(FQuery.isOpen() ? FQuery[FKey] : Value());
}

void TCRMContractorsFrameDetailsQuery::RefreshLocating(const Value& key)
{
    CloseDataSets();
    OpenDataSets();
    if (!key.isNull() && FQuery.isOpen())
        FQuery.locate(FKey, key);
}

} // namespace quenley
