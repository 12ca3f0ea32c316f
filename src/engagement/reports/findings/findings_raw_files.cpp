// The engagement's findings and their details as raw-file sections: whole when the engagement is taken offline and
// installed, and as the rows that the copy made, changed and deleted when it comes back. The return writes through the
// `_S` views, which skip what the member may no longer change, always into the engagement being returned.

#include "core/database/raw_sections.h"
#include "engagement/reports/findings/findings_report.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <QFile>

namespace quenley {
namespace {

// What every file carries, older ones included.
#define FINDING_COLUMNS                                                                                                \
    "ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT, ASCERTAINMENT_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, "          \
    "CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, "            \
    "RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, PROCESS_ID, AUDITEE_STRUCTURE_ID, "        \
    "SUBSIDARY_ID, RESPONSIBLE_PERSON_ID, DEADLINE_DATE"
// What newer files carry besides: a file without one of them leaves the server's value as it is.
#define FINDING_MORE_COLUMNS                                                                                           \
    "ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, FINDING_STATE, FINDING_RESOLUTION, FINDING_TYPE_ID, "                    \
    "CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE, AREA_MANAGER_ID, RESPONSIBLE_EMPLOYEE_ID, SHOW_IN_TRACKING_SYSTEM, "  \
    "REQUESTED_NEW_DEADLINE, IDENTIFIED_ON, IDENTIFIED_BY, REVIEWED_DATE, CLOSED_DATE, OPENED_ON"
#define DETAIL_COLUMNS "DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT"

const char* const kMoreColumns[] = {"ASCERTAINMENT_CODE",
                                    "ASCERTAINMENT_TITLE",
                                    "FINDING_STATE",
                                    "FINDING_RESOLUTION",
                                    "FINDING_TYPE_ID",
                                    "CORRECTIVE_MEASURES",
                                    "AREA_MANAGER_RESPONSE",
                                    "AREA_MANAGER_ID",
                                    "RESPONSIBLE_EMPLOYEE_ID",
                                    "SHOW_IN_TRACKING_SYSTEM",
                                    "REQUESTED_NEW_DEADLINE",
                                    "IDENTIFIED_ON",
                                    "IDENTIFIED_BY",
                                    "REVIEWED_DATE",
                                    "CLOSED_DATE",
                                    "OPENED_ON"};

const Sql kFullFindings{"select " FINDING_COLUMNS ", " FINDING_MORE_COLUMNS
                        " from VIEW_USER_AD_DOC_ASCERTAINMEN_S where AUDIT_ID = :AUDIT_ID order by ASCERTAINMENT_ID"};
const Sql kFullDetails{"select " DETAIL_COLUMNS
                       " from VIEW_USER_AD_DOC_ASCERTS_DAT_S where AUDIT_ID = :AUDIT_ID order by DATA_ID"};

// Read as the offline copy's owner: rows made there carry their creation stamp, those that came with the engagement and
// were changed there only their change stamp. A new finding on a paper that the copy made says so, and so do its
// details (NAMES_ROW_LEFT_ON_COPY): the paper stays on the copy, and under its key the server may have a colleague's.
// Every return brings a new row again, naming what the copy changed since it made it (CHANGED_COLUMNS): a later one
// writes only that.
// clang-format off
const Sql kCreatedFindings{"/* owner */ select " FINDING_COLUMNS ", " FINDING_MORE_COLUMNS ", "
                           RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY("T.ITEM_ID", "T.AUDIT_ID")) ", "
                           RAW_CHANGED_COLUMNS("AD_DOCUMENT_ASCERTAINMENTS", "'ASCERTAINMENT_ID', T.ASCERTAINMENT_ID") " "
                           "from AD_DOCUMENT_ASCERTAINMENTS T where AUDIT_ID = :AUDIT_ID and CREATEDON is not null "
                           "order by ASCERTAINMENT_ID"};
// clang-format on
// A changed row names the columns that the copy changed (CHANGED_COLUMNS): the return writes only those.
const Sql kChangedFindings{"/* owner */ select " FINDING_COLUMNS ", " FINDING_MORE_COLUMNS ", " RAW_CHANGED_COLUMNS(
    "AD_DOCUMENT_ASCERTAINMENTS",
    "'ASCERTAINMENT_ID', T.ASCERTAINMENT_ID") " from AD_DOCUMENT_ASCERTAINMENTS T where AUDIT_ID = :AUDIT_ID and CREATEDON is null "
                                              "and MODIFIEDON is not null order by ASCERTAINMENT_ID"};
// clang-format off
const Sql kCreatedDetails{"/* owner */ select D.DATA_ID, D.ASCERTAINMENT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, "
                          "D.ASCERT_REASON, D.ASCERT_EFFECT, "
                          RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY("A.ITEM_ID", "A.AUDIT_ID")) ", "
                          RAW_CHANGED_COLUMNS("AD_DOCUMENT_ASCERTAINMENTS_DATA", "'DATA_ID', D.DATA_ID") " "
                          "from AD_DOCUMENT_ASCERTAINMENTS_DATA D "
                          "join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID "
                          "where A.AUDIT_ID = :AUDIT_ID and D.CREATEDON is not null order by D.DATA_ID"};
