#pragma once

namespace quenley {

void RegisterDiscussions();

} // namespace quenley
