#pragma once

#include "core/modules/engagement.h"
#include "core/modules/offline_data.h"
#include "platform/data/sql.h"
#include "platform/data/value.h"
#include "platform/system/error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace quenley {

class Query;
class Transaction;

/// One full section of an engagement's data: the suffix of its file, the engagement's rows (:AUDIT_ID), and the
/// statement that writes one of them back, its parameters named as the file's columns.
struct TRawSection
{
    const char* Suffix;
    const Sql& Rows;
    const Sql& Apply;
};

/// The error by which a raw file is refused as damaged, or as not of this program, naming it; `cause` says what.
Error DamagedRawFile(const QString& fileName, const QString& cause);
/// Runs `apply`, which writes rows read from the raw file `fileName`. A value of the file that the data layer refuses,
/// or the server as no value of its column (a number or a text outside the column's domain, a text that is no UTF-8),
/// which only damage or another writer puts into a file, refuses the file as DamagedRawFile names it, as the reader
/// refuses what it cannot read; the caller's transaction holds what went before, for the caller to roll back.
void NamingDamageOf(const QString& fileName, const std::function<void()>& apply);

/// Writes the rows of the query as the raw-file section `fileName`, replacing the file only once it is whole. Of the
/// changed rows of an offline copy's return (a file "-u" with CHANGED_COLUMNS), one that names no column (",") is left
/// out: every change of it went back with a return that the server took.
void WriteRawSection(Query& rows, const QString& fileName);
void WriteRawSection(Transaction& read, const SqlText& sql, const Params& params, const QString& fileName);

/// Every row of the section, or none when there is no such file.
std::vector<Record> ReadRawSection(const QString& fileName);
/// Runs `apply` once for each row of the section, as it is read, its blobs streamed from the file; nothing when there
/// is no such file. `fixed` stands in place of the file's values of those names, such as the engagement's key, so that
/// the rows go where the caller means them to, whatever the file says. A file that lacks a column that the statement
/// names, or that is damaged, is refused with an Error that names it; the caller's transaction then holds what went
/// before, for the caller to roll back. A row that the offline copy marked as naming a row it keeps
/// (kNamesRowLeftOnCopy) is never applied; it is counted as not applied under `leftOnCopy` where that is given, once
/// for a file that the caller applies more than once.
void ApplyRawSection(Transaction& write, const SqlText& apply, const QString& fileName, const Params& fixed = {},
                     const QString& leftOnCopy = {});

/// The row with its CHANGED_COLUMNS naming only those of `columns` that it names, "," for none: a change of the copy's
/// to a column that the return does not write, such as a paper's mark beside its comment, is no change of what it
/// writes. A row that names none (null) stays so.
Record ChangedAmong(Record row, const QStringList& columns);

/// The column of a changed row of an offline copy that names the columns that the copy changed, as ",NAME,NAME,", or
/// is null where its log cannot tell (OFFLINE_ROW_CHANGED_COLUMNS). The return's update writes each column that it
/// does not name as the server has it, so that a colleague's change of a column that the copy left alone stays; a row
/// of an older copy's file, which lacks the column, is written whole (UpdateReturnedRow and ApplyRawSection give it
/// null).
inline constexpr char kChangedColumns[] = "CHANGED_COLUMNS";
/// The select's column CHANGED_COLUMNS of a changed row of TABLE, named by its primary key as the log names it: KEYS is
/// "'NAME', T.NAME" for each of its columns, up to three, the one that tells rows apart best first.
#define RAW_CHANGED_COLUMNS(TABLE, KEYS)                                                                               \
    "(select CHANGED_COLUMNS from OFFLINE_ROW_CHANGED_COLUMNS('" TABLE "', " KEYS ")) as CHANGED_COLUMNS"
