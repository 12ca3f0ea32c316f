#pragma once

#include "core/updates/database_state.h"
#include "core/updates/update_package.h"
#include "util/progress/progress_steps_dialog.h"

namespace quenley {

class IVelDBConnection;

/// One update of the open database, with its progress window. Every statement is committed by itself and the
/// version is recorded after each script, so a run that is stopped can be resumed. Stopping throws Abort.
class TUpdateRun
{
    Q_DECLARE_TR_FUNCTIONS(TUpdateRun)

public:
    /// Raises an error unless the user is an administrator.
    TUpdateRun(Connection& connection, const IVelDBConnection& description, const TUpdatePackage& package,
               const TDatabaseState& state);

    /// The product's and the framework's scripts, then the rights.
    void UpdateDatabase(bool offerBackup);
    /// The same for the framework alone.
    void UpdateCore();
    /// The rights alone, of the modules that an earlier run left to renew.
    void RenewRights(const QStringList& modules);

private:
    void BackupBeforeUpdate();
    void RunModuleScripts(const QString& module);
    void RunChain(const QString& caption, const QList<TDatabaseQueryItem>& chain, QString& version);
    void Execute(const TDatabaseUpdateItem& script);
    void UpdateACLs(const QStringList& modules);

    Connection& FConnection;
    const IVelDBConnection& FDescription;
    const TUpdatePackage& FPackage;
    TDatabaseState FState;
    TProgressStepsDialog FProgress{tr("Update database")};
};

} // namespace quenley
