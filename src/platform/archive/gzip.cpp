/*
 * Packs and unpacks a gzip member with zlib, block by block from one device to another; the byte
 * array forms run the same code over buffers. pump() drives deflate or inflate over one block of
 * input and writes the output as it comes. gunzip() judges the stream by its last status, so part
 * of the output may already be in the target when it throws.
 */
#include "platform/archive/gzip.h"

#include "platform/archive/archive.h"
#include "platform/system/c_pointer.h"
#include "platform/system/files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>

#define ZLIB_CONST
#include <zlib.h>

namespace quenley {

namespace {

struct Gzip
{
    Q_DECLARE_TR_FUNCTIONS(Gzip)
};

// Adding 16 makes zlib use the gzip wrapper in place of its own.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kDefaultMemoryLevel = 8;
constexpr int kUnknownSystem = 255;
constexpr qsizetype kBlockSize = 64 * 1024;

/// Feeds `input` to deflate or inflate until it yields no more, and returns the last status.
int pump(z_stream& stream, int (*step)(z_stream*, int), int flush, QByteArrayView input, QIODevice& target)
{
    QByteArray block(kBlockSize, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = uInt(input.size());
    int status = Z_OK;
    // A full output block means more may be waiting, so the step repeats. When the output ended
    // exactly at the block's edge, the extra round can yield nothing and return Z_BUF_ERROR, after
    // which gunzip() goes on.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = kBlockSize;
        status = step(&stream, flush);
        // `avail_out` is the unused rest: with 1000 bytes left of 65536, 64536 are written.
        writeAll(target, QByteArrayView(block).chopped(stream.avail_out));
    } while (status == Z_OK && stream.avail_out == 0);
    return status;
}

void requireGzipHeader(QByteArray start)
{
    // Padding lets a shorter start be indexed; an empty source is reported with both IDs as 00.
    start = start.leftJustified(3, '\0');
    if (!isGzip(start)) {
        throw ArchiveError(Gzip::tr("gzip: Invalid ID (ID1=%1; ID2=%2)")
                               .arg(start.mid(0, 1).toHex().toUpper(), start.mid(1, 1).toHex().toUpper()));
    }
    if (start[2] != Z_DEFLATED)
        throw ArchiveError(Gzip::tr("gzip: unsupported compression method (%1)").arg(int(uchar(start[2]))));
}

// The type of `convert` selects the device overload where gzip() or gunzip() is passed by name.
QByteArray inMemory(void (*convert)(QIODevice&, QIODevice&), const QByteArray& bytes)
{
    QBuffer source;
    QBuffer target;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    convert(source, target);
    return target.data();
}

} // namespace

void gzip(QIODevice& source, QIODevice& target)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kDefaultMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    const CPointer<z_stream, deflateEnd> cleanUp(&stream);

    const QDateTime now = QDateTime::currentDateTime();
    // The field gets local time as if it were UTC: 12:00 UTC at an offset of 7200 seconds is
    // stored as 14:00. zlib keeps a pointer to the header, so it must live until the member is
    // finished.
    gz_header header{.time = uLong(now.toSecsSinceEpoch() + now.offsetFromUtc()), .os = kUnknownSystem, .hcrc = 1};
    deflateSetHeader(&stream, &header);

    readBlocks(source, [&](QByteArrayView block) { pump(stream, deflate, Z_NO_FLUSH, block, target); });
    // Runs for an empty source too, which thus still gives a complete member.
    pump(stream, deflate, Z_FINISH, {}, target);
}

QByteArray gzip(const QByteArray& bytes)
{
    return inMemory(gzip, bytes);
}

void gunzip(QIODevice& source, QIODevice& target)
{
    // Peeking leaves the bytes in the source, as inflate needs to see the header itself.
    requireGzipHeader(source.peek(3));

    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        throw std::bad_alloc();
    const CPointer<z_stream, inflateEnd> cleanUp(&stream);
    gz_header header{};
    inflateGetHeader(&stream, &header);

    int status = Z_OK;
    readBlocks(source, [&](QByteArrayView block) {
        // After the end of the member or an error, further blocks are read but ignored, so bytes
        // behind the first member do no harm to the result.
        if (status == Z_OK || status == Z_BUF_ERROR)
            status = pump(stream, inflate, Z_NO_FLUSH, block, target);
    });
    // Input that was cut short ends here as well, without Z_STREAM_END. `done` becomes 1 once the
    // header is fully read, which selects the message.
    if (status != Z_STREAM_END) {
        throw ArchiveError(header.done == 1 ? Gzip::tr("gzip: CRC failed, data are damaged")
                                            : Gzip::tr("gzip: CRC failed, header is damaged"));
    }
}

QByteArray gunzip(const QByteArray& bytes)
{
    return inMemory(gunzip, bytes);
}

bool isGzip(QByteArrayView bytes)
{
    return bytes.startsWith("\x1f\x8b");
}

} // namespace quenley
