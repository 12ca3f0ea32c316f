/*
 * Prints the papers of an engagement, or of one of its sections, through report templates, in a
 * plain kind and an extended one that adds the checklist questions. A report object creates its
 * data module on first use; the module opens the sections at once and leaves the rest to be read
 * when a template asks for it. Sections are the master of the papers, and findings, adjustments,
 * tickmarks and checklists follow the current paper, all within one read-only transaction. Loading
 * again closes the data sets, ends that transaction and starts over. Registration at the end makes
 * both kinds known to the report registry.
 */
#include "engagement/reports/documents/documents_report.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/types/captions.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/entry_totals.h"
#include "engagement/reports/registry/report_items.h"
#include "methodology/model/item_kinds.h"

#include <QGuiApplication>
#include <QScopeGuard>

namespace quenley {

// The two kinds share all code below and differ in their names and in WithQuestions.
// QT_TRANSLATE_NOOP only marks the caption for translation and leaves the source text in the
// constant, because the constant is built before a translator can be installed.
const TDocumentsReportKind kAuditDocuments{.Report = TAuditReport::AuditDocuments,
                                           .TemplateName = "AuditDocuments",
                                           .ScriptName = "Audit.Report.AuditDocuments",
                                           .Caption = QT_TRANSLATE_NOOP("TAuditReportAuditDocuments", "Documents"),
                                           .WithQuestions = false};
// WithQuestions decides in Opened() whether the questions are prepared and closed with the others,
// and in GetReportTemplate() whether the template is offered them.
const TDocumentsReportKind kAuditDocumentsExt{
    .Report = TAuditReport::AuditDocumentsExt,
    .TemplateName = "AuditDocumentsExt",
    .ScriptName = "Audit.Report.AuditDocumentsExt",
    .Caption = QT_TRANSLATE_NOOP("TAuditReportAuditDocuments", "Documents (Extended)"),
    .WithQuestions = true};

// Looks the caption up at the time of the call, so the language is the one installed then. The
// context must stay the same string as in the QT_TRANSLATE_NOOP marks above; with another one the
// lookup finds nothing and returns the English source text.
QString TDocumentsReportKind::TranslatedCaption() const
{
    return QCoreApplication::translate("TAuditReportAuditDocuments", Caption);
}

namespace {

// There is no order by, so the sections arrive in the order in which the procedure returns them.
// PARENT_STEP_ID sets where the tree starts, and through the master links it limits everything
// that hangs on the sections.
const Sql kSteps{"select STEP_ID, STEP_NO, STEP_SHIF, STEP_NAME, STEP_VISIBLE, STEP_ACTIVE, STEP_UID, DISTANCE "
                 "from REPORT_GET_STEPS_TREE(:AUDIT_ID, :PARENT_STEP_ID, null)"};
// A paper is listed once the member may read the engagement's root and the paper; what the activation rules switch
// off only while they are in force. Whether it has a conclusion, and anything for the report of procedures, is told
// here so that a template may choose its papers without a look into their texts.
const Sql kDocuments{
    "select D.ITEM_ID, D.AUDIT_ID, D.STEP_ID, D.ITEM_NO, D.ITEM_SHIF, D.ITEM_NAME, D.ITEM_DESC, D.ITEM_TYPE, "
    "D.COMPLETED, D.COMPLETED_ON, D.COMPLETED_BY_NAME, D.COMPLETED_BY_INITIALS, D.CHECKED, D.CHECKED_ON, "
    "D.CHECKED_BY_NAME, D.CHECKED_BY_INITIALS, D.COMMENT, D.ITEM_UID, D.DOCUMENT_SCORE, "
    "iif(T.DOCUMENT_CONCLUSION is null, 0, 1) as HAS_CONCLUSION, "
    "iif(T.DOCUMENT_PROCEDURES is not null or exists (select 1 from VIEW_REPORT_ASCERTAINMENTS F "
    "where F.AUDIT_ID = D.AUDIT_ID and F.ITEM_ID = D.ITEM_ID and F.ASCERTAINMENT_IN_REPORT = 1 "
    "and F.ASCERTAINMENT is not null), 1, 0) as HAS_REPORT_TEXT "
    "from VIEW_REP_AUDIT_DOCUMENTS D "
    "join VIEW_REPORT_PAPERS P on P.ITEM_ID = D.ITEM_ID and P.AUDIT_ID = D.AUDIT_ID "
    "left join VIEW_AD_DOCUMENT_DATA T on T.ITEM_ID = D.ITEM_ID and T.AUDIT_ID = D.AUDIT_ID "
    "where D.AUDIT_ID = :AUDIT_ID and (D.ACT_IS_ACTIVE = 1 or :ALL_ACTIVE = 1) order by D.ITEM_SHIF, D.ITEM_NAME"};
// The long texts are kept out of the paper list, so listing papers does not load them. No order is
// needed, since the data set follows the current paper by ITEM_ID.
const Sql kDocumentData{
    "select ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION, CONTROLLER_COMMENT, CUSTOMER_QUESTIONS, CUSTOMER_QUESTIONS_DISCUSSED, "
    "DOCUMENT_MORE_INFO, NEXTAUDIT_NOTE, DOCUMENT_NOTE, PREVAUDIT_QUESTIONS, PREVAUDIT_QUESTIONS_DISCUSSED, "
    "DOCUMENT_REFERENCES, TEAM_QUESTIONS, TEAM_QUESTIONS_DISCUSSED, DOCUMENT_TYPE_INFO, DOCUMENT_PROCEDURES, "
    "INFOERROR, INFOERROR_FIXED, INFOERROR_FIXED_ON, INFOERROR_FIXED_BY from VIEW_AD_DOCUMENT_DATA "
    "where AUDIT_ID = :AUDIT_ID"};
// The left join keeps a tickmark whose creator is not found in the team; its initials and employee
// name are then null.
const Sql kTickmarks{"select T.ITEM_ID, T.TICKMARK_ID, T.TICKMARK_SYMBOLS, T.TICKMARK_CODE, T.TICKMARK_DESCRIPTION, "
                     "T.TICKMARK_TEXT, M.SIGN_INITIALS, M.EMPLOYEE_NAME from VIEW_USER_AUDIT_STEP_ITEM_TM T "
                     "left join VIEW_AUDIT_TEAM M on M.AUDIT_ID = T.AUDIT_ID and M.EMPLOYEE_ID = T.CREATED_BY "
                     "where T.AUDIT_ID = :AUDIT_ID"};
// Findings are read whether or not they are meant for the report. The _IN_REPORT flags travel with
// the texts, so a template has to test them itself, whereas HAS_REPORT_TEXT above already counts
// only findings flagged for the report.
const Sql kAscertainments{
    "select ASCERTAINMENT_ID, ITEM_ID, ASCERTAINMENT, ASCERTAINMENT_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, "
    "CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, "
    "RECOMMENDATIONS_IN_REPORT from VIEW_REPORT_ASCERTAINMENTS where AUDIT_ID = :AUDIT_ID order by ASCERTAINMENT_ID"};
// Selected for the whole engagement and tied to a finding by ASCERTAINMENT_ID alone, so that
// column must stay in the select.
const Sql kAscertainmentDetails{
    "select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
    "from VIEW_REPORT_ASCERTAINMENT_DATA where AUDIT_ID = :AUDIT_ID order by DATA_ID"};
// Only the misstatements that someone adjusted; every paper sees the same list.
const Sql kErrors{
    "select E.ERROR_ID, E.&line, E.&code, E.&name, E.ERROR_VALUE, E.ERROR_FIN_RESULT, E.ERROR_TAX_RESULT, "
    "E.ERROR_FIXED, E.ERROR_FIXED_DATE, E.ERROR_NOTE, E.EXTRAPOLATED_VALUE, "
    "E.ERROR_FIXED_BY_NAME as FIXED_BY_NAME, M.SIGN_INITIALS from &view E "
    "left join VIEW_AUDIT_TEAM M on M.AUDIT_ID = E.AUDIT_ID and M.EMPLOYEE_ID = E.ERROR_FIXED_BY "
    "where E.AUDIT_ID = :AUDIT_ID and E.ERROR_FIXED_BY is not null order by E.&code, E.&name",
    {{{"line", "ACCOUNTITEM_ID"},
      {"code", "ACCOUNTITEM_SHIF"},
      {"name", "ACCOUNTITEM_NAME"},
      {"view", "VIEW_REP_ALL_AIERRORS"}},
     {{"line", "ACCOUNTISITEM_ID"},
      {"code", "ACCOUNTISITEM_SHIF"},
      {"name", "ACCOUNTISITEM_NAME"},
      {"view", "VIEW_REP_ALL_ISERRORS"}}}};
// ITEM_ID ties an adjustment to the paper it was made in, so unlike the errors above, a paper
// shows just its own adjustments.
const Sql kAdjustments{
    "select ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_FIXED_DATE, "
    "ADJUSTMENT_FIXED_BY, ADJUSTMENT_FIXED_BY_NAME, ADJUSTMENT_NOTE, EXTRAPOLATED_VALUES, ADJUSTMENT_FIN_RESULT, "
    "ADJUSTMENT_TAX_RESULT, REPORT_ID, REPORT_NAME, ABS_MAX_ADJUSTMENT_VALUE from VIEW_REP_ALL_TB_ADJUSTMENTS "
    "where AUDIT_ID = :AUDIT_ID order by ADJUSTMENT_TYPE, ADJUSTMENT_ID"};
// ENTRY_NO orders the entries of all adjustments together. If adjustments 4 and 9 both have
// entries 1 and 2, the rows come as 1, 1, 2, 2, and following adjustment 4 still gives its entries
// as 1, 2.
const Sql kAdjustmentEntries{
    "select ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, ENTRY_OB_CR, "
    "ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, "
    "ACCOUNTITEM_NAME, ACCOUNTISITEM_ID, ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE, "
    "ACCOUNTFSITEM_NAME from VIEW_REP_ALL_TB_ADJ_ENTRIES where AUDIT_ID = :AUDIT_ID order by ENTRY_NO"};
// STEPITEM_ID is the paper's ITEM_ID under another name, as the join in the summary below shows.
const Sql kChecklistData{"select AUDIT_ID, STEPITEM_ID, POINTS, CONCLUSION_DESC from VIEW_AD_CHECKLIST_POINTS "
                         "where AUDIT_ID = :AUDIT_ID"};
// One row per section over the points of its own papers, without those of sections below it.
// Papers with 2, 4 and 9 points give average 5, minimum 2, maximum 9 and total 15. The inner join
// means that a section without checklist points has no row at all, rather than a row of zeros.
const Sql kChecklistSummary{
    "select D.STEP_ID, cast(avg(P.POINTS) as bigint) as AVERAGE_POINTS, min(P.POINTS) as MIN_POINTS, "
    "max(P.POINTS) as MAX_POINTS, sum(P.POINTS) as TOTAL_POINTS from VIEW_REP_AUDIT_DOCUMENTS D "
    "join VIEW_AD_CHECKLIST_POINTS P on P.STEPITEM_ID = D.ITEM_ID and P.AUDIT_ID = D.AUDIT_ID "
    "where D.AUDIT_ID = :AUDIT_ID group by D.STEP_ID"};
// Here ITEM_ID is the question and STEPITEM_ID the paper it belongs to. Sorting by paper first
// keeps the questions of one paper together, and ITEM_PATH then orders them within it.
const Sql kChecklistQuestions{"select AUDIT_ID, STEPITEM_ID, ITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, "
                              "ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, "
                              "ITEM_REF_TYPE, ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_N, "
                              "ITEM_DEFAULT_VALUE, ITEM_ACTIVE, ITEM_VALUE, ITEM_NOTE, COMPLETED, COMPLETED_ON, "
                              "COMPLETED_BY, CHECKED, CHECKED_ON, CHECKED_BY, PARENT_ITEM_NAME, DISTANCE "
                              "from VIEW_REPORT_CHECKLIST_QUESTIONS where AUDIT_ID = :AUDIT_ID "
                              "order by STEPITEM_ID, ITEM_PATH"};

using DM = TAuditReportAuditDocumentsDM;

// Leaves the type to the default of Field; without a label the caption stays empty.
Field Text(const char* name, const QString& label = {})
{
    return Field{name, label};
}
// For texts of open length, such as comments and findings, which would not fit a field of fixed
// width.
Field Memo(const char* name, const QString& label = {})
{
    return Field{name, label, FieldType::Memo};
}
// The database column is an integer, and boolean() has it treated as yes or no.
Field Flag(const char* name, const QString& label = {})
{
    return Field{name, label, FieldType::Integer}.boolean();
}
// Identifiers are 64-bit and hidden: they serve the keys and master links and mean nothing to a
// reader of the report, hence no label.
Field Key(const char* name)
{
    return Field{name, FieldType::BigInt}.hidden();
}

} // namespace

// Describes the data sets, links them and opens the sections, so a constructed module is ready for
// use. The data sets are built on ReadTransaction, which must therefore be declared before them in
// the class: members are initialised in the order of declaration, not in that of this list.
TAuditReportAuditDocumentsDM::TAuditReportAuditDocumentsDM(const TDocumentsReportKind& kind,
                                                           IAuditDataMethod& engagement, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsSteps(ReadTransaction),
      fbdsDocuments(ReadTransaction),
      fbdsDocumentData(ReadTransaction),
      fbdsTickmarks(ReadTransaction),
      fbdsAscertainments(ReadTransaction),
      fbdsAscertainmentDetails(ReadTransaction),
      fbdsErrorsAI(ReadTransaction),
      fbdsErrorsIS(ReadTransaction),
      mtAdjustments(ReadTransaction),
      mtAdjustmentEntries(ReadTransaction),
      qryChecklistData(ReadTransaction),
      qryChecklistSectionSummary(ReadTransaction),
      qryChecklistQuestions(ReadTransaction),
      FKind(kind),
      FMethod(engagement),
      FStepID(stepID)
{
    fbdsSteps.define({.select = kSteps, .key = {"STEP_ID"}},
                     {Key("STEP_ID"), Field{"STEP_NO", tr("No."), FieldType::Integer}, Text("STEP_SHIF", tr("Code")),
                      Text("STEP_NAME", tr("Section")), Flag("STEP_VISIBLE", tr("Visible")),
                      Flag("STEP_ACTIVE", tr("Active")), Field{"DISTANCE", tr("Depth"), FieldType::Integer}});
    // ItemType is calculated from the stored ITEM_TYPE: the factory finds the type by its
    // identifier and gives the name to print. The raw column stays available beside it.
    fbdsDocuments.define(
        {.select = kDocuments, .key = {"ITEM_ID"}},
        {Key("ITEM_ID"), Key("AUDIT_ID"), Key("STEP_ID"), Text("ITEM_SHIF", tr("Code")), Text("ITEM_NAME", tr("Name")),
         Text("ITEM_DESC", tr("Description")), Text("ITEM_TYPE", tr("Type")), Flag("COMPLETED", tr("Completed")),
         Field{"COMPLETED_ON", tr("Completed on"), FieldType::DateTime}, Text("COMPLETED_BY_NAME", tr("Completed by")),
         Text("COMPLETED_BY_INITIALS", tr("Initials")), Flag("CHECKED", tr("Checked")),
         Field{"CHECKED_ON", tr("Checked on"), FieldType::DateTime}, Text("CHECKED_BY_NAME", tr("Checked by")),
         Text("CHECKED_BY_INITIALS", tr("Initials")), Memo("COMMENT", tr("Comment")),
         Field{"ItemType", tr("Document type"), FieldType::String, 100}.calculated(
             [](const Row& row) -> Value { return StepItemsFactory().TypeByID(row["ITEM_TYPE"].toString()).Name(); })});
    // The statement selects papers by engagement, not by section. This link is what narrows a
    // section's report: papers of sections outside the tree never have a current master row.
    fbdsDocuments.setMaster(&fbdsSteps, "STEP_ID");
    fbdsDocumentData.define({.select = kDocumentData, .key = {"ITEM_ID"}},
                            {Key("ITEM_ID"), Key("AUDIT_ID"), Memo("INFOERROR", tr("Difference in disclosure")),
                             Flag("INFOERROR_FIXED", tr("Adjusted")), Flag("CUSTOMER_QUESTIONS_DISCUSSED"),
                             Flag("PREVAUDIT_QUESTIONS_DISCUSSED"), Flag("TEAM_QUESTIONS_DISCUSSED"),
                             Field{"INFOERROR_FIXED_ON", tr("Adjusted on"), FieldType::DateTime},
                             Key("INFOERROR_FIXED_BY")});
    fbdsDocumentData.setMaster(&fbdsDocuments, "ITEM_ID");
    fbdsTickmarks.define(
        {.select = kTickmarks, .key = {"TICKMARK_ID"}},
        {Key("ITEM_ID"), Key("TICKMARK_ID"), Field{"TICKMARK_SYMBOLS", tr("Tickmark"), FieldType::String, 3}});
    fbdsTickmarks.setMaster(&fbdsDocuments, "ITEM_ID");
    fbdsAscertainments.define(
        {.select = kAscertainments, .key = {"ASCERTAINMENT_ID"}},
        {Key("ASCERTAINMENT_ID"), Key("ITEM_ID"), Memo("ASCERTAINMENT", tr("Finding")), Flag("ASCERTAINMENT_IN_REPORT"),
         Flag("CONTROLLER_COMMENT_IN_REPORT"), Flag("CONCLUSION_IN_REPORT"), Flag("RECOMMENDATIONS_IN_REPORT"),
         Field{"RiskLevel", tr("Risk level"), FieldType::String, 10}.calculated([](const Row& row) -> Value {
             // The level comes from the database and may be null or outside the enumeration, so it
             // is checked before the cast.
             const Value level = row["ASCERTAINMENT_RISK_LEVEL"];
             // Null, a value below frlLow and one above frlHigh all print as an empty text; both
             // bounds themselves are valid and get their caption.
             if (level.isNull() || level.toInt() < frlLow || level.toInt() > frlHigh)
                 return QString();
             return CaptionOf(TFindingRiskLevel(level.toInt()));
         })});
    fbdsAscertainments.setMaster(&fbdsDocuments, "ITEM_ID");
    fbdsAscertainmentDetails.define({.select = kAscertainmentDetails, .key = {"DATA_ID"}},
                                    {Key("DATA_ID"), Key("ASCERTAINMENT_ID"), Memo("ASCERT_STATE", tr("State")),
                                     Memo("ASCERT_CRITERION", tr("Criterion")), Memo("ASCERT_REASON", tr("Cause")),
                                     Memo("ASCERT_EFFECT", tr("Effect"))});
    fbdsAscertainmentDetails.setMaster(&fbdsAscertainments, "ASCERTAINMENT_ID");
    // Variant 0 fills the placeholders with the first set of names, so E.&code becomes
    // E.ACCOUNTITEM_SHIF from VIEW_REP_ALL_AIERRORS; variant 1 below gives E.ACCOUNTISITEM_SHIF
    // from VIEW_REP_ALL_ISERRORS. Neither set gets a master, which is why the lists do not change
    // from paper to paper.
    fbdsErrorsAI.define({.select = kErrors.variant(0), .key = {"ERROR_ID"}}, {Key("ERROR_ID")});
    fbdsErrorsIS.define({.select = kErrors.variant(1), .key = {"ERROR_ID"}}, {Key("ERROR_ID")});
    mtAdjustments.define({.select = kAdjustments, .key = {"ADJUSTMENT_ID"}}, {Key("ADJUSTMENT_ID"), Key("ITEM_ID")});
    mtAdjustments.setMaster(&fbdsDocuments, "ITEM_ID");
    // Collected in a vector rather than passed as a list, because the fields of the totals are
    // added before the data set is defined.
    std::vector<Field> entries{Key("ENTRY_ID"),
                               Key("ADJUSTMENT_ID"),
                               Key("ACCOUNTITEM_ID"),
                               Text("ACCOUNTITEM_SHIF", tr("SFP item code")),
                               Text("ACCOUNTITEM_NAME", tr("SFP item")),
                               Key("ACCOUNTISITEM_ID"),
                               Text("ACCOUNTISITEM_SHIF", tr("IS item code")),
                               Text("ACCOUNTISITEM_NAME", tr("IS item")),
                               Key("ACCOUNTFSITEM_ID"),
                               Text("ACCOUNTFSITEM_CODE", tr("FS item code")),
                               Text("ACCOUNTFSITEM_NAME", tr("FS item"))};
    // Has to come before define(), which takes the vector over; fields added afterwards would not
    // reach the data set.
    std::ranges::move(TAdjustmentEntryTotals::Fields(), std::back_inserter(entries));
    mtAdjustmentEntries.define({.select = kAdjustmentEntries, .key = {"ENTRY_ID"}}, std::move(entries));
    // A second level of detail: the entries follow the adjustment, which follows the paper, which
    // follows the section.
    mtAdjustmentEntries.setMaster(&mtAdjustments, "ADJUSTMENT_ID");
    qryChecklistData.define({.select = kChecklistData, .key = {"STEPITEM_ID"}}, {Key("STEPITEM_ID")});
    // The linked columns have different names, so both are given: ITEM_ID of the paper, then
    // STEPITEM_ID of the checklist.
    qryChecklistData.setMaster(&fbdsDocuments, "ITEM_ID", "STEPITEM_ID");
    qryChecklistSectionSummary.define({.select = kChecklistSummary, .key = {"STEP_ID"}}, {Key("STEP_ID")});
    // The summary hangs on the section, not on the paper, and stays the same while a template goes
    // through the papers of one section.
    qryChecklistSectionSummary.setMaster(&fbdsSteps, "STEP_ID");
    qryChecklistQuestions.define(
        {.select = kChecklistQuestions, .key = {"ITEM_ID"}},
        {Key("ITEM_ID"), Key("STEPITEM_ID"), Key("PARENT_ID"), Field{"DISTANCE", tr("Depth"), FieldType::Integer}});
    // The second column name matters here, since the questions have an ITEM_ID of their own.
    // Linking by ITEM_ID on both sides would compare question identifiers with paper identifiers.
    qryChecklistQuestions.setMaster(&fbdsDocuments, "ITEM_ID", "STEPITEM_ID");
    for (DataSet* data : Opened())
        data->setReadOnly(true);
    // Comes last, because opening needs the definitions and links made above.
    OpenDataSets();
}

TAuditReportAuditDocumentsDM::~TAuditReportAuditDocumentsDM()
{
    CloseDataSets();
}

// The data sets this kind of report works with, masters before their details. The constructor,
// OpenDataSets() and CloseDataSets() all go through this list, so a data set left out of it gets
// no AUDIT_ID and is not closed with the others.
std::vector<DataSet*> TAuditReportAuditDocumentsDM::Opened()
{
    std::vector<DataSet*> sets{&fbdsSteps,
                               &fbdsDocuments,
                               &fbdsDocumentData,
                               &qryChecklistData,
                               &qryChecklistSectionSummary,
                               &fbdsAscertainments,
                               &fbdsAscertainmentDetails,
                               &fbdsErrorsAI,
                               &fbdsErrorsIS,
                               &mtAdjustments,
                               &mtAdjustmentEntries,
                               &fbdsTickmarks};
    // For the plain kind the questions are defined but stay out of the list, get no parameters and
    // are not offered to the template.
    if (FKind.WithQuestions)
        sets.push_back(&qryChecklistQuestions);
    return sets;
}

// Starts the transaction if none is active, sets the parameters and opens the sections. Parameters
// go to the unopened details as well, since those are read later without passing through here
// again.
void TAuditReportAuditDocumentsDM::OpenDataSets()
{
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    const qint64 audit = FMethod.AuditID();
    // Works for the whole list because each of the statements has an :AUDIT_ID parameter; a
    // statement added to Opened() needs one too.
    for (DataSet* data : Opened())
        data->setParam("AUDIT_ID", audit);
    // A section's report starts below that section, the engagement's below its root.
    fbdsSteps.setParam("PARENT_STEP_ID", FStepID > 0 ? FStepID : FMethod.RootStepID());
    // With 1 the condition in kDocuments lets through papers that the activation rules switched
    // off; with 0 it keeps those with ACT_IS_ACTIVE = 1.
    fbdsDocuments.setParam("ALL_ACTIVE", FMethod.DisabledActivators() ? 1 : 0);
    // The others are read when a template reads them, so that a layout pays only for what it prints.
    fbdsSteps.open();
}

// Can be called repeatedly: the transaction is ended only while it is active, so the destructor
// may follow an earlier close.
void TAuditReportAuditDocumentsDM::CloseDataSets()
{
    std::vector<DataSet*> sets = Opened();
    // Goes backwards through the list, so details are closed before the masters they follow, and
    // all of them before the transaction ends.
    for (auto data = sets.rbegin(); data != sets.rend(); ++data)
        (*data)->close();
    // Nothing is written in this transaction, so a rollback loses nothing. Ending it also makes
    // the next OpenDataSets() start a new one instead of reading on in the old.
    if (ReadTransaction.isActive())
        ReadTransaction.rollback();
}

// Builds a new template object at each call and hands its ownership to the caller; the data sets
// remain members of this module.
std::unique_ptr<TReportTemplate> TAuditReportAuditDocumentsDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", FKind.TemplateName);
    // The engagement's common data sets are added first, and only where that part is present.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    TReportDatasetList& list = report->DatasetList;
    const QString details = tr("Details");
    // The last argument is the name by which a template refers to the data set, the one before it
    // the translated caption. Some names differ from the member, such as Checklist for
    // qryChecklistData, so renaming a member must not change the string, or existing templates
    // lose their data.
    list.AddDataSet(fbdsSteps, tr("Sections"), "fbdsSteps");
    list.AddDataSet(fbdsDocuments, tr("Documents"), "fbdsDocuments");
    list.AddDataSet(fbdsDocumentData, tr("Document") + " - " + details, "fbdsDocumentData");
    list.AddDataSet(qryChecklistData, tr("Checklist"), "Checklist");
    // The same condition as in Opened(): offered without it, the questions would have no
    // engagement set.
    if (FKind.WithQuestions)
        list.AddDataSet(qryChecklistQuestions, tr("Checklist questions"), "ChecklistQuestions");
    list.AddDataSet(qryChecklistSectionSummary, tr("Checklist summary"), "ChecklistSummary");
    list.AddDataSet(fbdsAscertainments, tr("Findings table"), "fbdsAscertainments");
    list.AddDataSet(fbdsAscertainmentDetails, tr("Findings table") + " - " + details, "fbdsAscertainmentDetails");
    list.AddDataSet(fbdsErrorsAI, tr("Errors in Statement of FP"), "fbdsErrorsAI");
    list.AddDataSet(fbdsErrorsIS, tr("Errors in Income statement"), "fbdsErrorsIS");
    list.AddDataSet(mtAdjustments, tr("Adjustments"), "Adjustments");
    list.AddDataSet(mtAdjustmentEntries, tr("Adjustment entries"), "AdjustmentEntries");
    list.AddDataSet(fbdsTickmarks, tr("Tickmarks"), "Tickmarks");
    report->Params.AddParam("Title", FKind.TranslatedCaption());
    return report;
}

TAuditReportAuditDocuments::TAuditReportAuditDocuments(const TDocumentsReportKind& kind, IAuditDataMethod& engagement,
                                                       qint64 stepID)
    : TAuditReportBase(engagement, stepID), FKind(kind)
{
}

// Unloads here and not in the base destructor, where virtual calls no longer reach this class. FDM
// still exists at this point, as members are destroyed after this body.
TAuditReportAuditDocuments::~TAuditReportAuditDocuments()
{
    Unload();
}

// Creates the module on the first call and returns the same one afterwards. If its constructor
// throws, FDM stays empty and the next call tries again.
TAuditReportAuditDocumentsDM& TAuditReportAuditDocuments::DM()
{
    if (!FDM) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor on every way out, including an exception while the
        // sections are read.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        FDM = std::make_unique<TAuditReportAuditDocumentsDM>(FKind, Method(), StepID());
    }
    return *FDM;
}

