/*
 * Copies one engagement's rows of the AS_ tables between two test databases, driven by the
 * Firebird system catalogue instead of a fixed list of tables. The catalogue gives the tables,
 * their foreign keys, their columns and their primary keys, and from these the statements are put
 * together as text. Tables go parents first; within a table, rows that the target refuses are
 * tried again until they all fit or none does. Each row is committed by itself, so a failure
 * leaves the earlier rows in the target.
 */
#include "offline_copy.h"

#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <map>
#include <set>

namespace quenley::test {
namespace {

// Relies on rows() giving each row as one text with '|' between its columns, and keeps what stands
// before the first '|'. A value that holds a '|' itself would be cut there, so this suits names
// from the catalogue.
QStringList firstColumn(TestDatabase& db, const QString& sql, const Params& params = {})
{
    QStringList values;
    for (const QString& row : db.rows(sql, params))
        values << row.section('|', 0, 0);
    return values;
}

/// The tables of the copy, each after those it refers to.
QStringList copyTables(TestDatabase& db)
{
    // STARTING takes the underscore literally, unlike LIKE. Views and tables of other kinds are
    // left out, and a table without AUDIT_ID is too, since the copying selects by that column.
    const QStringList tables =
        firstColumn(db, "select trim(R.RDB$RELATION_NAME) from RDB$RELATIONS R where R.RDB$RELATION_NAME starting "
                        "'AS_' and R.RDB$VIEW_BLR is null and R.RDB$RELATION_TYPE = 0 and exists (select 1 from "
                        "RDB$RELATION_FIELDS F where F.RDB$RELATION_NAME = R.RDB$RELATION_NAME and "
                        "F.RDB$FIELD_NAME = 'AUDIT_ID') order by 1");
    std::map<QString, std::set<QString>> targets;
    // A table that refers to itself is not noted as its own target: it would wait for itself and
    // never be placed. Several keys to the same target fall together in the set.
    for (const QString& link :
         db.rows("select trim(C.RDB$RELATION_NAME), trim(P.RDB$RELATION_NAME) from RDB$RELATION_CONSTRAINTS C "
                 "join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                 "join RDB$RELATION_CONSTRAINTS P on P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                 "where C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"))
        if (link.section('|', 0, 0) != link.section('|', 1, 1))
            targets[link.section('|', 0, 0)].insert(link.section('|', 1, 1));
    QStringList ordered;
    std::set<QString> placed;
    while (ordered.size() < tables.size()) {
        const qsizetype before = ordered.size();
        for (const QString& table : tables) {
            if (placed.contains(table))
                continue;
            // Targets outside the list count as met, for they will never be placed. A table
            // without foreign keys gets an empty set here and passes at once. If AS_A refers to
            // AS_B, the first pass skips AS_A and places AS_B, and the second places AS_A.
            if (std::ranges::all_of(targets[table], [&](const QString& target) {
                    return placed.contains(target) || !tables.contains(target);
                })) {
                ordered << table;
                placed.insert(table);
            }
        }
        // A pass that places nothing would repeat without end, so a ring ends in an error.
        if (ordered.size() == before)
            throw std::runtime_error("The tables of the methodology's copy refer to each other in a ring");
    }
    return ordered;
}

} // namespace

void switchOfflineTriggers(TestDatabase& copy, bool on)
{
    for (const char* type : {"0", "1"})
        copy.execute(QString("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(%1, %2)").arg(on ? 1 : 0).arg(type));
}

void copyMethodologyCopy(TestDatabase& from, TestDatabase& to, qint64 auditID)
{
    const Params audit{{"A", auditID}};
    for (const QString& table : copyTables(from)) {
        // Computed columns are left out because the database refuses values for them. The same
        // list serves the select and the write, so both must keep to it.
        const QStringList columns = firstColumn(
            from,
            "select trim(F.RDB$FIELD_NAME) from RDB$RELATION_FIELDS F join RDB$FIELDS T on T.RDB$FIELD_NAME = "
            "F.RDB$FIELD_SOURCE where F.RDB$RELATION_NAME = :T and T.RDB$COMPUTED_BLR is null "
            // Without the stamps, as the installation leaves them: what the copy adds there has its own.
            "and F.RDB$FIELD_NAME not in ('CREATEDON', 'MODIFIEDON') order by F.RDB$FIELD_POSITION",
            {{"T", table}});
        // Stays empty for a table without a primary key, which decides below how its rows are
        // written.
        const QStringList keys = firstColumn(
            from,
            "select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on "
            "S.RDB$INDEX_NAME = C.RDB$INDEX_NAME where C.RDB$RELATION_NAME = :T and C.RDB$CONSTRAINT_TYPE = "
            "'PRIMARY KEY' order by S.RDB$FIELD_POSITION",
            {{"T", table}});
        // A section's links to those above it follow from its link to its parent, parents first.
        const bool links = table == "AS_AUDIT_STEP_LINKS";
        QString select = "select " + columns.join(", ") + " from " + table + " T where AUDIT_ID = :A";
        // Sorted by the greatest distance recorded for ID_FROM: a section with links at distances
        // 1 and 2 sorts by 2, after one whose only link is at 1. So the upper link is there when
        // the lower one is written.
        if (links)
            select += " and DISTANCE = 1 order by (select max(L.DISTANCE) from AS_AUDIT_STEP_LINKS L "
                      "where L.AUDIT_ID = T.AUDIT_ID and L.ID_FROM = T.ID_FROM)";
        QStringList values;
        // The parameters bear the columns' names, so that a record read from the source can be
        // bound as it is: ITEM_ID is written from :ITEM_ID.
        for (const QString& column : columns)
            values << ":" + column;
        const QString into = table + " (" + columns.join(", ") + ") values (" + values.join(", ") + ")";
        // Matching on the primary key overwrites a row that the target already has. Without a key
        // there is nothing to match on, and links are plainly inserted too.
        const SqlText write = SqlText::dynamic(keys.isEmpty() || links ? "insert into " + into
                                                                       : "update or insert into " + into +
                                                                             " matching (" + keys.join(", ") + ")");

        // Rows that refer to others of their own table wait for them.
        Transaction read(from.admin(), Transaction::ReadOnly);
        // Held in memory, as a refused row is needed again after the reading transaction has
        // ended.
        std::vector<Record> rows;
        for (const Query& row : read.query(SqlText::dynamic(select), audit))
            rows.push_back(row.record());
        read.commit();
        // If row 3 refers to 2 and 2 to 1, and they come as 3, 2, 1, the first round stores 1, the
        // second 2 and the third 3. A table without rows of the engagement skips the loop.
        while (!rows.empty()) {
            std::vector<Record> waiting;
            std::string refusal;
            for (const Record& row : rows) {
                try {
                    // A transaction for each row keeps a refusal from undoing the rows stored
                    // before it.
                    Transaction one(to.admin());
                    one.start();
                    one.execute(write, row);
                    one.commit();
                } catch (const std::exception& error) {
                    // Every failure is taken for a parent still to come; one with another cause
                    // shows itself when a round makes no progress.
                    waiting.push_back(row);
                    refusal = error.what();
                }
            }
            // No row went in, so another round would fare the same. The error carries the last
            // refusal of the round, which need not be that of the first row.
            if (waiting.size() == rows.size())
                throw std::runtime_error(("Rows of " + table + " cannot be copied: ").toStdString() + refusal);
            // At least one row fewer than before, which is why the loop ends.
            rows = std::move(waiting);
        }
    }
}

} // namespace quenley::test
