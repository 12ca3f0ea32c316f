#include "platform/system/deferred_sync.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "support/error_text.h"
#include "support/traced_run.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <sys/file.h>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

TEST(Files, AFailedReplacementLeavesTheOldContentAndNoOtherFile)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("notes.txt");
    replaceFile(path, "old");

    const auto failing = [](QIODevice& file) {
        writeAll(file, "half of the new");
        throw Error("disk full");
    };
    EXPECT_EQ(errorOf([&] { replaceFile(path, failing); }), "disk full");
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
}

// A file replaced through any of the shared ways is on the disk before it takes the name, and the folder after, so that
// a crash at any moment leaves under the name the old file or the whole new one, and a replacement that has returned
// stays. Renamed with the folder left unforced, a crash could give the old file back after the program had gone on,
// or, for a file of its owner alone, leave neither.
TEST(Files, AReplacedFileIsOnTheDiskBeforeItTakesTheNameAndTheNameBeforeTheReplacementReturns)
{
    const QStringList names{"replaced.txt", "own.txt", "committed.txt"};
    if (!IsTracedRun()) {
        const QTemporaryDir traces;
        const QStringList calls = RunThisTestTraced(
            {"-e", "trace=fsync,fdatasync,syncfs,rename,renameat,renameat2,linkat"}, traces.filePath("calls.trace"));
        static const QRegularExpression renamed(R"re(^(?:rename(?:at2?)?|linkat)\(.*"([^"]+)"(?:, \w+)?\) = 0$)re");
        const auto forced = [&](qsizetype line) {
            return calls[line].startsWith("fsync(") || calls[line].startsWith("fdatasync(");
        };
        QStringList replaced;
        qsizetype last = -1;
        for (qsizetype at = 0; at < calls.size(); ++at) {
            const QRegularExpressionMatch match = renamed.match(calls[at]);
            if (!match.hasMatch() || !names.contains(QFileInfo(match.captured(1)).fileName()))
                continue;
            const QString target = match.captured(1), parent = QFileInfo(target).absolutePath();
            bool fileBefore = false;
            for (qsizetype before = last + 1; before < at; ++before)
                fileBefore = fileBefore || (forced(before) && !calls[before].contains('<' + parent + '>'));
            EXPECT_TRUE(fileBefore) << "the new file was not forced before it took the place of "
                                    << target.toStdString();
            EXPECT_TRUE(at + 1 < calls.size() && forced(at + 1) && calls[at + 1].contains('<' + parent + '>') &&
                        calls[at + 1].endsWith("= 0"))
                << "the folder was not forced after the rename over " << target.toStdString();
            replaced << QFileInfo(target).fileName();
            last = at;
        }
        replaced.sort();
        EXPECT_EQ(replaced,
                  (QStringList{"committed.txt", "committed.txt", "own.txt", "own.txt", "replaced.txt", "replaced.txt"}))
            << calls.join(u'\n').toStdString();
        return;
    }

    const QTemporaryDir folder;
    // Each made and then replaced, so that a rename goes over a file that is there.
    for (int run = 0; run < 2; ++run) {
        const QByteArray content = "run " + QByteArray::number(run);
        replaceFile(folder.filePath("replaced.txt"), content);
        replaceOwnFile(folder.filePath("own.txt"), content);
        QSaveFile committed(folder.filePath("committed.txt"));
        openForWriting(committed);
        writeAll(committed, content);
        ASSERT_TRUE(commitToDisk(committed));
        for (const QString& name : names)
            EXPECT_EQ(readFile(folder.filePath(name)), content) << name.toStdString();
    }
}

/// A folder that is forced to the disk as a whole keeps the contract of each replacement in it: a file is replaced
/// whole or keeps its old content, no partial file stays behind, and errors name the file that the caller named.
TEST(Files, AReplacementInAFolderSyncedWholeIsStillWholeOrNone)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("staged/notes.txt");
    makeFolder(folder.filePath("staged"));
    {
        const DeferredSync deferred(folder.filePath("staged"));
        replaceFile(path, "old");
        replaceFile(path, "new");
        EXPECT_EQ(errorOf([&] {
                      replaceFile(path, [](QIODevice& file) {
                          writeAll(file, "half of the newer");
                          throw Error("disk full");
                      });
                  }),
                  "disk full");
        EXPECT_THAT(errorOf([&] {
                        replaceFile(path, [](QIODevice& file) {
                            file.close();
                            writeAll(file, "x");
                        });
                    }),
                    HasSubstr(('"' + path + '"').toStdString()));
        syncFolder(folder.filePath("staged"));
    }
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(QDir(folder.filePath("staged")).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
    EXPECT_THAT(errorOf([] { syncFolder("/missing/folder"); }), HasSubstr("/missing/folder"));
}

TEST(Files, ErrorsNameTheFile)
{
    EXPECT_THAT(errorOf([] { readFile("/missing/a.txt"); }), HasSubstr("/missing/a.txt"));
    EXPECT_THAT(errorOf([] { replaceFile("/missing/b.txt", "x"); }), HasSubstr("/missing/b.txt"));

    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(errorOf([&] { writeAll(full, "x"); }), "Cannot write \"/dev/full\": the disk is full.");
}

/// What fills a scratch file on the way to the user's file is told by the name that the user gave.
TEST(Files, AFullDiskMetOnTheWayIsToldByTheFileThatTheUserNamed)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("report.xlsx");
    const auto scratch = [] {
        QFile full("/dev/full");
        EXPECT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        writeAll(full, "x");
        return QByteArray();
    };
    EXPECT_EQ(errorOf([&] { replaceFileWith(path, scratch); }),
              QString("Cannot write \"%1\": the disk is full.").arg(path).toStdString());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Other failures keep their own words.
    EXPECT_EQ(errorOf([&] { replaceFileWith(path, []() -> QByteArray { throw WriteError("refused"); }); }), "refused");
    replaceFileWith(path, [] { return QByteArray("made"); });
    EXPECT_EQ(readFile(path), "made");
}

