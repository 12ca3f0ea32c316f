/*
 * Edits activation rules on a tabbed page and writes back what changed. For each object shown, two
 * snapshots are held: the rule as last read or written, and the rule as edited. Showing an object
 * copies its edited snapshot into shared tables that the grids and inputs are bound to; leaving
 * it, asking for changes or saving copies the tables back into the snapshot. Saving then compares
 * the two snapshots and runs stored procedures for the differences. The tables hold one object at
 * a time, so they must be captured before another object is shown.
 */
#include "methodology/structure/activation/activator_frame.h"

#include "platform/grid/grid.h"
#include "platform/system/error.h"
#include "platform/widgets/help_context.h"
#include "ui/resources/audit_resources.h"

#include <map>
#include <set>

namespace quenley {
namespace {

// Each name serves as a field of the Rule table, a key of TRuleState::Rule, a column of the stored
// rule and a parameter of kRuleCall, so a change here must be made in the statement too. The
// captions in the TActivatorDM constructor follow the same order.
const char* const kRuleFlags[]{"ACTIVE_IN_PROJECT",
                               "ACTIVE_IN_AUDIT",
                               "ACTIVATED_ON_TEST",
                               "ACTIVATED_ON_SP",
                               "ACTIVATED_ON_RISK",
                               "ACTIVATED_ON_AUDIT_TYPE",
                               "ON_AUDIT_TYPE_DEFAULT_VISIBLE",
                               "ON_AUDIT_TYPE_DEFAULT_ACTIVE",
                               "ACTIVATED_ON_SECTOR_TYPE",
                               "ON_SECTOR_TYPE_DEFAULT_VISIBLE",
                               "ON_SECTOR_TYPE_DEFAULT_ACTIVE"};
// Binary 11111: one bit for each of the five choices, 0 to 4, that the ACTIVE_IN_ORDER_TYPE field
// offers in its flags editor. It is the value of an object that has no rule yet.
constexpr int kAllAuditTypes = 31;

// The column aliases are the same as in kSectors, which lets one loop in the TActivatorDM
// constructor fill both tables.
const Sql kAuditTypes{
    "select TYPE_ID as ID, TYPE_CODE as CODE, TYPE_NAME as NAME, TYPE_DESCRIPTION as DESCRIPTION"
    " from &view where %root% = :ROOT_ID order by TYPE_CODE, TYPE_NAME",
    BothModes({{"view", "VIEW_AUDIT_METHOD_AUDIT_TYPE"}}, {{"view", "VIEW_AS_AUDIT_METHOD_AUDIT_TYPE"}})};
const Sql kSectors{
    "select SECTOR_ID as ID, SECTOR_CODE as CODE, SECTOR_NAME as NAME, SECTOR_DESCRIPTION as DESCRIPTION"
    " from &view where %root% = :ROOT_ID order by SECTOR_CODE, SECTOR_NAME",
    BothModes({{"view", "VIEW_AUDIT_METHOD_SECTOR_TYPE"}}, {{"view", "VIEW_AS_AUDIT_METHOD_SECT_TYPE"}})};
// Has four variants, two tables in each of two modes, so it must be run through
// TActivatorDM::Variant, which works out the index. The same goes for the other statements built
// with combine.
const Sql kStatementLines{
    "select ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME from %tm%&table where %root% = :ROOT_ID"
    " order by ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_ID",
    combine(BothModes(), {{{"table", "AUDIT_ACCOUNT_ITEMS"}}, {{"table", "AUDIT_ACCOUNT_ISITEMS"}}})};
const Sql kAssertions{"select ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME from %tm%AUDIT_RISK_ASSERTIONS"
                      " where %root% = :ROOT_ID order by ASSERTION_CODE, ASSERTION_ID",
                      BothModes()};

// Write supplies every parameter except ROOT_ID, which is left to the store. Adding and updating
// take the same parameters, so only the procedure name differs between kAddRule and kUpdateRule.
constexpr char kRuleCall[] =
    "execute procedure &proc(:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ACTIVE_IN_PROJECT, :ACTIVE_IN_AUDIT,"
    " :ACTIVE_IN_ORDER_TYPE, :ACTIVATED_ON_TEST, :ACTIVATED_ON_SP, :ACTIVATED_ON_RISK,"
    " :ACTIVATED_ON_AUDIT_TYPE, :ON_AUDIT_TYPE_DEFAULT_VISIBLE, :ON_AUDIT_TYPE_DEFAULT_ACTIVE,"
    " :ACTIVATED_ON_SECTOR_TYPE, :ON_SECTOR_TYPE_DEFAULT_VISIBLE, :ON_SECTOR_TYPE_DEFAULT_ACTIVE)";
const Sql kAddRule{kRuleCall,
                   BothModes({{"proc", "ADD_AUDIT_ACTIVATOR_OBJECTS"}}, {{"proc", "ADD_AS_AUDIT_ACT_OBJECTS"}})};
const Sql kUpdateRule{
    kRuleCall, BothModes({{"proc", "UPDATE_AUDIT_ACTIVATOR_OBJECTS"}}, {{"proc", "UPDATE_AS_AUDIT_ACT_OBJECTS"}})};
// Sets one audit type (table 0) or one sector (table 1) of an object's rule. There is no separate
// call for removal: a choice that was disabled is sent with OPTION_AVAILABLE false.
const Sql kSetChoice{"execute procedure UPDATE_%as%AUDIT_ACT_OBJ_&table(:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ID,"
                     " :SET_VISIBLE, :SET_ACTIVE, :OPTION_AVAILABLE)",
                     combine(BothModes(), {{{"table", "ENG_TYP"}}, {{"table", "SECTORS"}}})};
// Sets the two flags of a whole statement line; those of a single assertion on that line go
// through kAssertionCall. Table 0 is the financial position, table 1 the income statement.
const Sql kSetLine{"execute procedure UPDATE_%as%AUDIT_ACT_&table(:ID, :ROOT_ID, :OBJECT_ID, :OBJECT_TYPE,"
                   " :IS_MATERIAL, :IS_RISK_SIGNIFICANT)",
                   combine(BothModes(), {{{"table", "SFPITEMS"}}, {{"table", "ISITEMS"}}})};
constexpr char kAssertionCall[] = "execute procedure &proc(:ID, :OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ASSERTION_ID,"
                                  " :IS_MATERIAL, :IS_RISK_SIGNIFICANT)";
// The procedure names are spelled out because they follow no common pattern: in the second mode
// this one ends in _AT, while that of the income statement ends in _ATS.
const Sql kSetPositionAssertion{kAssertionCall, BothModes({{"proc", "UPDATE_AUDIT_ACT_SFPITEMS_ATS"}},
                                                          {{"proc", "UPDATE_AS_AUDIT_ACT_SFPITEMS_AT"}})};
const Sql kSetIncomeAssertion{kAssertionCall, BothModes({{"proc", "UPDATE_AUDIT_ACT_ISITEMS_ATS"}},
                                                        {{"proc", "UPDATE_AS_AUDIT_ACT_ISITEMS_ATS"}})};
// Needs no variants, because Write runs it only in an engagement.
const Sql kEvaluate{"execute procedure UPDATE_AUDIT_OBJECT_ACTIVATION(:OBJECT_ID, :OBJECT_TYPE, :AUDIT_ID)"};

// The flags of an audit type or sector that is enabled. Being enabled is not a member: it is
// expressed by the entry's presence in the map.
struct TChoiceState
{
    bool Visible = false;
    bool Active = false;

