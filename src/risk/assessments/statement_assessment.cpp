/*
 * Keeps the analysis of an engagement's two statements: which lines are material, what work is
 * planned on them, how their values vary between periods and which risks touch them. One set of
 * classes serves both statements, and a TStatementTwin supplies the SQL, names and file suffixes
 * that differ. TAuditDataAssessments creates one TAuditDataAssessmentsStatement per twin on first
 * use, and that one opens the window, builds the report and moves the rows to and from raw files.
 * The data module reads everything through a single read-only transaction and stores each changed
 * line through a separate one. Registration at the end ties this to engagements, offline copies
 * and scripts.
 */
#include "risk/assessments/statement_assessment.h"

#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/data/changed_columns.h"
#include "platform/data/query.h"
#include "platform/widgets/busy.h"
#include "risk/assessments/statement_assessment_form.h"
#include "risk/register/risk_fields.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace quenley {
namespace {

// Joins the codes of all the engagement's assertions into a single text, which the list shows for
// material lines.
const Sql kAllAssertions{"select list(ASSERTION_CODE, ', ') from TM_AUDIT_RISK_ASSERTIONS where AUDIT_ID = :AUDIT_ID"};

// Makes a column worked out from two others of the same row, as a difference or as a percentage;
// it is empty when both values are missing. The column names are kept as bare pointers, so pass
// string literals or other text that outlives the field.
Field Variance(const char* name, const QString& label, const char* later, const char* earlier, bool percent)
{
    return Field{name, label, FieldType::BigInt}.calculated([later, earlier, percent](const Row& row) {
        const TStatementVariance variance = StatementVariance(row[later], row[earlier]);
        const std::optional<qint64>& value = percent ? variance.Percent : variance.Value;
        return value ? Value(*value) : Value();
    });
}

/// On an offline copy, the lines' rows that it made and changed, for its return.
void ExportOfflineAnalyses(Transaction& read, qint64 auditID, const QString& base)
{
    // Variant 0 selects the rows made on the copy and goes to "-i"; variant 1 selects the changed
    // ones and goes to "-u". ImportOfflineAnalyses reads by the same endings, so the two must be
    // changed together.
    for (const TStatementTwin* twin : {&StatementFPTwin(), &IncomeStatementTwin()}) {
        WriteRawSection(read, twin->OfflineRows.variant(0), {{"AUDIT_ID", auditID}}, base + twin->RawSuffix + "-i");
        WriteRawSection(read, twin->OfflineRows.variant(1), {{"AUDIT_ID", auditID}}, base + twin->RawSuffix + "-u");
    }
}

/// On the server, inside the return's transaction and into the engagement being returned: a line's row that the copy
/// made is stored whole at its first return, also over one that a colleague made for the same line meanwhile, for of
/// what both decided the last merge wins; a later return, which finds the row that the first brought, changes only what
/// the copy changed since, and makes none again that a colleague deleted. A row that came with the engagement takes
/// only the columns that the copy changed, so that a colleague's decision of the others since stays. The views skip,
/// and count, what the member may no longer change.
void ImportOfflineAnalyses(Transaction& write, qint64 auditID, const QString& base, bool made)
{
    for (const TStatementTwin* twin : {&StatementFPTwin(), &IncomeStatementTwin()}) {
        // Built once per statement and used for every row of its file.
        Query insert(write, twin->RawApply);
        // Such a row has no key of its own to be found by; the line it belongs to, together with
        // the engagement, identifies it.
        const TRowWithoutKey kind{.Object = twin->Table,
                                  .Key = {QString::fromLatin1(twin->LineColumn)},
                                  .Present = twin->OfflinePresent,
                                  .Counted = QString::fromLatin1(twin->SyncView),
                                  .Change = twin->OfflineUpdate};
        // One call reads one of the two files per statement. The registration below asks for the
        // made rows and the changed rows separately.
        ForEachRawRow(base + twin->RawSuffix + (made ? "-i" : "-u"),
                      [&](const Record& read, const TRawRowBlobs& blobs) {
                          // Replaces the engagement's key from the file by that of the engagement
                          // being returned into. The row is copied first because the one read is
                          // constant.
                          const Record row = Record{read}.set("AUDIT_ID", auditID);
                          // Changed rows are merely updated. Rows made on the copy may have to be
                          // inserted, so they also need the insert query and the description of
                          // how to recognise them.
                          if (!made)
                              UpdateReturnedRow(write, twin->OfflineUpdate, row, twin->SyncView,
                                                {kind.Object, {kind.Key.first(), "AUDIT_ID"}}, blobs);
                          else
                              ApplyReturnedRow(write, kind, insert, row, blobs);
                      });
    }
}

} // namespace

