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

/// Inserts through one of the views that the windows write to, and returns the new row's `key` column.
Value insertRow(SampleDatabase& db, const QString& view, const Record& values, const QString& key);

} // namespace quenley
