/*
 * Provides two windows for risk assessments and registers them with the planning module. The first
 * lists the assessments in an editable grid and opens the records that the focused row refers to.
 * The second loads one assessment's matrix, builds its grid columns from the risks and factors
 * found there, and lets the user enter hours, risk level and periodicity by hand, by a common
 * value or from the calculated figures. Matrix edits stay in memory until Save, when
 * BeforeApplyUpdates writes them.
 */
#include "planning/assessments/assessment_forms.h"

#include "core/errors/server_exceptions.h"
#include "core/modules/planning.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "planning/module/planning_lists.h"
#include "planning/module/planning_module.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/widgets/messages.h"
#include "ui/editors/vel_editors.h"
#include "ui/templates/base/form_utils.h"
#include "ui/viewers/vel_viewer.h"

namespace quenley {
namespace {

const Sql kAssessments{"select ASSESSMENT_ID, ASSESSMENT_CODE, ASSESSMENT_NAME, AUDIT_PERIOD, RISK_VERSION_ID, "
                       "UNIVERSE_ID, RISKWORK_VERSION_ID, AUDITEE_STRUCTURE_ID from RA_ASSESSMENTS "
                       "order by ASSESSMENT_CODE, ASSESSMENT_NAME"};
// Either part may be null, and in SQL a null operand makes the whole concatenation null, hence
// both coalesce calls. The trim removes the space that is left in front when there is a name but
// no code.
const Sql kRiskVersions{"select VERSION_ID, cast(trim(coalesce(VERSION_CODE, '') || coalesce(' ' || VERSION_NAME, '')) "
                        "as varchar(81)) as FULL_NAME from VIEW_RA_RISK_VERSIONS order by VERSION_CODE, VERSION_NAME"};
// Only the name is guarded here, so the label relies on VERSION_CODE being filled. Code "A1" with
// a null name gives "A1", and with the name "Base" it gives "A1 Base".
const Sql kRiskHoursVersions{"select VERSION_ID, cast(trim(VERSION_CODE || coalesce(' ' || VERSION_NAME, '')) "
                             "as varchar(81)) as FULL_NAME from VIEW_AUDIT_RISK_WORK_VERSIONS "
                             "order by VERSION_CODE, VERSION_NAME"};
const Sql kUniverses{"select UNIVERSE_ID, cast(trim(UNIVERSE_CODE || coalesce(' ' || UNIVERSE_NAME, '')) "
                     "as varchar(81)) as FULL_NAME from NOM_AUDIT_UNIVERSE order by UNIVERSE_CODE, UNIVERSE_NAME"};
// Structures that belong to a contractor are left out of the choice.
const Sql kStructures{"select STRUCTURE_ID, cast(trim(STRUCTURE_CODE || ' ' || STRUCTURE_NAME) as varchar(81)) "
                      "as FULL_NAME from NOM_AUDITEE_STRUCTURES where CONTRACTOR_ID is null "
                      "order by STRUCTURE_CODE, STRUCTURE_NAME"};

const Sql kDescription{"select VERSION_DESCRIPTION, VERSION_DESCRIPTION_TYPE from VIEW_AUDIT_RISK_WORK_VERSIONS "
                       "where VERSION_ID = :VERSION_ID"};

constexpr int kHelpContext = 600000;

/// The name that tells the viewer how a description is written.
QString DescriptionFile(int type)
{
    // Any type other than 1 and 2, 0 included, is shown as plain text.
    return type == 1 ? "desc.rtf" : type == 2 ? "desc.html" : "desc.txt";
}

} // namespace

// The commands take their keys from the focused row at the moment they run, so each one's enabled
// test must cover the key that its run part reads. Those that open another module's window also
// test that the module is present. Coverage needs three keys at once, since it is drawn from the
// assessment, its universe and its auditee structure.
TAuditPlanningRiskAssessmentsForm::TAuditPlanningRiskAssessmentsForm()
    : TTemplateDBDxGridForm({.Caption = tr("Risk assessments"),
                             .Icon = "statistics",
                             .HelpContext = kHelpContext,
                             .Context = tr("Planning"),
                             .Permission = "Planning"}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             EditRowCommand(ibdsMain, "ASSESSMENT_ID",
                            [](qint64 assessment) { AuditApp->Planning().EditRiskAssessment(assessment); })),
      acCoverage(
          this, "acCoverage", tr("Coverage"), "tree",
          {.run = [this] { AuditApp->Planning().EditAuditCoverage(ibdsMain["ASSESSMENT_ID"].toInt64()); },
           .enabled = [this] { return Has("ASSESSMENT_ID") && Has("UNIVERSE_ID") && Has("AUDITEE_STRUCTURE_ID"); }}),
      acAuditees(
          this, "acAuditees", tr("Auditees"), "users",
          {.run = [this] { AuditApp->Get<IPlanningDialogs>().NomAuditees(ibdsMain["AUDITEE_STRUCTURE_ID"].toInt64()); },
           .enabled = [this] { return HasModule<IPlanningDialogs>() && Browsing("AUDITEE_STRUCTURE_ID"); }}),
      acUniverse(
          this, "acUniverse", tr("Universe"), "map",
          {.run = [this] { AuditApp->Get<IPlanningDialogs>().NomAuditedEntities(ibdsMain["UNIVERSE_ID"].toInt64()); },
           .enabled = [this] { return HasModule<IPlanningDialogs>() && Browsing("UNIVERSE_ID"); }}),
      acRisks(this, "acRisks", tr("Risks"), "risk",
              {.run = [this] { AuditApp->RARisks().Edit(ibdsMain["RISK_VERSION_ID"].toInt64()); },
               .enabled = [this] { return HasModule<IRARisks>() && Browsing("RISK_VERSION_ID"); }}),
      acPrioritisation(
          this, "acPrioritisation", tr("Prioritisation"), "sort",
          {.run = [this] { AuditApp->Planning().EditRiskHoursTable(ibdsMain["RISKWORK_VERSION_ID"].toInt64()); },
           .enabled = [this] { return Browsing("RISKWORK_VERSION_ID"); }})
{
    CommitAtOnce();
    // These four sets only feed the lookups of the main set below, so they are read-only. Each
    // must supply the key named here and a FULL_NAME column, as the lookups refer to both.
    for (auto [data, select, key] : {std::tuple{&RiskVersions, &kRiskVersions, "VERSION_ID"},
                                     {&RiskHoursVersions, &kRiskHoursVersions, "VERSION_ID"},
                                     {&Universes, &kUniverses, "UNIVERSE_ID"},
                                     {&Structures, &kStructures, "STRUCTURE_ID"}}) {
        data->define({.select = *select, .key = {key}});
        data->setReadOnly(true);
    }
    // The auditee structure is the one lookup that may stay empty, which is why Coverage and
    // Auditees have to test for it. A period such as 1899 is outside the range, while 1900 is the
    // first one inside it.
    ibdsMain.define(
        {.select = kAssessments, .writeTo = "RA_ASSESSMENTS", .key = {"ASSESSMENT_ID", "GEN_RA_ASSESSMENTS_ID"}},
        {Field{"ASSESSMENT_ID"}.hidden(), Field{"ASSESSMENT_CODE", tr("Code")}.width(10),
         Field{"ASSESSMENT_NAME", tr("Name")}.required(),
         Field{"AUDIT_PERIOD", tr("Period"), FieldType::Integer}.required().range(1900, 9999),
         Field{"RISK_VERSION_ID", tr("Risk version"), FieldType::BigInt}.required().lookup(RiskVersions, "VERSION_ID",
                                                                                           "FULL_NAME"),
         Field{"UNIVERSE_ID", tr("Universe"), FieldType::BigInt}.required().lookup(Universes, "UNIVERSE_ID",
                                                                                   "FULL_NAME"),
         Field{"RISKWORK_VERSION_ID", tr("Risk-Hours"), FieldType::BigInt}.required().lookup(RiskHoursVersions,
                                                                                             "VERSION_ID", "FULL_NAME"),
         Field{"AUDITEE_STRUCTURE_ID", tr("Auditee structure"), FieldType::BigInt}.lookup(Structures, "STRUCTURE_ID",
                                                                                          "FULL_NAME")});
}

bool TAuditPlanningRiskAssessmentsForm::Has(const QString& field) const
{
    return HasKey(ibdsMain, field);
}

// Stricter than Has: while the row is being edited or inserted, a key may have been picked but not
// yet posted, so the commands that open the referred record wait until the row is back in browse
// state.
bool TAuditPlanningRiskAssessmentsForm::Browsing(const QString& field) const
{
    return Has(field) && ibdsMain.state() == DataSet::State::Browse;
}

// Activating a row runs the same command as the Edit button, so the enabled rule of acEdit is kept
// in one place.
Grid TAuditPlanningRiskAssessmentsForm::MainGrid()
{
    return TTemplateDBDxGridForm::MainGrid()
        .columns({"ASSESSMENT_CODE", GridColumn{"ASSESSMENT_NAME"}.stretch(), "AUDIT_PERIOD", "RISK_VERSION_ID",
                  "UNIVERSE_ID", "RISKWORK_VERSION_ID", "AUDITEE_STRUCTURE_ID"})
        .newItemRow()
        .onActivate(acEdit)
        .contextMenu({acEdit, acCoverage, acAuditees, acUniverse, acRisks, acPrioritisation});
}

std::vector<RibbonGroup> TAuditPlanningRiskAssessmentsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBDxGridForm::RibbonGroups();
    // Inserted at the front, so this group stands before those of the template.
    groups.insert(groups.begin(), {"dxbRiskAssessments",
                                   tr("Risk assessments"),
                                   {ribbon::large(acEdit), ribbon::large(acCoverage), acAuditees, acUniverse, acRisks,
                                    acPrioritisation}});
    return groups;
}

