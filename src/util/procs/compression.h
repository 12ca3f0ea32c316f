#pragma once

#include <QByteArray>
#include <QIODevice>

namespace quenley {

// Documents, working papers and settings are stored in the database as one gzip member each.

/// Both read all of `source`, from its start, and append to `destination`. Damaged data raises an ArchiveError.
void CompressStream(QIODevice& source, QIODevice& destination);
void DecompressStream(QIODevice& source, QIODevice& destination);

QByteArray CompressStream(const QByteArray& source);
QByteArray DecompressStream(const QByteArray& source);

} // namespace quenley
