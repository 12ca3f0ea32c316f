// The return of an offline copy's register: the rows that the copy made, changed and deleted, applied on the server
// through the register's `_S` views inside the return's transaction.

#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include "risk/register/risk_register.h"
#include <set>

namespace quenley {
namespace {

#define OFFLINE_RISK_COLUMNS                                                                                           \
    "RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, "   \
    "RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, IS_SIGNIFICANT, IS_FRAUD_RISK, "                 \
    "AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY, RISK_TYPE"

/// A table of the register as the offline copy keeps it, and the view that writes it back on the server.
struct TOfflineTable
{
    const char* Suffix;
    const char* Table;
    const char* View;
    QStringList Keys; ///< of its primary key, as the change log names them
};

const TOfflineTable kTables[] = {
    {"", "AUDIT_RISK_REGISTER", "VIEW_USER_RISK_REGISTER_S", {"RISK_ID"}},
    {"-asserts", "AD_RISK_ASSERTS", "VIEW_USER_AD_RISK_ASSERTS_S", {"RISK_ID", "AUDIT_ID", "ASSERTION_ID"}},
    {"-isitems", "AD_RISK_ISITEMS", "VIEW_USER_AD_RISK_ISITEMS_S", {"RISK_ID", "AUDIT_ID", "ACCOUNTISITEM_ID"}},
    {"-sfpitems", "AD_RISK_SFPITEMS", "VIEW_USER_AD_RISK_SFPITEMS_S", {"RISK_ID", "AUDIT_ID", "ACCOUNTITEM_ID"}},
    {"-sprocs", "AD_RISK_SUBSTANTIVE_PROCEDURES", "VIEW_USER_AD_RISK_SP_S", {"RISK_ID", "AUDIT_ID", "ITEM_ID"}},
    {"-wp", "AD_DOCUMENT_RISK_IDENTIFIED", "VIEW_USER_AD_DOCT_RISK_IDENT_S", {"RISK_ID", "AUDIT_ID", "ITEM_ID"}}};

// The tables of kTables in its order, read as the offline copy's owner: rows made there carry their creation stamp,
// those that came with the engagement and were changed there only their change stamp.
// A link to an assertion, a statement line or a paper that the copy made says so (NAMES_ROW_LEFT_ON_COPY): those stay
// on the copy, and under their key the server may have a colleague's.
// A risk's category and type are entries of the firm's catalogue, which does not come back either: one that the copy
// added is sent as none, and CLASS_LEFT_ON_COPY says so.
#define MADE_ON_COPY(TABLE, KEY, COLUMN)                                                                               \
    "exists (select 1 from " TABLE " L where L." KEY " = T." COLUMN " and L.CREATEDON is not null)"
#define CATEGORY_MADE_ON_COPY MADE_ON_COPY("RISK_CATEGORIES", "CATEGORY_ID", "RISK_CATEGORY")
#define CLASS_MADE_ON_COPY CATEGORY_MADE_ON_COPY " or " MADE_ON_COPY("RISK_CATEGORY_TYPES", "TYPE_ID", "RISK_TYPE")
const std::vector<Macros> kOfflineVariants{
    {{"columns", "RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, "
                 "RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, "
                 "IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, "
                 "iif(" CATEGORY_MADE_ON_COPY ", null, T.RISK_CATEGORY) as RISK_CATEGORY, "
                 "iif(" CLASS_MADE_ON_COPY ", null, T.RISK_TYPE) as RISK_TYPE, "
                 "iif(" CLASS_MADE_ON_COPY ", 1, 0) as CLASS_LEFT_ON_COPY"},
     {"table", "AUDIT_RISK_REGISTER"},
     {"key", "RISK_ID"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AUDIT_RISK_REGISTER", "'RISK_ID', T.RISK_ID")}},
    {{"columns", "RISK_ID, AUDIT_ID, ASSERTION_ID"},
     {"table", "AD_RISK_ASSERTS"},
     {"key", "RISK_ID, ASSERTION_ID"},
     {"changed", "null as CHANGED_COLUMNS"},
     {"left", RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_RISK_ASSERTIONS", "ASSERTION_ID", "ASSERTION_ID")}},
    {{"columns", "RISK_ID, AUDIT_ID, ACCOUNTISITEM_ID"},
     {"table", "AD_RISK_ISITEMS"},
     {"key", "RISK_ID, ACCOUNTISITEM_ID"},
     {"changed", "null as CHANGED_COLUMNS"},
     {"left", RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ISITEMS", "ITEM_ID", "ACCOUNTISITEM_ID")}},
    {{"columns", "RISK_ID, AUDIT_ID, ACCOUNTITEM_ID"},
     {"table", "AD_RISK_SFPITEMS"},
     {"key", "RISK_ID, ACCOUNTITEM_ID"},
     {"changed", "null as CHANGED_COLUMNS"},
     {"left", RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ITEMS", "ITEM_ID", "ACCOUNTITEM_ID")}},
    {{"columns", "RISK_ID, AUDIT_ID, ITEM_ID"},
     {"table", "AD_RISK_SUBSTANTIVE_PROCEDURES"},
     {"key", "RISK_ID, ITEM_ID"},
     {"changed", "null as CHANGED_COLUMNS"},
     {"left", RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_STEP_ITEMS", "ITEM_ID", "ITEM_ID")}},
    {{"columns", "RISK_ID, AUDIT_ID, ITEM_ID"},
     {"table", "AD_DOCUMENT_RISK_IDENTIFIED"},
     {"key", "RISK_ID, ITEM_ID"},
     {"changed", "null as CHANGED_COLUMNS"},
     {"left", RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_STEP_ITEMS", "ITEM_ID", "ITEM_ID")}}};
const Sql kCreatedRows{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                       "where AUDIT_ID = :AUDIT_ID and CREATEDON is not null order by &key",
                       kOfflineVariants};
// A changed risk names the columns that the copy changed (CHANGED_COLUMNS): the return writes only those.
const Sql kChangedRows{"/* owner */ select &columns, &changed from &table T where AUDIT_ID = :AUDIT_ID "
                       "and CREATEDON is null and MODIFIEDON is not null order by &key",
                       kOfflineVariants};
#undef CLASS_MADE_ON_COPY
#undef CATEGORY_MADE_ON_COPY
#undef MADE_ON_COPY

const Sql kInsertRisk{
    "insert into VIEW_USER_RISK_REGISTER_S (" OFFLINE_RISK_COLUMNS
    ") values (:RISK_ID, :AUDIT_ID, :RISK_CODE, :RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, "
    ":RISK_IMPACT, :RISK_LIKELIHOOD_CAI, :RISK_IMPACT_CAI, :RESIDUAL_RISK_LIKELIHOOD, "
    ":RESIDUAL_RISK_IMPACT, :IS_SIGNIFICANT, :IS_FRAUD_RISK, :AFFECT_STATEMENTS, :AFFECT_MATERIALITY, "
    ":RISK_CATEGORY, :RISK_TYPE)"};
// A column that the copy did not change keeps the server's value, and so does a class that the copy added.
// clang-format off
const Sql kUpdateRisk{"update VIEW_USER_RISK_REGISTER_S set "
                      RAW_SET_CHANGED("RISK_CODE") ", "
                      RAW_SET_CHANGED("RISK_NAME") ", "
                      RAW_SET_CHANGED("RISK_DESCRIPTION") ", "
                      RAW_SET_CHANGED("RISK_LIKELIHOOD") ", "
                      RAW_SET_CHANGED("RISK_IMPACT") ", "
                      RAW_SET_CHANGED("RISK_LIKELIHOOD_CAI") ", "
                      RAW_SET_CHANGED("RISK_IMPACT_CAI") ", "
                      RAW_SET_CHANGED("RESIDUAL_RISK_LIKELIHOOD") ", "
                      RAW_SET_CHANGED("RESIDUAL_RISK_IMPACT") ", "
                      RAW_SET_CHANGED("IS_SIGNIFICANT") ", "
                      RAW_SET_CHANGED("IS_FRAUD_RISK") ", "
                      RAW_SET_CHANGED("AFFECT_STATEMENTS") ", "
                      RAW_SET_CHANGED("AFFECT_MATERIALITY") ", "
                      RAW_SET_CHANGED_CLASS("RISK_CATEGORY") ", "
                      RAW_SET_CHANGED_CLASS("RISK_TYPE") " "
                      "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
const Sql kDeleteRisk{"delete from VIEW_USER_RISK_REGISTER_S where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID"};
// The links, one variant for each of kTables after the register.
const std::vector<Macros> kLinkVariants{{{"view", "VIEW_USER_AD_RISK_ASSERTS_S"}, {"key", "ASSERTION_ID"}},
                                        {{"view", "VIEW_USER_AD_RISK_ISITEMS_S"}, {"key", "ACCOUNTISITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_RISK_SFPITEMS_S"}, {"key", "ACCOUNTITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_RISK_SP_S"}, {"key", "ITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_DOCT_RISK_IDENT_S"}, {"key", "ITEM_ID"}}};
const Sql kInsertLink{"insert into &view (RISK_ID, AUDIT_ID, &key) values (:RISK_ID, :AUDIT_ID, :&key)", kLinkVariants};
const Sql kDeleteLink{"delete from &view where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID and &key = :&key",
                      kLinkVariants};
const Sql kLinkPresent{"select count(*) from &view where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID and &key = :&key",
                       kLinkVariants};
const Sql kLinkMadeByCaller{
    "select count(*) from &view where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID and &key = :&key "
    "and MADE_BY_CALLER = 1",
    kLinkVariants};

constexpr int kLinkTables = 5;
constexpr const char* kRiskPairs = "AUDIT_RISK_REGISTER";
constexpr const char* kRegisterView = "VIEW_USER_RISK_REGISTER_S";

/// A risk that the copy classed under a category or type that it added to the catalogue keeps the server's class
/// (kClassLeftOnCopy).
Record& LeaveClassMadeOnCopy(Transaction& write, Record& row)
{
    return LeaveClassMadeOnCopy(write, row, "RISK_CATEGORIES");
}

} // namespace

void TAuditDataRiskRegister::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    const qint64 audit = FMethod.AuditID();
    for (int table = 0; table <= kLinkTables; ++table) {
        const TOfflineTable& offline = kTables[table];
        const QString name = base + offline.Suffix;
        WriteRawSection(read, kCreatedRows.variant(table), {{"AUDIT_ID", audit}}, name + "-i");
        WriteRawSection(read, kChangedRows.variant(table), {{"AUDIT_ID", audit}}, name + "-u");
        // The register's own deletions name the risk alone: it is deleted in this engagement only.
        WriteDeletedKeysSection(read, offline.Table, offline.Keys, audit, name + "-d");
    }
}

void TAuditDataRiskRegister::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    // Whatever a file names, the rows go into the engagement being returned.
    const qint64 audit = FMethod.AuditID();
    {
        Query insert(write, kInsertRisk);
        ForEachRawRow(base + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            // One that an earlier return brought is changed under its key, and stays deleted where a colleague
            // deleted it meanwhile.
            Record row = read;
            ApplyNewReturnedRow(write, insert, kUpdateRisk, LeaveClassMadeOnCopy(write, row), "RISK_ID",
                                "AUDIT_RISK_REGISTER", audit, kRegisterView, blobs);
        });
    }
    // A link of a risk made offline follows it to its new key; the view skips one whose risk or target is missing, and
    // one that an earlier return brought stays deleted where a colleague deleted it meanwhile.
    for (int table = 1; table <= kLinkTables; ++table) {
        const TOfflineTable& offline = kTables[table];
        const TRowWithoutKey link{.Object = offline.Table,
                                  .Key = offline.Keys,
                                  .Present = kLinkPresent.variant(table - 1),
                                  .Counted = offline.View};
        Query insert(write, kInsertLink.variant(table - 1));
        ForEachRawRow(base + offline.Suffix + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (NamesRowLeftOnCopy(write, read, offline.View))
                return;
            Record row = read;
            row.set("RISK_ID", PairedID(write, row["RISK_ID"].toInt64(), "AUDIT_RISK_REGISTER"));
            ApplyReturnedRow(write, link, insert, row.set("AUDIT_ID", audit), blobs);
        });
    }
}

void TAuditDataRiskRegister::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    // The columns of a changed risk that the copy changed, code, category, type and all three rating pairs alike, but a
    // class that the copy added to the catalogue; links are only made or deleted.
    ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        UpdateReturnedRow(write, kUpdateRisk, LeaveClassMadeOnCopy(write, row).set("AUDIT_ID", FMethod.AuditID()),
                          kRegisterView, {kRiskPairs, {"RISK_ID"}}, blobs);
    });
}

void TAuditDataRiskRegister::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    const qint64 audit = FMethod.AuditID();
    // A risk made offline is deleted where an earlier return brought it; one that the server no longer shows the
    // member is counted. Its links went with it, on the server as on the copy.
    std::set<qint64> deleted;
    {
        Query remove(write, kDeleteRisk);
        NamingDamageOf(base + "-d", [&] {
            for (Record row : ReadDeletedKeysSection(write, base + "-d", {{"RISK_ID", kRiskPairs, true}})) {
                DeleteReturnedRow(remove, row.set("AUDIT_ID", audit), kRegisterView, kRiskPairs, {"RISK_ID"});
                deleted.insert(row["RISK_ID"].toInt64());
            }
        });
    }
    // A link that the copy made and deleted again goes only where an earlier return brought it, and made it.
    for (int table = 1; table <= kLinkTables; ++table) {
        const TOfflineTable& offline = kTables[table];
        const TRowWithoutKey link{.Object = offline.Table,
                                  .Key = offline.Keys,
                                  .Present = kLinkPresent.variant(table - 1),
                                  .Counted = offline.View,
                                  .MadeByCaller = kLinkMadeByCaller.variant(table - 1)};
        Query remove(write, kDeleteLink.variant(table - 1));
        NamingDamageOf(base + offline.Suffix + "-d", [&] {
            for (Record row :
                 ReadDeletedRowsSection(write, base + offline.Suffix + "-d", {{"RISK_ID", kRiskPairs}}, link, audit))
                if (!deleted.contains(row["RISK_ID"].toInt64()))
                    DeleteReturnedRow(remove, row, link);
        });
    }
}

} // namespace quenley
