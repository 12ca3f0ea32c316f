#include "util/grid/level_fonts.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// "size-delta, b(old), u(nderlined)" of each level from 0 to `deepest`.
QStringList describe(const TLevelFonts& fonts, int deepest)
{
    QStringList looks;
    for (int level = 0; level <= deepest; ++level) {
        CellStyle style;
        fonts.Apply(level, style);
        looks << QString::number(style.sizeDelta) + (style.bold ? "b" : "") + (style.underline ? "u" : "");
    }
    return looks;
}

TEST(LevelFonts, EnlargeTheUpperLevelsAndGiveDeeperOnesTheLastFont)
{
    const QFont base("Sans", 8);
    struct Case
    {
        TLevelFonts fonts;
        int deepest;
        QStringList looks;
    };
    const Case cases[] = {
        // The statement analyses: at most three steps; of five levels the first two bold, the first underlined.
        {TLevelFonts::Scaled(4, base), 5, {"6bu", "4b", "2", "0", "0", "0"}},
        {TLevelFonts::Scaled(0, base), 1, {"0", "0"}},
        // The mapped trial balance: every level bold, none underlined, and one step fewer.
        {TLevelFonts::Bold(3, base), 4, {"4b", "2b", "0b", "0b", "0b"}},
        {TLevelFonts::Bold(2, base), 2, {"2b", "0b", "0b"}},
        {TLevelFonts::Bold(0, base), 0, {"0b"}},
        // Nothing read yet: every row as it is.
        {TLevelFonts(), 1, {"0", "0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(c.fonts, c.deepest), c.looks) << c.looks.join(' ').toStdString();

    // The columns that keep the grid's size take only the weight and the underline.
    CellStyle value;
    TLevelFonts::Scaled(4, base).ApplyStyle(0, value);
    EXPECT_EQ(value.sizeDelta, 0);
    EXPECT_TRUE(value.bold && value.underline);
}

} // namespace
} // namespace quenley::test
