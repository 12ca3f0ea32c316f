/*
 * Reads a paper's findings, the details of the current finding and its attached files, and turns
 * them into XML or report data. The findings list leads: moving its cursor changes which details
 * are read and which folder the attachments show. Both tables share one read-only transaction,
 * which starts on opening and ends on closing, so fresh data needs a close and a reopening. The
 * list arrives in parts, and the outputs fetch the rest first. The one write, making a folder
 * before a file is attached, has its own transaction.
 */
#include "engagement/findings/findings_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/types/captions.h"
#include "services/reports/report_data.h"

#include <QLocale>

namespace quenley {
namespace {

// One column list for both queries, so that rows read for a paper and for the engagement have the
// same shape. The literals join into one string, and the space at the end keeps the view's name
// apart from "where". A column added here needs its field in FindingFields.
#define FINDING_COLUMNS                                                                                                  \
    "select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, ASCERTAINMENT, "               \
    "ASCERTAINMENT_IN_REPORT, CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, "      \
    "RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, CORRECTIVE_MEASURES, "      \
    "AREA_MANAGER_RESPONSE, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE, DEADLINE_DATE, REQUESTED_NEW_DEADLINE, "            \
    "IDENTIFIED_ON, IDENTIFIED_BY, IDENTIFIED_BY_NAME, REVIEWED_DATE, CLOSED_DATE, PROCESS_ID, PROCESS_CODE, "           \
    "PROCESS_NAME, AUDITEE_STRUCTURE_ID, AUDITEE_STRUCTURE_NAME, SUBSIDARY_ID, SUBSIDIARY_CODE, SUBSIDIARY_NAME, "       \
    "RESPONSIBLE_PERSON_ID, RESPONSIBLE_PERSON_NAME, RESPONSIBLE_PERSON_POSITION, AREA_MANAGER_ID, AREA_MANAGER_NAME, "  \
    "SHOW_IN_TRACKING_SYSTEM, FINDING_RESOLUTION, FINDING_TYPE_ID, RESPONSIBLE_EMPLOYEE_ID, RESPONSIBLE_EMPLOYEE_NAME, " \
    "FOLDER_ID, DISCUSSION_THREAD_ID, HAS_ATTACHMENTS, EXPIRATION_STATUS from VIEW_ENGAGEMENT_ASCERTAINMENTS "

// Within one paper the first two sort columns are constant, so the finding's ID decides; a paper's
// findings thus come in the same order here as in the engagement's query.
const Sql kFindings{FINDING_COLUMNS
                    "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID order by AUDIT_ID, ITEM_ID, ASCERTAINMENT_ID"};
// Those of every paper, for a run that writes them all.
const Sql kEngagementFindings{FINDING_COLUMNS
                              "where AUDIT_ID = :AUDIT_ID order by AUDIT_ID, ITEM_ID, ASCERTAINMENT_ID"};
#undef FINDING_COLUMNS
const Sql kDetails{"select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
                   "from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID = :ASCERTAINMENT_ID order by DATA_ID"};
// Reads the details of all the engagement's findings at once. Sorting by DATA_ID alone mixes the
// findings, but leaves the details of each one in the order that the query for a single finding
// gives.
const Sql kEngagementDetails{
    "select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
    "from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID in "
    "(select ASCERTAINMENT_ID from VIEW_ENGAGEMENT_ASCERTAINMENTS where AUDIT_ID = :AUDIT_ID) order by DATA_ID"};
// The procedure is selected from, as it answers with a row; BeforeAttach runs it in a writing
// transaction because it may make the folder.
const Sql kFolder{"select FOLDER_ID from GET_FOLDER_ID_ASCERTAINMENT(:ASCERTAINMENT_ID, :AUDIT_ID)"};

using DM = TAuditDataAscertainmentsDM;

/// About a screen's worth and more of findings: what the list reads before it is shown, and then at a time.
constexpr int kFirstRows = 100;

void AddText(const xml::Element& finding, const Row& row, const char* field, const char* element, const char* flag)
{
    // A null text leaves no element at all, while a text that is empty but not null still gets
    // one, with its report mark.
    if (row[field].isNull())
        return;
    xml::Element text = finding.appendChild(element);
    text.setAttribute("AddToReport", row[flag].toBool() ? "true" : "false");
    text.appendCData(row[field].toString());
}

} // namespace

std::vector<Field> FindingFields()
{
    const auto memo = [](const char* name, const QString& label) { return Field{name, label, FieldType::Memo}; };
    // Marks start at 0, so a text stays out of the report until someone ticks it; the web system's
    // mark overrides this with 1.
    const auto flag = [](const char* name, const QString& label) {
        return Field{name, label, FieldType::Integer}.boolean().initially(0);
    };
    const auto date = [](const char* name, const QString& label) { return Field{name, label, FieldType::Date}; };
    const auto id = [](const char* name) { return Field{name, FieldType::BigInt}.hidden(); };
    // Names and order follow the select list, and only RiskLevel at the end has no column there.
    // Names that belong to an ID, such as PROCESS_NAME to PROCESS_ID, are read-only: the ID is
    // what a finding stores.
    return {Field{"ASCERTAINMENT_ID", DM::tr("ID"), FieldType::BigInt}.hidden(),
            id("ITEM_ID"),
            id("AUDIT_ID"),
            Field{"ASCERTAINMENT_CODE", DM::tr("Code"), FieldType::String, 40},
            Field{"ASCERTAINMENT_TITLE", DM::tr("Title"), FieldType::String, 255},
            memo("ASCERTAINMENT", DM::tr("Finding")),
            flag("ASCERTAINMENT_IN_REPORT", DM::tr("Finding (In Report)")),
            memo("CONTROLLER_COMMENT", DM::tr("Reviewer's comment")),
            flag("CONTROLLER_COMMENT_IN_REPORT", DM::tr("Reviewer's comment (In Report)")),
            memo("CONCLUSION", DM::tr("Conclusion")),
            flag("CONCLUSION_IN_REPORT", DM::tr("Conclusion (In Report)")),
            memo("RECOMMENDATIONS", DM::tr("Recommendations")),
            flag("RECOMMENDATIONS_IN_REPORT", DM::tr("Recommendations (In Report)")),
            memo("AUDITEE_COMMENT", DM::tr("Auditee's comment")),
            flag("AUDITEE_COMMENT_IN_REPORT", DM::tr("Auditee's comment (In Report)")),
            memo("CORRECTIVE_MEASURES", DM::tr("Corrective measures")),
            memo("AREA_MANAGER_RESPONSE", DM::tr("Area manager's response")),
            Field{"ASCERTAINMENT_RISK_LEVEL", DM::tr("Risk level"), FieldType::Integer}.choicesFrom(
                TCaptions::Of(TFindingRiskLevel{}).Captions, frlLow),
            Field{"FINDING_STATE", DM::tr("Status"), FieldType::Integer}
                .choicesFrom(TCaptions::Of(TFindingStatus{}).Captions)
                .initially(0),
            date("DEADLINE_DATE", DM::tr("Due date")),
            date("REQUESTED_NEW_DEADLINE", DM::tr("Requested due date")),
            date("IDENTIFIED_ON", DM::tr("Identified on")),
            id("IDENTIFIED_BY"),
            Field{"IDENTIFIED_BY_NAME", DM::tr("Identified by")}.readOnly(),
            date("REVIEWED_DATE", DM::tr("Date reviewed")).readOnly(),
            date("CLOSED_DATE", DM::tr("Date closed")).readOnly(),
            id("PROCESS_ID"),
            Field{"PROCESS_CODE", DM::tr("Process code")}.readOnly(),
            Field{"PROCESS_NAME", DM::tr("Process name")}.readOnly(),
            id("AUDITEE_STRUCTURE_ID"),
            Field{"AUDITEE_STRUCTURE_NAME", DM::tr("Auditee structure")}.readOnly(),
            id("SUBSIDARY_ID"),
            Field{"SUBSIDIARY_CODE", DM::tr("Subsidiary code")}.readOnly(),
            Field{"SUBSIDIARY_NAME", DM::tr("Subsidiary")}.readOnly(),
            id("RESPONSIBLE_PERSON_ID"),
            Field{"RESPONSIBLE_PERSON_NAME", DM::tr("Responsible person")}.readOnly(),
            Field{"RESPONSIBLE_PERSON_POSITION", DM::tr("Position")}.readOnly(),
            id("AREA_MANAGER_ID"),
            Field{"AREA_MANAGER_NAME", DM::tr("Area manager")}.readOnly(),
            flag("SHOW_IN_TRACKING_SYSTEM", DM::tr("Visible in web system")).initially(1),
            Field{"FINDING_RESOLUTION", DM::tr("Resolution"), FieldType::Integer}.hidden(),
            id("FINDING_TYPE_ID"),
            id("RESPONSIBLE_EMPLOYEE_ID"),
            Field{"RESPONSIBLE_EMPLOYEE_NAME", DM::tr("Responsible auditor")}.readOnly(),
            id("FOLDER_ID"),
            id("DISCUSSION_THREAD_ID"),
            Field{"HAS_ATTACHMENTS", DM::tr("Has attachments"), FieldType::Integer}.boolean().readOnly(),
            Field{"EXPIRATION_STATUS", DM::tr("Expiration status"), FieldType::Integer}
                .choicesFrom(TCaptions::Of(TDeadlineState{}).Captions)
                .readOnly(),
            Field{"RiskLevel", DM::tr("Risk level"), FieldType::String, 10}.calculated([](const Row& row) -> Value {
                const Value level = row["ASCERTAINMENT_RISK_LEVEL"];
                // A missing level, or a number outside frlLow to frlHigh, gives an empty text, so
                // the cast below only meets values within the enumeration's range.
                if (level.isNull() || level.toInt() < frlLow || level.toInt() > frlHigh)
                    return QString();
                return CaptionOf(TFindingRiskLevel(level.toInt()));
            })};
}

std::vector<Field> FindingDetailFields()
{
    // The labels are for the screen only: ASCERT_REASON reads "Cause" here, while WriteXML names
    // its element "Reason", so a changed label leaves the file as it is.
    return {Field{"DATA_ID", FieldType::BigInt}.hidden(),
            Field{"ASCERTAINMENT_ID", FieldType::BigInt}.hidden(),
            Field{"ASCERT_STATE", DM::tr("State"), FieldType::Memo},
            Field{"ASCERT_CRITERION", DM::tr("Criterion"), FieldType::Memo},
            Field{"ASCERT_REASON", DM::tr("Cause"), FieldType::Memo},
            Field{"ASCERT_EFFECT", DM::tr("Effect"), FieldType::Memo}};
}

// ReadTransaction is declared before the data sets in the class, so it is built before they take
// it and destroyed after them; keep that order.
TAuditDataAscertainmentsDM::TAuditDataAscertainmentsDM(IAuditDataItem& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsAscertainments(ReadTransaction),
      fbdsDetails(ReadTransaction),
      FItem(item)
{
    fbdsAscertainments.define({.select = kFindings, .key = {"ASCERTAINMENT_ID"}}, FindingFields());
    fbdsDetails.define({.select = kDetails, .key = {"DATA_ID"}}, FindingDetailFields());
    // Fills :ASCERTAINMENT_ID of the details' query from the current finding, so the details
    // follow the list's cursor.
    fbdsDetails.setMaster(&fbdsAscertainments, "ASCERTAINMENT_ID");
    fbdsAscertainments.setReadOnly(true);
    fbdsDetails.setReadOnly(true);
    DMAttachments.SetMethod(&item.Method());
    // A finding without a folder can still take a file: attaching calls BeforeAttach, which gets
    // the folder first. Without that callback the file would have no folder to go to.
    DMAttachments.EnabledWithoutFolder = true;
    DMAttachments.OnBeforeAttach = [this](TAuditDataAttachmentsTemplateDM&) { BeforeAttach(); };
    // This callback and the one above capture this, so the module must stay at one address; its
    // owner holds it by pointer.
    fbdsAscertainments.afterScroll.add([this] { FollowFolder(); });
}

TAuditDataAscertainmentsDM::~TAuditDataAscertainmentsDM() = default;

void TAuditDataAscertainmentsDM::OpenDataSets()
{
    // The transaction may still be active from an earlier opening, and is then used further.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // The first screen is shown at once; the rest is read while the user looks, or when all of it is needed.
    fbdsAscertainments.setFirstRows(kFirstRows);
    fbdsAscertainments.open({{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FItem.Method().AuditID()}});
    // Opened after the findings, whose current row supplies the parameter.
    fbdsDetails.open();
    // Closing cleared the attachments' folder, so it is set here for the first row without waiting
    // for the user to move.
    FollowFolder();
}

void TAuditDataAscertainmentsDM::FetchAll()
{
    if (fbdsAscertainments.isOpen())
        fbdsAscertainments.fetchMore(0);
}

bool TAuditDataAscertainmentsDM::FetchMore()
{
    // With 250 findings, opening reads 100 and two calls read the other 100 and 50. A closed list
    // answers false without reading.
    return fbdsAscertainments.isOpen() && fbdsAscertainments.fetchMore(kFirstRows);
}

void TAuditDataAscertainmentsDM::CloseDataSets()
{
    // The reverse of opening: details before the list they depend on, then the attachments, and
    // the transaction last, when no table needs it. The commit has nothing to store, it only ends
    // the reading; the check allows a call when all is closed already.
    fbdsDetails.close();
    fbdsAscertainments.close();
    DMAttachments.SetFolderID({});
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditDataAscertainmentsDM::FollowFolder()
{
    // A closed list counts as having no folder, which empties the attachments.
    const Value folder = fbdsAscertainments.isOpen() ? fbdsAscertainments["FOLDER_ID"] : Value();
    // Moving between findings with the same folder leaves the attachments as they are, so they are
    // not set anew at each step.
    if (folder != DMAttachments.FolderID())
        DMAttachments.SetFolderID(folder);
}

void TAuditDataAscertainmentsDM::BeforeAttach()
{
    // Nothing to do without a current finding, or when its loaded row already has a folder.
    if (!fbdsAscertainments.isOpen() || fbdsAscertainments["ASCERTAINMENT_ID"].isNull() ||
        !fbdsAscertainments["FOLDER_ID"].isNull())
        return;
    // The list's own transaction is read-only, so the folder needs a separate one, committed
    // before the row in memory is changed.
    Transaction write(VelDM->cnVel);
    write.start();
    const Value folder = write.scalar(kFolder, {{"ASCERTAINMENT_ID", fbdsAscertainments["ASCERTAINMENT_ID"]},
                                                {"AUDIT_ID", FItem.Method().AuditID()}});
    write.commit();
    // Puts the folder into the loaded row, so that a second file for this finding skips the server
    // and FollowFolder sees no difference. The cursor does not move, so the attachments are told
    // directly.
    fbdsAscertainments.store(fbdsAscertainments.currentId(), "FOLDER_ID", folder);
    DMAttachments.SetFolderID(folder);
}

void TAuditDataAscertainmentsDM::WriteXML(const xml::Element& parent)
{
    // What is stored now, other users' work included.
    CloseDataSets();
    OpenDataSets();
    // The loop below sees only loaded rows: without this, a paper with 250 findings would write
    // its first 100.
    FetchAll();
    const xml::Element list = parent.appendChild("Ascertainments");
    // The loop moves the cursor through the findings, so the row that is current after reopening
    // is kept and restored at the end.
    const RowId current = fbdsAscertainments.currentId();
    for (const Row& row : fbdsAscertainments.rows()) {
        xml::Element finding = list.appendChild("Ascertainment");
        finding.setAttribute("ID", row["ASCERTAINMENT_ID"].toString());
        // The code and the title that the findings list shows, so that the file names each finding as the team does.
        finding.setAttribute("Code", row["ASCERTAINMENT_CODE"].toString().trimmed());
        finding.setAttribute("Title", row["ASCERTAINMENT_TITLE"].toString().trimmed());
        const Value level = row["ASCERTAINMENT_RISK_LEVEL"];
        // An unset level is written as an empty attribute, which keeps it apart from a number.
        finding.setAttribute("RiskLevel", level.isNull() ? QString() : QString::number(level.toInt()));
        const Value deadline = row["DEADLINE_DATE"];
        // The date is text in the default locale's short format, so its form changes with the
        // locale; an unset deadline is empty.
        finding.setAttribute("DeadlineDate", deadline.isNull()
                                                 ? QString()
                                                 : QLocale().toString(deadline.toDate(), QLocale::ShortFormat));
        finding.setAttribute("ProcessName", row["PROCESS_NAME"].toString());
        finding.setAttribute("ResponsiblePersonName", row["RESPONSIBLE_PERSON_NAME"].toString());
        finding.setAttribute("SubsidiaryName", row["SUBSIDIARY_NAME"].toString());
        // Where the follow-up stands, so that the file shows an open finding apart from a closed one.
        finding.setAttribute("Status", QString::number(row["FINDING_STATE"].toInt()));
        finding.setAttribute("ExpirationStatus", QString::number(row["EXPIRATION_STATUS"].toInt()));
        // Only the five texts that have a report mark are written; the corrective measures and the
        // area manager's response have none and stay out.
        AddText(finding, row, "ASCERTAINMENT", "Ascertainment", "ASCERTAINMENT_IN_REPORT");
        AddText(finding, row, "CONTROLLER_COMMENT", "ControllerComment", "CONTROLLER_COMMENT_IN_REPORT");
        AddText(finding, row, "CONCLUSION", "Conclusion", "CONCLUSION_IN_REPORT");
        AddText(finding, row, "RECOMMENDATIONS", "Recommendations", "RECOMMENDATIONS_IN_REPORT");
        AddText(finding, row, "AUDITEE_COMMENT", "AuditeesComment", "AUDITEE_COMMENT_IN_REPORT");
        const xml::Element details = finding.appendChild("Details");
        // The details belong to the list's current finding, so the cursor has to reach this row
        // before they are read; otherwise each finding would get the details of the same one.
        // "Details" is written even when it stays empty.
        fbdsAscertainments.moveTo(row.id());
        for (const Row& detail : fbdsDetails.rows()) {
            xml::Element element = details.appendChild("Detail");
            element.setAttribute("ID", detail["DATA_ID"].toString());
            for (const auto& [field, name] : {std::pair{"ASCERT_STATE", "State"},
                                              {"ASCERT_CRITERION", "Criterion"},
                                              {"ASCERT_REASON", "Reason"},
                                              {"ASCERT_EFFECT", "Effect"}})
                if (!detail[field].isNull())
                    element.appendChild(name).appendCData(detail[field].toString());
        }
    }
    fbdsAscertainments.moveTo(current);
}

void TAuditDataAscertainmentsDM::AddDatasetsToReport(TReportDatasetList& list, bool withAttachments)
{
    // A report needs the whole list, not just the part read for the screen. The last argument of
    // each data set is its fixed name, while the title before it is translated.
    FetchAll();
    list.AddDataSet(fbdsAscertainments, tr("Findings"), "Ascertainments");
    list.AddDataSet(fbdsDetails, tr("Details"), "Details");
    if (withAttachments)
        list.AddDataSet(DMAttachments.qryAttachments, tr("Attachments"), "Attachments");
}

void RegisterFindingsArchiveReadings()
{
    RegisterArchiveReading({.Paper = kFindings, .Engagement = kEngagementFindings});
    // The engagement's query returns the details of many findings together; the key names the
    // column that tells them apart, the same one that the paper's query filters by.
    RegisterArchiveReading({.Paper = kDetails, .Engagement = kEngagementDetails, .Key = "ASCERTAINMENT_ID"});
}

} // namespace quenley
