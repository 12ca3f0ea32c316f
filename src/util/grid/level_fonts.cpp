/*
 * Builds one font per tree level from a base font and turns the font of a level into cell style
 * settings. Both factories rely on CreateScaledFonts, and both ways of applying a style look the
 * font up through Of.
 */
#include "util/grid/level_fonts.h"

#include "util/procs/scaled_fonts.h"

#include <algorithm>

namespace quenley {

TLevelFonts::TLevelFonts(QList<QFont> fonts, const QFont& base) : FFonts(std::move(fonts)), FBase(base) {}

TLevelFonts TLevelFonts::Scaled(int highestLevel, const QFont& base)
{
    return {CreateScaledFonts(highestLevel, base, 3, 2), base};
}

TLevelFonts TLevelFonts::Bold(int highestLevel, const QFont& base)
{
    QFont bold = base;
    bold.setBold(true);
    // The number of steps follows the depth but stays within 0 to 3: a highest level of 1 gives 0,
    // 3 gives 2 and 9 gives 3.
    QList<QFont> fonts = CreateScaledFonts(highestLevel, bold, std::clamp(highestLevel - 1, 0, 3), 2);
    for (QFont& font : fonts)
        font.setUnderline(false);
    return {fonts, base};
}

const QFont* TLevelFonts::Of(int level) const
{
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (FFonts.isEmpty())
        return nullptr;
    return &FFonts[std::clamp<qsizetype>(level, 0, FFonts.size() - 1)];
}

void TLevelFonts::ApplyStyle(int level, CellStyle& style) const
{
    if (const QFont* font = Of(level)) {
        style.bold = font->bold();
        style.underline = font->underline();
    }
}

void TLevelFonts::Apply(int level, CellStyle& style) const
{
    ApplyStyle(level, style);
    // The size is passed on as a difference from the base: 13 points over a base of 9 gives 4.
    if (const QFont* font = Of(level))
        style.sizeDelta = qRound(font->pointSizeF() - FBase.pointSizeF());
}

} // namespace quenley