/// Whether the returned row's CHANGED_COLUMNS names COLUMN, or names none.
#define RAW_COPY_CHANGED(COLUMN) "coalesce(position('," COLUMN ",' in cast(:CHANGED_COLUMNS as varchar(4000))), 1) > 0"
/// VALUE where the copy changed COLUMN, else KEPT, the server's own value of it.
#define RAW_CHANGED_VALUE(COLUMN, VALUE, KEPT) "iif(" RAW_COPY_CHANGED(COLUMN) ", " VALUE ", " KEPT ")"
/// An update's assignment of COLUMN: VALUE where the copy changed it, else the server's own value.
#define RAW_SET_CHANGED_TO(COLUMN, VALUE) COLUMN " = " RAW_CHANGED_VALUE(COLUMN, VALUE, COLUMN)
#define RAW_SET_CHANGED(COLUMN) RAW_SET_CHANGED_TO(COLUMN, ":" COLUMN)
/// The same for a column of several that hold one thing together, such as a sample's definition: CHANGED is whether
/// the copy changed any of them (RAW_COPY_CHANGED of each, joined by "or").
#define RAW_SET_WITH(COLUMN, CHANGED) COLUMN " = iif(" CHANGED ", :" COLUMN ", " COLUMN ")"
/// RAW_SET_CHANGED of a column that classes the row under an entry of a catalogue: where the copy classed it under an
/// entry that it added (CLASS_LEFT_ON_COPY, kClassLeftOnCopy), the server's class stays.
#define RAW_SET_CHANGED_CLASS(COLUMN)                                                                                  \
    RAW_SET_CHANGED_TO(COLUMN, "iif(:CLASS_LEFT_ON_COPY = 1, " COLUMN ", :" COLUMN ")")

/// Hands the blobs of a row of a raw file that a statement names to it as streams, read from the file as the statement
/// runs. After the statement's other parameters are set, before it runs.
using TRawRowBlobs = std::function<void(Query& statement)>;
/// Runs `statement` with `row` as its parameters and the row's blobs, where it has them, streamed from its file.
Query& ExecuteRawRow(Query& statement, const Params& row, const TRawRowBlobs& blobs);
/// The same for a statement run once.
int ExecuteRawRow(Transaction& write, const SqlText& sql, const Params& row, const TRawRowBlobs& blobs);

/// Runs `apply` once for each row of the section as it is read; nothing when there is no such file. The row's blobs
/// stay in the file, null in `row`, until `blobs` hands them to a statement, so that no blob of the file, an attached
/// file of any size, is ever held whole in memory. Damage is named as NamingDamageOf names it.
void ForEachRawRow(const QString& fileName,
                   const std::function<void(const Record& row, const TRawRowBlobs& blobs)>& apply);

/// Each section as `base` followed by its suffix, with the rows of the engagement.
void WriteRawSections(std::span<const TRawSection> sections, Transaction& read, const QString& base, qint64 auditID);
/// Applies the sections whose files are there, in the order given, `fixed` as ApplyRawSection takes it.
void ApplyRawSections(std::span<const TRawSection> sections, Transaction& write, const QString& base,
                      const Params& fixed = {});

/// Runs `install` as the filling of the whole engagement `auditID`, as installing an offline copy fills it on the copy:
/// the rules that judge single rows of an engagement, such as who may be named in it, let its rows through as they come
/// (GTT_WHOLE_AUDITS, which only the database's owner writes). The mark goes with the transaction's end.
void InstallWholeEngagement(Transaction& write, qint64 auditID, const std::function<void()>& install);

/// The rows of `table` that an offline copy deleted, by the columns `keys` of its primary key, as its change log holds
/// them: a key whose last logged insertion or deletion is a deletion. MADE_OFFLINE is 1 where the copy made the row
/// (its first logged operation is an insertion), so that the server looks it up among the keys that earlier returns
/// gave, and 0 where it came with the engagement. With an engagement, only keys whose AUDIT_ID is that engagement's
/// are named. A deletion that a return taken by the server carried already (RETURNED of the prepared log) is not named
/// again. The section has one integer column per key and MADE_OFFLINE; it is read as the log's owner.
void WriteDeletedKeysSection(Transaction& read, const QString& table, const QStringList& keys, qint64 auditID,
                             const QString& fileName);

