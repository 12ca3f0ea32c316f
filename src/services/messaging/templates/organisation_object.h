#pragma once

namespace quenley {

class TMustacheObjectList;

/// Gives every list of template objects "Organisation", the firm's own data, so that a message can be signed with
/// the firm's name.
void AddOrganisationObject(TMustacheObjectList& list);

} // namespace quenley
