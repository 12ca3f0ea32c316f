#pragma once

#include "platform/data/connection.h"

#include <functional>

namespace quenley {

/// Backs a database file up through the database engine of this program, which may have the file open itself: a
/// tool in a process of its own runs an engine of its own, which the lock of the open file keeps out. `options` are
/// the switches of the engine's backup (1 ignore checksums, 2 ignore limbo, 4 metadata only, 8 no garbage collection,
/// 16 old descriptions, 32 not transportable, 64 convert external tables). Each line of the engine's log goes to
/// `log`. Throws DatabaseError when the backup fails.
void backUpWithOwnEngine(const ConnectionOptions& database, const QString& fileName, int options, bool verbose,
                         const std::function<void(const QString&)>& log);

} // namespace quenley
