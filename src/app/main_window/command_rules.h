#pragma once

namespace quenley {

class IAuditDataMethod;
class Ribbon;
class TMainCommands;

/// Whether the user records time in this database: an offline copy keeps no time that would come back.
bool MayRecordTimeHere();

/// Enables and shows what the user's permission codes allow.
void ApplyPermissionRules(TMainCommands& commands, Ribbon& ribbon);

/// Enables, shows and names the commands that depend on the current engagement, which may be null.
void ApplyEngagementRules(TMainCommands& commands, Ribbon& ribbon, IAuditDataMethod* engagement);

} // namespace quenley
