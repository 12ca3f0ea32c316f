#include "financials/sampling/samples_raw_files.h"

#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <QFile>

#include <set>

namespace quenley {
namespace {

const Sql kSamples{"select SAMPLE_ID, AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION, BUILDIN_TABLE, "
                   "SAMPLE_TYPE from VIEW_USER_AD_SAMPLES where AUDIT_ID = :AUDIT_ID order by SAMPLE_ID"};
const Sql kRecords{"select SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED, REVIEWED_BY, REVIEWED_ON, "
                   "ERROR_FOUND, ERROR_DESC from VIEW_USER_AD_SAMPLES_RECORDS where AUDIT_ID = :AUDIT_ID "
                   "order by SAMPLE_ID, TABLE_NAME, RECORD_ID"};

// What an offline copy changed, read as the copy's owner: rows made there have their creation stamp, those that came
// with the engagement and were changed there only their change stamp.
// The ledgers do not come back: a mark of a ledger row that the copy made says so (NAMES_ROW_LEFT_ON_COPY), for under
// its key the server may have a row that a colleague added to the same ledger meanwhile.
#define LEDGER_ROW_MADE_ON_COPY                                                                                                 \
    "iif(T.TABLE_NAME = 'AD_DOC_DIARY', " RAW_NAMES_ROW_MADE_ON_COPY(                                                           \
        "AD_DOC_DIARY", "DIARY_ID",                                                                                             \
        "RECORD_ID") ", "                                                                                                       \
                     "iif(T.TABLE_NAME = 'AD_RD_DDS_POKUPKI', " RAW_NAMES_ROW_MADE_ON_COPY(                                     \
                         "AD_RD_DDS_POKUPKI", "ROW_ID",                                                                         \
                         "RECORD_ID") ", "                                                                                      \
                                      "iif(T.TABLE_NAME = 'AD_RD_DDS_PRODAGBI', " RAW_NAMES_ROW_MADE_ON_COPY(                   \
                                          "AD_RD_DDS_PRODAGBI", "ROW_ID",                                                       \
                                          "RECORD_ID") ", "                                                                     \
                                                       "iif(T.TABLE_NAME = 'AD_RD_VAT_DOCUMENTS', " RAW_NAMES_ROW_MADE_ON_COPY( \
                                                           "AD_RD_VAT_DOCUMENTS", "ROW_ID", "RECORD_ID") ", 0))))"
const std::vector<Macros> kChangedTables{
    {{"columns", "SAMPLE_ID, AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION, BUILDIN_TABLE, "
                 "SAMPLE_TYPE"},
     {"table", "AD_SAMPLES"},
     {"order", "SAMPLE_ID"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AD_SAMPLES", "'SAMPLE_ID', T.SAMPLE_ID")}},
    {{"columns", "SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED, REVIEWED_BY, REVIEWED_ON, "
                 "ERROR_FOUND, ERROR_DESC"},
     {"table", "AD_SAMPLES_RECORDS"},
     {"order", "SAMPLE_ID, TABLE_NAME, RECORD_ID"},
     {"left", LEDGER_ROW_MADE_ON_COPY},
     {"changed", RAW_CHANGED_COLUMNS("AD_SAMPLES_RECORDS", "'RECORD_ID', T.RECORD_ID, 'SAMPLE_ID', T.SAMPLE_ID, "
                                                           "'TABLE_NAME', T.TABLE_NAME")}}};
const Sql kCreated{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                   "where AUDIT_ID = :AUDIT_ID and CREATEDON is not null order by &order",
                   kChangedTables};
// A changed row names the columns that the copy changed (CHANGED_COLUMNS): the return writes only those.
const Sql kChanged{"/* owner */ select &columns, &changed from &table T where AUDIT_ID = :AUDIT_ID "
                   "and CREATEDON is null and MODIFIEDON is not null order by &order",
                   kChangedTables};
#undef LEDGER_ROW_MADE_ON_COPY
// The marks of the engagement logged as deleted there and not made again since, by all four parts of their key, but
// those whose deletion went back already with a return that the server took;
// MADE_OFFLINE is 1 for one that was made there (its first logged operation is an insertion), which the server deletes
// only where an earlier return brought it.
#define SAMPLE_RECORD_KEYS(LOG, ALIAS)                                                                                 \
    "join IBE$LOG_KEYS " ALIAS "S on " ALIAS "S.LOG_TABLES_ID = " LOG ".ID and " ALIAS "S.KEY_FIELD = 'SAMPLE_ID' "    \
    "and " ALIAS "S.KEY_VALUE = S.KEY_VALUE "                                                                          \
    "join IBE$LOG_KEYS " ALIAS "A on " ALIAS "A.LOG_TABLES_ID = " LOG ".ID and " ALIAS "A.KEY_FIELD = 'AUDIT_ID' "     \
    "and " ALIAS "A.KEY_VALUE = A.KEY_VALUE "                                                                          \
    "join IBE$LOG_KEYS " ALIAS "N on " ALIAS "N.LOG_TABLES_ID = " LOG ".ID and " ALIAS "N.KEY_FIELD = 'TABLE_NAME' "   \
    "and " ALIAS "N.KEY_VALUE = N.KEY_VALUE "                                                                          \
    "join IBE$LOG_KEYS " ALIAS "R on " ALIAS "R.LOG_TABLES_ID = " LOG ".ID and " ALIAS "R.KEY_FIELD = 'RECORD_ID' "    \
    "and " ALIAS "R.KEY_VALUE = R.KEY_VALUE "
const Sql kDeletedRecords{
    "/* owner */ select distinct cast(S.KEY_VALUE as bigint) as SAMPLE_ID, cast(A.KEY_VALUE as bigint) as AUDIT_ID, "
    "cast(N.KEY_VALUE as varchar(31)) as TABLE_NAME, cast(R.KEY_VALUE as bigint) as RECORD_ID, "
    "iif((select min(M.ID) from IBE$LOG_TABLES M " SAMPLE_RECORD_KEYS(
        "M",
        "X") "where M.TABLE_NAME = T.TABLE_NAME and M.OPERATION = 'I') < "
             "(select min(F.ID) from IBE$LOG_TABLES F " SAMPLE_RECORD_KEYS(
                 "F",
                 "Z") "where F.TABLE_NAME = T.TABLE_NAME and F.OPERATION = 'D'), 1, 0) as MADE_OFFLINE "
                      "from IBE$LOG_TABLES T "
                      "join IBE$LOG_KEYS S on S.LOG_TABLES_ID = T.ID and S.KEY_FIELD = 'SAMPLE_ID' "
                      "join IBE$LOG_KEYS A on A.LOG_TABLES_ID = T.ID and A.KEY_FIELD = 'AUDIT_ID' "
                      "join IBE$LOG_KEYS N on N.LOG_TABLES_ID = T.ID and N.KEY_FIELD = 'TABLE_NAME' "
                      "join IBE$LOG_KEYS R on R.LOG_TABLES_ID = T.ID and R.KEY_FIELD = 'RECORD_ID' "
                      "where T.TABLE_NAME = 'AD_SAMPLES_RECORDS' and T.OPERATION = 'D' and A.KEY_VALUE = :AUDIT_TEXT "
                      "and not exists (select 1 from GTT_OFFLINE_CHANGE_TBL G where G.ID = T.ID and G.RETURNED = 1) "
                      "and not exists (select 1 from IBE$LOG_TABLES I " SAMPLE_RECORD_KEYS(
                          "I", "Y") "where I.TABLE_NAME = T.TABLE_NAME "
                                    "and I.OPERATION = 'I' and I.ID > T.ID)"};
#undef SAMPLE_RECORD_KEYS

const Sql kInsertSample{"insert into VIEW_USER_AD_SAMPLES_S (SAMPLE_ID, AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME, "
                        "SAMPLE_DESCRIPTION, BUILDIN_TABLE, SAMPLE_TYPE) values (:SAMPLE_ID, :AUDIT_ID, :TABLE_ID, "
                        ":SAMPLE_DATA, :SAMPLE_NAME, :SAMPLE_DESCRIPTION, :BUILDIN_TABLE, :SAMPLE_TYPE)"};
// A changed sample writes its name, its description and its definition (the ledger, the kind and the drawing's
// data, which go together) where the copy changed them; the others keep the server's.
#define DEFINITION_CHANGED                                                                                             \
    RAW_COPY_CHANGED("TABLE_ID")                                                                                       \
    " or " RAW_COPY_CHANGED("SAMPLE_DATA") " or " RAW_COPY_CHANGED("BUILDIN_TABLE") " or " RAW_COPY_CHANGED(           \
        "SAMPLE_TYPE")
// clang-format off
const Sql kUpdateSample{"update VIEW_USER_AD_SAMPLES_S set "
                        RAW_SET_WITH("TABLE_ID", DEFINITION_CHANGED) ", "
                        RAW_SET_WITH("SAMPLE_DATA", DEFINITION_CHANGED) ", "
                        RAW_SET_WITH("BUILDIN_TABLE", DEFINITION_CHANGED) ", "
                        RAW_SET_WITH("SAMPLE_TYPE", DEFINITION_CHANGED) ", "
                        RAW_SET_CHANGED("SAMPLE_NAME") ", "
                        RAW_SET_CHANGED("SAMPLE_DESCRIPTION") " "
                        "where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
#undef DEFINITION_CHANGED
const Sql kDeleteSample{"delete from VIEW_USER_AD_SAMPLES_S where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kInsertRecord{"insert into VIEW_USER_AD_SAMPLES_RECS_S (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, "
                        "IN_SAMPLE, REVIEWED, REVIEWED_BY, REVIEWED_ON, ERROR_FOUND, ERROR_DESC) values (:SAMPLE_ID, "
                        ":AUDIT_ID, :TABLE_NAME, :RECORD_ID, :IN_SAMPLE, :REVIEWED, :REVIEWED_BY, :REVIEWED_ON, "
                        ":ERROR_FOUND, :ERROR_DESC)"};
// A changed mark writes whether the row is in the sample, its review (the mark, who and when) and the error found
// (the mark and its description) where the copy changed them.
#define REVIEW_CHANGED                                                                                                 \
    RAW_COPY_CHANGED("REVIEWED") " or " RAW_COPY_CHANGED("REVIEWED_BY") " or " RAW_COPY_CHANGED("REVIEWED_ON")
#define ERROR_CHANGED RAW_COPY_CHANGED("ERROR_FOUND") " or " RAW_COPY_CHANGED("ERROR_DESC")
// clang-format off
const Sql kUpdateRecord{"update VIEW_USER_AD_SAMPLES_RECS_S set "
                        RAW_SET_CHANGED("IN_SAMPLE") ", "
                        RAW_SET_WITH("REVIEWED", REVIEW_CHANGED) ", "
                        RAW_SET_WITH("REVIEWED_BY", REVIEW_CHANGED) ", "
                        RAW_SET_WITH("REVIEWED_ON", REVIEW_CHANGED) ", "
                        RAW_SET_WITH("ERROR_FOUND", ERROR_CHANGED) ", "
                        RAW_SET_WITH("ERROR_DESC", ERROR_CHANGED) " "
                        "where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID "
                        "and TABLE_NAME = :TABLE_NAME and RECORD_ID = :RECORD_ID"};
// clang-format on
#undef ERROR_CHANGED
#undef REVIEW_CHANGED
const Sql kRecordPresent{"select count(*) from VIEW_USER_AD_SAMPLES_RECS_S where SAMPLE_ID = :SAMPLE_ID "
                         "and AUDIT_ID = :AUDIT_ID and TABLE_NAME = :TABLE_NAME and RECORD_ID = :RECORD_ID"};
const Sql kDeleteRecord{"delete from VIEW_USER_AD_SAMPLES_RECS_S where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID "
                        "and TABLE_NAME = :TABLE_NAME and RECORD_ID = :RECORD_ID"};

constexpr const char* kSamplePairs = "AD_SAMPLES";
constexpr const char* kSamplesView = "VIEW_USER_AD_SAMPLES_S";
// A sample's mark is named by its sample and record.
const TRowWithoutKey kMark{.Object = "AD_SAMPLES_RECORDS",
                           .Key = {"SAMPLE_ID", "AUDIT_ID", "TABLE_NAME", "RECORD_ID"},
                           .Present = kRecordPresent,
                           .Counted = "VIEW_USER_AD_SAMPLES_RECS_S",
                           .Change = kUpdateRecord};

} // namespace

void TSamplesRawFiles::ExportToRawFile(Transaction& read, const QString& base)
{
    const Params audit{{"AUDIT_ID", FAuditID}};
    Query samples = read.query(kSamples, audit);
    WriteRawSection(samples, base);
    Query records = read.query(kRecords, audit);
    WriteRawSection(records, base + "-recs");
}

void TSamplesRawFiles::ImportFromRawFile(Transaction& write, const QString& base)
{
    // Into a fresh copy of the engagement: the keys stay as they are.
    Query samples(write, kInsertSample);
    ForEachRawRow(base, [&](const Record& row, const TRawRowBlobs& blobs) { ExecuteRawRow(samples, row, blobs); });
    Query records(write, kInsertRecord);
    ForEachRawRow(base + "-recs",
                  [&](const Record& row, const TRawRowBlobs& blobs) { ExecuteRawRow(records, row, blobs); });
}

void TSamplesRawFiles::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    const Params audit{{"AUDIT_ID", FAuditID}};
    for (int table = 0; table < 2; ++table) {
        const QString name = table == 0 ? base : base + "-recs";
        Query created = read.query(kCreated.variant(table), audit);
        WriteRawSection(created, name + "-i");
        Query changed = read.query(kChanged.variant(table), audit);
        WriteRawSection(changed, name + "-u");
    }
    // The keys of samples name no engagement; those made there too, which the server deletes where an earlier return
    // brought them.
    WriteDeletedKeysSection(read, "AD_SAMPLES", {"SAMPLE_ID"}, FAuditID, base + "-d");
    Query records = read.query(kDeletedRecords, {{"AUDIT_TEXT", QString::number(FAuditID)}});
    WriteRawSection(records, base + "-recs-d");
}

qint64 TSamplesRawFiles::SampleID(qint64 offline) const
{
    const auto pair = FNewSamples.find(offline);
    return pair == FNewSamples.end() ? offline : pair->second;
}

void TSamplesRawFiles::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    if (!QFile::exists(base + "-i"))
        return;
    // A sample that an earlier return of the copy brought is changed under the key it got then.
    // One that a colleague deleted on the server meanwhile stays deleted.
    {
        Query insert(write, kInsertSample);
        ForEachRawRow(base + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            Record row = read;
            const TReturnedRowKey key = ServerKeyOfNewRow(write, row["SAMPLE_ID"].toInt64(), kSamplePairs);
            FNewSamples[row["SAMPLE_ID"].toInt64()] = key.ID;
            row.set("SAMPLE_ID", key.ID).set("AUDIT_ID", FAuditID);
            if (key.Known)
                UpdateReturnedRow(write, kUpdateSample, row, kSamplesView, {kSamplePairs, {"SAMPLE_ID"}}, blobs);
            else
                ExecuteRawRow(insert, row, blobs);
        });
    }
    // A sample's mark is named by its sample and record: one that an earlier return brought stays deleted where a
    // colleague deleted it meanwhile. One of a ledger row that the copy made is not applied.
    Query insert(write, kInsertRecord);
    ForEachRawRow(base + "-recs-i", [&](const Record& read, const TRawRowBlobs& blobs) {
        if (NamesRowLeftOnCopy(write, read, kMark.Counted))
            return;
        Record row = read;
        row.set("SAMPLE_ID", SampleID(row["SAMPLE_ID"].toInt64())).set("AUDIT_ID", FAuditID);
        ApplyReturnedRow(write, kMark, insert, row, blobs);
    });
}

void TSamplesRawFiles::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    // One that a colleague deleted on the server meanwhile is not made again.
    ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        UpdateReturnedRow(write, kUpdateSample, Record{read}.set("AUDIT_ID", FAuditID), kSamplesView,
                          {kSamplePairs, {"SAMPLE_ID"}}, blobs);
    });
    ForEachRawRow(base + "-recs-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        UpdateReturnedRow(write, kUpdateRecord, Record{read}.set("AUDIT_ID", FAuditID), "VIEW_USER_AD_SAMPLES_RECS_S",
                          {"AD_SAMPLES_RECORDS", {"SAMPLE_ID", "TABLE_NAME", "RECORD_ID"}}, blobs);
    });
}