    bool operator==(const TChoiceState&) const = default;
};

struct TFlags
{
    bool Material = false;
    bool Risk = false;

    bool operator==(const TFlags&) const = default;
};

// The flags of one statement line: those of the line as a whole, and those of single assertions by
// assertion ID. The two are independent, so an assertion can be marked on a line that is not.
struct TLineState
{
    TFlags Line;
    std::map<qint64, TFlags> Assertions;

    bool operator==(const TLineState&) const = default;
};

/// What an object's rule says, in the shape in which the page shows it. A type or a sector is listed only when it is
/// enabled.
struct TRuleState
{
    // Whether the database already holds a rule for the object. It decides between kUpdateRule and
    // kAddRule, and an object without a stored rule is written even if nothing was edited.
    bool Stored = false;
    // Holds ACTIVE_IN_ORDER_TYPE as an integer and the kRuleFlags as booleans. ReadState and
    // Capture convert to the same types, so that an untouched rule compares equal.
    Record Rule;
    std::map<qint64, TChoiceState> Types;
    std::map<qint64, TChoiceState> Sectors;
    // By line ID. Index 0 is the statement of financial position, index 1 the income statement, as
    // in TActivatorDM::Lines and in the table argument of Variant.
    std::map<qint64, TLineState> Lines[2];

