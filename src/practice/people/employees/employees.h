#pragma once

namespace quenley {

void RegisterEmployees();

} // namespace quenley
