/*
 * Moves an object's activation rule between the database and a package, for a methodology as well
 * as an engagement's copy. A rule is one main row plus rows for audit types, sectors and statement
 * lines, the latter with assertions; one select returns these further rows, told apart by KIND.
 * Export gathers the rows of a line before it writes the line, while import translates the
 * package's IDs and stores row by row, so that a refused row does not end the import. The
 * statements are templates: the mode of the object's store settles the table names and the root
 * column, and the store itself adds ROOT_ID to the parameters.
 */
#include "methodology/model/activator.h"

#include "core/errors/server_exceptions.h"
#include "methodology/model/packages/import_context.h"
#include "methodology/xml/activator.h"
#include "platform/data/errors.h"
#include "platform/reflect/comma_text.h"

#include <map>
#include <span>

namespace quenley {
namespace {

// Puts the condition on OBJECT_ID and OBJECT_TYPE in the place of &object, so a statement built
// with it needs both parameters, which KeyOf supplies.
std::vector<Macros> ForObject(const Macros& methodology = {}, const Macros& engagement = {})
{
    return combine(BothModes(methodology, engagement),
                   {{{"object", "OBJECT_ID = :OBJECT_ID and OBJECT_TYPE = :OBJECT_TYPE"}}});
}

const Sql kRule{"select * from &rules where &object and %root% = :ROOT_ID",
                ForObject({{"rules", "VIEW_AUDIT_ACTIVATOR_OBJECTS"}}, {{"rules", "VIEW_AS_AUDIT_ACTIVATOR_OBJ"}})};

// The values are the numbers that kRuleRows selects as KIND, and Read turns the same numbers into
// TStoredRule::TKind. The order must therefore stay the same in all three places: a KIND of 2 is a
// position line in each.
enum TRuleRowKind { rrAuditType, rrSector, rrPositionLine, rrIncomeLine };

// One statement for the six tables, which are empty for most objects. KIND is a TRuleRowKind; the flags are "visible"
// and "active" for the first two kinds, "material" and "significant risk" for the others.
const Sql kRuleRows{"select 0 as KIND, TYPE_ID as ID, null as ASSERTION_ID, SET_VISIBLE as FLAG_1, SET_ACTIVE as FLAG_2"
                    " from VIEW_%as%AUDIT_ACT_OBJ_ENG_TYPE where &object and %root% + 0 = :ROOT_ID"
                    " union all select 1, SECTOR_ID, null, SET_VISIBLE, SET_ACTIVE"
                    " from VIEW_%as%AUDIT_ACT_OBJ_SECT_TYPE where &object and %root% + 0 = :ROOT_ID"
                    " union all select 2, ITEM_ID, null, IS_MATERIAL, IS_RISK_SIGNIFICANT"
                    " from %tm%AUDIT_ACTIVATOR_SFPITEMS where &object and %root% + 0 = :ROOT_ID"
                    " union all select 2, ITEM_ID, ASSERTION_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT"
                    " from %tm%AUDIT_ACTIVATOR_SFPITEMS_ATS where &object and %root% + 0 = :ROOT_ID"
                    " union all select 3, ITEM_ID, null, IS_MATERIAL, IS_RISK_SIGNIFICANT"
                    " from %tm%AUDIT_ACTIVATOR_ISITEMS where &object and %root% + 0 = :ROOT_ID"
                    " union all select 3, ITEM_ID, ASSERTION_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT"
                    " from %tm%AUDIT_ACTIVATOR_ISITEMS_ATS where &object and %root% + 0 = :ROOT_ID",
                    ForObject()};

// Apart from the object's key and ROOT_ID, the parameters bear the column names of the flag tables
// below, plus ACTIVE_IN_ORDER_TYPE. ReadRule fills them by these names, so a flag added here needs
// an entry there too.
const Sql kAddRule{"execute procedure &add(:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ACTIVE_IN_PROJECT, :ACTIVE_IN_AUDIT,"
                   " :ACTIVE_IN_ORDER_TYPE, :ACTIVATED_ON_TEST, :ACTIVATED_ON_SP, :ACTIVATED_ON_RISK,"
                   " :ACTIVATED_ON_AUDIT_TYPE, :ON_AUDIT_TYPE_DEFAULT_VISIBLE, :ON_AUDIT_TYPE_DEFAULT_ACTIVE,"
                   " :ACTIVATED_ON_SECTOR_TYPE, :ON_SECTOR_TYPE_DEFAULT_VISIBLE, :ON_SECTOR_TYPE_DEFAULT_ACTIVE)",
                   BothModes({{"add", "ADD_AUDIT_ACTIVATOR_OBJECTS"}}, {{"add", "ADD_AS_AUDIT_ACT_OBJECTS"}})};

/// The variants of a statement for one of two tables of the same shape.
std::vector<Macros> ForTable(const char* suffix)
{
    // For the suffix "ENG_TYP", kAddChoice calls UPDATE_AUDIT_ACT_OBJ_ENG_TYP in a methodology and
    // UPDATE_AS_AUDIT_ACT_OBJ_ENG_TYP in an engagement.
    return combine(BothModes(), {{{"table", suffix}}});
}

constexpr char kAddChoice[] = "execute procedure UPDATE_%as%AUDIT_ACT_OBJ_%table%(:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID,"
                              " :ID, :FLAG_1, :FLAG_2, 1)";
constexpr char kAddLine[] = "insert into %tm%AUDIT_ACTIVATOR_%table% (OBJECT_ID, OBJECT_TYPE, %root%, ITEM_ID,"
                            " IS_MATERIAL, IS_RISK_SIGNIFICANT)"
                            " values (:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ID, :FLAG_1, :FLAG_2)";
// Selects from the assertions of the same root instead of inserting plain values. An assertion
// that this root does not have yields no row, so nothing is inserted and no error arises that
// could be noted as a problem.
constexpr char kAddAssertion[] =
    "insert into %tm%AUDIT_ACTIVATOR_%table%_ATS (OBJECT_ID, OBJECT_TYPE, %root%, ITEM_ID,"
    " ASSERTION_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT)"
    " select :OBJECT_ID, :OBJECT_TYPE, %root%, :ID, ASSERTION_ID, :FLAG_1, :FLAG_2"
    " from %tm%AUDIT_RISK_ASSERTIONS where ASSERTION_ID = :ASSERTION_ID and %root% = :ROOT_ID";

const Sql kAddAuditType{kAddChoice, ForTable("ENG_TYP")};
const Sql kAddSector{kAddChoice, ForTable("SECTORS")};
const Sql kAddPositionLine{kAddLine, ForTable("SFPITEMS")};
const Sql kAddIncomeLine{kAddLine, ForTable("ISITEMS")};
const Sql kAddPositionAssertion{kAddAssertion, ForTable("SFPITEMS")};
const Sql kAddIncomeAssertion{kAddAssertion, ForTable("ISITEMS")};
// What an engagement's rule makes of the object, once all its rows are there.
const Sql kEvaluate{"execute procedure UPDATE_AUDIT_OBJECT_ACTIVATION(:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID)",
                    BothModes()};

// Ties a column to the attribute that carries it in a package, so that export and import run over
// the same tables and cannot disagree on a flag. The names do not always match: ACTIVATED_ON_SP
// goes with ActivatedOnAP.
struct TRuleFlag
{
    const char* Column;
    TXMLBoolean TXMLBRMPActivator::*Attribute;
};

// The flags are split into three tables because WriteRule treats each differently for an object
// without a rule: these become true, the conditions false, and the defaults are not written.
constexpr TRuleFlag kPlaceFlags[]{{"ACTIVE_IN_PROJECT", &TXMLBRMPActivator::ItemActiveInProject},
                                  {"ACTIVE_IN_AUDIT", &TXMLBRMPActivator::ItemActiveInAudit}};
constexpr TRuleFlag kConditionFlags[]{{"ACTIVATED_ON_TEST", &TXMLBRMPActivator::ActivatedOnTest},
                                      {"ACTIVATED_ON_SP", &TXMLBRMPActivator::ActivatedOnAP},
                                      {"ACTIVATED_ON_RISK", &TXMLBRMPActivator::ActivatedOnRisk},
                                      {"ACTIVATED_ON_AUDIT_TYPE", &TXMLBRMPActivator::ActivatedOnAuditType},
                                      {"ACTIVATED_ON_SECTOR_TYPE", &TXMLBRMPActivator::ActivatedOnSectorType}};
constexpr TRuleFlag kDefaultFlags[]{{"ON_AUDIT_TYPE_DEFAULT_VISIBLE", &TXMLBRMPActivator::OnAuditTypeDefaultVisible},
                                    {"ON_AUDIT_TYPE_DEFAULT_ACTIVE", &TXMLBRMPActivator::OnAuditTypeDefaultActive},
                                    {"ON_SECTOR_TYPE_DEFAULT_VISIBLE", &TXMLBRMPActivator::OnSectorTypeDefaultVisible},
                                    {"ON_SECTOR_TYPE_DEFAULT_ACTIVE", &TXMLBRMPActivator::OnSectorTypeDefaultActive}};
// Written as ItemActiveInType for an object that has no rule row.
constexpr int kAllAuditTypes = 31;

// ROOT_ID is missing here on purpose of the design: TMethodStore::Scoped sets it, along with
// AUDIT_ID, on every statement that it runs.
Params KeyOf(const IAuditStructItem& object)
{
    return {{"OBJECT_ID", object.ID()}, {"OBJECT_TYPE", object.BaseObjectType()}};
}

// Without a rule the node says that the object is active everywhere and depends on no condition.
// Such a node still gives ReadRule a full set of values to store on import.
void WriteRule(const std::optional<Record>& rule, const TXMLBRMPActivator& node)
{
    // The test for a missing rule comes first, so the record is read only when there is one: no
    // row gives true, a row with 0 in ACTIVE_IN_PROJECT gives false.
    for (const TRuleFlag& flag : kPlaceFlags)
        node.*flag.Attribute = !rule || (*rule)[flag.Column].toBool();
    node.ItemActiveInType = rule ? (*rule)["ACTIVE_IN_ORDER_TYPE"].toInt() : kAllAuditTypes;
    for (const TRuleFlag& flag : kConditionFlags)
        node.*flag.Attribute = rule && (*rule)[flag.Column].toBool();
    if (!rule)
        return;
    for (const TRuleFlag& flag : kDefaultFlags)
        node.*flag.Attribute = (*rule)[flag.Column].toBool();
}

Params ReadRule(const TXMLBRMPActivator& node)
{
    Params rule{{"ACTIVE_IN_ORDER_TYPE", node.ItemActiveInType()}};
    // The three tables differ in length and hence in type; as spans they fit into one list. Each
    // column name becomes the name of a parameter of kAddRule.
    for (const auto flags :
         std::initializer_list<std::span<const TRuleFlag>>{kPlaceFlags, kConditionFlags, kDefaultFlags}) {
        for (const TRuleFlag& flag : flags)
            rule.set(flag.Column, (node.*flag.Attribute)());
    }
    return rule;
}

void WriteChoice(const Query& row, const TXMLBRMPTypeRule& choice)
{
    choice.ItemID = row["ID"].toInt64();
    choice.Visible = row["FLAG_1"].toBool();
    choice.Active = row["FLAG_2"].toBool();
}

/// A statement line with its assertions, gathered from their rows.
struct TLineRule
{
    // A row without an assertion holds the flags of the line itself, any other adds one entry. The
    // two do not touch each other, so the rows may come in any order, and a line that has
    // assertion rows alone keeps both of its flags false.
    void Take(const Query& row)
    {
        if (row.isNull("ASSERTION_ID")) {
            IsMaterial = row["FLAG_1"].toBool();
            IsRiskSignificant = row["FLAG_2"].toBool();
        } else {
            // Assertion 7, material but without significant risk, becomes "7=1:0". StoreAssertion
            // takes this form apart again, so the two must change together.
            Assertions << QString("%1=%2:%3")
                              .arg(row["ASSERTION_ID"].toInt64())
                              .arg(row["FLAG_1"].toInt())
                              .arg(row["FLAG_2"].toInt());
        }
    }

