#pragma once

#include <QCoreApplication>

namespace quenley {

class Connection;

/// The schema of an offline copy's database, which the program made from the empty database that it shipped then and
/// which stays on the laptop while the program is updated under it. The copy's own objects that a later program
/// needs are added when the program opens the copy, in one transaction and before anything else reads it, so that
/// work taken away before an update still comes back. A copy made by a newer program is refused and left untouched.
class TOfflineCopySchema
{
    Q_DECLARE_TR_FUNCTIONS(TOfflineCopySchema)

public:
    /// The revision of the copy's objects that this program makes and reads (the parameter OFFLINE_SCHEMA).
    static constexpr int kRevision = 1;

    /// Brings the copy's database to kRevision; raises an error, changing nothing, when it is newer.
    static void BringUp(Connection& connection);
    /// The revision recorded in the copy's database: 0 for one made before the revision was recorded.
    static int Revision(Connection& connection);
};

} // namespace quenley
