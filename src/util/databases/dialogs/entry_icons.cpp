/*
 * Picks icons for database entries; a location that is neither clUser nor clAllUsers gets the
 * folder.
 */
#include "util/databases/dialogs/entry_icons.h"

#include "platform/widgets/theme/icons.h"

namespace quenley {

QIcon LocationIcon(TConfigLocation location)
{
    return icon(location == clUser ? "user" : location == clAllUsers ? "users" : "folder");
}

QIcon ConnectionIcon(bool localConnection)
{
    return icon(localConnection ? "computer" : "server");
}

} // namespace quenley