// Compares a later period with an earlier one. For 120 after 100 the value is 20 and the percent
// 2000 / 120 = 16.67, rounded to 17. For 0 after 50 the value is -50 and the percent 0, since
// nothing can be divided by zero.
TStatementVariance StatementVariance(const Value& later, const Value& earlier)
{
    // Two missing values give no variance at all, which the columns show as empty and not as 0.
    if (later.isNull() && earlier.isNull())
        return {};
    // If just one of them is missing it counts as zero: 50 after nothing gives a value of 50 and
    // 100 percent.
    const qint64 now = later.isNull() ? 0 : later.toInt64();
    const qint64 before = earlier.isNull() ? 0 : earlier.toInt64();
    // The percent is of the later value, formed in whole numbers and divided in floating point.
    const qint64 percent = now == 0 ? 0 : qint64(std::nearbyint(double((now - before) * 100) / double(now)));
    // In the usual rounding mode nearbyint takes halves to the even number: 8 after 7 is 12.5
    // percent and gives 12.
    return {now - before, percent};
}

// All three datasets read through ReadTransaction. The twin is kept by reference and also used by
// the function that writes, so it must outlive this object.
TAuditDataAssessmentsStatementDM::TAuditDataAssessmentsStatementDM(IAuditDataMethod& engagement,
                                                                   const TStatementTwin& twin)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtStatement(ReadTransaction),
      mtRisks(ReadTransaction),
      qryDocuments(ReadTransaction),
      FMethod(engagement),
      FTwin(twin)
{
    // The numbers are stored. 3 stands for both kinds of work, which the rule before posting
    // relies on.
    std::vector<Choice> activities{{0, "-"}, {1, tr("SP")}, {2, tr("CT")}, {3, tr("SP & CT")}};
    mtStatement.define(
        {.select = twin.Lines,
         .key = {"ITEM_ID"},
         .write =
             [&twin](const Change& change) {
                 // Lines are changed here but neither added nor removed, so other kinds of change
                 // store nothing.
                 if (change.kind != ChangeKind::Update)
                     return;
                 const Row& row = change.row;
                 // The dataset's own transaction is read-only, so each posted line is written
                 // through another that lives just for this change.
                 Transaction write(VelDM->cnVel);
                 SaveScope save(write);
                 write.execute(twin.Save,
                               // What the window neither shows nor changes is sent as none, which keeps what is
                               // stored: a return or a copy may have stored it since the list was read.
                               {{"ITEM_ID", row["ITEM_ID"]},
                                {"AUDIT_ID", row["AUDIT_ID"]},
                                {"IS_MATERIAL", row["IS_MATERIAL"]},
                                {"IN_DISTRIBUTION", Value()},
                                {"USED_MATERIALITY", Value()},
                                {"CHANGING_REASON", Value()},
                                {"NOTE", row["NOTE"]},
                                {"CONTROL_ACTION", row["CONTROL_ACTION"]},
                                // A colleague's decision of another of them since the list was read stays.
                                {"CHANGED_COLUMNS", changedColumns(row, {"IS_MATERIAL", "NOTE", "CONTROL_ACTION"})}});
             }},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(),
         Field{"ITEM_SHIF", tr("Code")},
         Field{"ITEM_NAME", tr("Name"), FieldType::String, 100},
         Field{"CURRENT_VALUE", tr("Current period"), FieldType::BigInt}.format(",0;-,0"),
         Field{"PREVIOUS_VALUE", tr("Period -1|Value"), FieldType::BigInt}.format(",0;-,0"),
         Field{"PREPREVIOUS_VALUE", tr("Period -2|Value"), FieldType::BigInt}.format(",0;-,0"),
         Field{"IS_MATERIAL", tr("Material"), FieldType::Integer}.boolean(),
         Field{"CONTROL_ACTION", tr("Activity"), FieldType::Integer}.choices(activities),
         Field{"NOTE", tr("Comment"), FieldType::Memo},
         Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ASSERTIONS", tr("Management assertions"), FieldType::Memo}.onGetText(
             [this](const Row& row, const Value& value) {
                 // A material line is worked on for every assertion of the engagement.
                 return row["IS_MATERIAL"].orElse(0).toInt() == 1 ? FAllAssertions : value.toString();
             }),
         Field{"PARENT_ID", tr("Parent ID"), FieldType::BigInt}.hidden(),
         Field{"ITEM_NO", tr("Item №"), FieldType::Integer}.hidden(),
         Field{"ITEM_LEVEL", tr("Item Level"), FieldType::Integer}.hidden(),
         Field{"IN_DISTRIBUTION", FieldType::Integer}.hidden(),
         Field{"USED_MATERIALITY", FieldType::BigInt}.hidden(),
         Field{"CHANGING_REASON", FieldType::Memo}.hidden(),
         Variance("PreviousValueVarV", tr("Period -1|Variance"), "CURRENT_VALUE", "PREVIOUS_VALUE", false)
             .format(",0;-,0"),
         Variance("PreviousValueVarP", tr("Period -1|Variance %"), "CURRENT_VALUE", "PREVIOUS_VALUE", true),
         Variance("PrePreviousValueVarV", tr("Period -2|Variance"), "PREVIOUS_VALUE", "PREPREVIOUS_VALUE", false)
             .format(",0;-,0"),
         Variance("PrePreviousValueVarP", tr("Period -2|Variance %"), "PREVIOUS_VALUE", "PREPREVIOUS_VALUE", true),
         Field{"MAX_LEVEL", FieldType::Integer}.hidden().aggregate(Aggregate::Max, "ITEM_LEVEL")});
    // Of the columns on show this leaves the mark, the activity and the comment open to editing,
    // the same three that the write above names in CHANGED_COLUMNS. Another editable column has to
    // be added there too.
    for (const char* readOnly : {"ITEM_SHIF", "ITEM_NAME", "CURRENT_VALUE", "PREVIOUS_VALUE", "PREPREVIOUS_VALUE",
                                 "ASSERTIONS", "PARENT_ID", "ITEM_NO", "ITEM_LEVEL"})
        mtStatement.field(readOnly).readOnly();
    // A line made material with no work planned gets both kinds of work; clearing the mark leaves the work.
    mtStatement.beforePost.add([this] {
        // Comparing with the old value limits this to the moment when the mark is set. Going from
        // 0 to 1 with no activity gives 3; with activity 1 it stays 1. On a line that was already
        // material the user can still clear the activity, and it stays cleared.
        if (mtStatement["IS_MATERIAL"].orElse(0).toInt() == 1 &&
            mtStatement.oldValue("IS_MATERIAL").orElse(0).toInt() != 1 &&
            mtStatement["CONTROL_ACTION"].orElse(0).toInt() == 0)
            mtStatement.set("CONTROL_ACTION", 3);
    });
    // Set once, since the engagement does not change during the life of this object.
    mtStatement.setParam("AUDIT_ID", engagement.AuditID());

    // The risks of the focused line. They are shown beside the lines and cannot be changed here.
    mtRisks.define({.select = twin.Risks}, {Field{"RISK_ID", FieldType::BigInt}.hidden(),
                                            Field{"RISK_NAME", tr("Risk"), FieldType::String, 1024},
                                            TRiskFields::Likelihood("RISK_LIKELIHOOD", tr("Likelihood")),
                                            TRiskFields::Impact("RISK_IMPACT", tr("Impact")),
                                            Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096}});
    qryDocuments.define({.select = twin.Activated},
                        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")},
                         Field{"ITEM_NAME", tr("Name")}, Field{"ITEM_TYPE", tr("Type")}.hidden()});
    // Both lists follow the focused line by its ITEM_ID and also need the engagement, which the
    // master link does not supply.
    for (DataSet* detail : {&mtRisks, &qryDocuments}) {
        detail->setParam("AUDIT_ID", engagement.AuditID());
        detail->setReadOnly(true);
        detail->setMaster(&mtStatement, "ITEM_ID", "ITEM_ID");
    }
}

