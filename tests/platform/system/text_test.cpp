#include "platform/system/code_pages.h"
#include "platform/system/collation.h"
#include "platform/system/error.h"

#include <QLocale>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(CodePages, ConvertBothWaysAndFollowTheLanguage)
{
    EXPECT_EQ(decodeText("\xC0\xFF", 1251), "Ая");
    EXPECT_EQ(decodeText("\x80\xEF", 866), "Ая");
    EXPECT_EQ(encodeText(u"€ж", 1252), "\x80?");
    EXPECT_EQ(encodeText(u"ж", 1200), "\x36\x04");
    EXPECT_THROW(decodeText("a", 4711), Error);

    setAnsiCodePageForLanguage("lt");
    EXPECT_EQ(decodeText("\xE0"), "ą");
    setAnsiCodePageForLanguage("EN");
    EXPECT_EQ(decodeText("\xE0"), "à");
}

TEST(CodePages, ATextFileIsRecognisedByItsMarkOrAsUtf8)
{
    for (const QByteArray bytes : {"\xFF\xFE\x36\x04", "\xEF\xBB\xBF\xD0\xB6", "\xD0\xB6", "\xE6"})
        EXPECT_EQ(decodeTextFile(bytes, 1251), "ж") << bytes.toHex().constData();
}

TEST(Collation, FollowsTheAlphabetOfTheDefaultLocale)
{
    const QString expanding(40, u'ﷺ');
    const QStringList ordered{"", "apple", "Äpple", "Banana", "zebra", "Абв", "яма", expanding, expanding + u'a'};
    for (qsizetype index = 1; index < ordered.size(); ++index) {
        EXPECT_LT(collate(ordered[index - 1], ordered[index]), 0) << index;
        EXPECT_LT(collationKey(ordered[index - 1]), collationKey(ordered[index])) << index;
    }
    EXPECT_EQ(collate(u"Яма", u"яма"), 0);
    EXPECT_NE(collate(u"Яма", u"яма", Qt::CaseSensitive), 0);

    QLocale::setDefault(QLocale("sv_SE"));
    EXPECT_GT(collate(u"Äpple", u"zebra"), 0);
    QLocale::setDefault(QLocale::system());
}

} // namespace
} // namespace quenley::test
