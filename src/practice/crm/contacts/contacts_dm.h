#pragma once

#include "practice/crm/client_lists/client_list_dm.h"

namespace quenley {

/// The contact persons of a client. Quotes, orders and planning show them read-only, to pick one.
class TCRMContractorsDMEmployees : public TCRMContractorsDMClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMEmployees)

public:
    TCRMContractorsDMEmployees();

    Grid ViewLayout() override;

    DataSet& Premises;
};

} // namespace quenley
