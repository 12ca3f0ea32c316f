#pragma once

#include "platform/grid/cell_style.h"

#include <QList>

namespace quenley {

/// The fonts of the levels of a statement's tree as a grid paints them, against the grid's own font. A level deeper
/// than the list takes its last font; an empty list leaves every row as it is.
class TLevelFonts
{
public:
    TLevelFonts() = default;
    TLevelFonts(QList<QFont> fonts, const QFont& base);

    /// Up to three steps of two points above the base, the first levels bold and the very first underlined.
    static TLevelFonts Scaled(int highestLevel, const QFont& base);
    /// All bold and none underlined, one step fewer than there are levels below the top.
    static TLevelFonts Bold(int highestLevel, const QFont& base);

    /// Gives the style the weight, underline and size of the level's font.
    void Apply(int level, CellStyle& style) const;
    /// The same without the size, for the columns that keep the grid's.
    void ApplyStyle(int level, CellStyle& style) const;

    const QList<QFont>& Fonts() const { return FFonts; }

private:
    const QFont* Of(int level) const;

    QList<QFont> FFonts;
    QFont FBase;
};

} // namespace quenley
