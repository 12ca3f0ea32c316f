/*
 * Moves table rows between databases by way of raw files, and brings the rows of an offline copy
 * back to the server. A query's rows are written to a file, which is later either loaded whole or
 * walked row by row with its blobs streamed from a second handle. The registry of families, the
 * one state kept here, decides which files there are and in what order they are handled. For a
 * return, the copy's keys are first exchanged for the server's; then each row is written or
 * deleted, and records in the database tell what earlier returns brought. All statements run in
 * the caller's transaction, which is neither committed nor rolled back here.
 */
#include "core/database/raw_sections.h"
#include "core/modules/registrations.h"

#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace quenley {
namespace {

// Insertions and deletions of a table in the change log, in the order they happened, with up to three key values,
// whether a return that the server took carried them already (RETURNED of the prepared log), and whether a deletion
// went with a paper or a section that the copy deleted (OFFLINE_WENT_WITH_PAPER), and the engagement of a deletion
// (OFFLINE_DELETED_AUDIT).
const Sql kLoggedKeys{"/* owner */ select T.ID, T.OPERATION, K1.KEY_VALUE as KEY1, K2.KEY_VALUE as KEY2, "
                      "K3.KEY_VALUE as KEY3, coalesce(G.RETURNED, 0) as RETURNED, "
                      "iif(T.OPERATION = 'D', OFFLINE_WENT_WITH_PAPER(T.ID), 0) as WENT_WITH_PAPER, "
                      "iif(T.OPERATION = 'D', OFFLINE_DELETED_AUDIT(T.ID), null) as DELETED_AUDIT "
                      "from IBE$LOG_TABLES T "
                      "left join IBE$LOG_KEYS K1 on K1.LOG_TABLES_ID = T.ID and K1.KEY_FIELD = :KEY1 "
                      "left join IBE$LOG_KEYS K2 on K2.LOG_TABLES_ID = T.ID and K2.KEY_FIELD = :KEY2 "
                      "left join IBE$LOG_KEYS K3 on K3.LOG_TABLES_ID = T.ID and K3.KEY_FIELD = :KEY3 "
                      "left join GTT_OFFLINE_CHANGE_TBL G on G.ID = T.ID "
                      "where T.TABLE_NAME = :TABLE_NAME and T.OPERATION in ('I', 'D') order by T.ID"};
// KNOWN decides between an update and an insert in ApplyNewReturnedRow.
const Sql kNewKey{"select NEW_ID, KNOWN from OFFLINE_MERGE_NEW_KEY(:OLD_ID, :OBJECT)"};
// The third argument is what sets this apart from kKnownPair: the old ID here, null there.
// ReadDeletedKeysSection relies on the null answer of kKnownPair to tell a key that has no pair.
const Sql kPairedID{"select NEW_ID from GET_GTT_ID_PAIR_DEF(:OLD_ID, :OBJECT, :OLD_ID)"};
const Sql kKnownPair{"select NEW_ID from GET_GTT_ID_PAIR_DEF(:OLD_ID, :OBJECT, null)"};
const Sql kNotApplied{"execute procedure OFFLINE_MERGE_NOT_APPLIED(:OBJECT)"};
// The two nulls hold the places between the second and the third key, so the parameters cannot be
// moved up.
const Sql kNotAppliedRow{"execute procedure OFFLINE_MERGE_NOT_APPLIED(:OBJECT, :TABLE_NAME, :KEY1, :VALUE1, :KEY2, "
                         ":VALUE2, null, null, :KEY3, :VALUE3)"};
const Sql kBroughtBefore{"select BROUGHT from OFFLINE_MERGE_BROUGHT_BEFORE(:AUDIT_ID, :OBJECT, :ROW_KEY)"};
const Sql kBrought{"execute procedure OFFLINE_MERGE_BROUGHT(:AUDIT_ID, :OBJECT, :ROW_KEY)"};
// Matching on the engagement keeps a second start for the same one from adding another row.
const Sql kBeginWholeAudit{"/* owner */ update or insert into GTT_WHOLE_AUDITS (AUDIT_ID) values (:AUDIT_ID) "
                           "matching (AUDIT_ID)"};
const Sql kEndWholeAudit{"/* owner */ delete from GTT_WHOLE_AUDITS where AUDIT_ID = :AUDIT_ID"};

QString Tr(const char* text)
{
    // The functions here belong to no class, so the translation context is given by name. The
    // translations are found under exactly this name.
    return QCoreApplication::translate("TRawSections", text);
}

/// The server's refusals of a value as none of its column or argument: an arithmetic overflow or a truncation, a
/// conversion, a domain's check, a character that the column's set lacks, a text that is no UTF-8, a variable's or an
/// argument's domain, a time, a moment or a day outside the server's range.
bool IsRefusedValue(const DatabaseError& error)
{
    static constexpr qint64 kRefusals[] = {335544321, 335544334, 335544347, 335544565, 335544810,
                                           335544849, 335544879, 335544880, 335544912, 335544913};
    // An error can carry several codes, and the refusal need not be the first of them, so all are
    // searched.
    return std::ranges::any_of(error.codes(), [](qint64 code) { return std::ranges::count(kRefusals, code) > 0; });
}

// Goes through the function that owns the registry, so that the vector is built on first use, even
// by a registration that runs during static initialisation.
std::vector<TRawFileFamily>& Families()
{
    return registries::RawFileFamilies();
}

// A family that was registered without a part counts as engagement data, so that it still has a
// place in the sorting and in the progress.
TOfflineDataStep PartOf(const TRawFileFamily& family)
{
    return family.Step == TOfflineDataStep{} ? TOfflineDataStep::odsEngagementData : family.Step;
}

// Picks families by what they can do: for a return those with ExportOffline or ImportNew,
// otherwise those with Export. A family that has neither kind of step is left out. The pointers
// lead into the registry's vector, so they must not be kept across a further registration, which
// may move its elements.
std::vector<const TRawFileFamily*> FamiliesBy(int TRawFileFamily::*order, bool returning, bool byPart)
{
    std::vector<const TRawFileFamily*> found;
    for (const TRawFileFamily& family : Families())
        if (returning ? bool(family.ExportOffline) || bool(family.ImportNew) : bool(family.Export))
            found.push_back(&family);
    // The sort is stable, so families with equal order keep the order of their registration. With
    // byPart the part weighs more than the number: order 20 in an earlier part comes before order
    // 10 in a later one. Without it the first half of the pair is 0 for all, and the number alone
    // decides.
    std::ranges::stable_sort(found, {}, [order, byPart](const TRawFileFamily* family) {
        return std::pair{byPart ? int(PartOf(*family)) : 0, family->*order};
    });
    return found;
}

/// Opens a raw file twice, the second handle to read the blobs of a row while the first stands on the row. False where
/// there is no such file.
bool OpenToStream(QFile& rows, QFile& blobs)
{
    // A missing file is no error: the callers then have nothing to apply and return.
    if (!rows.exists())
        return false;
    if (!rows.open(QIODevice::ReadOnly) || !blobs.open(QIODevice::ReadOnly))
        throw Error(Tr("%1 cannot be read: %2").arg(rows.fileName(), rows.errorString()));
    return true;
}

} // namespace

