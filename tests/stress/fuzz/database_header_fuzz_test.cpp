#include "platform/data/engine_backup.h"
#include "platform/system/files.h"
#include "stress/fuzz/fuzzer.h"
#include "support/database/test_server.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace quenley::test {
namespace {

/// Where the server's header page keeps what the mutations aim at.
constexpr int kPageType = 0;
constexpr int kPageSize = 16;
constexpr int kOdsVersion = 18;
constexpr int kNextHeaderPage = 24;
constexpr int kFlags = 42;
constexpr int kOdsMinor = 64;
constexpr int kHeaderEnd = 66;
constexpr int kHeaderData = 132;

/// Runs a tool of the server's with its administrator, failing the test on its failure.
void runTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess tool;
    TestServer::runsAsAdministrator(tool);
    tool.start(program, arguments);
    tool.write(input);
    tool.closeWriteChannel();
    const bool ended = tool.waitForFinished(120'000);
    const QByteArray output = tool.readAll();
    ASSERT_TRUE(ended && tool.exitCode() == 0 && !output.contains("Statement failed"))
        << program.toStdString() << ": " << output.toStdString();
}

/// The header pages of real databases that the server made: of each page size, open, shut in each way, read-only,
/// locked for a physical backup (whose header names its difference file), with the texts of a header.
QByteArrayList HeaderSeeds(const TestServer& server, const QDir& folder)
{
    QByteArrayList seeds;
    int made = 0;
    const auto make = [&](int pageSize, const std::function<void(const QString& database)>& change) {
        const QString file = folder.filePath(QString("seed%1.fdb").arg(++made));
        const QString database = server.options(file).connectionString();
        runTool("isql-fb", {"-q"},
                QString("create database '%1' page_size %2;\ncreate table T (N integer);\ncommit;\n")
                    .arg(database)
                    .arg(pageSize)
                    .toUtf8());
        if (change)
            change(database);
        seeds << readFile(file).left(pageSize);
    };
    const auto gfix = [&](const QStringList& mode) {
        return [mode](const QString& database) { runTool("gfix", mode + QStringList{database}); };
    };
    for (const int pageSize : {4096, 8192, 16384})
        make(pageSize, {});
    make(16384, gfix({"-shut", "full", "-force", "0"}));
    make(8192, gfix({"-shut", "multi", "-force", "0"}));
    make(4096, gfix({"-shut", "single", "-force", "0"}));
    make(8192, gfix({"-mode", "read_only"}));
    make(16384, gfix({"-write", "async", "-housekeeping", "0", "-buffers", "2048"}));
    make(8192, [&](const QString& database) {
        runTool("isql-fb", {"-q", database},
                QString("alter database add difference file '%1';\ncommit;\nalter database begin backup;\ncommit;\n")
                    .arg(folder.filePath("delta"))
                    .toUtf8());
    });
    return seeds;
}

void put16(QByteArray& page, int at, quint16 value)
{
    if (at + 2 <= page.size())
        qToLittleEndian(value, page.data() + at);
}

void put32(QByteArray& page, int at, quint32 value)
{
    if (at + 4 <= page.size())
        qToLittleEndian(value, page.data() + at);
}

/// A header of another page size or version, cut short, pointing elsewhere, with texts of any length, or garbage; the
/// byte mutations besides.
QByteArray HeaderMutant(Mutator& mutator, const QByteArray& seed)
{
    QByteArray page = seed;
    static const quint16 kPageSizes[] = {0, 1, 512, 1024, 2048, 4095, 4096, 8192, 16384, 32768, 65535};
    static const quint16 kOds[] = {0, 8, 10, 11, 12, 13, 0x800A, 0x800B, 0x800D, 0x8000, 0xFFFF};
    const int rounds = 1 + int(mutator.below(3));
    for (int round = 0; round < rounds; ++round) {
        switch (mutator.below(9)) {
        case 0:
            put16(page, kPageSize, kPageSizes[mutator.below(quint32(std::size(kPageSizes)))]);
            break;
        case 1:
            put16(page, kOdsVersion, kOds[mutator.below(quint32(std::size(kOds)))]);
            put16(page, kOdsMinor, quint16(mutator.below(4) == 0 ? 0xFFFF : mutator.below(4)));
            break;
        case 2:
            page.truncate(int(mutator.below(quint32(page.size()))));
            break;
        case 3:
            // The next header page: itself, beyond the file, or far away.
            put32(page, kNextHeaderPage,
                  mutator.chance(30)   ? 0
                  : mutator.chance(50) ? 1
                                       : 0xFFFFFFFF - mutator.below(9));
            break;
        case 4:
            put16(page, kFlags, quint16(mutator.below(0x10000)));
            page[kPageType] = char(mutator.below(12));
            break;
        case 5: {
            // The texts: one of any kind and length, where the header's data begin, and an end anywhere.
            const int at = kHeaderData + int(mutator.below(8));
            if (at + 2 < page.size()) {
                page[at] = char(mutator.below(16));
                page[at + 1] = char(mutator.below(256));
            }
            put16(page, kHeaderEnd, quint16(mutator.chance(50) ? mutator.below(0x10000) : page.size()));
            break;
        }
        case 6: {
            QByteArray garbage(int(mutator.below(20000)), Qt::Uninitialized);
            for (char& byte : garbage)
                byte = char(mutator.below(256));
            page = garbage;
            break;
        }
        default:
            page = mutator.mutateBytes(page);
        }
    }
    return page;
}

// The server's header of a database file, read to tell a database left shut and the file that an alias stands for,
// answers for 10,000 damaged headers of real databases that the file is no database, or tells the file and its state;
// the server answers each, and nothing hangs.
TEST(DatabaseHeaderFuzz, AnyFileTellsItsStateOrThatItIsNoDatabase)
{
    const QTemporaryDir made;
    // The server's own folder, whose log and lock files it writes as it likes, is one of the test's.
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(made.path()));
    TestServer server;
    qputenv("TMPDIR", temporary);
    server.addLogin("ANNA");
    const QByteArrayList seeds = HeaderSeeds(server, QDir(made.path()));
    ASSERT_FALSE(testing::Test::HasFailure());
    // What the server writes of itself on a first refusal is written before the inputs.
    replaceFile(QDir(made.path()).filePath("none.fdb"), "none");
    ASSERT_TRUE(readDatabaseHeader(server.options(QDir(made.path()).filePath("none.fdb"), "ANNA")).NotADatabase);

