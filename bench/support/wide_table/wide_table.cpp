/*
 * Makes a blank database with two tables of the same twenty columns and fills only SOURCE, in a
 * loop inside the database engine.
 */
#include "support/wide_table/wide_table.h"

namespace quenley::bench {

WideTable::WideTable(int rows) : TestDatabase(Blank)
{
    const std::pair<const char*, const char*> kinds[] = {{"bigint", ":I"},
                                                         {"varchar(60)", "'Account ' || :I"},
                                                         {"numeric(18, 2)", ":I * 1.37"},
                                                         {"date", "date '2020-01-01' + mod(:I, 2000)"},
                                                         {"integer", "nullif(mod(:I, 10), 0)"},
                                                         {"varchar(255)", "'Фактура за доставка ' || mod(:I, 977)"},
                                                         {"smallint", "mod(:I, 2)"},
                                                         {"timestamp", "dateadd(:I minute to timestamp '2020-01-01')"},
                                                         {"double precision", ":I / 7e0"},
                                                         {"varchar(20)", "'C' || mod(:I, 500)"}};
    QStringList columns, values;
    // The ten kinds are used twice, so C10 repeats C0. C4 and C14 are null in every tenth row,
    // from I = 0 on.
    for (int i = 0; i < 20; ++i) {
        columns << QString("C%1 %2").arg(i).arg(kinds[i % 10].first);
        values << kinds[i % 10].second;
    }
    for (const char* table : {"SOURCE", "TARGET"})
        execute(QString("create table %1 (%2, primary key (C0))").arg(table, columns.join(", ")));
    // The insert names no columns, so values must stay in the order of columns. C0, the primary
    // key, runs from 0 to rows - 1.
    execute(QString("execute block (N int = :N) as declare I int = 0; begin while (I < N) do"
                    " begin insert into SOURCE values (%1); I = I + 1; end end")
                .arg(values.join(", ")),
            {{"N", rows}});
}

} // namespace quenley::bench