    bool operator==(const TRuleState&) const = default;
};

// Sorts the flat rows of a stored rule into the maps of TRuleState. Without a stored rule the
// result has Stored false and the default values.
TRuleState ReadState(const TAuditStructActivator& activator)
{
    const TStoredRule stored = activator.Read();
    TRuleState state;
    state.Stored = stored.Rule.has_value();
    state.Rule.set("ACTIVE_IN_ORDER_TYPE",
                   stored.Rule ? (*stored.Rule)["ACTIVE_IN_ORDER_TYPE"].toInt() : kAllAuditTypes);
    for (const char* flag : kRuleFlags) {
        // Without a stored rule, ACTIVE_IN_PROJECT and ACTIVE_IN_AUDIT start as true. The other
        // flags begin with ACTIVATED_ON_ or ON_ and start as false.
        const bool byDefault = QByteArray(flag).startsWith("ACTIVE_IN_");
        state.Rule.set(flag, stored.Rule ? (*stored.Rule)[flag].toBool() : byDefault);
    }
    for (const TStoredRule::TRow& row : stored.Rows) {
        switch (row.Kind) {
        case TStoredRule::AuditType:
            state.Types[row.ID] = {row.Flag1, row.Flag2};
            break;
        case TStoredRule::Sector:
            state.Sectors[row.ID] = {row.Flag1, row.Flag2};
            break;
        case TStoredRule::PositionLine:
        case TStoredRule::IncomeLine: {
            TLineState& line = state.Lines[row.Kind == TStoredRule::IncomeLine][row.ID];
            (row.AssertionID < 0 ? line.Line : line.Assertions[row.AssertionID]) = {row.Flag1, row.Flag2};
            break;
        }
        }
    }
    return state;
}

// Names the field and grid column of an assertion, for example IM_7 for ID 7. The cell style in
// BuildLayout recognises these columns by the prefixes IM_ and RS_, so a prefix must be changed in
// both places.
QString MaterialField(qint64 assertionID)
{
    return "IM_" + QString::number(assertionID);
}

QString RiskField(qint64 assertionID)
{
    return "RS_" + QString::number(assertionID);
}

} // namespace

/// The lists that rules refer to, the page's tables, and the edits of every object that was shown.
class TActivatorDM
{
    // Uses the frame's translation context, so the texts of both classes are looked up under one
    // name.
    Q_DECLARE_TR_FUNCTIONS(TAuditMethodFrameActivator)

public:
    struct TAssertion
    {
        qint64 ID;
        QString Code;
        QString Name;
    };

    struct TObject
    {
        // The rule as last read from or written to the database, against which Save looks for
        // differences.
        TRuleState Loaded;
        // The rule as the page last showed it. While the object is the current one, newer edits
        // may still be only in the tables, until the next Capture.
        TRuleState Edited;
    };

