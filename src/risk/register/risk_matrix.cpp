/*
 * Gathers the risks of an engagement or of one section with their ratings, coverage and details,
 * and hands them to a window, a report and an archived PDF. The data module defines its datasets
 * once, in the constructor, and OpenDataSets fills them in a fixed order: the coverage goes into
 * FStatuses before the risks are opened, since calculated fields of the risks look it up there.
 * When the current risk changes, FollowCurrentRisk rebuilds the assertion table in memory and
 * points two paper lists at that risk. Changes are written in separate transactions, beside the
 * datasets' shared read-only one.
 */
#include "risk/register/risk_matrix.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/types/captions.h"
#include "engagement/model/section_script_objects.h"
#include "engagement/reports/audit_report_template.h"
#include "methodology/model/item_kinds.h"
#include "platform/system/files.h"
#include "risk/register/risk_fields.h"
#include "risk/register/risk_matrix_form.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {
namespace {

// The text for &source comes from one of two variants: the first reads a view by AUDIT_ID alone,
// the second a procedure that also takes STEP_ID. Both have to return all the columns listed here,
// under the names of the fields defined in the constructor.
const Sql kRisks{"select RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, "
                 "RISK_SCORE, RISK_LEVEL, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RISK_SCORE_CAI, RISK_LEVEL_CAI, "
                 "RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, RESIDUAL_RISK_SCORE, RESIDUAL_RISK_LEVEL, "
                 "IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT, RISK_TYPE, RISK_CATEGORY, "
                 "CA_COUNT, CA_EFFECTIVE_COUNT, SP_COUNT from &source order by RISK_NAME",
                 {{{"source", "VIEW_USER_RISK_REGISTER_MATRIX where AUDIT_ID = :AUDIT_ID"}},
                  {{"source", "GET_USER_STEP_RISK_REGISTER_MX(:STEP_ID, :AUDIT_ID)"}}}};
const Sql kRiskMatrix{"select RISK_LIKELIHOOD, RISK_IMPACT, RISK_COUNT from &source",
                      {{{"source", "VIEW_USER_RISKS_MATRIX where AUDIT_ID = :AUDIT_ID"}},
                       {{"source", "GET_USER_STEP_RISKS_MATRIX(:STEP_ID, :AUDIT_ID)"}}}};
// One procedure serves both cases; for the whole engagement its step is passed as null.
const Sql kAssertionsList{"select RISK_ID, ASSERTION_ID, RISK_STATUS_IS, RISK_STATUS_SFP "
                          "from GET_RISK_MATRIX_ASSERTS(:AUDIT_ID, :STEP_ID)"};
const Sql kIdentifiedIn{"select RISK_ID, AUDIT_ID, ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_TYPE, "
                        "DOCUMENT_NUMBER, ACT_IS_ACTIVE from VIEW_USER_AUDIT_STEP_ITEMS_RI "
                        "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID and ITEM_ACTIVE = 1 "
                        "order by ITEM_SHIF, ITEM_NAME"};
// The constructor builds the names of the score fields from a pattern, so a column renamed here
// has to be renamed there too.
const Sql kControlActions{
    "select RISK_ID, ACTION_ID, AUDIT_ID, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, "
    "AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, IS_APPROPRIATELY_PLANNED, IS_PERSON_SUITABLE, IS_EMBEDDED, "
    "IS_PERFORMED_IN_SERIES, IS_EFFECTIVE, TEST_CONTROL, CONTROL_TESTS_COUNT, CONTROL_TESTS_AVG, "
    "CONTROL_TESTS_AVG_SCORE_ACCEPT, CONTROL_TESTS_AVG_SCORE_RESULT, CONTROL_TESTS_AVG_SCORE_CAPTION, "
    "CONTROL_TESTS_MIN, CONTROL_TESTS_MIN_SCORE_ACCEPT, CONTROL_TESTS_MIN_SCORE_RESULT, "
    "CONTROL_TESTS_MIN_SCORE_CAPTION, CONTROL_TESTS_MAX, CONTROL_TESTS_MAX_SCORE_ACCEPT, "
    "CONTROL_TESTS_MAX_SCORE_RESULT, CONTROL_TESTS_MAX_SCORE_CAPTION, CONTROL_SCORE, CONTROL_SCORE_ACCEPTED, "
    "CONTROL_SCORE_RESULT, CONTROL_SCORE_CAPTION from VIEW_USER_RISK_CA_ASSESSMENTS "
    "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ACTION_NAME"};
const Sql kAddProcedure{"execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:RISK_ID, :ITEM_ID, :AUDIT_ID)"};
const Sql kRemoveProcedure{"execute procedure DELETE_AD_CA_RISK_SUBSTANTPROC(:RISK_ID, :ITEM_ID, :AUDIT_ID)"};

// Builds a field that the query does not supply: the level's name is worked out from the row's
// score. The score field's name is copied into the function, but the risks part is held by
// reference and has to outlive the dataset.
Field LevelName(const QString& name, const QString& label, const QString& score, IAuditDataRisks& risks)
{
    return Field{name, label, FieldType::String, 20}.calculated([score, &risks](const Row& row) -> Value {
        // A risk without a score gets an empty name; without this test the null would be turned
        // into a number and looked up like a score.
        if (row[score].isNull())
            return {};
        return risks.GetRiskScoreName(row[score].toInt());
    });
}

Field Flag(const char* name, const QString& label)
{
    return Field{name, label, FieldType::Integer}.boolean();
}

} // namespace

