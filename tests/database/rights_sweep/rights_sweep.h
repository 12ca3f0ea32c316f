#pragma once

#include "platform/data/connection.h"

#include <QStringList>

#include <map>
#include <vector>

namespace quenley::test {

/// A table, view, procedure or function of the database, as the catalogue describes it.
struct SweptObject
{
    enum Kind { Table, View, Procedure, Function };

    QString name;
    Kind kind = Table;
    bool temporary = false;
    bool selectable = false; ///< of a procedure: it returns rows
    QStringList columns;     ///< of a relation: those that take a value, in order
    QStringList baseColumns; ///< of a view: those that stand for a column of a table
    QStringList inputs;      ///< of a routine: its parameters, in order
};

/// Every table, view, procedure and function that is not the engine's own.
std::vector<SweptObject> catalogue(Connection& admin);

/// What one statement did for a login, in a word or two: "no grant", "refused ERRNOPERMISSIONS" (a rule of a trigger
/// or routine), "read only", "none" (it found no row, or wrote none), "read" (a row, or a function's value that is not
/// null), "changed" (it wrote records), "ran" (a routine that neither returned a row or value nor wrote), or "failed
/// ..." for an error that came after the rights were checked, such as a missing value.
struct Attempt
{
    QString outcome;
    /// Whether the login got past its privileges and the rules: it read or wrote a row, or failed only on the data it
    /// gave.
    bool reached() const;
};

/// Where the statements of a sweep point: the rows that the login must not reach, and the arguments of procedures.
struct SweepTarget
{
    /// Columns and the keys that a row must have in one of them to be tried; the first column of the list that a
    /// relation has decides. A relation that has none of them is tried on all its rows, unless `onlyListed`.
    std::vector<std::pair<QString, std::vector<qint64>>> rows;
    /// Also required of every row where the relation has the column.
    std::map<QString, qint64> alsoEqual;
    bool onlyListed = false;
    /// Procedure arguments by parameter name; any other parameter is null.
    std::map<QString, Value> arguments;
};

/// The outcome of each statement, keyed "OBJECT select", "OBJECT insert", "OBJECT update", "OBJECT delete" and
/// "ROUTINE execute". Every change is rolled back.
using SweepResult = std::map<QString, Attempt>;

/// Tries, as `login` on its own connection, to read, insert, update and delete rows of every relation and to run
/// every procedure and function. An insert copies a row that the administrator reads, with a fresh key.
SweepResult sweep(Connection& admin, Connection& login, const std::vector<SweptObject>& objects,
                  const SweepTarget& target);

/// The keys of what `result` reached that no entry of `allowed` names. An entry is an object's name, possibly ending
/// in "*", followed by the operations it covers or by nothing for all of them: "NOM_* select", "VIEW_CLIENTS". An entry
/// that starts with "!" keeps what it names closed, whatever the other entries open: "!VIEW_CLIENTS select".
QStringList unexpected(const SweepResult& result, const QStringList& allowed);

/// One line for each key: its outcome.
QString describe(const SweepResult& result, const QStringList& keys);

} // namespace quenley::test
