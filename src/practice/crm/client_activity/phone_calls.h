#pragma once

#include "practice/crm/client_lists/client_list_tab.h"

namespace quenley {

/// The answered calls with a client's numbers, newest first, as the telephone exchange recorded them. Never written.
class TCRMContractorsDMPhonecalls : public TCRMContractorsDMClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMPhonecalls)

public:
    TCRMContractorsDMPhonecalls();

    Grid ViewLayout() override;
};

/// The "Phone calls" tab of the client windows.
class TCRMContractorsFrameDetailsPhonecalls : public TCRMContractorsFrameDetailsClientList
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsPhonecalls)

public:
    TCRMContractorsFrameDetailsPhonecalls()
        : TCRMContractorsFrameDetailsClientList(FDataModule, tr("Phone calls"), "Phonecalls")
    {
    }

    TCRMContractorsDMPhonecalls FDataModule;
};

} // namespace quenley
