#include "core/database/vel_dm.h"

#include "core/database/db_connection.h"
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
#include "util/procs/command_line.h"

#include <QCryptographicHash>
#include <QFile>
#include <QScopedValueRollback>

namespace quenley {
namespace {

const QVersionNumber kOldestServer(3, 0);

/// The length of the column that holds a document's name.
constexpr int kLongestName = 100;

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
    FCache.reset();
    VelServices->GetUpdater().ReadAhead();
    cnVel.open(options);
    RefuseUnreadableSettings();
    CheckServerVersion(cnVel.serverVersion());
    CheckDatabase();

    const WaitCursor waiting;
    FCache = std::make_unique<TSettingsCache>(cnVel, CacheFileName());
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
    if (FOfferingReconnection)
        return;
    const QScopedValueRollback offering(FOfferingReconnection, true);
    if (!confirm(question))
        return;

    const WaitCursor waiting;
    cnVel.reconnect();
    RefuseUnreadableSettings();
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
    if (!FLoggedOn || FNoPerm || DatabaseCheckRunning)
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
    if (compressed.isEmpty())
        return;
    try {
        storage.LoadFromXml(gunzip(compressed));
    } catch (const Error&) {
        // The defaults stay, and the next save replaces the damaged document.
    }
}

void TVelDM::SaveXMLAppStorage(const TAppStorage& storage, const QString& name)
{
    const WaitCursor waiting;
    Cache().Write(ssUser, name.left(kLongestName), gzip(storage.SaveToXml()));
}

QByteArray TVelDM::LoadAppSettings(const QString& name)
{
    const QByteArray compressed = ReadCompressed(ssCommon, name);
    return compressed.isEmpty() ? compressed : gunzip(compressed);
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