TEST(Files, ASafeNameStaysInsideItsFolder)
{
    const std::pair<QString, QString> cases[] = {{"a:b/c?.txt", "a_b_c_.txt"},
                                                 {"100%", "100_"},
                                                 {"..", "__"},
                                                 {".", "_"},
                                                 {"../../etc/passwd", ".._.._etc_passwd"},
                                                 {"..\\x", ".._x"},
                                                 {QString("a") + QChar::Null + ".exe", "a_.exe"},
                                                 {"Отчет 2024.docx", "Отчет 2024.docx"}};
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(safeFileName(name), safe);

    const QTemporaryDir folder;
    const QString longName = safeFileName(QString(250, u'я') + ".xlsx");
    EXPECT_TRUE(longName.endsWith("я.xlsx"));
    EXPECT_NO_THROW(replaceFile(folder.filePath(longName), "x"));
}

TEST(Files, ALockedFileIsInUse)
{
    const QTemporaryDir folder;
    QFile file(folder.filePath("a"));
    openForWriting(file);
    EXPECT_FALSE(isFileInUse(file.fileName()));
    flock(file.handle(), LOCK_SH);
    EXPECT_TRUE(isFileInUse(file.fileName()));
}

TEST(Folders, TheTemporaryFolderIsPrivateAndNeverALink)
{
    const QString folder = privateTempFolder();
    EXPECT_FALSE(QFile::permissions(folder) &
                 (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));

    const QTemporaryDir trap;
    removeFolder(folder);
    QFile::link(trap.path(), folder);
    EXPECT_THAT(errorOf(privateTempFolder), HasSubstr("Cannot use the temporary folder"));
    QFile::remove(folder);
}

TEST(Folders, ResourcesAndUserFilesAreWhereTheyBelong)
{
    EXPECT_TRUE(QFile::exists(resourcePath("icons/icons.txt")));
    EXPECT_EQ(productFolder(StandardFolder::UserConfig), QDir::homePath() + "/.config/Morvell/Quenley");
    EXPECT_EQ(productFolder(StandardFolder::UserData), QDir::homePath() + "/.local/share/Morvell/Quenley");
    EXPECT_EQ(standardFolder(StandardFolder::AllUsersConfig), qEnvironmentVariable("XDG_CONFIG_DIRS"));
}

} // namespace
} // namespace quenley::test
