/*
 * Holds the three parameter sets on one connection, loads them in a single read-only transaction
 * and saves two of them in a single writing one.
 */
#include "core/parameters/parameters.h"

#include "platform/data/connection.h"
#include "platform/widgets/busy.h"

namespace quenley {

TVelParameters::TVelParameters(Connection& connection)
    : FConnection(connection), FSystemParams(connection), FCustomParams(connection), FOrganisationParams(connection)
{
}

void TVelParameters::Load()
{
    const WaitCursor waiting;
    Transaction reading(FConnection, Transaction::ReadOnly);
    FSystemParams.LoadParams(reading);
    FCustomParams.LoadParams(reading);
    FOrganisationParams.LoadParams(reading);
}

void TVelParameters::Save()
{
    const WaitCursor waiting;
    Transaction writing(FConnection);
    // Spans both calls below, each of which opens a scope of its own on the same transaction.
    const SaveScope save(writing);
    FCustomParams.SaveParams(writing);
    FOrganisationParams.SaveParams(writing);
}

} // namespace quenley
