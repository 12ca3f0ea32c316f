#pragma once

namespace quenley {

/// The contact persons, products, markets and premises of the client editor.
void RegisterContractorEditParts();

} // namespace quenley
