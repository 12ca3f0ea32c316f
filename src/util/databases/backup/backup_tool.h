#pragma once

#include "util/databases/database_item.h"

#include <QStringList>

namespace quenley {

/// The arguments of the Firebird backup tool. They never hold the login, which other users could read there.
/// Both raise an error for a name that the tool would take for a switch.
QStringList BackupArguments(const TDatabaseItem& database, const QString& fileName, TBackupOptions options,
                            bool verbose, bool localBackup);
QStringList RestoreArguments(const TDatabaseItem& database, const QString& fileName, TRestoreOptions options,
                             bool verbose, bool localBackup);

} // namespace quenley
