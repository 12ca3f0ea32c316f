#pragma once

namespace quenley {

void RegisterTags();

} // namespace quenley