// The matrix has to be loaded before BuildLayout runs, because the columns are made from
// Matrix.Risks. Both commands are off while there are no rows or the user may not write.
TAuditPlanningRiskAssessmentForm::TAuditPlanningRiskAssessmentForm(qint64 assessmentID)
    : TTemplateDBSDILayoutControlForm(
          {.Caption = tr("Risk assessment"), .Icon = "statistics", .HelpContext = kHelpContext, .Size = {160, 40}}),
      acUseCalculated(
          this, "acUseCalculated", tr("Use calculated"), "apply",
          {.run = [this] { UseCalculated(); }, .enabled = [this] { return !ReadOnly && !Matrix.Rows.isEmpty(); }}),
      acSetValue(this, "acSetValue", tr("Set Value"), "edit",
                 {.run = [this] { SetValue(); }, .enabled = [this] { return !ReadOnly && !Matrix.Rows.isEmpty(); }})
{
    // The matrix is read once, when the window opens, and written only by Save: closing it otherwise keeps nothing.
    acRefresh.visibleWhen([] { return false; });
    AskWhenClose = false;
    SaveChanges = false;
    // Any right other than full write access opens the window for reading only.
    ReadOnly = VelServices->GetUser().GetACL("Planning") != aclWrite;
    Matrix.Load(IBTransaction, assessmentID);
    // The two commands test ReadOnly themselves; this makes the rows refuse direct edits as well.
    Matrix.Rows.setReadOnly(ReadOnly);
}

