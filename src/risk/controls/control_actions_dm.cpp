/*
 * Builds and runs the queries behind a list of control activities, in a plain read-only form or an
 * assessment form whose answers can be edited. The constructor only defines the data sets, binds
 * the engagement and section, and ties the detail sets to the current activity. OpenDatasets and
 * CloseDatasets then read and release them inside one shared read transaction, and Refresh is a
 * close followed by an open. Stored changes go through short write transactions of their own, so
 * the lists show them after the next reading. The free functions at the end give risk lists a
 * common set of fields, widths and colours.
 */
#include "risk/controls/control_actions_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/types/pick_lists.h"
#include "engagement/reports/audit_report_template.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/changed_columns.h"
#include "platform/grid/view/grid_geometry.h"
#include "ui/resources/audit_resources.h"

#include <QApplication>

namespace quenley {
namespace {

// The constructor picks the variant by index: 0 replaces %step% with nothing and lists the whole
// engagement, 1 adds the section filter. Only variant 1 contains :STEP_ID, so the parameter is set
// only for a section.
const Sql kControlActions{
    "select ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, "
    "AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD from VIEW_USER_CONTROL_ACTIONS where AUDIT_ID = :AUDIT_ID "
    "%step% order by ACTION_NAME",
    {{{"step", ""}},
     {{"step", "and ACTION_ID in (select ACTION_ID from GET_USER_STEP_CONTROL_ACTIONS(:STEP_ID, :AUDIT_ID))"}}}};
// Here the whole source is swapped: variant 0 reads a view filtered by AUDIT_ID, variant 1 a
// procedure that takes the section and the engagement as arguments. The select takes whatever
// columns the source has, so both sources must deliver the fields the constructor defines.
const Sql kAssessment{"select * from &source order by ACTION_NAME",
                      {{{"source", "VIEW_CONTROL_ACTIONS_ASSESSMENT where AUDIT_ID = :AUDIT_ID"}},
                       {{"source", "GET_USER_STEP_CA_ASSESSMENT(:STEP_ID, :AUDIT_ID)"}}}};
const Sql kUpdateAssessment{"execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:ACTION_ID, :AUDIT_ID, "
                            ":IS_APPROPRIATELY_PLANNED, :IS_PERSON_SUITABLE, :IS_EMBEDDED, :IS_PERFORMED_IN_SERIES, "
                            ":IS_EFFECTIVE, :TEST_CONTROL, :CHANGED_COLUMNS)"};
/// The answers of the assessment; the procedure stores only those it is told were changed, and a colleague's answer
/// given meanwhile to another is kept.
const char* const kAnswers[] = {"IS_APPROPRIATELY_PLANNED", "IS_PERSON_SUITABLE", "IS_EMBEDDED",
                                "IS_PERFORMED_IN_SERIES",   "IS_EFFECTIVE",       "TEST_CONTROL"};
// ITEM_ACTIVE = 1 keeps inactive papers out of the list, whereas ACT_IS_ACTIVE is merely fetched
// as a hidden field and filters nothing. Like the other detail queries, it gets :ACTION_ID and
// :AUDIT_ID from the current row of the master.
const Sql kIdentifiedIn{"select ACTION_ID, AUDIT_ID, ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_TYPE, "
                        "DOCUMENT_NUMBER, ACT_IS_ACTIVE from VIEW_USER_AUDIT_STEP_ITEMS_CA "
                        "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID and ITEM_ACTIVE = 1 "
                        "order by ITEM_SHIF, ITEM_NAME"};
const Sql kSFPItems{"select ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_CA_SFPITEMS "
                    "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kISItems{"select ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_CA_ISITEMS "
                   "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kAssertions{"select ACTION_ID, AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME "
                      "from VIEW_USER_CA_ASSERTIONS where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID "
                      "order by ASSERTION_CODE, ASSERTION_NAME"};
const Sql kRisks{"select ACTION_ID, AUDIT_ID, RISK_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_DESCRIPTION, "
                 "RISK_SCORE, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT "
                 "from VIEW_USER_CONTROL_ACTION_RISKS where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID "
                 "order by RISK_NAME"};
const Sql kControlTests{"select T.ACTION_ID, T.AUDIT_ID, T.ITEM_ID, T.ITEM_SHIF, T.ITEM_NAME, T.DOCUMENT_NUMBER, "
                        "T.DOCUMENT_SCORE from VIEW_USER_CA_CONTROLTESTS T "
                        "where T.ACTION_ID = :ACTION_ID and T.AUDIT_ID = :AUDIT_ID order by T.ITEM_SHIF, T.ITEM_NAME"};
const Sql kControlTestAdd{"execute procedure ADD_AD_CA_CONTROL_TESTS(:ACTION_ID, :ITEM_ID, :AUDIT_ID)"};
const Sql kControlTestRemove{"execute procedure DELETE_AD_CA_CONTROL_TESTS(:ACTION_ID, :ITEM_ID, :AUDIT_ID)"};

Field Flag(const char* name, const QString& label)
{
    return Field{name, label, FieldType::Integer}.boolean();
}

// Shared by qrySFPItems and qryISItems, whose selects return the same five columns. A column added
// to one of the two selects needs its own field list or a matching change in the other.
std::vector<Field> LineFields()
{
    return {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
            Field{"ACCOUNTITEM_ID", FieldType::BigInt}.hidden(),
            Field{"ITEM_SHIF", TAuditDataControlActionsDM::tr("Code")},
            Field{"ITEM_NAME", TAuditDataControlActionsDM::tr("Name")}};
}

/// The levels of a score: its value, whether it is accepted, its result and its caption.
std::vector<Field> ScoreFields(const char* score, const char* accepted, const char* result, const char* caption,
                               const QString& label, const QString& suffix)
{
    // An empty suffix must leave no stray space, hence the test here and the trimming below.
    // "Tests score" with "(AVG)" gives "Tests score (AVG)" and "Tests score - accepted (AVG)";
    // "Control score" without a suffix gives "Control score" and "Control score - accepted". The
    // score field stays first of the four, because the constructor finds it by that position.
    return {Field{score, suffix.isEmpty() ? label : label + " " + suffix, FieldType::Integer},
            Field{accepted, (label + " - " + TAuditDataControlActionsDM::tr("accepted") + " " + suffix).trimmed(),
                  FieldType::Integer}
                .boolean(),
            Field{result, (label + " - " + TAuditDataControlActionsDM::tr("result") + " " + suffix).trimmed(),
                  FieldType::Integer},
            Field{caption, (label + " - " + TAuditDataControlActionsDM::tr("caption") + " " + suffix).trimmed()}};
}

} // namespace

// ReadTransaction is declared before the data sets in the class and so is constructed before them,
// as each takes it in its constructor. Nothing is read here; the first reading comes with
// OpenDatasets.
TAuditDataControlActionsDM::TAuditDataControlActionsDM(IAuditDataMethod& engagement, qint64 stepID, bool assessment)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      qryControlActions(ReadTransaction),
      qryIdentifiedIn(ReadTransaction),
      qrySFPItems(ReadTransaction),
      qryISItems(ReadTransaction),
      qryAssertions(ReadTransaction),
      qryRisks(ReadTransaction),
      qryControlTests(ReadTransaction),
      FMethod(engagement),
      FStepID(stepID),
      FAssessment(assessment)
{
    std::vector<Field> fields{
        Field{"ACTION_ID", tr("Action ID"), FieldType::BigInt}.hidden(),
        Field{"AUDIT_ID", tr("Audit ID"), FieldType::BigInt}.hidden(),
        Field{"ACTION_CODE", tr("Code")},
        Field{"ACTION_NAME", tr("Control activity")},
        Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096},
        Field{"ACTION_CONTROL_COMPONENT", tr("Control component"), FieldType::Integer}.choices(
            PickList<TControlComponent>()),
        Field{"ACTION_TYPE", tr("Control type"), FieldType::Integer}.choices(PickList<TControlType>()),
        Flag("AFFECT_STATEMENTS", tr("Affect statements")),
        Flag("AFFECTS_IMPACT", tr("Affects impact")),
        Flag("AFFECTS_LIKELIHOOD", tr("Affects likelihood"))};
    // Both select definitions keep the whole engagement at 0 and the section at 1, so a single
    // index serves either form. A stepID of 0 or less means the whole engagement.
    const int variant = stepID > 0 ? 1 : 0;
    if (!assessment) {
        qryControlActions.define({.select = kControlActions.variant(variant), .key = {"ACTION_ID"}}, fields);
        qryControlActions.setReadOnly(true);
    } else {
        // The same six names stand in kAnswers, in the parameters of kUpdateAssessment and in the
        // list of editable fields below. A new answer has to be added to all of them, or it would
        // be shown without being stored or could not be edited.
        for (const auto& [name, label] : {std::pair{"IS_APPROPRIATELY_PLANNED", tr("Is appropriately planned")},
                                          {"IS_PERSON_SUITABLE", tr("Is person suitable")},
                                          {"IS_EMBEDDED", tr("Is implemented")},
                                          {"IS_PERFORMED_IN_SERIES", tr("Is performed in series")},
                                          {"IS_EFFECTIVE", tr("Is effective")},
                                          {"TEST_CONTROL", tr("Test control")}})
            fields.push_back(Flag(name, label));
        fields.push_back(Field{"CONTROL_TESTS_COUNT", tr("Number of tests"), FieldType::Integer});
        // Each prefix yields four columns. CONTROL_TESTS_AVG, for example, gives CONTROL_TESTS_AVG
        // itself, then CONTROL_TESTS_AVG_SCORE_ACCEPT, CONTROL_TESTS_AVG_SCORE_RESULT and
        // CONTROL_TESTS_AVG_SCORE_CAPTION.
        for (const auto& [prefix, which] : {std::pair{"CONTROL_TESTS_AVG", tr("(AVG)")},
                                            {"CONTROL_TESTS_MIN", tr("(MIN)")},
                                            {"CONTROL_TESTS_MAX", tr("(MAX)")}}) {
            const QByteArray p = prefix;
            for (Field& field : ScoreFields(p, p + "_SCORE_ACCEPT", p + "_SCORE_RESULT", p + "_SCORE_CAPTION",
                                            tr("Tests score"), which))
                fields.push_back(std::move(field));
        }
        for (Field& field : ScoreFields("CONTROL_SCORE", "CONTROL_SCORE_ACCEPTED", "CONTROL_SCORE_RESULT",
                                        "CONTROL_SCORE_CAPTION", tr("Control score"), {}))
            fields.push_back(std::move(field));
        for (Field& field : ScoreFields("CONTROL_SCORE_BD", "CONTROL_SCORE_BD_ACCEPTED", "CONTROL_SCORE_BD_RESULT",
                                        "CONTROL_SCORE_BD_CAPTION", tr("Control score"), tr("(BD)")))
            fields.push_back(std::move(field));
        // The last four fields are the group just appended, so size() - 4 is CONTROL_SCORE_BD,
        // whose label "Control score (BD)" is replaced while its three companions keep theirs.
        // This must directly follow that group: a field appended in between would shift the index
        // and rename the wrong column.
        fields[fields.size() - 4].label(tr("Score by design"));
        // Each answer is stored as it is posted, in a transaction of its own; the scores follow on Refresh.
        qryControlActions.define(
            {.select = kAssessment.variant(variant),
             .key = {"ACTION_ID"},
             .write =
                 [](const Change& change) {
                     // Inserts and deletes reach no statement here, since this list only changes
                     // the answers of activities that already exist.
                     if (change.kind != ChangeKind::Update)
                         return;
                     // ReadTransaction is read-only and stays open under the lists, so the update
                     // needs a separate transaction.
                     Transaction write(VelDM->cnVel);
                     SaveScope save(write);
                     const Row& row = change.row;
                     Params answers{{"ACTION_ID", row["ACTION_ID"]}, {"AUDIT_ID", row["AUDIT_ID"]}};
                     // All six answers are sent, changed or not, because the procedure has a
                     // parameter for each; CHANGED_COLUMNS then tells which of them count. Both
                     // are built from kAnswers, so the names reported as changed match the names
                     // sent.
                     for (const char* answer : kAnswers)
                         answers.set(answer, row[answer]);
                     answers.set("CHANGED_COLUMNS", changedColumns(row, kAnswers));
                     write.execute(kUpdateAssessment, answers);
                 }},
            fields);
        // Everything but the six answers is locked. The update statement carries no other value,
        // so an edit to a name or a score would be accepted on screen and never stored.
        for (const Field& field : std::vector<Field>(fields))
            if (!QStringList{"IS_APPROPRIATELY_PLANNED", "IS_PERSON_SUITABLE", "IS_EMBEDDED", "IS_PERFORMED_IN_SERIES",
                             "IS_EFFECTIVE", "TEST_CONTROL"}
                     .contains(field.name()))
                qryControlActions.field(field.name()).readOnly();
    }
    qryControlActions.setParam("AUDIT_ID", engagement.AuditID());
    if (stepID > 0)
        qryControlActions.setParam("STEP_ID", stepID);

