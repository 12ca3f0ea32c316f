/*
 * Registers the two client tabs by their frame classes; each caption is translated in the context
 * of its own class, and the positions 15 and 80 put messages before phone calls.
 */
#include "practice/crm/client_activity/client_activity.h"

#include "practice/crm/client_activity/client_messages_tab.h"
#include "practice/crm/client_activity/phone_calls.h"

namespace quenley {

void RegisterClientActivity()
{
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsMessages>(
        {.Caption = TCRMContractorsFrameDetailsMessages::tr("Messages"), .Position = 15});
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsPhonecalls>(
        {.Caption = TCRMContractorsFrameDetailsPhonecalls::tr("Phone calls"), .Position = 80});
}

} // namespace quenley
