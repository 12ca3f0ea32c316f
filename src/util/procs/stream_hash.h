#pragma once

#include <QByteArray>

namespace quenley {

/// Bob Jenkins' lookup3 hash over blocks of 16384 bytes, each seeded with the hash of the one before; 0 for no data.
/// These hashes are stored, so the block size must never change.
qint32 StreamHashJenkins(QByteArrayView data);

} // namespace quenley