void TSamplesRawFiles::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    // The file of deleted samples names only their keys: the engagement is the one being merged. One that the server
    // no longer shows the member is counted; its marks went with it, on the server as on the copy.
    std::set<qint64> deleted;
    {
        Query remove(write, kDeleteSample);
        NamingDamageOf(base + "-d", [&] {
            for (Record row : ReadDeletedKeysSection(write, base + "-d", {{"SAMPLE_ID", kSamplePairs, true}})) {
                DeleteReturnedRow(remove, row.set("AUDIT_ID", FAuditID), kSamplesView, kSamplePairs, {"SAMPLE_ID"});
                deleted.insert(row["SAMPLE_ID"].toInt64());
            }
        });
    }
    // A mark that the copy made and deleted again never reached the server, whose mark of the same sample and record
    // is a colleague's: it goes only where an earlier return brought it.
    Query remove(write, kDeleteRecord);
    NamingDamageOf(base + "-recs-d", [&] {
        for (const Record& row :
             ReadDeletedRowsSection(write, base + "-recs-d", {{"SAMPLE_ID", kSamplePairs}}, kMark, FAuditID))
            if (!deleted.contains(row["SAMPLE_ID"].toInt64()))
                DeleteReturnedRow(remove, row, kMark);
    });
}

} // namespace quenley
