#include "platform/data/errors.h"
#include "platform/data/table_file.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <optional>

namespace quenley::test {
namespace {

/// A table file of an ID and a long text, one row for each text.
QByteArray TextFile(const std::vector<Value>& texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TableFileWriter writer(buffer,
                           {{.name = "ID", .type = FieldType::Integer}, {.name = "T", .type = FieldType::Memo}});
    for (size_t i = 0; i < texts.size(); ++i)
        writer.write({Value(int(i)), texts[i]});
    writer.finish();
    return buffer.data();
}

/// The texts of the file, read whole, or none where it is refused.
std::optional<std::vector<Value>> ReadWhole(QByteArray bytes)
{
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    std::vector<Value> texts;
    try {
        for (TableFileReader reader(file); reader.next();)
            texts.push_back(reader.record()["T"]);
    } catch (const DataError&) {
        return std::nullopt;
    }
    return texts;
}

/// The same, each text left in the file by the reader and read from a second handle, as its UTF-8.
std::optional<std::vector<Value>> ReadStreamed(QByteArray bytes)
{
    QBuffer file(&bytes), texts(&bytes);
    file.open(QIODevice::ReadOnly);
    texts.open(QIODevice::ReadOnly);
    std::vector<Value> read;
    try {
        for (TableFileReader reader(file, true); reader.next();) {
            EXPECT_TRUE(reader.record()["T"].isNull());
            const std::unique_ptr<QIODevice> text = reader.streamed(texts, "T");
            read.push_back(text ? Value(QString::fromUtf8(text->readAll())) : Value());
        }
    } catch (const DataError&) {
        return std::nullopt;
    }
    return read;
}

QString Across(qsizetype before, const char* character)
{
    return QString(before, 'a') + QString::fromUtf8(character) + 'z';
}

// A long text left in the file reads as it reads whole: none, empty, in several scripts, a character split between
// the pieces in which it is checked (64 KiB), a byte-order mark at its start, which the reader drops either way.
TEST(TableFile, ALongTextStreamedFromTheFileReadsAsItReadsWhole)
{
    const std::vector<Value> texts{Value(),
                                   Value(""),
                                   Value(QString::fromUtf8("Zählung – 監査 ✓ 😀")),
                                   Value(QString(65536, 'x')),
                                   Value(Across(65535, "€")),
                                   Value(Across(65534, "😀")),
                                   Value(Across(131071, "é")),
                                   Value(QChar(0xFEFF) + QString("after the mark"))};
    const QByteArray file = TextFile(texts);
    const auto whole = ReadWhole(file);
    ASSERT_TRUE(whole);
    const auto streamed = ReadStreamed(file);
    ASSERT_TRUE(streamed);
    ASSERT_EQ(streamed->size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ((*streamed)[i].isNull(), (*whole)[i].isNull()) << i;
        EXPECT_TRUE((*streamed)[i].toString() == (*whole)[i].toString()) << i;
        if (i < 7) {
            EXPECT_TRUE((*whole)[i].toString() == texts[i].toString()) << i;
        }
    }
    EXPECT_EQ((*streamed)[7].toString(), "after the mark");
}

// A row's blobs and long texts, each left in the file, read from one second handle in any order: a statement opens
// them all before it reads the first.
TEST(TableFile, TheStreamedCellsOfARowReadFromOneHandleInAnyOrder)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TableFileWriter writer(buffer, {{.name = "A", .type = FieldType::Blob},
                                    {.name = "T", .type = FieldType::Memo},
                                    {.name = "B", .type = FieldType::Blob}});
    const QByteArray a(3'000'000, 'a'), b(1'500'000, 'b');
    const QString text = Across(70000, "€");
    writer.write({Value(a), Value(text), Value(b)});
    writer.finish();
    QByteArray bytes = buffer.data();
    QBuffer file(&bytes), cells(&bytes);
    file.open(QIODevice::ReadOnly);
    cells.open(QIODevice::ReadOnly);
    TableFileReader reader(file, true);
    ASSERT_TRUE(reader.next());
    const std::unique_ptr<QIODevice> first = reader.streamed(cells, "A"), second = reader.streamed(cells, "T"),
                                     third = reader.streamed(cells, "B");
    EXPECT_EQ(third->read(10), QByteArray(10, 'b'));
    EXPECT_EQ(QString::fromUtf8(second->readAll()), text);
    EXPECT_TRUE(first->readAll() == a);
    EXPECT_TRUE(third->readAll() == b.mid(10));
    EXPECT_FALSE(reader.next());
}

// A long text that is no UTF-8 further on than its first piece, or that the file cuts short, is refused by the reader
// that leaves it in the file as by the one that reads it whole, before the row is handed out.
TEST(TableFile, ALongTextThatIsNoUtf8OrCutShortIsRefusedStreamedAsReadWhole)
{
    const QByteArray good = TextFile({Value(Across(70000, "€")), Value("next")});
    const qsizetype euro = good.indexOf("\xE2\x82\xAC");
    ASSERT_GT(euro, 70000);
    struct Damage
    {
        const char* Name;
        QByteArray File;
    };
    QByteArray split = good, lead = good, cut = good.left(euro + 1);
    split[euro + 1] = 'b';
    lead[euro - 2] = char(0xC3);
    for (const auto& [name, file] :
         {Damage{"a character broken in the middle", split}, Damage{"a lead byte with no character after it", lead},
          Damage{"the file ends within the text", cut}}) {
        EXPECT_FALSE(ReadWhole(file)) << name;
        EXPECT_FALSE(ReadStreamed(file)) << name;
    }
    EXPECT_TRUE(ReadWhole(good) && ReadStreamed(good));
}

} // namespace
} // namespace quenley::test