    qryIdentifiedIn.define(
        {.select = kIdentifiedIn},
        {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name")},
         Field{"ITEM_DESC", tr("Description")}.hidden(), Field{"ITEM_TYPE", tr("Type")}.choices(StepItemKindChoices()),
         Field{"DOCUMENT_NUMBER", tr("Number")}.hidden(), Field{"ACT_IS_ACTIVE", FieldType::Integer}.hidden()});
    qrySFPItems.define({.select = kSFPItems}, LineFields());
    qryISItems.define({.select = kISItems}, LineFields());
    qryAssertions.define({.select = kAssertions},
                         {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                          Field{"ASSERTION_ID", FieldType::BigInt}.hidden(), Field{"ASSERTION_CODE", tr("Code")},
                          Field{"ASSERTION_NAME", tr("Name")}});
    // The calculated level in qryRisks keeps a reference to this part and calls it when a row's
    // level is worked out, so the part has to outlive the data set.
    IAuditDataRisks& risks = engagement.Part<IAuditDataRisks>();
    qryRisks.define({.select = kRisks},
                    {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                     Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"RISK_NAME", tr("Risk")},
                     RiskRatingField("RISK_LIKELIHOOD", tr("Likelihood")), RiskRatingField("RISK_IMPACT", tr("Impact")),
                     Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096},
                     Field{"RISK_SCORE", tr("Score"), FieldType::BigInt}, Flag("IS_FRAUD_RISK", tr("Fraud risk")),
                     Flag("AFFECT_STATEMENTS", tr("Affect statements")),
                     Flag("AFFECT_MATERIALITY", tr("Affect materiality")), Flag("IS_SIGNIFICANT", tr("Significant")),
                     RiskScoreLevelField(risks)});
    qryControlTests.define(
        {.select = kControlTests},
        {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name")},
         Field{"DOCUMENT_NUMBER", tr("Number")}, Field{"DOCUMENT_SCORE", tr("Score"), FieldType::Integer}});
    // In the plain form qryControlTests is defined but is not among the details, so it gets no
    // master and is never opened here.
    for (DataSet* detail : Details()) {
        detail->setReadOnly(true);
        // Both key columns are linked because the detail queries filter on both: the same activity
        // can occur in several engagements, and its papers and risks are read per engagement.
        detail->setMaster(&qryControlActions, "ACTION_ID;AUDIT_ID");
    }
}

