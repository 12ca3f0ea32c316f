/*
 * Edits one risk together with its ticked assertions, ticked statement lines and linked control
 * activities, or shows them read-only. The constructor describes the tables, DoLoadData opens them
 * under the engagement and the risk, and the user's changes stay cached until DoSaveData writes
 * them in one transaction. The risk is written first, because the links need its key: FRiskID is
 * -1 for a new risk until StoredRiskID takes the key that the server returned. Rules between
 * fields, such as significance following the level and types following the category, hang on the
 * change handlers of mtRisk.
 */
#include "risk/register/risk_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/types/captions.h"
#include "platform/data/changed_columns.h"
#include "platform/data/required_row.h"
#include "platform/widgets/busy.h"
#include "risk/register/risk_fields.h"
#include "ui/resources/audit_resources.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

const Sql kRisk{"select RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, "
                "RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, IS_SIGNIFICANT, "
                "IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY, RISK_TYPE "
                "from VIEW_USER_RISK_REGISTER where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID"};
// The server draws the key of a new risk and returns it.
const Sql kAddRisk{
    "select NEW_RISK_ID as RISK_ID from ADD_AUDIT_RISK_REGISTER(null, :AUDIT_ID, :RISK_CODE, "
    ":RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT, :RISK_LIKELIHOOD_CAI, "
    ":RISK_IMPACT_CAI, :RESIDUAL_RISK_LIKELIHOOD, :RESIDUAL_RISK_IMPACT, :IS_SIGNIFICANT, :IS_FRAUD_RISK, "
    ":AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :RISK_CATEGORY, :RISK_TYPE)"};
/// What the editor writes of a stored risk, as UPDATE_AUDIT_RISK_REGISTER takes it: it writes only the columns named as
/// changed, and a colleague's change of another one, stored while the editor stood open, is kept.
const Sql kUpdateRisk{"execute procedure UPDATE_AUDIT_RISK_REGISTER(:RISK_ID, :AUDIT_ID, :RISK_CODE, :RISK_NAME, "
                      ":RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT, :RISK_LIKELIHOOD_CAI, :RISK_IMPACT_CAI, "
                      ":RESIDUAL_RISK_LIKELIHOOD, :RESIDUAL_RISK_IMPACT, :IS_SIGNIFICANT, :IS_FRAUD_RISK, "
                      ":AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :RISK_CATEGORY, :RISK_TYPE, :CHANGED_COLUMNS)"};
// The columns that changedColumns looks through for CHANGED_COLUMNS. A column that the editor can
// change has to stand here as well as in kUpdateRisk, or its change is not named to the procedure.
// The keys are left out because they address the risk, the scores and levels because they are
// derived.
const char* const kRiskColumns[] = {
    "RISK_CODE",           "RISK_NAME",         "RISK_DESCRIPTION",         "RISK_LIKELIHOOD",      "RISK_IMPACT",
    "RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI",   "RESIDUAL_RISK_LIKELIHOOD", "RESIDUAL_RISK_IMPACT", "IS_SIGNIFICANT",
    "IS_FRAUD_RISK",       "AFFECT_STATEMENTS", "AFFECT_MATERIALITY",       "RISK_CATEGORY",        "RISK_TYPE"};
// Used instead of kAddRisk when the risk is made from a working paper; it takes ITEM_ID as well.
// Both return the key under the name RISK_ID, so the row receives it in the same way.
const Sql kAddRiskInItem{"select NEW_RISK_ID as RISK_ID from ADD_AD_STEPITEM_RISK_IDENT(null, :AUDIT_ID, "
                         ":RISK_CODE, :RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT, "
                         ":RISK_LIKELIHOOD_CAI, :RISK_IMPACT_CAI, :RESIDUAL_RISK_LIKELIHOOD, :RESIDUAL_RISK_IMPACT, "
                         ":IS_SIGNIFICANT, :IS_FRAUD_RISK, :AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :RISK_CATEGORY, "
                         ":RISK_TYPE, :ITEM_ID)"};