// Defines fields, links and handlers; the datasets' queries wait for OpenDataSets. The datasets
// share ReadTransaction, apart from mtAssertions, which is filled in memory. The engagement is
// kept by reference and has to outlive this object.
TAuditDataRiskMatrixDM::TAuditDataRiskMatrixDM(IAuditDataMethod& engagement, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtAssertionsList(ReadTransaction),
      mtRiskMatrix(ReadTransaction),
      mtRisks(ReadTransaction),
      mtIdentifiedIn(ReadTransaction),
      mtControlActions(ReadTransaction),
      mtSFPItems(ReadTransaction),
      mtISItems(ReadTransaction),
      FMethod(engagement),
      FStepID(stepID)
{
    IAuditDataRisks& risks = engagement.Part<IAuditDataRisks>();
    IAuditDataRiskList& assertions = risks.GetRiskAssertions();
    // As an index into the query variants, false gives the engagement's view and true the
    // section's procedure.
    const bool section = stepID != 0;

    // Code and name are looked up by ID in the engagement's assertion list instead of being joined
    // in the query; an ID that the list lacks leaves both empty.
    mtAssertionsList.define(
        {.select = kAssertionsList},
        {Field{"RISK_ID", FieldType::BigInt}, Field{"ASSERTION_ID", FieldType::BigInt},
         Field{"RISK_STATUS_IS", FieldType::Integer}, Field{"RISK_STATUS_SFP", FieldType::Integer},
         Field{"ASSERTION_CODE", tr("Code"), FieldType::String, 20}.calculated([&assertions](const Row& row) -> Value {
             const TAuditDataRiskListEntry* entry = assertions.GetItemByID(row["ASSERTION_ID"].toInt64());
             return entry ? Value(entry->Code) : Value();
         }),
         Field{"ASSERTION_NAME", tr("Name"), FieldType::String, 250}.calculated([&assertions](const Row& row) -> Value {
             const TAuditDataRiskListEntry* entry = assertions.GetItemByID(row["ASSERTION_ID"].toInt64());
             return entry ? Value(entry->Name) : Value();
         })});
    mtRiskMatrix.define({.select = kRiskMatrix.variant(section)},
                        {Field{"RISK_LIKELIHOOD", FieldType::Integer}, Field{"RISK_IMPACT", FieldType::Integer},
                         Field{"RISK_COUNT", FieldType::Integer}});

    std::vector<Field> fields{
        Field{"RISK_ID", tr("Risk ID"), FieldType::BigInt}.hidden(),
        Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
        Field{"RISK_CODE", tr("Code")},
        Field{"RISK_NAME", tr("Risk")},
        Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096}.hidden(),
        TRiskFields::Likelihood("RISK_LIKELIHOOD", tr("Inherited risk|Likelihood")),
        TRiskFields::Impact("RISK_IMPACT", tr("Inherited risk|Impact")),
        Field{"RISK_SCORE", tr("Inherited risk|Score"), FieldType::Integer},
        Field{"RISK_LEVEL", tr("Inherited risk|Level"), FieldType::Integer}.choicesFrom(
            TCaptions::Of(rsUndefined).Captions),
        LevelName("RISK_LEVEL_NAME", tr("Inherited risk|Level name"), "RISK_SCORE", risks),
        TRiskFields::Likelihood("RISK_LIKELIHOOD_CAI", tr("Control-as-is|Likelihood")),
        TRiskFields::Impact("RISK_IMPACT_CAI", tr("Control-as-is|Impact")),
        Field{"RISK_SCORE_CAI", tr("Control-as-is|Score"), FieldType::Integer},
        Field{"RISK_LEVEL_CAI", tr("Control-as-is|Level"), FieldType::Integer}.hidden(),
        LevelName("RISK_LEVEL_CAI_NAME", tr("Control-as-is|Level name"), "RISK_SCORE_CAI", risks),
        TRiskFields::Likelihood("RESIDUAL_RISK_LIKELIHOOD", tr("Residual risk|Likelihood")),
        TRiskFields::Impact("RESIDUAL_RISK_IMPACT", tr("Residual risk|Impact")),
        Field{"RESIDUAL_RISK_SCORE", tr("Residual risk|Score"), FieldType::Integer},
        Field{"RESIDUAL_RISK_LEVEL", tr("Residual risk|Level"), FieldType::Integer}.hidden(),
        LevelName("RESIDUAL_RISK_LEVEL_NAME", tr("Residual risk|Level name"), "RESIDUAL_RISK_SCORE", risks),
        Flag("IS_FRAUD_RISK", tr("Fraud risk")),
        Flag("AFFECT_STATEMENTS", tr("Affect statements")),
        Flag("AFFECT_MATERIALITY", tr("Affect materiality")),
        Flag("IS_SIGNIFICANT", tr("Significant")),
        Field{"RISK_TYPE", tr("Type"), FieldType::BigInt}.hidden(),
        Field{"RISK_CATEGORY", tr("Category"), FieldType::BigInt}.hidden(),
        Field{"CA_COUNT", tr("All CA count"), FieldType::Integer},
        Field{"CA_EFFECTIVE_COUNT", tr("CA count"), FieldType::Integer},
        Field{"SP_COUNT", tr("SP count"), FieldType::Integer}};
    // Two fields for each assertion of the engagement, in its order: the coverage and its text.
    for (int i = 0; i < assertions.Count(); ++i) {
        const TAuditDataRiskListEntry& assertion = assertions.GetItem(i);
        // The ID is copied because the calculated fields run after this loop has ended. An
        // assertion with ID 7 gives the fields RiskAssert_7 and RiskAssertStatus_7.
        const qint64 id = assertion.ID;
        const QString label = tr("Management assertions") + '|' + assertion.Code;
        fields.push_back(
            Field{StatusField(id), label, FieldType::Integer}.calculated([this, id](const Row& row) -> Value {
                // A status of -1 becomes an empty value, so the cell of an assertion that the risk
                // does not concern stays distinct from one with status 0.
                const int status = AssertionStatus(row["RISK_ID"].toInt64(), id);
                return status < 0 ? Value() : Value(status);
            }));
        fields.push_back(Field{StatusTextField(id), label, FieldType::String, 500}.hidden().calculated(
            [this, id](const Row& row) -> Value {
                // The text needs the two sides separately, so it reads the map itself;
                // AssertionStatus would give only the higher one.
                const auto found = FStatuses.find({row["RISK_ID"].toInt64(), id});
                if (found == FStatuses.end())
                    return {};
                const QString text = StatusText(found->second.Sfp, found->second.Is);
                return text.isEmpty() ? Value() : Value(text);
            }));
    }
    mtRisks.define({.select = kRisks.variant(section), .key = {"RISK_ID"}}, std::move(fields));

    // Has no query behind it: FollowCurrentRisk refills it from FStatuses, so its fields have to
    // match the records built there.
    mtAssertions.createTable({Field{"RISK_ID", FieldType::BigInt}.hidden(),
                              Field{"ASSERTION_ID", FieldType::BigInt}.hidden(),
                              Field{"ASSERTION_CODE", tr("Code"), FieldType::String, 20},
                              Field{"ASSERTION_NAME", tr("Name"), FieldType::String, 250},
                              Field{"RISK_STATUS", tr("Risk status"), FieldType::Integer},
                              Field{"RISK_STATUS_TEXT", tr("Risk status text"), FieldType::String, 150}});
    mtIdentifiedIn.define({.select = kIdentifiedIn},
                          {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                           Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")},
                           Field{"ITEM_NAME", tr("Name")}, Field{"ITEM_DESC", FieldType::String, 4096}.hidden(),
                           Field{"ITEM_TYPE", tr("Type")}.choices(StepItemKindChoices()),
                           Field{"DOCUMENT_NUMBER", tr("Number")},
                           Field{"ACT_IS_ACTIVE", FieldType::Integer}.hidden()});
    mtSFPItems.define({.select = kRiskSFPItems}, TRiskFields::StatementLines());
    mtISItems.define({.select = kRiskISItems}, TRiskFields::StatementLines());
    // The risk's control activities with their assessment as the assessment window labels it.
    std::vector<Field> controls{
        Field{"RISK_ID", FieldType::BigInt}.hidden(),
        Field{"ACTION_ID", FieldType::BigInt}.hidden(),
        Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
        Field{"ACTION_NAME", tr("Control activity")},
        Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096}.hidden(),
        Field{"ACTION_CONTROL_COMPONENT", tr("Control component"), FieldType::Integer}.choicesFrom(
            TCaptions::Of(TControlComponent{}).Captions),
        Field{"ACTION_TYPE", tr("Control type"), FieldType::Integer}.choicesFrom(
            TCaptions::Of(TControlType{}).Captions),
        Flag("AFFECT_STATEMENTS", tr("Affect statements")),
        Flag("AFFECTS_IMPACT", tr("Affects impact")),
        Flag("AFFECTS_LIKELIHOOD", tr("Affects likelihood")),
        Flag("IS_APPROPRIATELY_PLANNED", tr("Is appropriately planned")),
        Flag("IS_PERSON_SUITABLE", tr("Is person suitable")),
        Flag("IS_EMBEDDED", tr("Is implemented")),
        Flag("IS_PERFORMED_IN_SERIES", tr("Is performed in series")),
        Flag("IS_EFFECTIVE", tr("Is effective")),
        Flag("TEST_CONTROL", tr("Test control")),
        Field{"CONTROL_TESTS_COUNT", tr("Number of tests"), FieldType::Integer}};
    // A score, and its level: whether it is accepted, its result and its caption.
    const auto levels = [&controls](const QByteArray& score, const QByteArray& level, const char* accepted,
                                    const QString& label, const QString& which) {
        // For CONTROL_TESTS_AVG with the level CONTROL_TESTS_AVG_SCORE the four fields are
        // CONTROL_TESTS_AVG, CONTROL_TESTS_AVG_SCORE_ACCEPT, CONTROL_TESTS_AVG_SCORE_RESULT and
        // CONTROL_TESTS_AVG_SCORE_CAPTION, the second labelled "Tests score - accepted (AVG)".
        const QString suffix = which.isEmpty() ? QString() : " " + which;
        controls.push_back(Field{score, label + suffix, FieldType::Integer});
        controls.push_back(Flag(level + accepted, label + " - " + tr("accepted") + suffix));
        controls.push_back(Field{level + "_RESULT", label + " - " + tr("result") + suffix, FieldType::Integer});
        controls.push_back(Field{level + "_CAPTION", label + " - " + tr("caption") + suffix, FieldType::String, 40});
    };
    for (const auto& [score, which] : {std::pair{"CONTROL_TESTS_AVG", tr("(AVG)")},
                                       {"CONTROL_TESTS_MIN", tr("(MIN)")},
                                       {"CONTROL_TESTS_MAX", tr("(MAX)")}})
        levels(score, QByteArray(score) + "_SCORE", "_ACCEPT", tr("Tests score"), which);
    // Here score and level share one stem and the accepted column ends in _ACCEPTED rather than
    // _ACCEPT, which is why that ending is a parameter. With nothing to tell apart, the labels
    // carry no suffix.
    levels("CONTROL_SCORE", "CONTROL_SCORE", "_ACCEPTED", tr("Control score"), {});
    // The helper above holds a reference to this vector, so it must not be called after the move.
    mtControlActions.define({.select = kControlActions}, std::move(controls));
    // These queries take :RISK_ID and :AUDIT_ID from the current row of mtRisks, which is why that
    // dataset selects AUDIT_ID as well. mtAssertions is not linked, as FollowCurrentRisk fills it.
    for (DataSet* detail : {&mtIdentifiedIn, &mtSFPItems, &mtISItems, &mtControlActions})
        detail->setMaster(&mtRisks, "RISK_ID;AUDIT_ID");
    for (DataSet* table : {&mtAssertionsList, &mtRiskMatrix, &mtRisks, &mtAssertions, &mtIdentifiedIn, &mtSFPItems,
                           &mtISItems, &mtControlActions})
        table->setReadOnly(true);

    for (TAuditDataStepItemsTemplateDM* list : std::initializer_list<TAuditDataStepItemsTemplateDM*>{
             &DMAffectedDocuments, &DMControlTests, &DMSubstantiveProcedures})
        list->SetMethod(&engagement);
    QObject::connect(&mtRisks, &DataSet::currentChanged, &mtRisks, [this] { FollowCurrentRisk(); });
    // -1 stands for no activity, so that the list does not keep the tests of an activity that is
    // no longer current.
    QObject::connect(&mtControlActions, &DataSet::currentChanged, &mtControlActions, [this] {
        DMControlTests.SetActionID(
            mtControlActions.isOpen() && !mtControlActions.isEmpty() ? mtControlActions["ACTION_ID"].toInt64() : -1);
    });
}

