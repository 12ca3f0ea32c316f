/*
 * Keeps the control activities of a methodology or an engagement: their classification on three
 * levels, five assessment answers, and links to risks and working papers. The data module defines
 * read-only sets to choose from, the activities, and two link sets that follow the current
 * activity. The editor, the XML export and the import all work on these same sets, and changed
 * activities reach the database through WriteControlAction. The import must append an activity
 * before linking it, since a link attaches to the current one. In an engagement the activities and
 * links are read-only and the import does nothing.
 */
#include "methodology/reference_editors/control_actions/control_actions.h"

#include "core/types/pick_lists.h"
#include "methodology/reference_editors/risks/risks.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/risks.h"
#include "platform/data/errors.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

// The three levels are chained by ID: a principle's CONTROL_ID is a COMPONENT_ID, and a focus's
// PRINCIPLE_ID is a principle. They are read whole, with no root, and KeepBelow narrows what is
// offered.
const Sql kComponents{"select COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME from VIEW_CONTROL_COMPONENTS "
                      "order by COMPONENT_NAME"};
const Sql kPrinciples{"select PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME from VIEW_CONTROL_PRINCIPLES "
                      "order by PRINCIPLE_NAME"};
const Sql kFocusses{"select FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME from VIEW_CONTROL_FOCUS "
                    "order by FOCUS_NAME"};
const Sql kRisksToLink{"select RISK_ID, RISK_CODE, RISK_NAME from %risks% where %root% = :ROOT_ID order by RISK_NAME",
                       BothModes({{"risks", "VIEW_METHOD_RISK_REGISTER"}}, {{"risks", "VIEW_RISK_REGISTER"}})};
// The papers of the methodology's sections, or of the engagement.
const Sql kWorkingPapers{
    "select I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME from %papers% = :ROOT_ID order by I.ITEM_SHIF, I.ITEM_NAME",
    BothModes({{"papers", "AUDIT_STEP_ITEMS I join AUDIT_STEP_LINKS L on L.ID_FROM = I.STEP_ID where L.ID_TO"}},
              {{"papers", "TM_AUDIT_STEP_ITEMS I where I.AUDIT_ID"}})};
// The join is an inner one, so an activity without an assessment row is not listed at all. The
// answers in S are edited as fields of the activity but live in another view, which is why saving
// takes two statements.
const Sql kControlActions{
    "select A.ACTION_ID, A.ACTION_CODE, A.ACTION_NAME, A.ACTION_CONTROL_COMPONENT, A.ACTION_TYPE, A.AFFECT_STATEMENTS, "
    "A.AFFECTS_IMPACT, A.AFFECTS_LIKELIHOOD, A.ACTION_DESCRIPTION, A.ACTION_COMPONENT, A.ACTION_PRINCIPLE, "
    "A.ACTION_FOCUS, S.IS_APPROPRIATELY_PLANNED, S.IS_PERSON_SUITABLE, S.IS_EMBEDDED, S.IS_PERFORMED_IN_SERIES, "
    "S.IS_EFFECTIVE from %actions% A join %assessments% S on S.ACTION_ID = A.ACTION_ID "
    "where A.%root% = :ROOT_ID order by A.ACTION_NAME",
    BothModes({{"actions", "VIEW_METHOD_CONTROL_ACTIONS"}, {"assessments", "VIEW_METHOD_CONTROL_ACTION_ASSE"}},
              {{"actions", "VIEW_USER_CONTROL_ACTIONS"}, {"assessments", "VIEW_AUDIT_CONTROL_ACTION_ASSE"}})};
// Names the methodology's view directly, as do the other writing statements for activities,
// because an engagement's set is read-only. The root is stored as STEP_ID.
const Sql kInsertControlAction{
    "insert into VIEW_METHOD_CONTROL_ACTIONS (ACTION_ID, STEP_ID, ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, "
    "ACTION_CONTROL_COMPONENT, ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD, ACTION_COMPONENT, "
    "ACTION_PRINCIPLE, ACTION_FOCUS) values (:ACTION_ID, :ROOT_ID, :ACTION_CODE, :ACTION_NAME, :ACTION_DESCRIPTION, "
    ":ACTION_CONTROL_COMPONENT, :ACTION_TYPE, :AFFECT_STATEMENTS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD, "
    ":ACTION_COMPONENT, :ACTION_PRINCIPLE, :ACTION_FOCUS)"};
