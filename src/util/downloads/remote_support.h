#pragma once

namespace quenley {

/// Starts the tool through which the publisher's staff help a user, offering to download it the first time.
void StartRemoteSupport();

} // namespace quenley
