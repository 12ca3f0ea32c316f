/*
 * Reads one working paper into a set of linked, read-only data sets and hands them to a report
 * template under fixed names. The constructor defines the fields, ties details to their masters
 * and opens everything inside one read transaction, which the destructor rolls back after closing
 * the sets. The report kind follows the engagement's accounting type. The same statements, some
 * with counterparts that read a whole engagement, are registered for the archive, so a changed
 * column or parameter has to be carried through statement, field list and registration.
 */
#include "engagement/files/item_report_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_parts.h"
#include "core/services/vel_services.h"
#include "core/types/audit_types.h"
#include "core/types/captions.h"
#include "engagement/reports/adjustment_readings.h"
#include "engagement/reports/audit_report_template.h"

namespace quenley {
namespace {

// Where a statement has `&rows`, its first variant reads one paper's rows and its second the whole engagement's, for
// a run that writes all its papers.
const Sql kDocument{"select AUDIT_ID, ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_EXPECTED_DURATION, "
                    "COMPLETED, COMPLETED_ON, COMPLETED_BY, COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, CHECKED, "
                    "CHECKED_ON, CHECKED_BY, CHECKED_BY_NAME, CHECKED_BY_INITIALS, CHECKED_BY_MANAGER, "
                    "CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, CHECKED_BY_MANAGER_BY_NAME, "
                    "CHECKED_BY_MANAGER_BY_INITIALS, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY, "
                    "CHECKED_BY_PARTNER_BY_NAME, CHECKED_BY_PARTNER_BY_INITIALS, COMMENT, FOLDER_ID from "
                    "VIEW_REP_AUDIT_DOCUMENTS where &rows",
                    {{{"rows", "ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};
const Sql kDocData{"select ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION, CONTROLLER_COMMENT, CUSTOMER_QUESTIONS, "
                   "CUSTOMER_QUESTIONS_DISCUSSED, DOCUMENT_MORE_INFO, NEXTAUDIT_NOTE, DOCUMENT_NOTE, "
                   "PREVAUDIT_QUESTIONS, PREVAUDIT_QUESTIONS_DISCUSSED, DOCUMENT_REFERENCES, TEAM_QUESTIONS, "
                   "TEAM_QUESTIONS_DISCUSSED, DOCUMENT_TYPE_INFO, DOCUMENT_PROCEDURES from VIEW_AD_DOCUMENT_DATA where "
                   "&rows",
                   {{{"rows", "ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};
// The folder is the only parameter, so there is no variant for a whole engagement. The FOLDER_ID
// selected here and in kDocument is what joins the two.
const Sql kAttachments{"select FILE_ID, FILE_NAME, FILE_DESCRIPTION, FILE_PINNED, FOLDER_ID "
                       "from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :FOLDER_ID order by FILE_NAME"};

// The engagement variant returns the rows of many papers, which only the ITEM_ID column tells
// apart, so that column has to stay selected even though its field is hidden.
const Sql kAscertainments{
    "select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, ASCERTAINMENT, "
    "ASCERTAINMENT_IN_REPORT, CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, "
    "CONCLUSION_IN_REPORT, RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT, "
    "AUDITEE_COMMENT_IN_REPORT, CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE, ASCERTAINMENT_RISK_LEVEL, "
    "FINDING_STATE, DEADLINE_DATE, REQUESTED_NEW_DEADLINE, IDENTIFIED_ON, IDENTIFIED_BY, "
    "IDENTIFIED_BY_NAME, REVIEWED_DATE, CLOSED_DATE, RESPONSIBLE_EMPLOYEE_NAME, SHOW_IN_TRACKING_SYSTEM, "
    "FOLDER_ID, HAS_ATTACHMENTS, EXPIRATION_STATUS from VIEW_ENGAGEMENT_ASCERTAINMENTS where &rows order "
    "by ASCERTAINMENT_ID",
    {{{"rows", "ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};
// Keyed by the finding alone: no AUDIT_ID is asked for or returned, so kEngagementDetails reaches
// an engagement's details through a subquery on its findings.
const Sql kDetails{"select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
                   "from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID = :ASCERTAINMENT_ID order by DATA_ID"};
const Sql kIdentifiedRisks{
    "select ITEM_ID, AUDIT_ID, RISK_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_DESCRIPTION, "
    "IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT from "
    "VIEW_USER_AUDIT_STEPITEM_RISKS where &rows order by RISK_ID",
    {{{"rows", "ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};
// What the current risk bears on.
const Sql kRiskSFPItems{"select ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_RISK_SFPITEMS "
                        "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF, ITEM_NAME"};
// The key column is called ACCOUNTITEM_ID here too, as in the statement above, so one field list
// in the constructor serves both.
const Sql kRiskISItems{"select ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_RISK_ISITEMS "
                       "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF, ITEM_NAME"};
const Sql kRiskAssertions{"select ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME from VIEW_USER_RISK_ASSERTIONS "
                          "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ASSERTION_CODE, ASSERTION_NAME"};
// ITEM_ID is a parameter but not a selected column, as one paper's rows need no telling apart;
// kEngagementInfoErrors adds it. The two error statements below differ from their engagement forms
// in the same way, so each pair is two statements and not two variants of one.
const Sql kInfoError{"select INFOERROR, INFOERROR_FIXED, INFOERROR_FIXED_ON, INFOERROR_FIXED_BY_NAME "
                     "from VIEW_REP_ALL_INFOERRORS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};

const Sql kSFPErrors{"select ERROR_ID, ACCOUNTITEM_ID, ERROR_VALUE, ERROR_FIN_RESULT, ERROR_TAX_RESULT, "
                     "ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME, ERROR_FIXED, ERROR_FIXED_DATE, ERROR_FIXED_BY, ERROR_NOTE, "
                     "EXTRAPOLATED_VALUE from VIEW_REP_ALL_AIERRORS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
                     "order by ERROR_ID"};
const Sql kISErrors{
    "select ERROR_ID, ACCOUNTISITEM_ID, ERROR_VALUE, ERROR_FIN_RESULT, ERROR_TAX_RESULT, "
    "ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ERROR_FIXED, ERROR_FIXED_DATE, ERROR_FIXED_BY, ERROR_NOTE, "
    "EXTRAPOLATED_VALUE from VIEW_REP_ALL_ISERRORS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
    "order by ERROR_ID"};

// A reference, so the data set and the archive registration below use the one shared statement.
// Both ask for its variants, 0 for a paper and 1 for an engagement.
const Sql& kAdjustments = kReportAdjustments;
const Sql kAdjustmentEntries{
    "select ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_NO, "
    "ENTRY_OB_DR, ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR from "
    "VIEW_REP_ALL_TB_ADJ_ENTRIES where &rows order by ENTRY_NO",
    {{{"rows", "ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};

// The same for every paper of the engagement at once, for a run that writes them all.
const Sql kEngagementDetails{
    "select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
    "from VIEW_ENGAGEMENT_ASCRT_DATA where ASCERTAINMENT_ID in "
    "(select ASCERTAINMENT_ID from VIEW_ENGAGEMENT_ASCERTAINMENTS where AUDIT_ID = :AUDIT_ID) order by DATA_ID"};
const Sql kEngagementInfoErrors{
    "select ITEM_ID, INFOERROR, INFOERROR_FIXED, INFOERROR_FIXED_ON, INFOERROR_FIXED_BY_NAME "
    "from VIEW_REP_ALL_INFOERRORS where AUDIT_ID = :AUDIT_ID"};
// After ITEM_ID the columns match those of kSFPErrors one for one. A column added to either
// belongs in the other too, so that both readings can fill the same fields.
const Sql kEngagementSFPErrors{
    "select ITEM_ID, ERROR_ID, ACCOUNTITEM_ID, ERROR_VALUE, ERROR_FIN_RESULT, ERROR_TAX_RESULT, ACCOUNTITEM_SHIF, "
    "ACCOUNTITEM_NAME, ERROR_FIXED, ERROR_FIXED_DATE, ERROR_FIXED_BY, ERROR_NOTE, EXTRAPOLATED_VALUE "
    "from VIEW_REP_ALL_AIERRORS where AUDIT_ID = :AUDIT_ID order by ERROR_ID"};
const Sql kEngagementISErrors{
    "select ITEM_ID, ERROR_ID, ACCOUNTISITEM_ID, ERROR_VALUE, ERROR_FIN_RESULT, ERROR_TAX_RESULT, ACCOUNTISITEM_SHIF, "
    "ACCOUNTISITEM_NAME, ERROR_FIXED, ERROR_FIXED_DATE, ERROR_FIXED_BY, ERROR_NOTE, EXTRAPOLATED_VALUE "
    "from VIEW_REP_ALL_ISERRORS where AUDIT_ID = :AUDIT_ID order by ERROR_ID"};

/// The columns of the errors in the lines of one statement, whose line columns begin with `line`.
std::vector<Field> LineErrorFields(const QString& line)
{
    // The prefix makes the three line columns: ACCOUNTITEM gives ACCOUNTITEM_ID, ACCOUNTITEM_SHIF
    // and ACCOUNTITEM_NAME, and each must be in the data set's select. ERROR_ABS_VALUE and
    // SUM_VALUE are not selected but worked out from ERROR_VALUE. The sum keeps the sign while the
    // absolute value drops it: errors of -1500 and 500 show 1500 and 500 as absolute values, but
    // add up to -1000.
    return {Field{"ERROR_ID"}.hidden(),
            Field{line + "_ID", TAuditDataItemTemplateDM::tr("Item")}.hidden(),
            Field{"ERROR_VALUE", TAuditDataItemTemplateDM::tr("Value")}.format("#,##0"),
            Field{"ERROR_FIN_RESULT", TAuditDataItemTemplateDM::tr("Financial result adjustment")}.money(),
            Field{"ERROR_TAX_RESULT", TAuditDataItemTemplateDM::tr("Tax effect")}.money(),
            Field{line + "_SHIF", TAuditDataItemTemplateDM::tr("Code")},
            Field{line + "_NAME", TAuditDataItemTemplateDM::tr("Name")},
            Field{"ERROR_FIXED", TAuditDataItemTemplateDM::tr("Adjusted")}.boolean(),
            Field{"ERROR_FIXED_DATE", TAuditDataItemTemplateDM::tr("Adjusted Date")},
            Field{"ERROR_FIXED_BY", TAuditDataItemTemplateDM::tr("Adjusted By ID")}.hidden(),
            Field{"ERROR_NOTE", TAuditDataItemTemplateDM::tr("Note"), FieldType::Memo},
            Field{"EXTRAPOLATED_VALUE", TAuditDataItemTemplateDM::tr("Extrapolated")}.boolean(),
            Field{"ERROR_ABS_VALUE", TAuditDataItemTemplateDM::tr("ABS Value"), FieldType::BigInt}
                .format("#,##0")
                .calculated([](const Row& row) -> Value { return std::abs(row["ERROR_VALUE"].toInt64()); }),
            Field{"SUM_VALUE", TAuditDataItemTemplateDM::tr("Value")}.aggregate(Aggregate::Sum, "ERROR_VALUE")};
}

} // namespace

// Sets the statement and the fields only; the caller must supply ITEM_ID and AUDIT_ID, through a
// master or as parameters, before opening the set.
void DefineDocumentData(DataSet& data)
{
    using DM = TAuditDataItemTemplateDM;
    const auto discussed = [](const char* name, const QString& label) {
        // The field is typed as an integer and then marked boolean, so the stored number is
        // presented as a yes or no.
        return Field{name, label, FieldType::Integer}.boolean();
    };
    data.define({.select = kDocData.variant(0)},
                {Field{"ITEM_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(),
                 Field{"DOCUMENT_CONCLUSION", DM::tr("Findings"), FieldType::Memo},
                 Field{"CONTROLLER_COMMENT", DM::tr("Reviewer's comments"), FieldType::Memo},
                 Field{"CUSTOMER_QUESTIONS", DM::tr("Issues to discuss with the customer"), FieldType::Memo},
                 discussed("CUSTOMER_QUESTIONS_DISCUSSED", DM::tr("Issues to discuss with the client Discussed")),
                 Field{"DOCUMENT_MORE_INFO", DM::tr("Document more information"), FieldType::Memo},
                 Field{"NEXTAUDIT_NOTE", DM::tr("Issues for subsequent audit"), FieldType::Memo},
                 Field{"DOCUMENT_NOTE", DM::tr("Note"), FieldType::Memo},
                 Field{"PREVAUDIT_QUESTIONS", DM::tr("Issues from previous audit"), FieldType::Memo},
                 discussed("PREVAUDIT_QUESTIONS_DISCUSSED", DM::tr("Issues from previous audit Discussed")),
                 Field{"DOCUMENT_REFERENCES", DM::tr("References"), FieldType::Memo},
                 Field{"TEAM_QUESTIONS", DM::tr("Issues to discuss with the team"), FieldType::Memo},
                 discussed("TEAM_QUESTIONS_DISCUSSED", DM::tr("Issues to discuss with the team Discussed")),
                 Field{"DOCUMENT_TYPE_INFO", DM::tr("Document type information"), FieldType::Memo},
                 Field{"DOCUMENT_PROCEDURES", DM::tr("Procedures"), FieldType::Memo}});
}

// Needs one parameter, FOLDER_ID, which the caller supplies through a master or directly. The
// select sorts by file name, so the list comes in that order.
void DefineAttachmentList(DataSet& data)
{
    using DM = TAuditDataItemTemplateDM;
    data.define({.select = kAttachments},
                {Field{"FILE_ID", DM::tr("File ID")}, Field{"FILE_NAME", DM::tr("Name")},
                 Field{"FILE_DESCRIPTION", DM::tr("Description")}, Field{"FILE_PINNED", DM::tr("For Next Audit")},
                 Field{"FOLDER_ID"}.hidden()});
}

// Keeps a reference to the item, as does the risk level calculation, so the item must outlive this
// object. VelDM has to exist already, since the transaction is made on its connection. The data
// sets are all made on ReadTransaction, so it has to be declared ahead of them in the class.
TAuditDataItemTemplateDM::TAuditDataItemTemplateDM(IAuditDataItem& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsDocument(ReadTransaction),
      fbdsDocData(ReadTransaction),
      fbdsAttachments(ReadTransaction),
      fbdsAscertainments(ReadTransaction),
      fbdsDetails(ReadTransaction),
      qryIdentifiedRisks(ReadTransaction),
      qrySFPItems(ReadTransaction),
      qryISItems(ReadTransaction),
      qryAssertions(ReadTransaction),
      mtInfoError(ReadTransaction),
      mtSFPErrors(ReadTransaction),
      mtISErrors(ReadTransaction),
      mtAdjustments(ReadTransaction),
      mtAdjustmentEntries(ReadTransaction),
      FItem(item)
{
    // The finished list covers the 29 columns of kDocument: 7 fields here, 4 marks of 5 fields
    // each from the loop, and 2 at the end.
    std::vector<Field> document{Field{"AUDIT_ID"}.hidden(),
                                Field{"ITEM_ID"}.hidden(),
                                Field{"ITEM_NO", tr("Number"), FieldType::Integer},
                                Field{"ITEM_SHIF", tr("Code")},
                                Field{"ITEM_NAME", tr("Name")},
                                Field{"ITEM_DESC", tr("Description")},
                                Field{"ITEM_EXPECTED_DURATION", tr("Estimated time")}.format("#,##0.00", "0.00")};
    // Each mark with its date, who set it, and his name and initials.
    for (const auto& [mark, label] : {std::pair{"COMPLETED", tr("Completed")}, std::pair{"CHECKED", tr("Checked")},
                                      std::pair{"CHECKED_BY_MANAGER", tr("Checked by manager")},
                                      std::pair{"CHECKED_BY_PARTNER", tr("Checked by partner")}}) {
        // The prefix builds the column names: CHECKED_BY_MANAGER yields CHECKED_BY_MANAGER_ON,
        // CHECKED_BY_MANAGER_BY, CHECKED_BY_MANAGER_BY_NAME and CHECKED_BY_MANAGER_BY_INITIALS.
        // The plain CHECKED mark yields CHECKED_BY, the user who set it, which is a different
        // column from the manager's mark that starts with the same letters.
        const QString prefix = mark;
        document.push_back(Field{prefix, label});
        document.push_back(Field{prefix + "_ON", label + " " + tr("on")});
        document.push_back(Field{prefix + "_BY", label + " " + tr("by")});
        document.push_back(Field{prefix + "_BY_NAME", label + " " + tr("by Name")});
        document.push_back(Field{prefix + "_BY_INITIALS", label + " " + tr("by Initials")});
    }
    document.push_back(Field{"COMMENT", tr("Comment"), FieldType::Memo});
    // Hidden but needed: the attachments take their folder from this field.
    document.push_back(Field{"FOLDER_ID"}.hidden());
    fbdsDocument.define({.select = kDocument.variant(0)}, std::move(document));
    fbdsDocument.setParams({{"ITEM_ID", item.ID()}, {"AUDIT_ID", item.Method().AuditID()}});

    DefineDocumentData(fbdsDocData);
    // The names listed are both fields of the master and parameters of the detail's statement, so
    // the spelling must agree in all three places.
    fbdsDocData.setMaster(&fbdsDocument, "ITEM_ID;AUDIT_ID");
    DefineAttachmentList(fbdsAttachments);
    fbdsAttachments.setMaster(&fbdsDocument, "FOLDER_ID");

    // The same key again, for the sets that hang on no other: findings, risks, the three kinds of
    // errors and the adjustments. They read by paper and do not depend on fbdsDocument having a
    // row.
    const Params paper{{"ITEM_ID", item.ID()}, {"AUDIT_ID", item.Method().AuditID()}};
    fbdsAscertainments.define(
        {.select = kAscertainments.variant(0)},
        {Field{"ASCERTAINMENT_ID", tr("ID")}.hidden(),
         Field{"ITEM_ID"}.hidden(),
         Field{"AUDIT_ID"}.hidden(),
         Field{"ASCERTAINMENT_CODE", tr("Code")},
         Field{"ASCERTAINMENT_TITLE", tr("Title")},
         Field{"ASCERTAINMENT", tr("Finding"), FieldType::Memo},
         Field{"ASCERTAINMENT_IN_REPORT", tr("Finding (In Report)")}.boolean(),
         Field{"CONTROLLER_COMMENT", tr("Reviewer's comment"), FieldType::Memo},
         Field{"CONTROLLER_COMMENT_IN_REPORT", tr("Reviewer's comment (In Report)")}.boolean(),
         Field{"CONCLUSION", tr("Conclusion"), FieldType::Memo},
         Field{"CONCLUSION_IN_REPORT", tr("Conclusion (In Report)")}.boolean(),
         Field{"RECOMMENDATIONS", tr("Recommendations"), FieldType::Memo},
         Field{"RECOMMENDATIONS_IN_REPORT", tr("Recommendations (In Report)")}.boolean(),
         Field{"AUDITEE_COMMENT", tr("Auditee's comment"), FieldType::Memo},
         Field{"AUDITEE_COMMENT_IN_REPORT", tr("Auditee's comment (In Report)")}.boolean(),
         Field{"CORRECTIVE_MEASURES", tr("Corrective measures"), FieldType::Memo},
         Field{"AREA_MANAGER_RESPONSE", tr("Area manager's response"), FieldType::Memo},
         Field{"ASCERTAINMENT_RISK_LEVEL", tr("Risk level")}.hidden(),
         Field{"FINDING_STATE", tr("Status")}.choicesFrom(TCaptions::Of(TFindingStatus{}).Captions),
         Field{"DEADLINE_DATE", tr("Due date")},
         Field{"REQUESTED_NEW_DEADLINE", tr("Requested due date")},
         Field{"IDENTIFIED_ON", tr("Identified on")},
         Field{"IDENTIFIED_BY", tr("Identified by")}.hidden(),
         Field{"IDENTIFIED_BY_NAME", tr("Identified by")},
         Field{"REVIEWED_DATE", tr("Date reviewed")},
         Field{"CLOSED_DATE", tr("Date closed")},
         Field{"RESPONSIBLE_EMPLOYEE_NAME", tr("Responsible auditor")},
         Field{"SHOW_IN_TRACKING_SYSTEM", tr("Visible in web system")}.boolean(),
         Field{"FOLDER_ID"}.hidden(),
         Field{"HAS_ATTACHMENTS", tr("Has attachments")}.boolean(),
         Field{"EXPIRATION_STATUS", tr("Expiration status")}.choicesFrom(TCaptions::Of(TDeadlineState{}).Captions),
         Field{"RiskLevel", tr("Risk level"), FieldType::String, 10}.calculated([](const Row& row) -> Value {
             // The text is made from the hidden ASCERTAINMENT_RISK_LEVEL, converted straight to
             // TFindingRiskLevel, so that column must stay in the select and the field list for as
             // long as this field does.
             return CaptionOf(TFindingRiskLevel(row["ASCERTAINMENT_RISK_LEVEL"].toInt()));
         })});
    fbdsAscertainments.setParams(paper);
    fbdsDetails.define({.select = kDetails}, {Field{"DATA_ID"}.hidden(), Field{"ASCERTAINMENT_ID"}.hidden(),
                                              Field{"ASCERT_STATE", tr("State"), FieldType::Memo},
                                              Field{"ASCERT_CRITERION", tr("Criterion"), FieldType::Memo},
                                              Field{"ASCERT_REASON", tr("Cause"), FieldType::Memo},
                                              Field{"ASCERT_EFFECT", tr("Effect"), FieldType::Memo}});
    fbdsDetails.setMaster(&fbdsAscertainments, "ASCERTAINMENT_ID");

    // RISK_SCORE and RISK_SCORE_LEVEL are not in the select. The score is likelihood times impact,
    // so 3 and 4 give 12, and a zero in either gives 0. The level multiplies again instead of
    // reading RISK_SCORE, so a change of formula has to be made in both. Without the risks part
    // the level stays empty while the score is still worked out.
    qryIdentifiedRisks.define(
        {.select = kIdentifiedRisks.variant(0)},
        {Field{"ITEM_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(), Field{"RISK_ID", tr("Risk ID")}.hidden(),
         Field{"RISK_NAME", tr("Risk")}, Field{"RISK_LIKELIHOOD", tr("Likelihood")}, Field{"RISK_IMPACT", tr("Impact")},
         Field{"RISK_DESCRIPTION", tr("Description")}.hidden(), Field{"IS_FRAUD_RISK", tr("Fraud risk")}.boolean(),
         Field{"AFFECT_STATEMENTS", tr("Affect statements")}.boolean(),
         Field{"AFFECT_MATERIALITY", tr("Affect materiality")}.boolean(),
         Field{"IS_SIGNIFICANT", tr("Significant")}.boolean(),
         Field{"RISK_SCORE", tr("Score"), FieldType::Integer}.calculated(
             [](const Row& row) -> Value { return row["RISK_LIKELIHOOD"].toInt() * row["RISK_IMPACT"].toInt(); }),
         Field{"RISK_SCORE_LEVEL", tr("Risk level"), FieldType::String, 20}.calculated(
             [&item](const Row& row) -> Value {
                 // The engagement's matrix ranks the score, once the risks are there to ask.
                 if (!HasEngagementPart<IAuditDataRisks>())
                     return Value();
                 return item.Method().Part<IAuditDataRisks>().GetRiskScoreName(row["RISK_LIKELIHOOD"].toInt() *
                                                                               row["RISK_IMPACT"].toInt());
             })});
    qryIdentifiedRisks.setParams(paper);
    for (auto [lines, select] : {std::pair{&qrySFPItems, &kRiskSFPItems}, std::pair{&qryISItems, &kRiskISItems}}) {
        lines->define({.select = *select}, {Field{"ACCOUNTITEM_ID"}.hidden(), Field{"ITEM_SHIF", tr("Code")},
                                            Field{"ITEM_NAME", tr("Name")}});
        // Risk and engagement together make the key, so RISK_ID and AUDIT_ID stay in the risks'
        // field list although both are hidden there.
        lines->setMaster(&qryIdentifiedRisks, "RISK_ID;AUDIT_ID");
    }
    qryAssertions.define(
        {.select = kRiskAssertions},
        {Field{"ASSERTION_ID"}.hidden(), Field{"ASSERTION_CODE", tr("Code")}, Field{"ASSERTION_NAME", tr("Name")}});
    qryAssertions.setMaster(&qryIdentifiedRisks, "RISK_ID;AUDIT_ID");

    mtInfoError.define({.select = kInfoError}, {Field{"INFOERROR", tr("Informational error"), FieldType::Memo},
                                                Field{"INFOERROR_FIXED", tr("Adjusted")}.boolean(),
                                                Field{"INFOERROR_FIXED_ON", tr("Adjusted on")},
                                                Field{"INFOERROR_FIXED_BY_NAME", tr("Adjusted by")}});
    mtInfoError.setParams(paper);
    // The argument has to match the line columns of the statement: kSFPErrors selects names
    // beginning with ACCOUNTITEM, and kISErrors names beginning with ACCOUNTISITEM. Swapping them
    // would define fields that the select does not return.
    mtSFPErrors.define({.select = kSFPErrors}, LineErrorFields("ACCOUNTITEM"));
    mtSFPErrors.setParams(paper);
    mtISErrors.define({.select = kISErrors}, LineErrorFields("ACCOUNTISITEM"));
    mtISErrors.setParams(paper);

    mtAdjustments.define(
        {.select = kAdjustments.variant(0)},
        {Field{"ADJUSTMENT_ID", tr("Adjustment ID")}, Field{"AUDIT_ID"}.hidden(), Field{"ITEM_ID"}.hidden(),
         Field{"ADJUSTMENT_TYPE", tr("Type")}.choicesFrom(TCaptions::Of(TAdjustmentKind{}).Captions),
         Field{"ADJUSTMENT_FIXED", tr("Posted")}.boolean(), Field{"ADJUSTMENT_FIXED_DATE", tr("Posted on")},
         Field{"ADJUSTMENT_FIXED_BY"}.hidden(), Field{"ADJUSTMENT_FIXED_BY_NAME", tr("Posted by")},
         Field{"ADJUSTMENT_NOTE", tr("Note")}, Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values")}.boolean(),
         Field{"ADJUSTMENT_FIN_RESULT", tr("Financial result")}.money(),
         Field{"ADJUSTMENT_TAX_RESULT", tr("Tax result")}.money(), Field{"REPORT_ID"}.hidden(),
         Field{"REPORT_NAME", tr("Trial balance")},
         Field{"ABS_MAX_ADJUSTMENT_VALUE", tr("Max ABS adjustment value")}.money()});
    mtAdjustments.setParams(paper);
    std::vector<Field> entries{
        Field{"ENTRY_ID"}.hidden(),   Field{"AUDIT_ID"}.hidden(),           Field{"ADJUSTMENT_ID"}.hidden(),
        Field{"ACCOUNT_ID"}.hidden(), Field{"ACCOUNT_SHIF", tr("Account")}, Field{"ACCOUNT_NAME", tr("Account name")},
        Field{"ENTRY_NO"}.hidden()};
    for (const auto& [column, label] :
         {std::pair{"ENTRY_OB_DR", tr("Opening balance|Dr")}, std::pair{"ENTRY_OB_CR", tr("Opening balance|Cr")},
          std::pair{"ENTRY_TO_DR", tr("Turnover|Dr")}, std::pair{"ENTRY_TO_CR", tr("Turnover|Cr")},
          std::pair{"ENTRY_CB_DR", tr("Closing balance|Dr")}, std::pair{"ENTRY_CB_CR", tr("Closing balance|Cr")}}) {
        // Each amount gets two fields, the value and a total over the set, such as ENTRY_OB_DR and
        // SUM_ENTRY_OB_DR; the six columns make twelve fields. As the set is a detail of
        // mtAdjustments, the totals cover the entries of the current adjustment and not of the
        // whole paper.
        entries.push_back(Field{column, label}.money());
        entries.push_back(Field{QString("SUM_") + column, label}.money().aggregate(Aggregate::Sum, column));
    }
    // Counts ENTRY_ID, so that column has to stay selected although its field is hidden.
    entries.push_back(Field{"COUNT_ENTRIES", tr("Entries")}.aggregate(Aggregate::Count, "ENTRY_ID"));
    mtAdjustmentEntries.define({.select = kAdjustmentEntries.variant(0)}, std::move(entries));
    mtAdjustmentEntries.setMaster(&mtAdjustments, "ADJUSTMENT_ID;AUDIT_ID");

    // Masters stand before their details, because a detail takes its parameters from the master's
    // current row: fbdsDocument before fbdsDocData and fbdsAttachments, qryIdentifiedRisks before
    // the three sets of what a risk bears on, mtAdjustments before its entries. A new set has to
    // be added at a fitting place here and in the destructor's list, or it is never opened or
    // closed with the others.
    for (DataSet* data : {&fbdsDocument, &fbdsDocData, &fbdsAttachments, &fbdsAscertainments, &fbdsDetails,
                          &qryIdentifiedRisks, &qrySFPItems, &qryISItems, &qryAssertions, &mtInfoError, &mtSFPErrors,
                          &mtISErrors, &mtAdjustments, &mtAdjustmentEntries}) {
        data->setReadOnly(true);
        data->open();
    }
}

TAuditDataItemTemplateDM::~TAuditDataItemTemplateDM()
{
    // The opening order turned round, so no detail is left open on a closed master. The sets are
    // closed before the rollback because they read within that transaction, and as it is
    // read-only, rolling back loses nothing.
    for (DataSet* data : {&mtAdjustmentEntries, &mtAdjustments, &mtISErrors, &mtSFPErrors, &mtInfoError, &qryAssertions,
                          &qryISItems, &qrySFPItems, &qryIdentifiedRisks, &fbdsDetails, &fbdsAscertainments,
                          &fbdsAttachments, &fbdsDocData, &fbdsDocument})
        data->close();
    ReadTransaction.rollback();
}

QString TAuditDataItemTemplateDM::ReportType() const
{
    // Stays false when the engagement has no common data sets to ask, so the ordinary report is
    // the fallback. Any accounting type but aatTB1Col leads to it as well.
    bool oneColumn = false;
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        oneColumn =
            FItem.Method().Part<IAuditDataCommonDatasets>().Audit()["AUDIT_ACCOUNTING_TYPE"].toInt() == aatTB1Col;
    return oneColumn ? "Audit.File_1C" : "Audit.File";
}

// The template is new on each call and belongs to the caller. The data sets it lists are members
// of this object and are closed by its destructor, so the template has to be used while this
// object lives.
std::unique_ptr<TReportTemplate> TAuditDataItemTemplateDM::GetReportTemplate()
{
    // ReportType joins two parts with a dot, and section takes what follows the first dot:
    // Audit.File_1C becomes File_1C. The part before it is written out here as a literal, so a
    // type that began differently would not carry over.
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", ReportType().section('.', 1));
    TReportDatasetList& list = report->DatasetList;
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FItem.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(list);
    // The middle argument is a translated caption, while the last is a fixed name that stays the
    // same in every language. Detail sets carry their master's name in front, as in
    // IdentifiedRisks-Assertions, apart from Attachments and AdjustmentEntries.
    list.AddDataSet(fbdsDocument, tr("Documents"), "Document");
    list.AddDataSet(fbdsAttachments, tr("Attachments"), "Attachments");
    list.AddDataSet(fbdsDocData, tr("Document") + "-" + tr("Data"), "Document-Data");
    list.AddDataSet(fbdsAscertainments, tr("Ascertainments"), "Ascertainments");
    list.AddDataSet(fbdsDetails, tr("Details"), "Ascertainments-Details");
    list.AddDataSet(qryIdentifiedRisks, tr("Identified risks"), "IdentifiedRisks");
    list.AddDataSet(qrySFPItems, tr("Identified risks") + "-" + tr("SFP Items"), "IdentifiedRisks-SFPItems");
    list.AddDataSet(qryISItems, tr("Identified risks") + "-" + tr("IS Items"), "IdentifiedRisks-ISItems");
    list.AddDataSet(qryAssertions, tr("Identified risks") + "-" + tr("Assertions"), "IdentifiedRisks-Assertions");
    list.AddDataSet(mtAdjustments, tr("Adjustments"), "Adjustments");
    list.AddDataSet(mtAdjustmentEntries, tr("Adjustment entries"), "AdjustmentEntries");
    list.AddDataSet(mtSFPErrors, tr("SFP Items"), "ErrorsInSFP");
    list.AddDataSet(mtISErrors, tr("IS Items"), "ErrorsInIS");
    list.AddDataSet(mtInfoError, tr("Diff in Disclosure"), "DiffInDisclosure");
    return report;
}

void TAuditDataItemTemplateDM::ShowReports()
{
    // The temporary template lives until the end of this statement, so it is there for the whole
    // of ShowReports, and the next call builds a new one.
    GetReportTemplate()->ShowReports();
}

// Each statement that the constructor opens is registered once, from the same Sql object, so the
// archive and the data sets share one wording. A statement added for a new data set needs a
// registration here if the archive is to read it as well.
void RegisterItemReportArchiveReadings()
{
    RegisterArchiveReading({.Paper = kDocument.variant(0), .Engagement = kDocument.variant(1)});
    RegisterArchiveReading({.Paper = kDocData.variant(0), .Engagement = kDocData.variant(1)});
    // Files are read folder by folder, so Key names the statement's one parameter and no
    // engagement form is given.
    RegisterArchiveReading({.Paper = kAttachments, .Key = "FOLDER_ID"});
    RegisterArchiveReading({.Paper = kAscertainments.variant(0), .Engagement = kAscertainments.variant(1)});
    // Details hang on a finding and not on the paper, so Key names ASCERTAINMENT_ID, which is the
    // parameter of the first statement and a column of the second.
    RegisterArchiveReading({.Paper = kDetails, .Engagement = kEngagementDetails, .Key = "ASCERTAINMENT_ID"});
    RegisterArchiveReading({.Paper = kIdentifiedRisks.variant(0), .Engagement = kIdentifiedRisks.variant(1)});
    // These statements also take AUDIT_ID; Key names RISK_ID, the part that changes from one risk
    // to the next. They have no engagement form, and their rows do not carry RISK_ID, so rows of
    // several risks read together could not be told apart.
    for (const Sql* bearing : {&kRiskSFPItems, &kRiskISItems, &kRiskAssertions})
        RegisterArchiveReading({.Paper = *bearing, .Key = "RISK_ID"});
    RegisterArchiveReading({.Paper = kInfoError, .Engagement = kEngagementInfoErrors});
    RegisterArchiveReading({.Paper = kSFPErrors, .Engagement = kEngagementSFPErrors});
    RegisterArchiveReading({.Paper = kISErrors, .Engagement = kEngagementISErrors});
    RegisterArchiveReading({.Paper = kAdjustments.variant(0), .Engagement = kAdjustments.variant(1)});
    RegisterArchiveReading(
        {.Paper = kAdjustmentEntries.variant(0), .Engagement = kAdjustmentEntries.variant(1), .Key = "ADJUSTMENT_ID"});
}

} // namespace quenley
