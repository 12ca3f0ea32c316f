#pragma once

#include "practice/crm/client_lists/client_list_dm.h"

namespace quenley {

/// The premises of a client. The rows are added and changed in the premise window; here they are only deleted.
class TCRMContractorsDMOffices : public TCRMContractorsDMClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMOffices)

public:
    TCRMContractorsDMOffices();

    Grid ViewLayout() override;
    MenuItems Commands() override { return {acNew, acEdit, acDelete}; }

    Action acNew;
    Action acEdit;
    Action acDelete;

private:
    void New();
    void Edit();
    void Delete();
};

} // namespace quenley