// Lays the columns out as code and name, then for each risk its factors, score and result, then
// four computed figures and the three values that the user decides. Two risks with 3 and 2 factors
// give 2 + (3 + 2) + (2 + 2) + 4 + 3 = 18 columns.
Layout TAuditPlanningRiskAssessmentForm::BuildLayout()
{
    const QColor computed(235, 243, 252);
    std::vector<GridColumn> columns{GridColumn{"Code"}, GridColumn{"Name"}.width(220)};
    for (const TAssessmentMatrix::Risk& risk : Matrix.Risks) {
        for (const TAssessmentMatrix::Factor& factor : risk.Factors) {
            // Trimming drops the line break when the factor has no description. The lambda keeps
            // its own copy of the text, because this variable ends with the loop pass while the
            // column lives on.
            const QString hint = (factor.Name + "\n" + factor.Description).trimmed();
            columns.push_back(GridColumn{TAssessmentMatrix::FactorField(factor.ID)}.titleHint(hint).onTitleClick(
                [hint] { VelServices->GetEditors().TextEditor().ShowString(hint, tr("Description")); }));
        }
        // Background and text come from the same palette pair, so the text stays readable whatever
        // the colour scheme.
        const QColor info = palette().color(QPalette::ToolTipBase), infoText = palette().color(QPalette::ToolTipText);
        const auto tip = [infoText](const Row&, CellStyle& style) { style.color = infoText; };
        // Field names carry the risk's identifier: risk 7 has RiskScore7 and RiskResult7.
        columns.push_back(GridColumn{"RiskScore" + QString::number(risk.ID)}.color(info).style(tip));
        columns.push_back(GridColumn{"RiskResult" + QString::number(risk.ID)}.color(info).style(tip));
    }
    // An effort written in days or hours is a number still, and stands right as the other numbers do.
    for (const char* name : {"TotalResult", "CalculatedRiskLevel", "RecommendedHours", "MinPeriodicity"}) {
        GridColumn column = GridColumn{name}.color(computed);
        if (QString(name) == "RecommendedHours")
            column.align(Qt::AlignRight);
        columns.push_back(std::move(column));
    }
    columns.push_back(GridColumn{"Hours"}.align(Qt::AlignRight).onTitleClick([this] { ShowEffortDescription(); }));
    columns.push_back(GridColumn{"RiskLevel"}.width(110));
    // Only a strictly smaller value is marked: against a MinPeriodicity of 3, a Periodicity of 2
    // turns red and 3 does not.
    columns.push_back(GridColumn{"Periodicity"}.style([](const Row& row, CellStyle& style) {
        // Audited less often than the table asks.
        if (row["Periodicity"].toInt() < row["MinPeriodicity"].toInt())
            style.color = Qt::red;
    }));
    // Code and name stay in view while the many factor columns scroll; with three fields or fewer
    // there is nothing worth freezing. Only updates are allowed, since the set of rows comes from
    // the loaded matrix and the user cannot add to it or delete from it.
    return Column{Grid{grMatrix, Matrix.Rows}
                      .columns(std::move(columns))
                      .frozen(Matrix.Rows.fieldCount() > 3 ? 2 : 0)
                      .multiSelect()
                      .filterRow()
                      .searchPanel()
                      .option(&GridOptions::postOnNextColumn, true)
                      .option(&GridOptions::operations, GridOperations(GridOperation::Update))
                      .option(&GridOptions::emptyText, tr("Select customer and period, then click Edit"))
                      .contextMenu({acUseCalculated, acSetValue}),
                  SaveCancelButtons({Button(acUseCalculated), Button(acSetValue)})};
}

