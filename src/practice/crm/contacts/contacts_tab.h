/*
 * Shows a client's contact persons as a details tab; the tab owns the data module and hands it to
 * its base class, which gets the captions as well.
 */
#pragma once

#include "practice/crm/client_lists/client_list_tab.h"
#include "practice/crm/contacts/contacts_dm.h"

namespace quenley {

class TCRMContractorsFrameDetailsEmployees : public TCRMContractorsFrameDetailsClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsEmployees)

public:
    TCRMContractorsFrameDetailsEmployees()
        : TCRMContractorsFrameDetailsClientList(FDataModule, tr("Employees"), "Employees", "Employees")
    {
    }

    TCRMContractorsDMEmployees FDataModule;
};

} // namespace quenley
