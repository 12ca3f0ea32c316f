#pragma once

#include "core/services/process_object.h"
#include "core/services/service_registry.h"

#include <QString>

namespace quenley {

class IVelACL;
class IVelACLUser;
class IVelCoreDialogs;
class IVelCounters;
class IVelDBConnection;
class IVelEditors;
class IVelHelp;
class IVelOleContainers;
class IVelParameters;
class IVelScripts;
class IVelUpdater;
class IVelViewer;

/// The framework's entry point for everything that is not a feature. What it hands out belongs to it and must not be
/// kept beyond the program's stop. Include the header of each service that you use.
class IVel
{
public:
    virtual ~IVel() = default;

    virtual IVelDBConnection& GetDBConnection() = 0;
    virtual IVelACLUser& GetUser() = 0;
    virtual IVelScripts& GetScripts() = 0;
    virtual QString GetApplicationVersion() const = 0;

    /// A service that its module has registered with RegisterService. Raises an error when there is none: a command
    /// that depends on it shows only when HasService says so.
    template <class Interface>
    Interface& Get()
    {
        return Registered().Get<Interface>();
    }

    IVelACL& GetACL() { return Get<IVelACL>(); }
    IVelParameters& GetParameters() { return Get<IVelParameters>(); }
    IVelCounters& GetCounters() { return Get<IVelCounters>(); }
    IVelUpdater& GetUpdater() { return Get<IVelUpdater>(); }
    IVelCoreDialogs& GetDialogs() { return Get<IVelCoreDialogs>(); }
    IVelViewer& GetViewer() { return Get<IVelViewer>(); }
    IVelEditors& GetEditors() { return Get<IVelEditors>(); }
    IVelOleContainers& GetOleContainers() { return Get<IVelOleContainers>(); }
    IVelHelp& GetHelp() { return Get<IVelHelp>(); }

    /// Logs on, asking until the user succeeds or gives up. True when the main connection is open.
    virtual bool ConnectDB() = 0;

    /// Closes the main window, which ends the program unless the window refuses.
    virtual void Close() = 0;

    /// As Close, but the program then starts again with the same command line.
    virtual void Restart() = 0;

    /// At the stop: releases the registered services while the rest of the framework is still there for them.
    void ReleaseServices() { Registered().Release(); }

protected:
    virtual TServiceRegistry& Registered() = 0;
};

inline TProcessObject<IVel> VelServices;

template <class Interface, class Implementation>
void RegisterService()
{
    TServiceRegistry::Register<Interface, Implementation>();
}

template <class Interface>
bool HasService()
{
    return TServiceRegistry::Has<Interface>();
}

} // namespace quenley
