/*
 * Lays a cell's style over a given font, only ever switching attributes on, so a bold base font
 * stays bold.
 */
#include "platform/grid/cell_style.h"

namespace quenley {

QFont CellStyle::applyTo(QFont font) const
{
    if (bold)
        font.setBold(true);
    if (italic)
        font.setItalic(true);
    if (underline)
        font.setUnderline(true);
    if (strikeOut)
        font.setStrikeOut(true);
    // Kept at one point or more, as Qt refuses sizes of zero and below.
    if (sizeDelta != 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() + sizeDelta));
    return font;
}

} // namespace quenley
