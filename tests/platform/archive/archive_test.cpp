/*
 * Packs a fixed list of files and reads them back, through the project's own writer and reader and
 * through the 7zz program, once as 7z and once as zip. The fixture Archives holds a fresh
 * temporary folder, the archive path in it and the file list. The tests differ in what stands
 * between packing and reading: another program, a C locale, an abandoned writer, damaged bytes, or
 * entry names that lead out of the folder.
 */
#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "support/error_text.h"

#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <clocale>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

// The fixed seed gives the same bytes in each run, and noise hardly compresses, so the packed file
// stays large.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::ranges::generate(bytes, [random = QRandomGenerator(1)]() mutable { return char(random()); });
    return bytes;
}

struct Archives : testing::TestWithParam<ArchiveFormat>
{
    void sevenZip(const QStringList& arguments) const
    {
        const ProcessResult result =
            runProcess({.program = "7zz", .arguments = arguments, .workingFolder = folder.path()});
        ASSERT_TRUE(result.succeeded()) << qPrintable(result.output);
    }

    void expectFilesIn(const QString& subFolder) const
    {
        for (const ArchiveFile& file : files)
            EXPECT_EQ(readFile(folder.filePath(subFolder + u'/' + file.name)), file.content);
    }

    const QTemporaryDir folder;
    // Members are initialised in the order they stand, so folder has to come before path.
    const QString path = folder.filePath(GetParam() == ArchiveFormat::Zip ? "package.zip" : "package.7z");
    const QList<ArchiveFile> files{{"manifest.xml", "<a/>"}, {"Входящи/data.bin", noise(300'000)}, {"empty", ""}};
};

TEST_P(Archives, AnotherProgramReadsOursAndWeReadIts)
{
    for (const int level : {ArchiveWriter::kStore, ArchiveWriter::kBest}) {
        replaceFile(path, packArchive(files, GetParam(), level));
        sevenZip({"x", path, QString("-o%1").arg(level)});
        expectFilesIn(QString::number(level));
    }

    // The a command adds to an archive that exists, so the old one goes first. Folder 0 is the one
    // unpacked in the kStore pass above.
    QFile::remove(path);
    sevenZip({"a", path, "./0/*"});
    EXPECT_THAT(ArchiveReader(path).readAll(), UnorderedElementsAreArray(files));
    ArchiveReader(path).extractTo(folder.filePath("ours"));
    expectFilesIn("ours");
}

TEST_P(Archives, KeepOrderAndNamesEvenWithoutAUtf8Locale)
{
    setlocale(LC_ALL, "C");
    const QByteArray bytes = packArchive(files, GetParam());
    EXPECT_EQ(ArchiveReader(bytes, "package").readAll(), files);
    setlocale(LC_ALL, "");

    ArchiveReader reader(bytes, "package");
    ASSERT_TRUE(reader.find("входящи/DATA.bin"));
    EXPECT_EQ(reader.read(), files[1].content);
    // find goes forward from the current entry: manifest.xml lies before the one just read, so the
    // search runs to the end and next has nothing left.
    EXPECT_FALSE(reader.find("manifest.xml"));
    EXPECT_FALSE(reader.next());
}

TEST_P(Archives, OnlyAFinishedArchiveReplacesTheFile)
{
    ArchiveReader(packArchive(files, GetParam()), "source").extractTo(folder.filePath("source"));
    replaceFile(path, "old");
    // The temporary writer is destroyed at the end of this statement without finish, so the old
    // content must remain.
    ArchiveWriter(path, GetParam()).add("a", "abandoned");
    EXPECT_EQ(readFile(path), "old");

    ArchiveWriter writer(path, GetParam());
    writer.addFolder(folder.filePath("source"));
    writer.finish();
    EXPECT_THAT(ArchiveReader(path).readAll(), UnorderedElementsAreArray(files));
}

TEST_P(Archives, AnEntryWithoutANameIsRefusedAndTheArchiveGoesOn)
{
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    ArchiveWriter writer(target, GetParam());
    writer.add("a", "1");
    EXPECT_THAT(errorOf([&] { writer.add("", "x"); }), HasSubstr("no name"));
    writer.add("b", "2");
    writer.finish();
    EXPECT_EQ(ArchiveReader(target.data(), "written").readAll(), (QList<ArchiveFile>{{"a", "1"}, {"b", "2"}}));
}

TEST_P(Archives, ACutOrDamagedArchiveIsAnErrorThatNamesIt)
{
    // Stored uncompressed, the 300,000 noise bytes fill nearly the whole archive, so the byte
    // inverted in the middle is file content and it takes a checksum to notice it.
    const QByteArray whole = packArchive(files, GetParam(), ArchiveWriter::kStore);
    QByteArray changed = whole;
    changed[whole.size() / 2] = char(~whole[whole.size() / 2]);
    for (const QByteArray& damaged :
         {whole.left(whole.size() / 2), whole.chopped(10), whole.left(20), QByteArray(), changed}) {
        replaceFile(path, damaged);
        EXPECT_THAT(errorOf([&] { ArchiveReader(path).readAll(); }), HasSubstr(qPrintable(path))) << damaged.size();
    }
}

TEST_P(Archives, NothingIsUnpackedOutsideTheFolder)
{
    const QString target = makeFolder(folder.filePath("target"));
    // The link leads back to the parent, so link/evil, like ../evil, would land beside target.
    QFile::link(folder.path(), target + "/link");
    for (const QString& name :
         QStringList{"../evil", "a/../../evil", "..\\evil", folder.filePath("evil"), "C:\\evil", "link/evil"}) {
        ArchiveReader reader(packArchive({{name, "x"}}, GetParam()), "package");
        EXPECT_THAT(errorOf([&] { reader.extractTo(target); }), HasSubstr("outside")) << qPrintable(name);
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("evil")));

    QFile::link("/etc/passwd", folder.filePath("accounts"));
    // The switch -snl stores the link itself instead of the file it points to.
    sevenZip({"a", "-snl", path, "accounts"});
    EXPECT_THAT(errorOf([&] { ArchiveReader(path).extractTo(target); }), HasSubstr("not an ordinary file"));
}

INSTANTIATE_TEST_SUITE_P(, Archives, testing::Values(ArchiveFormat::SevenZip, ArchiveFormat::Zip),
                         [](const auto& test) { return test.param == ArchiveFormat::Zip ? "Zip" : "SevenZip"; });

} // namespace
} // namespace quenley::test