// A stored activity is changed in the columns that the editor changed since it read it, its answers too: what a
// colleague stored meanwhile in the others stays.
const Sql kUpdateControlAction{
    "update VIEW_METHOD_CONTROL_ACTIONS set "
    "ACTION_CODE = iif(:ACTION_CODE_CHANGED = 1, :ACTION_CODE, ACTION_CODE), "
    "ACTION_NAME = iif(:ACTION_NAME_CHANGED = 1, :ACTION_NAME, ACTION_NAME), "
    "ACTION_DESCRIPTION = iif(:ACTION_DESCRIPTION_CHANGED = 1, :ACTION_DESCRIPTION, ACTION_DESCRIPTION), "
    "ACTION_CONTROL_COMPONENT = iif(:ACTION_CONTROL_COMPONENT_CHANGED = 1, :ACTION_CONTROL_COMPONENT, "
    "ACTION_CONTROL_COMPONENT), "
    "ACTION_TYPE = iif(:ACTION_TYPE_CHANGED = 1, :ACTION_TYPE, ACTION_TYPE), "
    "AFFECT_STATEMENTS = iif(:AFFECT_STATEMENTS_CHANGED = 1, :AFFECT_STATEMENTS, AFFECT_STATEMENTS), "
    "AFFECTS_IMPACT = iif(:AFFECTS_IMPACT_CHANGED = 1, :AFFECTS_IMPACT, AFFECTS_IMPACT), "
    "AFFECTS_LIKELIHOOD = iif(:AFFECTS_LIKELIHOOD_CHANGED = 1, :AFFECTS_LIKELIHOOD, AFFECTS_LIKELIHOOD), "
    "ACTION_COMPONENT = iif(:ACTION_COMPONENT_CHANGED = 1, :ACTION_COMPONENT, ACTION_COMPONENT), "
    "ACTION_PRINCIPLE = iif(:ACTION_PRINCIPLE_CHANGED = 1, :ACTION_PRINCIPLE, ACTION_PRINCIPLE), "
    "ACTION_FOCUS = iif(:ACTION_FOCUS_CHANGED = 1, :ACTION_FOCUS, ACTION_FOCUS) "
    "where ACTION_ID = :ACTION_ID and STEP_ID = :ROOT_ID"};
const Sql kDeleteControlAction{"delete from VIEW_METHOD_CONTROL_ACTIONS where ACTION_ID = :ACTION_ID "
                               "and STEP_ID = :ROOT_ID"};
// Uses the same flags as the statement above: if only IS_EFFECTIVE changed, it takes :IS_EFFECTIVE
// and the other four columns are assigned their own stored values. The root is not tested here;
// kUpdateControlAction, which runs first, tests it.
const Sql kSetAssessment{
    "update VIEW_METHOD_CONTROL_ACTION_ASSE set "
    "IS_APPROPRIATELY_PLANNED = iif(:IS_APPROPRIATELY_PLANNED_CHANGED = 1, :IS_APPROPRIATELY_PLANNED, "
    "IS_APPROPRIATELY_PLANNED), "
    "IS_PERSON_SUITABLE = iif(:IS_PERSON_SUITABLE_CHANGED = 1, :IS_PERSON_SUITABLE, IS_PERSON_SUITABLE), "
    "IS_EMBEDDED = iif(:IS_EMBEDDED_CHANGED = 1, :IS_EMBEDDED, IS_EMBEDDED), "
    "IS_PERFORMED_IN_SERIES = iif(:IS_PERFORMED_IN_SERIES_CHANGED = 1, :IS_PERFORMED_IN_SERIES, "
    "IS_PERFORMED_IN_SERIES), "
    "IS_EFFECTIVE = iif(:IS_EFFECTIVE_CHANGED = 1, :IS_EFFECTIVE, IS_EFFECTIVE) "
    "where ACTION_ID = :ACTION_ID"};
// An activity added is assessed as the editor shows it.
const Sql kAddAssessment{"update VIEW_METHOD_CONTROL_ACTION_ASSE set IS_APPROPRIATELY_PLANNED = "
                         ":IS_APPROPRIATELY_PLANNED, IS_PERSON_SUITABLE = :IS_PERSON_SUITABLE, "
                         "IS_EMBEDDED = :IS_EMBEDDED, IS_PERFORMED_IN_SERIES = :IS_PERFORMED_IN_SERIES, "
                         "IS_EFFECTIVE = :IS_EFFECTIVE where ACTION_ID = :ACTION_ID"};