// clang-format on
const Sql kChangedDetails{
    "/* owner */ select D.DATA_ID, D.ASCERTAINMENT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, "
    "D.ASCERT_REASON, D.ASCERT_EFFECT, "
    "" RAW_CHANGED_COLUMNS(
        "AD_DOCUMENT_ASCERTAINMENTS_DATA",
        "'DATA_ID', D.DATA_ID") " "
                                "from AD_DOCUMENT_ASCERTAINMENTS_DATA D "
                                "join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID "
                                "where A.AUDIT_ID = :AUDIT_ID and D.CREATEDON is null and D.MODIFIEDON is not null "
                                "order by D.DATA_ID"};

const Sql kInsertFinding{
    "insert into VIEW_USER_AD_DOC_ASCERTAINMEN_S (" FINDING_COLUMNS ", " FINDING_MORE_COLUMNS
    ") values (:ASCERTAINMENT_ID, :ITEM_ID, :AUDIT_ID, :ASCERTAINMENT, :ASCERTAINMENT_IN_REPORT, "
    ":ASCERTAINMENT_RISK_LEVEL, :CONTROLLER_COMMENT, :CONTROLLER_COMMENT_IN_REPORT, :CONCLUSION, :CONCLUSION_IN_REPORT, "
    ":RECOMMENDATIONS, :RECOMMENDATIONS_IN_REPORT, :AUDITEE_COMMENT, :AUDITEE_COMMENT_IN_REPORT, :PROCESS_ID, "
    ":AUDITEE_STRUCTURE_ID, :SUBSIDARY_ID, :RESPONSIBLE_PERSON_ID, :DEADLINE_DATE, :ASCERTAINMENT_CODE, "
    ":ASCERTAINMENT_TITLE, :FINDING_STATE, :FINDING_RESOLUTION, :FINDING_TYPE_ID, :CORRECTIVE_MEASURES, "
    ":AREA_MANAGER_RESPONSE, :AREA_MANAGER_ID, :RESPONSIBLE_EMPLOYEE_ID, :SHOW_IN_TRACKING_SYSTEM, "
    ":REQUESTED_NEW_DEADLINE, :IDENTIFIED_ON, :IDENTIFIED_BY, :REVIEWED_DATE, :CLOSED_DATE, :OPENED_ON)"};

