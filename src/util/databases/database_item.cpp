#include "util/databases/database_item.h"

#include "util/databases/database_list.h"
#include "util/procs/string_cipher.h"

namespace quenley {

namespace {

QString PasswordKeyOf(const TDatabaseList* list)
{
    return list ? list->EncryptPassword : QString();
}

} // namespace

void TDefaultBackupOptions::describe(reflect::Properties& p)
{
    p.add("BackupFolder", BackupFolder);
    p.add("UseGbak", UseGbak);
    p.add("UseDBIDAsName", UseDBIDAsName);
}

void TDatabaseItem::describe(reflect::Properties& p)
{
    p.add("DefaultDatabase", this, &TDatabaseItem::IsDefault, &TDatabaseItem::SetAsDefault);
    p.add("Name", Name);
    p.add("ServerName", ServerName);
    p.add("DatabaseName", DatabaseName);
    p.add("LocalConnection", LocalConnection);
    p.add("Port", Port);
    p.add("UserName", this, &TDatabaseItem::UserName, &TDatabaseItem::SetUserName);
    p.add("EncryptedPassword", this, &TDatabaseItem::EncryptedPassword, &TDatabaseItem::SetEncryptedPassword);
    p.add("CodePage", this, &TDatabaseItem::CodePage, &TDatabaseItem::SetCodePage);
    p.add("DefaultBackupOptions", DefaultBackupOptions);
    p.add("DatabaseID", DatabaseID);
}

void TDatabaseItem::SetParameter(const QString& name, const QString& value)
{
    if (value.isEmpty())
        Parameters.remove(name);
    else if (!name.isEmpty())
        Parameters.insert(name, value);
}

QString TDatabaseItem::EncryptedPassword() const
{
    return Password().isEmpty() ? QString() : EncryptAES256ToBase64(Password(), PasswordKeyOf(FList));
}

void TDatabaseItem::SetEncryptedPassword(const QString& text)
{
    // No password is stored as nothing, which needs no cipher.
    SetPassword(text.isEmpty() ? QString() : DecryptAES256FromBase64(text, PasswordKeyOf(FList)));
}

void TDatabaseItem::Assign(const TDatabaseItem& source)
{
    // Another ID means another folder of offline copies.
    if (DatabaseID != source.DatabaseID) {
        FHasOffline.reset();
        FOfflineItems.reset();
    }
    Name = source.Name;
    DatabaseName = source.DatabaseName;
    ServerName = source.ServerName;
    Port = source.Port;
    LocalConnection = source.LocalConnection;
    Location = source.Location;
    DatabaseID = source.DatabaseID;
    Parameters = source.Parameters;
    DefaultBackupOptions = source.DefaultBackupOptions;
}

bool TDatabaseItem::IsDefault() const
{
    return FList && FList->DefaultDatabase() == this;
}

void TDatabaseItem::SetAsDefault(bool active)
{
    if (active && FList)
        FList->SetDefaultDatabase(this);
}

void TDatabaseItem::TakePortFromServerName()
{
    const qsizetype slash = ServerName.lastIndexOf(u'/');
    if (slash <= 0 || !Port.trimmed().isEmpty())
        return;
    bool number = false;
    const int port = ServerName.mid(slash + 1).trimmed().toInt(&number);
    if (!number || port <= 0 || port > 65535)
        return;
    Port = QString::number(port);
    ServerName = ServerName.left(slash).trimmed();
}

QString TDatabaseItem::ServerAndPort() const
{
    return Port.isEmpty() ? ServerName : ServerName + u'/' + Port;
}

QString TDatabaseItem::DatabaseString() const
{
    return LocalConnection ? DatabaseName : ServerAndPort() + u':' + DatabaseName;
}

ConnectionOptions TDatabaseItem::GetConnectionOptions() const
{
    return {.database = DatabaseName,
            .host = LocalConnection ? QString() : ServerName,
            .port = LocalConnection ? 0 : Port.toInt(),
            .user = UserName(),
            .password = Password()};
}

} // namespace quenley
