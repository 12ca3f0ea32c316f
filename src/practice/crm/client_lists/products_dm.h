#pragma once

#include "practice/crm/client_lists/client_list_dm.h"

namespace quenley {

/// The products and services of the catalogue that a client may buy ("Potential services").
class TCRMContractorsDMProducts : public TCRMContractorsDMClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMProducts)

public:
    TCRMContractorsDMProducts();

    Grid ViewLayout() override;

    /// The catalogue as a tree, groups first, behind a row for no group.
    DataSet& Products;
};

/// The market types that a client works in.
class TCRMContractorsDMMarkets : public TCRMContractorsDMClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMMarkets)

public:
    TCRMContractorsDMMarkets();

    Grid ViewLayout() override;

    DataSet& Markets;
};

} // namespace quenley