// A column that the copy did not change, or that the file does not carry (HAS_ 0), keeps the server's value.
// clang-format off
#define SET_CARRIED(COLUMN) RAW_SET_CHANGED_TO(COLUMN, "iif(:HAS_" COLUMN " = 1, :" COLUMN ", " COLUMN ")")
const Sql kUpdateFinding{"update VIEW_USER_AD_DOC_ASCERTAINMEN_S set "
                         RAW_SET_CHANGED("ASCERTAINMENT") ", "
                         RAW_SET_CHANGED("ASCERTAINMENT_IN_REPORT") ", "
                         RAW_SET_CHANGED("ASCERTAINMENT_RISK_LEVEL") ", "
                         RAW_SET_CHANGED("CONTROLLER_COMMENT") ", "
                         RAW_SET_CHANGED("CONTROLLER_COMMENT_IN_REPORT") ", "
                         RAW_SET_CHANGED("CONCLUSION") ", "
                         RAW_SET_CHANGED("CONCLUSION_IN_REPORT") ", "
                         RAW_SET_CHANGED("RECOMMENDATIONS") ", "
                         RAW_SET_CHANGED("RECOMMENDATIONS_IN_REPORT") ", "
                         RAW_SET_CHANGED("AUDITEE_COMMENT") ", "
                         RAW_SET_CHANGED("AUDITEE_COMMENT_IN_REPORT") ", "
                         RAW_SET_CHANGED("PROCESS_ID") ", "
                         RAW_SET_CHANGED("AUDITEE_STRUCTURE_ID") ", "
                         RAW_SET_CHANGED("SUBSIDARY_ID") ", "
                         RAW_SET_CHANGED("RESPONSIBLE_PERSON_ID") ", "
                         RAW_SET_CHANGED("DEADLINE_DATE") ", "
                         SET_CARRIED("ASCERTAINMENT_CODE") ", "
                         SET_CARRIED("ASCERTAINMENT_TITLE") ", "
                         SET_CARRIED("FINDING_STATE") ", "
                         SET_CARRIED("FINDING_RESOLUTION") ", "
                         SET_CARRIED("FINDING_TYPE_ID") ", "
                         SET_CARRIED("CORRECTIVE_MEASURES") ", "
                         SET_CARRIED("AREA_MANAGER_RESPONSE") ", "
                         SET_CARRIED("AREA_MANAGER_ID") ", "
                         SET_CARRIED("RESPONSIBLE_EMPLOYEE_ID") ", "
                         SET_CARRIED("SHOW_IN_TRACKING_SYSTEM") ", "
                         SET_CARRIED("REQUESTED_NEW_DEADLINE") ", "
                         SET_CARRIED("IDENTIFIED_ON") ", "
                         SET_CARRIED("REVIEWED_DATE") ", "
                         SET_CARRIED("CLOSED_DATE") ", "
                         SET_CARRIED("OPENED_ON") " "
                         "where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID"};
#undef SET_CARRIED
// clang-format on
const Sql kDeleteFinding{
    "delete from VIEW_USER_AD_DOC_ASCERTAINMEN_S where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID"};

const Sql kInsertDetail{
    "insert into VIEW_USER_AD_DOC_ASCERTS_DAT_S (DATA_ID, ASCERTAINMENT_ID, AUDIT_ID, ASCERT_STATE, "
    "ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT) values (:DATA_ID, :ASCERTAINMENT_ID, "
    ":AUDIT_ID, :ASCERT_STATE, :ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT)"};
// clang-format off
const Sql kUpdateDetail{"update VIEW_USER_AD_DOC_ASCERTS_DAT_S set "
                         RAW_SET_CHANGED("ASCERT_STATE") ", "
                         RAW_SET_CHANGED("ASCERT_CRITERION") ", "
                         RAW_SET_CHANGED("ASCERT_REASON") ", "
                         RAW_SET_CHANGED("ASCERT_EFFECT") " "
                         "where DATA_ID = :DATA_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
const Sql kDeleteDetail{"delete from VIEW_USER_AD_DOC_ASCERTS_DAT_S where DATA_ID = :DATA_ID and AUDIT_ID = :AUDIT_ID"};

const char* const kFindingsObject = "AD_DOCUMENT_ASCERTAINMENTS";
const char* const kDetailsObject = "AD_DOCUMENT_ASCERTAINMENTS_DATA";
const char* const kFindingsView = "VIEW_USER_AD_DOC_ASCERTAINMEN_S";
const char* const kDetailsView = "VIEW_USER_AD_DOC_ASCERTS_DAT_S";

/// The newer columns that an older file lacks, as nulls, each with HAS_ saying whether the file carries it.
Record& Completed(Record& row)
{
    for (const char* column : kMoreColumns) {
        const bool carried = row.find(QString::fromLatin1(column)) != nullptr;
        if (!carried)
            row.set(column, Value());
        row.set(QString("HAS_") + column, carried ? 1 : 0);
    }
    return row;
}

} // namespace

void TAuditReportAscertainments::ExportToRawFile(Transaction& read, const QString& base)
{
    const Params engagement{{"AUDIT_ID", Method().AuditID()}};
    WriteRawSection(read, kFullFindings, engagement, base);
    WriteRawSection(read, kFullDetails, engagement, base + "-details");
}

