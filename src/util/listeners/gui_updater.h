#pragma once

#include <QList>

namespace quenley {

class TVelGUIUpdater;

class IVelGUIUpdaterHost
{
public:
    virtual ~IVelGUIUpdaterHost() = default;
    virtual TVelGUIUpdater& GUIUpdater() = 0;
};

class IVelGUIUpdaterClient
{
public:
    virtual ~IVelGUIUpdaterClient() = default;
    virtual void UpdateGUI(TVelGUIUpdater& updater) = 0;
};

/// The views that a host tells to refresh. A client must remove itself before it goes.
class TVelGUIUpdater
{
public:
    explicit TVelGUIUpdater(IVelGUIUpdaterHost& host) : FHost(host) {}

    IVelGUIUpdaterHost& GUIUpdaterHost() const { return FHost; }

    /// A client is held once, however often it is added.
    void AddClient(IVelGUIUpdaterClient& client);
    void RemoveClient(IVelGUIUpdaterClient& client);
    /// In the order in which they were added. One that is removed meanwhile is no longer called.
    void AlertClients();

private:
    IVelGUIUpdaterHost& FHost;
    QList<IVelGUIUpdaterClient*> FItems;
};

} // namespace quenley
