#pragma once

namespace quenley {

/// The client details window and the tabs of the client windows: premises, contact persons, products and markets.
void RegisterContractorDetails();

} // namespace quenley
