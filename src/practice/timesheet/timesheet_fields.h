#pragma once

#include "platform/data/field.h"
#include "platform/grid/grid_column.h"

namespace quenley {

/// A time of day typed the way people do, shown as hours and minutes; text that is no time is refused.
Field TimesheetTimeField(const QString& name, const QString& label);
/// Whole minutes shown and typed as hours and minutes; blank text is none.
Field TimesheetMinutesField(const QString& name, const QString& label);
/// The footer of such a column: the sum as hours and minutes.
GridTotal TimesheetMinutesTotal();

} // namespace quenley