TAuditDataRiskMatrixDM::~TAuditDataRiskMatrixDM() = default;

// Merges the two sides by taking the larger status: 1 on one side and 3 on the other give 3, and a
// side at 0 leaves the other's value. A pair absent from FStatuses gives -1, not 0.
int TAuditDataRiskMatrixDM::AssertionStatus(qint64 riskID, qint64 assertionID) const
{
    const auto found = FStatuses.find({riskID, assertionID});
    return found == FStatuses.end() ? -1 : std::max(found->second.Sfp, found->second.Is);
}

// A side with status 0 is left out altogether, and the line break is added only if the first side
// wrote something. With sfp 2 and is 0 the result is the single SFP line; with 0 and 3 it starts
// with "IS: ".
QString TAuditDataRiskMatrixDM::StatusText(int sfp, int is)
{
    const TCaptionTable captions = TCaptions::Of(rasNoItems);
    QString text;
    if (sfp != 0)
        text = "SFP: " + captions.Caption(sfp);
    if (is != 0)
        text += (text.isEmpty() ? "" : "\n") + QString("IS: ") + captions.Caption(is);
    return text;
}

void TAuditDataRiskMatrixDM::OpenDataSets()
{
    // Open tables are left as they are, so fresh data needs CloseDataSets first, as in Reload. The
    // test looks at mtRisks alone.
    if (IsOpen())
        return;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    const Params engagement{{"AUDIT_ID", FMethod.AuditID()}};
    Params section = engagement;
    section.set("STEP_ID", FStepID);
    mtAssertionsList.open({{"AUDIT_ID", FMethod.AuditID()}, {"STEP_ID", FStepID ? Value(FStepID) : Value()}});
    // Has to be filled before mtRisks opens: the coverage fields of the risks read this map, and
    // so does the handler that opening may trigger. Clearing it first drops the pairs of the last
    // read.
    FStatuses.clear();
    for (const Row& row : mtAssertionsList.rows())
        FStatuses[{row["RISK_ID"].toInt64(), row["ASSERTION_ID"].toInt64()}] = {row["RISK_STATUS_SFP"].toInt(),
                                                                                row["RISK_STATUS_IS"].toInt()};
    mtRiskMatrix.open(FStepID ? section : engagement);
    // Starts from blank cells, since the rows read may not touch them all and an old count would
    // stay in the others.
    FUserScoreMatrix = {};
    for (const Row& row : mtRiskMatrix.rows()) {
        const int likelihood = row["RISK_LIKELIHOOD"].toInt(), impact = row["RISK_IMPACT"].toInt();
        // The ratings serve as indices, so nothing outside 1 to 5 may get through. A row with
        // likelihood 4, impact 2 and count 3 puts "3" into [4][2]; a count of 0 leaves the cell
        // blank.
        if (row["RISK_COUNT"].toInt() >= 1 && likelihood >= 1 && likelihood <= 5 && impact >= 1 && impact <= 5)
            FUserScoreMatrix[likelihood][impact] = QString::number(row["RISK_COUNT"].toInt());
    }
    mtRisks.open(FStepID ? section : engagement);
    mtAssertions.clear();
    // Opened after the risks, because their parameters come from the current risk.
    for (DataSet* detail : {&mtIdentifiedIn, &mtControlActions, &mtSFPItems, &mtISItems})
        detail->open();
    // Called outright so that the assertions and paper lists are set even if opening did not
    // report a change of the current row.
    FollowCurrentRisk();
}