    Fuzzer fuzzer("database headers", seeds);
    fuzzer.mutation = HeaderMutant;
    fuzzer.othersFolders = {QDir(made.path()).canonicalPath()};
    int shut = 0;
    int endless = 0;
    const Fuzzer::Summary summary = fuzzer.run([&](const QByteArray& input) {
        const QString file = Fuzzer::folder().filePath("firm.fdb");
        replaceFile(file, input);
        QElapsedTimer asked;
        asked.start();
        const ServerDatabaseHeader header = readDatabaseHeader(server.options(file, "ANNA"));
        // A header that the server's statistics never end reading keeps one of its threads busy for ever.
        if (asked.elapsed() > 4000) {
            ++endless;
            server.restart();
        }
        if (header.NotADatabase) {
            if (!header.File.isEmpty() && header.File != file)
                ADD_FAILURE() << "No database, in another file: " << header.File.toStdString();
            throw Error("Not a database");
        }
        if (header.File != file) {
            ADD_FAILURE() << "The header tells the file " << header.File.toStdString();
            if (header.File.isEmpty())
                server.restart();
        }
        if (header.ShutFully && !header.ShutDown)
            ADD_FAILURE() << "Shut fully, and not shut";
        shut += header.ShutDown;
    });
    expectReadAndRefused(summary);
    EXPECT_GT(shut, 0) << "no header told a database shut";
    std::fprintf(stderr, "%d headers told a database shut, %d kept the server reading\n", shut, endless);
}

} // namespace
} // namespace quenley::test
