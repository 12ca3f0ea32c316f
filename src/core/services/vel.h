#pragma once

#include "core/database/vel_db_connection.h"
#include "core/scripts/script_objects.h"
#include "core/services/vel_services.h"

namespace quenley {

class TVel : public IVel
{
public:
    explicit TVel(Connection& connection) : FDBConnection(connection) {}

    /// Adds a step to the end of the start, when the main window exists; by answering false it ends the program.
    /// `order` is its position among those added so far, or -1 for the last.
    static void AddInitializedEvent(std::function<bool()> step, int order = -1);
    /// Runs those steps until one answers false.
    static bool DoInitilized();

    IVelDBConnection& GetDBConnection() override { return FDBConnection; }
    IVelACLUser& GetUser() override;
    IVelScripts& GetScripts() override { return FScripts; }
    QString GetApplicationVersion() const override;
    bool ConnectDB() override;
    void Close() override;
    void Restart() override;

protected:
    TServiceRegistry& Registered() override { return FRegistered; }

private:
    TVelDBConnection FDBConnection;
    TVelScripts FScripts;
    TServiceRegistry FRegistered;
};

} // namespace quenley
