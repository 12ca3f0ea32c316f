#pragma once

namespace quenley {

/// Quotes and orders.
void RegisterQuotes();

} // namespace quenley
