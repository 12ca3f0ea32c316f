/*
 * Builds the window of the risk matrix: a grid of risks, the current risk's details in tabs, and
 * the heat map beside them. The form has a data module of its own; the constructor binds frames
 * and commands to its datasets, then opens them, fills the heat map and marks the current risk's
 * cell, which a handler keeps in step with the current row. Commands hand changes to the risk
 * register or the data module and then read again: Reload reads everything, RefreshRisks only the
 * risks and their substantive procedures. BuildLayout sizes many columns from measured text.
 */
#include "risk/register/risk_matrix_form.h"

#include "core/modules/engagement_parts.h"
#include "core/types/captions.h"
#include "platform/grid/view/grid_geometry.h"
#include "risk/register/risk_fields.h"
#include "risk/register/risk_register.h"
#include "ui/resources/audit_resources.h"
#include "ui/settings/vel_properties.h"

#include <QVBoxLayout>

namespace quenley {
namespace {

// The cast is not checked at run time: it rests on TAuditDataRiskRegister being the class behind
// the IAuditDataRiskRegister part.
TAuditDataRiskRegister& RegisterOf(IAuditDataMethod& engagement)
{
    return static_cast<TAuditDataRiskRegister&>(engagement.Part<IAuditDataRiskRegister>());
}

/// The tests of one control activity, in the panel below its row: a list of its own, bound to the activity, with the
/// papers' own menus and what a double click opens.
class TControlTestsPanel : public QWidget
{
public:
    TControlTestsPanel(IAuditDataMethod& engagement, qint64 actionID) : fraControlTests(Tests)
    {
        fraControlTests.setObjectName("fraControlTests");
        // A few tests in the room of a panel: their rows take the lines their descriptions need, where a navigator
        // below them would leave them two.
        fraControlTests.dgDocuments.setOption(&GridOptions::navigator, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(&fraControlTests);
        // The engagement goes in before the activity, so that the tests are asked for with both
        // known.
        Tests.SetMethod(&engagement);
        Tests.SetActionID(actionID);
    }

private:
    // Has to stay declared before fraControlTests: members are built in this order and destroyed
    // in reverse, and the frame works on this list for its whole life.
    TAuditDataStepItemsControlActionsControlTestsDM Tests;

public:
    TInstance<TAuditDataStepItemsFrameTemplate> fraControlTests;
};

} // namespace

// The frames take lists that belong to DM, so DM has to be built before them. The commands test
// their state when asked, but FMayChange is read once, so a change of rights shows only in a new
// window.
TAuditDataRiskMatrixForm::TAuditDataRiskMatrixForm(TAuditDataRiskMatrix& owner)
    : TTemplateForm({.Caption = tr("Risk matrix"), .Icon = "grid", .HelpContext = 202300}),
      DM(owner.Method(), owner.StepID()),
      fraHeatMap(owner.Method().Part<IAuditDataRisks>().GetRiskScoreMatrix()),
      fraDocuments(DM.DMAffectedDocuments),
      fraSubstantiveProcedures(DM.DMSubstantiveProcedures),
      acAddRisk(this, "acAddRisk", tr("Add risk"), "add",
                {.shortcut = "Ctrl+N",
                 .run =
                     [this] {
                         // An empty value means that no risk was added, and nothing is read again.
                         // Otherwise everything is, because a new risk can change the heat map's
                         // counts too, and the new risk becomes the current one.
                         const Value risk = RegisterOf(FOwner.Method()).NewRisk();
                         if (!risk.isNull())
                             Reload(risk);
                     },
                 .enabled = [this] { return FMayChange; },
                 .visible = [this] { return !FOwner.Method().Completed(); }}),
      acEditRisk(this, "acEditRisk", tr("Edit risk"), "edit",
                 {.shortcut = "Ctrl+E",
                  .run =
                      [this] {
                          if (RegisterOf(FOwner.Method()).EditRisk(CurrentRisk()))
                              RefreshRisks();
                      },
                  .enabled = [this] { return FMayChange && CurrentRisk() > 0; },
                  .visible = [this] { return !FOwner.Method().Completed(); }}),
      acRiskDetails(this, "acRiskDetails", tr("Risk details"), "details",
                    {.shortcut = "Ctrl+D",
                     .run = [this] { RegisterOf(FOwner.Method()).RiskDetails(CurrentRisk()); },
                     .enabled = [this] { return CurrentRisk() > 0; }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { DM.GetReportTemplate()->ShowReports(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { Reload(); }}),
      acLinkProcedure(this, "acLinkProcedure", tr("Link"), "link",
                      {.hint = tr("Link a working paper as a substantive procedure of the risk"),
                       .run =
                           [this] {
                               // Zero or less means that no paper was picked.
                               const qint64 item = FOwner.Method().Part<IAuditDataSearch>().SelectItem();
                               if (item <= 0)
                                   return;
                               // The link is written first and read back afterwards, as both the
                               // SP count and the list of procedures depend on it.
                               DM.SubstantiveProcedureAdd(CurrentRisk(), item);
                               RefreshRisks();
                           },
                       .enabled = [this] { return FMayChange && CurrentRisk() > 0; },
                       .visible = [this] { return HasEngagementPart<IAuditDataSearch>(); }}),
      acRemoveProcedure(this, "acRemoveProcedure", tr("Remove"), "remove",
                        {.hint = tr("Remove the working paper from the risk's substantive procedures"),
                         .run =
                             [this] {
                                 const DataSet& papers = DM.DMSubstantiveProcedures.qryDocuments;
                                 DM.SubstantiveProcedureRemove(CurrentRisk(), papers["ITEM_ID"].toInt64());
                                 RefreshRisks();
                             },
                         .enabled =
                             [this] {
                                 const DataSet& papers = DM.DMSubstantiveProcedures.qryDocuments;
                                 // The order of the tests matters: the paper's ID is read only
                                 // once the list is known to be open and not empty.
                                 return FMayChange && CurrentRisk() > 0 && papers.isOpen() && !papers.isEmpty() &&
                                        MayReadPaper(papers["ITEM_ID"].toInt64());
                             }}),
      FOwner(owner),
      FPapers(owner.Method()),
      FMayChange(owner.Method().Part<IAuditDataRisks>().MayChange())
{
    fraHeatMap.setObjectName("fraHeatMap");
    fraHeatMap.setFixedWidth(180);
    fraHeatMap.SetMatrixCellValue(rsmcvUserMatrix);
    fraHeatMap.SetShowNormalLabels(true);
    fraDocuments.setObjectName("fraDocuments");
    fraSubstantiveProcedures.setObjectName("fraSubstantiveProcedures");
    // Connected before the tables open, so that the first current row is noticed as well.
    connect(&DM.mtRisks, &DataSet::currentChanged, this, [this] { ShowCurrentOnHeatMap(); });
    // A team member who may not read the engagement's root is refused here, and the window does not open.
    {
        IAuditDataRisks& risks = owner.Method().Part<IAuditDataRisks>();
        // ScoreColumn takes the field to show and the score that decides its colour, so each level
        // name is coloured by the score of its own pair of ratings.
        std::vector<GridColumn> rows{"RISK_CODE",
                                     "RISK_NAME",
                                     "RISK_LIKELIHOOD",
                                     "RISK_IMPACT",
                                     TRiskFields::ScoreColumn("RISK_SCORE", "RISK_SCORE", risks),
                                     TRiskFields::ScoreColumn("RISK_LEVEL_NAME", "RISK_SCORE", risks),
                                     "RISK_LIKELIHOOD_CAI",
                                     "RISK_IMPACT_CAI",
                                     TRiskFields::ScoreColumn("RISK_SCORE_CAI", "RISK_SCORE_CAI", risks),
                                     TRiskFields::ScoreColumn("RISK_LEVEL_CAI_NAME", "RISK_SCORE_CAI", risks),
                                     "RESIDUAL_RISK_LIKELIHOOD",
                                     "RESIDUAL_RISK_IMPACT",
                                     TRiskFields::ScoreColumn("RESIDUAL_RISK_SCORE", "RESIDUAL_RISK_SCORE", risks),
                                     TRiskFields::ScoreColumn("RESIDUAL_RISK_LEVEL_NAME", "RESIDUAL_RISK_SCORE", risks),
                                     "IS_SIGNIFICANT",
                                     "IS_FRAUD_RISK",
                                     "AFFECT_STATEMENTS",
                                     "AFFECT_MATERIALITY",
                                     "CA_COUNT",
                                     "CA_EFFECTIVE_COUNT",
                                     "SP_COUNT"};
        // Each assertion's coverage in words, under the assertion's name.
        IAuditDataRiskList& assertions = risks.GetRiskAssertions();
        // The text field is used here, where there is room for words; the grid of risks shows the
        // numeric status field instead.
        for (int i = 0; i < assertions.Count(); ++i)
            rows.push_back(GridColumn{TAuditDataRiskMatrixDM::StatusTextField(assertions.GetItem(i).ID)}.title(
                tr("Management assertions") + '|' + assertions.GetItem(i).Name));
        vgDetails.setRecord(DM.mtRisks, std::move(rows));
    }
    // UserScoreMatrix is filled while the tables open, so it can be handed to the map only
    // afterwards.
    DM.OpenDataSets();
    fraHeatMap.SetUserMatrix(DM.UserScoreMatrix());
    ShowCurrentOnHeatMap();
}

TAuditDataRiskMatrixForm::~TAuditDataRiskMatrixForm()
{
    // DM is still alive in the destructor's body, so the lists are closed and the read transaction
    // is ended before the members are destroyed.
    DM.CloseDataSets();
}

Layout TAuditDataRiskMatrixForm::BuildLayout()
{
    IAuditDataRisks& risks = FOwner.Method().Part<IAuditDataRisks>();
    // The cell styles below capture this by reference and run after the function has returned, so
    // it must refer to the application's settings and not become a local copy.
    const auto& statusColors = AppProperties().ColorsProperties.RiskCAAssertionStatusColors;
    // Two dozen columns share the width of the screen. The texts wrap, so that a rating is as wide as its longest
    // word and the risk's name reads whole; the ticks and counts stand under titles turned upright; the inherent
    // level stands named beside its score, while the other two pairs' levels are told by their scores' colours and
    // the details; and the code and name of the risk stay in sight where the user shows more columns than the screen
    // holds.
    const QFontMetrics metrics = fontMetrics();
    // Gives the width of the widest single word, for columns whose text wraps: for "Very high" it
    // is the wider of the two words, not the whole phrase. Padding on both sides and two pixels
    // more are added.
    const auto fitting = [&metrics](const QStringList& texts) {
        int widest = 0;
        for (const QString& text : texts)
            for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
        return widest + 2 * grid_metrics::kPadding + 2;
    };
    // Measures each text unbroken, for columns that are to read on one line.
    const auto whole = [&metrics](const QStringList& texts) {
        int widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        return widest + 2 * grid_metrics::kPadding + 2;
    };
    // As narrow as a column whose title reads on two lines.
    const auto twoLines = [&](const char* field) {
        // Tries each break between words and keeps the one whose wider line is narrowest. "Number
        // of tests" is measured as "Number" over "of tests" and as "Number of" over "tests"; a
        // title of one word keeps its full width, as the loop does not run.
        const QStringList words = DM.mtControlActions.field(field).label().split(' ', Qt::SkipEmptyParts);
        int best = whole({words.join(' ')});
        for (int split = 1; split < words.size(); ++split)
            best =
                std::min(best, std::max(whole({words.mid(0, split).join(' ')}), whole({words.mid(split).join(' ')})));
        return best;
    };
    QStringList levels;
    // Collects the name for each score from 0 to 25, so that the level column fits whichever of
    // them occurs; repeated names do not affect the widest.
    for (int score = 0; score <= 25; ++score)
        levels << risks.GetRiskScoreName(score);
    const int likelihood = fitting(TCaptions::Of(rlUndefined).Captions);
    const int impact = fitting(TCaptions::Of(riUndefined).Captions);
    const int level = fitting(levels);
    // A title turned upright needs only the height of one text line as its width.
    const int upright = metrics.lineSpacing() + 2 * grid_metrics::kPadding;
    const auto rating = [&](const char* likelihoodField, const char* impactField, const char* score) {
        return std::vector<GridColumn>{GridColumn{likelihoodField}.width(likelihood),
                                       GridColumn{impactField}.width(impact),
                                       TRiskFields::ScoreColumn(score, score, risks).verticalTitle().width(upright)};
    };
    // These two come first because the grid freezes its first two columns; anything put before
    // them would take their place there.
    std::vector<GridColumn> columns{GridColumn{"RISK_CODE"}.width(fitting({"R0000"})),
                                    GridColumn{"RISK_NAME"}.width(200).stretch()};
    // Each triple is copied because the elements of an initializer list are const, and columns
    // could not be moved out of them.
    for (auto pair : {rating("RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_SCORE"),
                      rating("RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI", "RISK_SCORE_CAI"),
                      rating("RESIDUAL_RISK_LIKELIHOOD", "RESIDUAL_RISK_IMPACT", "RESIDUAL_RISK_SCORE")}) {
        for (GridColumn& column : pair)
            columns.push_back(std::move(column));
        // True only after the first triple: 2 + 3 gives 5, the two columns added here make 7, and
        // the later rounds see 10 and 13. Another column at the front would need another number
        // here.
        if (columns.size() == 5) {
            columns.push_back(TRiskFields::ScoreColumn("RISK_LEVEL", "RISK_SCORE", risks).width(level));
            columns.push_back(TRiskFields::SignificantColumn("IS_SIGNIFICANT").verticalTitle().width(upright));
        }
    }
    // The assertions' coverage stands just before the counts of control activities.
    IAuditDataRiskList& assertions = risks.GetRiskAssertions();
    for (int i = 0; i < assertions.Count(); ++i) {
        const TAuditDataRiskListEntry& assertion = assertions.GetItem(i);
        const QString field = TAuditDataRiskMatrixDM::StatusField(assertion.ID);
        columns.push_back(GridColumn{field}
                              .checkBox()
                              .width(upright)
                              .titleHint(assertion.Name)
                              .style([field, &statusColors](const Row& row, CellStyle& style) {
                                  // Empty, where the risk does not concern the assertion, and 0
                                  // keep the plain background; other statuses are coloured. The
                                  // field name is captured by value, because the variable ends
                                  // with this round of the loop.
                                  if (!row[field].isNull() && row[field].toInt() != 0)
                                      style.background =
                                          statusColors.GetColor(TRiskCAAssertionStatus(row[field].toInt()));
                              }));
        columns.push_back(GridColumn{TAuditDataRiskMatrixDM::StatusTextField(assertion.ID)}.hidden());
    }
    for (const char* count : {"CA_COUNT", "CA_EFFECTIVE_COUNT", "SP_COUNT"})
        columns.push_back(GridColumn{count}.verticalTitle().width(upright));
    for (const char* flag : {"IS_FRAUD_RISK", "AFFECT_STATEMENTS", "AFFECT_MATERIALITY"})
        columns.push_back(GridColumn{flag}.checkBox().verticalTitle().width(upright));

    const auto lines = [](const QString& name, DataSet& rows) {
        return Grid{name, rows}
            .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
            .readOnly();
    };
    const MenuItems riskCommands{acAddRisk, acEditRisk, acRiskDetails};
    // The grid of risks drives the tabs: moving in it changes the current row of mtRisks, and the
    // lists linked to that row follow without further code here.
    return Column{
        ToolBar{acPrint, acRefresh},
        Splitter{
            Grid{dgRisks, DM.mtRisks}
                .columns(std::move(columns))
                .frozen(2)
                .wrapText()
                .readOnly()
                .onActivate(acRiskDetails)
                .contextMenu(riskCommands),
            Across{
                Tabs{Page{tr("Details"), Item{&vgDetails}.noCaption()},
                     Page{tr("Assertions"),
                          Grid{"dgAssertions", DM.mtAssertions}
                              .columns({GridColumn{"ASSERTION_CODE"}.width(80), GridColumn{"ASSERTION_NAME"}.width(200),
                                        GridColumn{"RISK_STATUS_TEXT"}.stretch()})
                              .readOnly()},
                     Page{tr("Identified in"),
                          TRiskFields::IdentifiedIn(DM.mtIdentifiedIn, true, FOwner.Method(), FPapers)
                              .detail({.text = [](const Row& row) { return row["ITEM_DESC"].toString(); }})},
                     Page{tr("Statement of financial position"), lines("dgSFPItems", DM.mtSFPItems)},
                     Page{tr("Income statement"), lines("dgISItems", DM.mtISItems)},
                     Page{tr("Description"), Input{"RISK_DESCRIPTION"}.memo().readOnly().noCaption().of(DM.mtRisks)},
                     Page{tr("Documents"), Item{fraDocuments}.noCaption()},
                     Page{tr("Control activities"),
                          // Each activity opens onto its own tests, in the room of the details below its row: its
                          // choices read on one line and its titles on two, so that its row and the tests' list
                          // leave most of that room to the tests.
                          Grid{"dgControlActions", DM.mtControlActions}
                              .columns({GridColumn{"ACTION_NAME"}.stretch(),
                                        GridColumn{"ACTION_CONTROL_COMPONENT"}.width(
                                            whole(TCaptions::Of(TControlComponent{}).Captions)),
                                        GridColumn{"ACTION_TYPE"}.width(whole(TCaptions::Of(TControlType{}).Captions)),
                                        GridColumn{"IS_EFFECTIVE"}.checkBox().width(twoLines("IS_EFFECTIVE")),
                                        GridColumn{"CONTROL_SCORE"}.width(twoLines("CONTROL_SCORE")),
                                        GridColumn{"CONTROL_SCORE_CAPTION"}.width(twoLines("CONTROL_SCORE_CAPTION")),
                                        GridColumn{"CONTROL_TESTS_COUNT"}.width(twoLines("CONTROL_TESTS_COUNT")),
                                        GridColumn{"CONTROL_TESTS_AVG"}.width(twoLines("CONTROL_TESTS_AVG"))})
                              .wrapText()
                              .readOnly()
                              .detail({.has = [](const Row& row) { return !row["ACTION_ID"].isNull(); },
                                       .make = [this](const Row& row) -> std::unique_ptr<QWidget> {
                                           // An opened row gets a panel with its own list of
                                           // tests, so what it shows does not depend on which
                                           // activity is current, as DMControlTests does.
                                           return std::make_unique<TControlTestsPanel>(FOwner.Method(),
                                                                                       row["ACTION_ID"].toInt64());
                                       }})},
                     Page{tr("Substantive procedures"), ToolBar{acLinkProcedure, acRemoveProcedure},
                          Item{fraSubstantiveProcedures}.noCaption()}}
                    .stretch(1),
                Item{&fraHeatMap}.caption(tr("Risk Heat Map")).captionAbove()}}
            .vertical()}
        .flush();
}

// The list names the substantive procedures the member could read when it was read; the server takes one off only for
// a member who may read the paper now.
bool TAuditDataRiskMatrixForm::MayReadPaper(qint64 itemID)
{
    // A paper that cannot be found counts as one the member may not read.
    IAuditDataItem* paper = FPapers.GetItem(itemID);
    return paper && CanViewAt(paper->AccessPermissions());
}

// -1 stands for no risk, whether the list is closed, empty or has no ID in its row; the commands
// test for an ID above 0.
qint64 TAuditDataRiskMatrixForm::CurrentRisk() const
{
    const DataSet& risks = DM.mtRisks;
    return risks.isOpen() && !risks.isEmpty() && !risks["RISK_ID"].isNull() ? risks["RISK_ID"].toInt64() : -1;
}

void TAuditDataRiskMatrixForm::ShowCurrentOnHeatMap()
{
    const DataSet& risks = DM.mtRisks;
    // An empty position takes the mark away when there is no row to read. Otherwise the impact is
    // passed first and the likelihood second.
    if (!risks.isOpen() || risks.isEmpty())
        fraHeatMap.SetSelectedCell({});
    else
        fraHeatMap.SetSelectedCell({risks["RISK_IMPACT"].toInt(), risks["RISK_LIKELIHOOD"].toInt()});
}

// DM.Reload goes back to the former risk by itself; a risk passed in, such as a new one, then
// takes its place. The refresh command passes none and so stays with the former risk.
void TAuditDataRiskMatrixForm::Reload(const Value& locate)
{
    DM.Reload();
    if (!locate.isNull())
        DM.mtRisks.locate("RISK_ID", locate);
    // The counts were built anew while reading, so the map has to be given them again.
    fraHeatMap.SetUserMatrix(DM.UserScoreMatrix());
    ShowCurrentOnHeatMap();
}

// Lighter than Reload: the tables are not closed and opened again, and the current risk is
// remembered before the refresh and looked up after it.
void TAuditDataRiskMatrixForm::RefreshRisks()
{
    const Value current = CurrentRisk() > 0 ? Value(CurrentRisk()) : Value();
    DM.mtRisks.refresh();
    if (!current.isNull())
        DM.mtRisks.locate("RISK_ID", current);
    // The current risk may be the same as before, so a change of risk cannot be relied on to read
    // this list again.
    DM.DMSubstantiveProcedures.RefreshData();
    ShowCurrentOnHeatMap();
}

} // namespace quenley