// The columns for which an update needs a _CHANGED flag: the first eleven are used by
// kUpdateControlAction, the last five by kSetAssessment. A column added to either statement must
// be added here too, or its flag parameter has no source.
const QStringList kControlColumns{
    "ACTION_CODE",        "ACTION_NAME",       "ACTION_DESCRIPTION",     "ACTION_CONTROL_COMPONENT",
    "ACTION_TYPE",        "AFFECT_STATEMENTS", "AFFECTS_IMPACT",         "AFFECTS_LIKELIHOOD",
    "ACTION_COMPONENT",   "ACTION_PRINCIPLE",  "ACTION_FOCUS",           "IS_APPROPRIATELY_PLANNED",
    "IS_PERSON_SUITABLE", "IS_EMBEDDED",       "IS_PERFORMED_IN_SERIES", "IS_EFFECTIVE"};
// Reads the links of all activities under the root at once; the master relation set in the data
// module narrows them to the current activity.
const Sql kRiskControlActions{
    "select RISK_ID, ACTION_ID from %links% where %root% = :ROOT_ID",
    BothModes({{"links", "VIEW_METHOD_RISK_CONTROL_ACTION"}}, {{"links", "VIEW_USER_RISK_CONTROL_ACTIONS"}})};
const Sql kTests{"select ACTION_ID, ITEM_ID from %tests% where %root% = :ROOT_ID",
                 BothModes({{"tests", "VIEW_METHOD_CA_CONTROL_TESTS"}}, {{"tests", "VIEW_USER_AD_CA_CONTROL_TESTS"}})};
// Takes codes and names only, since the IDs in a document are those of the database it was written
// from.
const Sql kFindControlFocus{"execute procedure FIND_OR_ADD_CONTROL_FOCUS(:COMPONENT_CODE, :COMPONENT_NAME, "
                            ":PRINCIPLE_CODE, :PRINCIPLE_NAME, :FOCUS_CODE, :FOCUS_NAME)"};

// Shared by the data set's key, New and the import, so that IDs from all three come from one
// sequence.
constexpr char kGenerator[] = "GEN_METHOD_CONTROL_ACTIONS_ID";

// An absent ID becomes a null value, not 0 or -1, because KeepBelow and the export test the levels
// with isNull().
Value Optional(const std::optional<qint64>& value)
{
    return value ? Value(*value) : Value();
}

std::optional<qint64> OptionalID(const Value& value)
{
    return value.isNull() ? std::optional<qint64>() : value.toInt64();
}

// Starting at false keeps a new row from holding null, a third state beside yes and no.
Field Flag(const char* name, const QString& label)
{
    return Field{name, label}.boolean().initially(false);
}

// Builds a hidden field computed from another set: the row's value in own is matched with key in
// source, and result is fetched. ACTION_FOCUS_CODE, for one, finds the FOCUS_ID equal to
// ACTION_FOCUS and gives its FOCUS_CODE. These fields are not written; the export reads them.
Field Shown(const char* name, const QString& label, int size, DataSet& source, const char* own, const char* key,
            const char* result)
{
    return Field{name, label, FieldType::String, size}.lookedUp(own, source, key, result).hidden();
}

/// The IDs of a document's list, "12,15"; an entry that is no number ends the import.
std::vector<qint64> IDList(const QString& text)
{
    std::vector<qint64> ids;
    // Empty entries are skipped, so "" gives no IDs and "12,,15" gives 12 and 15. An entry of
    // blanks alone is not empty to split(); it is trimmed to nothing afterwards and ends the
    // import.
    for (const QString& entry : text.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = entry.trimmed().toLongLong(&ok);
        if (!ok)
            throw Error(TAuditStructControlActions::tr("\"%1\" is not an ID").arg(entry));
        ids.push_back(id);
    }
    return ids;
}

class TAuditStructControlActionsEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructControlActionsEdit)

public:
    explicit TAuditStructControlActionsEdit(TAuditStructControlActions& list)
        : TReferenceListEditor(
              list, {.Caption = tr("Control activities"), .Icon = "shield", .HelpContext = 302213, .Size = {150, 42}}),
          DM(list.Data())
    {
    }

