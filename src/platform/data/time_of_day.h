#pragma once

#include "platform/data/field.h"

namespace quenley {

/// A time of day that the user types, alone or after its date, an event's start say: `field` shown and typed to the
/// minute, as the calendars and timesheets show it. The field's type is Time or DateTime.
Field toTheMinute(Field field);

} // namespace quenley
