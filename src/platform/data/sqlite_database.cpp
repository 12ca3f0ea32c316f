#include "platform/data/sqlite_database.h"

#include "platform/data/errors.h"

#include <sqlite3.h>

#include <memory>

namespace quenley {
namespace {

constexpr int kBusyMilliseconds = 10'000;

int bind(sqlite3_stmt* statement, int index, const Value& value)
{
    switch (value.type()) {
    case FieldType::Unknown:
        return sqlite3_bind_null(statement, index);
    case FieldType::Boolean:
    case FieldType::BigInt:
        return sqlite3_bind_int64(statement, index, value.toInt64());
    case FieldType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    default:
        break;
    }
    // Types without a case above, dates and decimals among them, are bound as text. SQLite has to
    // copy the bytes, since this array is gone before the statement is stepped.
    const QByteArray bytes = value.toBytes();
    if (value.type() == FieldType::Blob)
        return sqlite3_bind_blob64(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
    return sqlite3_bind_text64(statement, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Value columnValue(sqlite3_stmt* statement, int index)
{
    const int type = sqlite3_column_type(statement, index);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_INTEGER)
        return sqlite3_column_int64(statement, index);
    if (type == SQLITE_FLOAT)
        return sqlite3_column_double(statement, index);
    // The type had to be asked before this, as SQLite leaves it undefined after a conversion.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
    const QByteArray bytes(data, sqlite3_column_bytes(statement, index));
    return type == SQLITE_BLOB ? Value(bytes) : Value(QString::fromUtf8(bytes));
}

} // namespace

SqliteDatabase::SqliteDatabase(const QString& fileName) : m_fileName(fileName)
{
    try {
        if (sqlite3_open(fileName.toUtf8(), &m_handle) != SQLITE_OK)
            fail();
        sqlite3_busy_timeout(m_handle, kBusyMilliseconds);
        execute("pragma journal_mode = wal");
        execute("pragma synchronous = full");
        execute("pragma cache_size = 20000");
    } catch (const DataError&) {
        // The destructor does not run when the constructor throws.
        sqlite3_close(m_handle);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close(m_handle);
}

std::vector<Record> SqliteDatabase::execute(const QString& sql, const Params& params)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.toUtf8(), -1, &statement, nullptr) != SQLITE_OK)
        fail();
    // Finalises the statement on a throw too; sqlite3_close refuses to close a connection that
    // still has one.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, sqlite3_finalize);

    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
        // SQLite counts parameters from 1 and gives the name with its prefix: ":ID" is looked up
        // as "ID".
        const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(statement, i)).mid(1);
        if (bind(statement, i, params[name]) != SQLITE_OK)
            fail();
    }

    std::vector<Record> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Record& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.set(QString::fromUtf8(sqlite3_column_name(statement, i)), columnValue(statement, i));
    }
    if (result != SQLITE_DONE)
        fail();
    return rows;
}

Value SqliteDatabase::scalar(const QString& sql, const Params& params)
{
    const std::vector<Record> rows = execute(sql, params);
    return rows.empty() ? Value() : rows.front().begin()->second;
}

void SqliteDatabase::fail() const
{
    const QString message = m_fileName + ": " + QString::fromUtf8(sqlite3_errmsg(m_handle));
    // The low byte is the primary code: an extended 267 (256 + 11) still counts as SQLITE_CORRUPT,
    // which is 11.
    const int code = sqlite3_errcode(m_handle) & 0xff;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        throw SqliteFileDamaged(message);
    throw DataError(message);
}

} // namespace quenley
