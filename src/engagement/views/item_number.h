#pragma once

#include "platform/data/field.h"

namespace quenley {

/// The text of a section's or paper's stored number, which counts from 0 among its siblings: its place from 1, as the
/// lists of sections and papers number them. The value, and so the order, stays the stored one.
inline QString ItemNumberText(const Row&, const Value& number)
{
    return number.isNull() ? QString() : QString::number(number.toInt() + 1);
}

} // namespace quenley
