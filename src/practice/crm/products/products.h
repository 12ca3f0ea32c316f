#pragma once

#include "core/types/crm_types.h"

#include <QStringList>

namespace quenley {

void RegisterProducts();

/// The kinds of catalogue row: 0 "Group", 1 "Service", 2 "Product".
QStringList ProductTypeNames();
/// The ways a price is calculated: 0 "None", 1 "Quantity", 2 "Fixed".
QStringList PriceCalcNames();

} // namespace quenley
