/*
 * Checks gzip and gunzip against the gzip program, against exact header bytes and against damaged
 * input. Documents are generated by arithmetic, so a second call gives the same text to compare
 * with. The damage tests start from one good member, change copies of it and compare the error
 * texts, so the wording of the messages is fixed here too.
 */
#include "platform/archive/archive.h"
#include "platform/archive/gzip.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "support/error_text.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

// Line n holds n times 7919, from 0 and 7919 up to 1583792081 for n = 199,999.
QByteArray document()
{
    QByteArray text;
    for (int line = 0; line < 200'000; ++line)
        text += QByteArray::number(line * 7919LL) + '\n';
    return text;
}

TEST(Gzip, TheStandardToolReadsOursAndWeReadIts)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("paper");
    replaceFile(path + ".gz", gzip(document()));
    ASSERT_TRUE(runProcess({"gzip", {"-d", path + ".gz"}}).succeeded());
    EXPECT_EQ(readFile(path), document());

    // The option --name puts the file name into the header, so gunzip has to step over that
    // optional field to reach the data.
    ASSERT_TRUE(runProcess({"gzip", {"--name", path}}).succeeded());
    EXPECT_EQ(gunzip(readFile(path + ".gz")), document());
}

TEST(Gzip, TheHeaderHasAChecksumAndNoSystem)
{
    const QByteArray member = gzip(QByteArray());
    EXPECT_EQ(member.size(), 22);
    // Flag byte 02 announces the header checksum and ff stands for an unknown system; bytes 4 to
    // 7, the time, are left out of the comparison.
    EXPECT_EQ(member.left(4).toHex() + ".." + member.mid(8, 2).toHex(), "1f8b0802..00ff");
    EXPECT_EQ(gunzip(member), "");
}

TEST(Gzip, DamageIsNamed)
{
    const QByteArray whole = gzip(document());
    // Flips the lowest bit in a copy: the method byte at 2 goes from 8 to 9, the number in the
    // message below, and byte 5 lies in the time field, which the header checksum covers.
    const auto changedAt = [&](qsizetype position) {
        return QByteArray(whole).replace(position, 1, QByteArray(1, char(whole[position] ^ 1)));
    };
    const std::pair<QByteArray, const char*> cases[] = {{"PK\x03", "gzip: Invalid ID (ID1=50; ID2=4B)"},
                                                        {"", "gzip: Invalid ID (ID1=00; ID2=00)"},
                                                        {changedAt(2), "gzip: unsupported compression method (9)"},
                                                        {changedAt(5), "gzip: CRC failed, header is damaged"},
                                                        {changedAt(5000), "gzip: CRC failed, data are damaged"},
                                                        {whole.chopped(1), "gzip: CRC failed, data are damaged"}};
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(errorOf([&] { gunzip(bytes); }), message);
}

// Every member that a stored document can turn into by one changed byte, by one byte left out or by its end cut off,
// anywhere from the header to the trailer, is refused with one of the four words, or read as exactly what was written
// (a change in the deflate data's last, unused bits): never read as something else.
TEST(Gzip, EveryByteChangedOrCutIsRefusedOrReadAsWritten)
{
    QByteArray text;
    for (int line = 0; line < 60; ++line)
        text += "Line " + QByteArray::number(line) + " of the working paper, " + QByteArray::number(line * 131) + "\n";
    const QByteArray whole = gzip(text);
    const QStringList words{"gzip: Invalid ID", "gzip: unsupported compression method",
                            "gzip: CRC failed, header is damaged", "gzip: CRC failed, data are damaged"};
    QByteArrayList damaged;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (const char flip : {'\x01', '\x80', '\xff'})
            damaged << QByteArray(whole).replace(at, 1, QByteArray(1, char(whole[at] ^ flip)));
        // At 0 the cut leaves an empty array; with the three flips, each position yields five
        // variants.
        damaged << whole.left(at) << QByteArray(whole).remove(at, 1);
    }
    int refused = 0;
    QStringList wrong;
    for (const QByteArray& bytes : damaged) {
        try {
            if (gunzip(bytes) != text)
                wrong << bytes.toHex();
        } catch (const ArchiveError& error) {
            ++refused;
            if (!std::ranges::any_of(words, [&](const QString& word) { return error.message().startsWith(word); }))
                wrong << error.message();
        }
    }
    EXPECT_THAT(wrong, testing::IsEmpty());
    // Keeps the check above from passing because gunzip accepted nearly everything.
    EXPECT_GT(refused, damaged.size() * 9 / 10);
}

} // namespace
} // namespace quenley::test
