#pragma once

#include "services/messaging/messages/messages_dm.h"
#include "services/messaging/messages/messages_frame.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// The messages sent to one client and the replies received from it.
class TCRMContractorsFrameDetailsMessagesDM : public TVelMessagingMessagesDMTemplate
{
public:
    TCRMContractorsFrameDetailsMessagesDM() : TVelMessagingMessagesDMTemplate(true) {}

    void SetContractorID(const Value& contractorID);
};

/// The "Messages" tab of the client windows. It only shows.
class TCRMContractorsFrameDetailsMessages : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFrameDetailsMessages)

public:
    TCRMContractorsFrameDetailsMessagesDM FDataModule;
    TInstance<TVelMessagingMessagesFrame> FFrame{FDataModule};

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;
};

} // namespace quenley
