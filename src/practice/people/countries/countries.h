#pragma once

namespace quenley {

void RegisterCountries();

} // namespace quenley