// Lists the engagement's assertions whether linked or not, with 1 or 0 for the tick. A tick is
// therefore a change to an existing row, not a new row.
const Sql kAssertions{"select A.ASSERTION_ID, A.ASSERTION_CODE, A.ASSERTION_NAME, "
                      "iif(exists (select 1 from VIEW_USER_RISK_ASSERTIONS L where L.AUDIT_ID = A.AUDIT_ID "
                      "and L.RISK_ID = :RISK_ID and L.ASSERTION_ID = A.ASSERTION_ID), 1, 0) as ASSERTION_SELECTED "
                      "from TM_AUDIT_RISK_ASSERTIONS A where A.AUDIT_ID = :AUDIT_ID "
                      "order by A.ASSERTION_CODE, A.ASSERTION_NAME"};
// Setting and clearing a tick go through the same procedure, which is given the new value of the
// flag.
const Sql kUpdateAssertion{
    "execute procedure UPDATE_AD_RISK_ASSERTS(:RISK_ID, :AUDIT_ID, :ASSERTION_ID, :ASSERTION_SELECTED)"};

// PARENT_ID makes the tree. ITEM_ID ends the sort so that lines alike in number, code and name
// still come in a fixed order.
const Sql kSFPItems{"select I.ITEM_ID, I.PARENT_ID, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, "
                    "iif(exists (select 1 from VIEW_USER_RD_RISK_SFPITEMS L where L.AUDIT_ID = I.AUDIT_ID "
                    "and L.RISK_ID = :RISK_ID and L.ACCOUNTITEM_ID = I.ITEM_ID), 1, 0) as ITEM_SELECTED "
                    "from TM_AUDIT_ACCOUNT_ITEMS I where I.AUDIT_ID = :AUDIT_ID "
                    "order by I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_ID"};
const Sql kUpdateSFPItem{"execute procedure UPDATE_AD_RISK_SFPITEM(:RISK_ID, :AUDIT_ID, :ITEM_ID, :ITEM_SELECTED)"};
// Has the same column names as kSFPItems, which lets LineFields and one loop in the constructor
// serve both statements.
const Sql kISItems{"select I.ITEM_ID, I.PARENT_ID, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, "
                   "iif(exists (select 1 from VIEW_USER_RD_RISK_ISITEMS L where L.AUDIT_ID = I.AUDIT_ID "
                   "and L.RISK_ID = :RISK_ID and L.ACCOUNTITEM_ID = I.ITEM_ID), 1, 0) as ITEM_SELECTED "
                   "from TM_AUDIT_ACCOUNT_ISITEMS I where I.AUDIT_ID = :AUDIT_ID "
                   "order by I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_ID"};
const Sql kUpdateISItem{"execute procedure UPDATE_AD_RISK_ISITEM(:RISK_ID, :AUDIT_ID, :ITEM_ID, :ITEM_SELECTED)"};

const Sql kCategories{"select CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME from VIEW_RISK_CATEGORIES "
                      "order by CATEGORY_NAME"};
const Sql kTypes{"select TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME from VIEW_RISK_CATEGORY_TYPES order by TYPE_NAME"};
// Unlike the assertions and statement lines, this reads just the links that exist. Its rows are
// added, changed and deleted by the user, so they are written by WriteControlLink rather than by
// one update statement.
const Sql kControlLinks{"select RISK_ID, ACTION_ID, AUDIT_ID from VIEW_USER_RISK_CONTROL_ACTIONS "
                        "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID"};
// The engagement's control activities to choose from; the grid of links takes its descriptive
// columns from here.
const Sql kControlList{"select ACTION_ID, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, "
                       "AFFECT_STATEMENTS from VIEW_USER_CONTROL_ACTIONS where AUDIT_ID = :AUDIT_ID "
                       "order by ACTION_NAME"};
const Sql kAddControlLink{"execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID)"};
// Needs the old pair beside the new one, to find the link that is being replaced.
const Sql kReplaceControlLink{
    "execute procedure UPDATE_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID, :OLD_RISK_ID, :OLD_ACTION_ID)"};
const Sql kDeleteControlLink{"execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:RISK_ID, :ACTION_ID, :AUDIT_ID)"};

