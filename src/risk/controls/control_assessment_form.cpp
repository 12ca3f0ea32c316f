/*
 * Builds and runs the assessment window: a grid of control activities whose answers are stored
 * tick by tick, above tabs with their details. Most commands take the key from DM.CurrentID(),
 * hand the work to the control activities' part or to DM, and then call DM.Refresh so that the
 * window shows what the server now holds. The right to change is read once at construction and
 * decides both which commands are enabled and which columns take input. The datasets are opened at
 * the end of the constructor and closed in the destructor, and CloseQuery posts a pending edit
 * before the window goes.
 */
#include "risk/controls/control_assessment_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_parts.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/views/popup_menus.h"
#include "platform/data/transaction.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "risk/controls/control_assessment.h"
#include "ui/resources/audit_resources.h"
#include "util/grid/grid_selection.h"

namespace quenley {
namespace {

// Field names of the five answers, in the order in which their columns stand in the grid.
// BuildLayout turns each into a tick column, so a name here has to match a field of
// DM.qryControlActions.
const QStringList kAnswers{"IS_APPROPRIATELY_PLANNED", "IS_PERSON_SUITABLE", "IS_EMBEDDED", "IS_PERFORMED_IN_SERIES",
                           "IS_EFFECTIVE"};

} // namespace

// DM and the commands are initialised before FOwner, FPapers and FMayChange, so DM takes its
// arguments from the owner parameter. The commands' lambdas capture this and read those later
// members when they are called, not when they are created.
TAuditDataControlActionsAssessmentForm::TAuditDataControlActionsAssessmentForm(
    TAuditDataControlActionsAssessment& owner)
    : TVelTemplateFormRibbon(
          {.Caption = tr("CA - Preliminary assessment"), .Icon = "checklist", .HelpContext = 202200}),
      DM(owner.Method(), owner.StepID(), true),
      acAdd(this, "acAdd", tr("Add"), "add",
            {.shortcut = "Ctrl+N",
             .run =
                 [this] {
                     // A null key means that no activity came of it, and the list is left as it
                     // is. Otherwise the new key goes to Refresh along with the reread.
                     if (const Value id = ControlActions().NewCA(); !id.isNull())
                         DM.Refresh(id);
                 },
             .enabled = [this] { return MayChange(); },
             .visible = [this] { return !FOwner.Method().Completed(); }}),
      acEdit(this, "acEdit", tr("Edit"), "edit",
             {.shortcut = "Ctrl+E",
              .run =
                  [this] {
                      // The key is taken once, before the editor opens, so that the edit and the
                      // refresh after it name the same activity.
                      const qint64 id = DM.CurrentID();
                      if (ControlActions().EditCA(id))
                          DM.Refresh(id);
                  },
              .enabled = [this] { return DM.CurrentID() > 0 && MayChange(); },
              .visible = [this] { return !FOwner.Method().Completed(); }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.shortcut = "Ctrl+Del",
                .run =
                    [this] {
                        const std::vector<qint64> ids =
                            ConfirmedKeysToDelete(dgAssessment, "ACTION_ID", tr("Delete selected control activity?"),
                                                  tr("Delete %1 selected control activities?"));
                        // With no keys the command ends here, before the server is asked for
                        // anything and without rereading the list.
                        if (ids.empty())
                            return;
                        // Those deleted before one that the server refuses stay deleted: the list shows them gone.
                        try {
                            ControlActions().DeleteCAs(ids);
                        } catch (...) {
                            DM.Refresh();
                            // Rethrown so that the refusal still reaches the caller once the list
                            // is up to date; swallowing it would make a partial deletion look
                            // complete.
                            throw;
                        }
                        DM.Refresh();
                    },
                .enabled = [this] { return DM.CurrentID() > 0 && MayChange(); },
                .visible = [this] { return !FOwner.Method().Completed(); }}),
      acDetails(this, "acDetails", tr("Details"), "details",
                {.shortcut = "Ctrl+D",
                 .run = [this] { ControlActions().CADetails(DM.CurrentID()); },
                 .enabled = [this] { return DM.CurrentID() > 0; }}),
      // An answer is ticked once its row is being edited (F2, or the navigator's Edit), or at once while this is on.
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit",
                 {.hint = tr("Change the answers with one click"),
                  .run = [this] { dgAssessment.setOption(&GridOptions::autoEdit, acAutoEdit.isChecked()); },
                  .enabled = [this] { return MayChange(); },
                  .toggle = true}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { DM.GetReportTemplate()->ShowReports(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { DM.Refresh(); }}),
      acClose(this, "acClose", tr("Close"), "close", [this] { close(); }),
      acLinkTest(this, "acLinkTest", tr("Link"), "link",
                 {.hint = tr("Link a working paper that tests the control activity"),
                  .run =
                      [this] {
                          const qint64 action = DM.CurrentID();
                          // An engagement may lack the search part, so its presence is tested
                          // before Part is called for it. The key is tested again as well,
                          // although the command is enabled only on a row with a positive key.
                          if (action <= 0 || !HasEngagementPart<IAuditDataSearch>())
                              return;
                          // The member picks the paper here; a result of 0 or less means that
                          // there is none to link, and nothing is written or reread.
                          const qint64 item = FOwner.Method().Part<IAuditDataSearch>().SelectItemID();
                          if (item <= 0)
                              return;
                          DM.ControlTestAdd(action, item);
                          // The reread names the activity kept from before the search, the same
                          // one that the test was added to.
                          DM.Refresh(action);
                      },
                  .enabled = [this] { return DM.CurrentID() > 0 && MayChange(); }}),
      acRemoveTest(this, "acRemoveTest", tr("Remove"), "remove",
                   {.hint = tr("Remove the working paper from the tests of the control activity"),
                    .run =
                        [this] {
                            // The activity's key is read before the removal because the refresh
                            // needs it afterwards; the paper's key comes from the current row of
                            // the tests' grid.
                            const qint64 action = DM.CurrentID();
                            DM.ControlTestRemove(action, CurrentTest());
                            DM.Refresh(action);
                        },
                    .enabled = [this] { return CurrentTest() > 0 && MayChange() && MayReadTest(CurrentTest()); }}),
      FOwner(owner),
      FPapers(owner.Method()),
      FMayChange(owner.Method().Part<IAuditDataRisks>().MayChange())
{
    // Opened once for the life of the window. Commands reread through DM.Refresh instead of
    // opening the datasets again.
    DM.OpenDatasets();
}

TAuditDataControlActionsAssessmentForm::~TAuditDataControlActionsAssessmentForm()
{
    // Closing stored the answers that were being changed. Those that the server refuses as the window goes with its
    // engagement are told here, and may not leave a destructor.
    guard([this] { DM.CloseDatasets(); });
}

bool TAuditDataControlActionsAssessmentForm::CloseQuery()
{
    // The answers post as they are ticked, so this catches a row still in edit state when the
    // window closes. Posting comes before the base class is asked: an exception from post leaves
    // the method before the base can agree to close.
    if (DM.qryControlActions.isOpen() && DM.qryControlActions.isEditing())
        DM.qryControlActions.post();
    return TVelTemplateFormRibbon::CloseQuery();
}

IAuditDataControlActions& TAuditDataControlActionsAssessmentForm::ControlActions()
{
    // Asked of the engagement at each use, so the window keeps no reference of its own to the
    // part.
    return FOwner.Method().Part<IAuditDataRisks>().GetControlActions();
}

bool TAuditDataControlActionsAssessmentForm::MayChange() const
{
    // This value stays as it was when the window opened, whereas the visibility of Add, Edit and
    // Delete asks Completed() anew. If the engagement is completed meanwhile, those three can
    // disappear while the columns still take input, and the server has the last word on a change.
    return FMayChange;
}

// The list names the tests the member could read when it was read; the server takes one off only for a member who may
// read the paper now.
bool TAuditDataControlActionsAssessmentForm::MayReadTest(qint64 itemID)
{
    // A paper that the list cannot supply counts as unreadable, which leaves Remove disabled.
    IAuditDataItem* paper = FPapers.GetItem(itemID);
    return paper && CanViewAt(paper->AccessPermissions());
}

qint64 TAuditDataControlActionsAssessmentForm::CurrentTest() const
{
    const DataSet& tests = DM.qryControlTests;
    // Gives -1 for a closed or empty dataset and for a row without a key, so callers need only
    // test for a value above 0. The open test comes first because the others read rows.
    return tests.isOpen() && !tests.isEmpty() && !tests["ITEM_ID"].isNull() ? tests["ITEM_ID"].toInt64() : -1;
}

Layout TAuditDataControlActionsAssessmentForm::BuildLayout()
{
    // Read once for the whole layout: the tick columns and the grid's allowed operations both
    // follow it, so they cannot disagree.
    const bool locked = !MayChange();
    // These commands form the context menu of the main grid. Linking and removing a test are left
    // to the toolbar above the tests, whose rows they concern.
    const MenuItems commands{acAdd, acEdit, acDelete, acDetails, acAutoEdit, acPrint, acRefresh};
    // Sixteen columns share the width of the screen, with room for the activity's name: the ticks stand under
    // their titles turned upright on two lines.
    const int tick = 2 * fontMetrics().lineSpacing() + 2 * grid_metrics::kPadding;
    // Each tick column is just wide enough for a title of two upright lines. With a line spacing
    // of 16 and a padding of 4, for example, tick is 2 * 16 + 2 * 4 = 40.
    const auto flag = [tick](const QString& name) { return GridColumn{name}.checkBox().verticalTitle().width(tick); };
    std::vector<GridColumn> columns{GridColumn{"ACTION_NAME"}.stretch().readOnly(),
                                    GridColumn{"ACTION_CONTROL_COMPONENT"}.width(120).readOnly(),
                                    GridColumn{"ACTION_TYPE"}.width(100).readOnly(),
                                    flag("AFFECT_STATEMENTS").readOnly(),
                                    flag("AFFECTS_IMPACT").readOnly(),
                                    flag("AFFECTS_LIKELIHOOD").readOnly()};
    // postAtOnce stores each tick as it is made, without waiting for the row to be left. When the
    // answers are locked, the same columns are still shown but take no input.
    for (const QString& answer : kAnswers)
        columns.push_back(flag(answer).postAtOnce().readOnly(locked));
    // The scores, the count and the average are short numbers: their columns are as wide as the longest word of
    // their titles.
    for (const char* score : {"CONTROL_SCORE_BD", "CONTROL_SCORE"})
        columns.push_back(GridColumn{score}.width(grid_metrics::kMinimumColumn).readOnly());
    columns.push_back(flag("TEST_CONTROL").postAtOnce().readOnly(locked));
    columns.push_back(GridColumn{"CONTROL_TESTS_COUNT"}.width(grid_metrics::kMinimumColumn).readOnly());
    // This completes the sixteen visible columns: six that describe the activity, five answers,
    // two scores, the tick for testing, and the count and average of the tests.
    columns.push_back(GridColumn{"CONTROL_TESTS_AVG"}.width(grid_metrics::kMinimumColumn).readOnly());
    // Every other column that the assessment names, the least and greatest test scores and the levels of each score
    // among them, waits in the column chooser; not the keys, nor the answers by design that the list reads unnamed.
    for (const char* key : {"ACTION_ID", "AUDIT_ID"})
        columns.push_back(GridColumn{key}.internal());
    const DataSet& assessment = DM.qryControlActions;
    // This has to run after the visible and internal columns are in place, since it adds only
    // fields that have no column yet. ACTION_NAME is skipped as already shown and ACTION_ID as
    // already internal. A field whose label is merely its own name is skipped by the first test,
    // and any other becomes a hidden column.
    for (int i = 0; i < assessment.fieldCount(); ++i) {
        const Field& field = assessment.field(i);
        const QString& name = field.name();
        if (field.label() != name &&
            std::ranges::none_of(columns, [&name](const GridColumn& column) { return column.name() == name; }))
            columns.push_back(GridColumn{name}.hidden());
    }
    // Both lists of items have the same two columns, so one helper builds them and only the grid's
    // name and dataset differ.
    const auto lines = [](const QString& name, DataSet& rows) {
        return Grid{name, rows}
            .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch()})
            .readOnly();
    };
    return Column{
        Splitter{Grid{dgAssessment, DM.qryControlActions}
                     .columns(std::move(columns))
                     .option(&GridOptions::autoEdit, false)
                     .option(&GridOptions::editModeOnF2, true)
                     .navigator()
                     // Rows are only changed, and not at all where the answers are locked: the navigator's Edit
                     // then has nothing to open.
                     .option(&GridOptions::operations, locked ? GridOperations() : GridOperation::Update)
                     .multiSelect()
                     .onActivate(acDetails)
                     .contextMenu(commands),
                 Tabs{Page{tr("Details"),
                           Splitter{Group{tr("Assertions"), Grid{"dgAssertions", DM.qryAssertions}
                                                                .columns({GridColumn{"ASSERTION_CODE"}.width(70),
                                                                          GridColumn{"ASSERTION_NAME"}.stretch()})
                                                                .readOnly()},
                                    Tabs{Page{tr("Description"),
                                              Input{"ACTION_DESCRIPTION"}.memo().readOnly().of(DM.qryControlActions)},
                                         Page{tr("SFP Items"), lines("dgSFPItems", DM.qrySFPItems)},
                                         Page{tr("IS Items"), lines("dgISItems", DM.qryISItems)}}}},
                      Page{tr("Identified in"),
                           Grid{"dgIdentifiedIn", DM.qryIdentifiedIn}
                               .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch(),
                                         GridColumn{"ITEM_TYPE"}.width(120)})
                               .readOnly()
                               .style([](const GridCell& cell, CellStyle& look) {
                                   // A paper that its activators leave inactive is shown so.
                                   if (cell.row["ACT_IS_ACTIVE"].orElse(1).toInt() == 0)
                                       look.greyed = true;
                               })
                               .onContextMenu([this] {
                                   // The helper shows its own menu for the current paper. The grid
                                   // is looked up by object name because, unlike dgAssessment and
                                   // dgControlTests, it has no member here; the name must stay
                                   // equal to the one given to the Grid above.
                                   ShowActivePaperMenu(FOwner.Method(), FPapers, DM.qryIdentifiedIn,
                                                       findChild<QWidget*>("dgIdentifiedIn"));
                                   // An empty list leaves the grid no menu of its own to open
                                   // after that one.
                                   return MenuItems{};
                               })},
                      Page{tr("Control tests"),
                           Column{ToolBar{MenuItems{acLinkTest, acRemoveTest}},
                                  Grid{dgControlTests, DM.qryControlTests}
                                      .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch(),
                                                GridColumn{"DOCUMENT_NUMBER"}.width(90),
                                                GridColumn{"DOCUMENT_SCORE"}.width(70)})
                                      .readOnly()}},
                      // As in the activities' list: the current risk's description beside the risks.
                      Page{tr("Risks"), Splitter{Grid{"dgRisks", DM.qryRisks}
                                                     .columns(RiskListColumns(FOwner.Method().Part<IAuditDataRisks>()))
                                                     .wrapText()
                                                     .readOnly()
                                                     .stretch(3),
                                                 Input{"RISK_DESCRIPTION"}.memo().readOnly().noCaption().stretch(1).of(
                                                     DM.qryRisks)}}}
                     .named("lgDetails")}
            .vertical()}
        .flush();
}

void TAuditDataControlActionsAssessmentForm::BuildRibbon(Ribbon& ribbon)
{
    // The context is added first because the tab below refers to it by the name "rcRisks".
    ribbon.addContext({"rcRisks", tr("Risks"), QColor(Qt::darkGreen)});
    ribbon.addTab({"rtAssessment",
                   windowTitle(),
                   {{"dxbAssessment",
                     tr("Control activities"),
                     {ribbon::large(acAdd), acEdit, acDelete, acDetails, acAutoEdit, acPrint}},
                    {"dxbData", tr("Data"), {ribbon::large(acRefresh), acClose}}},
                   "rcRisks"});
}

} // namespace quenley