// Prepares the assertions, the tree and the filter first and opens the datasets last, so that the
// first display is already right.
void TAuditDataAssessmentsStatementDM::OpenDatasets()
{
    // CloseDatasets commits the transaction, so it has to be started again on reopening; if it is
    // still running it is used as it is.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // Read before the lines are opened, because the ASSERTIONS column shows this text for material
    // lines.
    FAllAssertions = ReadTransaction.scalar(kAllAssertions, {{"AUDIT_ID", FMethod.AuditID()}}).toString();
    // Empty column names switch the tree off, which a reopening after SetActiveTreeview(false)
    // needs.
    if (FActiveTreeview)
        mtStatement.setTree("ITEM_ID", "PARENT_ID");
    else
        mtStatement.setTree(QString(), QString());
    ApplyFilter();
    // The master opens before the two details that depend on its current row.
    mtStatement.open();
    mtRisks.open();
    qryDocuments.open();
}

// Before the first opening this only records the wish, and OpenDatasets applies it. With the
// datasets open it reads them again and returns to the same line.
void TAuditDataAssessmentsStatementDM::SetActiveTreeview(bool on)
{
    if (on == FActiveTreeview)
        return;
    FActiveTreeview = on;
    if (!mtStatement.isOpen())
        return;
    // Read again, so that the lines fall back into the statement's order.
    const Value current = mtStatement.isEmpty() ? Value() : mtStatement["ITEM_ID"];
    // Closing also posts a line still being edited, so switching the view does not lose it.
    CloseDatasets();
    OpenDatasets();
    // The focused line was remembered by its key, because its position may differ between the tree
    // and the flat list.
    if (!current.isNull())
        mtStatement.locate("ITEM_ID", current);
}

