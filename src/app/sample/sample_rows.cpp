/*
 * Runs the sample's statements on the connection's default transaction and builds the inserts for
 * the other writers. Names of views and columns become part of the SQL text, while values travel
 * as named parameters.
 */
#include "app/sample/sample_rows.h"

#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {

void SampleDatabase::execute(const QString& sql, const Params& params)
{
    m_connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
}

Value SampleDatabase::scalar(const QString& sql, const Params& params)
{
    return m_connection.defaultTransaction().scalar(SqlText::dynamic(sql), params);
}

Record SampleDatabase::row(const QString& sql, const Params& params)
{
    std::optional<Record> found = m_connection.defaultTransaction().row(SqlText::dynamic(sql), params);
    if (!found)
        throw Error(
            QCoreApplication::translate("SampleFirm", "The sample firm lacks a row that it needs: %1").arg(sql));
    return *std::move(found);
}

Value insertRow(SampleDatabase& db, const QString& view, const Record& values, const QString& key)
{
    QStringList columns;
    for (const auto& entry : values)
        columns << entry.first;
    // Column names double as parameter names: A and B give (A, B) values (:A, :B). The record must
    // therefore have at least one entry.
    return db.scalar(QString("insert into %1 (%2) values (:%3) returning %4")
                         .arg(view, columns.join(", "), columns.join(", :"), key),
                     values);
}

} // namespace quenley