void TAuditDataRiskMatrixDM::CloseDataSets()
{
    // The dependent lists close before mtRisks, whose current row supplies their parameters.
    // mtAssertions holds no query and is emptied at the next opening.
    for (DataSet* table :
         {&mtISItems, &mtSFPItems, &mtControlActions, &mtIdentifiedIn, &mtRisks, &mtRiskMatrix, &mtAssertionsList})
        table->close();
    // Ending the transaction makes the next OpenDataSets start a new one, which can see what has
    // been committed in the meantime.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditDataRiskMatrixDM::Reload()
{
    // Taken while the row can still be read, before the tables close. With nothing open or no risk
    // listed it stays null and the search below is skipped.
    const Value current = IsOpen() && !mtRisks.isEmpty() ? mtRisks["RISK_ID"] : Value();
    CloseDataSets();
    OpenDataSets();
    if (!current.isNull())
        mtRisks.locate("RISK_ID", current);
}

void TAuditDataRiskMatrixDM::FollowCurrentRisk()
{
    const qint64 risk = IsOpen() && !mtRisks.isEmpty() ? mtRisks["RISK_ID"].toInt64() : -1;
    // The current risk's assertions in code order, from the coverage read for all risks at once.
    std::vector<Record> rows;
    IAuditDataRiskList& assertions = FMethod.Part<IAuditDataRisks>().GetRiskAssertions();
    // The map is ordered by risk and then by assertion, so a risk's entries lie together. For risk
    // 12 the search starts at its smallest possible assertion ID and walks on until a key such as
    // {13, 4} ends it.
    for (auto found = FStatuses.lower_bound({risk, std::numeric_limits<qint64>::min()});
         found != FStatuses.end() && found->first.first == risk; ++found) {
        const TAuditDataRiskListEntry* assertion = assertions.GetItemByID(found->first.second);
        const QString text = StatusText(found->second.Sfp, found->second.Is);
        rows.push_back({{"RISK_ID", risk},
                        {"ASSERTION_ID", found->first.second},
                        {"ASSERTION_CODE", assertion ? Value(assertion->Code) : Value()},
                        {"ASSERTION_NAME", assertion ? Value(assertion->Name) : Value()},
                        {"RISK_STATUS", std::max(found->second.Sfp, found->second.Is)},
                        {"RISK_STATUS_TEXT", text.isEmpty() ? Value() : Value(text)}});
    }
    // The map gives the assertions by ID, so they are sorted here by code, and by name where codes
    // are equal.
    std::sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return std::pair(a["ASSERTION_CODE"].toString(), a["ASSERTION_NAME"].toString()) <
               std::pair(b["ASSERTION_CODE"].toString(), b["ASSERTION_NAME"].toString());
    });
    mtAssertions.clear();
    for (const Record& row : rows)
        mtAssertions.load(row);
    mtAssertions.first();
    // These two lists have no master link to mtRisks, so the risk is passed on by hand.
    DMAffectedDocuments.SetRiskID(risk);
    DMSubstantiveProcedures.SetRiskID(risk);
}