// An existing module is closed and reopened, which keeps its definitions but reads the data anew.
void TAuditReportAuditDocuments::DoLoad()
{
    if (FDM) {
        FDM->CloseDataSets();
        FDM->OpenDataSets();
    } else {
        // Creating the module already opens it, so no OpenDataSets() follows here.
        DM();
    }
}

std::unique_ptr<TReportTemplate> TAuditReportAuditDocuments::GetReportTemplate()
{
    CheckLoaded();
    return DM().GetReportTemplate();
}

void TAuditReportAuditDocuments::ShowReport()
{
    // The template is a temporary that lives until the end of this statement, so it exists for the
    // whole of ShowReports() and is gone afterwards.
    GetReportTemplate()->ShowReports();
}

void TAuditReportAuditDocuments::Show()
{
    // No window: the chooser of the report's templates.
    ShowReport();
    CheckLoaded();
}

// Captions are translated here, at registration, so the translator has to be installed before this
// runs.
void RegisterAuditDocumentsReports()
{
    // Loops over pointers so that std::cref below refers to the constants themselves, which live
    // as long as the program. Looping over values would hand out references to copies that are
    // gone after the loop.
    for (const TDocumentsReportKind* kind : {&kAuditDocuments, &kAuditDocumentsExt}) {
        // TemplateType joins the same two parts that GetReportTemplate() passes separately, for
        // example "Reports." and "AuditDocumentsExt" to Reports.AuditDocumentsExt; the two places
        // must agree.
        RegisterAuditReportKind<TAuditReportAuditDocuments>({.Report = kind->Report,
                                                             .Name = kind->ScriptName,
                                                             .TemplateType = QString("Reports.") + kind->TemplateName,
                                                             .Caption = kind->TranslatedCaption()},
                                                            std::cref(*kind));
    }
}

} // namespace quenley
