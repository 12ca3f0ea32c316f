#pragma once

#include "util/databases/database_item.h"

#include <QSet>

#include <exception>
#include <memory>
#include <vector>

namespace quenley {

/// The name of the program's configuration files.
QString GetConfigName();

/// Whether a database that names this application is one of ours.
bool IsKnownApplicationName(const QString& name);

/// The databases that the user can log on to. They come from one configuration file or, merged, from those of the
/// program's folder, of all users and of the user, and go back to the file of their Location.
class TDatabaseList : public reflect::Object
{
public:
    /// Takes ConfigFile from the command line's "config" switch.
    explicit TDatabaseList(QString instanceName = {});
    Q_DISABLE_COPY_MOVE(TDatabaseList)

    QString InstanceName;
    /// The key of the stored passwords: the setting "Databases/PasswordKey", by default the program's title.
    QString EncryptPassword;
    /// The one file in use; empty while the three levels are merged.
    QString ConfigFile;
    /// Save does nothing.
    bool ReadOnly = false;
    bool OfflineSupport = false;
    QString BaseOfflineFolder;

    // What the names of the files are made of.
    QString ProgramFolder;
    QString AppName = "application";
    QString AppConfigName = "dbconfig";
    QString AppConfigSuffix;

    int Count() const { return int(FItems.size()); }
    TDatabaseItem& operator[](int index) const { return *FItems.at(index); }
    QList<TDatabaseItem*> Items() const;
    TDatabaseItem& Add();
    void DeleteDatabase(const TDatabaseItem& database);

    /// The entry of a database file of this computer, added at the user's level under `name` when the list has none,
    /// so that the list of databases offers it, its backup among them.
    TDatabaseItem& LocalEntryFor(const QString& name, const QString& fileName);

    /// The first entry when none was chosen; null for an empty list.
    TDatabaseItem* DefaultDatabase() const;
    void SetDefaultDatabase(TDatabaseItem* database) { FDefaultDatabase = database; }

    /// Adds the entries of the files. When one cannot be read, the others still are, and its error is raised at the
    /// end.
    void Load();
    /// Never raises an error, and never touches a file that Load could not read.
    void Save() const;

    /// Both add to the entries and answer false, reading nothing, for another kind of document. A missing file is fine.
    /// A list of a later format than this program writes is read for the entries that it knows, and its file is then
    /// left as it is, as one not read: writing it in this program's format would lose what the later one added.
    bool LoadFromFile(const QString& fileName);
    bool LoadFromStream(const QByteArray& bytes, const QString& name = {});
    void SaveToFile(const QString& fileName) const;
    QByteArray SaveToStream() const;

    /// The file to which the entries of a level go.
    QString FileOf(TConfigLocation location) const;
    /// Whether they would be saved, as far as the last Load or CheckConfigPermissions could tell.
    bool CanEdit(TConfigLocation location) const;
    void CheckConfigPermissions();

    /// Shows the list dialog; says whether anything of the list was changed, so that the caller saves it. Only a
    /// changed list is written: the files may meanwhile hold entries that another running program added.
    bool Edit();

    void describe(reflect::Properties& p) override;

private:
    /// Returns the error, if there was one.
    std::exception_ptr TryToRead(TDatabaseList& target, TConfigLocation location);
    std::exception_ptr MergeLevels();
    void Merge(const TDatabaseList& level, TConfigLocation location);
    void TryToWrite(const QString& fileName, const std::function<void()>& write) const;
    void SaveLevel(TConfigLocation location) const;

    std::vector<std::unique_ptr<TDatabaseItem>> FItems;
    TDatabaseItem* FDefaultDatabase = nullptr;
    QSet<QString> FUnreadFiles;
    QSet<TConfigLocation> FUnwritableLevels;
    bool FLaterFormat = false;
};

/// The user's own file, which also remembers a default entry that lies in another file.
class TUserDatabaseList : public TDatabaseList
{
public:
    QString DefaultDatabaseName;

    void describe(reflect::Properties& p) override;
};

} // namespace quenley