/// A key column of a returned row and the object of its pairs; `Own` for the row's own key, which the server drew.
struct TReturnedKey
{
    const char* Column;
    const char* Object;
    bool Own = false;
};
/// The rows of a section of deleted keys (WriteDeletedKeysSection, or one with the same MADE_OFFLINE column), on the
/// server's keys. A row that the copy made goes to the key that an earlier return gave it (`Own`), and is left out
/// when none did, for then the server never had it: its offline key is never taken for a server's, which may be
/// another row. Its other `keys`, where the file has them, are mapped as PairedID maps them. A row that came with the
/// engagement keeps its keys.
std::vector<Record> ReadDeletedKeysSection(Transaction& write, const QString& fileName,
                                           std::initializer_list<TReturnedKey> keys);
/// Counts a returned row that the merge does not apply under `object`, for the summary that the one who merges gets.
void CountNotApplied(Transaction& write, const QString& object);
/// How the copy's log names a returned row: its table and up to three of its key columns, whose values the row holds.
struct TReturnedRowName
{
    QString Table;
    QStringList Keys;
};
/// Counts it so, and names it besides where the member is denied the whole engagement, whose views show him none of
/// its rows: the receipt names it, so that the copy sends it again once he is let in (OFFLINE_MERGE_NOT_APPLIED).
void CountNotApplied(Transaction& write, const QString& object, const TReturnedRowName& name, const Params& row);
/// Changes a row that the copy returns, by `update` with `row`: one that the server no longer has, because a colleague
/// deleted it there, or no longer shows the member, is not made again but counted under `object`, and named as `name`
/// names it. False for that one. A row read with its blobs left in the file (ForEachRawRow) hands them to the
/// statement through `blobs`.
bool UpdateReturnedRow(Transaction& write, const SqlText& update, const Params& row, const QString& object,
                       const TReturnedRowName& name = {}, const TRawRowBlobs& blobs = {});
/// Deletes a row of `table` that the copy deleted, by `remove` with `row`, which holds the engagement's AUDIT_ID and
/// the columns `keys` that name the row; the merge records the deletion for the package's later returns, which send it
/// again. One that the server no longer shows the member (a colleague deleted it meanwhile, or took its paper from him)
/// is counted under `counted`, unless an earlier return of the package deleted it. False for one not deleted now.
bool DeleteReturnedRow(Query& remove, const Params& row, const QString& counted, const QString& table,
                       const QStringList& keys);

/// The column in which an offline copy marks, with 1, a returned row that names a row that it made in a table that
/// does not come back, such as a statement line of the engagement's copy of the methodology: such a key is the copy's
/// own, drawn from its generator, and on the server the same key may be a row that a colleague made meanwhile.
inline constexpr char kNamesRowLeftOnCopy[] = "NAMES_ROW_LEFT_ON_COPY";
/// Whether the select's expression VALUE names a row of the engagement's copy of the methodology TABLE, by KEY and
/// the engagement AUDIT (an expression too), that the copy made itself: a row installed with the copy has no creation
/// stamp.
#define RAW_MADE_ON_COPY(TABLE, KEY, VALUE, AUDIT)                                                                     \
    "exists (select 1 from " TABLE " L where L.AUDIT_ID = " AUDIT " and L." KEY " = " VALUE                            \
    " and L.CREATEDON is not null)"
/// The copy's mark, as a select's column of a row of its table T, for a row whose COLUMN names a row of the
/// engagement's copy of the methodology TABLE (by KEY and the engagement) that the copy made itself.
#define RAW_NAMES_ROW_MADE_ON_COPY(TABLE, KEY, COLUMN)                                                                 \
    "iif(" RAW_MADE_ON_COPY(TABLE, KEY, "T." COLUMN, "T.AUDIT_ID") ", 1, 0)"
