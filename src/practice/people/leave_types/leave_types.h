#pragma once

namespace quenley {

void RegisterLeaveTypes();

} // namespace quenley
