/*
 * Registers the built-in and link paper classes with the engagement through one call.
 */
#include "engagement/items/items.h"

#include "engagement/items/built_in_items.h"
#include "engagement/items/link_items.h"

namespace quenley {

void RegisterEngagementItems()
{
    RegisterBuiltInItems();
    RegisterLinkItems();
}

} // namespace quenley
