#pragma once

#include <QByteArray>

class QIODevice;

namespace quenley {

/// Writes the rest of `source` as one gzip member (RFC 1952), in constant memory. The header has a checksum, the local
/// time, no file name and no operating system.
void gzip(QIODevice& source, QIODevice& target);
QByteArray gzip(const QByteArray& bytes);

/// Unpacks one gzip member of any origin. Throws an ArchiveError when it is damaged or cut short.
void gunzip(QIODevice& source, QIODevice& target);
QByteArray gunzip(const QByteArray& bytes);

/// Whether the bytes begin as a gzip member does.
bool isGzip(QByteArrayView bytes);

} // namespace quenley
