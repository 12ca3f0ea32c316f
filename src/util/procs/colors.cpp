/*
 * Scales the three colour channels by a percentage, darkening being lightening by the negative
 * amount.
 */
#include "util/procs/colors.h"

#include <algorithm>
#include <cmath>

namespace quenley {

QColor DarkenColor(const QColor& color, int percent)
{
    return LightenColor(color, -percent);
}

QColor LightenColor(const QColor& color, int percent)
{
    // lrint rounds halves to even.
    const auto scaled = [=](int channel) {
        // At 50 percent, 200 becomes 300 and is cut to 255; at -10 percent, 5 becomes 4.5 and
        // rounds to 4.
        return std::clamp(int(std::lrint(channel * (100 + percent) / 100.0)), 0, 255);
    };
    return {scaled(color.red()), scaled(color.green()), scaled(color.blue())};
}

} // namespace quenley
