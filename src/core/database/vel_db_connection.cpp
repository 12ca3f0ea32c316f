/*
 * Turns a chosen logon into connection options and answers questions about the connection that was
 * opened with it. Administrator rights are read afresh each time the connection reports that it
 * has opened, and that reading looks at the stored logon, so Describe must come before the
 * opening. Event registrations live in a map of listeners under running numbers until they are
 * ended.
 */
#include "core/database/vel_db_connection.h"

#include "platform/data/event_listener.h"
#include "platform/widgets/guard.h"

#include <QCryptographicHash>
#include <QDir>

namespace quenley {
namespace {

constexpr int kDefaultPort = 3050;

const Sql kIsAdministrator{"select SEC$ADMIN from SEC$USERS where SEC$USER_NAME = current_user"};

QString Quoted(QString userName)
{
    if (userName.size() > 1 && userName.startsWith('"') && userName.endsWith('"'))
        return userName;
    // A quote inside is doubled: ab"c becomes "ab""c". A lone quote is too short to count as
    // already quoted and is escaped as well.
    return '"' + userName.replace('"', "\"\"") + '"';
}

} // namespace

QString TLogon::OfflineFolder() const
{
    return OfflineID > 0 ? QDir(BaseOfflineFolder).filePath(QString::number(OfflineID)) + '/' : QString();
}

ConnectionOptions TLogon::Options() const
{
    ConnectionOptions options{.database = DatabaseName};
    if (!LocalConnection) {
        options.host = ServerName.isEmpty() ? "localhost" : ServerName;
        // toUShort gives 0 for empty text, for letters and for numbers above 65535, so "70000"
        // also ends at 3050.
        options.port = Port.toUShort() != 0 ? Port.toUShort() : kDefaultPort;
        // An administrator's powers come with this role; the server ignores it for everybody else.
        options.role = "RDB$ADMIN";
    }
    if (AccountType != acltWindows) {
        options.user = Quoted(LoginParams.UserName);
        options.password = LoginParams.Password;
    }
    return options;
}

TVelDBConnection::TVelDBConnection(Connection& connection)
    : FConnection(connection),
      FAfterConnect(QObject::connect(&connection, &Connection::opened, [this] { FIsDBAdmin = ReadIsDBAdmin(); }))
{
}

TVelDBConnection::~TVelDBConnection()
{
    // The slot writes into this object, and the connection may outlive it.
    QObject::disconnect(FAfterConnect);
}

bool TVelDBConnection::ReadIsDBAdmin() const
{
    // Options() stores the name quoted, so the comparison needs the quoted form too.
    if (FConnection.options().user == Quoted(kDBAdministrator))
        return true;
    try {
        return !FLogon.LocalConnection &&
               Transaction(FConnection, Transaction::ReadOnly).scalar(kIsAdministrator).toBool();
    } catch (const Error&) {
        return false;
    }
}

QString TVelDBConnection::DatabaseString() const
{
    if (FLogon.LocalConnection)
        return FLogon.DatabaseName;
    return FLogon.ServerName + (FLogon.Port.isEmpty() ? "" : '/' + FLogon.Port) + ':' + FLogon.DatabaseName;
}

QString TVelDBConnection::Hash() const
{
    // The settings cache file is named after this hash; another key format would leave existing
    // files, and documents waiting in them, unread.
    const QString key = FLogon.DatabaseName + '@' + FLogon.ServerName + ':' + FLogon.Port;
    return QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
}

void TVelDBConnection::PasswordChanged(const QString& password)
{
    FLogon.LoginParams.Password = password;
    FConnection.setPassword(password);
}

void TVelDBConnection::PreventOfflineFunctionality() const
{
    if (IsOffline())
        throw Error(tr("The function is not available in offline mode."));
}

int TVelDBConnection::RegisterEvent(const QString& events, TDBAlerterEvent callback)
{
    // Numbers start at 1, so -1 matches no entry and UnregisterEvent ignores it.
    if (Embedded())
        return -1;

    QStringList names;
    for (const QString& name : events.split(',', Qt::SkipEmptyParts))
        names << name.trimmed();

    auto listener = std::make_unique<EventListener>(FConnection);
    QObject::connect(listener.get(), &EventListener::posted, guarded([this, callback](const QString& name) {
                         if (FConnection.isOpen())
                             callback(name);
                     }));
    listener->listen(names);
    // Reached only if listen did not throw; otherwise the unique_ptr frees the listener and no
    // number is used.
    FEventList.emplace(++FCurrentEventID, std::move(listener));
    return FCurrentEventID;
}

void TVelDBConnection::UnregisterEvent(int registration)
{
    auto entry = FEventList.extract(registration);
    if (entry.empty())
        return;
    // A callback may end its own registration, so the listener goes only when that has returned.
    EventListener* const listener = entry.mapped().release();
    // The listener lives on until the event loop deletes it, so its callback is cut off now. The
    // connection as parent frees it if that loop never runs again.
    listener->disconnect();
    listener->setParent(&FConnection);
    listener->deleteLater();
}

} // namespace quenley
