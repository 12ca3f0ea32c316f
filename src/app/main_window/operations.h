#pragma once

#include "app/main_window/main_commands.h"
#include "core/modules/engagement_manager.h"

#include <functional>

namespace quenley {

/// A call of a module's operation.
template <class Module, class... Parameters>
TMainCommands::TOperation OfModule(void (Module::*operation)(Parameters...), auto... arguments)
{
    return {[=] { std::invoke(operation, AuditApp->Get<Module>(), arguments...); }, HasModule<Module>()};
}

/// Offered only once the engagements' own windows are registered.
inline TMainCommands::TOperation WithLifecycle(TMainCommands::TOperation operation)
{
    operation.Available = operation.Available && HasModule<IAuditDataLifecycle>();
    return operation;
}

/// A call on the current engagement.
inline TMainCommands::TOperation OfEngagement(std::function<void(IAuditDataMethod&)> operation)
{
    const auto run = [operation] {
        if (IAuditDataMethod* engagement = RequireCurrentAudit())
            operation(*engagement);
    };
    return {run, HasModule<IAuditDataMethods>()};
}

/// A call on what another feature adds to the current engagement.
template <class Part, class... Parameters>
TMainCommands::TOperation OfPart(void (Part::*operation)(Parameters...), auto... arguments)
{
    const auto call = [=](IAuditDataMethod& engagement) {
        std::invoke(operation, engagement.Part<Part>(), arguments...);
    };
    return {OfEngagement(call).Run, HasModule<IAuditDataMethods>() && HasEngagementPart<Part>()};
}

} // namespace quenley
