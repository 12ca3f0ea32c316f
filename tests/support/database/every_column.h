#pragma once

#include "support/database/test_database.h"

#include <QStringList>

namespace quenley::test {

/// A select of every stored column of a table but the stamps and those `leftOut`, as one text per row that tells null
/// from empty and keeps a moment's milliseconds: a text or a blob by its length and hash, so that a large one compares
/// without being printed. The table is named T, for joins and a condition to follow.
inline QString EveryColumn(TestDatabase& db, const QString& table, const QStringList& leftOut = {})
{
    QStringList columns;
    for (const QString& column :
         db.rows("select trim(F.RDB$FIELD_NAME), T.RDB$FIELD_TYPE from RDB$RELATION_FIELDS F join RDB$FIELDS T "
                 "on T.RDB$FIELD_NAME = F.RDB$FIELD_SOURCE where F.RDB$RELATION_NAME = :T and T.RDB$COMPUTED_BLR is "
                 "null and F.RDB$FIELD_NAME not in ('CREATEDON', 'MODIFIEDON', 'CREATEDBY', 'MODIFIEDBY') "
                 "order by F.RDB$FIELD_POSITION",
                 {{"T", table}})) {
        const QString name = column.section('|', 0, 0), type = column.section('|', 1, 1);
        if (leftOut.contains(name))
            continue;
        const QString shown = QStringList{"14", "37", "261"}.contains(type)
                                  ? QString("octet_length(T.%1) || '#' || hash(T.%1)").arg(name)
                                  : QString("cast(T.%1 as varchar(40))").arg(name);
        columns << QString("'%1=' || coalesce(%2, '<null>')").arg(name, shown);
    }
    return "select " + columns.join(" || ' ' || ") + " from " + table + " T ";
}

} // namespace quenley::test