// Shows lines down to the given level; a negative number shows all levels.
void TAuditDataAssessmentsStatementDM::SetDisplayLevel(int level)
{
    // Every negative number is taken as -1, so that -3 after -1 counts as no change and does not
    // filter again.
    level = std::max(level, -1);
    if (level == FDisplayLevel)
        return;
    FDisplayLevel = level;
    ApplyFilter();
}

// Works together with the level: a line must pass both conditions to be shown.
void TAuditDataAssessmentsStatementDM::SetOnlyNonZeroValues(bool on)
{
    if (on == FOnlyNonZeroValues)
        return;
    FOnlyNonZeroValues = on;
    ApplyFilter();
}

void TAuditDataAssessmentsStatementDM::ApplyFilter()
{
    // Without a condition the filter is removed altogether, so no line has to be tested.
    if (FDisplayLevel < 0 && !FOnlyNonZeroValues) {
        mtStatement.setFilter({});
        return;
    }
    // The function holds copies of the two settings, so a later change has no effect until
    // ApplyFilter runs again; the setters see to that. Level 1 keeps levels 0 and 1 and hides 2,
    // and a line without a level counts as 0.
    mtStatement.setFilter([level = FDisplayLevel, nonZero = FOnlyNonZeroValues](const Row& row) {
        if (level >= 0 && row["ITEM_LEVEL"].orElse(0).toInt() > level)
            return false;
        if (!nonZero)
            return true;
        // One period with a value is enough: a line with 0, nothing and 5 stays, one with 0,
        // nothing and 0 is hidden. Negative values count as values.
        return std::ranges::any_of(std::array{"CURRENT_VALUE", "PREVIOUS_VALUE", "PREPREVIOUS_VALUE"},
                                   [&row](const char* value) { return row[value].orElse(0).toInt64() != 0; });
    });
}