// The fields of both statement trees. The tick is the one field a user can change: the rest are
// hidden or read-only. The captions go through the form's tr because a free function has no
// translation context of its own.
std::vector<Field> LineFields()
{
    return {Field{"ITEM_ID", FieldType::BigInt}.hidden(),
            Field{"PARENT_ID", FieldType::BigInt}.hidden(),
            Field{"ITEM_NO", TAuditDataRiskEditForm::tr("№"), FieldType::Integer}.readOnly(),
            Field{"ITEM_SHIF", TAuditDataRiskEditForm::tr("Code")}.readOnly(),
            Field{"ITEM_NAME", TAuditDataRiskEditForm::tr("Name")}.readOnly(),
            Field{"ITEM_SELECTED", " [ ]", FieldType::Integer}.boolean()};
}

} // namespace

// A key below 1 means a new risk and is kept as -1. The paper is remembered for a new risk only:
// riskID 0 with itemID 57 gives FRiskID -1 and FItemID 57, while riskID 12 with itemID 57 gives 12
// and 0, so editing a stored risk does not touch the paper. A completed engagement makes the form
// read-only whatever the caller asks, whereas FDetails follows the caller's readOnly alone.
TAuditDataRiskEditForm::TAuditDataRiskEditForm(IAuditDataMethod& engagement, qint64 riskID, bool readOnly,
                                               qint64 itemID, TAuditDataRiskEditLoad onLoad)
    : TTemplatePDBSDIForm({.Caption = readOnly || engagement.Completed() ? tr("Risk details")
                                      : riskID < 1                       ? tr("Add risk")
                                                                         : tr("Edit risk"),
                           .Icon = "risk",
                           .HelpContext = 202101,
                           // Wide enough for a control activity's name in a sentence beside its component, type and
                           // the description of the current one.
                           .Size = {150, 40}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      mtCategories(ReadTransaction),
      mtTypes(ReadTransaction),
      mtRisk(ReadTransaction, WriteTransaction),
      mtAssertions(ReadTransaction, WriteTransaction),
      mtSFPItems(ReadTransaction, WriteTransaction),
      mtISItems(ReadTransaction, WriteTransaction),
      mtControlList(ReadTransaction),
      mtControlActions(ReadTransaction, WriteTransaction),
      fraDocuments(DMDocuments),
      FMethod(engagement),
      FRisks(engagement.Part<IAuditDataRisks>()),
      FRiskID(riskID < 1 ? -1 : riskID),
      FItemID(riskID < 1 ? itemID : 0),
      FReadOnly(readOnly || engagement.Completed()),
      FDetails(readOnly),
      FOnLoad(std::move(onLoad))
{
    // The tables that the user can change, and the transaction that writes them. The lists of
    // categories, types and control activities are left out, as they are there to choose from.
    TrackChanges({&mtRisk, &mtAssertions, &mtSFPItems, &mtISItems, &mtControlActions}, {&WriteTransaction});
    // The insert statement is chosen once, from FItemID. Of the three pairs of ratings only the
    // inherent one is required; scores and levels are read-only because they derive from their
    // pair.
    mtRisk.define(
        {.select = kRisk,
         .key = {"RISK_ID"},
         .insert = FItemID > 0 ? kAddRiskInItem : kAddRisk,
         .update = kUpdateRisk,
         .cached = true},
        {Field{"RISK_ID", tr("Risk ID"), FieldType::BigInt}.hidden(),
         Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"RISK_CODE", tr("Code"), FieldType::String, 20},
         Field{"RISK_NAME", tr("&Risk")}.required(),
         Field{"RISK_DESCRIPTION", tr("&Description"), FieldType::String, 4096},
         TRiskFields::Likelihood("RISK_LIKELIHOOD", tr("Likelihood")).required(),
         TRiskFields::Impact("RISK_IMPACT", tr("Impact")).required(),
         TRiskFields::Score("RISK_SCORE", tr("Score"), "RISK_LIKELIHOOD", "RISK_IMPACT").readOnly(),
         TRiskFields::Level("RISK_SCORE_LEVEL", tr("Risk level"), "RISK_LIKELIHOOD", "RISK_IMPACT", FRisks).readOnly(),
         TRiskFields::Likelihood("RISK_LIKELIHOOD_CAI", tr("Controls As Is|Likelihood")),
         TRiskFields::Impact("RISK_IMPACT_CAI", tr("Controls As Is|Impact")),
         TRiskFields::Score("RISK_SCORE_CAI", tr("Controls As Is|Score"), "RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI")
             .readOnly(),
         TRiskFields::Level("RISK_SCORE_LEVEL_CAI", tr("Controls As Is|Level"), "RISK_LIKELIHOOD_CAI",
                            "RISK_IMPACT_CAI", FRisks)
             .readOnly(),
         TRiskFields::Likelihood("RESIDUAL_RISK_LIKELIHOOD", tr("Residual risk|Likelihood")),
         TRiskFields::Impact("RESIDUAL_RISK_IMPACT", tr("Residual risk|Impact")),
         TRiskFields::Score("RESIDUAL_RISK_SCORE", tr("Residual risk|Score"), "RESIDUAL_RISK_LIKELIHOOD",
                            "RESIDUAL_RISK_IMPACT")
             .readOnly(),
         TRiskFields::Level("RESIDUAL_RISK_LEVEL", tr("Residual risk|Level"), "RESIDUAL_RISK_LIKELIHOOD",
                            "RESIDUAL_RISK_IMPACT", FRisks)
             .readOnly(),
         Field{"IS_SIGNIFICANT", tr("&Significant risk"), FieldType::Integer}.boolean(),
         Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean(),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean(),
         Field{"AFFECT_MATERIALITY", tr("Affect materiality"), FieldType::Integer}.boolean(),
         Field{"RISK_CATEGORY", tr("Category"), FieldType::BigInt}.lookup(mtCategories, "CATEGORY_ID", "CATEGORY_NAME"),
         Field{"RISK_TYPE", tr("Type"), FieldType::BigInt}.lookup(mtTypes, "TYPE_ID", "TYPE_NAME")});
    // A significance that nobody set follows the inherent level: the box shows it as the ratings are chosen, so that
    // what it shows is what is stored, and once the user ticks or clears it, it stays so.
    const auto followLevel = [this] {
        // A choice made by the user, or stored with the risk, is not overwritten when the ratings
        // change.
        if (FSignificanceChosen)
            return;
        // Setting IS_SIGNIFICANT below fires its own change handler. The flag tells that handler
        // that the form made the change; without it the first rating would count as the user's
        // choice and the box would stop following. The rollback restores the flag even if setting
        // the field throws.
        const QScopedValueRollback following(FFollowingLevel, true);
        // No score, or a score of 0, means not rated yet: the box is left undecided instead of
        // being cleared to 0.
        const Value score = mtRisk["RISK_SCORE"];
        mtRisk.set(
            "IS_SIGNIFICANT",
            score.isNull() || score.toInt() == 0
                ? Value()
                : Value(IsSignificantByDefault(FRisks.GetRiskScoreMatrix().GetRiskLevel(score.toInt())) ? 1 : 0));
    };
    mtRisk.onChange("RISK_LIKELIHOOD", followLevel);
    mtRisk.onChange("RISK_IMPACT", followLevel);
    // Once true, it stays true until the data are loaded again. A change made while followLevel
    // runs does not count; one from the check box does, and so does one from the FOnLoad callback.
    mtRisk.onChange("IS_SIGNIFICANT", [this] { FSignificanceChosen = FSignificanceChosen || !FFollowingLevel; });
    // Settles a box that is still undecided when the row is posted, so that null is not stored
    // beside a score. A score of 0, which followLevel leaves open, gets its default here too.
    mtRisk.beforePost.add([this] {
        if (mtRisk["IS_SIGNIFICANT"].isNull() && !mtRisk["RISK_SCORE"].isNull())
            mtRisk.set(
                "IS_SIGNIFICANT",
                IsSignificantByDefault(FRisks.GetRiskScoreMatrix().GetRiskLevel(mtRisk["RISK_SCORE"].toInt())) ? 1 : 0);
    });
    // The server draws a new risk's key as it stores it; the links, written after the risk, take it from there.
    mtRisk.beforeWrite.add([this](const Change& change, Query& statement) {
        // AUDIT_ID goes into both kinds of statement. An update is addressed by FRiskID and names
        // its changed columns; an insert gets ITEM_ID only when made from a paper, since kAddRisk
        // has no such parameter.
        statement.set({{"AUDIT_ID", FMethod.AuditID()}});
        if (change.kind != ChangeKind::Insert)
            statement.set({{"RISK_ID", FRiskID}, {"CHANGED_COLUMNS", changedColumns(change.row, kRiskColumns)}});
        else if (FItemID > 0)
            statement.set({{"ITEM_ID", FItemID}});
    });

    // Only an update is defined: the rows come from the engagement's own list, and a user ticks
    // them but adds or deletes none.
    mtAssertions.define({.select = kAssertions, .key = {"ASSERTION_ID"}, .update = kUpdateAssertion, .cached = true},
                        {Field{"ASSERTION_ID", FieldType::BigInt}.hidden(),
                         Field{"ASSERTION_CODE", tr("Code")}.readOnly(), Field{"ASSERTION_NAME", tr("Name")}.readOnly(),
                         Field{"ASSERTION_SELECTED", " [ ]", FieldType::Integer}.boolean()});
    // One definition for both trees; the pointers pair each table with its own select and update.
    for (auto [lines, select, update] :
         {std::tuple{&mtSFPItems, &kSFPItems, &kUpdateSFPItem}, std::tuple{&mtISItems, &kISItems, &kUpdateISItem}}) {
        lines->define({.select = *select, .key = {"ITEM_ID"}, .update = *update, .cached = true}, LineFields());
        lines->setTree("ITEM_ID", "PARENT_ID");
    }
    // Links are written after the risk, under its key as it is by then.
    for (DataSet* links : {&mtAssertions, &mtSFPItems, &mtISItems})
        links->beforeWrite.add([this](const Change&, Query& statement) {
            // The key is asked for at the time of writing, since the tables of a new risk were
            // opened under -1. Control activities are not in this loop because WriteControlLink
            // sets the same two values itself.
            statement.set({{"RISK_ID", StoredRiskID()}, {"AUDIT_ID", FMethod.AuditID()}});
        });

    mtCategories.define({.select = kCategories},
                        {Field{"CATEGORY_ID", FieldType::BigInt}.hidden(), Field{"CATEGORY_CODE", tr("Code")},
                         Field{"CATEGORY_NAME", tr("Category")}});
    // CATEGORY_ID is hidden but needed: FilterTypes and the handler of RISK_CATEGORY both compare
    // it.
    mtTypes.define({.select = kTypes},
                   {Field{"TYPE_ID", FieldType::BigInt}.hidden(), Field{"CATEGORY_ID", FieldType::BigInt}.hidden(),
                    Field{"TYPE_CODE", tr("Code")}, Field{"TYPE_NAME", tr("Type")}});
    for (DataSet* list : {&mtCategories, &mtTypes})
        list->setReadOnly(true);
    // Only the types of the chosen category are offered; one of another category goes with the change.
    mtRisk.onChange("RISK_CATEGORY", [this] {
        // The filter is renewed first, so the list of types fits the new category even when no
        // type was chosen and the handler stops early.
        FilterTypes();
        const Value type = mtRisk["RISK_TYPE"];
        if (type.isNull())
            return;
        const Row found = mtTypes.find("TYPE_ID", type);
        // Covers a type that cannot be found among those offered as well as one found under
        // another category. With the category cleared, the type goes too.
        if (!found || found["CATEGORY_ID"] != mtRisk["RISK_CATEGORY"])
            mtRisk.set("RISK_TYPE", Value());
    });

    // The key ACTION_ID is what the links look their name, component, type and description up by.
    mtControlList.define({.select = kControlList, .key = {"ACTION_ID"}},
                         {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"ACTION_NAME", tr("Control activity")},
                          Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096},
                          Field{"ACTION_CONTROL_COMPONENT", tr("Control component"), FieldType::Integer}.choicesFrom(
                              TCaptions::Of(TControlComponent{}).Captions),
                          Field{"ACTION_TYPE", tr("Control type"), FieldType::Integer}.choicesFrom(
                              TCaptions::Of(TControlType{}).Captions),
                          Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean()});
    mtControlList.setReadOnly(true);
    // Each link is written under the risk's key as it is by then, the one drawn for a new risk included.
    mtControlActions.define(
        {.select = kControlLinks, .write = [this](const Change& change) { WriteControlLink(change); }, .cached = true},
        {Field{"RISK_ID", FieldType::BigInt}.hidden(),
         Field{"ACTION_ID", tr("Control activity"), FieldType::BigInt}.required().lookup(mtControlList, "ACTION_ID",
                                                                                         "ACTION_NAME"),
         Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ACTION_CONTROL_COMPONENT", tr("Control component"), FieldType::Integer}
             .lookedUp("ACTION_ID", mtControlList, "ACTION_ID", "ACTION_CONTROL_COMPONENT")
             .choicesFrom(TCaptions::Of(TControlComponent{}).Captions),
         Field{"ACTION_TYPE", tr("Control type"), FieldType::Integer}
             .lookedUp("ACTION_ID", mtControlList, "ACTION_ID", "ACTION_TYPE")
             .choicesFrom(TCaptions::Of(TControlType{}).Captions),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}
             .lookedUp("ACTION_ID", mtControlList, "ACTION_ID", "AFFECT_STATEMENTS")
             .boolean(),
         Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096}.lookedUp(
             "ACTION_ID", mtControlList, "ACTION_ID", "ACTION_DESCRIPTION")});
    // RISK_ID is left empty in a new row: WriteControlLink supplies it from the stored risk.
    mtControlActions.newRow.add([this] { mtControlActions.set("AUDIT_ID", FMethod.AuditID()); });

    // The form's own switches and the tables are both set, so that no editor bound to the tables
    // can change a row and closing has nothing to ask or save.
    if (FReadOnly) {
        ReadOnly = true;
        SaveChanges = false;
        AskWhenClose = false;
        for (DataSet* table : {&mtRisk, &mtAssertions, &mtSFPItems, &mtISItems, &mtControlActions})
            table->setReadOnly(true);
    }
}

