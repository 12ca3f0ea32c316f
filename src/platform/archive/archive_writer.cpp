/*
 * Writes zip or 7z archives through libarchive, to a path by way of a QSaveFile or to a device of
 * the caller. Construction sets the format and opens the library's output, each add() writes a
 * header and then its data, and finish() closes the archive and commits the file. Output arrives
 * in the static write() callback, which hands it to the target device; a failure there comes back
 * as a status that check() turns into an exception. A writer destroyed without finish() commits
 * nothing.
 */
#include "platform/archive/archive.h"
#include "platform/archive/libarchive_p.h"
#include "platform/archive/utf8_names_p.h"
#include "platform/system/c_pointer.h"
#include "platform/system/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QSaveFile>

#include <archive.h>
#include <archive_entry.h>

namespace quenley {

namespace {

void freeWriter(archive* handle)
{
    ARCHIVE_FUNCTION(archive_write_free)(handle);
}

void freeEntry(archive_entry* entry)
{
    ARCHIVE_FUNCTION(archive_entry_free)(entry);
}

} // namespace

struct ArchiveWriter::Private
{
    Q_DECLARE_TR_FUNCTIONS(ArchiveWriter)

public:
    ~Private()
    {
        // Keeps the library from completing an abandoned archive as it is freed.
        target = nullptr;
        // Freeing closes an archive that is still open, so write() may run again from here; with
        // `target` null it reports the blocks as taken and drops them.
        handle.reset();
    }

    // The order matters: the options belong to the format and must be set before the output opens.
    // The library keeps `this` for its callback, so the object must stay at one address, as it
    // does behind the writer's unique_ptr.
    void open(QIODevice& device, ArchiveFormat format, int level)
    {
        const Utf8Names utf8;
        target = &device;
        const bool isZip = format == ArchiveFormat::Zip;
        check(
            ARCHIVE_FUNCTION(archive_write_set_format)(handle.get(), isZip ? ARCHIVE_FORMAT_ZIP : ARCHIVE_FORMAT_7ZIP));
        // kStore wins over the format: a zip at that level gets "store", at another level
        // "deflate", and a 7z then gets "lzma2".
        setOption("compression", level == kStore ? "store" : isZip ? "deflate" : "lzma2");
        setOption("compression-level", QByteArray::number(level));
        // Zero turns off the gathering of output into fixed-size blocks, so data reaches write()
        // as the library produces it.
        check(ARCHIVE_FUNCTION(archive_write_set_bytes_per_block)(handle.get(), 0));
        check(ARCHIVE_FUNCTION(archive_write_open)(handle.get(), this, nullptr, write, nullptr));
    }

    void setOption(const char* option, const QByteArray& value) const
    {
        check(ARCHIVE_FUNCTION(archive_write_set_format_option)(handle.get(), nullptr, option, value.constData()));
    }

    static la_ssize_t write(archive* library, void* self, const void* block, size_t size)
    {
        // Once the destructor has cleared `target`, blocks are swallowed. Otherwise a short write
        // counts as a failure, just as an error does.
        QIODevice* device = static_cast<Private*>(self)->target;
        if (!device)
            return la_ssize_t(size);
        if (device->write(static_cast<const char*>(block), qint64(size)) == qint64(size))
            return la_ssize_t(size);
        const QString cause = device->errorString();
        // An exception must not pass through the library's C frames, so the cause travels as an
        // error number, which check() reads back with archive_errno.
        const int code = writeFailure({}, cause).isDiskFull() ? ENOSPC : EIO;
        // The "%s" keeps a percent sign in the message from being taken as a format.
        ARCHIVE_FUNCTION(archive_set_error)(library, code, "%s", qUtf8Printable(cause));
        return ARCHIVE_FATAL;
    }

    void check(la_ssize_t status) const
    {
        if (status >= ARCHIVE_OK)
            return;
        // The library words a full disk by the call that failed, such as "fwrite function failed", in the scratch
        // files of a 7z archive too; its error number tells.
        if (isNoRoomError(ARCHIVE_FUNCTION(archive_errno)(handle.get())))
            throw WriteError::diskFull(nameOf(target));
        fail(QString::fromUtf8(ARCHIVE_FUNCTION(archive_error_string)(handle.get())));
    }

    // Gives an empty name for a device that is not a file, such as the buffer of packArchive().
    static QString nameOf(const QIODevice* device)
    {
        const auto* named = qobject_cast<const QFileDevice*>(device);
        return named ? named->fileName() : QString();
    }

