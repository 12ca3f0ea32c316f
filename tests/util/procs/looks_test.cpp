/*
 * Pins the rounding and limits of colour scaling and the sizes and styles of heading fonts.
 */
#include "util/procs/colors.h"
#include "util/procs/scaled_fonts.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(Colors, EachChannelIsScaledByItself)
{
    // Half of 255 is 127.5 and gives 128, but half of 5 is 2.5 and gives 2. Lightening 200 would
    // reach 300 and stops at 255.
    EXPECT_EQ(DarkenColor({0, 255, 5}, 50), QColor(0, 128, 2));
    EXPECT_EQ(LightenColor({0, 200, 100}, 50), QColor(0, 255, 150));
}

TEST(ScaledFonts, ShrinkFromTheTopLevelToTheBaseSize)
{
    const auto describe = [](int highestLevel) {
        QStringList fonts;
        for (const QFont& font : CreateScaledFonts(highestLevel, QFont("Sans", 10), 3, 2))
            fonts << QString::number(font.pointSize()) + (font.bold() ? "b" : "") + (font.underline() ? "u" : "");
        return fonts.join(u' ');
    };
    // Sizes grow by 2 for at most 3 levels above the base, 10 + 3 * 2 = 16, and further levels
    // repeat 10.
    EXPECT_EQ(describe(5), "16bu 14b 12 10 10 10");
    EXPECT_EQ(describe(2), "14bu 12 10");
    EXPECT_EQ(describe(0), "10");
    EXPECT_EQ(describe(-1), "");
}

} // namespace
} // namespace quenley::test
