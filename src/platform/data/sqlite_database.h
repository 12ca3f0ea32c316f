#pragma once

#include "platform/data/errors.h"
#include "platform/data/value.h"

struct sqlite3;

namespace quenley {

/// A file that is no SQLite database, or one whose content is damaged.
class SqliteFileDamaged : public DataError
{
public:
    using DataError::DataError;
};

/// A local SQLite file, with a write-ahead journal and full synchronisation, that other
/// instances of the program may have open too. Failures throw DataError, SqliteFileDamaged for a damaged file.
class SqliteDatabase
{
public:
    /// Creates the file when it is missing.
    explicit SqliteDatabase(const QString& fileName);
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
    ~SqliteDatabase();

    /// Runs one statement with `:NAME` parameters, commits it and gives its rows.
    std::vector<Record> execute(const QString& sql, const Params& params = {});
    /// The first column of the first row; null without one.
    Value scalar(const QString& sql, const Params& params = {});

private:
    [[noreturn]] void fail() const;

    QString m_fileName;
    sqlite3* m_handle = nullptr;
};

} // namespace quenley
