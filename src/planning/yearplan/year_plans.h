#pragma once

#include <QtGlobal>

namespace quenley {

/// The window of one year plan, modally.
void EditYearPlan(qint64 planID);

} // namespace quenley
