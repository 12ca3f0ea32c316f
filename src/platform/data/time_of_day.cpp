/*
 * Sets one pattern, to the minute, for both showing and typing a time; a DateTime gets the date
 * pattern first.
 */
#include "platform/data/time_of_day.h"

#include "platform/data/value_format.h"

namespace quenley {

Field toTheMinute(Field field)
{
    const DisplayFormats& formats = displayFormats();
    const QString time = formats.minutesPattern();
    const QString pattern = field.type() == FieldType::DateTime ? formats.datePattern() + ' ' + time : time;
    field.format(pattern, pattern);
    return field;
}

} // namespace quenley
