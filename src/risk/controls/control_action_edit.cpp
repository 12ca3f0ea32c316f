/*
 * Loads one control activity with its assertions, statement lines and risks into cached data sets,
 * lets the user edit them in one window and writes the changes on Save. The constructor defines
 * the queries and their write handlers; BeforeOpenDatasets then supplies the keys, and
 * AfterOpenDatasets begins a record for a new activity. On Save the key of a new activity is
 * reset, its handler stores the activity and puts the returned key in FActionID, and the link
 * handlers read it from there through Written. The activity therefore has to be written ahead of
 * its links.
 */
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_dm.h"

#include "core/modules/engagement.h"
#include "core/types/pick_lists.h"
#include "platform/data/changed_columns.h"
#include "platform/data/required_row.h"
#include "platform/grid/grid.h"
#include "ui/resources/audit_resources.h"

namespace quenley {
namespace {

// The engagement is part of the condition, so the key of an activity in another engagement yields
// no row. The columns cover what the insert and update statements take, because Written fills
// their parameters from this row.
const Sql kActivity{
    "select ACTION_ID, AUDIT_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, "
    "ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, ACTION_COMPONENT, "
    "ACTION_PRINCIPLE, ACTION_FOCUS from VIEW_USER_CONTROL_ACTIONS "
    "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID"};
// The server draws the key of a new activity and returns it.
const Sql kAddActivity{
    "select NEW_ACTION_ID from ADD_AUDIT_CONTROL_ACTION(null, :AUDIT_ID, :ACTION_NAME, :ACTION_DESCRIPTION, "
    ":ACTION_CONTROL_COMPONENT, :ACTION_TYPE, :AFFECT_STATEMENTS, :ACTION_CODE, :ACTION_COMPONENT, :ACTION_PRINCIPLE, "
    ":ACTION_FOCUS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD)"};
// Differs from kAddActivity in its procedure and the added ITEM_ID; the other values are the same,
// so the insert handler merely chooses between the two statements.
const Sql kAddActivityInItem{
    "select NEW_ACTION_ID from ADD_AD_STEPITEM_CA_IDENTIFY(null, :AUDIT_ID, :ITEM_ID, :ACTION_NAME, :ACTION_DESCRIPTION, "
    ":ACTION_CONTROL_COMPONENT, :ACTION_TYPE, :AFFECT_STATEMENTS, :ACTION_CODE, :ACTION_COMPONENT, :ACTION_PRINCIPLE, "
    ":ACTION_FOCUS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD)"};
// The activity is found by ACTION_ID alone. A column added to this statement belongs in
// kActivityColumns too, or its change would not be named in CHANGED_COLUMNS.
const Sql kUpdateActivity{
    "execute procedure UPDATE_AUDIT_CONTROL_ACTION(:ACTION_ID, :ACTION_NAME, :ACTION_DESCRIPTION, "
    ":ACTION_CONTROL_COMPONENT, :ACTION_TYPE, :AFFECT_STATEMENTS, :ACTION_CODE, :ACTION_COMPONENT, :ACTION_PRINCIPLE, "
    ":ACTION_FOCUS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD, :CHANGED_COLUMNS)"};
/// What the editor writes of an activity: the procedure stores only those it names as changed, and a colleague's
/// change of another one, stored while the editor stood open, is kept.
const char* const kActivityColumns[] = {
    "ACTION_CODE",      "ACTION_NAME",       "ACTION_DESCRIPTION", "ACTION_CONTROL_COMPONENT",
    "ACTION_TYPE",      "AFFECT_STATEMENTS", "AFFECTS_IMPACT",     "AFFECTS_LIKELIHOOD",
    "ACTION_COMPONENT", "ACTION_PRINCIPLE",  "ACTION_FOCUS"};
// The activity's key stands in the join and not in the where clause, so an assertion without a
// link still comes back, with ASSERTION_SELECTED 0. With three assertions and one of them linked,
// the list has three rows, one with 1 and two with 0.
const Sql kAssertions{
    "select A.ASSERTION_ID, A.ASSERTION_CODE, A.ASSERTION_NAME, iif(L.ASSERTION_ID is null, 0, 1) as ASSERTION_SELECTED "
    "from TM_AUDIT_RISK_ASSERTIONS A left join VIEW_USER_AD_CA_ASSERTS L on L.AUDIT_ID = A.AUDIT_ID "
    "and L.ASSERTION_ID = A.ASSERTION_ID and L.ACTION_ID = :ACTION_ID "
    "where A.AUDIT_ID = :AUDIT_ID order by A.ASSERTION_CODE, A.ASSERTION_NAME"};
// One statement serves a tick set and a tick removed, since the new state goes along as
// ASSERTION_SELECTED, 1 or 0.
const Sql kStoreAssertion{
    "execute procedure UPDATE_AD_CA_ASSERTS(:ACTION_ID, :AUDIT_ID, :ASSERTION_ID, :ASSERTION_SELECTED)"};
// The aliases ITEM_CODE and ITEM_SELECTED give this query and kISItems the same columns, which
// lets DefineLines describe both with one list of fields.
const Sql kSFPItems{"select S.ITEM_ID, S.ITEM_NO, S.ITEM_SHIF as ITEM_CODE, S.ITEM_NAME, S.PARENT_ID, "
                    "iif(L.ACCOUNTITEM_ID is null, 0, 1) as ITEM_SELECTED from VIEW_USER_AUDIT_SFP_ITEMS S "
                    "left join VIEW_USER_AD_CA_SFPITEMS L on L.AUDIT_ID = S.AUDIT_ID and L.ACCOUNTITEM_ID = S.ITEM_ID "
                    "and L.ACTION_ID = :ACTION_ID where S.AUDIT_ID = :AUDIT_ID order by S.ITEM_NO, S.ITEM_SHIF, "
                    "S.ITEM_NAME, S.ITEM_ID"};
// The engagement comes first here and in kStoreISItem, while UPDATE_AD_CA_ASSERTS begins with the
// activity. Procedure arguments go by position, so the order must be kept.
const Sql kStoreSFPItem{"execute procedure UPDATE_AD_CA_SFPITEM(:AUDIT_ID, :ACTION_ID, :ITEM_ID, :ITEM_SELECTED)"};
// The links of this statement are matched on ACCOUNTISITEM_ID, where those of the other one use
// ACCOUNTITEM_ID.
const Sql kISItems{"select S.ITEM_ID, S.ITEM_NO, S.ITEM_SHIF as ITEM_CODE, S.ITEM_NAME, S.PARENT_ID, "
                   "iif(L.ACCOUNTISITEM_ID is null, 0, 1) as ITEM_SELECTED from VIEW_USER_AUDIT_IS_ITEMS S "
                   "left join VIEW_USER_AD_CA_ISITEMS L on L.AUDIT_ID = S.AUDIT_ID and L.ACCOUNTISITEM_ID = S.ITEM_ID "
                   "and L.ACTION_ID = :ACTION_ID where S.AUDIT_ID = :AUDIT_ID order by S.ITEM_NO, S.ITEM_SHIF, "
                   "S.ITEM_NAME, S.ITEM_ID"};
const Sql kStoreISItem{"execute procedure UPDATE_AD_CA_ISITEM(:AUDIT_ID, :ACTION_ID, :ITEM_ID, :ITEM_SELECTED)"};
// Only the keys of a link are read. What the grid shows of the risk is looked up in qryRisksList
// by RISK_ID, so a further column has to be selected in kRisksList, not here.
const Sql kRiskLinks{"select RISK_ID, ACTION_ID, AUDIT_ID from VIEW_USER_RISK_CONTROL_ACTIONS "
                     "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kAddRiskLink{"execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID)"};
const Sql kReplaceRiskLink{
    "execute procedure UPDATE_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID, :OLD_RISK_ID, :OLD_ACTION_ID)"};
const Sql kDeleteRiskLink{"execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID)"};
const Sql kRisksList{"select RISK_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_SCORE, IS_FRAUD_RISK, "
                     "AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT from VIEW_RISK_REGISTER "
                     "where AUDIT_ID = :AUDIT_ID order by RISK_NAME"};
// This list and the two after it take no parameters: they are the same for every engagement, and
// BeforeOpenDatasets sets nothing on them.
const Sql kComponents{"select COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME from VIEW_CONTROL_COMPONENTS "
                      "order by COMPONENT_NAME"};
// CONTROL_ID holds the component that a principle belongs to; offerBelow compares it with the
// activity's ACTION_COMPONENT.
const Sql kPrinciples{"select PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME from VIEW_CONTROL_PRINCIPLES "
                      "order by PRINCIPLE_NAME"};
const Sql kFocusses{
    "select FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME from VIEW_CONTROL_FOCUS order by FOCUS_NAME"};

} // namespace

// Any actionID below 1, such as the -1 that NewCA passes, makes FIsNew true. It stays true for the
// life of the form, even after a save has put a real key in FActionID.
TAuditDataRiskControlActionsEditForm::TAuditDataRiskControlActionsEditForm(IAuditDataMethod& engagement,
                                                                           qint64 actionID, bool readOnly,
                                                                           qint64 itemID)
    : TTemplateDBSDILayoutControlForm({.Caption = readOnly       ? tr("Control activity details")
                                                  : actionID < 1 ? tr("Add control activity")
                                                                 : tr("Edit control activity"),
                                       .Icon = "permissions",
                                       .HelpContext = 202201,
                                       .Size = {130, 40}}),
      FEngagement(engagement),
      FAuditID(engagement.AuditID()),
      FActionID(actionID),
      FItemID(itemID),
      FIsNew(actionID < 1)
{
    // A completed engagement locks the editor even when the caller asked to edit. This is settled
    // first, because the end of the constructor locks the data sets by it and AfterOpenDatasets
    // begins no record under it.
    ReadOnly = readOnly || engagement.Completed();
    // The editor holds one activity and its links until Save or Cancel; reading them again has no place there.
    acRefresh.visibleWhen([] { return false; });

    // The source of the looked-up fields of qryRisks: each column that is looked up there must be
    // defined here.
    qryRisksList.define({.select = kRisksList},
                        {Field{"RISK_ID"}.hidden(), Field{"RISK_NAME", tr("Risk")},
                         RiskRatingField("RISK_LIKELIHOOD", tr("Likelihood")),
                         RiskRatingField("RISK_IMPACT", tr("Impact")),
                         Field{"RISK_SCORE", tr("Score"), FieldType::Integer},
                         Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean(),
                         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean(),
                         Field{"AFFECT_MATERIALITY", tr("Affect materiality"), FieldType::Integer}.boolean(),
                         Field{"IS_SIGNIFICANT", tr("Significant"), FieldType::Integer}.boolean()});
    qryComponents.define({.select = kComponents});
    qryPrinciples.define({.select = kPrinciples});
    qryFocusses.define({.select = kFocusses});
    // These four only feed choices and lookups and have no write handler.
    for (DataSet* list : {&qryRisksList, &qryComponents, &qryPrinciples, &qryFocusses})
        list->setReadOnly(true);

    // The handler knows no deletion: this editor adds or changes an activity and does not remove
    // one.
    qryControlActivity.define(
        {.select = kActivity,
         .write =
             [this](const Change& change) {
                 Params values = Written(change);
                 if (change.kind == ChangeKind::Insert) {
                     // Written before its links, which take the key that the server returns.
                     values.set("ITEM_ID", FItemID);
                     // An item above 0 selects the statement that also takes ITEM_ID; kAddActivity
                     // does not name that parameter. From here on FActionID is the key the server
                     // returned, which the link handlers and the caller's ActionID() read.
                     FActionID =
                         IBTransaction.scalar(FItemID > 0 ? kAddActivityInItem : kAddActivity, values).toInt64();
                 } else if (change.kind == ChangeKind::Update) {
                     // If only the code and the name were edited, ACTION_CODE and ACTION_NAME are
                     // what is named here, although the values of all columns are passed along.
                     values.set("CHANGED_COLUMNS", changedColumns(change.row, kActivityColumns));
                     IBTransaction.execute(kUpdateActivity, values);
                 }
             },
         .cached = true},
        {Field{"ACTION_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(), Field{"ACTION_CODE", tr("Code")},
         Field{"ACTION_NAME", tr("Control activity")}.required(),
         Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096},
         Field{"ACTION_CONTROL_COMPONENT", tr("Control component")}
             .choices(PickList<TControlComponent>())
             .required()
             .initially(0),
         Field{"ACTION_TYPE", tr("Control type")}.choices(PickList<TControlType>()).required().initially(0),
         Field{"AFFECT_STATEMENTS", tr("Affect statements")}.boolean().initially(0),
         Field{"AFFECTS_IMPACT", tr("Affects impact")}.boolean().initially(0),
         Field{"AFFECTS_LIKELIHOOD", tr("Affects likelihood")}.boolean().initially(0),
         Field{"ACTION_COMPONENT", tr("Component")}.lookup(qryComponents, "COMPONENT_ID", "COMPONENT_NAME"),
         Field{"ACTION_PRINCIPLE", tr("Principle")}.lookup(qryPrinciples, "PRINCIPLE_ID", "PRINCIPLE_NAME"),
         Field{"ACTION_FOCUS", tr("Focus")}.lookup(qryFocusses, "FOCUS_ID", "FOCUS_NAME")});
    // A principle is offered under its component and a point of focus under its principle. What the activity holds
    // already stays, with its name, when the level above it changes.
    const auto offerBelow = [this] {
        // Without an activity row both values stay null, and neither list offers anything.
        const bool shown = qryControlActivity.isOpen() && !qryControlActivity.isEmpty();
        const Value component = shown ? qryControlActivity["ACTION_COMPONENT"] : Value();
        const Value principle = shown ? qryControlActivity["ACTION_PRINCIPLE"] : Value();
        // The filters hold copies of the values, so they stay as they are until offerBelow runs
        // again. With component 2, the principles whose CONTROL_ID is 2 are offered; with no
        // component, none is, not even one whose own CONTROL_ID is null.
        qryPrinciples.setFilter(
            [component](const Row& row) { return !component.isNull() && row["CONTROL_ID"] == component; });
        qryFocusses.setFilter(
            [principle](const Row& row) { return !principle.isNull() && row["PRINCIPLE_ID"] == principle; });
    };
    // The copies go stale when the record or one of its two levels changes, so the filters are set
    // again on opening, on moving to another row and on a change of either field.
    qryControlActivity.afterOpen.add(offerBelow);
    qryControlActivity.afterScroll.add(offerBelow);
    qryControlActivity.onChange("ACTION_COMPONENT", offerBelow);
    qryControlActivity.onChange("ACTION_PRINCIPLE", offerBelow);

    qryAssertions.define({.select = kAssertions,
                          .write =
                              [this](const Change& change) {
                                  // The list comes from the engagement's assertions, to which the
                                  // editor adds none and from which it takes none. A changed tick
                                  // arrives as an update; anything else is passed over.
                                  if (change.kind != ChangeKind::Update)
                                      return;
                                  Params values = Written(change);
                                  IBTransaction.execute(kStoreAssertion, values);
                              },
                          .cached = true},
                         {Field{"ASSERTION_ID"}.hidden(), Field{"ASSERTION_CODE", tr("Code")}.readOnly(),
                          Field{"ASSERTION_NAME", tr("Name")}.readOnly(),
                          Field{"ASSERTION_SELECTED", tr("[ ]")}.boolean()});
    DefineLines(qrySFPItems, kSFPItems, kStoreSFPItem);
    DefineLines(qryISItems, kISItems, kStoreISItem);

    qryRisks.define(
        {.select = kRiskLinks,
         .write =
             [this](const Change& change) {
                 // What the list holds when it is saved is what the activity addresses, in whatever order its rows
                 // were changed: a risk that a row no longer names stays linked while another row names it.
                 Params values = Written(change);
                 const Value before = change.row.oldValue("RISK_ID");
                 // An inserted row has no earlier risk to release, so no search is made for it.
                 // Suppose two rows with risks 7 and 9 are changed to 9 and 12: the first replaces
                 // 7 by 9, and the second only adds 12, because 9 is still named by the first.
                 const bool stillNamed = change.kind != ChangeKind::Insert && qryRisks.find("RISK_ID", before);
                 if (change.kind == ChangeKind::Delete) {
                     // The stored link is under the risk that was loaded. A row read with risk 7,
                     // changed to 9 and then deleted has to remove 7, so the old value takes the
                     // place of the current one.
                     if (!stillNamed)
                         IBTransaction.execute(kDeleteRiskLink, values.set("RISK_ID", before));
                 } else if (change.kind == ChangeKind::Update && !stillNamed) {
                     // A link whose risk was changed is replaced, not left as it was.
                     values.set("OLD_RISK_ID", before);
                     // Old and new activity are the same here; only the risk differs.
                     values.set("OLD_ACTION_ID", FActionID);
                     IBTransaction.execute(kReplaceRiskLink, values);
                 } else {
                     // Reached by a new row, and by a changed row whose former risk another row
                     // still names. In the second case the former link must stay, so the present
                     // risk is added beside it instead of replacing it.
                     IBTransaction.execute(kAddRiskLink, values);
                 }
             },
         .cached = true},
        {Field{"RISK_ID", tr("Risk")}.required().lookup(qryRisksList, "RISK_ID", "RISK_NAME"),
         Field{"ACTION_ID"}.hidden(), Field{"AUDIT_ID"}.hidden(),
         RiskRatingField("RISK_LIKELIHOOD", tr("Likelihood"))
             .lookedUp("RISK_ID", qryRisksList, "RISK_ID", "RISK_LIKELIHOOD"),
         RiskRatingField("RISK_IMPACT", tr("Impact")).lookedUp("RISK_ID", qryRisksList, "RISK_ID", "RISK_IMPACT"),
         Field{"RISK_SCORE", tr("Score"), FieldType::Integer}.lookedUp("RISK_ID", qryRisksList, "RISK_ID",
                                                                       "RISK_SCORE"),
         RiskScoreLevelField(engagement.Part<IAuditDataRisks>()),
         Field{"IS_SIGNIFICANT", tr("Significant"), FieldType::Integer}.boolean().lookedUp("RISK_ID", qryRisksList,
                                                                                           "RISK_ID", "IS_SIGNIFICANT"),
         Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean().lookedUp("RISK_ID", qryRisksList,
                                                                                         "RISK_ID", "IS_FRAUD_RISK"),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean().lookedUp(
             "RISK_ID", qryRisksList, "RISK_ID", "AFFECT_STATEMENTS"),
         Field{"AFFECT_MATERIALITY", tr("Affect materiality"), FieldType::Integer}.boolean().lookedUp(
             "RISK_ID", qryRisksList, "RISK_ID", "AFFECT_MATERIALITY")});
    // What the window puts in a new activity is where it starts, not a change of the user's.
    qryControlActivity.newRow.add([this] {
        qryControlActivity.set("ACTION_ID", FActionID);
        qryControlActivity.set("AUDIT_ID", FAuditID);
    });
    // In an activity not yet saved the key is still below 1. The row may keep it, because Written
    // puts the real key in its place when the link is stored.
    qryRisks.newRow.add([this] {
        qryRisks.set("ACTION_ID", FActionID);
        qryRisks.set("AUDIT_ID", FAuditID);
    });
    // The lists of choices were locked above; these five are the ones with write handlers.
    if (ReadOnly)
        for (DataSet* edited : {&qryControlActivity, &qryAssertions, &qrySFPItems, &qryISItems, &qryRisks})
            edited->setReadOnly(true);
}

Params TAuditDataRiskControlActionsEditForm::Written(const Change& change) const
{
    // The record brings the whole row, which can be more than a statement names: kDeleteRiskLink,
    // for one, uses three values.
    Params values = change.row.record();
    // Replaces the key the row was loaded or begun with. A link begun under -1 is stored under 57
    // once the server has returned 57 for the activity.
    values.set("ACTION_ID", FActionID);
    values.set("AUDIT_ID", FAuditID);
    return values;
}

// The write handler keeps a reference to store beyond this call, so the argument must outlive the
// data set. Both callers pass constants at namespace scope; a temporary Sql would leave the
// reference dangling.
void TAuditDataRiskControlActionsEditForm::DefineLines(DataSet& lines, const Sql& select, const Sql& store)
{
    lines.define({.select = select,
                  .write =
                      [this, &store](const Change& change) {
                          if (change.kind != ChangeKind::Update)
                              return;
                          Params values = Written(change);
                          IBTransaction.execute(store, values);
                      },
                  .cached = true},
                 {Field{"ITEM_ID"}.hidden(), Field{"ITEM_NO", tr("No.")}.readOnly().hidden(),
                  Field{"ITEM_CODE", tr("Code")}.readOnly(), Field{"ITEM_NAME", tr("Name")}.readOnly(),
                  Field{"PARENT_ID"}.hidden(), Field{"ITEM_SELECTED", tr("[ ]")}.boolean()});
    // PARENT_ID names the ITEM_ID of the line above, so both columns must stay in the two queries
    // although the grid shows neither.
    lines.setTree("ITEM_ID", "PARENT_ID");
}

void TAuditDataRiskControlActionsEditForm::BeforeOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::BeforeOpenDatasets();
    // FActionID is read at each opening, so a new activity that is opened again after its save is
    // found under the returned key. The risks of the register depend on the engagement alone,
    // which is why qryRisksList is missing from the second loop.
    for (DataSet* each : {&qryRisksList, &qryControlActivity, &qryAssertions, &qrySFPItems, &qryISItems, &qryRisks})
        each->setParam("AUDIT_ID", FAuditID);
    for (DataSet* each : {&qryControlActivity, &qryAssertions, &qrySFPItems, &qryISItems, &qryRisks})
        each->setParam("ACTION_ID", FActionID);
}

