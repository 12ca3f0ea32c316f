// What the papers record of misstatements as raw-file sections: every row for an engagement transfer and for taking
// the engagement offline, and on return what the copy made, changed and deleted, applied on the server through the
// `_S` views inside the return's transaction.

#include "core/database/raw_sections.h"
#include "engagement/reports/errors/errors_report.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <QFile>

namespace quenley {
namespace {

#define ADJUSTMENT_COLUMNS                                                                                             \
    "ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_NOTE, ADJUSTMENT_FIN_RESULT, "    \
    "ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, REPORT_ID"
#define ADJUSTMENT_VALUES                                                                                              \
    ":ADJUSTMENT_ID, :AUDIT_ID, :ITEM_ID, :ADJUSTMENT_TYPE, :ADJUSTMENT_FIXED, :ADJUSTMENT_NOTE, "                     \
    ":ADJUSTMENT_FIN_RESULT, :ADJUSTMENT_TAX_RESULT, :EXTRAPOLATED_VALUES, :REPORT_ID"
#define ENTRY_COLUMNS                                                                                                  \
    "ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, "    \
    "ENTRY_CB_DR, ENTRY_CB_CR"
#define ENTRY_VALUES                                                                                                   \
    ":ENTRY_ID, :AUDIT_ID, :ADJUSTMENT_ID, :ACCOUNT_ID, :ENTRY_NO, :ENTRY_OB_DR, :ENTRY_OB_CR, :ENTRY_TO_DR, "         \
    ":ENTRY_TO_CR, :ENTRY_CB_DR, :ENTRY_CB_CR"
#define LINE_ERROR_COLUMNS(LINE_ID)                                                                                    \
    "ERROR_ID, ITEM_ID, " LINE_ID ", AUDIT_ID, ERROR_FIXED, ERROR_VALUE, ERROR_NOTE, ERROR_FIN_RESULT, "               \
    "ERROR_TAX_RESULT, EXTRAPOLATED_VALUE"
#define LINE_ERROR_VALUES(LINE_ID)                                                                                     \
    ":ERROR_ID, :ITEM_ID, :" LINE_ID ", :AUDIT_ID, :ERROR_FIXED, :ERROR_VALUE, :ERROR_NOTE, :ERROR_FIN_RESULT, "       \
    ":ERROR_TAX_RESULT, :EXTRAPOLATED_VALUE"
#define INFO_COLUMNS "ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED"

// The full sections read what the member may read of the engagement, and write it back through the views that keep to
// what he may change.
const Sql kRawAdjustments{"select " ADJUSTMENT_COLUMNS " from VIEW_USER_AD_ADJUSTMENTS_S where AUDIT_ID = :AUDIT_ID "
                          "order by ADJUSTMENT_ID"};
const Sql kApplyAdjustment{"insert into VIEW_USER_AD_ADJUSTMENTS_S (" ADJUSTMENT_COLUMNS ") values (" ADJUSTMENT_VALUES
                           ")"};
const Sql kRawEntries{"select " ENTRY_COLUMNS " from VIEW_USER_AD_ADJUSTMENT_ENTR_S where AUDIT_ID = :AUDIT_ID "
                      "order by ADJUSTMENT_ID, ENTRY_NO, ENTRY_ID"};
const Sql kApplyEntry{"insert into VIEW_USER_AD_ADJUSTMENT_ENTR_S (" ENTRY_COLUMNS ") values (" ENTRY_VALUES ")"};
const Sql kRawSFPErrors{"select " LINE_ERROR_COLUMNS("ACCOUNTITEM_ID") " from VIEW_USER_AD_SFP_ERRORS_S "
                                                                       "where AUDIT_ID = :AUDIT_ID order by ERROR_ID"};
const Sql kApplySFPError{"insert into VIEW_USER_AD_SFP_ERRORS_S (" LINE_ERROR_COLUMNS(
    "ACCOUNTITEM_ID") ") values (" LINE_ERROR_VALUES("ACCOUNTITEM_ID") ")"};
const Sql kRawISErrors{"select " LINE_ERROR_COLUMNS("ACCOUNTISITEM_ID") " from VIEW_USER_AD_IS_ERRORS_S "
                                                                        "where AUDIT_ID = :AUDIT_ID order by ERROR_ID"};
const Sql kApplyISError{"insert into VIEW_USER_AD_IS_ERRORS_S (" LINE_ERROR_COLUMNS(
    "ACCOUNTISITEM_ID") ") values (" LINE_ERROR_VALUES("ACCOUNTISITEM_ID") ")"};
const Sql kRawInfoErrors{"select " INFO_COLUMNS " from VIEW_USER_AD_DOC_INFOERRORS_S where AUDIT_ID = :AUDIT_ID "
                         "order by ITEM_ID"};
const Sql kApplyInfoError{"insert into VIEW_USER_AD_DOC_INFOERRORS_S (" INFO_COLUMNS
                          ") values (:ITEM_ID, :AUDIT_ID, :INFOERROR, :INFOERROR_FIXED)"};

// The adjustments before their lines.
const TRawSection kRawSections[] = {{"", kRawAdjustments, kApplyAdjustment},
                                    {"-entries", kRawEntries, kApplyEntry},
                                    {"-sfp", kRawSFPErrors, kApplySFPError},
                                    {"-is", kRawISErrors, kApplyISError},
                                    {"-info", kRawInfoErrors, kApplyInfoError}};

/// A table as the offline copy keeps it: the suffix of its sections and the columns of its key, as the change log
/// names them.
struct TOfflineTable
{
    const char* Suffix;
    const char* Table;
    QStringList Keys;
};

const TOfflineTable kTables[] = {{"", "AD_ADJUSTMENTS", {"ADJUSTMENT_ID", "AUDIT_ID"}},
                                 {"-entries", "AD_ADJUSTMENT_ENTRIES", {"ENTRY_ID", "AUDIT_ID"}},
                                 {"-sfp", "AD_ACCOUNTITEM_ERRORS", {"ERROR_ID"}},
                                 {"-is", "AD_INCOMESTATEMENT_ERRORS", {"ERROR_ID"}},
                                 {"-info", "AD_DOCUMENT_INFOERRORS", {"ITEM_ID", "AUDIT_ID"}}};
constexpr int kInfoTable = 4;

// The tables of kTables in its order, read as the offline copy's owner: rows made there carry their creation stamp,
// those that came with the engagement and were changed there only their change stamp. A row on a statement line or a
// paper that the copy made says so (NAMES_ROW_LEFT_ON_COPY), and so does an entry of an adjustment on such a paper:
// the line and the paper stay on the copy, and under their key the server may have a colleague's.
#define ON_PAPER_MADE_ON_COPY RAW_PAPER_MADE_ON_COPY("T.ITEM_ID", "T.AUDIT_ID")
#define ON_LINE_OR_PAPER_MADE_ON_COPY(TABLE, LINE_ID)                                                                  \
    "iif(" RAW_MADE_ON_COPY(TABLE, "ITEM_ID", "T." LINE_ID, "T.AUDIT_ID") " or " ON_PAPER_MADE_ON_COPY ", 1, 0)"
const std::vector<Macros> kOfflineVariants{
    {{"columns", ADJUSTMENT_COLUMNS},
     {"table", "AD_ADJUSTMENTS"},
     {"key", "ADJUSTMENT_ID"},
     {"left", "iif(" ON_PAPER_MADE_ON_COPY ", 1, 0)"},
     {"changed", RAW_CHANGED_COLUMNS("AD_ADJUSTMENTS", "'ADJUSTMENT_ID', T.ADJUSTMENT_ID, 'AUDIT_ID', T.AUDIT_ID")}},
    {{"columns", ENTRY_COLUMNS},
     {"table", "AD_ADJUSTMENT_ENTRIES"},
     {"key", "ADJUSTMENT_ID, ENTRY_NO, ENTRY_ID"},
     {"changed", RAW_CHANGED_COLUMNS("AD_ADJUSTMENT_ENTRIES", "'ENTRY_ID', T.ENTRY_ID, 'AUDIT_ID', T.AUDIT_ID")},
     {"left", "iif(exists (select 1 from AD_ADJUSTMENTS A where A.ADJUSTMENT_ID = T.ADJUSTMENT_ID "
              "and A.AUDIT_ID = T.AUDIT_ID and " RAW_PAPER_MADE_ON_COPY("A.ITEM_ID", "A.AUDIT_ID") "), 1, 0)"}},
    {{"columns", LINE_ERROR_COLUMNS("ACCOUNTITEM_ID")},
     {"table", "AD_ACCOUNTITEM_ERRORS"},
     {"key", "ERROR_ID"},
     {"changed", RAW_CHANGED_COLUMNS("AD_ACCOUNTITEM_ERRORS", "'ERROR_ID', T.ERROR_ID")},
     {"left", ON_LINE_OR_PAPER_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ITEMS", "ACCOUNTITEM_ID")}},
    {{"columns", LINE_ERROR_COLUMNS("ACCOUNTISITEM_ID")},
     {"table", "AD_INCOMESTATEMENT_ERRORS"},
     {"key", "ERROR_ID"},
     {"changed", RAW_CHANGED_COLUMNS("AD_INCOMESTATEMENT_ERRORS", "'ERROR_ID', T.ERROR_ID")},
     {"left", ON_LINE_OR_PAPER_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ISITEMS", "ACCOUNTISITEM_ID")}},
    {{"columns", INFO_COLUMNS},
     {"table", "AD_DOCUMENT_INFOERRORS"},
     {"key", "ITEM_ID"},
     {"changed", RAW_CHANGED_COLUMNS("AD_DOCUMENT_INFOERRORS", "'ITEM_ID', T.ITEM_ID, 'AUDIT_ID', T.AUDIT_ID")},
     {"left", "iif(" ON_PAPER_MADE_ON_COPY ", 1, 0)"}}};
const Sql kCreatedRows{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                       "where AUDIT_ID = :AUDIT_ID and CREATEDON is not null order by &key",
                       kOfflineVariants};
// A changed row names the columns that the copy changed (CHANGED_COLUMNS): the return writes only those.
const Sql kChangedRows{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                       "where AUDIT_ID = :AUDIT_ID and CREATEDON is null and MODIFIEDON is not null order by &key",
                       kOfflineVariants};

// The return on the server. A row that the copy made takes a key that the server draws from its table's generator.
// A changed row writes only the columns that the copy changed; the others keep the server's values.
// clang-format off
const Sql kUpdateAdjustment{"update VIEW_USER_AD_ADJUSTMENTS_S set "
                             RAW_SET_CHANGED("ADJUSTMENT_TYPE") ", "
                             RAW_SET_CHANGED("ADJUSTMENT_FIXED") ", "
                             RAW_SET_CHANGED("ADJUSTMENT_NOTE") ", "
                             RAW_SET_CHANGED("ADJUSTMENT_FIN_RESULT") ", "
                             RAW_SET_CHANGED("ADJUSTMENT_TAX_RESULT") ", "
                             RAW_SET_CHANGED("EXTRAPOLATED_VALUES") ", "
                             // A trial balance that the engagement no longer has leaves the entry on the one it has.
                             RAW_SET_CHANGED_TO("REPORT_ID",
                                 "coalesce((select R.ITEM_ID from VIEW_USER_AS_AUDIT_TB_REP_S R "
                                 "where R.ITEM_ID = :REPORT_ID and R.AUDIT_ID = :AUDIT_ID), REPORT_ID)") " "
                             "where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kUpdateEntry{"update VIEW_USER_AD_ADJUSTMENT_ENTR_S set "
                        RAW_SET_CHANGED("ACCOUNT_ID") ", "
                        RAW_SET_CHANGED("ENTRY_NO") ", "
                        RAW_SET_CHANGED("ENTRY_OB_DR") ", "
                        RAW_SET_CHANGED("ENTRY_OB_CR") ", "
                        RAW_SET_CHANGED("ENTRY_TO_DR") ", "
                        RAW_SET_CHANGED("ENTRY_TO_CR") ", "
                        RAW_SET_CHANGED("ENTRY_CB_DR") ", "
                        RAW_SET_CHANGED("ENTRY_CB_CR") " "
                        "where ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID and ADJUSTMENT_ID = :ADJUSTMENT_ID"};
const std::vector<Macros> kLineErrorVariants{
    {{"view", "VIEW_USER_AD_SFP_ERRORS_S"}, {"set_line", RAW_SET_CHANGED("ACCOUNTITEM_ID")}},
    {{"view", "VIEW_USER_AD_IS_ERRORS_S"}, {"set_line", RAW_SET_CHANGED("ACCOUNTISITEM_ID")}}};
const Sql kUpdateLineError{"update &view set &set_line, "
                            RAW_SET_CHANGED("ERROR_FIXED") ", "
                            RAW_SET_CHANGED("ERROR_VALUE") ", "
                            RAW_SET_CHANGED("ERROR_NOTE") ", "
                            RAW_SET_CHANGED("ERROR_FIN_RESULT") ", "
                            RAW_SET_CHANGED("ERROR_TAX_RESULT") ", "
                            RAW_SET_CHANGED("EXTRAPOLATED_VALUE") " "
                            "where ERROR_ID = :ERROR_ID and AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID",
                            kLineErrorVariants};
const Sql kUpdateInfoError{"update VIEW_USER_AD_DOC_INFOERRORS_S set "
                            RAW_SET_CHANGED("INFOERROR") ", "
                            RAW_SET_CHANGED("INFOERROR_FIXED") " "
                            "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
// A difference made offline for a paper that has one on the server replaces it.
const Sql kPutInfoError{"update or insert into VIEW_USER_AD_DOC_INFOERRORS_S (" INFO_COLUMNS
                        ") values (:ITEM_ID, :AUDIT_ID, :INFOERROR, :INFOERROR_FIXED) matching (ITEM_ID, AUDIT_ID)"};
const Sql kInfoErrorPresent{
    "select count(*) from VIEW_USER_AD_DOC_INFOERRORS_S where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const std::vector<Macros> kDeleteVariants{{{"view", "VIEW_USER_AD_ADJUSTMENTS_S"}, {"key", "ADJUSTMENT_ID"}},
                                          {{"view", "VIEW_USER_AD_ADJUSTMENT_ENTR_S"}, {"key", "ENTRY_ID"}},
                                          {{"view", "VIEW_USER_AD_SFP_ERRORS_S"}, {"key", "ERROR_ID"}},
                                          {{"view", "VIEW_USER_AD_IS_ERRORS_S"}, {"key", "ERROR_ID"}}};
const Sql kDelete{"delete from &view where &key = :&key and AUDIT_ID = :AUDIT_ID", kDeleteVariants};

constexpr int kAdjustments = 0, kEntries = 1;
// The views of kTables in its order, under which a row that is not applied is counted.
const char* const kViews[] = {"VIEW_USER_AD_ADJUSTMENTS_S", "VIEW_USER_AD_ADJUSTMENT_ENTR_S",
                              "VIEW_USER_AD_SFP_ERRORS_S", "VIEW_USER_AD_IS_ERRORS_S", "VIEW_USER_AD_DOC_INFOERRORS_S"};

} // namespace

void TAuditReportErrors::ExportToRawFile(Transaction& read, const QString& base)
{
    WriteRawSections(kRawSections, read, base, Method().AuditID());
}

void TAuditReportErrors::ImportFromRawFile(Transaction& write, const QString& base)
{
    ApplyRawSections(kRawSections, write, base);
}

void TAuditReportErrors::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    const qint64 audit = Method().AuditID();
    for (int table = 0; table < int(std::size(kTables)); ++table) {
        const TOfflineTable& offline = kTables[table];
        const QString name = base + offline.Suffix;
        WriteRawSection(read, kCreatedRows.variant(table), {{"AUDIT_ID", audit}}, name + "-i");
        WriteRawSection(read, kChangedRows.variant(table), {{"AUDIT_ID", audit}}, name + "-u");
        // A paper keeps its one informational error, emptied rather than deleted.
        if (table != kInfoTable)
            WriteDeletedKeysSection(read, offline.Table, offline.Keys, audit, name + "-d");
    }
}

void TAuditReportErrors::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    // Whatever a file names, the rows go into the engagement being returned.
    const qint64 audit = Method().AuditID();
    {
        Query insert(write, kApplyAdjustment);
        ForEachRawRow(base + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (NamesRowLeftOnCopy(write, read, kViews[kAdjustments]))
                return;
            // One that an earlier return brought is changed under its key, as its lines and errors are, and stays
            // deleted where a colleague deleted it meanwhile.
            Record row = read;
            row.set("REPORT_ID", PairedID(write, row["REPORT_ID"].toInt64(), "AS_AUDIT_TB_REPORTS"));
            ApplyNewReturnedRow(write, insert, kUpdateAdjustment, row, "ADJUSTMENT_ID", "AD_ADJUSTMENTS", audit,
                                kViews[kAdjustments], blobs);
        });
    }
    // A line follows its entry to the entry's new key, or stays with an entry that was there before; the view skips a
    // line whose entry or account the engagement lacks. Without the entries' file a line's entry key cannot be told
    // from a server key, and the line could land on another member's entry: such lines are left out.
    if (QFile::exists(base + "-i")) {
        Query insert(write, kApplyEntry);
        ForEachRawRow(base + "-entries-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (NamesRowLeftOnCopy(write, read, kViews[kEntries]))
                return;
            Record row = read;
            row.set("ADJUSTMENT_ID", PairedID(write, row["ADJUSTMENT_ID"].toInt64(), "AD_ADJUSTMENTS"));
            row.set("ACCOUNT_ID", PairedID(write, row["ACCOUNT_ID"].toInt64(), "AS_AUDIT_ACCOUNTCHART"));
            ApplyNewReturnedRow(write, insert, kUpdateEntry, row, "ENTRY_ID", "AD_ADJUSTMENT_ENTRIES", audit,
                                kViews[kEntries], blobs);
        });
    }
    for (int table : {2, 3}) {
        Query insert(write, table == 2 ? kApplySFPError : kApplyISError);
        ForEachRawRow(base + kTables[table].Suffix + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (NamesRowLeftOnCopy(write, read, kViews[table]))
                return;
            Record row = read;
            ApplyNewReturnedRow(write, insert, kUpdateLineError.variant(table - 2), row, "ERROR_ID",
                                kTables[table].Table, audit, kViews[table], blobs);
        });
    }
    // A paper's difference is named by the paper: one that an earlier return brought stays deleted where a colleague
    // deleted it meanwhile.
    const TRowWithoutKey info{.Object = kTables[kInfoTable].Table,
                              .Key = {"ITEM_ID", "AUDIT_ID"},
                              .Present = kInfoErrorPresent,
                              .Counted = kViews[kInfoTable],
                              .Change = kUpdateInfoError};
    Query put(write, kPutInfoError);
    ForEachRawRow(base + "-info-i", [&](const Record& read, const TRawRowBlobs& blobs) {
        if (!NamesRowLeftOnCopy(write, read, kViews[kInfoTable]))
            ApplyReturnedRow(write, info, put, Record{read}.set("AUDIT_ID", audit), blobs);
    });
}

void TAuditReportErrors::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    // Changed rows were there before the copy was made, so their keys are the server's; what they point at may be new.
    const qint64 audit = Method().AuditID();
    // One that a colleague deleted on the server meanwhile is not made again.
    ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        row.set("REPORT_ID", PairedID(write, row["REPORT_ID"].toInt64(), "AS_AUDIT_TB_REPORTS"));
        UpdateReturnedRow(write, kUpdateAdjustment, row.set("AUDIT_ID", audit), kViews[kAdjustments],
                          {kTables[kAdjustments].Table, kTables[kAdjustments].Keys}, blobs);
    });
    ForEachRawRow(base + "-entries-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        row.set("ACCOUNT_ID", PairedID(write, row["ACCOUNT_ID"].toInt64(), "AS_AUDIT_ACCOUNTCHART"));
        UpdateReturnedRow(write, kUpdateEntry, row.set("AUDIT_ID", audit), kViews[kEntries],
                          {kTables[kEntries].Table, kTables[kEntries].Keys}, blobs);
    });
    for (int table : {2, 3})
        ForEachRawRow(base + kTables[table].Suffix + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (!NamesRowLeftOnCopy(write, read, kViews[table]))
                UpdateReturnedRow(write, kUpdateLineError.variant(table - 2), Record{read}.set("AUDIT_ID", audit),
                                  kViews[table], {kTables[table].Table, kTables[table].Keys}, blobs);
        });
    ForEachRawRow(base + "-info-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        UpdateReturnedRow(write, kUpdateInfoError, Record{read}.set("AUDIT_ID", audit), kViews[kInfoTable],
                          {kTables[kInfoTable].Table, kTables[kInfoTable].Keys}, blobs);
    });
}

void TAuditReportErrors::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    // Only in the engagement being returned: a line error's key alone names no engagement.
    const qint64 audit = Method().AuditID();
    // A row made offline is deleted where an earlier return brought it.
    const TReturnedKey keys[] = {{"ADJUSTMENT_ID", "AD_ADJUSTMENTS", true},
                                 {"ENTRY_ID", "AD_ADJUSTMENT_ENTRIES", true},
                                 {"ERROR_ID", kTables[2].Table, true},
                                 {"ERROR_ID", kTables[3].Table, true}};
    // An adjustment's entries before it, which would take them along; one that the server no longer shows the member
    // is counted.
    for (const int table : {kEntries, kAdjustments, 2, 3}) {
        Query remove(write, kDelete.variant(table));
        NamingDamageOf(base + kTables[table].Suffix + "-d", [&] {
            for (Record row : ReadDeletedKeysSection(write, base + kTables[table].Suffix + "-d", {keys[table]}))
                DeleteReturnedRow(remove, row.set("AUDIT_ID", audit), kViews[table], kTables[table].Table,
                                  {keys[table].Column});
        });
    }
}

} // namespace quenley
