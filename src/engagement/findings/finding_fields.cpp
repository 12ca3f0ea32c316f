/*
 * Defines the fields of a finding, the grid columns that show them and the list of columns its
 * write procedures take. The columns come in separate runs, which Joined strings together and
 * HiddenAsTheirFields matches to the visibility of a data set's fields. Arguments serves the
 * finding editor, which uses it to name what an update changed. Everything is tied together by
 * column name alone, so a name must be spelled alike in the query, the field and the grid column,
 * as SUBSIDARY_ID is.
 */
#include "engagement/findings/finding_fields.h"

#include "core/types/captions.h"

namespace quenley {

// Returned by value, so a caller can relabel, unhide or extend its own fields without touching
// another's. A hidden field still has its value in the row, where code can read it.
std::vector<Field> TFindingFields::Common()
{
    const auto text = [](const char* name, const QString& label) { return Field{name, label}; };
    const auto memo = [](const char* name, const QString& label) { return Field{name, label, FieldType::Memo}; };
    // Flags are kept as integers and only treated as yes or no.
    const auto flag = [](const char* name, const QString& label) {
        return Field{name, label, FieldType::Integer}.boolean();
    };
    const auto date = [](const char* name, const QString& label) { return Field{name, label, FieldType::Date}; };
    const auto id = [](const char* name, const QString& label) { return Field{name, label, FieldType::BigInt}; };
    // The choices for the risk level are numbered from frlLow, while the expiration status and the
    // finding's status give no first value. Leaving frlLow out would part the captions from the
    // levels that the RiskLevel field below takes them for.
    return {
        id("ASCERTAINMENT_ID", tr("ID")).hidden(), id("ITEM_ID", tr("ItemID")).hidden(),
        id("AUDIT_ID", tr("Engagement ID")).hidden(),
        Field{"EXPIRATION_STATUS", tr("Expiration status"), FieldType::Integer}.choicesFrom(
            TCaptions::Of(TDeadlineState{}).Captions),
        Field{"ASCERTAINMENT_CODE", tr("Code"), FieldType::String, 40},
        Field{"ASCERTAINMENT_TITLE", tr("Title"), FieldType::String, 255},
        Field{"FINDING_STATE", tr("Status"), FieldType::Integer}.choicesFrom(TCaptions::Of(TFindingStatus{}).Captions),
        Field{"ASCERTAINMENT_RISK_LEVEL", tr("Risk level"), FieldType::Integer}.choicesFrom(
            TCaptions::Of(TFindingRiskLevel{}).Captions, frlLow),
        date("DEADLINE_DATE", tr("Deadline date")), text("WP_CODE", tr("WP code")),
        text("WP_NAME", tr("Working paper name")), memo("ASCERTAINMENT", tr("Findings")),
        flag("ASCERTAINMENT_IN_REPORT", tr("Findings - add to final report")).hidden(),
        memo("RECOMMENDATIONS", tr("Recommendations")),
        flag("RECOMMENDATIONS_IN_REPORT", tr("Recommendations - add to final report")).hidden(),
        memo("CONTROLLER_COMMENT", tr("Reviewer's comment")),
        flag("CONTROLLER_COMMENT_IN_REPORT", tr("Reviewer's comment - add to final report")).hidden(),
        memo("CONCLUSION", tr("Conclusion")),
        flag("CONCLUSION_IN_REPORT", tr("Conclusion - add to final report")).hidden(),
        id("AREA_MANAGER_ID", tr("Area manager ID")).hidden(), text("AREA_MANAGER_NAME", tr("Area manager")),
        // The part before the bar is the caption of the band above the column.
        id("RESPONSIBLE_PERSON_ID", tr("Responsible person|ID")).hidden(),
        text("RESPONSIBLE_PERSON_NAME", tr("Responsible person")),
        text("RESPONSIBLE_PERSON_POSITION", tr("Responsible person position")).hidden(),
        memo("CORRECTIVE_MEASURES", tr("Corrective measures")), memo("AUDITEE_COMMENT", tr("Auditee's comment")),
        flag("AUDITEE_COMMENT_IN_REPORT", tr("Auditee's comment - add to final report")).hidden(),
        date("REQUESTED_NEW_DEADLINE", tr("Requested due date")), date("REVIEWED_DATE", tr("Date reviewed")).hidden(),
        date("CLOSED_DATE", tr("Date closed")).hidden(), id("PROCESS_ID", tr("Process ID")).hidden(),
        text("PROCESS_CODE", tr("Process code")).hidden(), text("PROCESS_NAME", tr("Process name")),
        id("SUBSIDARY_ID", tr("Subsidary|ID")).hidden(), text("SUBSIDIARY_CODE", tr("Subsidiary code")).hidden(),
        text("SUBSIDIARY_NAME", tr("Subsidiary")), id("IDENTIFIED_BY", tr("Identified by ID")).hidden(),
        text("IDENTIFIED_BY_NAME", tr("Identified by")).hidden(), date("IDENTIFIED_ON", tr("Identified on")).hidden(),
        id("RESPONSIBLE_EMPLOYEE_ID", tr("Responsible auditor ID")).hidden(),
        text("RESPONSIBLE_EMPLOYEE_NAME", tr("Responsible auditor")).hidden(),
        id("AUDITEE_STRUCTURE_ID", tr("Auditee structure ID")).hidden(),
        text("AUDITEE_CODE", tr("Auditee structure code")).hidden(),
        text("AUDITEE_NAME", tr("Auditee structure name")).hidden(),
        flag("AUDIT_IS_COMPLETED", tr("Engagement is completed")).hidden(),
        id("AUDITED_ENTITY_ID", tr("Entity ID")).hidden(), text("AUDITED_ENTITY_CODE", tr("Entity Code")).hidden(),
        text("AUDITED_ENTITY_NAME", tr("Entity name")).hidden(),
        Field{"FINDING_RESOLUTION", tr("Resolution"), FieldType::Integer}.hidden(),
        id("FINDING_TYPE_ID", tr("Type ID")).hidden(), text("FINDING_TYPE_NAME", tr("Type Name")).hidden(),
        memo("AREA_MANAGER_RESPONSE", tr("Area manager's response")),
        flag("SHOW_IN_TRACKING_SYSTEM", tr("Visible in web system")), id("FOLDER_ID", tr("Folder ID")).hidden(),
        id("DISCUSSION_THREAD_ID", tr("Thread ID")).hidden(),
        Field{"RiskLevel", tr("Risk level"), FieldType::String, 10}.hidden().calculated([](const Row& row) -> Value {
            // RiskLevel gives the level's caption as text, worked out from the row and not read
            // from the database.
            const Value level = row["ASCERTAINMENT_RISK_LEVEL"];
            // Both bounds belong to the range: frlLow and frlHigh have captions, while a missing
            // level or one past frlHigh gives an empty text. The check must stand before the cast
            // below, which would accept any number.
            if (level.isNull() || level.toInt() < frlLow || level.toInt() > frlHigh)
                return QString();
            return CaptionOf(TFindingRiskLevel(level.toInt()));
        })};
}

// Gives each column the visibility of the field of the same name. The columns are taken by value,
// so the caller's own list is unchanged.
std::vector<GridColumn> TFindingFields::HiddenAsTheirFields(std::vector<GridColumn> columns,
                                                            const std::vector<Field>& fields)
{
    for (GridColumn& column : columns) {
        // Compares the column's name with what name() returns for each field; the first match
        // counts.
        const auto field = std::ranges::find(fields, column.name(), &Field::name);
        // This replaces any visibility the column had before, and a column without a field is
        // shown. With the fields of Common(), PROCESS_CODE is hidden, PROCESS_NAME is shown, and
        // CONTRACTOR_CODE, which has no field there, is shown too.
        column.hidden(field != fields.end() && field->isHidden());
    }
    return columns;
}

// What identifies a finding and where it stands. The texts ASCERTAINMENT and RECOMMENDATIONS are
// in none of the runs, so a grid that shows them has to add them itself.
std::vector<GridColumn> TFindingFields::FindingColumns()
{
    return {"EXPIRATION_STATUS",
            "ASCERTAINMENT_CODE",
            GridColumn{"ASCERTAINMENT_TITLE"}.width(200),
            "FINDING_STATE",
            "ASCERTAINMENT_RISK_LEVEL",
            "DEADLINE_DATE",
            "WP_CODE",
            "WP_NAME"};
}

// Begins with the flag of the recommendations, so a grid that adds their text can put it just
// before this run. Matched to the fields of Common(), seven of the fourteen columns are hidden:
// the four flags, the responsible person's position and the dates of review and closing.
std::vector<GridColumn> TFindingFields::AnswerColumns()
{
    return {"RECOMMENDATIONS_IN_REPORT",
            "CONTROLLER_COMMENT",
            "CONTROLLER_COMMENT_IN_REPORT",
            "CONCLUSION",
            "CONCLUSION_IN_REPORT",
            "AREA_MANAGER_NAME",
            "RESPONSIBLE_PERSON_NAME",
            "RESPONSIBLE_PERSON_POSITION",
            "CORRECTIVE_MEASURES",
            "AUDITEE_COMMENT",
            "AUDITEE_COMMENT_IN_REPORT",
            "REQUESTED_NEW_DEADLINE",
            "REVIEWED_DATE",
            "CLOSED_DATE"};
}

// The four CONTRACTOR_ columns have no field in Common(); a data set shown with this run has to
// define them itself.
std::vector<GridColumn> TFindingFields::ConcernColumns()
{
    return {"PROCESS_CODE",       "PROCESS_NAME",    "SUBSIDIARY_CODE",           "SUBSIDIARY_NAME",
            "IDENTIFIED_BY_NAME", "IDENTIFIED_ON",   "RESPONSIBLE_EMPLOYEE_NAME", "AUDITEE_CODE",
            "AUDITEE_NAME",       "CONTRACTOR_CODE", "CONTRACTOR_NAME",           "CONTRACTOR_VATID",
            "CONTRACTOR_UIC"};
}

// AUDIT_NAME and AUDIT_SHIF are likewise missing from Common(). The last two columns belong to the
// finding itself and close the run.
std::vector<GridColumn> TFindingFields::EngagementColumns()
{
    return {"AUDIT_NAME",         "AUDIT_SHIF",        "AUDITED_ENTITY_CODE",   "AUDITED_ENTITY_NAME",
            "FINDING_RESOLUTION", "FINDING_TYPE_NAME", "AREA_MANAGER_RESPONSE", "SHOW_IN_TRACKING_SYSTEM"};
}

// Keeps the order of the runs and of the columns within them. Nothing is merged: a column named in
// two runs appears twice.
std::vector<GridColumn> TFindingFields::Joined(std::initializer_list<std::vector<GridColumn>> runs)
{
    std::vector<GridColumn> columns;
    // The elements of an initializer list are constant, so the columns are copied and not moved.
    for (const std::vector<GridColumn>& run : runs)
        columns.insert(columns.end(), run.begin(), run.end());
    return columns;
}

// The 25 values that both the add and the update procedure take, the same as in the editor's
// statements. The keys ASCERTAINMENT_ID, ITEM_ID and AUDIT_ID are left out, as they say which
// finding is meant and are not edited. A column missing here could be changed in the editor and
// still not be named to the update, which would then keep the stored value.
const QStringList& TFindingFields::Arguments()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList columns{"ASCERTAINMENT_CODE",
                                     "ASCERTAINMENT_TITLE",
                                     "ASCERTAINMENT",
                                     "ASCERTAINMENT_IN_REPORT",
                                     "CONTROLLER_COMMENT",
                                     "CONTROLLER_COMMENT_IN_REPORT",
                                     "CONCLUSION",
                                     "CONCLUSION_IN_REPORT",
                                     "RECOMMENDATIONS",
                                     "RECOMMENDATIONS_IN_REPORT",
                                     "AUDITEE_COMMENT",
                                     "AUDITEE_COMMENT_IN_REPORT",
                                     "CORRECTIVE_MEASURES",
                                     "AREA_MANAGER_RESPONSE",
                                     "ASCERTAINMENT_RISK_LEVEL",
                                     "FINDING_STATE",
                                     "DEADLINE_DATE",
                                     "REQUESTED_NEW_DEADLINE",
                                     "IDENTIFIED_ON",
                                     "PROCESS_ID",
                                     "AUDITEE_STRUCTURE_ID",
                                     "SUBSIDARY_ID",
                                     "RESPONSIBLE_PERSON_ID",
                                     "AREA_MANAGER_ID",
                                     "SHOW_IN_TRACKING_SYSTEM"};
    return columns;
}

} // namespace quenley
