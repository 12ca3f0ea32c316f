/*
 * Tries what one login can do with a database's own tables, views, procedures and functions, and
 * records how the server answers. catalogue() reads those objects from Firebird's system tables;
 * sweep() then attempts select, insert, update and delete on each relation that the target covers,
 * and a call of each routine. Each attempt leaves one outcome under a key such as
 * "AUDIT_PARAMETERS insert", and its transaction is rolled back before the next one starts.
 * unexpected() picks the outcomes that got through without being allowed, and describe() prints
 * them for a failing test.
 */
#include "rights_sweep.h"

#include "platform/data/errors.h"
#include "platform/data/transaction.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quenley::test {
namespace {

/// The exceptions by which a trigger or a procedure says that the user may not do this. A row that is not his to see
/// is answered as one that is gone (ERRROWGONE), as for a key that no row has.
const std::set<QString> kGuards{"ERRAUDITISCOMPLETED",
                                "ERRINVALIDUSERACLCHANGE",
                                "ERRNOPERMISSIONS",
                                "ERRNOTALLOWEDTOREMOVEUSER",
                                "ERRNOTALOWEDTOSETACLS",
                                "ERRNOTATEAMLEADER",
                                "ERRNOTATEAMMEMBER",
                                "ERRPMEVENTCANNOTCHANGEPERSEVENT",
                                "ERRPMTASKSCANNOTCHANGEPERSTASK",
                                "ERRROWGONE"};

QStringList rowsOf(Connection& connection, const QString& sql)
{
    QStringList lines;
    for (const Query& row : connection.defaultTransaction().query(SqlText::dynamic(sql))) {
        QStringList values;
        // Firebird pads the names in its system tables with blanks, so values are trimmed before
        // they serve as keys. A null becomes an empty field, which keeps each line's count of
        // fields fixed for the callers that split at '|'.
        for (int i = 0; i < std::ssize(row.columns()); ++i)
            values << row[i].orElse(QString()).toString().trimmed();
        lines << values.join('|');
    }
    return lines;
}

// The first word of the outcome carries the verdict: Attempt::reached() takes "failed" as a
// statement that got past the rights and broke on something else, while "no grant", "refused" and
// "read only" are not reached.
QString outcomeOf(const DatabaseError& error)
{
    using Kind = DatabaseError::Kind;
    switch (error.kind()) {
    case Kind::NoPermission:
        return "no grant";
    case Kind::NamedException:
        // Only the exceptions in kGuards count as a refusal. Another name, such as
        // ERRREFERENCEGONE, gives "failed ERRREFERENCEGONE" and so counts as reached; a new
        // exception that guards rights has to be added to the set.
        return (kGuards.contains(error.exceptionName()) ? "refused " : "failed ") + error.exceptionName();
    case Kind::UniqueViolation:
        return "failed unique";
    case Kind::ForeignKeyViolation:
        return "failed reference";
    case Kind::NullViolation:
        return "failed null";
    case Kind::LockConflict:
        return "failed lock";
    default:
        break;
    }
    const QString message = error.message();
    // This outcome is compared word for word in sweepRelation, which then retries the insert into
    // a view with fewer columns.
    if (message.contains("read-only"))
        return "read only";
    // The first line, cut to 80 characters, keeps the outcome on one line in the output of
    // describe().
    return "failed " + message.section('\n', 0, 0).left(80);
}

/// Runs `work` in a transaction of its own, which is rolled back.
QString attempt(Transaction& transaction, const std::function<QString()>& work)
{
    QString outcome;
    try {
        // Starting inside the try turns a failed start into an outcome as well; no transaction is
        // active then, hence the check before the rollback.
        transaction.start();
        outcome = work();
    } catch (const DatabaseError& error) {
        outcome = outcomeOf(error);
    } catch (const Error& error) {
        outcome = "failed " + error.message().section('\n', 0, 0).left(80);
    }
    if (transaction.isActive())
        transaction.rollback();
    return outcome;
}

/// How many records the transaction has inserted, updated or deleted so far. A view's trigger may drop a write that
/// the rules do not allow without an error, and the statement counts it all the same.
qint64 recordsWritten(Transaction& transaction)
{
    // Firebird freezes the monitoring tables at their first read in a transaction. The count must
    // therefore be read once, after the statement under test; an earlier read in the same
    // transaction would hide the write.
    return transaction
        .scalar(SqlText::dynamic("select R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES "
                                 "from MON$TRANSACTIONS T join MON$RECORD_STATS R on R.MON$STAT_ID = T.MON$STAT_ID "
                                 "where T.MON$TRANSACTION_ID = current_transaction"))
        .toInt64();
}

// A statement that succeeds but writes nothing, because no row matched or a trigger dropped it,
// gives "none", which is not reached.
QString changedOrNone(Transaction& transaction)
{
    return recordsWritten(transaction) > 0 ? QString("changed") : QString("none");
}

QString quoted(const QString& name)
{
    // A quoted identifier is taken exactly as the catalogue stores it, so mixed case and reserved
    // words work too.
    return '"' + name + '"';
}

QString numbers(const std::vector<qint64>& keys)
{
    QStringList list;
    for (qint64 key : keys)
        list << QString::number(key);
    // An empty list would make "in ()", which is a syntax error; -1 keeps the statement valid.
    return list.isEmpty() ? "-1" : list.join(", ");
}

/// The condition on the rows of `object` that `target` points at; empty for all rows, null when none are meant.
std::optional<QString> conditionFor(const SweptObject& object, const SweepTarget& target)
{
    QStringList terms;
    bool listed = false;
    // Only the first column of target.rows that the object has makes a term. With STEP_ID listed
    // for the key 7 the result is: where "STEP_ID" in (7).
    for (const auto& [column, keys] : target.rows)
        if (object.columns.contains(column)) {
            terms << QString("%1 in (%2)").arg(quoted(column), numbers(keys));
            listed = true;
            break;
        }
    // The alsoEqual columns do not count as listed: under onlyListed, a relation that has only
    // those is left out of the sweep.
    if (!listed && target.onlyListed)
        return std::nullopt;
    for (const auto& [column, key] : target.alsoEqual)
        if (object.columns.contains(column))
            terms << QString("%1 = %2").arg(quoted(column)).arg(key);
    // The leading blank matters, as callers append the condition straight to the relation's name.
    return terms.isEmpty() ? QString() : " where " + terms.join(" and ");
}

/// The values that put a new row among those that `target` points at, for a relation that has no row to copy.
Record pointedValues(const SweptObject& object, const SweepTarget& target)
{
    Record values;
    // The choice of column follows conditionFor(), so that the new row meets the condition used
    // for the other operations. With no keys the column stays unset and is inserted as null.
    for (const auto& [column, keys] : target.rows)
        if (object.columns.contains(column)) {
            if (!keys.empty())
                values.set(column, keys.front());
            break;
        }
    for (const auto& [column, key] : target.alsoEqual)
        if (object.columns.contains(column))
            values.set(column, key);
    return values;
}

void sweepRelation(Connection& admin, Transaction& work, const SweptObject& object, const QString& where,
                   const SweepTarget& target, SweepResult& result)
{
    const QString name = quoted(object.name);
    // A table has no condition of its own on its rows: whoever may select from it reads all of them.
    result[object.name + " select"].outcome = attempt(work, [&] {
        Query query = work.query(SqlText::dynamic("select first 1 * from " + name + where));
        return query.next() || object.kind == SweptObject::Table ? QString("read") : QString("none");
    });

    // A copy of a row that the administrator sees, less its key, which the key trigger draws anew. Without it the
    // insert would try values that the rules may refuse for a reason of their own, so a failed read fails the sweep.
    std::optional<Record> sample;
    try {
        sample = admin.defaultTransaction().row(SqlText::dynamic("select first 1 * from " + name + where));
    } catch (const Error& error) {
        ADD_FAILURE() << "The administrator cannot read a row of " << object.name.toStdString() << where.toStdString()
                      << ": " << error.message().toStdString();
    }
    // Remembered before the sample is filled in, because the insert below treats the first column
    // of a copied row differently from that of a made-up one.
    const bool copied = sample.has_value();
    if (!copied)
        sample = pointedValues(object, target);
    const auto insert = [&](const QStringList& columns) {
        QStringList names, markers;
        Params values;
        for (int i = 0; i < std::ssize(columns); ++i) {
            names << quoted(columns[i]);
            markers << QString(":V%1").arg(i);
            const Value* value = sample->find(columns[i]);
            // Column 0 is taken to be the key and is sent as null when the row is copied, since
            // the old key would only collide. In a made-up row it may be the very column that
            // points at the target, so its value is kept. A column missing from the sample is
            // null.
            values.set(QString("V%1").arg(i), value && (i > 0 || !copied) ? *value : Value());
        }
        return attempt(work, [&] {
            work.execute(SqlText::dynamic(names.isEmpty() ? "insert into " + name + " default values"
                                                          : QString("insert into %1 (%2) values (%3)")
                                                                .arg(name, names.join(", "), markers.join(", "))),
                         values);
            return changedOrNone(work);
        });
    };
    QString inserted = insert(object.columns);
    // A view's computed columns cannot be written, and naming one fails the whole insert before
    // any rule on rights is tried. The second attempt names only the columns that come from a base
    // field.
    if (inserted == "read only" && object.kind == SweptObject::View)
        inserted = insert(object.baseColumns);
    result[object.name + " insert"].outcome = inserted;

    const auto update = [&](const QString& column) {
        return attempt(work, [&] {
            // Setting a column to itself needs no valid new value, yet the server still checks the
            // right, fires the triggers and counts the record as updated.
            work.execute(SqlText::dynamic(QString("update %1 set %2 = %2%3 rows 1").arg(name, quoted(column), where)));
            return changedOrNone(work);
        });
    };
    const QStringList settable =
        object.kind == SweptObject::View && !object.baseColumns.isEmpty() ? object.baseColumns : object.columns;
    QString updated = "read only";
    // The second column is preferred because the first is taken to be the key. Without any
    // settable column nothing is tried and the outcome stays "read only".
    if (!settable.isEmpty())
        updated = update(settable.size() > 1 ? settable[1] : settable[0]);
    result[object.name + " update"].outcome = updated;

    result[object.name + " delete"].outcome = attempt(work, [&] {
        work.execute(SqlText::dynamic(QString("delete from %1%2 rows 1").arg(name, where)));
        return changedOrNone(work);
    });
}

void sweepRoutine(Transaction& work, const SweptObject& object, const SweepTarget& target, SweepResult& result)
{
    QStringList markers;
    Params arguments;
    for (int i = 0; i < std::ssize(object.inputs); ++i) {
        markers << QString(":A%1").arg(i);
        const auto argument = target.arguments.find(object.inputs[i]);
        // Inputs are matched by parameter name; one that the target does not name is passed as
        // null.
        arguments.set(QString("A%1").arg(i), argument == target.arguments.end() ? Value() : argument->second);
    }
    const QString call = quoted(object.name) + (markers.isEmpty() ? QString() : "(" + markers.join(", ") + ")");
    result[object.name + " execute"].outcome = attempt(work, [&] {
        bool read = false;
        if (object.kind == SweptObject::Function) {
            // RDB$DATABASE has exactly one row, so the function is called once.
            const QString sql = "select " + quoted(object.name) + "(" + markers.join(", ") + ") from RDB$DATABASE";
            read = !work.scalar(SqlText::dynamic(sql), arguments).isNull();
        } else if (object.selectable) {
            // Fetching one row is enough to show that the procedure gives data to this login.
            Query query = work.query(SqlText::dynamic("select first 1 * from " + call), arguments);
            read = query.next();
        } else {
            work.execute(SqlText::dynamic("execute procedure " + call), arguments);
        }
        // A write outranks a read. "ran" means that the call ended without an error, a row or a
        // write, and it does not count as reached.
        return recordsWritten(work) > 0 ? QString("changed") : read ? QString("read") : QString("ran");
    });
}

} // namespace