protected:
    Layout Content() override
    {
        Group assessment(tr("Assessment"));
        for (const QString& field : TAuditStructControlActionsDM::AssessmentFields())
            assessment.add(Input(field));
        // A risk or a paper is chosen by its code or by its name.
        const auto links = [](const char* name, DataSet& rows, const char* code, const char* link, DataSet& source,
                              const char* sourceCode, const char* sourceName) {
            // Both columns are bound to the link's ID field. The first merely bears the code's
            // name and shows the code through the lookup, so choosing in either column sets the
            // same ID and the two cannot disagree.
            return Grid{name, rows}
                .columns({GridColumn{link}
                              .named(code)
                              .title(tr("Code"))
                              .lookup(source, link, sourceCode, {sourceCode, sourceName})
                              .width(90),
                          GridColumn{link}.stretch()})
                .newItemRow()
                .navigator();
        };
        // The Details page takes its inputs from ControlActions, and the other two pages show the
        // link sets that have it as master, so moving in the activities' grid changes all three.
        return Splitter{
            Grid{"dgControlActions", DM.ControlActions}
                // The marks' titles stand on two lines, so that the activity's name reads whole beside them.
                .columns({GridColumn{"ACTION_CODE"}.width(60), GridColumn{"ACTION_NAME"}.stretch(),
                          GridColumn{"ACTION_TYPE"}.width(150), GridColumn{"ACTION_CONTROL_COMPONENT"}.width(170),
                          GridColumn{"AFFECT_STATEMENTS"}.width(90), GridColumn{"AFFECTS_IMPACT"}.width(90),
                          GridColumn{"AFFECTS_LIKELIHOOD"}.width(90), GridColumn{"ACTION_DESCRIPTION"}.hidden(),
                          GridColumn{"ACTION_COMPONENT"}.hidden(), GridColumn{"ACTION_PRINCIPLE"}.hidden(),
                          GridColumn{"ACTION_FOCUS"}.hidden()})
                .newItemRow()
                .multiSelect()
                .searchPanel()
                .navigator(),
            Tabs{
                Page{tr("Details"),
                     Across{
                         Group(tr("Description"), Input{"ACTION_DESCRIPTION"}.memo().noCaption()).stretch(2),
                         Group(tr("Classification"), "ACTION_COMPONENT", "ACTION_PRINCIPLE", "ACTION_FOCUS").stretch(2),
                         assessment.stretch(1)}}
                    .of(DM.ControlActions)
                    .icon("properties"),
                Page{tr("Risks"), links("dgRiskControlActions", DM.RiskControlActions, "RISK_CODE", "RISK_ID", DM.Risks,
                                        "RISK_CODE", "RISK_NAME")}
                    .icon("risk"),
                Page{tr("Tests"),
                     links("dgTests", DM.Tests, "ITEM_CODE", "ITEM_ID", DM.WorkingPapers, "ITEM_SHIF", "ITEM_NAME")}
                    .icon("checklist")}}
            .vertical();
    }

private:
    TAuditStructControlActionsDM& DM;
};

} // namespace

const QStringList& TAuditStructControlActionsDM::AssessmentFields()
{
    // The order is a contract. The labels in the constructor, TControlAction::Assessment in New
    // and the values gathered by the import are matched to these names by position: index 2 is
    // IS_EMBEDDED, labelled "Implemented". Reordering one place alone would store answers under
    // the wrong question.
    static const QStringList fields{"IS_APPROPRIATELY_PLANNED", "IS_PERSON_SUITABLE", "IS_EMBEDDED",
                                    "IS_PERFORMED_IN_SERIES", "IS_EFFECTIVE"};
    return fields;
}

