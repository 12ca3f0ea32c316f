#pragma once

namespace quenley {

/// The levels that the commands on whole engagements ask for, as the database's procedures check them
/// (docs/database.md): "Manage engagements" at write level creates and changes engagements, "Work on engagements" at
/// write level completes, copies and deletes them. What the user may do with one engagement, which also depends on
/// its team and its lock, comes with its row from VIEW_AUDITS (CAN_ACT, CAN_LOCK, CAN_READ_ALL). With the program's
/// permission checks off, both levels count as given.
namespace AuditCommandRights {

/// New and Edit.
bool MayManageAudits();
/// Complete, Unlock, Copy and Delete, before the conditions of the engagement itself.
bool MayWorkOnAudits();
/// Choosing another client for a copy, from the firm's list of clients, which takes any level of "Contractors".
bool MaySeeClients();

} // namespace AuditCommandRights
} // namespace quenley
