/*
 * Shows the lines of one statement in a window where the team marks material lines, chooses the
 * work planned for them, writes comments and manages the risks of the current line. The form holds
 * a data module of its own, and its grids and the comment box work directly on that module's
 * datasets. The toggles and the level slider only pass their state to the module, which does the
 * filtering. Load sets that state first, then opens the datasets, then fits fonts and slider to
 * the depth found. Edits are stored when a line is posted, so the commands that leave a line post
 * it first.
 */
#include "risk/assessments/statement_assessment_form.h"

#include "core/modules/risks.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"

namespace quenley {
namespace {

/// The columns that keep the grid's size when the upper levels are shown in larger fonts.
const QStringList kPlainSized{
    "CURRENT_VALUE",        "PreviousValueVarP", "PreviousValueVarV", "PREVIOUS_VALUE", "PrePreviousValueVarP",
    "PrePreviousValueVarV", "PREPREVIOUS_VALUE", "IS_MATERIAL",       "CONTROL_ACTION", "NOTE"};
// A bound meant to lie deeper than the lines of a statement. The slider starts here, and Load cuts
// it to the real depth: with a deepest line at level 3, a value of 999 becomes 3.
constexpr int kAllLevels = 999;

// A missing mark counts as 0, and only exactly 1 is material. The cell colour, the hint and the
// right to edit CONTROL_ACTION all rest on this one test, so they agree.
bool IsMaterial(const Row& row)
{
    return row["IS_MATERIAL"].orElse(0).toInt() == 1;
}

} // namespace

// Sets up the commands and the slider but opens no dataset; that waits for Load. The caption is
// looked up in the translation context "TAuditDataAssessments", not in the form's own, so its
// translations must be kept there.
TAuditDataAssessmentsStatementForm::TAuditDataAssessmentsStatementForm(TAuditDataAssessmentsStatement& owner)
    : TTemplateForm({.Caption = QCoreApplication::translate("TAuditDataAssessments", owner.Twin().Caption),
                     .Icon = "chart",
                     .HelpContext = owner.Twin().HelpContext}),
      DM(owner.Method(), owner.Twin()),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run =
                   [this] {
                       // The report reads through a module of its own, so the window's tree, level
                       // and value filters do not reach the printed page: a new module shows every
                       // level and also the lines without values. It is a local that must outlive
                       // ShowReports, since the template works over its datasets.
                       TAuditDataAssessmentsStatementDM report(FOwner.Method(), FOwner.Twin());
                       // Set before opening, because switching an open list would read it a second
                       // time.
                       report.SetActiveTreeview(false);
                       report.OpenDatasets();
                       FOwner.GetReportTemplate(report)->ShowReports();
                   }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { RefreshData(); }}),
      acSetMaterialOverall(this, "acSetMaterialOverall", tr("Overall materiality"), "percent",
                           {.run =
                                [this] {
                                    // The threshold is asked for when the command runs, not when
                                    // the window is built, so it follows a materiality reloaded by
                                    // a refresh.
                                    SetMaterialItems(
                                        tr("Set as material all items greater than overall materiality?"),
                                        FOwner.OverallMateriality(),
                                        tr("The overall materiality of the engagement has not been determined."));
                                },
                            .enabled = [this] { return FMayChange; }}),
      acSetMaterialPerformance(this, "acSetMaterialPerformance", tr("Performance materiality"), "percent",
                               {.run =
                                    [this] {
                                        SetMaterialItems(
                                            tr("Set as material all items greater than implementation materiality?"),
                                            FOwner.PerformanceMateriality(),
                                            tr("The performance materiality of the engagement has not been "
                                               "determined."));
                                    },
                                .enabled = [this] { return FMayChange; }}),
      acTreeView(this, "acTreeView", tr("View as tree"), "tree",
                 {.run =
                      [this] {
                          const WaitCursor wait;
                          DM.SetActiveTreeview(acTreeView.isChecked());
                      },
                  .toggle = true,
                  .on = true}),
      acNonZeroValues(this, "acNonZeroValues", tr("Non zero values"), "filter",
                      {.run = [this] { DM.SetOnlyNonZeroValues(acNonZeroValues.isChecked()); }, .toggle = true}),
      acChangeFonts(this, "acChangeFonts", tr("Use different fonts"), "font",
                    {.run = [this] { dgStatement.refilter(); }, .toggle = true, .on = true}),
      acAllLevels(
          this, "acAllLevels", tr("All"), "select-all",
          {.hint = tr("Show the lines of every level"), .run = [this] { ShowLevel(); }, .toggle = true, .on = true}),
      acAddRisk(this, "acAddRisk", tr("Add risk"), "add",
                {.run = [this] { AddRisk(); }, .enabled = [this] { return FMayChange; }}),
      acEditRisk(this, "acEditRisk", tr("Edit risk"), "edit",
                 {.run =
                      [this] {
                          // Kept before the dialog, because the refresh reads the rows again and
                          // the edited risk has to be found by its id afterwards.
                          const qint64 risk = CurrentRisk();
                          if (RiskRegister().EditRisk(risk)) {
                              DM.mtRisks.refresh();
                              DM.mtRisks.locate("RISK_ID", risk);
                          }
                      },
                  .enabled = [this] { return FMayChange && CurrentRisk() > 0; }}),
      acRiskDetails(this, "acRiskDetails", tr("Risk details"), "details",
                    {.run = [this] { RiskRegister().RiskDetails(CurrentRisk()); },
                     .enabled = [this] { return CurrentRisk() > 0; }}),
      FOwner(owner),
      lbViewLevels(tr("View levels:")),
      lbPerformance(tr("Performance materiality: %1").arg(FOwner.PerformanceMateriality())),
      FMayChange(owner.Method().Part<IAuditDataRisks>().MayChange())
{
    tbLevels.setObjectName("tbLevels");
    tbLevels.setToolTip(tr("Levels"));
    // The range has to come before the value: a QSlider starts with a maximum of 99 and would cut
    // 999 down to it.
    tbLevels.setRange(0, kAllLevels);
    tbLevels.setValue(kAllLevels);
    tbLevels.setPageStep(1);
    tbLevels.setTickPosition(QSlider::TicksBelow);
    tbLevels.setFixedWidth(110);
    lbPerformance.setObjectName("lbPerformance");
    // Connected after the first setValue, so setting up the slider does not yet run ShowLevel. The
    // guard keeps an exception from passing through Qt's signal delivery, which does not support
    // it.
    connect(&tbLevels, &QSlider::valueChanged, this, [this] { guard([this] { ShowLevel(); }); });
    // Both statements' windows keep one view.
    for (Action* toggle : {&acTreeView, &acAllLevels, &acNonZeroValues, &acChangeFonts})
        StoreChecked(*toggle);
    // Text that is not a number reads as 0, which is the top level. A value outside the slider's
    // current range is cut to that range.
    StoreValue(
        "ViewLevel", [this] { return QString::number(tbLevels.value()); },
        [this](const QString& text) { tbLevels.setValue(text.toInt()); });
}