TAuditStructControlActionsDM::TAuditStructControlActionsDM(TMethodStore& store) : TReferenceListDM(store)
{
    // The sets to choose from are defined before the activities, whose lookup fields refer to
    // them. These three statements have no modes and are passed as they are, while the risks and
    // papers go through store.Text.
    Components.define({.select = kComponents}, {Field{"COMPONENT_ID", tr("ID")}, Field{"COMPONENT_CODE", tr("Code")},
                                                Field{"COMPONENT_NAME", tr("Name")}});
    Principles.define({.select = kPrinciples},
                      {Field{"PRINCIPLE_ID", tr("ID")}, Field{"CONTROL_ID", tr("Component ID")},
                       Field{"PRINCIPLE_CODE", tr("Code")}, Field{"PRINCIPLE_NAME", tr("Name")}});
    Focusses.define({.select = kFocusses}, {Field{"FOCUS_ID", tr("ID")}, Field{"PRINCIPLE_ID", tr("Principle ID")},
                                            Field{"FOCUS_CODE", tr("Code")}, Field{"FOCUS_NAME", tr("Name")}});
    Risks.define({.select = store.Text(kRisksToLink)},
                 {Field{"RISK_ID", tr("ID")}, Field{"RISK_CODE", tr("Code")}, Field{"RISK_NAME", tr("Risk")}});
    WorkingPapers.define({.select = store.Text(kWorkingPapers)},
                         {Field{"ITEM_ID", tr("ID")}, Field{"ITEM_SHIF", tr("Code")}, Field{"ITEM_NAME", tr("Name")}});
    for (DataSet* list : {&Components, &Principles, &Focusses, &Risks, &WorkingPapers})
        list->setReadOnly(true);

    // In the order of AssessmentFields(), with which the loop below pairs them by index.
    const QStringList assessment{tr("Appropriately planned"), tr("Is person suitable"), tr("Implemented"),
                                 tr("Performed in series"), tr("Effective")};
    std::vector<Field> fields{
        Field{"ACTION_ID", tr("ID")}.readOnly().hidden(),
        Field{"ACTION_CODE", tr("Code")},
        Field{"ACTION_NAME", tr("Control activity")}.required(),
        Field{"ACTION_TYPE", tr("Activity type")}.choices(PickList<TControlType>(plsNumbered)).initially(0),
        Field{"ACTION_CONTROL_COMPONENT", tr("Control component")}
            .choices(PickList<TControlComponent>(plsNumbered))
            .initially(0),
        Flag("AFFECT_STATEMENTS", tr("Affects statements")),
        Flag("AFFECTS_IMPACT", tr("Affects Impact")),
        Flag("AFFECTS_LIKELIHOOD", tr("Affects Likelihood")),
        Field{"ACTION_DESCRIPTION", tr("Description")},
        Field{"ACTION_COMPONENT", tr("Component")}.lookup(Components, "COMPONENT_ID", "COMPONENT_NAME"),
        Field{"ACTION_PRINCIPLE", tr("Principle")}.lookup(Principles, "PRINCIPLE_ID", "PRINCIPLE_NAME"),
        Field{"ACTION_FOCUS", tr("Focus")}.lookup(Focusses, "FOCUS_ID", "FOCUS_NAME"),
        Shown("ACTION_COMPONENT_CODE", tr("Component Code"), 20, Components, "ACTION_COMPONENT", "COMPONENT_ID",
              "COMPONENT_CODE"),
        Shown("ACTION_COMPONENT_NAME", tr("Component Name"), 150, Components, "ACTION_COMPONENT", "COMPONENT_ID",
              "COMPONENT_NAME"),
        Shown("ACTION_PRINCIPLE_CODE", tr("Principle Code"), 20, Principles, "ACTION_PRINCIPLE", "PRINCIPLE_ID",
              "PRINCIPLE_CODE"),
        Shown("ACTION_PRINCIPLE_NAME", tr("Principle Name"), 150, Principles, "ACTION_PRINCIPLE", "PRINCIPLE_ID",
              "PRINCIPLE_NAME"),
        Shown("ACTION_FOCUS_CODE", tr("Focus Code"), 20, Focusses, "ACTION_FOCUS", "FOCUS_ID", "FOCUS_CODE"),
        Shown("ACTION_FOCUS_NAME", tr("Focus Name"), 255, Focusses, "ACTION_FOCUS", "FOCUS_ID", "FOCUS_NAME")};
    for (qsizetype i = 0; i < assessment.size(); ++i)
        fields.push_back(Field{AssessmentFields()[i], assessment[i]}.initially(false).hidden());
    // A callback takes the place of insert, update and remove statements because one row is spread
    // over two views.
    ControlActions.define({.select = store.Text(kControlActions),
                           .key = {"ACTION_ID", kGenerator},
                           .write = [this](const Change& change) { WriteControlAction(change); },
                           .cached = true},
                          std::move(fields));
    // Both calls need the fields of ControlActions, so they come after its definition. The focus
    // hangs on the principle, not on the component.
    KeepBelow("ACTION_COMPONENT", "ACTION_PRINCIPLE", Principles, "PRINCIPLE_ID", "CONTROL_ID");
    KeepBelow("ACTION_PRINCIPLE", "ACTION_FOCUS", Focusses, "FOCUS_ID", "PRINCIPLE_ID");

    RiskControlActions.define(
        OwnTable(kRiskControlActions, "VIEW_METHOD_RISK_CONTROL_ACTION", "RISK_ID;ACTION_ID", nullptr,
                 "VIEW_USER_RISK_CONTROL_ACTIONS"),
        {Field{"ACTION_ID", tr("Control activity")}.hidden(),
         Field{"RISK_CODE", tr("Code"), FieldType::String, 20}.lookedUp("RISK_ID", Risks, "RISK_ID", "RISK_CODE"),
         Field{"RISK_ID", tr("Risk")}.required().lookup(Risks, "RISK_ID", "RISK_NAME", {"RISK_CODE", "RISK_NAME"})});
    // Besides limiting the rows shown, this supplies the ACTION_ID of a new link: AddRisk and
    // AddTest append only the other half of the pair.
    RiskControlActions.setMaster(&ControlActions, "ACTION_ID");
    Tests.define(
        OwnTable(kTests, "VIEW_METHOD_CA_CONTROL_TESTS", "ACTION_ID;ITEM_ID", nullptr, "VIEW_USER_AD_CA_CONTROL_TESTS"),
        {Field{"ACTION_ID", tr("Control activity")}.hidden(),
         Field{"ITEM_CODE", tr("Code"), FieldType::String, 20}.lookedUp("ITEM_ID", WorkingPapers, "ITEM_ID",
                                                                        "ITEM_SHIF"),
         Field{"ITEM_ID", tr("Working paper")}.required().lookup(WorkingPapers, "ITEM_ID", "ITEM_NAME",
                                                                 {"ITEM_SHIF", "ITEM_NAME"})});
    Tests.setMaster(&ControlActions, "ACTION_ID");

    // An engagement's control activities are kept by the engagement's own windows.
    for (DataSet* own : {&ControlActions, &RiskControlActions, &Tests})
        own->setReadOnly(IsAudit());
}