    // Reads the lists once and builds the tables from them. Later only values change, never the
    // set of rows in the choice and line tables.
    explicit TActivatorDM(TMethodStore& store) : Store(store)
    {
        std::vector<Field> rule{Field{"ACTIVE_IN_ORDER_TYPE", tr("Active in audit types"), FieldType::Integer}.choices(
            {{0, tr("Initial")},
             {1, tr("Subsequent")},
             {2, tr("Intermediate")},
             {3, tr("Follow-up")},
             {4, tr("Other")}})};
        // Matched to kRuleFlags by position: captions[5] belongs to ACTIVATED_ON_AUDIT_TYPE. A
        // flag added to one list needs an entry at the same place in the other.
        const QStringList captions{tr("Project"),
                                   tr("Audit"),
                                   tr("Test of controls"),
                                   tr("Substantive procedure"),
                                   tr("Risk identifying"),
                                   tr("Activate on selected type of audit"),
                                   tr("Visible"),
                                   tr("Active"),
                                   tr("Activated on selected sector of economy"),
                                   tr("Visible"),
                                   tr("Active")};
        for (int flag = 0; flag < int(std::size(kRuleFlags)); ++flag)
            rule.push_back(Field{kRuleFlags[flag], captions[flag], FieldType::Boolean});
        Rule.createTable(std::move(rule));

        // Must come before the line tables are created, because each assertion adds two fields to
        // them.
        for (const Query& row : Store.Select(kAssertions))
            Assertions.push_back(
                {row["ASSERTION_ID"].toInt64(), row["ASSERTION_CODE"].toString(), row["ASSERTION_NAME"].toString()});
        for (auto [choices, sql] : {std::pair{&AuditTypes, &kAuditTypes}, {&Sectors, &kSectors}}) {
            choices->createTable({Field{"ID", FieldType::BigInt}.hidden(),
                                  Field{"OPTION_AVAILABLE", tr("[ ]"), FieldType::Boolean},
                                  Field{"CODE", tr("Code"), FieldType::String}.readOnly(),
                                  Field{"NAME", tr("Name"), FieldType::String, 60}.readOnly(),
                                  Field{"DESCRIPTION", tr("Description"), FieldType::Memo}.readOnly(),
                                  Field{"SET_VISIBLE", tr("Visible"), FieldType::Boolean},
                                  Field{"SET_ACTIVE", tr("Active"), FieldType::Boolean}});
            const DataSet::Batch batch(*choices);
            for (const Query& row : Store.Select(*sql))
                choices->load({{"ID", row["ID"]},
                               {"OPTION_AVAILABLE", false},
                               {"CODE", row["CODE"]},
                               {"NAME", row["NAME"]},
                               {"DESCRIPTION", row["DESCRIPTION"]},
                               {"SET_VISIBLE", false},
                               {"SET_ACTIVE", false}});
        }
        for (int statement = 0; statement < 2; ++statement) {
            DataSet& lines = Lines[statement];
            std::vector<Field> fields{Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                                      Field{"ITEM_NO", tr("№"), FieldType::Integer}.readOnly().hidden(),
                                      Field{"ITEM_SHIF", tr("Code"), FieldType::String}.readOnly(),
                                      Field{"ITEM_NAME", tr("Name"), FieldType::String, 100}.readOnly(),
                                      Field{"IS_MATERIAL", tr("M"), FieldType::Boolean},
                                      Field{"IS_RISK_SIGNIFICANT", tr("R"), FieldType::Boolean}};
            for (const TAssertion& assertion : Assertions) {
                fields.push_back(
                    Field{MaterialField(assertion.ID), tr("Material") + ' ' + assertion.Code, FieldType::Boolean}
                        .hidden());
                fields.push_back(
                    Field{RiskField(assertion.ID), tr("Significant risk") + ' ' + assertion.Code, FieldType::Boolean});
            }
            lines.createTable(std::move(fields));
            const DataSet::Batch batch(lines);
            for (const Query& row : Store.Work().query(Variant(kStatementLines, statement), Store.Scoped())) {
                // The flag fields are not filled here. Show stores a value in every one of them
                // before the page is enabled.
                Record record{{"ITEM_ID", row["ITEM_ID"]},
                              {"ITEM_NO", row["ITEM_NO"]},
                              {"ITEM_SHIF", row["ITEM_SHIF"]},
                              {"ITEM_NAME", row["ITEM_NAME"]}};
                lines.load(record);
            }
        }
    }

    /// Shows the state on the page, without marking anything as edited.
    void Show(const TRuleState& state)
    {
        {
            const DataSet::Batch batch(Rule);
            // Rule holds exactly one row, which Capture reads back as row 0.
            Rule.clear();
            Rule.load(state.Rule);
            Rule.first();
        }
        for (auto [choices, map] : {std::pair{&AuditTypes, &state.Types}, {&Sectors, &state.Sectors}}) {
            const DataSet::Batch batch(*choices);
            for (const Row& row : choices->rows()) {
                const auto found = map->find(row["ID"].toInt64());
                // An ID that the state does not list is a disabled choice. The checks below rely
                // on this test coming first, since found must not be dereferenced at the end of
                // the map.
                const bool enabled = found != map->end();
                StoreValues(*choices, row.id(),
                            {{"OPTION_AVAILABLE", enabled},
                             {"SET_VISIBLE", enabled && found->second.Visible},
                             {"SET_ACTIVE", enabled && found->second.Active}});
            }
        }
        for (int statement = 0; statement < 2; ++statement) {
            DataSet& lines = Lines[statement];
            const DataSet::Batch batch(lines);
            for (const Row& row : lines.rows()) {
                const auto found = state.Lines[statement].find(row["ITEM_ID"].toInt64());
                // A line without an entry is shown with all flags off. They must be stored all the
                // same, or the flags of the object shown before would remain in the row.
                const TLineState line = found == state.Lines[statement].end() ? TLineState{} : found->second;
                Record values{{"IS_MATERIAL", line.Line.Material}, {"IS_RISK_SIGNIFICANT", line.Line.Risk}};
                for (const TAssertion& assertion : Assertions) {
                    const auto flags = line.Assertions.find(assertion.ID);
                    values.set(MaterialField(assertion.ID), flags != line.Assertions.end() && flags->second.Material);
                    values.set(RiskField(assertion.ID), flags != line.Assertions.end() && flags->second.Risk);
                }
                StoreValues(lines, row.id(), values);
            }
        }
    }