// Puts the tick column last, after those of the caller. The same field name drives the check box
// and the style that sets ticked rows apart, so it has to be a field of the given table.
Grid TAuditDataRiskEditForm::Selection(DataGrid& grid, DataSet& rows, const QString& selected,
                                       std::vector<GridColumn> columns)
{
    columns.push_back(GridColumn{selected}.checkBox().width(40));
    // The statement trees open whole, so that a ticked line below a heading is in sight.
    return Grid{grid, rows}.columns(std::move(columns)).expanded().style(TDMResources::TickedRowStyle(selected));
}

// Inputs name just their field and get their table from the closing .of(mtRisk);
// ACTION_DESCRIPTION names mtControlActions for itself, as it belongs to the current link. In the
// grid of links ACTION_ID alone can be edited, because the other columns are looked up from the
// chosen activity. The working papers page depends on FDetails, the same flag under which
// DoLoadData prepares DMDocuments.
Layout TAuditDataRiskEditForm::BuildLayout()
{
    // Each tab names its pair, so its fields read alike on all three.
    const auto pair = [](const char* likelihood, const char* impact, const char* score, const char* level) {
        return Across{Input{likelihood}.caption(tr("Likelihood")), Input{impact}.caption(tr("Impact")),
                      Input{score}.caption(tr("Score")), Input{level}.caption(tr("Risk level"))};
    };
    return Column{
        // The code is short; the name, a sentence, takes the rest of the line.
        Across{Input{"RISK_NAME"}.stretch(1), Input{"RISK_CODE"}.width(20)},
        Tabs{Page{tr("Inherited"), pair("RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_SCORE", "RISK_SCORE_LEVEL")},
             Page{tr("Control as-is"),
                  pair("RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI", "RISK_SCORE_CAI", "RISK_SCORE_LEVEL_CAI")},
             Page{tr("Residual"), pair("RESIDUAL_RISK_LIKELIHOOD", "RESIDUAL_RISK_IMPACT", "RESIDUAL_RISK_SCORE",
                                       "RESIDUAL_RISK_LEVEL")}},
        Across{"IS_SIGNIFICANT", "IS_FRAUD_RISK", "AFFECT_MATERIALITY", "AFFECT_STATEMENTS"},
        // Beside the four check boxes the two lists had no room for a category or type of any length.
        Across{Input{"RISK_CATEGORY"}.stretch(1), Input{"RISK_TYPE"}.stretch(1)},
        Across{Input{"RISK_DESCRIPTION"}.memo().lines(3).stretch(1)},
        // The assertions and the statement lines that a risk concerns stand side by side, as in a control
        // activity's editor.
        Tabs{
            Page{tr("Details"),
                 Splitter{Group{tr("Management assertions"), Selection(dgAssertions, mtAssertions, "ASSERTION_SELECTED",
                                                                       {GridColumn{"ASSERTION_CODE"}.width(80),
                                                                        GridColumn{"ASSERTION_NAME"}.stretch()})}
                              .named("lgAssertions"),
                          // A tree indents its lines in its first column, so the names come first.
                          Tabs{Page{tr("Statement of financial position"),
                                    Selection(dgSFPItems, mtSFPItems, "ITEM_SELECTED",
                                              {GridColumn{"ITEM_NAME"}.stretch(), GridColumn{"ITEM_SHIF"}.width(80),
                                               GridColumn{"ITEM_NO"}.width(80)})},
                               Page{tr("Income statement"),
                                    Selection(dgISItems, mtISItems, "ITEM_SELECTED",
                                              {GridColumn{"ITEM_NAME"}.stretch(), GridColumn{"ITEM_SHIF"}.width(80),
                                               GridColumn{"ITEM_NO"}.width(80)})}}
                              .named("lgStatements")}},
            Page{tr("&Control activities"),
                 Across{
                     Grid{dgControlActions, mtControlActions}
                         .columns({GridColumn{"ACTION_ID"}.stretch(), GridColumn{"ACTION_CONTROL_COMPONENT"}.width(130),
                                   GridColumn{"ACTION_TYPE"}.width(110),
                                   GridColumn{"AFFECT_STATEMENTS"}.checkBox().width(80)})
                         .newItemRow()
                         .canEdit([](const GridCell& cell) { return cell.is("ACTION_ID"); })
                         .stretch(3),
                     Input{"ACTION_DESCRIPTION"}.memo().readOnly().captionAbove().stretch(1).of(mtControlActions)}},
            Page{tr("Working papers"), Item{fraDocuments}.noCaption()}.visibleWhen([this] { return FDetails; })}
            .named("lgRiskDetails"),
        SaveCancelButtons()}
        .of(mtRisk)
        .flush();
}