// Keeps the value of field an entry of lower whose lowerUpper equals the row's upperField. Three
// measures work together: a filter on what is offered, a check of each value entered, and the
// clearing of a value that no longer fits when the level above changes.
void TAuditStructControlActionsDM::KeepBelow(const char* upperField, const char* field, DataSet& lower,
                                             const char* lowerKey, const char* lowerUpper)
{
    // Null fits under anything, and so does an ID that lower does not hold, such as one added to
    // the database since lower was read. Hence findAnywhere must look past the filter set below:
    // an entry merely filtered out would otherwise count as unknown and pass. With component 3
    // chosen, a principle whose CONTROL_ID is 3 belongs and one whose CONTROL_ID is 4 does not.
    const auto belongs = [=, this, &lower](const Value& value) {
        const Row found = value.isNull() ? Row() : lower.findAnywhere(lowerKey, value);
        return !found || found[lowerUpper] == ControlActions[upperField];
    };
    // What is offered is what belongs to the level above.
    const auto offerBelow = [=, this, &lower] {
        // The value is copied into the filter, so the filter does not follow the row by itself and
        // must be set anew on every move or change. With nothing chosen above, it rejects every
        // entry.
        const Value upper = ControlActions.isOpen() ? ControlActions[upperField] : Value();
        lower.setFilter([=](const Row& entry) { return !upper.isNull() && entry[lowerUpper] == upper; });
    };
    ControlActions.afterOpen.add(offerBelow);
    ControlActions.afterScroll.add(offerBelow);
    // The filter only limits what is offered; this check stops a value that arrives by another
    // way.
    ControlActions.field(field).onValidate([=](const Value& value) {
        if (!belongs(value))
            throw ValidationError(tr("The entry belongs to another classification above it."), {field});
    });
    // Runs with the new upper value already in the row. If the component goes from 3 to 4 while
    // the principle lies under 3, the principle is emptied; one unknown to lower is kept.
    ControlActions.onChange(upperField, [=, this] {
        offerBelow();
        if (!belongs(ControlActions[field]))
            ControlActions.set(field, Value());
    });
}

void TAuditStructControlActionsDM::WriteControlAction(const Change& change)
{
    // Only the update statements have _CHANGED parameters; insert and delete use the plain record.
    // Scoped has to add :ROOT_ID, which is no field of the row.
    const Params params = Store.Scoped(change.kind == ChangeKind::Update ? WithChangedFlags(change.row, kControlColumns)
                                                                         : change.row.record());
    switch (change.kind) {
    case ChangeKind::Insert:
        // The activity goes first: kAddAssessment is itself an update and finds its row by
        // ACTION_ID, so that row must be there once the activity is stored.
        Store.Work().execute(kInsertControlAction, params);
        Store.Work().execute(kAddAssessment, params);
        break;
    case ChangeKind::Update:
        // An activity that a colleague deleted meanwhile is not said to be saved.
        Store.Work().executeOnRow(kUpdateControlAction, params);
        // Needs no row check of its own, as the statement before it has already insisted on the
        // activity.
        Store.Work().execute(kSetAssessment, params);
        break;
    case ChangeKind::Delete:
        Store.Work().execute(kDeleteControlAction, params);
        break;
    case ChangeKind::None:
        break;
    }
}

