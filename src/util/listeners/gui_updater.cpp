/*
 * Keeps a list of clients without duplicates and calls them in turn.
 */
#include "util/listeners/gui_updater.h"

namespace quenley {

void TVelGUIUpdater::AddClient(IVelGUIUpdaterClient& client)
{
    if (!FItems.contains(&client))
        FItems << &client;
}

void TVelGUIUpdater::RemoveClient(IVelGUIUpdaterClient& client)
{
    FItems.removeOne(&client);
}

void TVelGUIUpdater::AlertClients()
{
    // Walks a copy, so clients may add or remove themselves during the call; one added meanwhile
    // waits for the next alert.
    for (IVelGUIUpdaterClient* client : QList(FItems)) {
        if (FItems.contains(client))
            client->UpdateGUI(*this);
    }
}

} // namespace quenley
