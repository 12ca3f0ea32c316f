#include "core/database/settings_cache.h"

#include "platform/data/connection.h"
#include "util/procs/stream_hash.h"

namespace quenley {
namespace {

const char* const kApplication = "Quenley";

// Both lists are in the order of TSettingsScope.
const std::vector<Macros> kViews{{{"view", "VIEW_CORE_PROPERTIES"}}, {{"view", "VIEW_CORE_COMMON_PROPERTIES"}}};
const std::vector<Macros> kProcedures{{{"procedure", "CORE_UPDATE_PROPERTIES_DATA"}},
                                      {{"procedure", "CORE_UPDATE_COMMON_PROPERTIES"}}};

const Sql kDocuments{"select PROPERTIES_CLASSNAME, PROPERTIES_DATA, coalesce(MODIFIEDON, CREATEDON) as LAST_UPDATE "
                     "from &view where PROPERTIES_APPLICATION = :APPLICATION",
                     kViews};
const Sql kDocument{"select PROPERTIES_DATA, coalesce(MODIFIEDON, CREATEDON) as LAST_UPDATE from &view "
                    "where PROPERTIES_APPLICATION = :APPLICATION and PROPERTIES_CLASSNAME = :NAME",
                    kViews};
const Sql kWriteDocument{"select LAST_UPDATE from &procedure(:APPLICATION, :NAME, :DATA)", kProcedures};
const Sql kServerTime{"select current_timestamp from RDB$DATABASE"};
const Sql kClearCommon{"delete from CORE_COMMON_PROPERTIES where PROPERTIES_APPLICATION = :APPLICATION"};
const Sql kClearUser{"execute procedure CORE_CLEAR_PROPERTIES_DATA(:APPLICATION)"};

/// Milliseconds by a calendar whose day 1 is 1 January of the year 1.
qint64 Milliseconds(const QDateTime& time)
{
    constexpr qint64 kDay = 86'400'000;
    return (QDate(1, 1, 1).daysTo(time.date()) + 1) * kDay + time.time().msecsSinceStartOfDay();
}

qint64 UtcNow()
{
    return Milliseconds(QDateTime::currentDateTimeUtc());
}

} // namespace

TSettingsCache::TSettingsCache(Connection& connection, const QString& fileName)
    : FConnection(connection), FFile(fileName)
{
    // The server stamps a document by its own clock, which may run in another time zone or apart from ours.
    FServerClockAhead =
        Milliseconds(Transaction(FConnection, Transaction::ReadOnly).scalar(kServerTime).toDateTime()) - UtcNow();
    // One local transaction, because each costs a flush to the disk.
    FFile.execute("begin immediate");
    for (const TSettingsScope scope : {ssCommon, ssUser}) {
        Local(scope, "create table if not exists %1 (PROPERTIES_CLASSNAME NVARCHAR(150) not null primary key, "
                     "PROPERTIES_DATA BLOB, DATA_HASH INTEGER, LAST_UPDATE BIGINT)");
        if (scope == ssUser)
            SendWaitingDocuments();
        SyncSettingsCacheTable(scope);
    }
    FFile.execute("commit");
}

QByteArray TSettingsCache::Read(TSettingsScope scope, const QString& name)
{
    const auto rows =
        Local(scope, "select PROPERTIES_DATA from %1 where PROPERTIES_CLASSNAME = :NAME", {{"NAME", name}});
    return rows.empty() ? QByteArray() : rows.front()["PROPERTIES_DATA"].toBytes();
}

QByteArray TSettingsCache::Fetch(TSettingsScope scope, const QString& name)
{
    Transaction transaction(FConnection, Transaction::ReadOnly);
    const std::optional<Record> row =
        transaction.row(kDocument.variant(scope), {{"APPLICATION", kApplication}, {"NAME", name}});
    if (!row || (*row)["PROPERTIES_DATA"].isEmpty())
        return {};
    Store(scope, name, (*row)["PROPERTIES_DATA"], (*row)["LAST_UPDATE"].toDateTime());
    return (*row)["PROPERTIES_DATA"].toBytes();
}

void TSettingsCache::Write(TSettingsScope scope, const QString& name, const std::optional<QByteArray>& data)
{
    const auto cached = Local(scope, "select DATA_HASH from %1 where PROPERTIES_CLASSNAME = :NAME", {{"NAME", name}});
    if (!cached.empty() && cached.front()["DATA_HASH"].toInt() == StreamHashJenkins(data.value_or(QByteArray())))
        return;

    Value lastUpdate;
    try {
        lastUpdate = WriteToServer(scope, name, data);
    } catch (const DatabaseError& error) {
        // A user's own settings saved as the server goes away, as at the end of a run that lost it, wait in the file
        // for the next logon, with the time of the save by the server's clock, negated (see SendWaitingDocuments). A
        // shared document is the firm's: its save is refused, and the user told so.
        if (scope == ssUser && error.kind() == DatabaseError::Kind::ConnectionLost)
            Local(scope, "insert or replace into %1 values (:NAME, :DATA, :HASH, :SAVED)",
                  {{"NAME", name},
                   {"DATA", Value(data)},
                   {"HASH", StreamHashJenkins(data.value_or(QByteArray()))},
                   {"SAVED", -(UtcNow() + FServerClockAhead)}});
        throw;
    }
    if (!lastUpdate.isNull())
        Store(scope, name, data, lastUpdate.toDateTime());
}

Value TSettingsCache::WriteToServer(TSettingsScope scope, const QString& name, const Value& data,
                                    std::optional<qint64> unlessStoredSince)
{
    Transaction transaction(FConnection);
    if (unlessStoredSince) {
        const std::optional<Record> stored =
            transaction.row(kDocument.variant(scope), {{"APPLICATION", kApplication}, {"NAME", name}});
        if (stored && Milliseconds((*stored)["LAST_UPDATE"].toDateTime()) >= *unlessStoredSince)
            return {};
    }
    const Value lastUpdate = transaction.scalar(kWriteDocument.variant(scope),
                                                {{"APPLICATION", kApplication}, {"NAME", name}, {"DATA", data}});
    transaction.commit();
    return lastUpdate;
}

/// A row without the server's time stamp is a document that the server never took. It goes there first, or the
/// synchronisation would take it for one deleted on the server; but not over one that the user stored since from
/// another computer, which stays and comes into the file. The row's LAST_UPDATE holds the time of its save, by the
/// server's clock and negated, so that the file keeps its columns and a program that knows no waiting rows takes it for
/// one out of date; a file of a version that knew no time of the save holds null, and its document is stored as it was.
/// A login without an employee has it dropped, as the server drops what such a login saves, and so is one that the
/// server refuses.
void TSettingsCache::SendWaitingDocuments()
{
    for (const Record& row : Local(ssUser, "select PROPERTIES_CLASSNAME, PROPERTIES_DATA, LAST_UPDATE from %1 "
                                           "where LAST_UPDATE is null or LAST_UPDATE < 0")) {
        const QString name = row["PROPERTIES_CLASSNAME"].toString();
        const Value savedAt = row["LAST_UPDATE"];
        Value lastUpdate;
        try {
            lastUpdate = WriteToServer(ssUser, name, row["PROPERTIES_DATA"],
                                       savedAt.isNull() ? std::nullopt : std::optional(-savedAt.toInt64()));
        } catch (const DatabaseError& error) {
            // One the server refuses would otherwise stop every logon here.
            if (error.kind() == DatabaseError::Kind::ConnectionLost)
                throw;
        } catch (const Error&) {
            // As one refused before it reached the server, such as a name longer than the server's column.
        }
        if (lastUpdate.isNull())
            Local(ssUser, "delete from %1 where PROPERTIES_CLASSNAME = :NAME", {{"NAME", name}});
        else
            Store(ssUser, name, row["PROPERTIES_DATA"], lastUpdate.toDateTime());
    }
}

void TSettingsCache::ClearCommon()
{
    Transaction(FConnection, Transaction::AutoCommit).execute(kClearCommon, {{"APPLICATION", kApplication}});
    Local(ssCommon, "delete from %1");
}

void TSettingsCache::ClearUser(bool ofAllApplications)
{
    Transaction(FConnection, Transaction::AutoCommit)
        .execute(kClearUser, {{"APPLICATION", ofAllApplications ? Value() : kApplication}});
    Local(ssUser, "delete from %1");
}

/// Each row is compared by its own time stamp: the newest cached one may be our own save, which says nothing about
/// what others have saved before it. The file is made the server's mirror: a document that a colleague stored empty,
/// or that a Clear on another computer deleted, leaves it too, or it would be served as current ever after, and the
/// user's own would be stored again over his Clear when this run ends.
void TSettingsCache::SyncSettingsCacheTable(TSettingsScope scope)
{
    QHash<QString, qint64> cachedAt;
    for (const Record& row : Local(scope, "select PROPERTIES_CLASSNAME, LAST_UPDATE from %1"))
        cachedAt.insert(row["PROPERTIES_CLASSNAME"].toString(), row["LAST_UPDATE"].toInt64());

    Transaction transaction(FConnection, Transaction::ReadOnly);
    QStringList gone;
    for (const Query& row : transaction.query(kDocuments.variant(scope), {{"APPLICATION", kApplication}})) {
        const QString name = row["PROPERTIES_CLASSNAME"].toString();
        const QDateTime lastUpdate = row["LAST_UPDATE"].toDateTime();
        const qint64 cached = cachedAt.take(name);
        if (cached == Milliseconds(lastUpdate))
            continue;
        if (const Value data = row["PROPERTIES_DATA"]; !data.isEmpty())
            Store(scope, name, data, lastUpdate);
        else
            gone << name;
    }
    gone << cachedAt.keys();
    for (const QString& name : gone)
        Local(scope, "delete from %1 where PROPERTIES_CLASSNAME = :NAME", {{"NAME", name}});
}

void TSettingsCache::Store(TSettingsScope scope, const QString& name, const Value& data, const QDateTime& lastUpdate)
{
    Local(scope, "insert or replace into %1 values (:NAME, :DATA, :HASH, :LAST_UPDATE)",
          {{"NAME", name},
           {"DATA", data},
           {"HASH", StreamHashJenkins(data.toBytes())},
           {"LAST_UPDATE", Milliseconds(lastUpdate)}});
}

/// Runs a statement on the local table of the scope, which it calls %1.
std::vector<Record> TSettingsCache::Local(TSettingsScope scope, const char* statement, const Params& params)
{
    return FFile.execute(QString(statement).arg(scope == ssUser ? "CORE_PROPERTIES" : "CORE_COMMON_PROPERTIES"),
                         params);
}

} // namespace quenley
