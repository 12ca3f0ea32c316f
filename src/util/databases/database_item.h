#pragma once

#include "platform/data/connection.h"
#include "platform/reflect/reflect.h"
#include "util/databases/offline/offline_data_list.h"

#include <QCoreApplication>
#include <QMap>

#include <optional>

namespace quenley {

class TDatabaseList;

/// The configuration file that an entry belongs to: the user's, everybody's, or the one in the program's folder.
enum TConfigLocation { clUser, clAllUsers, clLocal };

class TDefaultBackupOptions : public reflect::Object
{
public:
    QString BackupFolder;
    /// True writes the backup on this computer; false leaves that to the server, on its own disk.
    bool UseGbak = false;
    bool UseDBIDAsName = false;

    void describe(reflect::Properties& p) override;
};

enum TBackupOption {
    boIgnoreChecksums = 1,
    boIgnoreLimbo = 2,
    boMetadataOnly = 4,
    boNoGarbageCollection = 8,
    boOldDescriptions = 16,
    boNonTransportable = 32,
    boConvertExternalTables = 64,
};
using TBackupOptions = QFlags<TBackupOption>;

enum TRestoreOption {
    roDeactivateIndexes = 1,
    roNoValidityCheck = 4,
    roOneRelationAtATime = 8,
    roReplace = 16,
    roUseAllSpace = 32,
    roMetadataOnly = 512,
};
using TRestoreOptions = QFlags<TRestoreOption>;

/// A database that the user can log on to: a file opened with the embedded engine, or a database on a server.
class TDatabaseItem : public reflect::Object
{
    Q_DECLARE_TR_FUNCTIONS(TDatabaseItem)

public:
    /// Takes its settings from `list`, without joining it: TDatabaseList::Add makes the entries of a list.
    explicit TDatabaseItem(TDatabaseList* list = nullptr) : FList(list) {}
    Q_DISABLE_COPY_MOVE(TDatabaseItem)

    QString Name;
    /// The file's path; on the server for a server database.
    QString DatabaseName;
    QString ServerName;
    /// Empty for the server's usual port.
    QString Port;
    bool LocalConnection = true;
    /// Names the folder of the offline copies and, if so chosen, the backups.
    QString DatabaseID;
    TConfigLocation Location = clUser;
    TDefaultBackupOptions DefaultBackupOptions;
    QMap<QString, QString> Parameters{{"lc_ctype", "UTF8"}};

    /// Backup and restore use the entry's own user name and password instead of asking.
    bool NoLogonDlg = false;
    /// The offline copy chosen at logon; 0 and -1 stand for the database itself.
    qint64 OfflineID = -1;
    QString OfflineName;

    QString GetParameter(const QString& name) const { return Parameters.value(name); }
    /// An empty value removes the parameter.
    void SetParameter(const QString& name, const QString& value);
    QString UserName() const { return GetParameter("user_name"); }
    void SetUserName(const QString& name) { SetParameter("user_name", name); }
    QString Password() const { return GetParameter("password"); }
    void SetPassword(const QString& password) { SetParameter("password", password); }
    QString CodePage() const { return GetParameter("lc_ctype"); }
    void SetCodePage(const QString& codePage) { SetParameter("lc_ctype", codePage); }
    QString EncryptedPassword() const;
    void SetEncryptedPassword(const QString& text);

    /// Copies what describes the database; not NoLogonDlg, nor the choice of an offline copy.
    void Assign(const TDatabaseItem& source);

    TDatabaseList* DatabaseList() const { return FList; }
    bool IsDefault() const;
    /// False does nothing: another entry has to become the default instead.
    void SetAsDefault(bool active);

    /// A server named with its port, "server/3051", as the server's clients take it, becomes the server's name and
    /// the port. A name after the "/" that is no number (a service's) and a server whose port is given stay.
    void TakePortFromServerName();
    /// "server" or "server/port".
    QString ServerAndPort() const;
    /// "file" or "server/port:file".
    QString DatabaseString() const;
    /// An empty user name asks the server for the operating system's account.
    ConnectionOptions GetConnectionOptions() const;

    // These show a dialog and answer whether it ended with OK.

    /// `original` is the entry of the list that this one edits a draft of.
    bool Edit(const TDatabaseItem* original = nullptr);
    bool CreateDatabase();
    /// Offers the default backup first, when the entry has a folder for it. False unless a backup was made.
    bool BackupDatabase();
    bool RestoreDatabase();

    /// Unpacks the empty database, replacing a file that is there. False when the program lacks that resource.
    bool CreateLocalDatabaseFromFDB(const QString& fileName) const;
    /// Restores the empty database's backup as the entry's database, which must not exist.
    bool CreateLocalDatabaseFromFBK() const;

    /// Into the default backup folder, under a name with the date and the time.
    bool DefaultBackup() const;

    /// Both run the backup tool, show its log until the user closes that, and answer whether it succeeded. They abort
    /// when the user refuses to give a login. Without `localBackup`, `fileName` is a path on the server.
    /// The tool is another process, so close a connection of the embedded engine to the same file first.
    bool Backup(QString fileName, TBackupOptions options, bool verbose, bool localBackup) const;
    bool Restore(const QString& fileName, TRestoreOptions options, bool verbose, bool localBackup) const;

    /// The folder of this database's offline copies, ending in "/"; empty without a list or a database ID.
    /// Raises an error for an ID that cannot name a folder.
    QString BaseOfflineFolder() const;
    bool HasOfflineDBs();
    const TXMLOfflineDataList& OfflineItems();
    /// Unpacks a received package as a new copy.
    void ImportOfflineData(const QString& packageFile);
    /// Deletes the copy at a position of OfflineItems, with all its files.
    void DeleteOfflineData(int index);
    void ManageOfflineDatabases();

    void describe(reflect::Properties& p) override;

private:
    QString OfflineCopyFolder(qint64 id) const;
    void SaveOfflineItems();

    TDatabaseList* FList;
    std::optional<bool> FHasOffline;
    std::optional<TXMLOfflineDataList> FOfflineItems;
};

} // namespace quenley
