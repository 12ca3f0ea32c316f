#pragma once

#include "core/modules/engagement_elements.h"

class QLabel;

namespace quenley {

/// Shows the access level as an icon with its name as the hint, as the engagement windows' status bars do.
void ShowAccessLevel(QLabel& label, TAuditAccessLevel level);

} // namespace quenley