IAuditDataRiskRegister& TAuditDataAssessmentsStatementForm::RiskRegister()
{
    return FOwner.Method().Part<IAuditDataRisks>().GetRiskRegister();
}

// Gives -1 when the list is closed, empty or on a row without an id. The commands that need a risk
// test for more than 0, so they are disabled in all three cases. Openness is tested first so that
// no field of a closed set is read.
qint64 TAuditDataAssessmentsStatementForm::CurrentRisk() const
{
    const DataSet& risks = DM.mtRisks;
    return risks.isOpen() && !risks.isEmpty() && !risks["RISK_ID"].isNull() ? risks["RISK_ID"].toInt64() : -1;
}

// The new risk starts with the current line ticked among the lines of its statement.
void TAuditDataAssessmentsStatementForm::AddRisk()
{
    // A line still being changed is stored before the risk dialog opens. If the post throws, no
    // risk is begun.
    if (DM.mtStatement.isOpen() && DM.mtStatement.isEditing())
        DM.mtStatement.post();
    const Value line = DM.mtStatement.isOpen() && !DM.mtStatement.isEmpty() ? DM.mtStatement["ITEM_ID"] : Value();
    // The statement is told by the address of its twin, not by its contents, so the owner must
    // hold the very object that IncomeStatementTwin returns. Any other twin is taken as the
    // statement of financial position.
    const bool income = &FOwner.Twin() == &IncomeStatementTwin();
    const Value risk = RiskRegister().NewRiskFrom([line, income](TAuditDataRiskEditRows& rows) {
        DataSet& lines = income ? rows.ISItems : rows.SFPItems;
        // With no current line, or one that the risk's own list lacks, the new risk starts with
        // nothing ticked here.
        if (line.isNull() || !lines.locate("ITEM_ID", line))
            return;
        lines.edit();
        lines.set("ITEM_SELECTED", 1);
        lines.post();
    });
    // A null id means there is no new risk to show, so the list and its current row are left
    // alone.
    if (risk.isNull())
        return;
    DM.mtRisks.refresh();
    DM.mtRisks.locate("RISK_ID", risk);
}

