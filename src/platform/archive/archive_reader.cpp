/*
 * Reads 7z and zip archives through libarchive in one forward pass: next() steps to an entry's
 * header, and read(), copyTo() or readSome() then take that entry's data. Finding, listing,
 * gathering and unpacking are loops over next(), so they start where the reader stands and use up
 * the entries they pass. Negative library statuses become an ArchiveError through
 * Private::check().
 */
#include "platform/archive/archive.h"
#include "platform/archive/libarchive_p.h"
#include "platform/archive/utf8_names_p.h"
#include "platform/system/c_pointer.h"
#include "platform/system/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

namespace quenley {

namespace {

void freeReader(archive* handle)
{
    ARCHIVE_FUNCTION(archive_read_free)(handle);
}

constexpr qsizetype kBlockSize = 64 * 1024;

QString nameOf(archive_entry* entry)
{
    // "docs\img\" comes out as "docs/img". A name of "/" becomes empty, which pointsOutside()
    // matches.
    QString name = QString::fromUtf8(ARCHIVE_FUNCTION(archive_entry_pathname)(entry)).replace(u'\\', u'/');
    if (name.endsWith(u'/'))
        name.chop(1);
    return name;
}

// `path` is a copy that grows by one step per test: for "/out" and "a/b" it looks at "/out/a",
// then "/out/a/b", and stops at the first link. The target folder itself is not tested.
bool passesThroughLink(QString path, const QString& name)
{
    return std::ranges::any_of(name.split(u'/'),
                               [&](const QString& step) { return QFileInfo(path += u'/' + step).isSymLink(); });
}

} // namespace

bool ArchiveEntry::pointsOutside() const
{
    // Matches an empty name, a leading slash, a drive letter, or ".." as a whole step: "a/../b"
    // matches, "a..b" does not.
    static const QRegularExpression outside(R"(^$|^/|^[A-Za-z]:|(^|/)\.\.(/|$))");
    return name.contains(outside);
}

struct ArchiveReader::Private
{
    Q_DECLARE_TR_FUNCTIONS(ArchiveReader)

public:
    explicit Private(QString archiveName) : name(std::move(archiveName))
    {
        ARCHIVE_FUNCTION(archive_read_support_format_7zip)(handle.get());
        // Reading by the central directory notices a zip file that was cut between two entries.
        ARCHIVE_FUNCTION(archive_read_support_format_zip_seekable)(handle.get());
    }

    [[noreturn]] void fail(const QString& cause) const
    {
        throw ArchiveError(tr("Cannot read the archive \"%1\": %2").arg(name, cause));
    }

    // Takes both status codes and byte counts. ARCHIVE_EOF is positive and passes, while
    // ARCHIVE_WARN is negative, so a mere warning fails too.
    void check(la_ssize_t status) const
    {
        if (status >= ARCHIVE_OK)
            return;
        const QString cause = QString::fromUtf8(ARCHIVE_FUNCTION(archive_error_string)(handle.get())).trimmed();
        fail(cause.isEmpty() ? tr("it is damaged or incomplete") : cause);
    }

