#pragma once

#include "core/database/settings_cache.h"
#include "core/services/process_object.h"
#include "platform/data/connection.h"
#include "platform/system/error.h"
#include "util/settings/app_storage.h"

#include <QCoreApplication>

namespace quenley {

/// The main data module: the one connection through which every module works, and the settings documents kept in
/// its database.
class TVelDM
{
    Q_DECLARE_TR_FUNCTIONS(TVelDM)

public:
    TVelDM();
    ~TVelDM();

    Connection cnVel;
    /// Commits every statement when it ends.
    Transaction& fdtVel = cnVel.defaultTransaction();
    /// The user's main settings document, which holds the settings objects.
    TAppStorage AppStorage;

    /// Connects, checks and updates the database, and loads the user, the parameters and the settings.
    /// Throws Abort, with the connection closed, when the check says no or only an update was asked for.
    void OpenDatabase(const ConnectionOptions& options);
    /// Raises an error for a server that is too old.
    static void CheckServerVersion(const QVersionNumber& version);
    void CloseDatabase();
    /// Stores the settings document and opens the database again, even if storing failed.
    void RestartDatabase();

    /// From the successful opening until the closing, also while the server is out of reach.
    bool IsLoggedOn() const { return FLoggedOn; }
    /// Asks, unless the question is on the screen already or the user has declined it while leaving, and on Yes
    /// connects again.
    void OfferReconnection(const QString& question);
    /// While the program is being left, every window and part that closes may find the server gone: a reconnection
    /// declined then is not offered again by the rest of the end. Leaving that stops, as when a window keeps the
    /// program open, asks again.
    void SetLeaving(bool leaving);

    /// The user's own document of that name. A missing or damaged one leaves the storage as it is.
    void LoadXMLAppStorage(TAppStorage& storage, const QString& name);
    void SaveXMLAppStorage(const TAppStorage& storage, const QString& name);

    /// A document shared by all users; empty when there is none.
    QByteArray LoadAppSettings(const QString& name);
    /// Without a document, clears the stored one. The server lets only an administrator change most of them, and a
    /// refusal says so.
    void SaveAppStorage(const QString& name, const std::optional<QByteArray>& document);

    /// Deletes all shared documents.
    void ClearCommonProperties();
    /// Deletes the user's documents of this application, or with an empty name those of every application. Until the
    /// program starts again, none of them is stored: the run's own would take the place of what was cleared.
    void ClearXMLAppStorage(const QString& name);

    /// Writes AppStorage to the database, unless that could overwrite settings that were never read. Never raises.
    void StoreSettings();

    /// The local file of the settings documents: one for each database connection and login, so that logins taking
    /// turns on one computer never read each other's documents.
    QString CacheFileName();

private:
    /// The file of the connection alone, which mirrored the documents of whichever login used it last before there
    /// was one for each login: nothing reads it, and it would keep that login's documents on the disk past a Clear.
    void RemoveFormerCacheFile();
    void CheckDatabase();
    void RefuseUnreadableSettings();
    QByteArray ReadCompressed(TSettingsScope scope, const QString& name);
    /// False, and the storage as it was, for a document that cannot be read.
    static bool LoadDocument(TAppStorage& storage, const QByteArray& compressed);
    TSettingsCache& Cache();

    std::unique_ptr<TSettingsCache> FCache;
    bool FNoPerm = false; ///< A settings document could not be read.
    bool FUserSettingsCleared = false;
    bool FLoggedOn = false;
    bool FOfferingReconnection = false;
    bool FLeaving = false;
    bool FReconnectionDeclined = false; ///< While leaving.
};

inline TProcessObject<TVelDM> VelDM;

/// The next value of a generator of the main database.
qint64 GenID(const QString& generator, int step = 1);

} // namespace quenley