qint64 TAuditStructControlActions::New(const TControlAction& action, qint64 id)
{
    if (id < 0)
        id = Store().NextID(kGenerator);
    // An empty code or description is stored as null, not as an empty string. An unset
    // classification level becomes null through Optional.
    Record values{{"ACTION_ID", id},
                  {"ACTION_NAME", action.Name},
                  {"ACTION_CONTROL_COMPONENT", action.ControlComponent},
                  {"ACTION_TYPE", action.ActionType},
                  {"AFFECT_STATEMENTS", action.AffectsStatements},
                  {"AFFECTS_LIKELIHOOD", action.AffectsLikelihood},
                  {"AFFECTS_IMPACT", action.AffectsImpact},
                  {"ACTION_DESCRIPTION", action.Description.isEmpty() ? Value() : Value(action.Description)},
                  {"ACTION_CODE", action.Code.isEmpty() ? Value() : Value(action.Code)},
                  {"ACTION_COMPONENT", Optional(action.Component)},
                  {"ACTION_PRINCIPLE", Optional(action.Principle)},
                  {"ACTION_FOCUS", Optional(action.Focus)}};
    for (size_t i = 0; i < action.Assessment.size(); ++i)
        values.set(TAuditStructControlActionsDM::AssessmentFields()[qsizetype(i)], action.Assessment[i]);
    // AddRisk and AddTest rely on the appended activity being the current one, so they must follow
    // New before anything moves the set.
    Data().ControlActions.append(values);
    return id;
}

void TAuditStructControlActions::AddRisk(qint64 riskID)
{
    DataSet& links = Data().RiskControlActions;
    // The search covers the links of the current activity, so a risk named twice, as in "12,12",
    // is linked once, while other activities may link it as well.
    if (!links.find("RISK_ID", riskID))
        links.append({{"RISK_ID", riskID}});
}

void TAuditStructControlActions::AddTest(qint64 itemID)
{
    DataSet& tests = Data().Tests;
    if (!tests.find("ITEM_ID", itemID))
        tests.append({{"ITEM_ID", itemID}});
}

void TAuditStructControlActions::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    TAuditStructControlActionsDM& data = Data();
    // Posts a row still being edited, so that the document holds what the user sees.
    data.DatasetList.Post();
    const TXMLBRMPControlActions elements = GetControlActions(document);
    // Goes through allRows() and compares ACTION_ID itself, because the set otherwise shows only
    // the current activity's links and the loop below does not move that activity. From the links
    // 5-12, 5-15 and 6-12, activity 5 gets "12,15" and 6 gets "12"; one without links gets "",
    // which IDList reads back as none.
    const auto joined = [](const DataSet& links, const Value& action, const char* field) {
        QStringList ids;
        for (const Row& link : links.allRows())
            if (link["ACTION_ID"] == action)
                ids << link[field].toString();
        return ids.join(',');
    };
    for (const Row& action : data.ControlActions.rows()) {
        const TXMLBRMPControlAction element = elements.Add();
        const Value id = action["ACTION_ID"];
        element.ID = id.toInt64();
        element.Name = action.text("ACTION_NAME");
        // A stored null is written as 0, and a null flag below as false, so the document has a
        // value for each.
        element.ControlComponent = qint16(action["ACTION_CONTROL_COMPONENT"].orElse(0).toInt());
        element.ActionType = qint16(action["ACTION_TYPE"].orElse(0).toInt());
        element.AffectsStatements = action["AFFECT_STATEMENTS"].orElse(false).toBool();
        element.AffectsLikelihood = action["AFFECTS_LIKELIHOOD"].orElse(false).toBool();
        element.AffectsImpact = action["AFFECTS_IMPACT"].orElse(false).toBool();
        element.Description = action["ACTION_DESCRIPTION"].toString();
        element.Code = action["ACTION_CODE"].toString();
        // Each level is named only under the one above it.
        const bool component = !action["ACTION_COMPONENT"].isNull();
        // If the component is null, a stored principle and focus are left out as well: both flags
        // turn false, their IDs become -1 and their texts empty.
        const bool principle = component && !action["ACTION_PRINCIPLE"].isNull();
        const bool focus = principle && !action["ACTION_FOCUS"].isNull();
        // The import does not read these IDs back; it finds the classification by the codes and
        // names.
        element.Component = component ? action["ACTION_COMPONENT"].toInt64() : -1;
        element.ComponentCode = component ? action["ACTION_COMPONENT_CODE"].toString() : QString();
        element.ComponentName = component ? action["ACTION_COMPONENT_NAME"].toString() : QString();
        element.Principle = principle ? action["ACTION_PRINCIPLE"].toInt64() : -1;
        element.PrincipleCode = principle ? action["ACTION_PRINCIPLE_CODE"].toString() : QString();
        element.PrincipleName = principle ? action["ACTION_PRINCIPLE_NAME"].toString() : QString();
        element.Focus = focus ? action["ACTION_FOCUS"].toInt64() : -1;
        element.FocusCode = focus ? action["ACTION_FOCUS_CODE"].toString() : QString();
        element.FocusName = focus ? action["ACTION_FOCUS_NAME"].toString() : QString();
        element.RiskIDs = joined(data.RiskControlActions, id, "RISK_ID");
        element.TestIDs = joined(data.Tests, id, "ITEM_ID");
        const TXMLBRMPControlActionAssessment answers = element.Assessment();
        answers.IsAppropriatelyPlanned = action["IS_APPROPRIATELY_PLANNED"].orElse(false).toBool();
        answers.IsPersonSuitable = action["IS_PERSON_SUITABLE"].orElse(false).toBool();
        answers.IsEmbedded = action["IS_EMBEDDED"].orElse(false).toBool();
        answers.IsPerformedInSeries = action["IS_PERFORMED_IN_SERIES"].orElse(false).toBool();
        answers.IsEffective = action["IS_EFFECTIVE"].orElse(false).toBool();
    }
}