// Without a category, or with no risk row to read one from, no type is offered. The filter holds a
// copy of the category, not a link to the field, so it has to be set again whenever the category
// changes or the risk is loaded.
void TAuditDataRiskEditForm::FilterTypes()
{
    const Value category = mtRisk.isOpen() && !mtRisk.isEmpty() ? mtRisk["RISK_CATEGORY"] : Value();
    mtTypes.setFilter([category](const Row& row) { return !category.isNull() && row["CATEGORY_ID"] == category; });
}

// The order matters: the risk comes first because the type filter reads its category, the control
// list comes before the links that look values up in it, and starting values are set once the
// tables are open.
void TAuditDataRiskEditForm::DoLoadData()
{
    const WaitCursor wait;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // For a new risk RISK_ID is -1, so the risk table opens empty and the assertions and statement
    // lines come unticked.
    const Params params{{"AUDIT_ID", FMethod.AuditID()}, {"RISK_ID", FRiskID}};
    mtRisk.open(params);
    // A stored risk has to be found. Without this check the append below would take a risk deleted
    // meanwhile for a new one.
    if (FRiskID > 0)
        requireRow(mtRisk);
    mtControlList.open({{"AUDIT_ID", FMethod.AuditID()}});
    // Matches the visibility of the working papers page: in the editor that page is hidden and its
    // data are not asked for.
    if (FDetails) {
        DMDocuments.SetMethod(&FMethod);
        DMDocuments.SetRiskID(FRiskID);
    }
    mtCategories.open();
    mtTypes.open();
    FilterTypes();
    for (DataSet* links : {&mtAssertions, &mtSFPItems, &mtISItems, &mtControlActions})
        links->open(params);
    // A read-only form with no risk to show stays empty, as its table takes no new row.
    if (mtRisk.isEmpty() && !FReadOnly) {
        // Each of the three pairs starts at 0, not rated yet: its score 0 and its level undefined, alike on every tab.
        mtRisk.append();
        // IS_SIGNIFICANT is left out on purpose: it has to stay null for a new risk, so that it
        // can follow the level as the ratings are chosen.
        for (const char* flag :
             {"RISK_LIKELIHOOD", "RISK_IMPACT", "RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI", "RESIDUAL_RISK_LIKELIHOOD",
              "RESIDUAL_RISK_IMPACT", "IS_FRAUD_RISK", "AFFECT_STATEMENTS", "AFFECT_MATERIALITY"})
            mtRisk.set(flag, 0);
        mtRisk.set("AUDIT_ID", FMethod.AuditID());
    }
    // Set after the starting values, so a new risk begins as undecided. A stored 0 counts as a
    // choice just as 1 does: raising the ratings of a risk stored as not significant leaves its
    // box clear.
    FSignificanceChosen = !mtRisk.isEmpty() && !mtRisk["IS_SIGNIFICANT"].isNull();
    // The caller's changes come last, on top of the starting values and with the change handlers
    // at work: ratings set here move the significance of a new risk, and a significance set here
    // counts as chosen. The links to control activities are not handed over.
    if (FOnLoad) {
        TAuditDataRiskEditRows rows{mtRisk, mtAssertions, mtSFPItems, mtISItems};
        FOnLoad(rows);
    }
}

