#pragma once

#include "platform/data/sqlite_database.h"

#include <optional>

namespace quenley {

class Connection;

enum TSettingsScope : int { ssUser, ssCommon };

/// The compressed settings documents of one database, mirrored in a local file. Reading never asks the server;
/// writing goes to the server first. A user's own document that the server could not take for a lost connection is
/// kept in the file without the server's time stamp, and sent at the next logon unless the user stored a newer one from
/// another computer meanwhile.
class TSettingsCache
{
public:
    /// Opens or creates the file and fetches the documents that differ on the server.
    TSettingsCache(Connection& connection, const QString& fileName);

    /// Empty when there is no such document.
    QByteArray Read(TSettingsScope scope, const QString& name);
    /// The server's copy, which then replaces the local one; empty when the server has none.
    QByteArray Fetch(TSettingsScope scope, const QString& name);
    /// Does nothing when the same bytes are cached, or for a user's document when the login has no employee.
    void Write(TSettingsScope scope, const QString& name, const std::optional<QByteArray>& data);

    void ClearCommon();
    void ClearUser(bool ofAllApplications);

private:
    void SyncSettingsCacheTable(TSettingsScope scope);
    /// The server's time stamp of the stored document; null where the login has no employee, or where the server's
    /// document is as new as `unlessStoredSince` or newer, in milliseconds by the server's clock (Milliseconds).
    Value WriteToServer(TSettingsScope scope, const QString& name, const Value& data,
                        std::optional<qint64> unlessStoredSince = std::nullopt);
    void SendWaitingDocuments();
    void Store(TSettingsScope scope, const QString& name, const Value& data, const QDateTime& lastUpdate);
    std::vector<Record> Local(TSettingsScope scope, const char* statement, const Params& params = {});

    Connection& FConnection;
    SqliteDatabase FFile;
    /// How far the server's clock, in its time zone, runs ahead of ours in UTC, in milliseconds.
    qint64 FServerClockAhead = 0;
};

} // namespace quenley