    [[noreturn]] void fail(const QString& cause) const
    {
        throw ArchiveError(tr("Cannot write the archive \"%1\": %2").arg(file.fileName(), cause));
    }

    QSaveFile file;
    // Not owned: points at `file` or at the caller's device. finish() compares it with `file` to
    // know whether there is something to commit.
    QIODevice* target = nullptr;
    CPointer<archive, freeWriter> handle{ARCHIVE_FUNCTION(archive_write_new)()};
};

ArchiveWriter::ArchiveWriter(const QString& path, ArchiveFormat format, int level) : d(std::make_unique<Private>())
{
    d->file.setFileName(path);
    openForWriting(d->file);
    d->open(d->file, format, level);
}

// The device must be open for writing and stay alive until finish() returns; the destructor does
// not write to it.
ArchiveWriter::ArchiveWriter(QIODevice& target, ArchiveFormat format, int level) : d(std::make_unique<Private>())
{
    d->open(target, format, level);
}

ArchiveWriter::~ArchiveWriter() = default;

void ArchiveWriter::add(const QString& name, const QByteArray& content)
{
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    add(name, buffer);
}

void ArchiveWriter::add(const QString& name, QIODevice& content)
{
    // The library would refuse such an entry by giving up the whole archive, and keep some of its memory.
    if (name.isEmpty())
        d->fail(Private::tr("an entry has no name"));
    const Utf8Names utf8;
    const CPointer<archive_entry, freeEntry> entry(ARCHIVE_FUNCTION(archive_entry_new)());
    // The header with the size goes out before the data, so the size is fixed here and counted
    // down. With 100 bytes declared, reading 90 leaves 10 and reading 110 leaves -10; both fail
    // below.
    qint64 missing = content.size();
    ARCHIVE_FUNCTION(archive_entry_set_pathname)(entry.get(), name.toUtf8().constData());
    ARCHIVE_FUNCTION(archive_entry_set_size)(entry.get(), missing);
    // Entries get this mode and the current time, also through addFile(): the permissions and time
    // of the source file are not kept.
    ARCHIVE_FUNCTION(archive_entry_set_mode)(entry.get(), AE_IFREG | 0644);
    ARCHIVE_FUNCTION(archive_entry_set_mtime)(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    d->check(ARCHIVE_FUNCTION(archive_write_header)(d->handle.get(), entry.get()));

    // The declared size covers the whole device, so reading starts at its beginning, wherever the
    // caller had left it.
    content.reset();
    readBlocks(content, [&](QByteArrayView block) {
        d->check(ARCHIVE_FUNCTION(archive_write_data)(d->handle.get(), block.data(), block.size()));
        missing -= block.size();
    });
    // The library would silently pad or cut the entry.
    if (missing != 0)
        d->fail(Private::tr("\"%1\" changed while it was being read").arg(name));
}

void ArchiveWriter::addFile(const QString& name, const QString& path)
{
    QFile file(path);
    openForReading(file);
    add(name, file);
}

void ArchiveWriter::addFolder(const QString& folder)
{
    const QDir root(folder);
    // Without this test an unreadable folder would list no files and pass for an empty one.
    if (!root.isReadable())
        d->fail(Private::tr("the folder \"%1\" cannot be read").arg(folder));

    QStringList paths;
    for (QDirIterator files(root.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();)
        paths << files.next();
    // Directory listings come in no fixed order; sorting gives the same tree the same order of
    // entries. Since only files are listed, an empty folder leaves no trace.
    paths.sort();
    for (const QString& path : paths)
        addFile(root.relativeFilePath(path), path);
}

void ArchiveWriter::finish()
{
    const Utf8Names utf8;
    // Closing writes the archive's closing directory and can still fail, so it is checked before
    // the file is committed.
    d->check(ARCHIVE_FUNCTION(archive_write_close)(d->handle.get()));
    if (d->target == &d->file)
        commitFile(d->file);
}

QByteArray packArchive(const QList<ArchiveFile>& files, ArchiveFormat format, int level)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Declared after `buffer`, so the writer is destroyed first and its target outlives it.
    ArchiveWriter writer(buffer, format, level);
    for (const ArchiveFile& file : files)
        writer.add(file.name, file.content);
    writer.finish();
    return buffer.data();
}

} // namespace quenley