    void Write(qint64 id, const TXMLBRMPStatementRule& node) const
    {
        node.ItemID = id;
        node.Assertions = Assertions.join(',');
        node.IsMaterial = IsMaterial;
        node.IsRiskSignificant = IsRiskSignificant;
    }

    bool IsMaterial = false;
    bool IsRiskSignificant = false;
    QStringList Assertions;
};

/// Stores the rows of one object's rule from a package.
class TRuleImport
{
public:
    TRuleImport(const IAuditStructItem& object, TImportContext& import) : FObject(object), FImport(import) {}

    // Completes the parameters with the object's key and runs the statement. The method is const,
    // yet it adds to the import's problems, which it reaches through a reference.
    void Store(const Sql& statement, Params params) const
    {
        try {
            FObject.Store().Execute(statement, params.merge(KeyOf(FObject)));
        } catch (const DatabaseError& error) {
            // A lost connection would fail every further row as well, so it ends the import
            // instead of filling the list of problems.
            if (error.kind() == DatabaseError::Kind::ConnectionLost)
                throw;
            // A row that is there already passes without a note; any other refusal is noted, and
            // the caller goes on with the next row.
            if (error.kind() != DatabaseError::Kind::UniqueViolation)
                FImport.Problems << Explained(error);
        }
    }

