#include "support/sample/sample_rows.h"

namespace quenley::test {

Value insertRow(TestDatabase& db, const QString& view, const Record& values, const QString& key)
{
    QStringList columns;
    for (const auto& entry : values)
        columns << entry.first;
    return db.scalar(QString("insert into %1 (%2) values (:%3) returning %4")
                         .arg(view, columns.join(", "), columns.join(", :"), key),
                     values);
}

} // namespace quenley::test
