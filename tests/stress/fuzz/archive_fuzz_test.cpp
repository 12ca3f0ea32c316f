/*
 * Gives damaged archives and gzip members to the readers through Fuzzer, which counts an input as
 * read or refused by whether the callback throws. The archive seeds are one tree in two formats,
 * each packed twice; mutateArchive() damages such a seed or builds a Zip with bad entries. After
 * unpacking, the callback looks for links and strays before it passes a failure on.
 */
#include "platform/archive/archive.h"
#include "platform/archive/gzip.h"
#include "stress/fuzz/fuzzer.h"

#include <QDirIterator>

namespace quenley::test {
namespace {

// The length 12 is given because the literal begins with a null byte, where a plain C string would
// end; forty copies make 480 bytes.
const QList<ArchiveFile> kTree{
    {"manifest.xml", "<?xml version=\"1.0\"?><manifest version=\"1.0\"><Info FileType=\"Method\"/></manifest>"},
    {"items/12.xml", "<Document><Name>Cash</Name></Document>"},
    {"items/12.dat", QByteArray("\0\1\2\3 scan \xff\xfe", 12).repeated(40)},
    {"items/empty.txt", ""},
    {"deep/er/still/deeper/note.txt", QByteArray("Audit evidence. ").repeated(500)},
};

/// Names that climb out of the target or pass through a link, as a hostile archive would carry them.
RawZipEntry hostileEntry(Mutator& mutator)
{
    // Some entries work only in pairs: the link to /tmp must be unpacked before link/inner.xml for
    // that one to reach /tmp/inner.xml, which Fuzzer::outsideFiles() looks for.
    const QList<RawZipEntry> entries{
        {"../outside", "x"},
        {"/tmp/outside", "x"},
        {"items/../../outside", "x"},
        {"..\\outside", "x"},
        {"link", "/tmp", 0120777},
        {"link", "..", 0120777},
        {"items/link", "../../..", 0120777},
        {"device", "", 0020644},
        {"fifo", "", 0010644},
        {"items", "", 040755},
        {"link/inner.xml", "x"},
        {"items/link/inner.xml", "x"},
        {QByteArray(5000, 'a'), "x"},
        {"a/./b/../c", "x"},
        {"", "x"},
    };
    return entries[mutator.below(quint32(entries.size()))];
}

QByteArray mutateArchive(Mutator& mutator, const QByteArray& seed)
{
    const ArchiveFormat format = seed.startsWith("7z") ? ArchiveFormat::SevenZip : ArchiveFormat::Zip;
    if (!mutator.chance(25))
        return mutator.mutateArchive(seed, format);
    // From here the seed no longer matters, not even a 7z one: the result is a Zip of the tree
    // with one to three bad entries.
    QList<RawZipEntry> entries;
    for (const ArchiveFile& file : kTree)
        entries += {file.name.toUtf8(), file.content};
    const int hostile = 1 + int(mutator.below(3));
    for (int i = 0; i < hostile; ++i)
        entries.insert(mutator.below(quint32(entries.size() + 1)), hostileEntry(mutator));
    return rawZip(entries);
}

TEST(ArchiveFuzz, ReadingAndUnpackingStayInsideTheTarget)
{
    QByteArrayList seeds;
    for (const ArchiveFormat format : {ArchiveFormat::SevenZip, ArchiveFormat::Zip}) {
        seeds << packArchive(kTree, format) << packArchive(kTree, format, ArchiveWriter::kStore);
    }
    Fuzzer fuzzer("archives", seeds);
    fuzzer.mutation = mutateArchive;
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        // An archive that cannot be read whole throws here and is never unpacked.
        ArchiveReader(input, "fuzz").readAll();
        const QString target = Fuzzer::folder().filePath("target");
        const auto extract = [&] { ArchiveReader(input, "fuzz").extractTo(target); };
        // What fails part of the way keeps what it unpacked: that too must be inside.
        std::exception_ptr failure;
        try {
            extract();
        } catch (const ArchiveError&) {
            failure = std::current_exception();
        }
        // Links are listed but not entered, and System brings in broken links, devices and pipes.
        QDirIterator it(Fuzzer::folder().path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            if (!file.absoluteFilePath().startsWith(target) || file.isSymLink())
                ADD_FAILURE() << "Unpacked outside the target or as a link: " << file.absoluteFilePath().toStdString();
        }
        // Without this, run() would count a refused archive as read.
        if (failure)
            std::rethrow_exception(failure);
    });
    expectReadAndRefused(summary);
}

TEST(ArchiveFuzz, GzipMembersUnpackOrFailWithAnError)
{
    // The 200000 zeros pack into a small member that unpacks to far more, and the last seed holds
    // no content.
    const QByteArrayList seeds{gzip(QByteArray("<manifest/>")), gzip(QByteArray(200000, '\0')),
                               gzip(packArchive(kTree, ArchiveFormat::Zip)), gzip(QByteArray())};
    Fuzzer fuzzer("gzip", seeds);
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) { return mutator.mutateBytes(seed); };
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) { gunzip(input); });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
