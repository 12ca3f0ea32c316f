#include "core/database/vel_dm.h"

#include "core/database/db_connection.h"
#include "core/errors/server_exceptions.h"
#include "core/parameters/parameters.h"
#include "core/rights/acl.h"
#include "core/services/process_state.h"
#include "core/services/vel_services.h"
#include "core/updates/updater.h"
#include "platform/archive/gzip.h"
#include "platform/data/errors.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "util/databases/backup/backup_tool.h"
#include "util/procs/command_line.h"

#include <QCryptographicHash>
#include <QFile>
#include <QScopedValueRollback>

namespace quenley {
namespace {

const QVersionNumber kOldestServer(3, 0);

// The server shuts a database down for a restore, and keeps it so until the restore's very end.
const Sql kShutdownMode{"select MON$SHUTDOWN_MODE from MON$DATABASE"};

/// The length of the column that holds a document's name.
constexpr int kLongestName = 100;

/// The file only mirrors what the server keeps, and is written after the server: a damaged one is set aside, beside
/// its name with ".damaged", and made again from the server, so that nothing is lost and the logon goes on.
std::unique_ptr<TSettingsCache> OpenCache(Connection& connection, const QString& fileName)
{
    try {
        return std::make_unique<TSettingsCache>(connection, fileName);
    } catch (const SqliteFileDamaged&) {
        QFile::remove(fileName + ".damaged");
        QFile::rename(fileName, fileName + ".damaged");
        // A journal left beside the damaged file belongs to it, not to the new one.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(fileName + suffix);
        return std::make_unique<TSettingsCache>(connection, fileName);
    }
}

} // namespace

TVelDM::TVelDM()
{
    QObject::connect(&cnVel, &Connection::lost, guarded([this] {
        if (FLoggedOn)
            OfferReconnection(tr("Lost database connection. Reconnect?"));
    }));
}

TVelDM::~TVelDM()
{
    StoreSettings();
}

void TVelDM::OpenDatabase(const ConnectionOptions& options)
{
    FLoggedOn = false;
    SetLeaving(false);
    FCache.reset();
    VelServices->GetUpdater().ReadAhead();
    // A restore in place on another computer's server, under way or stopped part way, leaves no database under the
    // name, or one shut down and half made, while the backup stands whole beside it: the logon says so and how to put
    // it back, and half a firm is never opened as the firm. Only the restore's own administrator gets into a database
    // shut down, and nobody into one dropped.
    try {
        cnVel.open(options);
    } catch (const DatabaseError& error) {
        const bool gone = !options.isEmbedded() && std::ranges::any_of(error.codes(), [](qint64 code) {
            return code == scShutdown || code == scIOError;
        });
        if (const QString trial = gone ? TrialRestoredBeside(options) : QString(); !trial.isEmpty())
            std::throw_with_nested(RestoreStoppedPartWay(options, trial));
        // A database shut down with no trial beside it, as a restore cut off at the rename leaves it, whole: the
        // server's bare "shutdown" says neither why nor what to do.
        if (!options.isEmbedded() && error.code() == scShutdown)
            if (const std::optional<Error> shut = DatabaseShutDown(options))
                std::throw_with_nested(*shut);
        throw;
    }
    // Under an alias, the file it stands for is learnt while the server still opens the database for everybody, as
    // only it tells where the trial stands once the server keeps an ordinary login out.
    const QString file = NoteFileOfAlias(options, cnVel);
    if (!options.isEmbedded() && Transaction(cnVel, Transaction::ReadOnly).scalar(kShutdownMode).toInt() != 0) {
        if (const QString trial = TrialRestoredBeside(options, file); !trial.isEmpty()) {
            CloseDatabase();
            throw RestoreStoppedPartWay(options, trial);
        }
    }
    RefuseUnreadableSettings();
    CheckServerVersion(cnVel.serverVersion());
    CheckDatabase();

    const WaitCursor waiting;
    FCache = OpenCache(cnVel, CacheFileName());
    RemoveFormerCacheFile();
    VelServices->GetUser().Refresh();
    VelServices->GetParameters().Load();
    LoadXMLAppStorage(AppStorage, {});
    FLoggedOn = true;
}

QString TVelDM::CacheFileName()
{
    const QString login = Transaction(cnVel, Transaction::ReadOnly)
                              .scalar(Sql{"select current_user from RDB$DATABASE"})
                              .toString()
                              .trimmed();
    const QString ofLogin = QCryptographicHash::hash(login.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return makeFolder(productFolder(StandardFolder::UserConfig)) + '/' + VelServices->GetDBConnection().Hash() + '-' +
           ofLogin + ".db";
}

void TVelDM::RemoveFormerCacheFile()
{
    const QString former = productFolder(StandardFolder::UserConfig) + '/' + VelServices->GetDBConnection().Hash();
    for (const char* suffix : {".db", ".db-wal", ".db-shm", ".db-journal"})
        QFile::remove(former + suffix);
}

void TVelDM::CheckServerVersion(const QVersionNumber& version)
{
    const QVersionNumber current(version.majorVersion(), version.minorVersion());
    if (current < kOldestServer) {
        throw Error(tr("Minimum Firebird server version required %1.\nCurrent version is %2")
                        .arg(kOldestServer.toString(), current.toString()));
    }
}

void TVelDM::CheckDatabase()
{
    const bool updateOnly = ParseCommandLine().contains("updateonly");
    if (!VelServices->GetUpdater().CheckDatabase(updateOnly) || updateOnly) {
        CloseDatabase();
        throw Abort();
    }
}

void TVelDM::CloseDatabase()
{
    FLoggedOn = false;
    cnVel.close();
}

void TVelDM::RestartDatabase()
{
    StoreSettings();
    const ConnectionOptions options = cnVel.options();
    CloseDatabase();
    OpenDatabase(options);
}

void TVelDM::OfferReconnection(const QString& question)
{
    if (FOfferingReconnection || FReconnectionDeclined)
        return;
    const QScopedValueRollback offering(FOfferingReconnection, true);
    if (!confirm(question)) {
        FReconnectionDeclined = FLeaving;
        return;
    }

    const WaitCursor waiting;
    cnVel.reconnect();
    RefuseUnreadableSettings();
}

void TVelDM::SetLeaving(bool leaving)
{
    FLeaving = leaving;
    FReconnectionDeclined = false;
}

void TVelDM::RefuseUnreadableSettings()
{
    if (FNoPerm && !DatabaseCheckRunning) {
        CloseDatabase();
        throw Abort();
    }
}

void TVelDM::StoreSettings()
{
    if (!FLoggedOn || FNoPerm || DatabaseCheckRunning || FUserSettingsCleared)
        return;
    try {
        SaveXMLAppStorage(AppStorage, {});
    } catch (const Error&) {
        // The settings of this run are lost, which is no reason to hold up its end.
    }
}

void TVelDM::LoadXMLAppStorage(TAppStorage& storage, const QString& name)
{
    const QByteArray compressed = ReadCompressed(ssUser, name);
    if (compressed.isEmpty() || LoadDocument(storage, compressed))
        return;
    // Damaged in the local file alone, the document is whole on the server; the defaults would replace it there at the
    // next save. Damaged on the server too, the defaults stay, and the next save replaces it.
    try {
        const QByteArray stored = Cache().Fetch(ssUser, name.left(kLongestName));
        if (!stored.isEmpty() && stored != compressed)
            LoadDocument(storage, stored);
    } catch (const Error&) {
    }
}

bool TVelDM::LoadDocument(TAppStorage& storage, const QByteArray& compressed)
{
    try {
        storage.LoadFromXml(gunzip(compressed));
        return true;
    } catch (const Error&) {
        return false;
    }
}

void TVelDM::SaveXMLAppStorage(const TAppStorage& storage, const QString& name)
{
    if (FUserSettingsCleared)
        return;
    const WaitCursor waiting;
    Cache().Write(ssUser, name.left(kLongestName), gzip(storage.SaveToXml()));
}

QByteArray TVelDM::LoadAppSettings(const QString& name)
{
    const QByteArray compressed = ReadCompressed(ssCommon, name);
    if (compressed.isEmpty())
        return compressed;
    try {
        return gunzip(compressed);
    } catch (const Error&) {
        // As for the user's own: the server's copy may be whole.
        const QByteArray stored = Cache().Fetch(ssCommon, name.left(kLongestName));
        if (stored.isEmpty() || stored == compressed)
            throw;
        return gunzip(stored);
    }
}

void TVelDM::SaveAppStorage(const QString& name, const std::optional<QByteArray>& document)
{
    // These are the firm's, shared by all its users: a copy's would stay on the laptop, for no return carries them.
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    const WaitCursor waiting;
    try {
        Cache().Write(ssCommon, name.left(kLongestName), document ? std::optional(gzip(*document)) : std::nullopt);
    } catch (const DatabaseError& error) {
        if (error.exceptionName() != "ERRNOPERMISSIONS")
            throw;
        throw Error(tr("You don't have permission to change the settings that all users share: that needs write "
                       "access to \"Administration\"."));
    }
}

void TVelDM::ClearCommonProperties()
{
    Cache().ClearCommon();
}

void TVelDM::ClearXMLAppStorage(const QString& name)
{
    Cache().ClearUser(name.isEmpty());
    // The user is told to restart; the stop would otherwise store the settings of this run and every open window's
    // again, and bring back what was cleared.
    FUserSettingsCleared = true;
}

QByteArray TVelDM::ReadCompressed(TSettingsScope scope, const QString& name)
{
    QByteArray data;
    if (!guard([&] { data = Cache().Read(scope, name.left(kLongestName)); }))
        FNoPerm = true;
    return data;
}

TSettingsCache& TVelDM::Cache()
{
    if (!FCache)
        throw Error(tr("No connection to database."));
    return *FCache;
}

qint64 GenID(const QString& generator, int step)
{
    return VelDM->cnVel.nextGeneratorValue(generator.toUpper(), step);
}

} // namespace quenley
