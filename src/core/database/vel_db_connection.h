/*
 * Holds the data of one logon and the object through which other code asks about the current
 * connection. Describe replaces the logon as a whole, and most getters simply read from it.
 * Administrator rights and embedded state depend on the live connection instead, so they can
 * change while the logon stays the same.
 */
#pragma once

#include "core/database/db_connection.h"
#include "platform/data/connection.h"
#include "util/databases/database_list.h"

#include <QCoreApplication>

#include <map>

namespace quenley {

class EventListener;

/// The database and the login chosen for one attempt to log on.
struct TLogon
{
    QString ID = {};
    QString Name = {};
    QString DatabaseName = {};
    QString ServerName = {};
    // Kept as text: Options() falls back to the default port if it is unusable, while Hash() takes
    // it exactly as entered.
    QString Port = {};
    // When true, Options() sets no host, port or role, and administrator rights are not asked of
    // the server.
    bool LocalConnection = true;
    TLoginParams LoginParams = {};
    TACLAccountType AccountType = acltFirebird;
    TDefaultBackupOptions DefaultBackupOptions = {};
    qint64 OfflineID = 0; ///< Above 0 for an offline copy.
    QString OfflineName = {};
    QString OfflineUsername = {};
    QString BaseOfflineFolder = {};

    /// Empty unless it is an offline copy.
    QString OfflineFolder() const;
    /// The user name goes in double quotes, so that the server takes its letter case as it is.
    ConnectionOptions Options() const;
};

inline const QString kDBAdministrator = "SYSDBA";

class TVelDBConnection : public IVelDBConnection
{
    Q_DECLARE_TR_FUNCTIONS(TVelDBConnection)

public:
    explicit TVelDBConnection(Connection& connection);
    // Defined in the source file, because deleting the listeners needs the complete EventListener
    // type.
    ~TVelDBConnection() override;

    // Leaves FIsDBAdmin as it was until the connection next opens.
    void Describe(TLogon logon) { FLogon = std::move(logon); }

    QString ID() const override { return FLogon.ID; }
    QString Name() const override { return FLogon.Name; }
    QString DatabaseName() const override { return FLogon.DatabaseName; }
    QString ServerName() const override { return FLogon.ServerName; }
    QString Port() const override { return FLogon.Port; }
    QString DatabaseString() const override;
    QString Hash() const override;
    bool LocalConnection() const override { return FLogon.LocalConnection; }
    // False for a local database too until it is open, and again once it is closed.
    bool Embedded() const override { return FLogon.LocalConnection && FConnection.isOpen(); }

    const TLoginParams& LoginParams() const override { return FLogon.LoginParams; }
    TACLAccountType AccountType() const override { return FLogon.AccountType; }
    bool IsDBAdmin() const override { return FIsDBAdmin; }
    const TDefaultBackupOptions& DefaultBackupOptions() const override { return FLogon.DefaultBackupOptions; }
    void PasswordChanged(const QString& password) override;

    bool IsOffline() const override { return FLogon.OfflineID > 0; }
    qint64 OfflineID() const override { return FLogon.OfflineID; }
    QString OfflineName() const override { return FLogon.OfflineName; }
    QString OfflineUsername() const override { return FLogon.OfflineUsername; }
    QString BaseOfflineFolder() const override { return FLogon.BaseOfflineFolder; }
    QString OfflineFolder() const override { return FLogon.OfflineFolder(); }
    void PreventOfflineFunctionality() const override;

    int RegisterEvent(const QString& events, TDBAlerterEvent callback) override;
    void UnregisterEvent(int registration) override;

private:
    bool ReadIsDBAdmin() const;

    // Not owned; it must outlive this object, whose methods use it without a check.
    Connection& FConnection;
    QMetaObject::Connection FAfterConnect;
    TLogon FLogon;
    bool FIsDBAdmin = false;
    // The last number given out; it only grows, so an ended registration's number is not handed to
    // a later one.
    int FCurrentEventID = 0;
    std::map<int, std::unique_ptr<EventListener>> FEventList;
};

} // namespace quenley
