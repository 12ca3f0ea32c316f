/*
 * Runs a package's scripts against the open database and then renews the rights from the package's
 * rights documents. The two entry points that run scripts mark the renewal as pending first, and
 * UpdateACLs() clears the mark near its end. FState is the run's own copy of the versions:
 * RunChain() moves it on after each script, and the later steps of the index are chosen by it.
 */
#include "core/updates/update_run.h"

#include "core/database/db_connection.h"
#include "core/updates/rights_renewal.h"
#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/widgets/messages.h"
#include "util/databases/database_item.h"

namespace quenley {

TUpdateRun::TUpdateRun(Connection& connection, const IVelDBConnection& description, const TUpdatePackage& package,
                       const TDatabaseState& state)
    : FConnection(connection), FDescription(description), FPackage(package), FState(state)
{
    if (!description.IsDBAdmin())
        throw Error(tr("Log in as administrator to update the database."));
    FProgress.show();
    FProgress.NewRootStep(tr("Database"));
}

void TUpdateRun::UpdateDatabase(bool offerBackup)
{
    if (offerBackup) {
        FProgress.NewStep(tr("Backup DB"));
        BackupBeforeUpdate();
        FProgress.CompleteLastStep();
    }
    // A database within the sibling's range is updated as the sibling; otherwise kProductModule is
    // taken without a further check.
    const QString module = FPackage.CanUpdate(kSiblingModule, FState.Version) ? kSiblingModule : kProductModule;
    // Scripts add objects that only the renewal grants: a run cut off after them leaves the renewal to the next
    // logon of an administrator.
    RecordRenewalPending(FConnection, {kFrameworkModule, module});
    RunModuleScripts(module);
    RecordUpdateDate(FConnection);
    UpdateACLs({kFrameworkModule, module});
    FProgress.CompleteStepLeaf(true);
}

void TUpdateRun::UpdateCore()
{
    RecordRenewalPending(FConnection, {kFrameworkModule});
    RunModuleScripts(kFrameworkModule);
    UpdateACLs({kFrameworkModule});
    FProgress.CompleteStepLeaf(true);
}

void TUpdateRun::RenewRights(const QStringList& modules)
{
    UpdateACLs(modules);
    FProgress.CompleteStepLeaf(true);
}

void TUpdateRun::BackupBeforeUpdate()
{
    TDatabaseItem database;
    database.Name = FDescription.Name();
    database.DatabaseID = FDescription.ID();
    database.DatabaseName = FDescription.DatabaseName();
    database.ServerName = FDescription.ServerName();
    database.Port = FDescription.Port();
    database.LocalConnection = FDescription.LocalConnection();
    database.SetUserName(FDescription.LoginParams().UserName);
    database.SetPassword(FDescription.LoginParams().Password);
    database.NoLogonDlg = true;
    database.DefaultBackupOptions = FDescription.DefaultBackupOptions();

    // The backup tool cannot open a file that the embedded engine holds.
    const ConnectionOptions options = FConnection.options();
    // The options were saved first because the connection is reopened with them after success,
    // Abort and Error alike, before the user is asked or the run ends.
    FConnection.close();
    bool backedUp = false;
    try {
        backedUp = database.BackupDatabase();
    } catch (const Abort&) {
        FConnection.open(options);
        throw;
    } catch (const Error& error) {
        // A backup that could not even begin, such as one into a default folder that is gone, is no backup made:
        // the user is told why and decides, as after a backup that failed.
        showError(error.message());
    }
    FConnection.open(options);

    const QString warning = tr("No backup created. Do you want to continue updating?\nWarning! In case of unsuccessful "
                               "update, a problem may arise when using this database.");
    // backedUp is false both when the backup returned false and when it raised an error. Declining
    // throws before the renewal is marked or a script runs.
    if (!backedUp && !confirm(warning, MessageKind::Warning))
        throw Abort();
}

// Walks the index in its order and, within a step, runs the framework's chain before the module's.
// With FState.Version at 1, a step with scripts 1 to 2 and 2 to 3 leaves it at 3, and the next
// step is asked for what leads on from 3.
void TUpdateRun::RunModuleScripts(const QString& module)
{
    FProgress.NewRootStep(module);
    for (const TDatabaseUpdateStep& step : FPackage.Index().DatabaseSteps) {
        if (const auto chain = step.Chain(kFrameworkModule, FState.FrameworkVersion); !chain.isEmpty()) {
            RunChain(tr("Core %1 - %2").arg(FState.FrameworkVersion, chain.last().NewVersion), chain,
                     FState.FrameworkVersion);
        }
        if (const auto chain = step.Chain(module, FState.Version); module != kFrameworkModule && !chain.isEmpty())
            RunChain(step.Name, chain, FState.Version);
    }
    FProgress.CompleteStepLeaf();
}

// The caller passes a member of FState as version, so the version reached outlives the call.
void TUpdateRun::RunChain(const QString& caption, const QList<TDatabaseQueryItem>& chain, QString& version)
{
    FProgress.NewStep(caption, false, true, 0, static_cast<int>(chain.size()));
    for (const TDatabaseQueryItem& entry : chain) {
        const xml::Element script = FPackage.Document(entry.FileName);
        if (!script) {
            throw Error(tr("The update package lacks the script %1.\nThe database stays at version %2.")
                            .arg(entry.FileName, version));
        }
        Execute(TDatabaseUpdateItem::FromXML(script));
        // The server keeps the definitions that a connection has used, and the next script must meet the new ones.
        FConnection.reconnect();
        version = entry.NewVersion;
        FProgress.DoStep();
    }
    FProgress.CompleteLastStep();
}

// Each statement has its own transaction, so an error leaves the earlier ones committed. If the
// user goes on, the next statement follows and the version is still recorded at the end; if not,
// Abort skips the record and a later run begins with this script again. The query number counts
// from 0.
void TUpdateRun::Execute(const TDatabaseUpdateItem& script)
{
    for (qsizetype index = 0; index < script.Statements.size(); ++index) {
        try {
            Transaction transaction(FConnection);
            transaction.executeVerbatim(script.Statements[index]);
            transaction.commit();
        } catch (const DatabaseError& error) {
            const QString question =
                tr("Error in update\nModule: %1\nVersion: %2 - %3\nQuery: %4\nMessage:  %5\n\nContinue updating?")
                    .arg(script.Module, script.OldVersion, script.NewVersion, QString::number(index), error.message());
            if (!confirm(question, MessageKind::Error))
                throw Abort();
        }
    }
    // Module and version come from the script itself, while RunChain() goes by the index entry, so
    // the two must agree.
    RecordModuleVersion(FConnection, script.Module, script.NewVersion);
}

void TUpdateRun::UpdateACLs(const QStringList& modules)
{
    const QMap<QString, QString>& documents = FPackage.Index().ACLs;
    // Without rights documents there is nothing to renew, and the mark has to go or the next check
    // would take the renewal up again.
    if (documents.isEmpty()) {
        RecordRenewalDone(FConnection);
        return;
    }

    FProgress.NewStep(tr("Permissions"), false, true, 0, static_cast<int>(documents.size()) + 2);
    TRightsRenewal renewal(FConnection);
    // Codes are obsolete only if no document that applies to this database was left out.
    bool appliedAll = true;
    for (const auto& [module, path] : documents.asKeyValueRange()) {
        if (!modules.contains(module, Qt::CaseInsensitive)) {
            // A run for the framework alone leaves the products' documents out, which clears
            // appliedAll. In a run that includes a product, a skipped document is taken not to
            // apply here and changes nothing.
            appliedAll &= modules != QStringList{kFrameworkModule};
            continue;
        }
        const xml::Element document = FPackage.Document(path);
        // A listed document that the package lacks also prevents the removal, since its codes
        // would look obsolete.
        appliedAll &= !document.isNull();
        renewal.Apply(TDatabaseACL::FromXML(document));
        FProgress.DoStep();
    }
    if (appliedAll)
        renewal.RemoveObsoleteACL();
    FProgress.DoStep();
    if (!FDescription.Embedded())
        renewal.UpdateAllUsersACL();
    RecordRenewalDone(FConnection);
    FProgress.DoStep();
    FProgress.CompleteLastStep();
}

} // namespace quenley
