#pragma once

namespace quenley {

void RegisterMethodLibrary();

} // namespace quenley
