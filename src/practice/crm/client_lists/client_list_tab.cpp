/*
 * Joins a client list's data module to a tab of the client windows: the client's ID goes down to
 * the module, and the module's list, view and layout come back up. The module is held by
 * reference, so it must live as long as the tab uses it.
 */
#include "practice/crm/client_lists/client_list_tab.h"

#include "util/templates/mustache_objects.h"

namespace quenley {

TCRMContractorsFrameDetailsClientList::TCRMContractorsFrameDetailsClientList(TCRMContractorsDMClientList& module,
                                                                             QString caption, QString objectName,
                                                                             QString gridListKey)
    : FModule(module),
      FCaption(std::move(caption)),
      FObjectName(std::move(objectName)),
      FGridListKey(std::move(gridListKey))
{
}

void TCRMContractorsFrameDetailsClientList::AddMessagingDataLists(TMustacheObjectList& objects)
{
    objects.AddObject(FCaption, FObjectName, FModule.List);
}

TGridList TCRMContractorsFrameDetailsClientList::GetGridList()
{
    if (FGridListKey.isEmpty())
        return {};
    return {{FGridListKey, FCaption, &FModule.View}};
}

void TCRMContractorsFrameDetailsClientList::OpenDataSets()
{
    // Passed on even when null, so the module is told that there is no client; its data sets are
    // then left unopened.
    FModule.SetContractorID(ContractorID());
    if (!ContractorID().isNull())
        FModule.OpenDataSets();
}

void TCRMContractorsFrameDetailsClientList::CloseDataSets()
{
    FModule.CloseDataSets();
}

Layout TCRMContractorsFrameDetailsClientList::BuildLayout()
{
    return FModule.FrameLayout();
}

} // namespace quenley