// Copies the calculated figures over the entered ones, in the selected rows or, with no selection,
// in all of them. Values typed earlier in those rows are overwritten.
void TAuditPlanningRiskAssessmentForm::UseCalculated()
{
    // Posts the cell that is still being edited first, so that it cannot land on top of the copied
    // values afterwards.
    grMatrix.post();
    std::vector<Row> rows = grMatrix.selection().isEmpty() ? Matrix.Rows.rows() : grMatrix.selectedRows();
    // The focused row is remembered here and restored after the loop, so the user's place in the
    // grid is kept.
    const RowId focused = Matrix.Rows.currentId();
    const DataSet::Batch batch(Matrix.Rows);
    // A missing figure is written as 0, not as null: recommended hours of 40, level 3 and no
    // minimum periodicity give 40, 3 and 0.
    for (const Row& row : rows)
        Matrix.Rows.update(row.id(),
                           {{"Hours", row["RecommendedHours"].isNull() ? 0 : row["RecommendedHours"].toInt()},
                            {"RiskLevel", row["CalculatedRiskLevel"].isNull() ? 0 : row["CalculatedRiskLevel"].toInt()},
                            {"Periodicity", row["MinPeriodicity"].isNull() ? 0 : row["MinPeriodicity"].toInt()}});
    Matrix.Rows.moveTo(focused);
}