/// The rows of the methodology's copy that a member may add there and that the working papers' rows name: a paper, a
/// section, a checklist's question and a program's procedure, VALUE and AUDIT as RAW_MADE_ON_COPY takes them.
#define RAW_PAPER_MADE_ON_COPY(VALUE, AUDIT) RAW_MADE_ON_COPY("AS_AUDIT_STEP_ITEMS", "ITEM_ID", VALUE, AUDIT)
#define RAW_SECTION_MADE_ON_COPY(VALUE, AUDIT) RAW_MADE_ON_COPY("AS_AUDIT_STEPS", "STEP_ID", VALUE, AUDIT)
#define RAW_QUESTION_MADE_ON_COPY(VALUE, AUDIT) RAW_MADE_ON_COPY("AS_IT_CHECKLIST_ITEMS", "ITEM_ID", VALUE, AUDIT)
#define RAW_PROCEDURE_MADE_ON_COPY(VALUE, AUDIT) RAW_MADE_ON_COPY("AS_IT_PROGRAM_ITEMS", "ITEM_ID", VALUE, AUDIT)
/// A tickmark that the copy made on such a paper: it stays on the copy with its paper, and so do its links and files,
/// which would otherwise name it by the copy's key.
#define RAW_TICKMARK_ON_PAPER_MADE_ON_COPY(VALUE, AUDIT)                                                               \
    "exists (select 1 from AD_AUDIT_STEP_ITEMS_TICKMARKS S where S.TICKMARK_ID = " VALUE " and S.AUDIT_ID = " AUDIT    \
    " and " RAW_PAPER_MADE_ON_COPY("S.ITEM_ID", "S.AUDIT_ID") ")"
/// The mark as the select's column, 1 where the CONDITION holds.
#define RAW_LEFT_ON_COPY_IF(CONDITION) "iif(" CONDITION ", 1, 0) as NAMES_ROW_LEFT_ON_COPY"
/// True for a returned row that the copy marked so, which is then counted under `counted` as not applied: whatever it
/// names on the server is another row than the copy's. A file without the column marks nothing.
bool NamesRowLeftOnCopy(Transaction& write, const Record& row, const QString& counted);
/// The same, counting nothing: for a file read more than once, or a row that another one stands for.
bool NamesRowLeftOnCopy(const Record& row);

/// The column in which an offline copy marks, with 1, a returned row that it classed under an entry that it added to a
/// catalogue, such as a risk category or a control component: the row is written without that class, and a change
/// keeps the class that the server's row has, for under the copy's key the server may have a colleague's entry, or
/// none. The update statements ask for it.
inline constexpr char kClassLeftOnCopy[] = "CLASS_LEFT_ON_COPY";
/// Counts a row so marked as not applied under `counted`; a row of a file without the mark is given 0, which marks
/// nothing. Returns the row.
Record& LeaveClassMadeOnCopy(Transaction& write, Record& row, const QString& counted);

/// Where a family travels among the others of its part (TOfflineDataStep) when an engagement is taken offline and
/// installed on the copy: the engagement's own rows come before all of them, the working papers after the engagement's
/// other data, and the members' access to sections and papers last, once every paper's rows are there.
enum TRawFileOrder {
    rfoStatements = 100,
    rfoRisks = 200,
    rfoEngagementData = 300,
    rfoWorkingPapers = 400,
    rfoWorkingPaperKinds = 410,
    rfoAccess = 500,
};

/// Where a family comes in each step of a return, the order in which the merge applies them: the trial balance, whose
/// new accounts the working papers' rows may name, then the working papers, then the rest.
enum TRawFileReturnOrder {
    rroTrialBalance = 100,
    rroWorkingPapers = 200,
    rroWorkingPaperKinds = 210,
    rroStatements = 300,
    rroRiskRegister = 400,
    rroControlActivities = 410,
    rroAdjustments = 500,
    rroFindings = 510,
    rroProjectPlan = 600,
};

