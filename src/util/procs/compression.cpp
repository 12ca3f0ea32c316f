/*
 * Thin wrappers over the platform's gzip functions; the device versions rewind the source first,
 * so one that has just been written can be passed as it stands.
 */
#include "util/procs/compression.h"

#include "platform/archive/gzip.h"

namespace quenley {

void CompressStream(QIODevice& source, QIODevice& destination)
{
    source.reset();
    gzip(source, destination);
}

void DecompressStream(QIODevice& source, QIODevice& destination)
{
    source.reset();
    gunzip(source, destination);
}

QByteArray CompressStream(const QByteArray& source)
{
    return gzip(source);
}

QByteArray DecompressStream(const QByteArray& source)
{
    return gunzip(source);
}

} // namespace quenley
