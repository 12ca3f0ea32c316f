/*
 * Starts every level with the base font, then enlarges and decorates the leading ones.
 */
#include "util/procs/scaled_fonts.h"

#include <algorithm>

namespace quenley {

QList<QFont> CreateScaledFonts(int highestLevel, const QFont& base, int maxSteps, int stepPoints)
{
    QList<QFont> fonts(std::max(highestLevel + 1, 0), base);
    // Levels up to 4, at most 3 steps of 2 points and a 10-point base give 16, 14, 12, 10, 10.
    const int steps = stepPoints > 0 ? std::min(maxSteps, highestLevel) : 0;
    for (int level = 0; level < steps; ++level) {
        QFont& font = fonts[level];
        font.setPointSizeF(base.pointSizeF() + stepPoints * (steps - level));
        if (level < qRound(0.4 * fonts.size()))
            font.setBold(true);
        if (level < qRound(0.2 * fonts.size()))
            font.setUnderline(true);
    }
    return fonts;
}

} // namespace quenley
