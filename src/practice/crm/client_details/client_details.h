#pragma once

namespace quenley {

/// The client windows beyond the register: details with the tabs of premises, contact persons, products and markets,
/// premises, the address book, merging and the company register search.
void RegisterContractorDetails();

} // namespace quenley
