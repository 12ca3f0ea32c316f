/*
 * Checks the conversion between bytes and text by code page, the recognition of a text file's
 * encoding, and the order of strings by locale. The code page for a language and the default
 * locale are settings of the whole process, so the tests that change them depend on the order of
 * their lines.
 */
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
    // The euro sign is byte 80 in page 1252; the Cyrillic letter has no place there and becomes a
    // question mark.
    EXPECT_EQ(encodeText(u"€ж", 1252), "\x80?");
    EXPECT_EQ(encodeText(u"ж", 1200), "\x36\x04");
    EXPECT_THROW(decodeText("a", 4711), Error);

    setAnsiCodePageForLanguage("lt");
    // Without a page, decodeText takes the one set for the language: the same byte E0 gives a
    // different letter after each call.
    EXPECT_EQ(decodeText("\xE0"), "ą");
    setAnsiCodePageForLanguage("EN");
    EXPECT_EQ(decodeText("\xE0"), "à");
}

// A DOS page keeps the controls where DOS had them, the end-of-file mark among them, and every byte that it holds goes
// back to itself; a byte that it lacks is refused by the strict reading, read or written in pieces.
TEST(CodePages, DosPagesGoBothWaysByteForByte)
{
    for (const int page : {437, 775, 850, 852, 866}) {
        const QByteArray controls("a\x1A\x1C\x7F", 4);
        EXPECT_EQ(decodeText(controls, page), QString::fromLatin1(controls)) << page;
        EXPECT_EQ(encodeText(u"a\x1A\x1C\x7F", page), controls) << page;
        QByteArray held;
        for (int byte = 0; byte < 256; ++byte) {
            const QString text = decodeText(QByteArray(1, char(byte)), page);
            if (text != QChar(QChar::ReplacementCharacter))
                held += char(byte);
        }
        // At most six of the 256 bytes may be without a character.
        EXPECT_GE(held.size(), 250) << page;
        EXPECT_EQ(encodeText(decodeTextStrictly(held, page), page), held) << page;
        QString pieces;
        StrictTextDecoder decoder(page);
        decoder.decode(held.left(100), pieces);
        decoder.decode(held.mid(100), pieces, true);
        EXPECT_EQ(pieces, decodeText(held, page)) << page;
    }
    EXPECT_EQ(decodeText("\x80\xEF", 866), "Ая");
    // The emoji is two UTF-16 units but gives a single question mark.
    EXPECT_EQ(encodeText(u"Жж€\U0001F600", 866), "\x86\xA6??");
    EXPECT_THROW(decodeTextStrictly("ok\n\xAA", 852), Error) << "852 has no AA";
    StrictTextDecoder decoder(852);
    QString text;
    EXPECT_THROW(decoder.decode("\xAA", text, true), Error);
}

TEST(CodePages, ATextFileIsRecognisedByItsMarkOrAsUtf8)
{
    // In turn: UTF-16 with its mark, UTF-8 with its mark, UTF-8 without one, and a byte that is
    // not valid UTF-8 and so is read in page 1251.
    for (const QByteArray bytes : {"\xFF\xFE\x36\x04", "\xEF\xBB\xBF\xD0\xB6", "\xD0\xB6", "\xE6"})
        EXPECT_EQ(decodeTextFile(bytes, 1251), "ж") << bytes.toHex().constData();
}

TEST(Collation, FollowsTheAlphabetOfTheDefaultLocale)
{
    const QString expanding(40, u'ﷺ');
    const QStringList ordered{"", "apple", "Äpple", "Banana", "zebra", "Абв", "яма", expanding, expanding + u'a'};
    // Neighbours are compared both directly and by key, so the two ways must agree on the order.
    for (qsizetype index = 1; index < ordered.size(); ++index) {
        EXPECT_LT(collate(ordered[index - 1], ordered[index]), 0) << index;
        EXPECT_LT(collationKey(ordered[index - 1]), collationKey(ordered[index])) << index;
    }
    EXPECT_EQ(collate(u"Яма", u"яма"), 0);
    EXPECT_NE(collate(u"Яма", u"яма", Qt::CaseSensitive), 0);

    // Swedish puts Ä after Z, while the list above has it before Banana.
    QLocale::setDefault(QLocale("sv_SE"));
    EXPECT_GT(collate(u"Äpple", u"zebra"), 0);
    QLocale::setDefault(QLocale::system());
}

} // namespace
} // namespace quenley::test