TAuditDataAssessmentsStatementForm::~TAuditDataAssessmentsStatementForm()
{
    // Closing stored the line that was being changed. One that the server refuses as the window goes with its
    // engagement is told here, and may not leave a destructor.
    guard([this] { DM.CloseDatasets(); });
}

// Stores the line being changed before the base class is asked whether the window may close. A
// post that throws ends the closing here, with the window and the edit still there.
bool TAuditDataAssessmentsStatementForm::CloseQuery()
{
    if (DM.mtStatement.isOpen() && DM.mtStatement.isEditing())
        DM.mtStatement.post();
    return TTemplateForm::CloseQuery();
}

void TAuditDataAssessmentsStatementForm::AfterConstruction()
{
    // Load takes the toggles and the slider as they stand, so whatever the base class does to them
    // has to come first.
    TTemplateForm::AfterConstruction();
    Load();
}

void TAuditDataAssessmentsStatementForm::Load()
{
    const WaitCursor wait;
    // The slider may go as deep as a stored value asks until the lines tell how deep they are.
    tbLevels.setMaximum(kAllLevels);
    // The view is set while the datasets are closed, so opening them reads the lines once, already
    // in the wanted form.
    DM.SetActiveTreeview(acTreeView.isChecked());
    DM.SetOnlyNonZeroValues(acNonZeroValues.isChecked());
    ShowLevel();
    DM.OpenDatasets();
    // The depth is known only once the lines are open; before that MaxLevel gives 0.
    FFonts = TLevelFonts::Scaled(DM.MaxLevel(), dgStatement.font());
    // If the slider stands deeper than the new maximum, Qt moves it back and emits valueChanged,
    // which runs ShowLevel again with the reduced level. A flat statement leaves it the single
    // position 0.
    tbLevels.setMaximum(DM.MaxLevel());
    // The rows were opened before FFonts was set, so they are styled again with the new fonts.
    dgStatement.refilter();
}

void TAuditDataAssessmentsStatementForm::RefreshData()
{
    // The id is taken before closing, as the current row is lost with the datasets; it is null for
    // an empty list, and then no line is looked for.
    const Value current = DM.mtStatement.isEmpty() ? Value() : DM.mtStatement["ITEM_ID"];
    DM.CloseDatasets();
    Load();
    if (!current.isNull())
        DM.mtStatement.locate("ITEM_ID", current);
    // Has to precede the label, which would otherwise show the figure read earlier.
    FOwner.ReloadMateriality();
    lbPerformance.setText(tr("Performance materiality: %1").arg(FOwner.PerformanceMateriality()));
}

// While "All" is checked the level is -1 and the slider is disabled but keeps its value, so
// unchecking returns to it. A slider at 1 shows levels 0 and 1.
void TAuditDataAssessmentsStatementForm::ShowLevel()
{
    tbLevels.setEnabled(!acAllLevels.isChecked());
    DM.SetDisplayLevel(acAllLevels.isChecked() ? -1 : tbLevels.value());
}

void TAuditDataAssessmentsStatementForm::EditComment()
{
    DataSet& lines = DM.mtStatement;
    if (lines.isEmpty() || lines["ITEM_ID"].isNull())
        return;
    QString text = lines["NOTE"].toString();
    // A member without the right to change still gets the dialog, read-only, and the second test
    // then stops before the line is touched. Editing starts only after the text is accepted, so
    // cancelling leaves the line as it was.
    if (!VelServices->GetDialogs().EditText(text, {.ReadOnly = !FMayChange, .Caption = tr("Comment")}) || !FMayChange)
        return;
    lines.edit();
    lines.set("NOTE", text);
    lines.post();
}

// Marks the lines above the threshold after three checks: the right to change, a determined figure
// and the user's consent. With a threshold of 50, a line of -51 is marked and a line of 50 is not.
void TAuditDataAssessmentsStatementForm::SetMaterialItems(const QString& question, qint64 threshold,
                                                          const QString& undetermined)
{
    // FMayChange was read once, when the window was built, so the right is asked for again before
    // a change to many lines.
    FOwner.Method().Part<IAuditDataRisks>().CheckMayChange();
    // An engagement without a decision on materiality reads it as 0, by which every line with a value would be
    // marked, and the command never clears a mark: nothing is set until the figure is there.
    if (threshold <= 0) {
        showWarning(undetermined);
        return;
    }
    if (!confirm(question))
        return;
    DM.SetMaterialItems(threshold);
}