// Returns 0 while the lines are not open, and also when none of them has a level.
int TAuditDataAssessmentsStatementDM::MaxLevel() const
{
    // Over every line, so that a level filter never lowers the deepest level one may choose.
    int deepest = 0;
    if (mtStatement.isOpen())
        for (const Row& row : mtStatement.allRows())
            deepest = std::max(deepest, row["ITEM_LEVEL"].orElse(0).toInt());
    return deepest;
}

// May be called again when all is closed already: the checks then find nothing to post and no
// transaction to end.
void TAuditDataAssessmentsStatementDM::CloseDatasets()
{
    // A line still being edited is stored and not dropped. This runs the rule before posting and
    // the write like any other post, so it can fail in the same way.
    if (mtStatement.isOpen() && mtStatement.state() != DataSet::State::Browse)
        mtStatement.post();
    // The details close before their master, the reverse of the order in which they were opened.
    for (DataSet* table : {&qryDocuments, &mtRisks, &mtStatement})
        table->close();
    // Nothing was written through this transaction; the commit just ends it, so the next opening
    // reads in a new one.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Marks the lines whose current value exceeds the threshold, in either direction. It only sets
// marks: lines below the threshold that are already material stay so.
void TAuditDataAssessmentsStatementDM::SetMaterialItems(qint64 threshold)
{
    const WaitCursor wait;
    // The loop moves through the rows, so the focused line is remembered here and found again at
    // the end.
    const Value current = mtStatement.isOpen() && !mtStatement.isEmpty() ? mtStatement["ITEM_ID"] : Value();
    // Values and materiality are both whole thousands.
    for (const RowId id : std::vector<RowId>(mtStatement.rowIds())) {
        // The loop walks a copy of the row ids, so posting inside it cannot disturb the list it
        // runs over.
        mtStatement.moveTo(id);
        const Value value = mtStatement["CURRENT_VALUE"];
        // The value must be greater than the threshold, not equal: with 100, a line of 100 is left
        // alone while 101 and -150 are marked. Lines already material are skipped, which saves a
        // needless write.
        if (value.isNull() || std::llabs(value.toInt64()) <= threshold ||
            mtStatement["IS_MATERIAL"].orElse(0).toInt() == 1)
            continue;
        // Posting goes the same way as a change by the user: a line without planned work also gets
        // activity 3, and each line is saved on its own.
        mtStatement.edit();
        mtStatement.set("IS_MATERIAL", 1);
        mtStatement.post();
    }
    if (!current.isNull())
        mtStatement.locate("ITEM_ID", current);
}

// Keeps references to both, so the engagement and the twin must outlive this object. The window
// and the data module are not made until they are needed.
TAuditDataAssessmentsStatement::TAuditDataAssessmentsStatement(IAuditDataMethod& engagement, const TStatementTwin& twin)
    : FMethod(engagement), FTwin(twin)
{
}

TAuditDataAssessmentsStatement::~TAuditDataAssessmentsStatement()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
    // The data module made for a report holds a reference to the engagement too, so it must not
    // outlive it either.
    FDM.reset();
}

// The data module is kept in a member because the report uses its datasets after this method has
// returned. The next call replaces it, so an earlier report must be finished by then.
std::unique_ptr<TReportTemplate> TAuditDataAssessmentsStatement::GetReportTemplate()
{
    FDM = std::make_unique<TAuditDataAssessmentsStatementDM>(FMethod, FTwin);
    FDM->SetActiveTreeview(false);
    FDM->OpenDatasets();
    return GetReportTemplate(*FDM);
}