void TAuditStructControlActions::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    // Returns before loading anything, since an engagement's activities are read-only and nothing
    // could be appended.
    if (IsAudit())
        return;
    Load();
    TAuditStructControlActionsDM& data = Data();
    const TXMLBRMPControlActions elements = GetControlActions(document);
    bool classified = false;
    for (const TXMLBRMPControlAction& element : elements.All()) {
        const TXMLBRMPControlActionAssessment answers = element.Assessment();
        // The answers must stand in the order of AssessmentFields(). The classification is left
        // unset here and filled below only if the document names one.
        TControlAction action{.Name = element.Name(),
                              .ControlComponent = element.ControlComponent(),
                              .ActionType = element.ActionType(),
                              .AffectsStatements = element.AffectsStatements(),
                              .AffectsLikelihood = element.AffectsLikelihood(),
                              .AffectsImpact = element.AffectsImpact(),
                              .Description = element.Description(),
                              .Code = element.Code(),
                              .Assessment = {answers.IsAppropriatelyPlanned(), answers.IsPersonSuitable(),
                                             answers.IsEmbedded(), answers.IsPerformedInSeries(),
                                             answers.IsEffective()}};
        // The component decides: with neither its code nor its name, the activity stays
        // unclassified even if a principle or focus is given.
        if (!element.ComponentCode().isEmpty() || !element.ComponentName().isEmpty()) {
            const std::optional<Record> found =
                Store().Row(kFindControlFocus, {{"COMPONENT_CODE", element.ComponentCode()},
                                                {"COMPONENT_NAME", element.ComponentName()},
                                                {"PRINCIPLE_CODE", element.PrincipleCode()},
                                                {"PRINCIPLE_NAME", element.PrincipleName()},
                                                {"FOCUS_CODE", element.FocusCode()},
                                                {"FOCUS_NAME", element.FocusName()}});
            if (found) {
                action.Component = OptionalID((*found)["COMPONENT_ID"]);
                action.Principle = OptionalID((*found)["PRINCIPLE_ID"]);
                action.Focus = OptionalID((*found)["FOCUS_ID"]);
            }
            classified = true;
        }
        // Both lists are parsed before New, so an entry that is no number stops the import before
        // this activity is appended rather than between it and its links.
        const std::vector<qint64> risks = IDList(element.RiskIDs());
        const std::vector<qint64> tests = IDList(element.TestIDs());
        New(action, ImportedID(element.ID(), nullptr, import, kGenerator));
        // Only what the same package brought can be linked.
        for (const qint64 risk : risks)
            if (import.NomIDs.Risks.contains(risk))
                AddRisk(import.NomIDs.Risks.value(risk));
        // The maps lead from the document's IDs to the new ones, so risks and papers must be
        // imported before the activities. If "12,15" is read and only 12 is in the map, as 40, the
        // activity is linked to 40 and 15 is passed over without an error.
        for (const qint64 test : tests)
            if (import.NomIDs.Items.contains(test))
                AddTest(import.NomIDs.Items.value(test));
    }
    // The procedure may have added entries that the sets, read earlier by Load(), do not hold;
    // without a refresh the new IDs would find no code or name. A document without classifications
    // is spared the three queries.
    if (classified) {
        data.Components.refresh();
        data.Principles.refresh();
        data.Focusses.refresh();
    }
    // The list is marked as changed once, after all activities, and not at all for a document
    // without any.
    if (elements.Count() > 0)
        DoChange();
}

std::unique_ptr<TVelTemplateBaseForm> TAuditStructControlActions::CreateEditor()
{
    // The form edits this list's own data sets, so it shows imported activities that are not yet
    // saved as well.
    return std::make_unique<TInstance<TAuditStructControlActionsEdit>>(*this);
}

} // namespace quenley
