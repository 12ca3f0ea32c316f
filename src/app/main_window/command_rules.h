#pragma once

namespace quenley {

class IAuditDataMethod;
class Ribbon;
class TMainCommands;

/// Enables and shows what the user's permission codes allow.
void ApplyPermissionRules(TMainCommands& commands, Ribbon& ribbon);

/// Enables, shows and names the commands that depend on the current engagement, which may be null.
void ApplyEngagementRules(TMainCommands& commands, Ribbon& ribbon, IAuditDataMethod* engagement);

} // namespace quenley