    /// What the page shows now.
    TRuleState Capture(const TRuleState& loaded)
    {
        // A row still being edited is posted first, so that the user's latest input is part of
        // what is read below.
        for (DataSet* table : {&Rule, &AuditTypes, &Sectors, &Lines[0], &Lines[1]}) {
            if (table->isEditing())
                table->post();
        }
        // The page cannot show whether a rule is stored, so this is taken over from the loaded
        // state; otherwise comparing the two states would report a difference that nobody made.
        TRuleState state{.Stored = loaded.Stored};
        const Row rule = Rule.rowAt(0);
        state.Rule.set("ACTIVE_IN_ORDER_TYPE", rule["ACTIVE_IN_ORDER_TYPE"].toInt());
        for (const char* flag : kRuleFlags)
            state.Rule.set(flag, rule[flag].toBool());
        for (auto [choices, map] : {std::pair{&AuditTypes, &state.Types}, {&Sectors, &state.Sectors}}) {
            for (const Row& row : choices->rows()) {
                // Only enabled choices are kept. The Visible and Active marks of a disabled one
                // are dropped and come back unchecked when the object is shown again.
                if (row["OPTION_AVAILABLE"].toBool())
                    (*map)[row["ID"].toInt64()] = {row["SET_VISIBLE"].toBool(), row["SET_ACTIVE"].toBool()};
            }
        }
        for (int statement = 0; statement < 2; ++statement) {
            for (const Row& row : Lines[statement].rows()) {
                TLineState line{{row["IS_MATERIAL"].toBool(), row["IS_RISK_SIGNIFICANT"].toBool()}, {}};
                for (const TAssertion& assertion : Assertions) {
                    const TFlags flags{row[MaterialField(assertion.ID)].toBool(),
                                       row[RiskField(assertion.ID)].toBool()};
                    // Show and Write read a missing entry as two false flags, so assertions
                    // without a flag, and below them lines without any, are left out.
                    if (flags != TFlags{})
                        line.Assertions[assertion.ID] = flags;
                }
                if (line != TLineState{})
                    state.Lines[statement][row["ITEM_ID"].toInt64()] = line;
            }
        }
        return state;
    }