// Writes in its own transaction, because ReadTransaction is read-only, and commits at once. No
// list is read again here: the caller refreshes what it shows.
void TAuditDataRiskMatrixDM::SubstantiveProcedureAdd(qint64 riskID, qint64 itemID)
{
    Transaction write(VelDM->cnVel);
    write.execute(kAddProcedure, {{"RISK_ID", riskID}, {"ITEM_ID", itemID}, {"AUDIT_ID", FMethod.AuditID()}});
    write.commit();
}

void TAuditDataRiskMatrixDM::SubstantiveProcedureRemove(qint64 riskID, qint64 itemID)
{
    Transaction write(VelDM->cnVel);
    write.execute(kRemoveProcedure, {{"RISK_ID", riskID}, {"ITEM_ID", itemID}, {"AUDIT_ID", FMethod.AuditID()}});
    write.commit();
}

std::unique_ptr<TReportTemplate> TAuditDataRiskMatrixDM::GetReportTemplate()
{
    OpenDataSets();
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "RiskMatrix");
    // The common data is an engagement part of its own that may not be registered, so it is added
    // only when present.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    TReportDatasetList& data = report->DatasetList;
    data.AddDataSet(mtRisks, tr("Risks"), "Risks");
    data.AddDataSet(mtIdentifiedIn, tr("Identified in"), "IdentifiedIn");
    data.AddDataSet(mtControlActions, tr("Control activities"), "ControlActivities");
    data.AddDataSet(mtSFPItems, tr("SFP Items"), "SFPItems");
    data.AddDataSet(mtISItems, tr("IS Items"), "ISItems");
    data.AddDataSet(mtAssertions, tr("Assertions"), "Assertions");
    data.AddDataSet(mtRiskMatrix, tr("Risk matrix"), "RiskMatrix");
    data.AddDataSet(DMAffectedDocuments.qryDocuments, tr("Affected documents"), "AffectedDocuments");
    data.AddDataSet(DMControlTests.qryDocuments, tr("Control tests"), "ControlTests");
    data.AddDataSet(DMSubstantiveProcedures.qryDocuments, tr("Substantive procedures"), "SubstantiveProcedures");
    return report;
}

