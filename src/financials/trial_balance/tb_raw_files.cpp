#include "financials/trial_balance/tb_raw_files.h"

#include "core/database/raw_sections.h"

#include "platform/data/query.h"

#include <QDir>

namespace quenley {
namespace {

const std::vector<Macros> kVersionViews{
    {{"view", "VIEW_USER_AD_TB_INITIAL_S"},
     {"notes", ", NOTES"},
     {"notesValue", ", :NOTES"},
     {"notesChanged", ", " RAW_SET_CHANGED("NOTES")}},
    {{"view", "VIEW_USER_AD_TB_CONTROL_S"}, {"notes", ""}, {"notesValue", ""}, {"notesChanged", ""}},
    {{"view", "VIEW_USER_AD_TB_PREVIOUS_S"}, {"notes", ""}, {"notesValue", ""}, {"notesChanged", ""}}};
const Sql kVersionRows{"select ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT &notes "
                       "from &view where AUDIT_ID = :AUDIT_ID",
                       kVersionViews};
const Sql kInsertVersionRow{
    "insert into &view (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT "
    "&notes) values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, "
    ":KS_KT &notesValue)",
    kVersionViews};
// The six balances of a row go together, as the copy changed any of them or none; a row of an offline return that
// names the columns that the copy changed keeps the server's where it changed none, and its notes where it left them.
#define BALANCES_CHANGED                                                                                               \
    RAW_COPY_CHANGED("NS_DT")                                                                                          \
    " or " RAW_COPY_CHANGED("NS_KT") " or " RAW_COPY_CHANGED("OB_DT") " or " RAW_COPY_CHANGED(                         \
        "OB_KT") " or " RAW_COPY_CHANGED("KS_DT") " or " RAW_COPY_CHANGED("KS_KT")
// clang-format off
const Sql kUpdateVersionRow{"update &view set "
                            RAW_SET_WITH("NS_DT", BALANCES_CHANGED) ", "
                            RAW_SET_WITH("NS_KT", BALANCES_CHANGED) ", "
                            RAW_SET_WITH("OB_DT", BALANCES_CHANGED) ", "
                            RAW_SET_WITH("OB_KT", BALANCES_CHANGED) ", "
                            RAW_SET_WITH("KS_DT", BALANCES_CHANGED) ", "
                            RAW_SET_WITH("KS_KT", BALANCES_CHANGED) " "
                            "where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID",
                            kVersionViews};
// The same with the notes, for a row that the copy made and an earlier return brought.
const Sql kChangeMadeVersionRow{"update &view set "
                                RAW_SET_WITH("NS_DT", BALANCES_CHANGED) ", "
                                RAW_SET_WITH("NS_KT", BALANCES_CHANGED) ", "
                                RAW_SET_WITH("OB_DT", BALANCES_CHANGED) ", "
                                RAW_SET_WITH("OB_KT", BALANCES_CHANGED) ", "
                                RAW_SET_WITH("KS_DT", BALANCES_CHANGED) ", "
                                RAW_SET_WITH("KS_KT", BALANCES_CHANGED) " &notesChanged "
                                "where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID",
                                kVersionViews};
// clang-format on
#undef BALANCES_CHANGED
const Sql kUpdateInitialNotes{"update VIEW_USER_AD_TB_INITIAL_S set " RAW_SET_CHANGED(
    "NOTES") " "
             "where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID"};
const Sql kDeleteVersionRow{"delete from &view where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID "
                            "and REPORT_ID = :REPORT_ID",
                            kVersionViews};
const Sql kVersionRowPresent{"select count(*) from &view where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID "
                             "and REPORT_ID = :REPORT_ID",
                             kVersionViews};

// What an offline copy changed, read as the copy's owner: rows created there have their creation stamp, those that
// came with the engagement and were changed only their change stamp. An account that names a statement line that the
// copy made says so (NAMES_ROW_LEFT_ON_COPY): the line stays on the copy, and under its key the server may have a
// colleague's.
#define TB_ROW_KEYS "'ACCOUNT_ID', T.ACCOUNT_ID, 'AUDIT_ID', T.AUDIT_ID, 'REPORT_ID', T.REPORT_ID"
const std::vector<Macros> kTables{
    {{"columns", "ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTISITEM_ID, "
                 "ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE"},
     {"table", "AS_AUDIT_ACCOUNTCHART"},
     {"left", "maxvalue(" RAW_NAMES_ROW_MADE_ON_COPY(
                  "AS_AUDIT_ACCOUNT_ITEMS", "ITEM_ID",
                  "ACCOUNTITEM_ID") ", " RAW_NAMES_ROW_MADE_ON_COPY("AS_AUDIT_ACCOUNT_ISITEMS", "ITEM_ID",
                                                                    "ACCOUNTISITEM_ID") ")"},
     {"changed", RAW_CHANGED_COLUMNS("AS_AUDIT_ACCOUNTCHART", "'ACCOUNT_ID', T.ACCOUNT_ID, 'AUDIT_ID', T.AUDIT_ID")}},
    {{"columns", "ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE"},
     {"table", "AS_AUDIT_TB_REPORTS"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AS_AUDIT_TB_REPORTS", "'ITEM_ID', T.ITEM_ID, 'AUDIT_ID', T.AUDIT_ID")}},
    {{"columns", "ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES"},
     {"table", "AD_TB_START"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AD_TB_START", TB_ROW_KEYS)}},
    {{"columns", "ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT"},
     {"table", "AD_TB_FINISH"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AD_TB_FINISH", TB_ROW_KEYS)}},
    {{"columns", "ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT"},
     {"table", "AD_TB_PREVIOUS"},
     {"left", "0"},
     {"changed", RAW_CHANGED_COLUMNS("AD_TB_PREVIOUS", TB_ROW_KEYS)}}};
const Sql kCreated{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                   "where AUDIT_ID = :AUDIT_ID and CREATEDON is not null order by 1",
                   kTables};
#undef TB_ROW_KEYS
// A changed row names the columns that the copy changed (CHANGED_COLUMNS): the return writes only those.
const Sql kChanged{"/* owner */ select &columns, &left as NAMES_ROW_LEFT_ON_COPY, &changed from &table T "
                   "where AUDIT_ID = :AUDIT_ID and CREATEDON is null and MODIFIEDON is not null order by 1",
                   kTables};
const Sql kInsertAccount{"insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, "
                         "ACCOUNTITEM_ID, ACCOUNTISITEM_ID, ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE) values "
                         "(:ACCOUNT_ID, :AUDIT_ID, :ACCOUNT_SHIF, :ACCOUNT_NAME, :ACCOUNTITEM_ID, :ACCOUNTISITEM_ID, "
                         ":ACCOUNTITEM_SIGN_CHANGE, :ACCOUNTISITEM_SIGN_CHANGE)"};
// A changed account or group writes the columns that the copy changed; the others keep the server's values.
// clang-format off
const Sql kUpdateAccount{"update VIEW_USER_AS_AUDIT_ACCCHART_S set "
                         RAW_SET_CHANGED("ACCOUNT_SHIF") ", "
                         RAW_SET_CHANGED("ACCOUNT_NAME") ", "
                         RAW_SET_CHANGED("ACCOUNTITEM_ID") ", "
                         RAW_SET_CHANGED("ACCOUNTISITEM_ID") ", "
                         RAW_SET_CHANGED("ACCOUNTITEM_SIGN_CHANGE") ", "
                         RAW_SET_CHANGED("ACCOUNTISITEM_SIGN_CHANGE") " "
                         "where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
const Sql kDeleteAccount{
    "delete from VIEW_USER_AS_AUDIT_ACCCHART_S where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kInsertGroup{"insert into VIEW_USER_AS_AUDIT_TB_REP_S (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, "
                       "CHILD_TYPE) values (:ITEM_ID, :AUDIT_ID, :PARENT_ID, :ITEM_NO, :ITEM_NAME, :CHILD_TYPE)"};
// clang-format off
const Sql kUpdateGroup{"update VIEW_USER_AS_AUDIT_TB_REP_S set "
                       RAW_SET_CHANGED("PARENT_ID") ", "
                       RAW_SET_CHANGED("ITEM_NO") ", "
                       RAW_SET_CHANGED("ITEM_NAME") ", "
                       RAW_SET_CHANGED("CHILD_TYPE") " "
                       "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
// An account or a group that a colleague deleted took its rows of the versions along.
const Sql kAccountPresent{
    "select count(*) from VIEW_USER_AS_AUDIT_ACCCHART_S where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kGroupPresent{
    "select count(*) from VIEW_USER_AS_AUDIT_TB_REP_S where ITEM_ID = :REPORT_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kDeleteGroup{"delete from VIEW_USER_AS_AUDIT_TB_REP_S where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

// The pairs of the rows that a return makes, and the views under which one that is not applied is counted.
constexpr const char* kAccountPairs = "AS_AUDIT_ACCOUNTCHART";
constexpr const char* kGroupPairs = "AS_AUDIT_TB_REPORTS";
// How the copy's log names an account or a group of the chart whose change a merge leaves out.
const TReturnedRowName kAccountName{kAccountPairs, {"ACCOUNT_ID", "AUDIT_ID"}};
const TReturnedRowName kGroupName{kGroupPairs, {"ITEM_ID", "AUDIT_ID"}};
constexpr const char* kAccountsView = "VIEW_USER_AS_AUDIT_ACCCHART_S";
constexpr const char* kGroupsView = "VIEW_USER_AS_AUDIT_TB_REP_S";

int VersionOf(TTrialBalanceSection section)
{
    return section == TTrialBalanceSection::Initial   ? tbrInitial
           : section == TTrialBalanceSection::Control ? tbrControl
                                                      : tbrPrevious;
}

/// A row of a version, which is named by its account and group, as the return records it.
TRowWithoutKey VersionRow(TTrialBalanceSection section)
{
    const int version = VersionOf(section);
    return {.Object = kTables[int(section)][1].second,
            .Key = {"ACCOUNT_ID", "AUDIT_ID", "REPORT_ID"},
            .Present = kVersionRowPresent.variant(version),
            .Counted = kVersionViews[version][0].second,
            .Change = kChangeMadeVersionRow.variant(version)};
}

} // namespace

QString TTrialBalanceRawFiles::BaseName(TTrialBalanceSection section)
{
    switch (section) {
    case TTrialBalanceSection::ChartOfAccounts:
        return "ChartOfAccounts";
    case TTrialBalanceSection::Groups:
        return "Statements_TB_Groups";
    case TTrialBalanceSection::Initial:
        return "Statements_TB_Initial";
    case TTrialBalanceSection::Control:
        return "Statements_TB_Control";
    case TTrialBalanceSection::Previous:
        return "Statements_TB_Previous";
    }
    return {};
}

void TTrialBalanceRawFiles::ExportVersion(Transaction& read, TTrialBalanceReport version, qint64 auditID,
                                          const QString& fileName)
{
    Query rows = read.query(kVersionRows.variant(version), {{"AUDIT_ID", auditID}});
    WriteRawSection(rows, fileName);
}

void TTrialBalanceRawFiles::ImportVersion(Transaction& write, TTrialBalanceReport version, const QString& fileName)
{
    Query insert(write, kInsertVersionRow.variant(version));
    ForEachRawRow(fileName, [&](const Record& row, const TRawRowBlobs& blobs) { ExecuteRawRow(insert, row, blobs); });
}

void TTrialBalanceRawFiles::ExportChanges(Transaction& read, TTrialBalanceSection section, qint64 auditID,
                                          const QString& base)
{
    const int table = int(section);
    const Params audit{{"AUDIT_ID", auditID}};
    Query created = read.query(kCreated.variant(table), audit);
    WriteRawSection(created, base + "-i");
    Query changed = read.query(kChanged.variant(table), audit);
    WriteRawSection(changed, base + "-u");
    const QString tableName = QString::fromUtf8(kTables[table][1].second);
    // Those made there too, which the server deletes where an earlier return brought them.
    const QStringList keys = section == TTrialBalanceSection::ChartOfAccounts ? QStringList{"ACCOUNT_ID", "AUDIT_ID"}
                             : section == TTrialBalanceSection::Groups
                                 ? QStringList{"ITEM_ID", "AUDIT_ID"}
                                 : QStringList{"ACCOUNT_ID", "AUDIT_ID", "REPORT_ID"};
    WriteDeletedKeysSection(read, tableName, keys, auditID, base + "-d");
}

TTrialBalanceReturn::TTrialBalanceReturn(Transaction& transaction, qint64 auditID, QString folder)
    : FTransaction(transaction), FAuditID(auditID), FFolder(std::move(folder))
{
}

QString TTrialBalanceReturn::File(TTrialBalanceSection section, const char* suffix) const
{
    return QDir(FFolder).filePath(TTrialBalanceRawFiles::BaseName(section) + suffix);
}

qint64 TTrialBalanceReturn::Account(qint64 offline) const
{
    const auto pair = FAccounts.find(offline);
    return pair == FAccounts.end() ? offline : pair->second;
}

qint64 TTrialBalanceReturn::Group(qint64 offline) const
{
    const auto pair = FGroups.find(offline);
    return pair == FGroups.end() ? offline : pair->second;
}

void TTrialBalanceReturn::Apply()
{
    using enum TTrialBalanceSection;
    NewGroups();
    NewAccounts();
    for (TTrialBalanceSection version : {Initial, Previous, Control})
        NewRows(version);
    for (TTrialBalanceSection section : {Initial, Previous, Control, Groups, ChartOfAccounts})
        Changed(section);
    for (TTrialBalanceSection section : {Initial, Previous, Control, Groups, ChartOfAccounts})
        Deleted(section);
}

void TTrialBalanceReturn::NewGroups()
{
    // Parents were made before their children, so their keys come first.
    Query insert(FTransaction, kInsertGroup);
    ForEachRawRow(File(TTrialBalanceSection::Groups, "-i"), [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        const qint64 offline = row["ITEM_ID"].toInt64();
        // One that an earlier return brought is changed under its key, and stays deleted where a colleague deleted it
        // meanwhile.
        const TReturnedRowKey key = ServerKeyOfNewRow(FTransaction, offline, kGroupPairs);
        FGroups[offline] = key.ID;
        row.set("ITEM_ID", key.ID).set("AUDIT_ID", FAuditID);
        if (!row["PARENT_ID"].isNull())
            row.set("PARENT_ID", Group(row["PARENT_ID"].toInt64()));
        if (key.Known)
            UpdateReturnedRow(FTransaction, kUpdateGroup, row, kGroupsView, kGroupName, blobs);
        else
            ExecuteRawRow(insert, row, blobs);
    });
}

void TTrialBalanceReturn::NewAccounts()
{
    Query insert(FTransaction, kInsertAccount);
    ForEachRawRow(
        File(TTrialBalanceSection::ChartOfAccounts, "-i"), [&](const Record& read, const TRawRowBlobs& blobs) {
            Record row = read;
            // The adjusting entries and the lead schedules' cells of the return name the account by its copy's key; one
            // that an earlier return brought is changed under its key.
            const TReturnedRowKey key = ServerKeyOfNewRow(FTransaction, row["ACCOUNT_ID"].toInt64(), kAccountPairs);
            FAccounts[row["ACCOUNT_ID"].toInt64()] = key.ID;
            row.set("ACCOUNT_ID", key.ID).set("AUDIT_ID", FAuditID);
            // One on a line that the copy made is left out, and so, under the key it was given, are its rows.
            if (NamesRowLeftOnCopy(FTransaction, row, kAccountsView))
                return;
            if (key.Known)
                UpdateReturnedRow(FTransaction, kUpdateAccount, row, kAccountsView, kAccountName, blobs);
            else
                ExecuteRawRow(insert, row, blobs);
        });
}

void TTrialBalanceReturn::NewRows(TTrialBalanceSection section)
{
    // One that an earlier return brought stays deleted where a colleague deleted it meanwhile.
    const TRowWithoutKey kind = VersionRow(section);
    Query insert(FTransaction, kInsertVersionRow.variant(VersionOf(section)));
    ForEachRawRow(File(section, "-i"), [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        row.set("ACCOUNT_ID", Account(row["ACCOUNT_ID"].toInt64()))
            .set("REPORT_ID", Group(row["REPORT_ID"].toInt64()))
            .set("AUDIT_ID", FAuditID);
        // A row whose account or group the engagement does not have, as one not taken from the chart above or one that
        // a colleague deleted meanwhile, is skipped by the server and counted.
        ApplyReturnedRow(FTransaction, kind, insert, row, blobs);
    });
}

void TTrialBalanceReturn::Changed(TTrialBalanceSection section)
{
    ForEachRawRow(File(section, "-u"), [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        row.set("AUDIT_ID", FAuditID);
        // An older copy's file names no changed columns: its rows are written whole.
        if (!row.find(QString::fromLatin1(kChangedColumns)))
            row.set(kChangedColumns, Value());
        // One that a colleague deleted on the server meanwhile is not made again.
        switch (section) {
        case TTrialBalanceSection::ChartOfAccounts:
            if (!NamesRowLeftOnCopy(FTransaction, row, kAccountsView))
                UpdateReturnedRow(FTransaction, kUpdateAccount, row, kAccountsView, kAccountName, blobs);
            break;
        case TTrialBalanceSection::Groups:
            if (!row["PARENT_ID"].isNull())
                row.set("PARENT_ID", Group(row["PARENT_ID"].toInt64()));
            UpdateReturnedRow(FTransaction, kUpdateGroup, row, kGroupsView, kGroupName, blobs);
            break;
        default:
            // The notes go in a statement of their own, which reads them from the file again.
            if (const TRowWithoutKey kind = VersionRow(section);
                UpdateReturnedRow(FTransaction, kUpdateVersionRow.variant(VersionOf(section)), row,
                                  kVersionViews[VersionOf(section)][0].second,
                                  {QString::fromLatin1(kind.Object), kind.Key}, blobs) &&
                section == TTrialBalanceSection::Initial)
                ExecuteRawRow(FTransaction, kUpdateInitialNotes, row, blobs);
        }
    });
}

void TTrialBalanceReturn::Deleted(TTrialBalanceSection section)
{
    // A row made offline is deleted where an earlier return brought it, a row of the versions on the server's keys of
    // its account and group. One that the copy made and deleted again between two returns never reached the server,
    // whose row under the same keys is a colleague's.
    const QString file = File(section, "-d");
    NamingDamageOf(file, [&] {
        const std::vector<Record> rows =
            section == TTrialBalanceSection::ChartOfAccounts
                ? ReadDeletedKeysSection(FTransaction, file, {{"ACCOUNT_ID", kAccountPairs, true}})
            : section == TTrialBalanceSection::Groups
                ? ReadDeletedKeysSection(FTransaction, file, {{"ITEM_ID", kGroupPairs, true}})
                : ReadDeletedRowsSection(FTransaction, file,
                                         {{"ACCOUNT_ID", kAccountPairs}, {"REPORT_ID", kGroupPairs}},
                                         VersionRow(section), FAuditID);
        // One that the server no longer shows the member is counted, but for a row of a version whose account or group
        // is gone, which took it along.
        const bool isAccount = section == TTrialBalanceSection::ChartOfAccounts;
        const bool isGroup = section == TTrialBalanceSection::Groups;
        Query remove(FTransaction, isAccount ? SqlText{kDeleteAccount}
                                   : isGroup ? SqlText{kDeleteGroup}
                                             : kDeleteVersionRow.variant(VersionOf(section)));
        const QString counted = isAccount ? kAccountsView
                                : isGroup ? kGroupsView
                                          : kVersionViews[VersionOf(section)][0].second;
        for (Record row : rows) {
            row.set("AUDIT_ID", FAuditID);
            if (!isAccount && !isGroup &&
                (FTransaction.scalar(kAccountPresent, row).toInt64() == 0 ||
                 FTransaction.scalar(kGroupPresent, row).toInt64() == 0)) {
                remove.execute(row);
                continue;
            }
            DeleteReturnedRow(remove, row, counted, QString::fromUtf8(kTables[int(section)][1].second),
                              isAccount ? QStringList{"ACCOUNT_ID"}
                              : isGroup ? QStringList{"ITEM_ID"}
                                        : QStringList{"ACCOUNT_ID", "REPORT_ID"});
        }
    });
}

} // namespace quenley