// The one list of detail sets, used to link them to the master, to open them and to close them. A
// new detail added here takes part in all three; the report names its data sets separately.
std::vector<DataSet*> TAuditDataControlActionsDM::Details()
{
    std::vector<DataSet*> details{&qryIdentifiedIn, &qrySFPItems, &qryISItems, &qryAssertions, &qryRisks};
    if (FAssessment)
        details.push_back(&qryControlTests);
    return details;
}

void TAuditDataControlActionsDM::OpenDatasets()
{
    // A second call neither reads again nor moves the current row, so GetReportTemplate can call
    // this over lists that are already showing. Fresh data need Refresh.
    if (qryControlActions.isOpen())
        return;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // The master opens first, since the details take their parameters from its current row.
    qryControlActions.open();
    for (DataSet* detail : Details())
        detail->open();
}

void TAuditDataControlActionsDM::CloseDatasets()
{
    // An edit still in progress is posted before anything closes; in the assessment form that runs
    // the write handler and stores the answers. If posting throws, the data sets and the
    // transaction are left open.
    if (qryControlActions.isOpen() && qryControlActions.state() != DataSet::State::Browse)
        qryControlActions.post();
    for (DataSet* detail : Details())
        detail->close();
    qryControlActions.close();
    // Ending the transaction lets the next OpenDatasets start a new one instead of going on
    // reading in the old. It has only read, so the commit stores nothing.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Gives -1 when the list is closed, empty, or on a row without an ID, so callers need not check
// these cases before asking.
qint64 TAuditDataControlActionsDM::CurrentID() const
{
    return qryControlActions.isOpen() && !qryControlActions.isEmpty() && !qryControlActions["ACTION_ID"].isNull()
               ? qryControlActions["ACTION_ID"].toInt64()
               : -1;
}

void TAuditDataControlActionsDM::Refresh(const Value& focus)
{
    // The current ID has to be taken before closing, because CurrentID gives -1 for a closed list.
    // Closing may also post a pending edit, so an answer being typed is stored before the list is
    // read again.
    const Value current = focus.isNull() ? Value(CurrentID()) : focus;
    CloseDatasets();
    OpenDatasets();
    qryControlActions.locate("ACTION_ID", current);
}

void TAuditDataControlActionsDM::ControlTestAdd(qint64 actionID, qint64 itemID)
{
    // The activity and the paper come from the caller, but the engagement is this object's own, so
    // a test is linked only under the engagement shown. qryControlTests keeps its old rows until
    // it is read again.
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    write.execute(kControlTestAdd, {{"ACTION_ID", actionID}, {"ITEM_ID", itemID}, {"AUDIT_ID", FMethod.AuditID()}});
}

void TAuditDataControlActionsDM::ControlTestRemove(qint64 actionID, qint64 itemID)
{
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    write.execute(kControlTestRemove, {{"ACTION_ID", actionID}, {"ITEM_ID", itemID}, {"AUDIT_ID", FMethod.AuditID()}});
}

std::unique_ptr<TAuditDataReportTemplate> TAuditDataControlActionsDM::GetReportTemplate()
{
    // The template is filled with these data sets themselves, so they must be open now and stay
    // so, with this object alive, for as long as the report reads them.
    OpenDatasets();
    auto report =
        std::make_unique<TAuditDataReportTemplate>("Audit", FAssessment ? "AssessmentCAs" : "ControlActivities");
    // The common data sets are an optional part of an engagement; without it the report simply has
    // none of them.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The main list is registered as "ControlActivities" in both forms, even where the report
    // itself is "AssessmentCAs".
    report->DatasetList.AddDataSet(qryControlActions, tr("Control activities"), "ControlActivities");
    report->DatasetList.AddDataSet(qryIdentifiedIn, tr("Identified in"), "IdentifiedIn");
    report->DatasetList.AddDataSet(qryRisks, tr("Risks"), "Risks");
    report->DatasetList.AddDataSet(qrySFPItems, tr("SFP Items"), "SFPItems");
    report->DatasetList.AddDataSet(qryISItems, tr("IS Items"), "ISItems");
    report->DatasetList.AddDataSet(qryAssertions, tr("Assertions"), "Assertions");
    if (FAssessment)
        report->DatasetList.AddDataSet(qryControlTests, tr("Control tests"), "ControlTests");
    return report;
}

Field RiskRatingField(const char* name, const QString& label)
{
    // The comparison is by text, and any name other than RISK_IMPACT gets the likelihood captions.
    // A further rating with captions of its own would need its own case here.
    const QStringList captions =
        QByteArray(name) == "RISK_IMPACT" ? TCaptions::Of(riUndefined).Captions : TCaptions::Of(rlUndefined).Captions;
    return Field{name, label, FieldType::Integer}.choicesFrom(captions);
}

Field RiskScoreLevelField(IAuditDataRisks& risks)
{
    return Field{"RISK_SCORE_LEVEL", TAuditDataControlActionsDM::tr("Risk level"), FieldType::String, 40}.calculated(
        [&risks](const Row& row) {
            // An unrated risk scores 0, which ranks "Undefined"; only a missing score has no level.
            return row["RISK_SCORE"].isNull() ? Value() : Value(risks.GetRiskScoreName(row["RISK_SCORE"].toInt()));
        });
}

// Widths are measured from the application font at the time of the call, so the QApplication must
// exist and a later font change needs the columns built again. The styles in the returned columns
// hold a reference to risks, which must therefore outlive them.
std::vector<GridColumn> RiskListColumns(IAuditDataRisks& risks)
{
    const auto byLevel = [&risks](const Row& row, CellStyle& style) {
        // A row without a score keeps the style it came with, while a score of 0 is coloured by
        // the level the matrix gives it.
        if (!row["RISK_SCORE"].isNull())
            style = TDMResources::cxsRiskScore(risks.GetRiskScoreMatrix().GetRiskLevel(row["RISK_SCORE"].toInt()));
    };
    // The risk's name takes the room: a rating is as wide as its longest word, and the marks stand under their titles
    // turned upright on two lines.
    const QFontMetrics metrics(QApplication::font());
    // Takes the longest text in pixels, then adds the cell padding on both sides and 2 pixels
    // more. With a longest caption of 60 pixels the column is 62 plus twice kPadding.
    const auto widest = [&metrics](const QStringList& texts) {
        int width = 0;
        for (const QString& text : texts)
            width = std::max(width, metrics.horizontalAdvance(text));
        return width + 2 * grid_metrics::kPadding + 2;
    };
    QStringList levels;
    // Collects the names for the 26 scores from 0 to 25, so the level column fits whichever of
    // them a row shows. The score column is measured with "25" on the same assumption about the
    // highest score; a wider range would need both changed.
    for (int score = 0; score <= 25; ++score)
        levels << risks.GetRiskScoreName(score);
    // Turned upright, a title takes its line height as width. With a line spacing of 15 pixels,
    // two lines make 30 plus twice kPadding.
    const int tick = 2 * metrics.lineSpacing() + 2 * grid_metrics::kPadding;
    const auto mark = [tick](const char* name) { return GridColumn{name}.checkBox().verticalTitle().width(tick); };
    return {GridColumn{"RISK_NAME"}.stretch(),
            GridColumn{"RISK_LIKELIHOOD"}.width(widest(TCaptions::Of(rlUndefined).Captions)),
            GridColumn{"RISK_IMPACT"}.width(widest(TCaptions::Of(riUndefined).Captions)),
            GridColumn{"RISK_SCORE"}.width(widest({"25", TAuditDataControlActionsDM::tr("Score")})).style(byLevel),
            GridColumn{"RISK_SCORE_LEVEL"}.width(widest(levels)).style(byLevel),
            mark("IS_SIGNIFICANT").style([](const Row& row, CellStyle& style) {
                // Three cases: a missing mark looks like a normal row, a set one takes the colours
                // of a very high score and a cleared one those of a low score. The null test comes
                // first so that an unanswered mark does not look like a "no".
                style = row["IS_SIGNIFICANT"].isNull()
                            ? TDMResources::cxsNormalRow()
                            : TDMResources::cxsRiskScore(row["IS_SIGNIFICANT"].toBool() ? rsVeryHigh : rsLow);
            }),
            mark("IS_FRAUD_RISK"),
            mark("AFFECT_STATEMENTS"),
            mark("AFFECT_MATERIALITY")};
}

} // namespace quenley
