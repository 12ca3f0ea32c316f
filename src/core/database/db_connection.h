#pragma once

#include "core/types/acl_types.h"

#include <QString>

#include <functional>

namespace quenley {

class TDefaultBackupOptions;

using TDBAlerterEvent = std::function<void(const QString& eventName)>;

struct TLoginParams
{
    QString UserName;
    QString Password;
};

/// What the program knows about the database it works on. It is filled at logon and stays as it is afterwards.
class IVelDBConnection
{
public:
    virtual ~IVelDBConnection() = default;

    /// The identifier and the display name of the entry chosen from the database list.
    virtual QString ID() const = 0;
    virtual QString Name() const = 0;

    /// The database file, on the server for a server connection.
    virtual QString DatabaseName() const = 0;
    virtual QString ServerName() const = 0;
    /// Empty for the default port.
    virtual QString Port() const = 0;
    /// "file", "server:file" or "server/port:file".
    virtual QString DatabaseString() const = 0;
    /// Names the local settings cache: 40 hexadecimal digits that differ for each file, server and port.
    virtual QString Hash() const = 0;

    virtual bool LocalConnection() const = 0;
    /// The connection is local and open.
    virtual bool Embedded() const = 0;

    virtual const TLoginParams& LoginParams() const = 0;
    /// The user has set another password, which reconnections must use from now on.
    virtual void PasswordChanged(const QString& password) = 0;
    virtual TACLAccountType AccountType() const = 0;
    virtual bool IsDBAdmin() const = 0;
    virtual const TDefaultBackupOptions& DefaultBackupOptions() const = 0;

    virtual bool IsOffline() const = 0;
    virtual qint64 OfflineID() const = 0;
    virtual QString OfflineName() const = 0;
    /// The name typed at logon; an offline copy itself is opened as the administrator.
    virtual QString OfflineUsername() const = 0;
    virtual QString BaseOfflineFolder() const = 0;
    /// The folder of this offline copy, ending in "/"; empty on any other database.
    virtual QString OfflineFolder() const = 0;
    /// Raises an error on an offline copy.
    virtual void PreventOfflineFunctionality() const = 0;

    /// Calls back on the GUI thread whenever one of the comma-separated database events is posted, also after a
    /// reconnection. Returns the number of the registration, or -1 on an embedded database, which has no other users.
    virtual int RegisterEvent(const QString& events, TDBAlerterEvent callback) = 0;
    /// Ignores a number that is not registered.
    virtual void UnregisterEvent(int registration) = 0;
};

} // namespace quenley
