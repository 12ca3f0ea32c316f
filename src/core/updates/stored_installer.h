#pragma once

#include "core/updates/database_state.h"

namespace quenley {

/// The program's installer as the database keeps it, for the workstations to catch up with an updated database.
class TStoredInstaller
{
    Q_DECLARE_TR_FUNCTIONS(TStoredInstaller)

public:
    TStoredInstaller(Connection& connection, const TDatabaseState& state) : FConnection(connection), FState(state) {}

    /// For a database that is newer than the program: offers the stored installer if it fits, else the publisher's.
    void OfferUpdate();
    /// Offers to replace a stored installer that is older than the program.
    void OfferUpload();

private:
    void FetchAndStart();
    void Upload(const QString& fileName);

    Connection& FConnection;
    const TDatabaseState& FState;
};

} // namespace quenley
