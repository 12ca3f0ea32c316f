/*
 * Reduces the rows belonging to one audit to sorted text lines so that two audits, a source and
 * its copy, can be compared. engagementTables reads the database's own catalog to find the tables
 * and the columns worth comparing, and engagementRows takes that list and fetches the lines for a
 * given audit. engagementFiles does the same for attached files through a separate query.
 * differences works purely on the fetched maps and needs no connection.
 */
#include "stress/crash/engagement_rows.h"

#include "platform/data/transaction.h"

#include <set>

namespace quenley::test::crash {
namespace {

// Each row becomes one line with its values joined by '|', so 7, NULL and x give "7|<null>|x".
// Writing NULL as a marker keeps it distinct from an empty string. The catalog readers below take
// these lines apart again at the '|'.
QStringList linesOf(Connection& connection, const QString& sql, const Params& params = {})
{
    QStringList lines;
    for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql), params)) {
        QStringList values;
        for (int i = 0; i < std::ssize(row.columns()); ++i)
            values << row[i].orElse(QString("<null>")).toString();
        lines << values.join('|');
    }
    return lines;
}

/// Who wrote a row and when, which the server stamps: a copy's rows are written by the copy.
const std::set<QString> kStamps{"CREATEDBY", "CREATEDON", "MODIFIEDBY", "MODIFIEDON"};

// Quoting makes the server take the name exactly as the catalog spells it, including case and
// reserved words.
QString quoted(const QString& name)
{
    return '"' + name + '"';
}

} // namespace

std::vector<EngagementTable> engagementTables(Connection& connection)
{
    // The tables whose key is a generator's: a copy gives its rows keys of their own. The methodology's copy keeps the
    // methodology's keys (AS_ tables), and so do the rows of the team's work on it, which its keys name.
    std::set<QString> drawn;
    std::map<QString, QString> drawnKey;
    // Catalog names are blank-padded, so they are trimmed before being used as map keys. With one
    // line per table, min() yields the key column's name only when the count is 1.
    for (const QString& line :
         linesOf(connection, "select trim(C.RDB$RELATION_NAME), min(trim(S.RDB$FIELD_NAME)), count(*) "
                             "from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = "
                             "C.RDB$INDEX_NAME where C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' group by 1")) {
        const QStringList fields = line.split('|');
        // A line such as "T|ID|1" registers T with key ID, while "T|A|2" is a composite key and is
        // passed over, so its columns stay in the comparison unless another rule drops them.
        if (fields[2] == "1" && fields[1] != "AUDIT_ID" && !fields[0].startsWith("AS_")) {
            drawn.insert(fields[0]);
            drawnKey[fields[0]] = fields[1];
        }
    }
    // The columns that refer to such a key, by table.
    std::map<QString, std::set<QString>> referring;
    for (const QString& line :
         linesOf(connection, "select trim(C.RDB$RELATION_NAME), trim(S.RDB$FIELD_NAME), trim(P.RDB$RELATION_NAME) "
                             "from RDB$RELATION_CONSTRAINTS C "
                             "join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                             "join RDB$RELATION_CONSTRAINTS P on P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                             "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                             "where C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")) {
        const QStringList fields = line.split('|');
        // Needs drawn to be complete, which is why the primary keys are read first.
        if (drawn.contains(fields[2]))
            referring[fields[0]].insert(fields[1]);
    }

    std::vector<EngagementTable> tables;
    // Only user tables that carry an AUDIT_ID column qualify, since engagementRows filters on it;
    // views are left out.
    for (const QString& table : linesOf(connection, "select trim(R.RDB$RELATION_NAME) from RDB$RELATIONS R "
                                                    "join RDB$RELATION_FIELDS F on F.RDB$RELATION_NAME = "
                                                    "R.RDB$RELATION_NAME and F.RDB$FIELD_NAME = 'AUDIT_ID' "
                                                    "where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 and R.RDB$VIEW_BLR is "
                                                    "null and coalesce(R.RDB$RELATION_TYPE, 0) not in (4, 5) "
                                                    "and R.RDB$RELATION_NAME <> 'AUDIT_AUDITS' order by 1")) {
        EngagementTable entry{table, {}};
        for (const QString& line :
             linesOf(connection,
                     "select trim(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE from RDB$RELATION_FIELDS RF "
                     "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE where RF.RDB$RELATION_NAME = :T "
                     "and F.RDB$COMPUTED_BLR is null order by RF.RDB$FIELD_POSITION",
                     {{"T", table}})) {
            const QString column = line.section('|', 0, 0);
            // These values can differ between a source and a faithful copy, so comparing them
            // would report differences that mean nothing.
            if (column == "AUDIT_ID" || column == "FOLDER_ID" || column == "THREAD_ID" || kStamps.contains(column) ||
                (drawnKey.contains(table) && drawnKey.at(table) == column) || referring[table].contains(column))
                continue;
            // The second field is the column's type code: "NOTES|261" is selected as
            // hash("NOTES"), putting a digest in the line instead of the content, while other
            // columns are selected as they are.
            entry.columns << (line.section('|', 1) == "261" ? "hash(" + quoted(column) + ")" : quoted(column));
        }
        tables.push_back(entry);
    }
    return tables;
}

std::map<QString, QStringList> engagementRows(Connection& connection, const std::vector<EngagementTable>& tables,
                                              qint64 audit)
{
    std::map<QString, QStringList> rows;
    for (const EngagementTable& table : tables) {
        // With every column skipped, the select list would be empty and the statement invalid.
        if (table.columns.isEmpty())
            continue;
        QStringList lines =
            linesOf(connection,
                    QString("select %1 from %2 where AUDIT_ID = :A").arg(table.columns.join(", "), quoted(table.name)),
                    {{"A", audit}});
        // A table without rows gets no entry, which differences reads as an empty list.
        if (lines.isEmpty())
            continue;
        // The query sets no order, so sorting makes the result repeatable.
        lines.sort();
        rows[table.name] = lines;
    }
    return rows;
}

// Files are reached through the folder's owner, and the line carries the owning ITEM_ID but not
// the FOLDER_ID. The data is compared by its hash.
QStringList engagementFiles(Connection& connection, qint64 audit)
{
    QStringList files = linesOf(connection,
                                "select O.ITEM_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_PINNED, hash(F.FILE_DATA) "
                                "from VIEW_AD_FOLDER_OWNERS O join AD_ATTACHMENT_FILES F on F.FOLDER_ID = O.FOLDER_ID "
                                "where O.AUDIT_ID = :A",
                                {{"A", audit}});
    files.sort();
    return files;
}

// Lines found only in the source are marked '-', those found only in the copy '+'. For table T
// with a, b in the source and b, c in the copy, the result is "T: -a" and "T: +c".
QStringList differences(const std::map<QString, QStringList>& source, const std::map<QString, QStringList>& copy)
{
    QStringList found;
    // The union of both sides' names, so a table with rows on just one side is still reported.
    std::set<QString> tables;
    for (const auto& [table, lines] : source)
        tables.insert(table);
    for (const auto& [table, lines] : copy)
        tables.insert(table);
    for (const QString& table : tables) {
        const QStringList before = source.contains(table) ? source.at(table) : QStringList();
        const QStringList after = copy.contains(table) ? copy.at(table) : QStringList();
        for (const QString& line : before)
            if (!after.contains(line))
                found << table + ": -" + line;
        for (const QString& line : after)
            if (!before.contains(line))
                found << table + ": +" + line;
    }
    return found;
}

} // namespace quenley::test::crash
