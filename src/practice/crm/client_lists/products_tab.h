/*
 * Pairs two client lists with their tabs: each class owns its data module and hands it to the base
 * tab, which does the work.
 */
#pragma once

#include "practice/crm/client_lists/client_list_tab.h"
#include "practice/crm/client_lists/products_dm.h"

namespace quenley {

class TCRMContractorsFrameDetailsProducts : public TCRMContractorsFrameDetailsClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsProducts)

public:
    // The base is built before FDataModule, so its constructor may only keep the reference, not
    // use the module.
    TCRMContractorsFrameDetailsProducts()
        : TCRMContractorsFrameDetailsClientList(FDataModule, tr("Products and services"), "Products")
    {
    }

    TCRMContractorsDMProducts FDataModule;
};

class TCRMContractorsFrameDetailsMarkets : public TCRMContractorsFrameDetailsClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsMarkets)

public:
    TCRMContractorsFrameDetailsMarkets() : TCRMContractorsFrameDetailsClientList(FDataModule, tr("Markets"), "Markets")
    {
    }

    TCRMContractorsDMMarkets FDataModule;
};

} // namespace quenley