    /// Writes what differs from the stored rule, under the ID that the object has now.
    void Write(const IAuditStructItem& owner, const TRuleState& loaded, const TRuleState& edited)
    {
        const Params key{{"OBJECT_ID", owner.ID()}, {"OBJECT_TYPE", owner.BaseObjectType()}};
        // The rule itself is written before its choices and lines. Only the Rule records are
        // compared here, so a change to a sector or line alone does not rewrite it.
        if (!loaded.Stored || loaded.Rule != edited.Rule) {
            Params rule = key;
            rule.merge(edited.Rule);
            Store.Execute(loaded.Stored ? kUpdateRule : kAddRule, rule);
        }
        const auto writeChoices = [&](int table, const std::map<qint64, TChoiceState>& before,
                                      const std::map<qint64, TChoiceState>& after) {
            // The union of both sides is needed to notice removed choices as well as added ones.
            // With {3, 5} before and {5, 8} after, 5 is skipped if its flags are equal, 3 is sent
            // with OPTION_AVAILABLE false, and 8 is sent with it true.
            std::set<qint64> ids;
            for (const auto& entry : before)
                ids.insert(entry.first);
            for (const auto& entry : after)
                ids.insert(entry.first);
            for (const qint64 id : ids) {
                const auto old = before.find(id);
                const auto now = after.find(id);
                if (old != before.end() && now != after.end() && old->second == now->second)
                    continue;
                Params values = key;
                values.set("ID", id);
                values.set("OPTION_AVAILABLE", now != after.end());
                values.set("SET_VISIBLE", now != after.end() && now->second.Visible);
                values.set("SET_ACTIVE", now != after.end() && now->second.Active);
                Execute(kSetChoice, table, values);
            }
        };
        writeChoices(0, loaded.Types, edited.Types);
        writeChoices(1, loaded.Sectors, edited.Sectors);
        for (int statement = 0; statement < 2; ++statement) {
            std::set<qint64> ids;
            for (const auto& entry : loaded.Lines[statement])
                ids.insert(entry.first);
            for (const auto& entry : edited.Lines[statement])
                ids.insert(entry.first);
            for (const qint64 id : ids) {
                const auto line = [id](const std::map<qint64, TLineState>& lines) {
                    const auto found = lines.find(id);
                    return found == lines.end() ? TLineState{} : found->second;
                };
                const TLineState before = line(loaded.Lines[statement]);
                const TLineState after = line(edited.Lines[statement]);
                // Takes the parameters by value, so the shared key stays unchanged for the
                // following calls.
                const auto setFlags = [&](Params values, const TFlags& flags) {
                    values.set("ID", id);
                    values.set("IS_MATERIAL", flags.Material);
                    values.set("IS_RISK_SIGNIFICANT", flags.Risk);
                    return values;
                };
                if (before.Line != after.Line)
                    Execute(kSetLine, statement, setFlags(key, after.Line));
                // Each assertion is compared and written on its own, whether or not the line's own
                // flags changed.
                for (const TAssertion& assertion : Assertions) {
                    const auto flagsIn = [&](const TLineState& state) {
                        const auto found = state.Assertions.find(assertion.ID);
                        return found == state.Assertions.end() ? TFlags{} : found->second;
                    };
                    if (flagsIn(before) == flagsIn(after))
                        continue;
                    Params values = setFlags(key, flagsIn(after));
                    values.set("ASSERTION_ID", assertion.ID);
                    Store.Execute(statement == 0 ? kSetPositionAssertion : kSetIncomeAssertion, values);
                }
            }
        }
        // Comes last, so that the evaluation sees the complete rule. It runs once for each object
        // written.
        if (Store.IsEngagement())
            Store.Work().execute(kEvaluate, Store.Scoped(key));
    }

    /// One of the two tables of a statement that is given for either.
    SqlText Variant(const Sql& sql, int table) const { return sql.variant(2 * Store.IsEngagement() + table); }
    void Execute(const Sql& sql, int table, const Params& params)
    {
        Store.Work().execute(Variant(sql, table), Store.Scoped(params));
    }

    static void StoreValues(DataSet& table, RowId id, const Record& values)
    {
        for (const auto& [name, value] : values)
            table.store(id, name, value);
    }