void TAuditPlanningRiskAssessmentForm::ShowEffortDescription()
{
    // 0 means that the matrix has no risk-hours version, so there is nothing to query.
    if (Matrix.RiskHoursVersionID == 0)
        return;
    const std::optional<Record> version = IBTransaction.row(kDescription, {{"VERSION_ID", Matrix.RiskHoursVersionID}});
    if (!version || (*version)["VERSION_DESCRIPTION"].isNull() ||
        (*version)["VERSION_DESCRIPTION"].toString().isEmpty())
        return;
    // The text goes over as bytes, so the viewer learns its format only from the extension of the
    // made-up file name.
    VelServices->GetViewer().ViewStream((*version)["VERSION_DESCRIPTION"].toString().toUtf8(),
                                        DescriptionFile((*version)["VERSION_DESCRIPTION_TYPE"].toInt()),
                                        tr("Description"));
}

// Writes one whole number into every selected cell that accepts it. Cancelling the prompt changes
// nothing.
void TAuditPlanningRiskAssessmentForm::SetValue()
{
    const std::optional<QString> text = askText(tr("Set value"), tr("Value"));
    if (!text)
        return;
    // The flag is needed because toInt returns 0 on failure, which is also a valid entry. " 12 "
    // is accepted as 12, while "1.5" and an empty text are refused.
    bool whole = false;
    const int value = text->trimmed().toInt(&whole);
    if (!whole) {
        showInformation(tr("\"%1\" is not a whole number; nothing was changed.").arg(*text));
        return;
    }
    // A cell that does not take the value keeps its own, and the user is told why.
    if (const QStringList refused = grMatrix.setSelectionValue(value); !refused.isEmpty())
        showWarning(refused.join('\n'));
}

// Does nothing unless a save is under way, so other passes through this hook do not write the
// matrix.
void TAuditPlanningRiskAssessmentForm::BeforeApplyUpdates()
{
    if (!IsSaving())
        return;
    // Must come before Save, or the cell still open in the editor would be missing from what is
    // written.
    grMatrix.post();
    Matrix.Save(IBTransaction);
}

// The matrix rows are a data set of this window's own, so they are checked in addition to what the
// template tracks.
bool TAuditPlanningRiskAssessmentForm::HasUnsavedChanges() const
{
    return Matrix.Rows.hasChanges() || TTemplateDBSDILayoutControlForm::HasUnsavedChanges();
}

void RegisterRiskAssessments()
{
    // The list needs no identifier, so the argument is ignored, and the handler reports true
    // whatever the user does there.
    RegisterPlanningWindow(TPlanningWindow::RiskAssessments, [](qint64) {
        TFormUtils::ShowForm<TAuditPlanningRiskAssessmentsForm>();
        return true;
    });
    // Runs modally and reports true only when the window closes with mrOk, so a caller can tell
    // that from a cancelled edit.
    RegisterPlanningWindow(TPlanningWindow::RiskAssessment, [](qint64 assessmentID) {
        return TInstance<TAuditPlanningRiskAssessmentForm>(assessmentID).ShowModal() == mrOk;
    });
    // Ties a server exception, by its name, to a text for the user. The name must match the
    // server's exactly. The translation context is spelled out because a free function has no tr()
    // of its own.
    FIBExceptionsList().RegisterException(
        "AssessmentIsUsedInPlan",
        QCoreApplication::translate("TAuditPlanningRiskAssessmentsForm",
                                    "A strategic or an annual plan is drawn up on this risk assessment, so it cannot "
                                    "be deleted."));
}

} // namespace quenley