// Without the reset a failed try would leave its key behind: had the activity received 57 before
// one of its links was refused, FActionID would still say 57, though no such activity was stored.
void TAuditDataRiskControlActionsEditForm::BeforeApplyUpdates()
{
    TTemplateDBSDILayoutControlForm::BeforeApplyUpdates();
    // A new activity is stored anew by each save, under the key that the server draws then; a save that failed
    // stored nothing.
    if (FIsNew)
        FActionID = -1;
}

void TAuditDataRiskControlActionsEditForm::AfterOpenDatasets()
{
    TTemplateDBSDILayoutControlForm::AfterOpenDatasets();
    // An existing activity has to have its row. For a new one the test for emptiness matters on a
    // later opening: after a save the query finds the stored row, and no second record may be
    // begun.
    if (!FIsNew)
        requireRow(qryControlActivity);
    else if (qryControlActivity.isEmpty() && !ReadOnly) {
        // Left in its edit until Save, which refuses it while its name is empty.
        qryControlActivity.append();
    }
}

bool TAuditDataRiskControlActionsEditForm::IsUntouched() const
{
    // An unmodified record in its insert state holds nothing but the initial values and the keys
    // set by newRow. A row just begun in one of the lists already counts as touched, which is why
    // their state is asked besides their changes.
    return FIsNew && qryControlActivity.state() == DataSet::State::Insert && !qryControlActivity.isModified() &&
           std::ranges::none_of(
               std::initializer_list<const DataSet*>{&qryAssertions, &qrySFPItems, &qryISItems, &qryRisks},
               [](const DataSet* list) { return list->hasChanges() || list->state() == DataSet::State::Insert; });
}