TAuditDataRiskMatrix::TAuditDataRiskMatrix(IAuditDataMethod& engagement, qint64 stepID)
    : FMethod(engagement), FStepID(stepID)
{
}

TAuditDataRiskMatrix::~TAuditDataRiskMatrix()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
}

void TAuditDataRiskMatrix::Edit()
{
    // The pointer turns null by itself when the window is destroyed elsewhere, so a new window can
    // then be made.
    if (!TFormUtils::Kept(FEditForm))
        FEditForm = &TFormUtils::CreateForm<TAuditDataRiskMatrixForm>(*this);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

void TAuditDataRiskMatrix::Unload()
{
    // Only the report's module is freed here, as the window has a data module of its own. Deleting
    // the window also clears FEditForm, so a second Unload or the destructor finds nothing left to
    // delete.
    FDM.reset();
    delete FEditForm.data();
}

std::unique_ptr<TReportTemplate> TAuditDataRiskMatrix::GetReportTemplate()
{
    // A new module is read by the GetReportTemplate call below; an existing one may hold old rows
    // and is read again. The module stays in FDM after the report is returned, so its datasets
    // live on.
    if (!FDM)
        FDM = std::make_unique<TAuditDataRiskMatrixDM>(FMethod, FStepID);
    else
        FDM->Reload();
    return FDM->GetReportTemplate();
}

void TAuditDataRiskMatrix::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // The parts are joined as plain text, so DestFolder() has to end with a separator.
    const QString folder = settings.DestFolder() + "items/audit/";
    QDir().mkpath(folder);
    // The PDF is listed only once it has been written. Its listed path starts below the items
    // folder: items/audit/RiskMatrix.pdf is entered as audit/RiskMatrix.pdf.
    if (GetReportTemplate()->SaveDefaultReport(folder + "RiskMatrix.pdf"))
        settings.AddFile("Audit", "Audit", tr("Risk matrix"), tr("Risks"), "audit/RiskMatrix.pdf", "pdf", {});
}

void RegisterRiskMatrix()
{
    RegisterEngagementPart<IAuditDataRiskMatrix, TAuditDataRiskMatrix>();
    // QT_TRANSLATE_NOOP only marks the title for translation and passes the plain text on.
    RegisterSectionScriptObjects<TAuditDataRiskMatrix, IAuditDataRiskMatrix>(
        "Audit.Risks.RiskMatrix", "Audit.RiskMatrix", "TAuditDataRiskMatrix",
        QT_TRANSLATE_NOOP("TAuditDataRiskMatrix", "Risk matrix"));
}

} // namespace quenley