    TMethodStore& Store;
    std::vector<TAssertion> Assertions;
    DataSet Rule;
    DataSet AuditTypes;
    DataSet Sectors;
    DataSet Lines[2];
    // Keyed by address and not by ID, because a new object gets its ID only when it is saved. An
    // entry must therefore be removed through Forget before its object is freed.
    std::map<const IAuditStructItem*, TObject> Objects;
    // The object whose rule is in the tables, or null if there is none. Only while it is set may
    // the tables be captured.
    const IAuditStructItem* Current = nullptr;
};

// The lists are read here already, since BuildLayout makes its grid columns from the assertions.
TAuditMethodFrameActivator::TAuditMethodFrameActivator(TMethodStore& store) : FDM(std::make_unique<TActivatorDM>(store))
{
    setHelpContext(*this, 302003);
    setEnabled(false);
}

// Defined here because the header only declares TActivatorDM, and unique_ptr needs the complete
// type to delete it.
TAuditMethodFrameActivator::~TAuditMethodFrameActivator() = default;

// Binds the inputs to the single row of Rule, while each grid has a table of its own. Edits thus
// go straight into the tables, from which Capture collects them.
Layout TAuditMethodFrameActivator::BuildLayout()
{
    TActivatorDM& dm = *FDM;
    // The rows are the fixed lists of the methodology, hence updateOnly: the user enables a type
    // or sector by its check box instead of adding a row.
    const auto choiceGrid = [](const QString& name, DataSet& choices, const QString& caption) {
        return Grid{name, choices}
            .columns({GridColumn{"OPTION_AVAILABLE"}.checkBox().titleHint(tr("Enabled")).width(30), "CODE",
                      GridColumn{"NAME"}.stretch(), GridColumn{"DESCRIPTION"}.hidden(),
                      GridColumn{"SET_VISIBLE"}.checkBox(), GridColumn{"SET_ACTIVE"}.checkBox()})
            .updateOnly()
            .multiSelect()
            .filterRow()
            .caption(caption);
    };
    const auto linesGrid = [&dm](const QString& name, DataSet& lines, const QString& caption) {
        std::vector<GridColumn> columns{
            "ITEM_SHIF", GridColumn{"ITEM_NAME"}.stretch().sorted(),
            GridColumn{"IS_MATERIAL"}.checkBox().titleHint(tr("When is material")),
            GridColumn{"IS_RISK_SIGNIFICANT"}.checkBox().titleHint(tr("When risk is significant"))};
        // The hidden Material columns stand together before the Significant risk ones, so that each kind, once
        // shown, stands under one band of its own.
        for (const TActivatorDM::TAssertion& assertion : dm.Assertions)
            columns.push_back(GridColumn{MaterialField(assertion.ID)}
                                  .checkBox()
                                  .title(tr("Management assertions|Material|") + assertion.Code)
                                  .titleHint(tr("Is material") + " - " + assertion.Name)
                                  .hidden());
        for (const TActivatorDM::TAssertion& assertion : dm.Assertions)
            columns.push_back(GridColumn{RiskField(assertion.ID)}
                                  .checkBox()
                                  .title(tr("Management assertions|Significant risk|") + assertion.Code)
                                  .titleHint(tr("Is significant risk") + " - " + assertion.Name));
        return Grid{name, lines}
            .columns(std::move(columns))
            .updateOnly()
            .multiSelect()
            .filterRow()
            .style([](const GridCell& cell, CellStyle& style) {
                // What the rule depends on stands out in the user's colour for identified risks.
                const bool marked = cell.row["IS_MATERIAL"].toBool() || cell.row["IS_RISK_SIGNIFICANT"].toBool();
                if (((cell.is("ITEM_SHIF") || cell.is("ITEM_NAME")) && marked) ||
                    ((cell.column.name().startsWith("RS_") || cell.column.name().startsWith("IM_")) &&
                     cell.value().toBool()))
                    style.background = TDMResources::cxsRiskIdentifiedRow().background;
            })
            .caption(caption);
    };
    return Tabs{Page{tr("Engagement"),
                     Group{tr("Activated on engagement type"), Input{"ACTIVE_IN_PROJECT"}, Input{"ACTIVE_IN_AUDIT"}},
                     Input{"ACTIVE_IN_ORDER_TYPE"}.as(EditorKind::Flags), Stretch{}}
                    .of(dm.Rule)
                    .named("tsEngagement"),
                Page{tr("Statement items"),
                     Across{Label{tr("Activation at:")}, Input{"ACTIVATED_ON_TEST"}, Input{"ACTIVATED_ON_SP"},
                            Input{"ACTIVATED_ON_RISK"}}
                         .of(dm.Rule),
                     Tabs{Page{tr("Statement of financial position items"),
                               linesGrid("grSFPItems", dm.Lines[0], {}).noCaption()},
                          Page{tr("Income statement items"), linesGrid("grISItems", dm.Lines[1], {}).noCaption()}}}
                    .named("tsStatementItems"),
                Page{tr("Types of audit"), Input{"ACTIVATED_ON_AUDIT_TYPE"},
                     Across{Label{tr("Default values:")}, Input{"ON_AUDIT_TYPE_DEFAULT_VISIBLE"},
                            Input{"ON_AUDIT_TYPE_DEFAULT_ACTIVE"}, Stretch{}},
                     choiceGrid("grAuditTypes", dm.AuditTypes, tr("Types of audit"))}
                    .of(dm.Rule)
                    .named("tsAuditTypes"),
                Page{tr("Sectors of economy"), Input{"ACTIVATED_ON_SECTOR_TYPE"},
                     Across{Label{tr("Default values:")}, Input{"ON_SECTOR_TYPE_DEFAULT_VISIBLE"},
                            Input{"ON_SECTOR_TYPE_DEFAULT_ACTIVE"}, Stretch{}},
                     choiceGrid("grSectors", dm.Sectors, tr("Sectors of economy"))}
                    .of(dm.Rule)
                    .named("tsSectors")};
}

void TAuditMethodFrameActivator::Load(const TAuditStructActivator& activator)
{
    TActivatorDM& dm = *FDM;
    const IAuditStructItem* owner = &activator.Owner();
    // Must happen before Show below overwrites the tables, or the edits of the previous object
    // would be lost.
    if (dm.Current && dm.Current != owner)
        dm.Objects[dm.Current].Edited = dm.Capture(dm.Objects[dm.Current].Loaded);
    auto found = dm.Objects.find(owner);
    if (found == dm.Objects.end()) {
        // A negative ID marks an object that is not saved yet, so there is no rule to read.
        const TRuleState stored = owner->ID() < 0 ? TRuleState{} : ReadState(activator);
        TRuleState state = stored;
        if (owner->ID() < 0)
            state = [] {
                // The same defaults that ReadState gives an object without a stored rule. Stored
                // stays false, so that Save adds the rule.
                TRuleState fresh;
                fresh.Rule.set("ACTIVE_IN_ORDER_TYPE", kAllAuditTypes);
                for (const char* flag : kRuleFlags)
                    fresh.Rule.set(flag, QByteArray(flag).startsWith("ACTIVE_IN_"));
                return fresh;
            }();
        // The database is read only the first time an object is shown. Later calls find this entry
        // and show the edits kept in it.
        found = dm.Objects.emplace(owner, TActivatorDM::TObject{state, state}).first;
    }
    dm.Current = owner;
    dm.Show(found->second.Edited);
    setEnabled(true);
}

void TAuditMethodFrameActivator::Unload()
{
    TActivatorDM& dm = *FDM;
    if (dm.Current)
        dm.Objects[dm.Current].Edited = dm.Capture(dm.Objects[dm.Current].Loaded);
    // The tables keep their last values, but with no current object nothing captures them any
    // more.
    dm.Current = nullptr;
    setEnabled(false);
}

void TAuditMethodFrameActivator::Forget(const IAuditStructItem& owner)
{
    TActivatorDM& dm = *FDM;
    // Without this the next capture would look up the forgotten address in Objects, and operator[]
    // would create a new entry for it.
    if (dm.Current == &owner)
        dm.Current = nullptr;
    dm.Objects.erase(&owner);
}

// Not const, since it first brings the current object's snapshot up to date, which also posts an
// open edit.
bool TAuditMethodFrameActivator::Modified()
{
    TActivatorDM& dm = *FDM;
    if (dm.Current)
        dm.Objects[dm.Current].Edited = dm.Capture(dm.Objects[dm.Current].Loaded);
    return std::ranges::any_of(dm.Objects, [](const auto& entry) {
        return !entry.second.Loaded.Stored || entry.second.Loaded != entry.second.Edited;
    });
}

void TAuditMethodFrameActivator::Save()
{
    TActivatorDM& dm = *FDM;
    if (dm.Current)
        dm.Objects[dm.Current].Edited = dm.Capture(dm.Objects[dm.Current].Loaded);
    Transaction& work = dm.Store.Work();
    SaveScope save(work);
    for (auto& [owner, object] : dm.Objects) {
        if (object.Loaded.Stored && object.Loaded == object.Edited)
            continue;
        // The procedures need the real ID as OBJECT_ID, so sections, items and lines have to be
        // saved before this is called.
        if (owner->ID() < 0)
            throw Error(tr("Save the object before its dependencies."));
        dm.Write(*owner, object.Loaded, object.Edited);
        // Copied before Loaded is replaced, for the rollback handler below.
        const TRuleState before = object.Loaded;
        object.Loaded = object.Edited;
        // From now on the rule exists, so another Save skips the object while it is unchanged and
        // otherwise updates the rule instead of adding it.
        object.Loaded.Stored = object.Edited.Stored = true;
        // Looks the object up again instead of holding a reference, because Forget may have
        // removed it by then. Only Loaded is set back: it differs from the edits again, or is not
        // stored, so the next Save writes the object once more.
        work.onRollback(this, [this, owner, before] {
            if (const auto found = FDM->Objects.find(owner); found != FDM->Objects.end())
                found->second.Loaded = before;
        });
    }
}

} // namespace quenley
