#include "core/updates/offline_copy_schema.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/folders.h"
#include "util/procs/versions.h"
#include "util/progress/progress_steps_dialog.h"

#include <QFile>

#include <map>
#include <set>

namespace quenley {
namespace {

const Sql kParameter{"select PARAM_VALUE from CORE_PARAMETERS where PARAM_TYPE = 'SYSTEM' and PARAM_NAME = :NAME"};
const Sql kRecordParameter{"update or insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)"
                           " values ('SYSTEM', :NAME, :CAPTION, :PARAM_VALUE)"};
const QString kRevisionName = "OFFLINE_SCHEMA";
const QString kBuildName = "OFFLINE_SCHEMA_BUILD";
const QString kVersionName = "OFFLINE_SCHEMA_VERSION";
const QString kMadeVersionName = "DB_VERSION";

// What the copy has of each kind of stored object, by name ("TABLE COLUMN" for a column).
const Sql kDomains{"select trim(RDB$FIELD_NAME) from RDB$FIELDS"};
const Sql kExceptions{"select trim(RDB$EXCEPTION_NAME) from RDB$EXCEPTIONS"};
const Sql kGenerators{"select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS"};
const Sql kTables{"select trim(RDB$RELATION_NAME) from RDB$RELATIONS"};
const Sql kColumns{"select trim(RDB$RELATION_NAME) || ' ' || trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS"};
const Sql kConstraints{"select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS"};
const Sql kIndexes{"select trim(RDB$INDEX_NAME) from RDB$INDICES"};
const std::pair<const char*, const Sql*> kPresent[] = {
    {"domain", &kDomains}, {"exception", &kExceptions},   {"generator", &kGenerators}, {"table", &kTables},
    {"column", &kColumns}, {"constraint", &kConstraints}, {"index", &kIndexes},
};

// The highest number of a table that pages are recorded for and that the copy does not hold.
const Sql kHighestTableGone{"select max(P.RDB$RELATION_ID) from RDB$PAGES P where not exists "
                            "(select 1 from RDB$RELATIONS R where R.RDB$RELATION_ID = P.RDB$RELATION_ID)"};
const Sql kTakerLeft{"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'OFFLINE_SCHEMA_PAGES'"};
const Sql kTakersNumber{"select RDB$RELATION_ID from RDB$RELATIONS where RDB$RELATION_NAME = 'OFFLINE_SCHEMA_PAGES'"};
const QString kMakeTaker = "create table OFFLINE_SCHEMA_PAGES (PAGE_ID integer)";
const QString kDropTaker = "drop table OFFLINE_SCHEMA_PAGES";

// The columns that the copy holds as an integer narrower than a bigint, which an earlier build declared so.
const Sql kNarrowIntegers{
    "select trim(C.RDB$RELATION_NAME) || ' ' || trim(C.RDB$FIELD_NAME) from RDB$RELATION_FIELDS C "
    "join RDB$FIELDS F on F.RDB$FIELD_NAME = C.RDB$FIELD_SOURCE "
    "where F.RDB$FIELD_TYPE in (7, 8) and coalesce(F.RDB$FIELD_SCALE, 0) = 0 "
    "and F.RDB$COMPUTED_BLR is null and coalesce(C.RDB$SYSTEM_FLAG, 0) = 0"};
// The keys of a table that hold a column, with their columns in order: the engine changes no column's type under a key.
const Sql kKeysOfColumn{
    "select trim(K.RDB$CONSTRAINT_NAME) as KEY_NAME, trim(K.RDB$CONSTRAINT_TYPE) as KEY_TYPE, "
    "trim(K.RDB$INDEX_NAME) as INDEX_NAME, (select list(trim(A.RDB$FIELD_NAME), ',') from (select S.RDB$FIELD_NAME "
    "from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME = K.RDB$INDEX_NAME order by S.RDB$FIELD_POSITION) A) as COLUMNS "
    "from RDB$RELATION_CONSTRAINTS K "
    "where K.RDB$RELATION_NAME = :TABLE_NAME and K.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
    "and exists (select 1 from RDB$INDEX_SEGMENTS S where S.RDB$INDEX_NAME = K.RDB$INDEX_NAME "
    "and S.RDB$FIELD_NAME = :COLUMN_NAME)"};

const QString kEntryEnd = "\n^^\n";
const QString kEntryHead = "--@ ";

void ExecuteAlone(Connection& connection, const QString& statement)
{
    Transaction transaction(connection);
    transaction.executeVerbatim(statement);
    transaction.commit();
}

/// A bring-up that was killed, or that the disk refused a write, once the engine had given a table that it makes its
/// first pages leaves them recorded under the table's number, which a later table made is given again: the lost one's
/// index stands in them, and every later bring-up fails with "cannot create index". A table made and dropped again
/// under each such number takes its pages over and frees them. The engine gives numbers in turn, and the one lost need
/// not be the next (a full disk leaves the second table's while the first's are gone), so the taker is made again
/// until it has been given the highest such number.
void FreePagesOfTablesGone(Connection& connection)
{
    const auto read = [&](const Sql& query) { return Transaction(connection, Transaction::ReadOnly).scalar(query); };
    if (read(kTakerLeft).toInt64() > 0)
        ExecuteAlone(connection, kDropTaker);
    const Value highest = read(kHighestTableGone);
    if (highest.isNull())
        return;
    for (qint64 taken = -1; taken < highest.toInt64();) {
        ExecuteAlone(connection, kMakeTaker);
        taken = read(kTakersNumber).toInt64();
        ExecuteAlone(connection, kDropTaker);
    }
}

/// Widens a column that the copy holds as a narrower integer to the type that the entry gives it. A primary or unique
/// key that holds the column is dropped and made again around the change, by the names and columns the copy has; a
/// foreign key that holds it is dropped, and made again by the build's own entry of it, which follows, for it is taken
/// out of what the copy has (`constraints`). A key of the column that another table refers to stays, and the engine
/// refuses the change.
void Widen(Transaction& transaction, const TOfflineCopySchema::TEntry& entry, std::set<QString>& constraints)
{
    const QString table = entry.Names.value(0);
    std::vector<Record> keys;
    Query found = transaction.query(kKeysOfColumn, {{"TABLE_NAME", table}, {"COLUMN_NAME", entry.Names.value(1)}});
    while (found.next())
        keys.push_back(found.record());
    std::vector<QString> again;
    for (const Record& key : keys) {
        const QString name = key["KEY_NAME"].toString();
        const QString type = key["KEY_TYPE"].toString();
        transaction.executeVerbatim(QString("alter table %1 drop constraint %2").arg(table, name));
        if (type == "FOREIGN KEY") {
            constraints.erase(name);
            continue;
        }
        const QString index = key["INDEX_NAME"].toString();
        again.push_back(QString("alter table %1 add constraint %2 %3 (%4)%5")
                            .arg(table, name, type, key["COLUMNS"].toString(),
                                 index == name ? QString() : QString(" using index %1").arg(index)));
    }
    transaction.executeVerbatim(entry.Statement);
    for (const QString& statement : again)
        transaction.executeVerbatim(statement);
}

} // namespace

TOfflineCopySchema::TSchema TOfflineCopySchema::Read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            tr("The program's schema of offline copies, %1, cannot be read: %2").arg(fileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    TSchema schema;
    for (const QString& entry : text.split(kEntryEnd, Qt::SkipEmptyParts)) {
        const qsizetype lineEnd = entry.indexOf('\n');
        const QString head = entry.left(lineEnd < 0 ? entry.size() : lineEnd);
        if (!head.startsWith(kEntryHead))
            throw Error(tr("The program's schema of offline copies, %1, is damaged.").arg(fileName));
        QStringList words = head.mid(kEntryHead.size()).split(' ', Qt::SkipEmptyParts);
        const QString kind = words.isEmpty() ? QString() : words.takeFirst();
        if (kind == "digest") {
            schema.Digest = words.value(0);
            continue;
        }
        schema.Entries.push_back({kind, words, lineEnd < 0 ? QString() : entry.mid(lineEnd + 1)});
    }
    if (schema.Digest.isEmpty())
        throw Error(tr("The program's schema of offline copies, %1, is damaged.").arg(fileName));
    return schema;
}

const TOfflineCopySchema::TSchema& TOfflineCopySchema::Shipped()
{
    static const TSchema schema = Read(resourcePath("database/offline_copy_schema.sql"));
    return schema;
}

int TOfflineCopySchema::Revision(Connection& connection)
{
    return Transaction(connection, Transaction::ReadOnly)
        .scalar(kParameter, {{"NAME", kRevisionName}})
        .toString()
        .toInt();
}

TOfflineCopySchema::TState TOfflineCopySchema::State(Connection& connection)
{
    Transaction read(connection, Transaction::ReadOnly);
    const auto recorded = [&](const QString& name) {
        return read.scalar(kParameter, {{"NAME", name}}).toString().trimmed();
    };
    const QString revisionText = recorded(kRevisionName);
    bool number = revisionText.isEmpty();
    const qint64 revision = number ? 0 : revisionText.toLongLong(&number);
    if (!number || revision > kRevision)
        return TState::Newer;
    // Another build of the same revision may be a later one, whose objects this build would turn back to its own.
    for (const QString& name : {kVersionName, kMadeVersionName})
        if (const QString version = recorded(name);
            !version.isEmpty() && CompareVersionStrings(FileVersionText(), version) > 0)
            return TState::Newer;
    return revision == kRevision && recorded(kBuildName) == Shipped().Digest ? TState::Current : TState::Other;
}

void TOfflineCopySchema::BringUp(Connection& connection)
{
    switch (State(connection)) {
    case TState::Newer:
        throw Error(tr("This offline copy was made by a newer version of the program, which it needs to open it.\n"
                       "Install that version: the copy and its work are left as they are."));
    case TState::Current:
        return;
    case TState::Other:
        BringUp(connection, Shipped());
    }
}

void TOfflineCopySchema::BringUp(Connection& connection, const TSchema& schema)
{
    TProgressStepsDialog progress(tr("Offline copy"));
    progress.show();
    progress.NewRootStep(tr("Offline copy"));
    progress.NewStep(tr("Bringing the copy up to this version of the program"), false, true, 0,
                     int(schema.Entries.size()));
    FreePagesOfTablesGone(connection);
    // Everything, with the build reached, is committed together: the copy is either as it was or brought up whole.
    Transaction transaction(connection);
    int done = 0;
    std::map<QString, std::set<QString>> present;
    for (const auto& [kind, query] : kPresent)
        for (const Value& name : transaction.column(*query))
            present[kind].insert(name.toString());
    std::set<QString> narrow;
    for (const Value& name : transaction.column(kNarrowIntegers))
        narrow.insert(name.toString());
    std::set<QString> tablesMade;
    for (const TEntry& entry : schema.Entries) {
        if (++done % 250 == 0)
            progress.SetProgressPosition(done);
        if (entry.Kind == "widen") {
            if (narrow.contains(entry.Names.join(' ')))
                Widen(transaction, entry, present["constraint"]);
            continue;
        }
        if (const auto have = present.find(entry.Kind); have != present.end()) {
            const QString name = entry.Names.join(' ');
            // A table made here has its columns already.
            if (have->second.contains(name) || (entry.Kind == "column" && tablesMade.contains(entry.Names.value(0))))
                continue;
            if (entry.Kind == "table")
                tablesMade.insert(name);
        }
        transaction.executeVerbatim(entry.Statement);
    }
    transaction.execute(
        kRecordParameter,
        {{"NAME", kRevisionName}, {"CAPTION", "Offline copy schema"}, {"PARAM_VALUE", QString::number(kRevision)}});
    transaction.execute(kRecordParameter,
                        {{"NAME", kBuildName}, {"CAPTION", "Offline schema build"}, {"PARAM_VALUE", schema.Digest}});
    transaction.execute(
        kRecordParameter,
        {{"NAME", kVersionName}, {"CAPTION", "Offline schema program version"}, {"PARAM_VALUE", FileVersionText()}});
    transaction.commit();
    // The server keeps the definitions that a connection has used, and the program must meet the new ones.
    connection.reconnect();
    progress.CompleteStepLeaf(true);
}

} // namespace quenley