// Uses the window again if it is still there, so one statement does not get two windows; otherwise
// it makes a new one.
void TAuditDataAssessmentsStatement::Edit()
{
    if (!TFormUtils::Kept(FEditForm))
        FEditForm = &TFormUtils::CreateForm<TAuditDataAssessmentsStatementForm>(*this);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

// Builds the report on a data module that the caller has opened and must keep alive for as long as
// the report is used.
std::unique_ptr<TAuditDataReportTemplate>
TAuditDataAssessmentsStatement::GetReportTemplate(TAuditDataAssessmentsStatementDM& dm)
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", FTwin.ReportName);
    // The common datasets belong to another part of the engagement, which need not be present; the
    // report is then made without them.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The twin holds the caption untranslated, so it is looked up here in the context of
    // TAuditDataAssessments. The last argument is the name of the dataset and is not translated.
    report->DatasetList.AddDataSet(
        dm.mtStatement, QCoreApplication::translate("TAuditDataAssessments", FTwin.LinesCaption), FTwin.LinesDataSet);
    report->DatasetList.AddDataSet(dm.mtRisks, tr("Risks"), "Risks");
    report->DatasetList.AddDataSet(dm.qryDocuments, tr("Affected documents"), "qryDocuments");
    // In thousands, as the lines are.
    report->Params.AddParam("OverallMateriality", QLocale().toString(OverallMateriality()));
    report->Params.AddParam("PerformanceMateriality", QLocale().toString(PerformanceMateriality()));
    return report;
}

// In whole thousands. Returns 0 when the engagement has no part for global parameters.
qint64 TAuditDataAssessmentsStatement::OverallMateriality() const
{
    return HasEngagementPart<IAuditDataGlobalParameters>()
               ? FMethod.Part<IAuditDataGlobalParameters>().Materiality().Value()
               : 0;
}

qint64 TAuditDataAssessmentsStatement::PerformanceMateriality() const
{
    return HasEngagementPart<IAuditDataGlobalParameters>()
               ? FMethod.Part<IAuditDataGlobalParameters>().Materiality().ImplementationMateriality()
               : 0;
}

void TAuditDataAssessmentsStatement::ReloadMateriality()
{
    if (HasEngagementPart<IAuditDataGlobalParameters>())
        FMethod.Part<IAuditDataGlobalParameters>().Materiality().Unload();
}

// Both statements are given the same base name, and the twin's suffix keeps their files apart.
// ImportFromRawFile forms the name in the same way, so change both or neither.
void TAuditDataAssessmentsStatement::ExportToRawFile(Transaction& read, const QString& base)
{
    WriteRawSection(read, FTwin.RawRows, {{"AUDIT_ID", FMethod.AuditID()}}, base + FTwin.RawSuffix);
}

// Runs in the caller's transaction and does not commit, so a failure elsewhere in the import can
// still undo these rows.
void TAuditDataAssessmentsStatement::ImportFromRawFile(Transaction& write, const QString& base)
{
    ApplyRawSection(write, FTwin.RawApply, base + FTwin.RawSuffix);
}

void TAuditDataAssessmentsStatement::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // The report reads the lines flat, in the statement's order.
    TAuditDataAssessmentsStatementDM dm(FMethod, FTwin);
    // Works on a data module of its own, so the view and filter of an open window stay as the user
    // left them.
    dm.SetActiveTreeview(false);
    dm.OpenDatasets();
    const QString folder = settings.DestFolder() + "items/audit/";
    // Creates whatever part of the path is missing and does no harm if the folder exists already,
    // as it does for the second statement.
    QDir().mkpath(folder);
    // Relative to the "items/" folder: saving puts that folder in front, while the archive's list
    // receives the path as it stands here.
    const QString file = QString("audit/%1.pdf").arg(FTwin.ReportName);
    // The file enters the archive's list only if it was really saved, so the list names no report
    // that failed.
    if (GetReportTemplate(dm)->SaveDefaultReport(settings.DestFolder() + "items/" + file))
        settings.AddFile("Audit", "Audit", QCoreApplication::translate("TAuditDataAssessments", FTwin.Title),
                         tr("Risks"), file, "pdf", {});
    dm.CloseDatasets();
}

TAuditDataAssessments::TAuditDataAssessments(IAuditDataMethod& engagement) : FMethod(engagement) {}

TAuditDataAssessments::~TAuditDataAssessments() = default;

// Made at the first request and kept, so later calls reach the same object with its window and
// data module.
TAuditDataAssessmentsStatement& TAuditDataAssessments::GetStatementFP()
{
    if (!FStatementFP)
        FStatementFP = std::make_unique<TAuditDataAssessmentsStatement>(FMethod, StatementFPTwin());
    return *FStatementFP;
}