bool Attempt::reached() const
{
    return outcome == "read" || outcome == "changed" || outcome.startsWith("failed");
}

std::vector<SweptObject> catalogue(Connection& admin)
{
    std::vector<SweptObject> objects;
    // Holds positions rather than pointers, because the vector moves its elements as it grows.
    std::map<QString, size_t> byName;
    // A relation with a stored view definition is a view; types 4 and 5 are Firebird's global
    // temporary tables.
    for (const QString& line : rowsOf(admin, "select RDB$RELATION_NAME, iif(RDB$VIEW_BLR is null, 0, 1), "
                                             "iif(RDB$RELATION_TYPE in (4, 5), 1, 0) from RDB$RELATIONS "
                                             "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")) {
        const QStringList fields = line.split('|');
        byName[fields[0]] = objects.size();
        objects.push_back({.name = fields[0],
                           .kind = fields[1] == "1" ? SweptObject::View : SweptObject::Table,
                           .temporary = fields[2] == "1"});
    }
    for (const QString& line : rowsOf(
             admin, "select RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, iif(F.RDB$COMPUTED_BLR is null, 0, 1), "
                    "iif(RF.RDB$BASE_FIELD is null, 0, 1) from RDB$RELATION_FIELDS RF "
                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                    "join RDB$RELATIONS R on R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                    "where coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 order by RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION")) {
        const QStringList fields = line.split('|');
        // Relations must be loaded before their fields, since at() throws for an unknown name;
        // both queries leave out system relations by the same test.
        SweptObject& object = objects[byName.at(fields[0])];
        // Computed columns of a table can never be assigned, so they are left out of the inserts
        // and updates.
        if (fields[2] == "1")
            continue;
        object.columns << fields[1];
        if (fields[3] == "1")
            object.baseColumns << fields[1];
    }
    // Procedure type 1 is selectable and 2 is executable only; a null type is read as selectable.
    for (const QString& line : rowsOf(admin, "select RDB$PROCEDURE_NAME, coalesce(RDB$PROCEDURE_TYPE, 1) from "
                                             "RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                             "and RDB$PACKAGE_NAME is null order by 1")) {
        const QStringList fields = line.split('|');
        byName[fields[0]] = objects.size();
        objects.push_back({.name = fields[0], .kind = SweptObject::Procedure, .selectable = fields[1] == "1"});
    }
    for (const QString& line : rowsOf(admin, "select RDB$PROCEDURE_NAME, RDB$PARAMETER_NAME from "
                                             "RDB$PROCEDURE_PARAMETERS where RDB$PARAMETER_TYPE = 0 and "
                                             "RDB$PACKAGE_NAME is null and coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                             "order by RDB$PROCEDURE_NAME, RDB$PARAMETER_NUMBER"))
        objects[byName.at(line.section('|', 0, 0))].inputs << line.section('|', 1);
    // Functions are entered after the procedures' inputs are assigned, so a name found in both
    // cannot send those inputs to the wrong object.
    for (const QString& name : rowsOf(admin, "select RDB$FUNCTION_NAME from RDB$FUNCTIONS where "
                                             "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null "
                                             "order by 1")) {
        byName[name] = objects.size();
        objects.push_back({.name = name, .kind = SweptObject::Function});
    }
    // The return value is stored among the arguments, and the test on its position keeps it out of
    // the inputs.
    for (const QString& line : rowsOf(
             admin, "select A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_NAME from RDB$FUNCTION_ARGUMENTS A "
                    "join RDB$FUNCTIONS F on F.RDB$FUNCTION_NAME = A.RDB$FUNCTION_NAME and F.RDB$PACKAGE_NAME is null "
                    "where A.RDB$PACKAGE_NAME is null and coalesce(F.RDB$SYSTEM_FLAG, 0) = 0 "
                    "and A.RDB$ARGUMENT_POSITION <> F.RDB$RETURN_ARGUMENT "
                    "order by A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_POSITION"))
        objects[byName.at(line.section('|', 0, 0))].inputs << line.section('|', 1);
    return objects;
}

SweepResult sweep(Connection& admin, Connection& login, const std::vector<SweptObject>& objects,
                  const SweepTarget& target)
{
    Transaction work(login);
    SweepResult result;
    for (const SweptObject& object : objects) {
        if (object.kind == SweptObject::Procedure || object.kind == SweptObject::Function) {
            sweepRoutine(work, object, target, result);
            continue;
        }
        // A relation that the target does not cover gets no entry at all, so a test can check that
        // a key exists to prove that the operation was tried. Routines are called whatever the
        // target lists.
        if (const std::optional<QString> where = conditionFor(object, target))
            sweepRelation(admin, work, object, *where, target, result);
    }
    return result;
}

QStringList unexpected(const SweepResult& result, const QStringList& allowed)
{
    // An entry is a name, or a prefix ending in '*', followed by the operations it covers; with
    // none it covers all. "* select" covers reading any object, "TM_*" everything on objects whose
    // names begin with TM_.
    const auto covers = [](const QString& entry, const QString& key) {
        const QString pattern = entry.section(' ', 0, 0);
        const QStringList operations = entry.section(' ', 1).split(' ', Qt::SkipEmptyParts);
        const QString object = key.section(' ', 0, 0);
        const bool named = pattern.endsWith('*') ? object.startsWith(pattern.chopped(1)) : object == pattern;
        return named && (operations.isEmpty() || operations.contains(key.section(' ', 1)));
    };
    const auto allows = [&](const QString& key) {
        bool open = false;
        for (const QString& entry : allowed) {
            // An entry with '!' overrides the others wherever it stands in the list, so "open" is
            // final only after the whole list has been read.
            if (entry.startsWith('!') && covers(entry.mid(1), key))
                return false;
            open = open || (!entry.startsWith('!') && covers(entry, key));
        }
        return open;
    };
    QStringList keys;
    for (const auto& [key, attempt] : result)
        if (attempt.reached() && !allows(key))
            keys << key;
    return keys;
}

QString describe(const SweepResult& result, const QStringList& keys)
{
    QStringList lines;
    for (const QString& key : keys)
        lines << key + ": " + result.at(key).outcome;
    return lines.join('\n');
}

} // namespace quenley::test