Error DamagedRawFile(const QString& fileName, const QString& cause)
{
    return Error(Tr("%1 is damaged or not of this program: %2").arg(QFileInfo(fileName).fileName(), cause));
}

// The callback both reads the file and runs the statements fed from it, so a damaged value may
// show only when the server refuses it. Such refusals and the reader's own errors are reported as
// damage to the file; other database errors, such as a lost connection, say nothing about the file
// and pass unchanged.
void NamingDamageOf(const QString& fileName, const std::function<void()>& apply)
{
    try {
        apply();
    } catch (const DataError& error) {
        throw DamagedRawFile(fileName, error.message());
    } catch (const DatabaseError& error) {
        // The bare throw keeps the error's type and codes for callers that look at them.
        if (!IsRefusedValue(error))
            throw;
        throw DamagedRawFile(fileName, error.message());
    }
}

// The rows go to a temporary file that takes the final name at the commit, so an error on the way
// leaves an earlier file of that name as it was. A query without rows still gives a file, with
// columns and no rows.
void WriteRawSection(Query& rows, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(Tr("%1 cannot be written: %2").arg(fileName, file.errorString()));
    // A changed row of an offline copy's return whose every change went back with a return that the server took
    // names no column: it holds nothing to send, and would only be written again over a colleague's work.
    const bool changedRows =
        fileName.endsWith(QLatin1String("-u")) && std::ranges::any_of(rows.columns(), [](const ColumnInfo& column) {
            return column.name == QLatin1String(kChangedColumns);
        });
    // The column is looked up in a row only after it was found among the columns, as other files
    // need not have it. A row whose list is just "," is passed over, while one with ",TITLE," is
    // written.
    TableFileWriter writer(file, rows.columns());
    while (rows.next())
        if (!changedRows || rows[kChangedColumns].toString() != QLatin1String(","))
            writer.write(rows);
    writer.finish();
    commitFile(file);
}

