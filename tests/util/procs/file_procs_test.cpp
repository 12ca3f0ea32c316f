/*
 * Exercises searching, temporary names, access probes and opening of files on a real disk. The
 * fixture gives every test a fresh folder that disappears with it, and create fills it with small
 * files, making the folders in between.
 */
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "support/error_text.h"
#include "support/ui/ui_driver.h"
#include "util/procs/file_procs.h"

#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

struct FileProcs : testing::Test
{
    QString create(const QString& name) const
    {
        makeFolder(QFileInfo(folder.filePath(name)).path());
        replaceFile(folder.filePath(name), "x");
        return folder.filePath(name);
    }

    const QTemporaryDir folder;
};

TEST_F(FileProcs, ASearchEntersOnlyMatchingFoldersAndSkipsDotNames)
{
    // Files of the folder itself come before those below it, and the mask ignores case. The folder
    // other does not match the mask, so its e.xml stays unfound.
    const QStringList found{create("b.XML"), create("a.xml/c.xml")};
    for (const char* name : {".hidden.xml", "d.txt", "other/e.xml"})
        create(name);
    EXPECT_EQ(FindFilesByMask(folder.path(), "*.xml", true), found);
    EXPECT_EQ(FindFilesByMask(folder.path(), "*.xml"), found.mid(0, 1));
}

TEST_F(FileProcs, ATemporaryNameIsReservedOnlyForTmpAndStaysInItsFolder)
{
    // The tmp extension creates the file at once, whereas the .docx name below is merely returned.
    EXPECT_TRUE(QFile::exists(MakeTempFileName(folder.path(), "TMP", "tmp")));

    const QFileInfo document(MakeTempFileName(folder.path(), "../name", ".docx"));
    EXPECT_FALSE(document.exists());
    EXPECT_EQ(document.suffix(), "docx");
    EXPECT_EQ(document.path(), folder.path());
    EXPECT_THROW(MakeTempFileName(folder.filePath("missing"), "TMP", "tmp"), Abort);
}

TEST_F(FileProcs, ProbingLeavesNothingBehind)
{
    EXPECT_TRUE(FileIsWritable(folder.filePath("new")));
    EXPECT_FALSE(FileIsWritable(folder.filePath("missing/new")));
    // A missing file counts as locked when the second argument is false, and asking must not
    // create it.
    EXPECT_TRUE(FileIsLocked(folder.filePath("new"), false));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    const QString file = create("a");
    EXPECT_FALSE(FileIsLocked(file, true));
    // A folder cannot be made beneath a plain file, which is reported as false.
    EXPECT_FALSE(EnsureFolder(file + "/below"));
    EXPECT_EQ(GetCacheFolder("Help"), QDir::homePath() + "/.local/share/Morvell/Quenley/Cache/Help/");
}

TEST_F(FileProcs, OpeningAFileReportsWhatWentWrong)
{
    UiDriver ui;
    DesktopInterceptor desktop;
    // An unescaped # would begin the fragment of a URL and cut the path short.
    const QString file = create("a #1.pdf");
    EXPECT_TRUE(ShellOpenFile(file));
    EXPECT_EQ(desktop.opened.at(0).toLocalFile(), file);

    desktop.succeeds = false;
    ui.expectMessage("No associated program with this file type");
    EXPECT_FALSE(ShellOpenFile(file));
    // A missing file raises an error, unlike a failed opening, which shows a message and returns
    // false.
    EXPECT_EQ(errorOf([] { ShellOpenFile("/missing"); }), "File not found:\r\n/missing");
}

} // namespace
} // namespace quenley::test
