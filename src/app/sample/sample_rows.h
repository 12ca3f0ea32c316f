#pragma once

#include "platform/data/connection.h"

namespace quenley {

/// The connection that the sample firm is written through. Each statement commits by itself, so that what the
/// model writes on its own connection sees the rows before it.
class SampleDatabase
{
public:
    explicit SampleDatabase(Connection& connection) : m_connection(connection) {}

    void execute(const QString& sql, const Params& params = {});
    Value scalar(const QString& sql, const Params& params = {});
    /// The first row, which must be there.
    Record row(const QString& sql, const Params& params = {});

private:
    Connection& m_connection;
};

/// The same database under one of the staff's own logins, so that the server stamps what they write as theirs. An
/// embedded file asks no password.
class SampleLogin
{
public:
    SampleLogin(const Connection& database, const QString& login, const QString& password)
        : m_connection(ConnectionOptions{.database = database.options().database,
                                         .host = database.options().host,
                                         .port = database.options().port,
                                         .user = login,
                                         .password = password}),
          m_db(m_connection)
    {
    }

    SampleDatabase& db() { return m_db; }

private:
    Connection m_connection;
    SampleDatabase m_db;
};

/// Inserts through one of the views that the windows write to, and returns the new row's `key` column.
Value insertRow(SampleDatabase& db, const QString& view, const Record& values, const QString& key);

} // namespace quenley
