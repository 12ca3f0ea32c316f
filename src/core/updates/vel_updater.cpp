/*
 * Checks the open database against the program and its update package: the check passes, the user
 * cancels, or an error or Abort refuses the database. The package is read on another thread, and
 * CheckDatabase() collects it before it reads the state. A foreign or newer database is turned
 * away first; only then come the update, the rights still pending and the installer.
 */
#include "core/updates/vel_updater.h"

#include "core/database/db_connection.h"
#include "core/services/process_state.h"
#include "core/updates/offline_copy_schema.h"
#include "core/updates/stored_installer.h"
#include "core/updates/update_run.h"
#include "platform/system/folders.h"
#include "platform/widgets/messages.h"
#include "util/databases/database_list.h"

#include <QScopeGuard>

namespace quenley {

TVelUpdater::TVelUpdater(Connection& connection, const IVelDBConnection& description, QString packageFile)
    : FConnection(connection), FDescription(description), FPackageFile(std::move(packageFile))
{
}

QString TVelUpdater::ShippedPackage()
{
    return resourcePath("database/vupdate_database.7z");
}

// The path is copied into the task, so the thread shares no member with this object.
void TVelUpdater::ReadAhead()
{
    // A package read ahead for an attempt that failed is read again: it may have been replaced since.
    FPackage = std::async(std::launch::async, [file = FPackageFile] { return TUpdatePackage::Load(file); });
}

bool TVelUpdater::CheckDatabase(bool silent)
{
    DatabaseCheckRunning = true;
    const QScopeGuard ended([] { DatabaseCheckRunning = false; });

    if (!FPackage.valid())
        ReadAhead();
    // get() waits for the thread, raises an error of Load() here and leaves the future invalid, so
    // the next check starts a fresh read.
    const std::optional<TUpdatePackage> package = FPackage.get();
    if (package)
        FSupported = package->Index().DatabaseModuleVersions.value(package->ProductModule());

    const TDatabaseState state = TDatabaseState::Read(FConnection);
    DatabaseVersion = state.Version;
    if (!IsKnownApplicationName(state.Application))
        throw Error(tr("The database is not for this application."));

    TStoredInstaller installer(FConnection, state);
    if (state.IsNewerThanProgram()) {
        installer.OfferUpdate();
        // Thrown whatever the offer led to: the check does not go on with a newer database.
        throw Abort();
    }
    // A copy made before the program was updated is brought up to it before anything else reads it.
    if (FDescription.IsOffline())
        TOfflineCopySchema::BringUp(FConnection);

    if (!package && !state.IsSupported())
        throw Error(tr("The database version is older than supported."));
    // Yes goes on to the rights and the installer. No returns true, since the database can be used
    // without the optional update, and Cancel returns false; both skip the rest.
    if (const Answer answer = package ? UpdateAsNeeded(*package, state, silent) : Answer::Yes; answer != Answer::Yes)
        return answer == Answer::No;
    if (package)
        RenewPendingRights(*package);

    if (!silent && !FDescription.Embedded() && FDescription.IsDBAdmin())
        installer.OfferUpload();
    return true;
}

/// An update cut off in its renewal of the permissions left objects that its users are not granted yet.
void TVelUpdater::RenewPendingRights(const TUpdatePackage& package)
{
    // Read again, because an update made just before has changed what the earlier state says.
    const TDatabaseState state = TDatabaseState::Read(FConnection);
    if (state.RenewalPending.isEmpty())
        return;
    if (!FDescription.IsDBAdmin()) {
        showWarning(tr("The permissions were not renewed after the database's last update, so some functions may be "
                       "refused. They are renewed at the next logon of an administrator."));
        return;
    }
    TUpdateRun(FConnection, FDescription, package, state).RenewRights(state.RenewalPending);
}

Answer TVelUpdater::UpdateAsNeeded(const TUpdatePackage& package, const TDatabaseState& state, bool silent)
{
    if (!state.IsSupported() && !FDescription.IsDBAdmin()) {
        throw Error(
            tr("The database version is older than supported.\nLog in as administrator to update the database."));
    }

    const QString optional = tr("The database can be updated to a newer version. Do you want to update?");
    const QString required = tr("To work with this database, you must update it.\nApply the update?");
    if (package.CanUpdate(package.ProductModule(), state.Version)) {
        Answer answer = Answer::Yes;
        // A supported database may be used as it is, so No is a valid answer there; a required
        // update offers only Yes or Cancel. A silent check updates without asking and without a
        // backup.
        if (!silent)
            answer = state.IsSupported() ? ask(optional) : ask(required, {Answer::Yes, Answer::Cancel});
        if (answer == Answer::Yes)
            TUpdateRun(FConnection, FDescription, package, state).UpdateDatabase(!silent);
        return answer;
    }

    if (!state.IsSupported())
        throw Error(tr("The database version is not supported and cannot be updated."));
    // Reached only when the product's own update does not apply. Declining still returns Yes, so
    // the check goes on.
    if (package.CanUpdate(kFrameworkModule, state.FrameworkVersion) && (silent || confirm(optional)))
        TUpdateRun(FConnection, FDescription, package, state).UpdateCore();
    return Answer::Yes;
}

} // namespace quenley
