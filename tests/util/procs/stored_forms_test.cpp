#include "util/procs/compression.h"
#include "util/procs/stream_hash.h"
#include "util/procs/string_cipher.h"

#include <QBuffer>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(StreamHash, MatchesThePublishedValueAndChainsItsBlocks)
{
    EXPECT_EQ(StreamHashJenkins(QByteArray("Four score and seven years ago")), 0x17770551);
    const QByteArray block(16384, 'a');
    EXPECT_NE(StreamHashJenkins(block + "end"), StreamHashJenkins(QByteArray("end")));
    EXPECT_NE(StreamHashJenkins(block + "end"), StreamHashJenkins(block));
}

TEST(StringCipher, AgreesWithAnIndependentImplementation)
{
    // printf 'pässword' | iconv -t latin1 | openssl enc -aes-256-cbc -K <SHA-256 of the key> -iv <zeros> -base64
    const QString stored = "EWwEy9BerqRoIiJc78i+RQ==";
    EXPECT_EQ(EncryptAES256ToBase64("pässword", "Key"), stored);
    EXPECT_EQ(DecryptAES256FromBase64(stored, "Key"), "pässword");
    EXPECT_EQ(DecryptAES256FromBase64(stored, "Another"), "");
    EXPECT_EQ(DecryptAES256FromBase64("not Base64!", "Key"), "");

    // One byte a character cannot hold these; they come back whole, and under another key still as nothing.
    for (const QString& password : {QString("Парола-1"), QString("ąžuolas"), QString("€uro")}) {
        const QString enciphered = EncryptAES256ToBase64(password, "Key");
        EXPECT_EQ(DecryptAES256FromBase64(enciphered, "Key"), password);
        EXPECT_EQ(DecryptAES256FromBase64(enciphered, "Another"), "");
    }
}

TEST(CompressedStreams, RewindTheSourceAndAppendToTheDestination)
{
    QBuffer source, packed, unpacked;
    for (QBuffer* buffer : {&source, &packed, &unpacked})
        buffer->open(QIODevice::ReadWrite);
    source.write("working paper");
    unpacked.write("a ");

    CompressStream(source, packed);
    DecompressStream(packed, unpacked);
    EXPECT_EQ(unpacked.data(), "a working paper");
}

} // namespace
} // namespace quenley::test
