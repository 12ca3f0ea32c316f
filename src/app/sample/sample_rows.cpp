#include "app/sample/sample_rows.h"

namespace quenley {

void SampleDatabase::execute(const QString& sql, const Params& params)
{
    m_connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
}

Value SampleDatabase::scalar(const QString& sql, const Params& params)
{
    return m_connection.defaultTransaction().scalar(SqlText::dynamic(sql), params);
}

Value insertRow(SampleDatabase& db, const QString& view, const Record& values, const QString& key)
{
    QStringList columns;
    for (const auto& entry : values)
        columns << entry.first;
    return db.scalar(QString("insert into %1 (%2) values (:%3) returning %4")
                         .arg(view, columns.join(", "), columns.join(", :"), key),
                     values);
}

} // namespace quenley
