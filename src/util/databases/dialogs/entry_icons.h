/*
 * Declares the icons that show an entry's location and connection kind.
 */
#pragma once

#include "util/databases/database_item.h"

#include <QIcon>

namespace quenley {

QIcon LocationIcon(TConfigLocation location);
QIcon ConnectionIcon(bool localConnection);

} // namespace quenley
