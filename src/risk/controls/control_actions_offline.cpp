// The return of an offline copy's control activities: the rows that the copy made, changed and deleted, with their
// links and assessment, applied on the server through the activities' `_S` views inside the return's transaction.

#include "core/database/raw_sections.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"
#include "risk/controls/control_actions.h"

#include <set>

namespace quenley {
namespace {

#define OFFLINE_CA_COLUMNS                                                                                             \
    "ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, "       \
    "AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, ACTION_COMPONENT, ACTION_PRINCIPLE, ACTION_FOCUS"
#define OFFLINE_ASSESS_COLUMNS                                                                                         \
    "ACTION_ID, AUDIT_ID, IS_APPROPRIATELY_PLANNED, IS_PERSON_SUITABLE, IS_EMBEDDED, IS_PERFORMED_IN_SERIES, "         \
    "IS_EFFECTIVE, IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD, "    \
    "IS_EFFECTIVE_BD, TEST_CONTROL"

/// A table of the activities as the offline copy keeps it. The links are the activity, the engagement and `Target`.
struct TOfflineTable
{
    const char* Suffix;
    const char* Table;
    const char* Target; ///< the link's third key; none for the activities and their assessment
};

enum : int { kActions, kAsserts, kISItems, kSFPItems, kTests, kIdentified, kAssessment, kRisks, kTableCount };

const TOfflineTable kTables[kTableCount] = {{"", "AUDIT_CONTROL_ACTIONS", nullptr},
                                            {"-asserts", "AD_CA_ASSERTS", "ASSERTION_ID"},
                                            {"-isitems", "AD_CA_ISITEMS", "ACCOUNTISITEM_ID"},
                                            {"-sfpitems", "AD_CA_SFPITEMS", "ACCOUNTITEM_ID"},
                                            {"-ctests", "AD_CA_CONTROL_TESTS", "ITEM_ID"},
                                            {"-wp", "AD_DOCUMENT_CA_IDENTIFIED", "ITEM_ID"},
                                            {"-assess", "AUDIT_CONTROL_ACTIONS_ASSESS", nullptr},
                                            {"-risks", "AD_RISK_CONTROL_ACTIONS", "RISK_ID"}};

// The tables in the order of kTables, read as the offline copy's owner: rows made there carry their creation stamp,
// those that came with the engagement and were changed there only their change stamp.
// A link to an assertion, a statement line or a paper that the copy made says so (NAMES_ROW_LEFT_ON_COPY): those stay
// on the copy, and under their key the server may have a colleague's.
#define LINK_VARIANT(TABLE, KEY, LEFT)                                                                                 \
    {                                                                                                                  \
        {"columns", "ACTION_ID, AUDIT_ID, " KEY}, {"table", TABLE}, {"key", "ACTION_ID, " KEY}, {"left", LEFT},        \
        {                                                                                                              \
            "changed", "null as CHANGED_COLUMNS"                                                                       \
        }                                                                                                              \
    }
// An activity's component, principle and focus are entries of the firm's catalogue, which does not come back either:
// one that the copy added is sent as none, with what lies below it, and CLASS_LEFT_ON_COPY says so.
#define MADE_ON_COPY(TABLE, KEY, COLUMN)                                                                               \
    "exists (select 1 from " TABLE " L where L." KEY " = T." COLUMN " and L.CREATEDON is not null)"
#define COMPONENT_MADE_ON_COPY MADE_ON_COPY("CONTROL_COMPONENTS", "COMPONENT_ID", "ACTION_COMPONENT")
#define PRINCIPLE_MADE_ON_COPY                                                                                         \
    COMPONENT_MADE_ON_COPY " or " MADE_ON_COPY("CONTROL_PRINCIPLES", "PRINCIPLE_ID", "ACTION_PRINCIPLE")
#define CLASS_MADE_ON_COPY PRINCIPLE_MADE_ON_COPY " or " MADE_ON_COPY("CONTROL_FOCUS", "FOCUS_ID", "ACTION_FOCUS")
const std::vector<Macros> kOfflineVariants{
    {{"columns", "ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, "
                 "ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, "
                 "iif(" COMPONENT_MADE_ON_COPY ", null, T.ACTION_COMPONENT) as ACTION_COMPONENT, "
                 "iif(" PRINCIPLE_MADE_ON_COPY ", null, T.ACTION_PRINCIPLE) as ACTION_PRINCIPLE, "
                 "iif(" CLASS_MADE_ON_COPY ", null, T.ACTION_FOCUS) as ACTION_FOCUS, "
                 "iif(" CLASS_MADE_ON_COPY ", 1, 0) as CLASS_LEFT_ON_COPY"},
     {"table", "AUDIT_CONTROL_ACTIONS"},
     {"key", "ACTION_ID"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AUDIT_CONTROL_ACTIONS", "'ACTION_ID', T.ACTION_ID")}},
    LINK_VARIANT("AD_CA_ASSERTS", "ASSERTION_ID",
                 RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_RISK_ASSERTIONS", "ASSERTION_ID", "ASSERTION_ID")),
    LINK_VARIANT("AD_CA_ISITEMS", "ACCOUNTISITEM_ID",
                 RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ISITEMS", "ITEM_ID", "ACCOUNTISITEM_ID")),
    LINK_VARIANT("AD_CA_SFPITEMS", "ACCOUNTITEM_ID",
                 RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ITEMS", "ITEM_ID", "ACCOUNTITEM_ID")),
    LINK_VARIANT("AD_CA_CONTROL_TESTS", "ITEM_ID",
                 RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_STEP_ITEMS", "ITEM_ID", "ITEM_ID")),
    LINK_VARIANT("AD_DOCUMENT_CA_IDENTIFIED", "ITEM_ID",
                 RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_STEP_ITEMS", "ITEM_ID", "ITEM_ID")),
    {{"columns", OFFLINE_ASSESS_COLUMNS},
     {"table", "AUDIT_CONTROL_ACTIONS_ASSESS"},
     {"key", "ACTION_ID"},
     {"left", "0"},
     {"changed",
      RAW_CHANGED_COLUMNS("AUDIT_CONTROL_ACTIONS_ASSESS", "'ACTION_ID', T.ACTION_ID, 'AUDIT_ID', T.AUDIT_ID")}},
    LINK_VARIANT("AD_RISK_CONTROL_ACTIONS", "RISK_ID", "0")};
const Sql kCreatedRows{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                       "where AUDIT_ID = :AUDIT_ID and CREATEDON is not null order by &key",
                       kOfflineVariants};
// A changed activity or assessment names the columns that the copy changed (CHANGED_COLUMNS): the return writes only
// those.
const Sql kChangedRows{"/* owner */ select &columns, &changed from &table T where AUDIT_ID = :AUDIT_ID "
                       "and CREATEDON is null and MODIFIEDON is not null order by &key",
                       kOfflineVariants};
#undef CLASS_MADE_ON_COPY
#undef PRINCIPLE_MADE_ON_COPY
#undef COMPONENT_MADE_ON_COPY
#undef MADE_ON_COPY

const Sql kInsertAction{"insert into VIEW_USER_AUDIT_CA_S (" OFFLINE_CA_COLUMNS
                        ") values (:ACTION_ID, :AUDIT_ID, :ACTION_CODE, :ACTION_NAME, :ACTION_DESCRIPTION, "
                        ":ACTION_CONTROL_COMPONENT, :ACTION_TYPE, :AFFECT_STATEMENTS, :AFFECTS_IMPACT, "
                        ":AFFECTS_LIKELIHOOD, :ACTION_COMPONENT, :ACTION_PRINCIPLE, :ACTION_FOCUS)"};
// A column that the copy did not change keeps the server's value, and so does a class that the copy added.
// clang-format off
const Sql kUpdateAction{"update VIEW_USER_AUDIT_CA_S set "
                        RAW_SET_CHANGED("ACTION_CODE") ", "
                        RAW_SET_CHANGED("ACTION_NAME") ", "
                        RAW_SET_CHANGED("ACTION_DESCRIPTION") ", "
                        RAW_SET_CHANGED("ACTION_CONTROL_COMPONENT") ", "
                        RAW_SET_CHANGED("ACTION_TYPE") ", "
                        RAW_SET_CHANGED("AFFECT_STATEMENTS") ", "
                        RAW_SET_CHANGED("AFFECTS_IMPACT") ", "
                        RAW_SET_CHANGED("AFFECTS_LIKELIHOOD") ", "
                        RAW_SET_CHANGED_CLASS("ACTION_COMPONENT") ", "
                        RAW_SET_CHANGED_CLASS("ACTION_PRINCIPLE") ", "
                        RAW_SET_CHANGED_CLASS("ACTION_FOCUS") " "
                        "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
const Sql kDeleteAction{"delete from VIEW_USER_AUDIT_CA_S where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kInsertAssessment{"insert into VIEW_USER_AUDIT_CA_ASSESS_S (" OFFLINE_ASSESS_COLUMNS
                            ") values (:ACTION_ID, :AUDIT_ID, :IS_APPROPRIATELY_PLANNED, :IS_PERSON_SUITABLE, "
                            ":IS_EMBEDDED, :IS_PERFORMED_IN_SERIES, :IS_EFFECTIVE, :IS_APPROPRIATELY_PLANNED_BD, "
                            ":IS_PERSON_SUITABLE_BD, :IS_EMBEDDED_BD, :IS_PERFORMED_IN_SERIES_BD, :IS_EFFECTIVE_BD, "
                            ":TEST_CONTROL)"};
// The answers that the team gives; those by design come from the methodology.
// clang-format off
const Sql kUpdateAssessment{"update VIEW_USER_AUDIT_CA_ASSESS_S set "
                             RAW_SET_CHANGED("IS_APPROPRIATELY_PLANNED") ", "
                             RAW_SET_CHANGED("IS_PERSON_SUITABLE") ", "
                             RAW_SET_CHANGED("IS_EMBEDDED") ", "
                             RAW_SET_CHANGED("IS_PERFORMED_IN_SERIES") ", "
                             RAW_SET_CHANGED("IS_EFFECTIVE") ", "
                             RAW_SET_CHANGED("TEST_CONTROL") " "
                             "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
// The links, one variant for each link table of kTables in its order.
const std::vector<Macros> kLinkVariants{{{"view", "VIEW_USER_AD_CA_ASSERTS_S"}, {"key", "ASSERTION_ID"}},
                                        {{"view", "VIEW_USER_AD_CA_ISITEMS_S"}, {"key", "ACCOUNTISITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_CA_SFPITEMS_S"}, {"key", "ACCOUNTITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_CA_SP_S"}, {"key", "ITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_DOCUMENT_CA_IDEN_S"}, {"key", "ITEM_ID"}},
                                        {{"view", "VIEW_USER_AD_RISK_CA_S"}, {"key", "RISK_ID"}}};
const Sql kInsertLink{"insert into &view (ACTION_ID, AUDIT_ID, &key) values (:ACTION_ID, :AUDIT_ID, :&key)",
                      kLinkVariants};
const Sql kDeleteLink{"delete from &view where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID and &key = :&key",
                      kLinkVariants};
const Sql kLinkPresent{
    "select count(*) from &view where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID and &key = :&key", kLinkVariants};
const Sql kLinkMadeByCaller{"select count(*) from &view where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID "
                            "and &key = :&key and MADE_BY_CALLER = 1",
                            kLinkVariants};

// A risk that the return's register deleted took its links to activities with it.
const Sql kRiskPresent{
    "select count(*) from VIEW_USER_RISK_REGISTER_S where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID"};

constexpr const char* kActionPairs = "AUDIT_CONTROL_ACTIONS";
constexpr const char* kActionsView = "VIEW_USER_AUDIT_CA_S";

/// An activity that the copy classed under a component, principle or focus that it added to the catalogue keeps the
/// server's class (kClassLeftOnCopy).
Record& LeaveClassMadeOnCopy(Transaction& write, Record& row)
{
    return LeaveClassMadeOnCopy(write, row, "CONTROL_COMPONENTS");
}

/// The variant of kLinkVariants for a link table of kTables.
int LinkVariant(int table)
{
    return table == kRisks ? 5 : table - kAsserts;
}

} // namespace

void TAuditDataControlActions::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    const qint64 audit = FMethod.AuditID();
    for (int table = 0; table < kTableCount; ++table) {
        const TOfflineTable& offline = kTables[table];
        const QString name = base + offline.Suffix;
        WriteRawSection(read, kCreatedRows.variant(table), {{"AUDIT_ID", audit}}, name + "-i");
        WriteRawSection(read, kChangedRows.variant(table), {{"AUDIT_ID", audit}}, name + "-u");
        if (table == kActions)
            WriteDeletedKeysSection(read, offline.Table, {"ACTION_ID"}, audit, name + "-d");
        else if (offline.Target)
            WriteDeletedKeysSection(read, offline.Table,
                                    table == kRisks ? QStringList{"RISK_ID", "AUDIT_ID", "ACTION_ID"}
                                                    : QStringList{"ACTION_ID", "AUDIT_ID", offline.Target},
                                    audit, name + "-d");
    }
}

void TAuditDataControlActions::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    // Whatever a file names, the rows go into the engagement being returned.
    const qint64 audit = FMethod.AuditID();
    {
        Query insert(write, kInsertAction);
        ForEachRawRow(base + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            // One that an earlier return brought is changed under its key, and stays deleted where a colleague
            // deleted it meanwhile.
            Record row = read;
            ApplyNewReturnedRow(write, insert, kUpdateAction, LeaveClassMadeOnCopy(write, row), "ACTION_ID",
                                "AUDIT_CONTROL_ACTIONS", audit, kActionsView, blobs);
        });
    }
    // What hangs on an activity made offline follows it to its new key, and a link to a risk made offline follows the
    // risk's; the views skip a row whose activity or target is missing. A link that an earlier return brought stays
    // deleted where a colleague deleted it meanwhile.
    for (const int table : {kAsserts, kISItems, kSFPItems, kTests, kAssessment, kRisks, kIdentified}) {
        const TOfflineTable& offline = kTables[table];
        const bool isLink = table != kAssessment;
        const TRowWithoutKey link{.Object = offline.Table,
                                  .Key = isLink ? QStringList{"ACTION_ID", "AUDIT_ID", offline.Target} : QStringList{},
                                  .Present = isLink ? kLinkPresent.variant(LinkVariant(table)) : SqlText{},
                                  .Counted = isLink ? kLinkVariants[LinkVariant(table)][0].second : ""};
        Query insert(write, isLink ? kInsertLink.variant(LinkVariant(table)) : SqlText{kInsertAssessment});
        ForEachRawRow(base + offline.Suffix + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (isLink && NamesRowLeftOnCopy(write, read, link.Counted))
                return;
            Record row = read;
            row.set("ACTION_ID", PairedID(write, row["ACTION_ID"].toInt64(), "AUDIT_CONTROL_ACTIONS"));
            if (table == kRisks)
                row.set("RISK_ID", PairedID(write, row["RISK_ID"].toInt64(), "AUDIT_RISK_REGISTER"));
            row.set("AUDIT_ID", audit);
            if (isLink)
                ApplyReturnedRow(write, link, insert, row, blobs);
            else
                ExecuteRawRow(insert, row, blobs);
        });
    }
}

void TAuditDataControlActions::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    // The columns of a changed activity that the copy changed, its code, framework and affects flags alike but a class
    // that the copy added to the catalogue, and the team's answers.
    const qint64 audit = FMethod.AuditID();
    ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        UpdateReturnedRow(write, kUpdateAction, LeaveClassMadeOnCopy(write, row).set("AUDIT_ID", audit), kActionsView,
                          {kActionPairs, {"ACTION_ID"}}, blobs);
    });
    ForEachRawRow(base + kTables[kAssessment].Suffix + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        UpdateReturnedRow(write, kUpdateAssessment, Record{read}.set("AUDIT_ID", audit), kActionsView,
                          {"AUDIT_CONTROL_ACTIONS_ASSESS", {"ACTION_ID", "AUDIT_ID"}}, blobs);
    });
}

void TAuditDataControlActions::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    const qint64 audit = FMethod.AuditID();
    // An activity made offline is deleted where an earlier return brought it; one that the server no longer shows the
    // member is counted. Its links went with it, on the server as on the copy, as did those of a risk that is gone.
    std::set<qint64> deleted;
    {
        Query remove(write, kDeleteAction);
        NamingDamageOf(base + "-d", [&] {
            for (Record row : ReadDeletedKeysSection(write, base + "-d", {{"ACTION_ID", kActionPairs, true}})) {
                DeleteReturnedRow(remove, row.set("AUDIT_ID", audit), kActionsView, kActionPairs, {"ACTION_ID"});
                deleted.insert(row["ACTION_ID"].toInt64());
            }
        });
    }
    // A link that the copy made and deleted again goes only where an earlier return brought it, and made it.
    for (const int table : {kAsserts, kISItems, kSFPItems, kTests, kRisks, kIdentified}) {
        const TOfflineTable& offline = kTables[table];
        const TRowWithoutKey link{.Object = offline.Table,
                                  .Key = {"ACTION_ID", "AUDIT_ID", offline.Target},
                                  .Present = kLinkPresent.variant(LinkVariant(table)),
                                  .Counted = kLinkVariants[LinkVariant(table)][0].second,
                                  .MadeByCaller = kLinkMadeByCaller.variant(LinkVariant(table))};
        Query remove(write, kDeleteLink.variant(LinkVariant(table)));
        NamingDamageOf(base + offline.Suffix + "-d", [&] {
            for (Record row :
                 ReadDeletedRowsSection(write, base + offline.Suffix + "-d",
                                        {{"ACTION_ID", kActionPairs}, {"RISK_ID", "AUDIT_RISK_REGISTER"}}, link, audit))
                if (!deleted.contains(row["ACTION_ID"].toInt64()) &&
                    (table != kRisks || write.scalar(kRiskPresent, row).toInt64() > 0))
                    DeleteReturnedRow(remove, row, link);
        });
    }
}

} // namespace quenley
