#pragma once

#include "practice/crm/client_lists/client_list_dm.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// A tab of the client windows that shows the grid of a client list, with its commands above it.
class TCRMContractorsFrameDetailsClientList : public TCRMContractorsFrameDetailsTemplate
{
public:
    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    TGridList GetGridList() override;

protected:
    /// `objectName` names the rows in the templates of an e-mail. A tab with `gridListKey` lets an administrator
    /// rename its columns.
    TCRMContractorsFrameDetailsClientList(TCRMContractorsDMClientList& module, QString caption, QString objectName,
                                          QString gridListKey = {});

    void OpenDataSets() override;
    void CloseDataSets() override;
    Layout BuildLayout() override;

private:
    TCRMContractorsDMClientList& FModule;
    QString FCaption;
    QString FObjectName;
    QString FGridListKey;
};

} // namespace quenley