    void StoreChoices(const Sql& statement, const TXMLCollection<TXMLBRMPTypeRule>& choices, const TIDMap& ids) const
    {
        for (const TXMLBRMPTypeRule& choice : choices.All()) {
            // A type or sector without a counterpart here is skipped without a note among the
            // problems.
            if (const std::optional<qint64> id = Translated(choice.ItemID(), ids))
                Store(statement, {{"ID", id}, {"FLAG_1", choice.Visible()}, {"FLAG_2", choice.Active()}});
        }
    }

    void StoreLines(const Sql& lineStatement, const Sql& assertionStatement,
                    const TXMLCollection<TXMLBRMPStatementRule>& lines, const TIDMap& ids) const
    {
        for (const TXMLBRMPStatementRule& line : lines.All()) {
            const std::optional<qint64> id = Translated(line.ItemID(), ids);
            // Without the line its assertions have nothing to belong to, so they are skipped along
            // with it.
            if (!id)
                continue;
            // A line whose flags are both off gets no row of its own. Its assertions are stored
            // all the same, which matches the export, where a line known only from its assertions
            // has both flags off.
            if (line.IsMaterial() || line.IsRiskSignificant())
                Store(lineStatement, {{"ID", id}, {"FLAG_1", line.IsMaterial()}, {"FLAG_2", line.IsRiskSignificant()}});
            for (const QString& entry : fromCommaText(line.Assertions()))
                StoreAssertion(assertionStatement, *id, entry);
        }
    }

private:
    /// The entry is "ID=material:significant".
    void StoreAssertion(const Sql& statement, qint64 lineID, const QString& entry) const
    {
        // For "7=1:0" this is "1:0": its first character gives the material flag, and what follows
        // the second character gives the significant risk. The first flag must therefore be a
        // single digit.
        const QString flags = entry.section('=', 1);
        if (const auto id = Translated(entry.section('=', 0, 0).toLongLong(), FImport.NomIDs.Assertions)) {
            Store(statement, {{"ID", lineID},
                              {"ASSERTION_ID", id},
                              {"FLAG_1", flags.startsWith('1')},
                              {"FLAG_2", flags.mid(2).toInt() != 0}});
        }
    }