/// What one area carries of an engagement between the server and an offline copy: a family of raw-file sections whose
/// files are `base` and `base` followed by suffixes of the area's own, `base` being the engagement's folder followed by
/// `Name`. Every function runs in the transaction given, which the caller ends, and a missing file means nothing to do.
/// An empty function is a step that the family does not take: a family without ExportOffline does not come back.
struct TRawFileFamily
{
    using TStep = std::function<void(IAuditDataMethod& engagement, Transaction& transaction, const QString& base)>;

    QString Name;
    /// The part of the engagement's data under which it is taken offline, installed and prepared for the return, a
    /// step of the progress window; one that names none goes with the engagement's other data.
    TOfflineDataStep Step{};
    /// Among the others of its part when the engagement is taken offline and installed (TRawFileOrder).
    int Order = 0;
    /// Among the others in each step of a return.
    int ReturnOrder = 0;
    /// The steps get the engagement's folder, ending in "/", in place of a base name: the family names its files.
    bool InFolder = false;
    /// Taking the engagement offline: on the server, every row that the member may read; on the copy, keys as they are.
    TStep Export, Import;
    /// The return: on the copy, what was made ("-i"), changed ("-u") and deleted ("-d") there; on the server, applied
    /// inside the return's transaction, the new rows of every family first, then the changed, then the deleted ones.
    TStep ExportOffline, ImportNew, ImportUpdated, ImportDeleted;

    /// What the steps get for the engagement's folder `folder`, which ends in "/".
    QString BaseIn(const QString& folder) const;

    /// A step that needs of the engagement only its key.
    static TStep ByEngagementKey(void (*step)(Transaction& transaction, qint64 auditID, const QString& base));
};

/// Called by an area's Register function. A second call with the same name gives the family the steps it names, so
/// that the return of a family can be registered by another feature than the one that takes it offline.
void RegisterRawFileFamily(TRawFileFamily family);
/// By Step and Order, those that are taken offline.
std::vector<const TRawFileFamily*> RawFileFamilies();
/// By ReturnOrder, those that come back, the order of the merge.
std::vector<const TRawFileFamily*> RawFileReturnFamilies();
/// By Step and Order, those that come back, the order in which the copy prepares them.
std::vector<const TRawFileFamily*> RawFilePreparedFamilies();
/// Runs `each` on the families of each part of the engagement's data in turn, those of a part in the order that
/// `families` gives them, `progress` showing the part as it begins and each family as it is done. Every part is shown,
/// one without families too.
void ForEachFamilyByPart(const std::vector<const TRawFileFamily*>& families, const TOfflineDataProgress& progress,
                         const std::function<void(const TRawFileFamily& family)>& each);
/// Null when no area registered it.
const TRawFileFamily* FindRawFileFamily(const QString& name);

/// The family of an engagement's part that carries all six steps itself, as `Part` has them.
template <class Part>
TRawFileFamily RawFileFamilyOfPart(QString name, TOfflineDataStep part, int order, int returnOrder)
{
    auto step = [](void (Part::*operation)(Transaction&, const QString&)) {
        return [operation](IAuditDataMethod& engagement, Transaction& transaction, const QString& base) {
            (engagement.Part<Part>().*operation)(transaction, base);
        };
    };
    return {.Name = std::move(name),
            .Step = part,
            .Order = order,
            .ReturnOrder = returnOrder,
            .Export = step(&Part::ExportToRawFile),
            .Import = step(&Part::ImportFromRawFile),
            .ExportOffline = step(&Part::ExportOfflineDataToRawFile),
            .ImportNew = step(&Part::ImportOfflineDataFromRawFileNew),
            .ImportUpdated = step(&Part::ImportOfflineDataFromRawFileUpdated),
            .ImportDeleted = step(&Part::ImportOfflineDataFromRawFileDeleted)};
}

/// The server's key of the row the copy made under `oldID`, as the return's transaction paired them; `oldID` for a row
/// that was there before.
qint64 PairedID(Transaction& write, qint64 oldID, const QString& object);

