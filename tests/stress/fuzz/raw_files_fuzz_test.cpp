#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/database/test_database.h"

#include <QBuffer>

#include <optional>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// A raw file as an engagement's folder holds one: keys, texts of several scripts, a pin, an amount, a date and a
/// file's content; with `noteLength`, notes about that long, which cross the pieces in which a long text is read.
QByteArray RawFile(int rows, qsizetype content, qsizetype noteLength = 0)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TableFileWriter writer(buffer, {{.name = "ITEM_ID", .type = FieldType::BigInt},
                                    {.name = "AUDIT_ID", .type = FieldType::BigInt},
                                    {.name = "FILE_NAME", .type = FieldType::String, .size = 255},
                                    {.name = "FILE_NOTE", .type = FieldType::Memo},
                                    {.name = "FILE_PINNED", .type = FieldType::Integer},
                                    {.name = "AMOUNT", .type = FieldType::Decimal, .size = 18, .scale = 2},
                                    {.name = "COMPLETED_ON", .type = FieldType::DateTime},
                                    {.name = "FILE_DATA", .type = FieldType::Blob}});
    for (int row = 1; row <= rows; ++row) {
        QString note = QString::fromUtf8("Преброено 監査 %1").arg(row);
        while (note.toUtf8().size() < noteLength)
            note += QString::fromUtf8(" Преброено 監査 😀 %1").arg(note.size());
        writer.write({Value(qint64(row)), Value(qint64(7)), Value(QString::fromUtf8("сметка %1.pdf").arg(row)),
                      Value(note), Value(row % 2), Value(*Decimal::parse(QStringView(u"1234.56"))),
                      Value(QDateTime(QDate(2025, 12, 31), QTime(9, 30))),
                      row % 2 ? Value(QByteArray(content, char('a' + row))) : Value()});
    }
    writer.finish();
    return buffer.data();
}

/// Raw files of an offline package, read whole, applied row by row with their blobs and long texts streamed into the
/// columns' own types and domains, and handed row by row to a statement that takes each row's blobs and long texts as
/// streams: each is taken, or refused with an error that names the file, and never crashes, hangs or writes outside
/// its folder. What is streamed is what the file read whole holds, and a file refused read whole is refused streamed.
TEST(RawFileFuzz, RawFilesAreAppliedOrRefused)
{
    TestDatabase db;
    const SqlText apply = SqlText::dynamic(
        "execute block (ITEM_ID bigint = :ITEM_ID, AUDIT_ID bigint = :AUDIT_ID, FILE_NAME varchar(255) = :FILE_NAME, "
        "FILE_NOTE blob sub_type text = :FILE_NOTE, FILE_PINNED DOM_BOOLEAN = :FILE_PINNED, "
        "AMOUNT numeric(18, 2) = :AMOUNT, COMPLETED_ON timestamp = :COMPLETED_ON, FILE_DATA blob = :FILE_DATA) "
        "as begin end");
    // The same, handing back the streamed note and content as the server took them.
    const SqlText handBack = SqlText::dynamic(
        "execute block (ITEM_ID bigint = :ITEM_ID, AUDIT_ID bigint = :AUDIT_ID, FILE_NAME varchar(255) = :FILE_NAME, "
        "FILE_NOTE blob sub_type text = :FILE_NOTE, FILE_PINNED DOM_BOOLEAN = :FILE_PINNED, "
        "AMOUNT numeric(18, 2) = :AMOUNT, COMPLETED_ON timestamp = :COMPLETED_ON, FILE_DATA blob = :FILE_DATA) "
        "returns (NOTE blob sub_type text, DATA blob) as begin NOTE = FILE_NOTE; DATA = FILE_DATA; suspend; end");
    const auto bytesOf = [](const Query& row, const char* column) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        row.readBlob(column, bytes);
        return row.isNull(column) ? std::optional<QByteArray>() : std::optional(bytes.data());
    };
    // A refusal names the file, so that the one who installs or merges knows which.
    const auto named = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), testing::HasSubstr("WorkingPapers-files"));
            throw;
        }
    };
    Fuzzer fuzzer("raw files", {RawFile(1, 40), RawFile(3, 700), RawFile(0, 0), RawFile(2, 30, 70000)});
    fuzzer.dictionary = {QByteArray("\xff\xff\xff\xff", 4),
                         QByteArray("\0\0\0\0", 4),
                         QByteArray("\x7f\xff\xff\xff", 4),
                         "R",
                         "\xEF\xBB\xBF",
                         "\xF0\x9F\x98",
                         "E",
                         "QTB1",
                         "blob",
                         "bigint",
                         "decimal"};
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString path = Fuzzer::folder().filePath("WorkingPapers-files");
        replaceFile(path, input);
        // Every reader meets every input; the first refusal is the input's.
        std::exception_ptr refused;
        const auto read = [&](const std::function<void()>& reader) {
            try {
                named(reader);
            } catch (const Error&) {
                if (!refused)
                    refused = std::current_exception();
            }
        };
        std::vector<Record> whole;
        read([&] { whole = ReadRawSection(path); });
        const bool readWhole = !refused;
        Transaction write(db.admin());
        write.start();
        read([&] { ApplyRawSection(write, apply, path, {{"AUDIT_ID", 7}}); });
        // A return's attached files and texts, each row's streamed from the section into the statement that stores it.
        Query stream(write, handBack);
        size_t streamed = 0;
        bool streamRefused = false;
        try {
            named([&] {
                ForEachRawRow(path, [&](const Record& row, const TRawRowBlobs& blobs) {
                    stream.set(Record{row}.merge({{"AUDIT_ID", 7}}));
                    blobs(stream);
                    stream.execute();
                    ASSERT_TRUE(stream.next());
                    if (readWhole && streamed < whole.size()) {
                        const Record& held = whole[streamed];
                        const auto bytes = [&](const char* column) {
                            return held[column].isNull() ? std::optional<QByteArray>()
                                                         : std::optional(held[column].toBytes());
                        };
                        EXPECT_EQ(bytesOf(stream, "NOTE"), bytes("FILE_NOTE")) << "row " << streamed;
                        EXPECT_EQ(bytesOf(stream, "DATA"), bytes("FILE_DATA")) << "row " << streamed;
                    }
                    stream.close();
                    ++streamed;
                });
            });
        } catch (const Error&) {
            streamRefused = true;
            if (!refused)
                refused = std::current_exception();
        }
        EXPECT_TRUE(readWhole || streamRefused) << "a file refused read whole is taken streamed";
        if (readWhole && !streamRefused) {
            EXPECT_EQ(streamed, whole.size());
        }
        write.rollback();
        if (refused)
            std::rethrow_exception(refused);
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
