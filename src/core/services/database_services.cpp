/*
 * Tells the service registry how to make the services of the main connection, and the templates
 * where to find the current user.
 */
#include "core/services/database_services.h"

#include "core/counters/counters.h"
#include "core/database/vel_dm.h"
#include "core/parameters/parameters.h"
#include "core/rights/vel_acl.h"
#include "core/services/vel_services.h"
#include "core/updates/vel_updater.h"
#include "util/templates/mustache_objects.h"

namespace quenley {

void RegisterDatabaseServices()
{
    // The factories run at the first request, so VelDM and VelServices need not exist yet when
    // this is registered.
    TServiceRegistry::Register<IVelACL>(
        [] { return std::make_shared<TVelACL>(VelDM->cnVel, VelServices->GetDBConnection()); });
    TServiceRegistry::Register<IVelParameters>([] { return std::make_shared<TVelParameters>(VelDM->cnVel); });
    TServiceRegistry::Register<IVelCounters>([] { return std::make_shared<TVelCounters>(VelDM->cnVel); });
    TServiceRegistry::Register<IVelUpdater>(
        [] { return std::make_shared<TVelUpdater>(VelDM->cnVel, VelServices->GetDBConnection()); });

    // Tested first because using VelServices outside its lifetime raises an error; templates then
    // get null.
    TMustacheObjectList::SetUserSource(
        [] { return VelServices ? dynamic_cast<const reflect::Object*>(&VelServices->GetUser()) : nullptr; });
}

} // namespace quenley