// A new activity that the user has not touched, with its lists as they came, is nothing to ask about: the window began
// it, and closing it otherwise than by Save drops it as Cancel does.
bool TAuditDataRiskControlActionsEditForm::HasUnsavedChanges() const
{
    return !IsUntouched() && TTemplateDBSDILayoutControlForm::HasUnsavedChanges();
}

bool TAuditDataRiskControlActionsEditForm::CloseQuery()
{
    // Saving is switched off before the base class takes over; otherwise closing could run into
    // the required name, which is still empty.
    if (AskWhenClose && IsUntouched())
        SetSaveChanges(false);
    return TTemplateDBSDILayoutControlForm::CloseQuery();
}

std::vector<GridColumn> TAuditDataRiskControlActionsEditForm::RiskColumns()
{
    // The risk is chosen by its name; the rest follows it.
    std::vector<GridColumn> columns = RiskListColumns(FEngagement.Part<IAuditDataRisks>());
    // The first column is replaced by the key field, whose lookup shows the risk's name while the
    // row stores RISK_ID. RiskListColumns must return at least one column, since front() of an
    // empty vector is undefined.
    columns.front() = GridColumn{"RISK_ID"}.stretch();
    return columns;
}

// The upper part is bound to qryControlActivity, so the bare names in it are fields of that data
// set, while each grid below brings its own. In the risks grid only RISK_ID takes input: the other
// columns are derived from the chosen risk and are not stored with the link.
Layout TAuditDataRiskControlActionsEditForm::BuildLayout()
{
    // Serves both trees, whose data sets have the same field names through DefineLines. Rows can
    // be changed but not added or removed, in keeping with a write handler that passes over
    // anything but updates.
    const auto lines = [](const char* name, DataSet& data) {
        return Grid{name, data}
            .updateOnly()
            .expanded()
            .columns({GridColumn{"ITEM_NAME"}.stretch(), "ITEM_CODE", GridColumn{"ITEM_SELECTED"}.width(4)})
            .style(TDMResources::TickedRowStyle("ITEM_SELECTED"));
    };
    // The fields stand two to a row, and the flags on one, so that the statements' trees below show their lines whole
    // in a window that fits 768 pixels.
    return Column{
        Column{Across{"ACTION_CODE", Input{"ACTION_NAME"}.stretch(3)},
               Tabs{Page{tr("General"),
                         Column{Across{Input{"ACTION_CONTROL_COMPONENT"}.stretch(1), Input{"ACTION_TYPE"}.stretch(1)},
                                Across{"AFFECTS_LIKELIHOOD", "AFFECTS_IMPACT", "AFFECT_STATEMENTS", Stretch{}}}},
                    Page{tr("Extended"),
                         Column{Across{Input{"ACTION_COMPONENT"}.stretch(1), Input{"ACTION_PRINCIPLE"}.stretch(1)},
                                "ACTION_FOCUS"}}},
               Input{"ACTION_DESCRIPTION"}.memo().lines(3)}
            .of(qryControlActivity),
        Tabs{Page{tr("Details"),
                  Splitter{Group{tr("Management assertions"),
                                 Grid{"grAssertions", qryAssertions}
                                     .updateOnly()
                                     .columns({"ASSERTION_CODE", GridColumn{"ASSERTION_NAME"}.stretch(),
                                               GridColumn{"ASSERTION_SELECTED"}.width(4)})
                                     .style(TDMResources::TickedRowStyle("ASSERTION_SELECTED"))},
                           Tabs{Page{tr("Statement of financial position items"), lines("grSFPItems", qrySFPItems)},
                                Page{tr("Income statement items"), lines("grISItems", qryISItems)}}}},
             // A risk is added by the navigator and chosen in its row, where Tab, and Enter as the user's settings
             // make it, takes it: it does not go on to begin another row, which would stand empty.
             Page{tr("Risks"), Grid{"grRisks", qryRisks}
                                   .navigator()
                                   .option(&GridOptions::tabBeginsRecords, false)
                                   .columns(RiskColumns())
                                   .wrapText()
                                   .canEdit([](const GridCell& cell) { return cell.is("RISK_ID"); })}}
            .named("lgDetails"),
        SaveCancelButtons()};
}

} // namespace quenley
