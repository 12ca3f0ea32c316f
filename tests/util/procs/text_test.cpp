/*
 * Pins the exact output of the text helpers: numbering with letters and Roman numerals,
 * replacement, padding, grouping, conversion and the MIK code page. Most cases are edges, such as
 * empty input, the largest int, surrogate pairs and letters that grow in upper case.
 */
#include "platform/system/code_pages.h"
#include "platform/system/error.h"
#include "util/procs/mik_code_page.h"
#include "util/procs/numbering.h"
#include "util/procs/text_procs.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::MatchesRegex;

TEST(Numbering, LettersCountLikeSpreadsheetColumns)
{
    // There is no zero digit: Z is 26 and AA is 26 + 1 = 27. The last case is the largest int.
    const std::pair<int, QString> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},     {676, "YZ"},
                                             {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {2147483647, "FXSHRXW"}};
    for (const auto& [number, letters] : cases) {
        EXPECT_EQ(IntToLetters(number), letters);
        EXPECT_EQ(LettersToInt(letters), number);
    }
    // Three letters give 3 + 9 = 12 numbers of one or two digits, so 13 is the first with three.
    EXPECT_EQ(IntToAlphabetDigits(13, u"абв"), "ааа");
    EXPECT_THROW(LettersToInt(u"a"), Error);
    EXPECT_THROW(LettersToInt(u"ZZZZZZZZ"), Error);
    // One above the largest int, so it must throw and not wrap round.
    EXPECT_THROW(LettersToInt(u"FXSHRXX"), Error);
    // Empty text reads as 1, although 0 and negative numbers are written as empty text; the two
    // functions are not inverses there.
    EXPECT_EQ(LettersToInt(u""), 1);
    EXPECT_EQ(IntToLetters(0) + IntToLetters(-5), "");
}

TEST(Numbering, RomanNumerals)
{
    const std::pair<int, QString> cases[] = {{0, ""},
                                             {-4, ""},
                                             {14, "XIV"},
                                             {3999, "MMMCMXCIX"},
                                             {449, "CDXLIX"},
                                             {1994, "MCMXCIV"},
                                             {4888, "MMMMDCCCLXXXVIII"}};
    for (const auto& [number, numeral] : cases)
        EXPECT_EQ(IntToRoman(number), numeral);
}

TEST(Texts, AreReplacedInOnePass)
{
    // Output is not scanned again: the first a becomes y, then ab becomes a, and that a stays. The
    // empty pattern is passed over.
    EXPECT_EQ(ReplacePatterns(u"aab", {{"ab", "a"}, {"a", "y"}, {"", "never"}}), "ya");
    EXPECT_EQ(JsonEscape(u"a\r\nb\r\t\\\"'"), R"(a\nb\n\t\\\"\')");
}

TEST(Texts, ArePaddedSpacedAndGrouped)
{
    EXPECT_EQ(ProtectText("123", 6, u'0'), "000123");
    // A width smaller than the text leaves it whole.
    EXPECT_EQ(ProtectText("123", 2, u'0'), "123");
    EXPECT_EQ(SpaceChars("ABC", 2), "A  B  C");
    EXPECT_EQ(SeparateChars("A😀C", "-"), "A-😀-C");
    EXPECT_EQ(FormatIBAN("bg80 bnb g96611020345678"), "BG80 BNBG 9661 1020 3456 78");
    EXPECT_EQ(FormatIBAN("bg80"), "BG80");
    EXPECT_EQ(FormatIBAN("bg80\tßx"), "BG80 \tSSX");
    EXPECT_EQ(FormatIBAN(""), "");
    EXPECT_EQ(ProtectText("", 3, u'<') + ProtectText("я", -1, u'0'), "<<<я");
    EXPECT_EQ(SpaceChars("ABC", 0) + SpaceChars("A", 3) + SpaceChars("AB", -2), "ABCAAB");
    EXPECT_EQ(SeparateChars("ABC", "") + SeparateChars("жзи", "·"), "ABCж·з·и");
}

TEST(Texts, AreJudgedAndConverted)
{
    EXPECT_TRUE(IsPlausibleEMail(u"a@bc"));
    EXPECT_FALSE(IsPlausibleEMail(u"a@b") || IsPlausibleEMail(u"nobody"));
    EXPECT_EQ(VarToIntDef("12", 5), 12);
    // The last value does not fit an int, so the default is returned and not a truncated number.
    for (const QVariant& value : QVariantList{{}, "x", 5'000'000'000LL})
        EXPECT_EQ(VarToIntDef(value, 5), 5);
    EXPECT_THAT(NewGUIDHex().toStdString(), MatchesRegex("[0-9A-F]{32}"));
}

TEST(MikCodePage, BecomesReadableCyrillic)
{
    // The result is still bytes of Windows-1251, so it is decoded before the comparison. Both 0xC0
    // and 0xCF become a backslash, so the conversion cannot be reversed.
    EXPECT_EQ(decodeText(MIKToWindows1251("a\x80\xBF\xC0\xCF\xD5\xD6\xDF\xE0\xF1\xF8\xFA\xFF"), 1251),
              "aАя\\\\№§#\u00A0±°•\u00A0");
}

} // namespace
} // namespace quenley::test