void WriteRawSection(Transaction& read, const SqlText& sql, const Params& params, const QString& fileName)
{
    Query rows = read.query(sql, params);
    WriteRawSection(rows, fileName);
}

// Holds all rows in memory at once, which suits small sections; the functions below walk a file
// instead. A missing file gives the same empty result as a file without rows.
std::vector<Record> ReadRawSection(const QString& fileName)
{
    std::vector<Record> rows;
    QFile file(fileName);
    if (!file.exists())
        return rows;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Tr("%1 cannot be read: %2").arg(fileName, file.errorString()));
    NamingDamageOf(fileName, [&] {
        TableFileReader reader(file);
        while (reader.next())
            rows.push_back(reader.record());
    });
    return rows;
}

// Runs one statement for each row of the file. Each parameter must come from the fixed values or
// from a column of the same name in any case; this is settled before the first row, so a file that
// lacks a column fails before anything is written. Columns that the statement does not name need
// no match.
void ApplyRawSection(Transaction& write, const SqlText& apply, const QString& fileName, const Params& fixed,
                     const QString& leftOnCopy)
{
    QFile file(fileName), blobs(fileName);
    if (!OpenToStream(file, blobs))
        return;
    NamingDamageOf(fileName, [&] {
        TableFileReader reader(file, true);
        Query statement(write, apply);
        std::vector<QString> streamed;
        Params given = fixed;
        for (const QString& name : statement.parameterNames()) {
            auto column = std::ranges::find_if(
                reader.columns(), [&](const ColumnInfo& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
            // A parameter with a fixed value needs no column in the file, and is not streamed even
            // where the file has a blob of that name.
            if (fixed.find(name))
                continue;
            // An older copy's file names no changed columns: its rows are written whole.
            if (column == reader.columns().end() && name == QLatin1String(kChangedColumns)) {
                given.set(kChangedColumns, Value());
                continue;
            }
            if (column == reader.columns().end())
                throw DataError(Tr("The column %1 is missing.").arg(name));
            if (column->type == FieldType::Blob || column->type == FieldType::Memo)
                streamed.push_back(name);
        }
        while (reader.next()) {
            Record row;
            // Owns the streams of this row. The statement is given references to them, so they
            // must live until it has been executed; they are released before the next row.
            std::vector<std::unique_ptr<QIODevice>> contents;
            for (const auto& [name, value] : reader.record()) {
                // Blobs stay out of the record here and are handed to the statement as streams
                // further down.
                if (std::ranges::find(streamed, name.toUpper()) == streamed.end())
                    row.set(name, value);
            }
            // Without a name to count under, a row that is marked as left on the copy is skipped
            // silently; with one, it is also counted as not applied.
            if (leftOnCopy.isEmpty() ? NamesRowLeftOnCopy(row) : NamesRowLeftOnCopy(write, row, leftOnCopy))
                continue;
            row.merge(given);
            for (const QString& name : streamed) {
                std::unique_ptr<QIODevice> content = reader.streamed(blobs, name);
                // No stream means that the row has no content in this column, so the parameter is
                // set to null.
                if (!content) {
                    row.set(name, Value());
                    continue;
                }
                contents.push_back(std::move(content));
                statement.setStream(name, *contents.back());
            }
            statement.execute(row);
        }
    });
}

// Leaves the choice of statement to the callback, which gets the row and a function that attaches
// the row's blobs to whichever statement it runs. That function refers to the reader's current row
// and to streams that end with it, so it must not be kept after the callback returns.
void ForEachRawRow(const QString& fileName,
                   const std::function<void(const Record& row, const TRawRowBlobs& blobs)>& apply)
{
    QFile file(fileName), blobs(fileName);
    if (!OpenToStream(file, blobs))
        return;
    NamingDamageOf(fileName, [&] {
        TableFileReader reader(file, true);
        QStringList streamed;
        for (const ColumnInfo& column : reader.columns())
            if (column.type == FieldType::Blob || column.type == FieldType::Memo)
                streamed << column.name;
        while (reader.next()) {
            std::vector<std::unique_ptr<QIODevice>> contents;
            const TRawRowBlobs hand = [&](Query& statement) {
                // Matches by parameter name, so a statement receives just the blobs that it names.
                // A blob without content is passed over, which leaves the parameter at the value
                // that the row gave it.
                for (const QString& parameter : statement.parameterNames()) {
                    const auto column = std::ranges::find_if(streamed, [&](const QString& name) {
                        return name.compare(parameter, Qt::CaseInsensitive) == 0;
                    });
                    std::unique_ptr<QIODevice> content =
                        column == streamed.end() ? nullptr : reader.streamed(blobs, *column);
                    if (!content)
                        continue;
                    contents.push_back(std::move(content));
                    statement.setStream(parameter, *contents.back());
                }
            };
            apply(reader.record(), hand);
        }
    });
}

Query& ExecuteRawRow(Query& statement, const Params& row, const TRawRowBlobs& blobs)
{
    // The row's own values first: a blob that it holds as null until it is handed over would otherwise stand for none.
    statement.set(row);
    // The function may be empty, for rows that have no blobs to hand over.
    if (blobs)
        blobs(statement);
    return statement.execute();
}

int ExecuteRawRow(Transaction& write, const SqlText& sql, const Params& row, const TRawRowBlobs& blobs)
{
    Query statement(write, sql);
    ExecuteRawRow(statement, row, blobs);
    // A selectable procedure does its work as its rows are fetched.
    while (statement.next()) {
    }
    // Read after the fetch loop, since a procedure has done its work only by then.
    // UpdateReturnedRow takes 0 to mean that the row was not found.
    return statement.rowsAffected();
}

// Each section becomes a file of its own, named by the base and its suffix: base "out/papers" with
// suffix "-u" gives "out/papers-u". ApplyRawSections finds the files by the same rule.
void WriteRawSections(std::span<const TRawSection> sections, Transaction& read, const QString& base, qint64 auditID)
{
    for (const TRawSection& section : sections)
        WriteRawSection(read, section.Rows, {{"AUDIT_ID", auditID}}, base + section.Suffix);
}

void ApplyRawSections(std::span<const TRawSection> sections, Transaction& write, const QString& base,
                      const Params& fixed)
{
    // Sections are applied in the order in which they are listed, so rows that others refer to
    // belong in an earlier section.
    for (const TRawSection& section : sections)
        ApplyRawSection(write, section.Apply, base + section.Suffix, fixed);
}

void WriteDeletedKeysSection(Transaction& read, const QString& table, const QStringList& keys, qint64 auditID,
                             const QString& fileName)
{
    Q_ASSERT(!keys.isEmpty() && keys.size() <= 3);
    struct History
    {
        QChar First, Last;
        bool LastReturned = false;
        bool LastWentWithPaper = false;
    };
    // By key values in log order, so that the file lists them in the order they were first touched.
    std::vector<QStringList> order;
    std::map<QStringList, History> histories;
    Params params{{"TABLE_NAME", table}};
    // The statement has three key parameters whatever the table has. An unused one is null, which
    // matches no key field, so its column comes back null.
    for (int i = 0; i < 3; ++i)
        params.set(QString("KEY%1").arg(i + 1), i < keys.size() ? Value(keys[i]) : Value());
    Query log = read.query(kLoggedKeys, params);
    const int audit = keys.indexOf("AUDIT_ID");
    while (log.next()) {
        QStringList key;
        for (int i = 0; i < keys.size(); ++i)
            key << log[QString("KEY%1").arg(i + 1)].toString();
        // Where the engagement is part of the key, the key itself tells whether the entry belongs
        // to this one.
        if (audit >= 0 && key[audit] != QString::number(auditID))
            continue;
        // A row whose key does not name its engagement is told by what the log keeps of it, so that another
        // engagement's return from the package does not carry its deletion, which finds nothing there and is told as
        // left out at every return.
        if (audit < 0 && !log["DELETED_AUDIT"].isNull() && log["DELETED_AUDIT"].toString() != QString::number(auditID))
            continue;
        const QChar operation = log["OPERATION"].toString().at(0);
        // For a key seen before, try_emplace changes nothing, so First keeps the oldest operation.
        // The fields set below are overwritten by each entry and end up describing the latest one.
        auto [entry, added] = histories.try_emplace(key, History{operation, operation});
        if (added)
            order.push_back(key);
        entry->second.Last = operation;
        entry->second.LastReturned = log["RETURNED"].toInt() == 1;
        entry->second.LastWentWithPaper = log["WENT_WITH_PAPER"].toInt() == 1;
    }

    std::vector<ColumnInfo> columns;
    for (const QString& name : keys)
        columns.push_back({.name = name, .type = FieldType::BigInt});
    columns.push_back({.name = "MADE_OFFLINE", .type = FieldType::Integer});
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(Tr("%1 cannot be written: %2").arg(fileName, file.errorString()));
    TableFileWriter writer(file, columns);
    for (const QStringList& key : order) {
        // A deletion that a return taken by the server carried went there already: sent again, it would take away
        // a row that a colleague made since under the same name.
        const History& history = histories.at(key);
        // The earlier return matters only for the last operation: a deletion that was returned,
        // followed by a new insertion and another deletion not yet returned, is written again.
        if (history.Last != 'D' || history.LastReturned)
            continue;
        // The deletion of the paper or section that it went with stays on the copy, as the methodology does: sent
        // alone, it would take from the server's paper what the server keeps of it.
        if (history.LastWentWithPaper)
            continue;
        std::vector<Value> row;
        for (const QString& value : key)
            row.push_back(Value(value.toLongLong()));
        // Tells ReadDeletedKeysSection that the key was given out on the copy and must be
        // translated before it means anything to the server.
        row.push_back(Value(history.First == 'I' ? 1 : 0));
        writer.write(row);
    }
    writer.finish();
    commitFile(file);
}

std::vector<TRawFileFamily>& registries::RawFileFamilies()
{
    static std::vector<TRawFileFamily> families;
    return families;
}

// Registrations under one name are merged, so different modules can each supply some steps of a
// family. If one gives Export with Order 30 and another gives ImportNew with Order 0, the family
// has both steps and Order 30. Where both give the same step, the later one replaces the earlier.
void RegisterRawFileFamily(TRawFileFamily family)
{
    auto same = std::ranges::find(Families(), family.Name, &TRawFileFamily::Name);
    if (same == Families().end()) {
        Families().push_back(std::move(family));
        return;
    }
    // A step added to the struct must be added to this list too, or a merge would drop it.
    for (TRawFileFamily::TStep TRawFileFamily::*step :
         {&TRawFileFamily::Export, &TRawFileFamily::Import, &TRawFileFamily::ExportOffline, &TRawFileFamily::ImportNew,
          &TRawFileFamily::ImportUpdated, &TRawFileFamily::ImportDeleted})
        if (family.*step)
            (*same).*step = std::move(family.*step);
    if (family.Step != TOfflineDataStep{})
        same->Step = family.Step;
    // Zero means that no order was given, so a later registration cannot set an order back to 0.
    if (family.Order)
        same->Order = family.Order;
    if (family.ReturnOrder)
        same->ReturnOrder = family.ReturnOrder;
    // Once set, the flag stays: a registration that leaves it out does not clear it.
    same->InFolder = same->InFolder || family.InFolder;
}

std::vector<const TRawFileFamily*> RawFileFamilies()
{
    return FamiliesBy(&TRawFileFamily::Order, false, true);
}

// Here the parts do not count: ReturnOrder alone sorts the families across all of them.
std::vector<const TRawFileFamily*> RawFileReturnFamilies()
{
    return FamiliesBy(&TRawFileFamily::ReturnOrder, true, false);
}

// The same families as for a return, but sorted by part and Order, which suits
// ForEachFamilyByPart.
std::vector<const TRawFileFamily*> RawFilePreparedFamilies()
{
    return FamiliesBy(&TRawFileFamily::Order, true, true);
}

// Progress is begun for each part, also for one without families, whose count is then 0. Within a
// part the families keep the order of the given list. A family is reported as done only after its
// step has returned, so one that throws is not counted.
void ForEachFamilyByPart(const std::vector<const TRawFileFamily*>& families, const TOfflineDataProgress& progress,
                         const std::function<void(const TRawFileFamily& family)>& each)
{
    for (const TOfflineDataStep part : kOfflineDataSteps) {
        const auto inPart = [part](const TRawFileFamily* family) { return PartOf(*family) == part; };
        progress.Begin(part, int(std::ranges::count_if(families, inPart)));
        for (const TRawFileFamily* family : families)
            if (inPart(family)) {
                each(*family);
                progress.Done();
            }
    }
}

QString TRawFileFamily::BaseIn(const QString& folder) const
{
    // No separator is added, so the folder must end in one: "data/" and "Notes" give "data/Notes".
    // For a family in a folder of its own, the section suffixes alone make the file names.
    return InFolder ? folder : folder + Name;
}

// Adapts a plain function that needs only the engagement's key to the signature of a step; note
// that the order of the arguments changes.
TRawFileFamily::TStep TRawFileFamily::ByEngagementKey(void (*step)(Transaction&, qint64, const QString&))
{
    return [step](IAuditDataMethod& engagement, Transaction& transaction, const QString& base) {
        step(transaction, engagement.AuditID(), base);
    };
}

// Null for an unknown name. The pointer is subject to the same limit as those of FamiliesBy: a
// later registration may invalidate it.
const TRawFileFamily* FindRawFileFamily(const QString& name)
{
    auto found = std::ranges::find(Families(), name, &TRawFileFamily::Name);
    return found == Families().end() ? nullptr : &*found;
}

// The mark stands in the table just while the callback runs, in the same transaction. If the
// callback throws, the delete is not reached, and the mark goes when the caller rolls back.
void InstallWholeEngagement(Transaction& write, qint64 auditID, const std::function<void()>& install)
{
    write.execute(kBeginWholeAudit, {{"AUDIT_ID", auditID}});
    install();
    write.execute(kEndWholeAudit, {{"AUDIT_ID", auditID}});
}

qint64 PairedID(Transaction& write, qint64 oldID, const QString& object)
{
    return write.scalar(kPairedID, {{"OLD_ID", oldID}, {"OBJECT", object}}).toInt64();
}

// Translates the keys of rows that were made on the copy; other rows pass unchanged, since their
// keys came from the server. A made row whose own key has no pair is dropped, as the server never
// received it. For example, own key 900 paired with 41 is returned as 41, and without a pair there
// is nothing to delete.
std::vector<Record> ReadDeletedKeysSection(Transaction& write, const QString& fileName,
                                           std::initializer_list<TReturnedKey> keys)
{
    std::vector<Record> rows;
    for (Record row : ReadRawSection(fileName)) {
        const Value* made = row.find(u"MADE_OFFLINE");
        if (!made || made->toInt() != 1) {
            rows.push_back(std::move(row));
            continue;
        }
        bool known = true;
        for (const TReturnedKey& key : keys) {
            const Value* found = row.find(QString::fromLatin1(key.Column));
            if (!found || found->isNull())
                continue;
            // Copied before the row is changed, because the pointer leads into the record that is
            // about to be set.
            const Value copyKey = *found;
            // A key that refers to another row is replaced by its pair and never causes the row to
            // be dropped; only the row's own key decides that.
            if (!key.Own) {
                row.set(key.Column, PairedID(write, copyKey.toInt64(), key.Object));
                continue;
            }
            const Value paired = write.scalar(kKnownPair, {{"OLD_ID", copyKey}, {"OBJECT", key.Object}});
            if (paired.isNull()) {
                known = false;
                break;
            }
            row.set(key.Column, paired);
        }
        if (known)
            rows.push_back(std::move(row));
    }
    return rows;
}

void CountNotApplied(Transaction& write, const QString& object)
{
    write.execute(kNotApplied, {{"OBJECT", object}});
}

// Records which row was not applied, by table and up to three key columns with their values as
// text. Without a table or keys it falls back to the plain count. Unused keys and missing values
// go in as null.
void CountNotApplied(Transaction& write, const QString& object, const TReturnedRowName& name, const Params& row)
{
    if (name.Table.isEmpty() || name.Keys.isEmpty()) {
        CountNotApplied(write, object);
        return;
    }
    Params named{{"OBJECT", object}, {"TABLE_NAME", name.Table}};
    for (int i = 0; i < 3; ++i) {
        const QString key = name.Keys.value(i);
        const Value* value = key.isEmpty() ? nullptr : row.find(key);
        named.set(QString("KEY%1").arg(i + 1), key.isEmpty() ? Value() : Value(key));
        named.set(QString("VALUE%1").arg(i + 1), value && !value->isNull() ? Value(value->toString()) : Value());
    }
    write.execute(kNotAppliedRow, named);
}

bool NamesRowLeftOnCopy(const Record& row)
{
    // A file without the mark's column, or a row where it is null, counts as not marked.
    const Value* mark = row.find(QString::fromLatin1(kNamesRowLeftOnCopy));
    return mark && !mark->isNull() && mark->toInt() == 1;
}

// The row is still written, unlike one that NamesRowLeftOnCopy reports. A missing or null mark
// becomes 0, so that a statement that names it finds a value; a mark of 1 also adds to the count
// of what was not applied.
Record& LeaveClassMadeOnCopy(Transaction& write, Record& row, const QString& counted)
{
    const Value* mark = row.find(QString::fromLatin1(kClassLeftOnCopy));
    if (!mark || mark->isNull())
        return row.set(kClassLeftOnCopy, 0);
    if (mark->toInt() == 1)
        CountNotApplied(write, counted);
    return row;
}

bool NamesRowLeftOnCopy(Transaction& write, const Record& row, const QString& counted)
{
    if (!NamesRowLeftOnCopy(row))
        return false;
    CountNotApplied(write, counted);
    return true;
}

// False means that the update touched no row, for instance because it is gone on the server. That
// is counted under the row's name and is no error, so the rest of the return goes on.
bool UpdateReturnedRow(Transaction& write, const SqlText& update, const Params& row, const QString& object,
                       const TReturnedRowName& name, const TRawRowBlobs& blobs)
{
    Params given = row;
    // An absent list of changed columns is passed as null, which stands for a row that is written
    // whole.
    if (!given.find(QString::fromLatin1(kChangedColumns)))
        given.set(kChangedColumns, Value());
    if (ExecuteRawRow(write, update, given, blobs) > 0)
        return true;
    CountNotApplied(write, object, name, row);
    return false;
}

TReturnedRowKey ServerKeyOfNewRow(Transaction& write, qint64 oldID, const QString& object)
{
    const std::optional<Record> key = write.row(kNewKey, {{"OLD_ID", oldID}, {"OBJECT", object}});
    // Stops here, as without a key the row could be neither inserted nor found for an update.
    if (!key || (*key)["NEW_ID"].isNull())
        throw Error(Tr("The server draws no key for %1.").arg(object));
    return {.ID = (*key)["NEW_ID"].toInt64(), .Known = (*key)["KNOWN"].toInt() == 1};
}

// Changes the caller's row: its key becomes the server's and its engagement the given one. On a
// first return, copy key 900 may get 41 with KNOWN 0 and is inserted; on the next, KNOWN is 1 and
// row 41 is updated, so a repeated return makes no second row.
TNewReturnedRow ApplyNewReturnedRow(Transaction& write, Query& insert, const SqlText& update, Record& row,
                                    const QString& keyColumn, const QString& object, qint64 auditID,
                                    const QString& counted, const TRawRowBlobs& blobs)
{
    TNewReturnedRow applied{.Key = ServerKeyOfNewRow(write, row[keyColumn].toInt64(), object)};
    // Must come after the copy's key was read and before either statement runs, as both take the
    // key from the row.
    row.set(keyColumn, applied.Key.ID).set("AUDIT_ID", auditID);
    if (applied.Key.Known)
        applied.Written = UpdateReturnedRow(write, update, row, counted, {object, {keyColumn}}, blobs);
    else
        ExecuteRawRow(insert, row, blobs);
    return applied;
}

namespace {

/// How the server records a returned row of `kind` that names no key of its own: by its engagement and its key columns.
Params ReturnedRowName(const TRowWithoutKey& kind, const Params& row)
{
    // Keys 12 and 7 give "12|7". The order of the columns is part of the name: with another order,
    // the records of earlier returns would no longer be found.
    QStringList values;
    for (const QString& column : kind.Key)
        values << row[column].orElse(QString()).toString();
    return {{"AUDIT_ID", row["AUDIT_ID"]}, {"OBJECT", QString::fromLatin1(kind.Object)}, {"ROW_KEY", values.join('|')}};
}

} // namespace

// Narrows the result of ReadDeletedKeysSection further, since a row without a key of its own has
// no pair that could show whether the server ever received it.
std::vector<Record> ReadDeletedRowsSection(Transaction& write, const QString& fileName,
                                           std::initializer_list<TReturnedKey> keys, const TRowWithoutKey& kind,
                                           qint64 auditID)
{
    std::vector<Record> rows;
    for (Record& row : ReadDeletedKeysSection(write, fileName, keys)) {
        // Set first, as the record's name and the queries below take the engagement from the row.
        row.set("AUDIT_ID", auditID);
        const Value* made = row.find(u"MADE_OFFLINE");
        if (made && made->toInt() == 1) {
            // Made and deleted on the copy between two returns: no return brought it, so a row of
            // the same key on the server is someone else's and stays.
            if (write.scalar(kBroughtBefore, ReturnedRowName(kind, row)).toInt() != 1)
                continue;
            // The row is there, but the query finds none made by the caller, so the deletion is
            // counted as not applied. A kind without that query skips this test.
            if (!kind.MadeByCaller.isEmpty() && write.scalar(kind.MadeByCaller, row).toInt64() == 0 &&
                write.scalar(kind.Present, row).toInt64() > 0) {
                CountNotApplied(write, kind.Counted);
                continue;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Presence on the server and the record of an earlier return decide. Absent but brought before: it
// was removed there, so it is counted and not made again. Present and brought before, with a list
// of changed columns: only the change statement runs. In the other cases the whole row is applied.
// False is returned only in the first case.
bool ApplyReturnedRow(Transaction& write, const TRowWithoutKey& kind, Query& apply, const Params& row,
                      const TRawRowBlobs& blobs)
{
    const auto run = [&](Query& statement) { ExecuteRawRow(statement, row, blobs); };
    const Params named = ReturnedRowName(kind, row);
    const auto present = [&] { return write.scalar(kind.Present, row).toInt64() > 0; };
    const auto broughtBefore = [&] { return write.scalar(kBroughtBefore, named).toInt() == 1; };
    bool there = present();
    if (!there && broughtBefore()) {
        // Gone on the server, or kept by the views from a member denied the engagement, for whom it is named.
        CountNotApplied(write, kind.Counted, {QString::fromLatin1(kind.Object), kind.Key}, row);
        return false;
    }
    const Value* changed = row.find(QString::fromLatin1(kChangedColumns));
    if (there && !kind.Change.isEmpty() && changed && !changed->isNull() && broughtBefore()) {
        // A list of just "," names no column, so there is nothing to write; the row still counts
        // as applied.
        if (changed->toString() != QLatin1String(",")) {
            Query change(write, kind.Change);
            run(change);
        }
        return true;
    }
    run(apply);
    // Asked again after the write, because the statement may have made no row. Recording an absent
    // row would make the next return take it for one deleted on the server.
    if (!there)
        there = present();
    if (there)
        write.execute(kBrought, named);
    return true;
}

bool DeleteReturnedRow(Query& remove, const Params& row, const QString& counted, const QString& table,
                       const QStringList& keys)
{
    Transaction& write = remove.transaction();
    QStringList values;
    for (const QString& column : keys)
        values << row[column].orElse(QString()).toString();
    // The prefix "D:" keeps the record of a deletion apart from the record that a row of the same
    // table and key was brought.
    const Params named{{"AUDIT_ID", row["AUDIT_ID"]}, {"OBJECT", "D:" + table}, {"ROW_KEY", values.join('|')}};
    // A deletion that succeeds is recorded. When a later return carries it again, it finds no row
    // but does find the record, so it is not reported as left out. Without a record, a deletion
    // that finds nothing is counted.
    if (remove.execute(row).rowsAffected() > 0) {
        write.execute(kBrought, named);
        return true;
    }
    if (write.scalar(kBroughtBefore, named).toInt() != 1)
        CountNotApplied(write, counted, {table, keys}, row);
    return false;
}

bool DeleteReturnedRow(Query& remove, const Params& row, const TRowWithoutKey& kind)
{
    return DeleteReturnedRow(remove, row, kind.Counted, QString::fromLatin1(kind.Object), kind.Key);
}

// Narrows the list of changed columns to those that one statement writes. From ",TITLE,NOTE," and
// the columns NOTE and STATE comes ",NOTE,"; with no match it is ",", which ApplyReturnedRow takes
// as nothing to write. A missing or null list stays as it is, so that the row is still written
// whole.
Record ChangedAmong(Record row, const QStringList& columns)
{
    const Value* changed = row.find(QString::fromLatin1(kChangedColumns));
    if (!changed || changed->isNull())
        return row;
    const QString names = changed->toString();
    QString among = ",";
    // The commas on both sides make the match exact: NOTE is not found in ",NOTES,".
    for (const QString& column : columns)
        if (names.contains(',' + column + ','))
            among += column + ',';
    return row.set(kChangedColumns, among);
}

} // namespace quenley