Layout TAuditDataAssessmentsStatementForm::BuildLayout()
{
    // A member who may not decide the lines reads them, as on a completed engagement.
    const bool locked = !FMayChange;
    // Both colours are copied into the style function, which runs after this method has returned.
    // A changed colour setting therefore shows only in a layout built anew.
    const QColor readOnlyColor = TCommonColors::DarkWindow();
    const QColor errorColor = AppProperties().ColorsProperties.CommonColors.Error;
    const MenuItems lineCommands{acAddRisk, acPrint, acRefresh};
    const MenuItems riskCommands{acAddRisk, acEditRisk, acRiskDetails};
    return Column{
        ToolBar{acPrint, acRefresh, Separator{}, acTreeView, acNonZeroValues, acChangeFonts, Separator{}, &lbViewLevels,
                acAllLevels, &tbLevels, Separator{}, &lbPerformance,
                SubMenu{tr("Set material items"), "flag", {acSetMaterialOverall, acSetMaterialPerformance}}},
        Splitter{
            Grid{dgStatement, DM.mtStatement}
                .columns({GridColumn{"ITEM_NAME"}.stretch().readOnly(), GridColumn{"ITEM_SHIF"}.hidden(),
                          GridColumn{"CURRENT_VALUE"}.width(100).readOnly(),
                          GridColumn{"PreviousValueVarP"}.width(80).readOnly(),
                          GridColumn{"PreviousValueVarV"}.width(90).readOnly(),
                          GridColumn{"PREVIOUS_VALUE"}.width(100).readOnly(),
                          GridColumn{"PrePreviousValueVarP"}.width(80).readOnly(),
                          GridColumn{"PrePreviousValueVarV"}.width(90).readOnly(),
                          GridColumn{"PREPREVIOUS_VALUE"}.width(100).readOnly(),
                          GridColumn{"IS_MATERIAL"}
                              .title(tr("M"))
                              .titleHint(tr("Material"))
                              .checkBox()
                              .width(40)
                              .postAtOnce()
                              .readOnly(locked),
                          GridColumn{"CONTROL_ACTION"}.width(80).postAtOnce().readOnly(locked).style(
                              [readOnlyColor, errorColor](const Row& row, CellStyle& look) {
                                  // Darker where it cannot be chosen; a material line with no work is a fault.
                                  if (!IsMaterial(row))
                                      look.background = readOnlyColor;
                                  else if (row["CONTROL_ACTION"].orElse(0).toInt() == 0)
                                      look.background = errorColor;
                              }),
                          GridColumn{"ASSERTIONS"}.width(160).readOnly(),
                          GridColumn{"NOTE"}.hidden().readOnly().button([this] { EditComment(); }, {}, tr("Comment")),
                          GridColumn{"ITEM_NO"}.hidden()})
                .updateOnly()
                .readOnly(locked)
                .expanded()
                .searchPanel()
                .canEdit([](const GridCell& cell) {
                    // The work planned is chosen for a material line.
                    return !cell.is("CONTROL_ACTION") || IsMaterial(cell.row);
                })
                .style([this](const GridCell& cell, CellStyle& style) {
                    // Read at each styling, so the toggle's command needs only to refilter the
                    // grid.
                    if (!acChangeFonts.isChecked())
                        return;
                    // A line without a level is styled as a top one.
                    const int level = cell.row["ITEM_LEVEL"].orElse(0).toInt();
                    if (kPlainSized.contains(cell.column.name()))
                        FFonts.ApplyStyle(level, style);
                    else
                        FFonts.Apply(level, style);
                })
                .cellHint([](const GridCell& cell) {
                    // The same condition that gives the cell its error colour: material, with the
                    // work planned 0 or missing. The two must change together, or a coloured cell
                    // would lose its explanation.
                    return cell.is("CONTROL_ACTION") && IsMaterial(cell.row) &&
                                   cell.row["CONTROL_ACTION"].orElse(0).toInt() == 0
                               ? tr("A control activity must be specified.")
                               : QString();
                })
                .contextMenu(lineCommands),
            // The statement's lines take the room; a comment is a few lines.
            Tabs{Page{tr("Comment"), Input{"NOTE"}.memo().readOnly(locked).of(DM.mtStatement)},
                 Page{tr("Risks"), Grid{"dgRisks", DM.mtRisks}
                                       .columns({GridColumn{"RISK_NAME"}.stretch(), GridColumn{"RISK_LIKELIHOOD"},
                                                 GridColumn{"RISK_IMPACT"}, GridColumn{"RISK_DESCRIPTION"}.width(250)})
                                       .readOnly()
                                       .onActivate(acRiskDetails)
                                       .contextMenu(riskCommands)},
                 Page{tr("Documents"),
                      Grid{"dgDocuments", DM.qryDocuments}
                          .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
                          .readOnly()}}
                .lines(8)
                .named("lgDetails")}
            .vertical()}
        .flush();
}

} // namespace quenley