    /// A section or an item refers to the lists of the methodology that receives it.
    std::optional<qint64> Translated(qint64 id, const TIDMap& ids) const
    {
        // With a map of 5 to 42, the ID 5 becomes 42 in either case. The ID 6, which the map
        // lacks, is dropped while MethodLoading is set and otherwise stays 6.
        if (FImport.MethodLoading && !ids.contains(id))
            return std::nullopt;
        return ids.value(id, id);
    }

    // The texts are looked up under "TAuditStructActivator", not under the name of this local
    // class, so translations must be filed in that context.
    static QString Explained(const DatabaseError& error)
    {
        const QString reason =
            error.kind() == DatabaseError::Kind::ForeignKeyViolation
                ? QCoreApplication::translate(
                      "TAuditStructActivator",
                      "It names an engagement type, a sector or a statement item that does not exist here.")
                : TServerMessages::GetTranslatedMessage(error);
        return QCoreApplication::translate("TAuditStructActivator", "A dependency was left out. %1").arg(reason);
    }

    const IAuditStructItem& FObject;
    TImportContext& FImport;
};

} // namespace

// Leaves each assertion as a row of its own, unlike the export, which folds them into their line.
// Rule stays empty when the object has no main row, and the further rows are read regardless.
TStoredRule TAuditStructActivator::Read() const
{
    TStoredRule stored{.Rule = FOwner.Store().Row(kRule, KeyOf(FOwner))};
    for (const Query& row : FOwner.Store().Select(kRuleRows, KeyOf(FOwner))) {
        stored.Rows.push_back({row["KIND"].toEnum<TStoredRule::TKind>(), row["ID"].toInt64(),
                               row["ASSERTION_ID"].isNull() ? -1 : row["ASSERTION_ID"].toInt64(),
                               row["FLAG_1"].toBool(), row["FLAG_2"].toBool()});
    }
    return stored;
}

void TAuditStructActivator::SaveToXMLNode(const TXMLBRMPActivator& node) const
{
    WriteRule(FOwner.Store().Row(kRule, KeyOf(FOwner)), node);

    // A line's own row and its assertion rows come from different parts of the union, so lines are
    // collected by item ID and written after the loop. The map also puts them into the package in
    // ascending order of ID.
    std::map<qint64, TLineRule> positionLines;
    std::map<qint64, TLineRule> incomeLines;
    for (const Query& row : FOwner.Store().Select(kRuleRows, KeyOf(FOwner))) {
        switch (row["KIND"].toEnum<TRuleRowKind>()) {
        case rrAuditType:
            WriteChoice(row, node.AuditTypes().Add());
            break;
        case rrSector:
            WriteChoice(row, node.SectorTypes().Add());
            break;
        case rrPositionLine:
            positionLines[row["ID"].toInt64()].Take(row);
            break;
        case rrIncomeLine:
            incomeLines[row["ID"].toInt64()].Take(row);
            break;
        }
    }
    for (const auto& [id, line] : positionLines)
        line.Write(id, node.StatementItems().StatementOfFPItems().Add());
    for (const auto& [id, line] : incomeLines)
        line.Write(id, node.StatementItems().IncomeStatementItems().Add());
}

void TAuditStructActivator::LoadFromXMLNode(const TXMLBRMPActivator& node, TImportContext& import) const
{
    const TRuleImport rule(FOwner, import);
    const TImportNomIDs& ids = import.NomIDs;
    // Each call below deals with refused rows itself, so even a refused main row does not keep the
    // types, sectors and lines from being stored.
    const TXMLBRMPStatementItems lines = node.StatementItems();
    rule.Store(kAddRule, ReadRule(node));
    rule.StoreChoices(kAddAuditType, node.AuditTypes(), ids.AuditTypes);
    rule.StoreChoices(kAddSector, node.SectorTypes(), ids.Sectors);
    rule.StoreLines(kAddPositionLine, kAddPositionAssertion, lines.StatementOfFPItems(), ids.SFPItems);
    rule.StoreLines(kAddIncomeLine, kAddIncomeAssertion, lines.IncomeStatementItems(), ids.ISItems);
    // An engagement installed whole is evaluated whole once it is in.
    if (FOwner.Store().AuditID() >= 0 && !import.KeepsIDs)
        FOwner.Store().Execute(kEvaluate, KeyOf(FOwner));
}

} // namespace quenley