void TAuditDataRiskEditForm::DoSaveData()
{
    // A row still being edited is not yet among the cached changes, so it is posted first. Posting
    // the risk also runs the handler that settles its significance.
    for (DataSet* table : {&mtRisk, &mtAssertions, &mtSFPItems, &mtISItems, &mtControlActions})
        if (table->isEditing())
            table->post();
    SaveScope save(WriteTransaction);
    // The risk stands first in the list, because the links written after it ask StoredRiskID for
    // the key.
    applyUpdates({&mtRisk, &mtAssertions, &mtSFPItems, &mtISItems, &mtControlActions});
    // Takes over the new key even if no link was written and so nobody asked for it; the next load
    // would otherwise look for the risk under -1.
    StoredRiskID();
}

// Writes one changed row of the control activities. If a row changes from activity 5 to 9 and no
// other row names 5, the link to 5 is replaced by one to 9. If another row does name 5, the link
// to 9 is added and the one to 5 stays. Deleting a row removes its link only when its activity is
// named nowhere else in the list.
void TAuditDataRiskEditForm::WriteControlLink(const Change& change)
{
    // What the list holds when it is saved is what addresses the risk, in whatever order its rows were changed: an
    // activity that a row no longer names stays linked while another row names it, as when a row is deleted and the
    // activity chosen again, or a second row takes the activity before the first is changed to another.
    Params link{{"RISK_ID", StoredRiskID()}, {"AUDIT_ID", FMethod.AuditID()}};
    const Value before = change.row.oldValue("ACTION_ID");
    // An inserted row has no earlier activity to give up, so it is not searched for. The search
    // goes through the list as it stands at saving, with the user's other changes in it.
    const bool stillNamed = change.kind != ChangeKind::Insert && mtControlActions.find("ACTION_ID", before);
    if (change.kind == ChangeKind::Delete) {
        if (!stillNamed)
            WriteTransaction.execute(kDeleteControlLink, link.set("ACTION_ID", before));
        return;
    }
    // Set after the branch for deletions, which addresses the link by the old activity instead.
    link.set("ACTION_ID", change.row["ACTION_ID"]);
    if (change.kind == ChangeKind::Update && !stillNamed)
        WriteTransaction.execute(kReplaceControlLink, link.set("OLD_RISK_ID", FRiskID).set("OLD_ACTION_ID", before));
    else
        WriteTransaction.execute(kAddControlLink, link);
}

// Brings FRiskID up to date from the row and returns it. For a new risk the row's key is null at
// first and the answer is -1; once the server has returned, say, 310, the links and later updates
// use 310. Callers should ask here rather than keep a key from before the save.
qint64 TAuditDataRiskEditForm::StoredRiskID()
{
    // A new risk has its key once the server has stored it; should the save fail after that, the next one stores
    // the risk anew under another key, which the row then holds.
    if (mtRisk.isOpen() && !mtRisk.isEmpty() && !mtRisk["RISK_ID"].isNull())
        FRiskID = mtRisk["RISK_ID"].toInt64();
    return FRiskID;
}

// Closes the links before the list they look up, and the risk before its types and categories.
// FRiskID is kept, so loading again opens the risk that was stored.
void TAuditDataRiskEditForm::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    for (DataSet* table :
         {&mtControlActions, &mtControlList, &mtISItems, &mtSFPItems, &mtAssertions, &mtRisk, &mtTypes, &mtCategories})
        table->close();
    // A write transaction still active at this point was not committed by a save, so its work is
    // undone; the read transaction changed nothing and is simply ended.
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

} // namespace quenley