TAuditDataAssessmentsStatement& TAuditDataAssessments::GetIncomeStatement()
{
    if (!FIncomeStatement)
        FIncomeStatement = std::make_unique<TAuditDataAssessmentsStatement>(FMethod, IncomeStatementTwin());
    return *FIncomeStatement;
}

void TAuditDataAssessments::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    GetStatementFP().SaveToAuditArchive(settings);
    GetIncomeStatement().SaveToAuditArchive(settings);
}

void TAuditDataAssessments::ExportToRawFile(Transaction& read, const QString& base)
{
    GetStatementFP().ExportToRawFile(read, base);
    GetIncomeStatement().ExportToRawFile(read, base);
}

// Reads the statements in the order in which they were exported, both in the caller's transaction.
void TAuditDataAssessments::ImportFromRawFile(Transaction& write, const QString& base)
{
    GetStatementFP().ImportFromRawFile(write, base);
    GetIncomeStatement().ImportFromRawFile(write, base);
}

void RegisterStatementAssessments()
{
    // The functions registered below ask the engagement for this part, and the script objects rely
    // on its being this very class.
    RegisterEngagementPart<IAuditDataAssessments, TAuditDataAssessments>();
    // Both statements' analyses in one family, "AssessmentSFP" and "AssessmentIS"; what an offline copy decided of
    // them comes back after the control activities.
    RegisterRawFileFamily(
        {.Name = "Assessment",
         .Step = TOfflineDataStep::odsRisks,
         .Order = rfoRisks + 2,
         .ReturnOrder = rroControlActivities + 5,
         .Export = [](IAuditDataMethod& engagement, Transaction& read,
                      const QString& base) { engagement.Part<IAuditDataAssessments>().ExportToRawFile(read, base); },
         .Import = [](IAuditDataMethod& engagement, Transaction& write,
                      const QString& base) { engagement.Part<IAuditDataAssessments>().ImportFromRawFile(write, base); },
         .ExportOffline = TRawFileFamily::ByEngagementKey(ExportOfflineAnalyses),
         .ImportNew = TRawFileFamily::ByEngagementKey([](Transaction& write, qint64 auditID, const QString& base) {
             // True selects the "-i" files with the rows that the copy made.
             ImportOfflineAnalyses(write, auditID, base, true);
         }),
         .ImportUpdated = TRawFileFamily::ByEngagementKey([](Transaction& write, qint64 auditID, const QString& base) {
             // False selects the "-u" files with the rows that the copy only changed.
             ImportOfflineAnalyses(write, auditID, base, false);
         })});
    TAuditCopyOptions::RegisterOption("RISKAN", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Risks: Statement analysis"));
    using Twin = TAuditDataAssessmentsStatement& (TAuditDataAssessments::*)();
    // Registers the same script object for each statement; the pointer to a member function
    // decides which of the two it returns.
    for (const auto& [name, type, caption, twin] :
         {std::tuple{"Audit.Risks.StatementFPAnalysis", "Audit.StatementFPAnalysis", StatementFPTwin().Title,
                     Twin(&TAuditDataAssessments::GetStatementFP)},
          {"Audit.Risks.IncomeStatementAnalysis", "Audit.IncomeStatementAnalysis", IncomeStatementTwin().Title,
           Twin(&TAuditDataAssessments::GetIncomeStatement)}})
        ScriptObjects().RegisterObject(
            name, {.Proc = [twin](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                       // The object that a script starts from need not be an engagement. The cast
                       // then gives null, as it does for a null invoker, and the script gets no
                       // object.
                       auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
                       if (!engagement)
                           return nullptr;
                       // The interface does not offer the two getters, hence the cast to the
                       // class. It holds as long as the registration above names
                       // TAuditDataAssessments for this part.
                       auto& analyses = static_cast<TAuditDataAssessments&>(engagement->Part<IAuditDataAssessments>());
                       // The statement still belongs to the engagement's part, so the script
                       // receives it as borrowed and must not outlive or delete it.
                       return Borrowed(&(analyses.*twin)());
                   },
                   .TemplateType = type,
                   .Caption = QCoreApplication::translate("TAuditDataAssessments", caption),
                   .Group = "Risks"});
}

} // namespace quenley
