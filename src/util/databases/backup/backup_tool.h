#pragma once

#include "util/databases/database_item.h"
#include "util/databases/database_list.h"

#include <QStringList>

#include <optional>

namespace quenley {

/// The arguments of the Firebird backup tool. They never hold the login, which other users could read there.
/// Both raise an error for a name that the tool would take for a switch.
QStringList BackupArguments(const TDatabaseItem& database, const QString& fileName, TBackupOptions options,
                            bool verbose, bool localBackup);
QStringList RestoreArguments(const TDatabaseItem& database, const QString& fileName, TRestoreOptions options,
                             bool verbose, bool localBackup);

/// Whether a backup file that the database server writes is within reach here: the server runs on this computer, the
/// path is absolute and its folder is one that this program may change. Only then can a backup through the server be
/// written beside the last one and take its place when it is whole.
bool ServerFileIsReachable(const TDatabaseItem& database, const QString& fileName);

/// Whether the entry's database file is there, as far as this computer can see: a server elsewhere is not asked.
bool DatabaseFileExists(const TDatabaseItem& database);

/// For a database named by an alias, the file on the server's disk that the alias stands for, read through `open`, a
/// connection to it, and kept on this computer for a logon that the server refuses under that alias; empty for a
/// database named by its path. Never raises.
QString NoteFileOfAlias(const ConnectionOptions& database, Connection& open);

/// The trial database that a restore in place on a server elsewhere keeps beside the database until the tool's own
/// replace has succeeded, when it stands there whole: the database under its name is then the replace's, gone or half
/// made, which the tool keeps shut down until its very end. `file` is the database's file on the server where the
/// caller has read it; otherwise a database named by an alias is looked for beside the file that this computer last
/// learnt the alias stands for (NoteFileOfAlias, or a restore through it). Empty where no whole trial stands, or no
/// file is known. Asks the server with the login of `database`; never raises.
QString TrialRestoredBeside(const ConnectionOptions& database, const QString& file = {});

/// The error that tells the user that a restore in place of `database` is under way or stopped part way, and how to
/// put the database back from `trial`, the backup restored whole beside it.
Error RestoreStoppedPartWay(const ConnectionOptions& database, const QString& trial);

/// For a logon that the server refused as `database` is shut down, where no whole trial stands beside it
/// (TrialRestoredBeside): the error that tells the user so, what leaves a database shut and how it is opened again,
/// naming its file on the server as the server tells it. Empty where the server does not say that it is shut down,
/// and the refusal is to be shown as it came. Never raises.
std::optional<Error> DatabaseShutDown(const ConnectionOptions& database);

/// Removes what a restore or a backup that was cut off, the program killed under it, left where this computer reaches
/// it: the new file that was to take a standalone or a server's database's place, and the trial database restored
/// beside a server's, beside a database of the list; a new backup in an entry's backup folder, and one beside any file
/// on this computer's disk that the backup noted while it ran and whose program has ended. None is ever opened, and
/// each is as large as what it was to replace. One that a program still has open, a run still going on, is left. Never
/// raises an error.
void RemoveRestoresLeftBehind(const TDatabaseList& list);

} // namespace quenley
