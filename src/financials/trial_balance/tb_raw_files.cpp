#include "financials/trial_balance/tb_raw_files.h"

#include "core/database/raw_sections.h"

#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/system/error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quenley {
namespace {

const std::vector<Macros> kVersionViews{
    {{"view", "VIEW_USER_AD_TB_INITIAL_S"}, {"notes", ", NOTES"}, {"notesValue", ", :NOTES"}},
    {{"view", "VIEW_USER_AD_TB_CONTROL_S"}, {"notes", ""}, {"notesValue", ""}},
    {{"view", "VIEW_USER_AD_TB_PREVIOUS_S"}, {"notes", ""}, {"notesValue", ""}}};
const Sql kVersionRows{"select ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT &notes "
                       "from &view where AUDIT_ID = :AUDIT_ID",
                       kVersionViews};
const Sql kInsertVersionRow{
    "insert into &view (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT "
    "&notes) values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, "
    ":KS_KT &notesValue)",
    kVersionViews};
const Sql kUpdateVersionRow{"update &view set NS_DT = :NS_DT, NS_KT = :NS_KT, OB_DT = :OB_DT, OB_KT = :OB_KT, "
                            "KS_DT = :KS_DT, KS_KT = :KS_KT where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID "
                            "and REPORT_ID = :REPORT_ID",
                            kVersionViews};
const Sql kUpdateInitialNotes{"update VIEW_USER_AD_TB_INITIAL_S set NOTES = :NOTES where ACCOUNT_ID = :ACCOUNT_ID "
                              "and AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID"};
const Sql kDeleteVersionRow{"delete from &view where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID "
                            "and REPORT_ID = :REPORT_ID",
                            kVersionViews};

// What an offline copy changed, read as the copy's owner: rows created there have their creation stamp, those that
// came with the engagement and were changed only their change stamp.
const std::vector<Macros> kTables{
    {{"columns", "ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTISITEM_ID, "
                 "ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE"},
     {"table", "AS_AUDIT_ACCOUNTCHART"}},
    {{"columns", "ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE"}, {"table", "AS_AUDIT_TB_REPORTS"}},
    {{"columns", "ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES"},
     {"table", "AD_TB_START"}},
    {{"columns", "ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT"},
     {"table", "AD_TB_FINISH"}},
    {{"columns", "ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT"},
     {"table", "AD_TB_PREVIOUS"}}};
const Sql kCreated{"/* owner */ select &columns from &table where AUDIT_ID = :AUDIT_ID and CREATEDON is not null "
                   "order by 1",
                   kTables};
const Sql kChanged{"/* owner */ select &columns from &table where AUDIT_ID = :AUDIT_ID and CREATEDON is null "
                   "and MODIFIEDON is not null order by 1",
                   kTables};
// The keys logged as deleted and not as made again since.
const Sql kDeletedKeys{
    "/* owner */ select distinct cast(K.KEY_VALUE as bigint) as &key, cast(A.KEY_VALUE as bigint) as AUDIT_ID "
    "from IBE$LOG_TABLES T "
    "join IBE$LOG_KEYS A on A.LOG_TABLES_ID = T.ID and A.KEY_FIELD = 'AUDIT_ID' "
    "join IBE$LOG_KEYS K on K.LOG_TABLES_ID = T.ID and K.KEY_FIELD = :KEY_FIELD "
    "where T.TABLE_NAME = :TABLE_NAME and T.OPERATION = 'D' and A.KEY_VALUE = :AUDIT_TEXT "
    "and not exists (select 1 from IBE$LOG_TABLES I "
    "join IBE$LOG_KEYS IA on IA.LOG_TABLES_ID = I.ID and IA.KEY_FIELD = 'AUDIT_ID' and IA.KEY_VALUE = A.KEY_VALUE "
    "join IBE$LOG_KEYS IK on IK.LOG_TABLES_ID = I.ID and IK.KEY_FIELD = K.KEY_FIELD and IK.KEY_VALUE = K.KEY_VALUE "
    "where I.TABLE_NAME = T.TABLE_NAME and I.OPERATION = 'I' and I.ID > T.ID)",
    {{{"key", "ACCOUNT_ID"}}, {{"key", "ITEM_ID"}}}};
const Sql kDeletedRows{
    "/* owner */ select distinct cast(K.KEY_VALUE as bigint) as ACCOUNT_ID, cast(A.KEY_VALUE as bigint) as AUDIT_ID, "
    "cast(R.KEY_VALUE as bigint) as REPORT_ID from IBE$LOG_TABLES T "
    "join IBE$LOG_KEYS A on A.LOG_TABLES_ID = T.ID and A.KEY_FIELD = 'AUDIT_ID' "
    "join IBE$LOG_KEYS K on K.LOG_TABLES_ID = T.ID and K.KEY_FIELD = 'ACCOUNT_ID' "
    "join IBE$LOG_KEYS R on R.LOG_TABLES_ID = T.ID and R.KEY_FIELD = 'REPORT_ID' "
    "where T.TABLE_NAME = :TABLE_NAME and T.OPERATION = 'D' and A.KEY_VALUE = :AUDIT_TEXT "
    "and not exists (select 1 from IBE$LOG_TABLES I "
    "join IBE$LOG_KEYS IA on IA.LOG_TABLES_ID = I.ID and IA.KEY_FIELD = 'AUDIT_ID' and IA.KEY_VALUE = A.KEY_VALUE "
    "join IBE$LOG_KEYS IK on IK.LOG_TABLES_ID = I.ID and IK.KEY_FIELD = 'ACCOUNT_ID' and IK.KEY_VALUE = K.KEY_VALUE "
    "join IBE$LOG_KEYS IR on IR.LOG_TABLES_ID = I.ID and IR.KEY_FIELD = 'REPORT_ID' and IR.KEY_VALUE = R.KEY_VALUE "
    "where I.TABLE_NAME = T.TABLE_NAME and I.OPERATION = 'I' and I.ID > T.ID)"};

const Sql kNewAccountID{"select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1) from RDB$DATABASE"};
const Sql kNewGroupID{"select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE"};
const Sql kInsertAccount{"insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, "
                         "ACCOUNTITEM_ID, ACCOUNTISITEM_ID, ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE) values "
                         "(:ACCOUNT_ID, :AUDIT_ID, :ACCOUNT_SHIF, :ACCOUNT_NAME, :ACCOUNTITEM_ID, :ACCOUNTISITEM_ID, "
                         ":ACCOUNTITEM_SIGN_CHANGE, :ACCOUNTISITEM_SIGN_CHANGE)"};
const Sql kUpdateAccount{"update VIEW_USER_AS_AUDIT_ACCCHART_S set ACCOUNT_SHIF = :ACCOUNT_SHIF, "
                         "ACCOUNT_NAME = :ACCOUNT_NAME, ACCOUNTITEM_ID = :ACCOUNTITEM_ID, "
                         "ACCOUNTISITEM_ID = :ACCOUNTISITEM_ID, ACCOUNTITEM_SIGN_CHANGE = :ACCOUNTITEM_SIGN_CHANGE, "
                         "ACCOUNTISITEM_SIGN_CHANGE = :ACCOUNTISITEM_SIGN_CHANGE "
                         "where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kDeleteAccount{
    "delete from VIEW_USER_AS_AUDIT_ACCCHART_S where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kInsertGroup{"insert into VIEW_USER_AS_AUDIT_TB_REP_S (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, "
                       "CHILD_TYPE) values (:ITEM_ID, :AUDIT_ID, :PARENT_ID, :ITEM_NO, :ITEM_NAME, :CHILD_TYPE)"};
const Sql kUpdateGroup{
    "update VIEW_USER_AS_AUDIT_TB_REP_S set PARENT_ID = :PARENT_ID, ITEM_NO = :ITEM_NO, "
    "ITEM_NAME = :ITEM_NAME, CHILD_TYPE = :CHILD_TYPE where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kDeleteGroup{"delete from VIEW_USER_AS_AUDIT_TB_REP_S where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kHasAccount{"select count(*) from VIEW_USER_AS_AUDIT_ACCCHART_S where ACCOUNT_ID = :ACCOUNT_ID "
                      "and AUDIT_ID = :AUDIT_ID"};
const Sql kHasGroup{
    "select count(*) from VIEW_USER_AS_AUDIT_TB_REP_S where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

int VersionOf(TTrialBalanceSection section)
{
    return section == TTrialBalanceSection::Initial   ? tbrInitial
           : section == TTrialBalanceSection::Control ? tbrControl
                                                      : tbrPrevious;
}

void Write(Query& query, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QCoreApplication::translate("TTrialBalanceRawFiles", "Cannot write %1: %2")
                        .arg(fileName, file.errorString()));
    writeTableFile(query, file);
    if (!file.commit())
        throw Error(QCoreApplication::translate("TTrialBalanceRawFiles", "Cannot write %1: %2")
                        .arg(fileName, file.errorString()));
}

/// Every row of the file, or none when there is no file.
std::vector<Record> Read(const QString& fileName)
{
    std::vector<Record> rows;
    QFile file(fileName);
    if (!file.exists())
        return rows;
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QCoreApplication::translate("TTrialBalanceRawFiles", "Cannot read %1: %2")
                        .arg(fileName, file.errorString()));
    TableFileReader reader(file);
    while (reader.next())
        rows.push_back(reader.record());
    return rows;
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
    Write(rows, fileName);
}

void TTrialBalanceRawFiles::ImportVersion(Transaction& write, TTrialBalanceReport version, const QString& fileName)
{
    for (const Record& row : Read(fileName))
        write.execute(kInsertVersionRow.variant(version), row);
}

void TTrialBalanceRawFiles::ExportChanges(Transaction& read, TTrialBalanceSection section, qint64 auditID,
                                          const QString& base)
{
    const int table = int(section);
    const Params audit{{"AUDIT_ID", auditID}};
    Query created = read.query(kCreated.variant(table), audit);
    Write(created, base + "-i");
    Query changed = read.query(kChanged.variant(table), audit);
    Write(changed, base + "-u");
    const QString tableName = QString::fromUtf8(kTables[table][1].second);
    const Params deleted{{"TABLE_NAME", tableName}, {"AUDIT_TEXT", QString::number(auditID)}};
    if (section == TTrialBalanceSection::ChartOfAccounts || section == TTrialBalanceSection::Groups) {
        Params keyed = deleted;
        keyed.set("KEY_FIELD", section == TTrialBalanceSection::Groups ? "ITEM_ID" : "ACCOUNT_ID");
        Query keys = read.query(kDeletedKeys.variant(section == TTrialBalanceSection::Groups), keyed);
        Write(keys, base + "-d");
    } else {
        Query keys = read.query(kDeletedRows, deleted);
        Write(keys, base + "-d");
    }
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
    for (Record row : Read(File(TTrialBalanceSection::Groups, "-i"))) {
        const qint64 offline = row["ITEM_ID"].toInt64();
        // One that an earlier return brought is changed under its key.
        const TReturnedRowKey key = ServerKeyOfNewRow(FTransaction, offline, "AS_AUDIT_TB_REPORTS", kNewGroupID);
        FGroups[offline] = key.ID;
        row.set("ITEM_ID", key.ID).set("AUDIT_ID", FAuditID);
        if (!row["PARENT_ID"].isNull())
            row.set("PARENT_ID", Group(row["PARENT_ID"].toInt64()));
        FTransaction.execute(key.Known ? kUpdateGroup : kInsertGroup, row);
    }
}

void TTrialBalanceReturn::NewAccounts()
{
    for (Record row : Read(File(TTrialBalanceSection::ChartOfAccounts, "-i"))) {
        // The adjusting entries and the lead schedules' cells of the return name the account by its copy's key; one
        // that an earlier return brought is changed under its key.
        const TReturnedRowKey key =
            ServerKeyOfNewRow(FTransaction, row["ACCOUNT_ID"].toInt64(), "AS_AUDIT_ACCOUNTCHART", kNewAccountID);
        FAccounts[row["ACCOUNT_ID"].toInt64()] = key.ID;
        row.set("ACCOUNT_ID", key.ID).set("AUDIT_ID", FAuditID);
        FTransaction.execute(key.Known ? kUpdateAccount : kInsertAccount, row);
    }
}

void TTrialBalanceReturn::NewRows(TTrialBalanceSection section)
{
    for (Record row : Read(File(section, "-i"))) {
        row.set("ACCOUNT_ID", Account(row["ACCOUNT_ID"].toInt64()))
            .set("REPORT_ID", Group(row["REPORT_ID"].toInt64()))
            .set("AUDIT_ID", FAuditID);
        // A row whose account or group the engagement no longer has is left out.
        if (FTransaction.scalar(kHasAccount, row).toInt() == 0 ||
            FTransaction.scalar(kHasGroup, {{"ITEM_ID", row["REPORT_ID"]}, {"AUDIT_ID", FAuditID}}).toInt() == 0)
            continue;
        FTransaction.execute(kInsertVersionRow.variant(VersionOf(section)), row);
    }
}

void TTrialBalanceReturn::Changed(TTrialBalanceSection section)
{
    for (Record row : Read(File(section, "-u"))) {
        row.set("AUDIT_ID", FAuditID);
        switch (section) {
        case TTrialBalanceSection::ChartOfAccounts:
            FTransaction.execute(kUpdateAccount, row);
            break;
        case TTrialBalanceSection::Groups:
            if (!row["PARENT_ID"].isNull())
                row.set("PARENT_ID", Group(row["PARENT_ID"].toInt64()));
            FTransaction.execute(kUpdateGroup, row);
            break;
        default:
            FTransaction.execute(kUpdateVersionRow.variant(VersionOf(section)), row);
            if (section == TTrialBalanceSection::Initial)
                FTransaction.execute(kUpdateInitialNotes, row);
        }
    }
}

void TTrialBalanceReturn::Deleted(TTrialBalanceSection section)
{
    for (Record row : Read(File(section, "-d"))) {
        row.set("AUDIT_ID", FAuditID);
        switch (section) {
        case TTrialBalanceSection::ChartOfAccounts:
            FTransaction.execute(kDeleteAccount, row);
            break;
        case TTrialBalanceSection::Groups:
            FTransaction.execute(kDeleteGroup, row);
            break;
        default:
            FTransaction.execute(kDeleteVersionRow.variant(VersionOf(section)), row);
        }
    }
}

} // namespace quenley