void TAuditReportAscertainments::ImportFromRawFile(Transaction& write, const QString& base)
{
    // The copy takes the findings under the keys they have on the server.
    const qint64 audit = Method().AuditID();
    {
        Query insert(write, kInsertFinding);
        ForEachRawRow(base, [&](const Record& read, const TRawRowBlobs& blobs) {
            Record row = read;
            ExecuteRawRow(insert, Completed(row).set("AUDIT_ID", audit), blobs);
        });
    }
    Query insert(write, kInsertDetail);
    ForEachRawRow(base + "-details", [&](const Record& read, const TRawRowBlobs& blobs) {
        ExecuteRawRow(insert, Record{read}.set("AUDIT_ID", audit), blobs);
    });
}

void TAuditReportAscertainments::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    const qint64 audit = Method().AuditID();
    WriteRawSection(read, kCreatedFindings, {{"AUDIT_ID", audit}}, base + "-i");
    WriteRawSection(read, kChangedFindings, {{"AUDIT_ID", audit}}, base + "-u");
    // The keys carry no engagement: the return deletes them within the engagement it merges.
    WriteDeletedKeysSection(read, kFindingsObject, {"ASCERTAINMENT_ID"}, audit, base + "-d");
    WriteRawSection(read, kCreatedDetails, {{"AUDIT_ID", audit}}, base + "-details-i");
    WriteRawSection(read, kChangedDetails, {{"AUDIT_ID", audit}}, base + "-details-u");
    WriteDeletedKeysSection(read, kDetailsObject, {"DATA_ID"}, audit, base + "-details-d");
}

void TAuditReportAscertainments::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    // Whatever a file names, the rows go into the engagement being returned.
    const qint64 audit = Method().AuditID();
    // Details made offline follow their finding to its new key; without the findings' file there are none to follow.
    if (!QFile::exists(base + "-i"))
        return;
    {
        // One that an earlier return brought is changed under its key, as a detail is, and stays deleted where a
        // colleague deleted it meanwhile.
        Query insert(write, kInsertFinding);
        ForEachRawRow(base + "-i", [&](const Record& read, const TRawRowBlobs& blobs) {
            if (NamesRowLeftOnCopy(write, read, kFindingsView))
                return;
            Record row = read;
            ApplyNewReturnedRow(write, insert, kUpdateFinding, Completed(row), "ASCERTAINMENT_ID", kFindingsObject,
                                audit, kFindingsView, blobs);
        });
    }
    Query insert(write, kInsertDetail);
    ForEachRawRow(base + "-details-i", [&](const Record& read, const TRawRowBlobs& blobs) {
        if (NamesRowLeftOnCopy(write, read, kDetailsView))
            return;
        Record row = read;
        row.set("ASCERTAINMENT_ID", PairedID(write, row["ASCERTAINMENT_ID"].toInt64(), kFindingsObject));
        ApplyNewReturnedRow(write, insert, kUpdateDetail, row, "DATA_ID", kDetailsObject, audit, kDetailsView, blobs);
    });
}

void TAuditReportAscertainments::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    const qint64 audit = Method().AuditID();
    ForEachRawRow(base + "-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        UpdateReturnedRow(write, kUpdateFinding, Completed(row).set("AUDIT_ID", audit), kFindingsView,
                          {kFindingsObject, {"ASCERTAINMENT_ID"}}, blobs);
    });
    ForEachRawRow(base + "-details-u", [&](const Record& read, const TRawRowBlobs& blobs) {
        UpdateReturnedRow(write, kUpdateDetail, Record{read}.set("AUDIT_ID", audit), kDetailsView,
                          {kDetailsObject, {"DATA_ID"}}, blobs);
    });
}

void TAuditReportAscertainments::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    // Details first: a finding deleted takes its own along.
    const qint64 audit = Method().AuditID();
    {
        Query remove(write, kDeleteDetail);
        NamingDamageOf(base + "-details-d", [&] {
            for (Record row : ReadDeletedKeysSection(write, base + "-details-d", {{"DATA_ID", kDetailsObject, true}}))
                DeleteReturnedRow(remove, row.set("AUDIT_ID", audit), kDetailsView, kDetailsObject, {"DATA_ID"});
        });
    }
    // One made offline is deleted where an earlier return brought it.
    Query remove(write, kDeleteFinding);
    NamingDamageOf(base + "-d", [&] {
        for (Record row : ReadDeletedKeysSection(write, base + "-d", {{"ASCERTAINMENT_ID", kFindingsObject, true}}))
            DeleteReturnedRow(remove, row.set("AUDIT_ID", audit), kFindingsView, kFindingsObject, {"ASCERTAINMENT_ID"});
    });
}

} // namespace quenley
