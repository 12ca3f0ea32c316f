#pragma once

namespace quenley {

void RegisterCurrencies();

} // namespace quenley