/// The server's key of a row of the table `object` that the copy made under `oldID` and returns as new: the one that an
/// earlier return of the same copy gave it (`Known`, so the row is changed rather than made again, with
/// UpdateReturnedRow, and stays deleted where a colleague deleted it meanwhile), else a new one that the server draws
/// from the table's generator and pairs with `oldID`. Only the server draws and pairs keys, so a return never points a
/// copy's key at a row that is there already.
struct TReturnedRowKey
{
    qint64 ID = 0;
    bool Known = false;
};
TReturnedRowKey ServerKeyOfNewRow(Transaction& write, qint64 oldID, const QString& object);

/// Writes a row of the table `object` that the copy made, whose own key is in `keyColumn`: under the server's key for
/// it (ServerKeyOfNewRow) and in the engagement `auditID`, which `row` then holds, it is made by `insert`, or, when an
/// earlier return brought it, changed by `update` as UpdateReturnedRow changes it, counted under `counted` where a
/// colleague deleted it meanwhile. `Written` is false for that one. `blobs` as UpdateReturnedRow takes them.
struct TNewReturnedRow
{
    TReturnedRowKey Key;
    bool Written = true;
};
TNewReturnedRow ApplyNewReturnedRow(Transaction& write, Query& insert, const SqlText& update, Record& row,
                                    const QString& keyColumn, const QString& object, qint64 auditID,
                                    const QString& counted, const TRawRowBlobs& blobs = {});

/// A kind of row without a key of its own (a link, a row of a trial balance, a paper's difference, a sample's mark),
/// which the copy returns at every preparation once it made it: the table that it is recorded under (`Object`), the
/// columns that name it on the server's keys (`Key`), a statement that counts the server's rows of that name as the
/// member sees them (`Present`), and the name that a row not applied is counted under (`Counted`). `MadeByCaller`,
/// where the kind has it, counts those of them that the login merging now made, by their creation stamp. `Change`,
/// where the kind has it, is the update by which a later return changes a row that an earlier one brought: it writes
/// the columns that the row's CHANGED_COLUMNS names, those that the copy changed since it made the row, and keeps the
/// server's value of every other one.
struct TRowWithoutKey
{
    const char* Object;
    QStringList Key;
    SqlText Present;
    QString Counted;
    SqlText MadeByCaller = {};
    SqlText Change = {};
};
/// Applies such a row with `apply`, unless the server lacks it and an earlier return of the same package brought it,
/// for then a colleague deleted it meanwhile: it is not made again but counted, and named as CountNotApplied names a
/// row of a member denied the engagement, whose views show him none of them. Where the server has one that an
/// earlier return brought and the row names the columns that the copy changed, the kind's `Change` writes only those,
/// so that a colleague's change of the row since stays, and nothing where it names none. A row that the server has
/// afterwards is recorded as brought by this return. False for a row not applied. A row read with its blobs left in the
/// file (ForEachRawRow) hands them to the statement that writes it through `blobs`.
bool ApplyReturnedRow(Transaction& write, const TRowWithoutKey& kind, Query& apply, const Params& row,
                      const TRawRowBlobs& blobs = {});
/// The rows of such a kind that an offline copy deleted, read as ReadDeletedKeysSection reads them, in the engagement
/// `auditID`. One that the copy made is left out unless an earlier return of the package brought it (ApplyReturnedRow
/// recorded it): made and deleted between two returns, it never reached the server, whose row under the same keys is a
/// colleague's. With `MadeByCaller`, one that the earlier return found there, a colleague's, is left out too, and
/// counted: the copy undoes only what it made.
std::vector<Record> ReadDeletedRowsSection(Transaction& write, const QString& fileName,
                                           std::initializer_list<TReturnedKey> keys, const TRowWithoutKey& kind,
                                           qint64 auditID);
/// DeleteReturnedRow for a row of such a kind, counted under its `Counted`.
bool DeleteReturnedRow(Query& remove, const Params& row, const TRowWithoutKey& kind);

} // namespace quenley
