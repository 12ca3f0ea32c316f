/*
 * Lists control activities from one master query, with five detail queries that follow its current
 * row through ACTION_ID. The constructor chooses the master query, defines the data sets and ties
 * the details to it; the layout and ribbon methods then arrange those same data sets and actions
 * on screen. The data sets are read-only, so adding, editing and deleting go through the owner
 * object, and RefreshList then reopens the data and finds the row again by key. Commands that need
 * a row get it from CurrentID, where -1 stands for none.
 */
#include "risk/controls/control_actions_form.h"

#include "core/modules/engagement.h"
#include "core/modules/risks.h"
#include "core/types/pick_lists.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "risk/controls/control_actions.h"
#include "risk/controls/control_actions_dm.h"
#include "util/grid/grid_selection.h"

namespace quenley {
namespace {

// The list of a whole engagement. It returns the same ten column names as kStepControlActions, so
// one field definition in the constructor serves both; a column added here is needed there too.
const Sql kControlActions{
    "select ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, "
    "AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD from VIEW_USER_CONTROL_ACTIONS where AUDIT_ID = :AUDIT_ID "
    "order by ACTION_NAME"};
// The list for one step. AUDIT_ID_OUT is renamed, and ACTION_CODE is supplied as a typed null, to
// match the columns of kControlActions, so the code is empty for each row of this list. The select
// sets no order of its own.
const Sql kStepControlActions{
    "select ACTION_ID, AUDIT_ID_OUT as AUDIT_ID, cast(null as varchar(20)) as ACTION_CODE, ACTION_NAME, "
    "ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD "
    "from GET_USER_STEP_CONTROL_ACTIONS(:STEP_ID, :AUDIT_ID)"};
// Like the other detail selects, this takes :ACTION_ID from the master's current row, while
// :AUDIT_ID is bound once in the constructor.
const Sql kAssertions{"select ACTION_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME from VIEW_USER_CA_ASSERTIONS "
                      "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ASSERTION_CODE, ASSERTION_NAME"};
// Has the same column names as kISItems, which lets a single loop define both data sets.
const Sql kSFPItems{"select ACTION_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_CA_SFPITEMS "
                    "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kISItems{"select ACTION_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_CA_ISITEMS "
                   "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kRisks{"select ACTION_ID, RISK_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_SCORE, IS_FRAUD_RISK, "
                 "AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT, RISK_DESCRIPTION "
                 "from VIEW_USER_CONTROL_ACTION_RISKS "
                 "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by RISK_NAME"};

// ITEM_ACTIVE filters rows out, whereas ACT_IS_ACTIVE only affects how a row looks: 0 greys it,
// and 1 or null leaves it as it is.
const Sql kIdentifiedIn{"select ACTION_ID, AUDIT_ID, ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_TYPE, "
                        "DOCUMENT_NUMBER, ACT_IS_ACTIVE from VIEW_USER_AUDIT_STEP_ITEMS_CA "
                        "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID and ITEM_ACTIVE = 1 "
                        "order by ITEM_SHIF, ITEM_NAME"};

} // namespace

// A positive stepID limits the list to that step; 0, the default, lists the whole engagement. The
// actions are declared before FEngagement, FOwner and FMayChange and so are initialised before
// them. Their lambdas reach those members through this, so they must not run until the initialiser
// list has finished.
TAuditDataControlActionsForm::TAuditDataControlActionsForm(IAuditDataMethod& engagement,
                                                           IAuditDataControlActions& owner, qint64 stepID)
    : TTemplateDBGridForm(
          {.Caption = tr("Control activities"), .Icon = "permissions", .HelpContext = 202200, .Context = tr("Risks")}),
      acAddCA(this, "acAddCA", tr("Add"), "add",
              {.shortcut = "Ctrl+N",
               .hint = tr("Add a control activity"),
               .run =
                   [this] {
                       // A null id means that there is no new activity to show, so the list is not
                       // read again. Otherwise the new key becomes the focus of the refresh.
                       if (const Value id = FOwner.NewCA(); !id.isNull())
                           RefreshList(id);
                   },
               .enabled = [this] { return FMayChange; },
               .visible = [this] { return !FEngagement.Completed(); }}),
      acEditCA(this, "acEditCA", tr("Edit"), "edit",
               {.shortcut = "Ctrl+E",
                .run =
                    [this] {
                        // The key is kept from before the editor opens, so the refresh returns to
                        // the activity that was edited whichever row is current afterwards.
                        const qint64 id = CurrentID();
                        if (FOwner.EditCA(id))
                            RefreshList(id);
                    },
                .enabled = [this] { return FMayChange && CurrentID() > 0; },
                .visible = [this] { return !FEngagement.Completed(); }}),
      acCADetails(this, "acCADetails", tr("Details"), "details",
                  {.shortcut = "Ctrl+D",
                   .run = [this] { FOwner.CADetails(CurrentID()); },
                   .enabled = [this] { return CurrentID() > 0; }}),
      acDeleteCA(this, "acDeleteCA", tr("Delete"), "delete",
                 {.shortcut = "Ctrl+Del",
                  .run = [this] { DeleteSelected(); },
                  .enabled = [this] { return FMayChange && CurrentID() > 0; },
                  .visible = [this] { return !FEngagement.Completed(); }}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P", .run = [this] { static_cast<TAuditDataControlActions&>(FOwner).Print(); }}),
      FEngagement(engagement),
      FOwner(owner),
      FStepID(stepID),
      FPapers(engagement),
      FMayChange(engagement.Part<IAuditDataRisks>().MayChange())
{
    ReadOnly = true;
    // With stepID 0 this takes kControlActions; with stepID 15 it takes kStepControlActions, and
    // 15 is bound to STEP_ID below. Hidden fields are still in use: ACTION_ID drives the details
    // and the search after a refresh, and ACTION_DESCRIPTION fills the memo on the Description
    // page.
    ibdsMain.define({.select = stepID > 0 ? kStepControlActions : kControlActions},
                    {Field{"ACTION_ID", tr("Action ID")}.hidden(), Field{"AUDIT_ID", tr("Audit ID")}.hidden(),
                     Field{"ACTION_CODE", tr("Code")}, Field{"ACTION_NAME", tr("Control activity")},
                     Field{"ACTION_DESCRIPTION", tr("Description")}.hidden(),
                     Field{"ACTION_CONTROL_COMPONENT", tr("Control component")}.choices(PickList<TControlComponent>()),
                     Field{"ACTION_TYPE", tr("Control type")}.choices(PickList<TControlType>()),
                     Field{"AFFECT_STATEMENTS", tr("Affect statements")}.boolean(),
                     Field{"AFFECTS_IMPACT", tr("Affects impact")}.boolean(),
                     Field{"AFFECTS_LIKELIHOOD", tr("Affects likelihood")}.boolean()});
    ibdsMain.setParam("AUDIT_ID", engagement.AuditID());
    // Only the step query has a :STEP_ID parameter, so the test must match the one that chose the
    // select.
    if (stepID > 0)
        ibdsMain.setParam("STEP_ID", stepID);
    ibdsMain.setReadOnly(true);

    qryAssertions.define({.select = kAssertions},
                         {Field{"ACTION_ID"}.hidden(), Field{"ASSERTION_ID"}.hidden(),
                          Field{"ASSERTION_CODE", tr("Code")}, Field{"ASSERTION_NAME", tr("Name")}});
    // The pointer comparison picks the select: the first pass takes kSFPItems, the second
    // kISItems.
    for (DataSet* lines : {&qrySFPItems, &qryISItems})
        lines->define({.select = lines == &qrySFPItems ? kSFPItems : kISItems},
                      {Field{"ACTION_ID"}.hidden(), Field{"ACCOUNTITEM_ID"}.hidden(), Field{"ITEM_SHIF", tr("Code")},
                       Field{"ITEM_NAME", tr("Name")}});
    // RISK_DESCRIPTION is fetched with the list because the memo beside the risks grid shows it
    // for the current risk.
    qryRisks.define({.select = kRisks},
                    {Field{"ACTION_ID"}.hidden(), Field{"RISK_ID"}.hidden(), Field{"RISK_NAME", tr("Risk")},
                     RiskRatingField("RISK_LIKELIHOOD", tr("Likelihood")), RiskRatingField("RISK_IMPACT", tr("Impact")),
                     Field{"RISK_SCORE", tr("Score"), FieldType::Integer},
                     Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean(),
                     Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean(),
                     Field{"AFFECT_MATERIALITY", tr("Affect materiality"), FieldType::Integer}.boolean(),
                     Field{"IS_SIGNIFICANT", tr("Significant"), FieldType::Integer}.boolean(),
                     Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096},
                     RiskScoreLevelField(engagement.Part<IAuditDataRisks>())});
    qryIdentifiedIn.define({.select = kIdentifiedIn},
                           {Field{"ACTION_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(), Field{"ITEM_ID"}.hidden(),
                            Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name")},
                            Field{"ITEM_DESC", tr("Description")}.hidden(),
                            Field{"ITEM_TYPE", tr("Type")}.choices(StepItemKindChoices()),
                            Field{"DOCUMENT_NUMBER", tr("Number")}.hidden(), Field{"ACT_IS_ACTIVE"}.hidden()});
    // A further detail query belongs in this list as well, or its :AUDIT_ID would stay unbound and
    // it would not follow the current activity.
    for (DataSet* detail : {&qryAssertions, &qrySFPItems, &qryISItems, &qryRisks, &qryIdentifiedIn}) {
        detail->setParam("AUDIT_ID", engagement.AuditID());
        detail->setMaster(&ibdsMain, "ACTION_ID");
        detail->setReadOnly(true);
    }
}

// Builds on the base class's grid. Since rows cannot be edited in place, activating one opens its
// details; multiple selection serves DeleteSelected.
Grid TAuditDataControlActionsForm::MainGrid()
{
    // The list's menu holds the ribbon's commands, the printing apart from the changes.
    const MenuItems commands{acAddCA, acEditCA, acDeleteCA, acCADetails, Separator{}, acPrint, acRefresh, acClose};
    // The code, which the editor sets, is offered in the column chooser: the list reads by the activity's name and
    // classification.
    return TTemplateDBGridForm::MainGrid()
        .readOnly()
        .multiSelect()
        .groupPanel()
        .onActivate(acCADetails)
        .contextMenu(commands)
        .columns({GridColumn{"ACTION_NAME"}.stretch(), "ACTION_CONTROL_COMPONENT", "ACTION_TYPE", "AFFECT_STATEMENTS",
                  "AFFECTS_IMPACT", "AFFECTS_LIKELIHOOD", GridColumn{"ACTION_CODE"}.hidden()});
}

Layout TAuditDataControlActionsForm::BuildLayout()
{
    // The list sits above the tabs. The tabs' grids are bound to the detail data sets and the
    // description memo to the master itself, so a move in the list needs no code here to update
    // them.
    return Splitter{
        MainGrid(),
        Tabs{Page{tr("Details"),
                  Splitter{Group{tr("Assertions"), Grid{"grAssertions", qryAssertions}.readOnly()},
                           Tabs{Page{tr("Description"),
                                     Input{"ACTION_DESCRIPTION"}.memo().readOnly().noCaption().of(ibdsMain)},
                                Page{tr("SFP Items"), Grid{"grSFPItems", qrySFPItems}.readOnly()},
                                Page{tr("IS Items"), Grid{"grISItems", qryISItems}.readOnly()}}}},
             Page{tr("Identified in"),
                  Grid{"grIdentifiedIn", qryIdentifiedIn}
                      .columns({GridColumn{"ITEM_SHIF"}.width(90), GridColumn{"ITEM_NAME"}.stretch(), "ITEM_TYPE"})
                      .style([](const GridCell& cell, CellStyle& look) {
                          // A paper that its activators leave inactive is shown so.
                          if (cell.row["ACT_IS_ACTIVE"].orElse(1).toInt() == 0)
                              look.greyed = true;
                      })
                      .onContextMenu([this] {
                          // The grid is looked up by its object name, which must stay equal to the
                          // name given to this Grid above.
                          ShowActivePaperMenu(FEngagement, FPapers, qryIdentifiedIn,
                                              findChild<QWidget*>("grIdentifiedIn"));
                          // The call above has already dealt with the menu, so an empty list is
                          // returned and the grid gets no items of its own to show.
                          return MenuItems{};
                      })
                      .readOnly()},
             // The risks took three parts of five until they were given room for all their columns.
             Page{tr("Risks"), Splitter{Grid{"grRisks", qryRisks}
                                            .columns(RiskListColumns(FEngagement.Part<IAuditDataRisks>()))
                                            .wrapText()
                                            .readOnly()
                                            .stretch(3),
                                        Input{"RISK_DESCRIPTION"}.memo().readOnly().stretch(1).of(qryRisks)}
                                   .revised(1)}}
            .named("lgDetails")}
        .vertical()
        .flush();
}

// Starts from the base class's groups, drops one by name and puts this form's own group first.
std::vector<RibbonGroup> TAuditDataControlActionsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // The activities are changed through their editor: the list's record commands could never run.
    std::erase_if(groups, [](const RibbonGroup& group) { return group.name == "dxbRecord"; });
    groups.insert(groups.begin(), {"dxbControlActions",
                                   tr("Control activities"),
                                   {ribbon::large(acAddCA), acEditCA, acDeleteCA, acCADetails, acPrint}});
    return groups;
}

// Gives -1 when the list is closed or empty or the key is null. Commands compare the result with
// 0, so these cases disable them.
qint64 TAuditDataControlActionsForm::CurrentID() const
{
    // The order matters: the field is read only once the data set is known to be open and to have
    // a row.
    return ibdsMain.isOpen() && !ibdsMain.isEmpty() && !ibdsMain["ACTION_ID"].isNull() ? ibdsMain["ACTION_ID"].toInt64()
                                                                                       : -1;
}

// Without a focus the current activity is kept; with one, as after an addition, that activity is
// sought instead.
void TAuditDataControlActionsForm::RefreshList(const Value& focus)
{
    // Must be read before the data sets are reopened, because reopening gives up the current
    // position. With no current row this is -1, and for an activity just deleted it is a key that
    // the new list no longer has.
    const Value current = focus.isNull() ? Value(CurrentID()) : focus;
    ReopenDatasets();
    ibdsMain.locate("ACTION_ID", current);
}

void TAuditDataControlActionsForm::DeleteSelected()
{
    // One message serves a single activity, the other has %1 for the number selected. An empty
    // result means nothing is to be deleted, and the method ends without touching the list.
    const std::vector<qint64> ids = ConfirmedKeysToDelete(
        dgMainGrid, "ACTION_ID", tr("Delete selected control activity?"), tr("Delete %1 selected control activities?"));
    if (ids.empty())
        return;
    // The list is read again on failure too, so that it shows what the database now holds rather
    // than the rows from before the attempt. The bare throw then passes the same exception on to
    // the caller.
    try {
        FOwner.DeleteCAs(ids);
    } catch (...) {
        RefreshList();
        throw;
    }
    RefreshList();
}

} // namespace quenley
