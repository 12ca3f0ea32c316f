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

/// What a database server tells of a database from its header page, through its service manager, which answers any
/// login of the server, also while the database is shut down and refuses that login: the file on the server's disk
/// that the name, perhaps an alias, stands for, and whether the database is shut down, for maintenance or in full.
/// Only the header's own fields count: the texts that a database keeps in its header (a difference file's name, say)
/// are the database's, and tell nothing of it.
struct ServerDatabaseHeader
{
    QString File;
    bool ShutDown = false;
    /// Shut down for everybody, administrators too: nobody is attached, and nobody can be.
    bool ShutFully = false;
    /// The server holds no database under the name: it cannot open the file (an alias of a file that is missing,
    /// say), or the file has no database header that it reads (empty, cut short, of another page size or version, or
    /// no database at all), or none that it reads in a few seconds.
    bool NotADatabase = false;
    /// Where the server could not open a file of the database, that file as it names it: the database's own where the
    /// name stands for a file that is missing, or one that the header names, such as a continuation file.
    QString Unopened;
};
/// The header of the server's database `database`, asked with its login; an empty File, and NotADatabase false, where
/// the database is a file of this program's own engine, or the server does not answer. Never raises.
ServerDatabaseHeader readDatabaseHeader(const ConnectionOptions& database);

} // namespace quenley
