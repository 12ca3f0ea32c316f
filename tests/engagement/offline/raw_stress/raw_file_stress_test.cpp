/*
 * Streams a generated 512 MB blob into a database row, writes that row to a raw file and applies
 * the file as a second row. Peak memory is read before the first step and after the last, so the
 * difference covers all three transfers. The server then compares the two stored blobs, which
 * spares the test from loading either.
 */
#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "support/database/test_database.h"
#include "support/memory_checked.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

constexpr qint64 kMegabyte = 1024 * 1024;

/// The most memory that the process has held so far, from the kernel's count.
qint64 PeakMemory()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   2048 kB" loses its six-character label and padding, and its first
    // word, 2048, times 1024 gives 2097152 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

/// `size` bytes that look random and are made as they are read.
class Content : public QIODevice
{
public:
    explicit Content(qint64 size) : m_left(size) { open(QIODevice::ReadOnly); }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 length = std::min(size, m_left);
        for (qint64 i = 0; i < length; ++i) {
            // The unsigned product wraps modulo 2^64 by design. The top byte is taken because the
            // low bits of such a generator repeat after short periods; the fixed seed yields the
            // same bytes in each run.
            m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
            data[i] = char(m_state >> 56);
        }
        m_left -= length;
        return length;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_left;
    quint64 m_state = 7;
};

/// An attachment of half a gigabyte goes into a raw file and back into the database in pieces: the process never holds
/// more than a small part of it.
TEST(RawFileStress, AFileOfHalfAGigabyteIsCarriedWithoutBeingHeldWhole)
{
    constexpr qint64 size = 512 * kMegabyte;
    TestDatabase db;
    const qint64 folder =
        db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('WorkingPaper') returning FOLDER_ID")
            .toInt64();
    // Read after the database is set up, so that its cost is not counted as growth. The kernel's
    // peak never falls when memory is freed, so even a brief spike shows.
    const qint64 before = PeakMemory();
    {
        Transaction write(db.admin());
        write.start();
        Content content(size);
        Query insert(write, SqlText::dynamic("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                             "values (:FOLDER_ID, 'scan.tif', :FILE_DATA)"));
        insert.set("FOLDER_ID", folder).setStream("FILE_DATA", content);
        insert.execute();
        write.commit();
    }

    QTemporaryDir out;
    const QString file = out.filePath("WorkingPapers-files");
    {
        Transaction read(db.admin(), Transaction::ReadOnly);
        WriteRawSection(read, SqlText::dynamic("select FOLDER_ID, FILE_NAME, FILE_DATA from AD_ATTACHMENT_FILES"), {},
                        file);
    }
    // Larger than the blob alone, since the folder and file name are written too.
    EXPECT_GT(QFileInfo(file).size(), size);
    {
        Transaction write(db.admin());
        write.start();
        ApplyRawSection(write,
                        SqlText::dynamic("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                                         "values (:FOLDER_ID, 'copy of ' || :FILE_NAME, :FILE_DATA)"),
                        file);
        write.commit();
    }
    const qint64 grown = PeakMemory() - before;
    EXPECT_LT(grown, 160 * kMegabyte + kMemoryTheCheckerKeeps) << "the process grew by " << grown / kMegabyte << " MB";
    std::cout << "peak memory grew by " << grown / kMegabyte << " MB for a file of " << size / kMegabyte << " MB\n";

    // One distinct length and one distinct hash over two rows mean that the copy equals the
    // original.
    EXPECT_EQ(db.rows("select count(distinct octet_length(FILE_DATA)), count(distinct hash(FILE_DATA)), count(*) "
                      "from AD_ATTACHMENT_FILES"),
              QStringList{"1|1|2"});
}

} // namespace
} // namespace quenley::test
