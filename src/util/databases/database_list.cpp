#include "util/databases/database_list.h"

#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "util/procs/command_line.h"
#include "util/procs/file_procs.h"
#include "util/xml/serializer.h"

#include <QFileInfo>
#include <QSettings>

namespace quenley {

namespace {

constexpr TConfigLocation kLevels[] = {clUser, clAllUsers, clLocal};
constexpr auto kFormatVersion = "2";

/// The first format kept the port in the server's name, and had elements that now mean something else.
void ConvertOldFormat(const xml::Element& root)
{
    static const QStringList kept{"DefaultDatabase", "Name",     "ServerName",        "DatabaseName",
                                  "LocalConnection", "UserName", "EncryptedPassword", "DefaultBackupOptions",
                                  "DatabaseID"};
    for (const xml::Element& entry : root.children()) {
        const QList<xml::Element> values = entry.children();
        entry.clear();
        for (const xml::Element& value : values) {
            if (kept.contains(value.name()))
                entry.appendCopy(value);
        }
        if (const QString server = entry.child("ServerName").text(); server.contains(u'/')) {
            entry.child("ServerName").setText(server.section(u'/', 0, 0));
            entry.appendChild("Port", server.section(u'/', 1));
        }
    }
}

/// A file is replaced by renaming another onto it, which its folder must allow too.
bool CanReplace(const QString& fileName)
{
    return FileIsWritable(fileName) && QFileInfo(QFileInfo(fileName).path()).isWritable();
}

} // namespace

QString GetConfigName()
{
    return "Quenley";
}

bool IsKnownApplicationName(const QString& name)
{
    return name == "Quenley" || name == "Brisken";
}

TDatabaseList::TDatabaseList(QString instanceName)
    : InstanceName(std::move(instanceName)),
      EncryptPassword(QSettings().value("Databases/PasswordKey", "Quenley").toString()),
      ConfigFile(ParseCommandLine().value("config")),
      BaseOfflineFolder(productFolder(StandardFolder::UserData) + "/Offline/"),
      ProgramFolder(ApplicationFolder())
{
}

void TDatabaseList::describe(reflect::Properties& p)
{
    const QList<TDatabaseItem*> items = Items();
    p.setItems({.objects = {items.begin(), items.end()},
                .append = [this](const QString& className) { return className == "TDatabaseItem" ? &Add() : nullptr; },
                .clear =
                    [this] {
                        FDefaultDatabase = nullptr;
                        FItems.clear();
                    }});
}

void TUserDatabaseList::describe(reflect::Properties& p)
{
    TDatabaseList::describe(p);
    p.add("DefaultDatabaseName", DefaultDatabaseName);
}

QList<TDatabaseItem*> TDatabaseList::Items() const
{
    QList<TDatabaseItem*> items;
    for (const auto& item : FItems)
        items << item.get();
    return items;
}

TDatabaseItem& TDatabaseList::Add()
{
    return *FItems.emplace_back(std::make_unique<TDatabaseItem>(this));
}

void TDatabaseList::DeleteDatabase(const TDatabaseItem& database)
{
    if (FDefaultDatabase == &database)
        FDefaultDatabase = nullptr;
    std::erase_if(FItems, [&](const auto& item) { return item.get() == &database; });
}

TDatabaseItem* TDatabaseList::DefaultDatabase() const
{
    return FDefaultDatabase || FItems.empty() ? FDefaultDatabase : FItems.front().get();
}

QString TDatabaseList::FileOf(TConfigLocation location) const
{
    if (!ConfigFile.isEmpty())
        return ConfigFile;
    if (location == clLocal)
        return ProgramFolder + AppConfigName + ".xml";
    const QString folder = location == clUser ? UserAppDataFolder(AppName, true) : CommonAppDataFolder(AppName, true);
    return folder + AppConfigName + AppConfigSuffix + ".xml";
}

bool TDatabaseList::CanEdit(TConfigLocation location) const
{
    return !FUnwritableLevels.contains(location) && !FUnreadFiles.contains(FileOf(location));
}

void TDatabaseList::CheckConfigPermissions()
{
    FUnwritableLevels.clear();
    for (const TConfigLocation location : kLevels) {
        if (!CanReplace(FileOf(location)))
            FUnwritableLevels << location;
    }
}

TDatabaseItem& TDatabaseList::LocalEntryFor(const QString& name, const QString& fileName)
{
    const QFileInfo file(fileName);
    for (const auto& item : FItems) {
        if (item->LocalConnection && QFileInfo(item->DatabaseName) == file)
            return *item;
    }
    TDatabaseItem& item = Add();
    item.Name = name;
    item.DatabaseName = file.absoluteFilePath();
    item.LocalConnection = true;
    if (!ConfigFile.isEmpty())
        item.Location = clLocal;
    return item;
}

void TDatabaseList::Load()
{
    FUnreadFiles.clear();
    if (const QString beside = ProgramFolder + AppConfigName + "_local.cfg";
        ConfigFile.isEmpty() && QFile::exists(beside))
        ConfigFile = beside;

    std::exception_ptr error;
    if (ConfigFile.isEmpty()) {
        error = MergeLevels();
        CheckConfigPermissions();
    } else {
        error = TryToRead(*this, clLocal);
        for (const auto& item : FItems)
            item->Location = clLocal;
    }
    if (error)
        std::rethrow_exception(error);
}

std::exception_ptr TDatabaseList::TryToRead(TDatabaseList& target, TConfigLocation location)
{
    std::exception_ptr error;
    try {
        target.EncryptPassword = EncryptPassword;
        target.FLaterFormat = false;
        if (target.LoadFromFile(FileOf(location)) && !target.FLaterFormat)
            return nullptr;
    } catch (const Error&) {
        error = std::current_exception();
    }
    FUnreadFiles << FileOf(location);
    return error;
}

std::exception_ptr TDatabaseList::MergeLevels()
{
    TDatabaseList local;
    TDatabaseList common;
    TUserDatabaseList user;
    const std::pair<TDatabaseList*, TConfigLocation> levels[] = {
        {&local, clLocal}, {&common, clAllUsers}, {&user, clUser}};

    std::exception_ptr firstError;
    for (const auto& [level, location] : levels) {
        const std::exception_ptr error = TryToRead(*level, location);
        firstError = firstError ? firstError : error;
        Merge(*level, location);
    }

    const QString& wanted = user.DefaultDatabaseName;
    if (!wanted.isEmpty() && (!user.DefaultDatabase() || user.DefaultDatabase()->Name != wanted)) {
        for (const auto& item : FItems)
            item->SetAsDefault(item->Name == wanted);
    }
    return firstError;
}

void TDatabaseList::Merge(const TDatabaseList& level, TConfigLocation location)
{
    for (const auto& source : level.FItems) {
        TDatabaseItem& item = Add();
        item.Assign(*source);
        item.Location = location;
        item.SetAsDefault(source.get() == level.FDefaultDatabase);
    }
}

void TDatabaseList::Save() const
{
    if (ReadOnly)
        return;
    if (!ConfigFile.isEmpty())
        return TryToWrite(ConfigFile, [this] { SaveToFile(ConfigFile); });
    for (const TConfigLocation location : kLevels)
        TryToWrite(FileOf(location), [&] { SaveLevel(location); });
}

void TDatabaseList::TryToWrite(const QString& fileName, const std::function<void()>& write) const
{
    try {
        if (!FUnreadFiles.contains(fileName))
            write();
    } catch (const Error&) {
        // The edit dialog refuses entries for a level that cannot be written, and the other levels still can be.
    }
}

void TDatabaseList::SaveLevel(TConfigLocation location) const
{
    TDatabaseList shared;
    TUserDatabaseList user;
    user.DefaultDatabaseName = DefaultDatabase() ? DefaultDatabase()->Name : QString();

    TDatabaseList& level = location == clUser ? user : shared;
    level.EncryptPassword = EncryptPassword;
    for (const auto& item : FItems) {
        if (item->Location == location)
            level.Add().Assign(*item);
    }

    const QFileInfo file(FileOf(location));
    if (location != clUser && file.exists() && !file.isWritable())
        return;
    // The user's own file holds his stored passwords, under a key that is no secret: nobody else reads it, not even
    // while it is being written. The other levels are there to be shared.
    if (location == clUser)
        replaceOwnFile(file.filePath(), level.SaveToStream());
    else if (level.Count() > 0)
        level.SaveToFile(file.filePath());
    else
        QFile::remove(file.filePath());
}

bool TDatabaseList::LoadFromFile(const QString& fileName)
{
    return !QFile::exists(fileName) || LoadFromStream(readFile(fileName), fileName);
}

bool TDatabaseList::LoadFromStream(const QByteArray& bytes, const QString& name)
{
    const auto document = xml::Document::fromBytes(bytes, {.name = name});
    if (document.root().name() != reflect::className(typeid(*this)))
        return false;
    // The first format had no version at all; one above this program's is a later program's, which the conversion of
    // the first would cut down to the elements of that one, the port among what it drops.
    const QString version = document.root().attribute("version");
    bool isNumber = false;
    const double number = version.toDouble(&isNumber);
    if (version.isEmpty() || (isNumber && number < QString(kFormatVersion).toDouble()))
        ConvertOldFormat(document.root());
    else
        FLaterFormat = FLaterFormat || version != kFormatVersion;
    TRyXMLSerializer().DeSerialize(*this, document);
    // Typed so in an older program's list, or by hand.
    for (TDatabaseItem* item : Items())
        item->TakePortFromServerName();
    return true;
}

void TDatabaseList::SaveToFile(const QString& fileName) const
{
    replaceFile(fileName, SaveToStream());
}

QByteArray TDatabaseList::SaveToStream() const
{
    const xml::Document document = TRyXMLSerializer().Serialize(*this);
    document.root().setAttribute("version", kFormatVersion);
    return document.toBytes({.declaration = false, .indent = true});
}

} // namespace quenley