    QString name;
    // The library reads an archive in memory straight from this array, so it is declared before
    // `handle` and thereby destroyed after it.
    QByteArray bytes;
    bool atEnd = false;
    CPointer<archive, freeReader> handle{ARCHIVE_FUNCTION(archive_read_new)()};
};

ArchiveReader::ArchiveReader(const QString& path) : d(std::make_unique<Private>(path))
{
    // Without a name the library would read the standard input.
    if (!QFileInfo(path).isFile())
        d->fail(Private::tr("the file does not exist"));
    d->check(
        ARCHIVE_FUNCTION(archive_read_open_filename)(d->handle.get(), QFile::encodeName(path).constData(), kBlockSize));
}

ArchiveReader::ArchiveReader(const QByteArray& bytes, const QString& name) : d(std::make_unique<Private>(name))
{
    d->bytes = bytes;
    d->check(ARCHIVE_FUNCTION(archive_read_open_memory)(d->handle.get(), d->bytes.constData(), d->bytes.size()));
}

ArchiveReader::~ArchiveReader() = default;

std::optional<ArchiveEntry> ArchiveReader::next()
{
    if (d->atEnd)
        return std::nullopt;

    const Utf8Names utf8;
    archive_entry* header = nullptr;
    // This also skips whatever was left unread of the current entry. The library owns `header` and
    // reuses it, so the values are copied out below.
    const int status = ARCHIVE_FUNCTION(archive_read_next_header)(d->handle.get(), &header);
    d->check(status);
    d->atEnd = status == ARCHIVE_EOF;
    if (d->atEnd)
        return std::nullopt;

    const ArchiveEntry entry{nameOf(header), ARCHIVE_FUNCTION(archive_entry_size)(header),
                             ARCHIVE_FUNCTION(archive_entry_filetype)(header) == AE_IFDIR};
    // A hard link can carry the type of a regular file and needs its own test. Such an entry ends
    // the pass with an error, even when the caller only lists names.
    if (!entry.isFolder && (ARCHIVE_FUNCTION(archive_entry_filetype)(header) != AE_IFREG ||
                            ARCHIVE_FUNCTION(archive_entry_hardlink)(header)))
        d->fail(Private::tr("the entry \"%1\" is not an ordinary file").arg(entry.name));
    return entry;
}

bool ArchiveReader::find(const QString& name)
{
    // On a match the reader stands at that entry, ready for read(). Without one the archive is
    // used up, and a second search finds nothing.
    while (const auto entry = next()) {
        if (!entry->isFolder && entry->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray ArchiveReader::read()
{
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    copyTo(content);
    return content.data();
}

void ArchiveReader::copyTo(QIODevice& target)
{
    QByteArray block(kBlockSize, Qt::Uninitialized);
    // Zero ends the entry. A negative size is true as a condition, so it enters the loop, where
    // check() throws before it can be used as a length.
    while (const la_ssize_t size = ARCHIVE_FUNCTION(archive_read_data)(d->handle.get(), block.data(), block.size())) {
        d->check(size);
        writeAll(target, QByteArrayView(block).first(size));
    }
}

// Returns 0 at the end of the entry, and throws on an error rather than returning a negative
// count.
qint64 ArchiveReader::readSome(char* data, qint64 size)
{
    const la_ssize_t read = ARCHIVE_FUNCTION(archive_read_data)(d->handle.get(), data, size_t(size));
    d->check(read);
    return read;
}

QStringList ArchiveReader::fileNames()
{
    QStringList names;
    while (const auto entry = next()) {
        if (!entry->isFolder)
            names << entry->name;
    }
    return names;
}

QList<ArchiveFile> ArchiveReader::readAll()
{
    QList<ArchiveFile> files;
    while (const auto entry = next()) {
        // The content must be read before the following next(), which would skip it.
        if (!entry->isFolder)
            files << ArchiveFile{entry->name, read()};
    }
    return files;
}

void ArchiveReader::extractTo(const QString& folder, const Filter& wanted)
{
    makeFolder(folder);
    while (const auto entry = next()) {
        if (wanted && !wanted(*entry))
            continue;
        // Comes after the filter, so an unwanted entry with such a name stops nothing, and before
        // anything of this entry is created. Entries unpacked earlier stay on disk when this
        // throws.
        if (entry->pointsOutside() || passesThroughLink(folder, entry->name))
            d->fail(Private::tr("the entry \"%1\" points outside the target folder").arg(entry->name));

        const QString path = folder + u'/' + entry->name;
        // An archive may hold "a/b.txt" without an entry for "a", so the parent folder is made for
        // files as well.
        makeFolder(entry->isFolder ? path : QFileInfo(path).path());
        if (!entry->isFolder)
            replaceFile(path, [this](QIODevice& file) { copyTo(file); });
    }
}

} // namespace quenley
