/*
 * Defines a methodology's risks with their links to control activities, shows them in an editor,
 * and writes them to and reads them from the package's XML. Each risk may have a category and a
 * type of that category; a filter, a validation and a change handler together keep the two in
 * step. Packages carry categories and types by code and name, which the import turns into IDs of
 * this database. In an engagement the data is read-only and the import does nothing.
 */
#include "methodology/reference_editors/risks/risks.h"

#include "core/types/pick_lists.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/risks.h"
#include "platform/data/errors.h"
#include "platform/grid/grid.h"

namespace quenley {
namespace {

// The categories and the types are read without a :ROOT_ID, unlike the queries below.
const Sql kCategories{"select CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME from VIEW_RISK_CATEGORIES "
                      "order by CATEGORY_NAME"};
const Sql kTypes{"select TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME from VIEW_RISK_CATEGORY_TYPES order by TYPE_NAME"};
// The names between percent signs are filled in for the mode at hand: the first set names the view
// of a methodology, the second that of an engagement.
const Sql kControlActionsToLink{
    "select ACTION_ID, ACTION_CODE, ACTION_NAME from %actions% where %root% = :ROOT_ID "
    "order by ACTION_NAME",
    BothModes({{"actions", "VIEW_METHOD_CONTROL_ACTIONS"}}, {{"actions", "VIEW_USER_CONTROL_ACTIONS"}})};
const Sql kRisks{"select RISK_ID, RISK_CODE, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, "
                 "RISK_IMPACT_CAI, IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, "
                 "RISK_DESCRIPTION, RISK_CATEGORY, RISK_TYPE from %risks% where %root% = :ROOT_ID order by RISK_NAME",
                 BothModes({{"risks", "VIEW_METHOD_RISK_REGISTER"}}, {{"risks", "VIEW_RISK_REGISTER"}})};
const Sql kRiskControlActions{
    "select RISK_ID, ACTION_ID from %links% where %root% = :ROOT_ID",
    BothModes({{"links", "VIEW_METHOD_RISK_CONTROL_ACTION"}}, {{"links", "VIEW_USER_RISK_CONTROL_ACTIONS"}})};
// Answers a row with CATEGORY_ID and TYPE_ID, which the import reads. As it may add what it does
// not find, the category and type lists can be out of date after it.
const Sql kFindRiskType{"execute procedure FIND_OR_ADD_RISK_TYPE(:CATEGORY_CODE, :CATEGORY_NAME, :TYPE_CODE, "
                        ":TYPE_NAME)"};

constexpr char kGenerator[] = "GEN_METHOD_RISK_REGISTER_ID";

// Turns an absent value into a null for the database, so that a risk without a category is not
// stored with a category of 0.
Value Optional(const std::optional<qint64>& value)
{
    return value ? Value(*value) : Value();
}

// A rating is picked from the captions of its scale and starts at 0, so a new risk has a score of
// 0 until both of its ratings are set.
Field Rating(const char* name, const QString& label, const TCaptionTable& scale)
{
    return Field{name, label}.choices(PickList(scale, plsNumbered)).initially(0);
}

// Multiplies two ratings of the same row: a likelihood of 3 and an impact of 4 give 12. A null
// rating counts as 0 and makes the whole score 0. The first factor is widened to 64 bits before
// the multiplication, so the product cannot overflow an int. The lambda copies the pointers and
// not the text of the field names, so pass string literals.
Field Product(const char* name, const QString& label, const char* first, const char* second)
{
    return Field{name, label, FieldType::Integer}
        .calculated(
            [=](const Row& row) { return Value(qint64(row[first].orElse(0).toInt()) * row[second].orElse(0).toInt()); })
        .hidden();
}

class TAuditStructRisksEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructRisksEdit)

public:
    explicit TAuditStructRisksEdit(TAuditStructRisks& list)
        : TReferenceListEditor(list,
                               {.Caption = tr("Risks"), .Icon = "risk", .HelpContext = 302212, .Size = {170, 40}}),
          DM(list.Data())
    {
    }

protected:
    // The Details page edits the risk that is current in the upper grid, including fields whose
    // columns are hidden there. In the grid of control activities ACTION_ID appears twice, once
    // showing the code and once the name. Both columns set the same link, and the first is given a
    // name of its own to tell them apart.
    Layout Content() override
    {
        return Splitter{
            Grid{"dgRisks", DM.Risks}
                .columns({GridColumn{"RISK_CODE"}.width(80), GridColumn{"RISK_NAME"}.stretch(), "RISK_LIKELIHOOD",
                          "RISK_IMPACT", "RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI", GridColumn{"RISK_CATEGORY"}.hidden(),
                          GridColumn{"RISK_TYPE"}.hidden(), GridColumn{"RISK_SCORE"}.hidden(),
                          GridColumn{"IS_SIGNIFICANT"}.hidden(), GridColumn{"IS_FRAUD_RISK"}.hidden(),
                          GridColumn{"AFFECT_STATEMENTS"}.hidden(), GridColumn{"AFFECT_MATERIALITY"}.hidden(),
                          GridColumn{"RISK_DESCRIPTION"}.hidden(), GridColumn{"RISK_SCORE_CAI"}.hidden()})
                .newItemRow()
                .multiSelect()
                .searchPanel()
                .navigator(),
            Tabs{Page{tr("Details"), Across{Input{"RISK_DESCRIPTION"}.memo().captionAbove().stretch(2),
                                            Column{"RISK_CATEGORY", "RISK_TYPE", "IS_SIGNIFICANT", "IS_FRAUD_RISK",
                                                   "AFFECT_STATEMENTS", "AFFECT_MATERIALITY"}
                                                .stretch(1)}}
                     .of(DM.Risks)
                     .icon("properties"),
                 Page{tr("Control activities"), Grid{"dgRiskControlActions", DM.RiskControlActions}
                                                    .columns({GridColumn{"ACTION_ID"}
                                                                  .named("ACTION_CODE")
                                                                  .title(tr("Code"))
                                                                  .lookup(DM.ControlActions, "ACTION_ID", "ACTION_CODE",
                                                                          {"ACTION_CODE", "ACTION_NAME"})
                                                                  .width(90),
                                                              GridColumn{"ACTION_ID"}.stretch()})
                                                    .newItemRow()
                                                    .navigator()}
                     .icon("shield")}}
            .vertical();
    }

private:
    // Belongs to the list being edited, which must outlive the window.
    TAuditStructRisksDM& DM;
};

} // namespace

// Sets up the three lists to choose from, then the risks that look up in them, the handlers that
// tie types to categories, and last the links as details of the risks.
TAuditStructRisksDM::TAuditStructRisksDM(TMethodStore& store) : TReferenceListDM(store)
{
    Categories.define({.select = kCategories}, {Field{"CATEGORY_ID", tr("ID")}, Field{"CATEGORY_CODE", tr("Code")},
                                                Field{"CATEGORY_NAME", tr("Name")}});
    Types.define({.select = kTypes}, {Field{"TYPE_ID", tr("ID")}, Field{"CATEGORY_ID", tr("Category ID")},
                                      Field{"TYPE_CODE", tr("Code")}, Field{"TYPE_NAME", tr("Name")}});
    ControlActions.define(
        {.select = store.Text(kControlActionsToLink)},
        {Field{"ACTION_ID", tr("ID")}, Field{"ACTION_CODE", tr("Code")}, Field{"ACTION_NAME", tr("Control activity")}});
    // The user only picks from these lists. New categories and types come in through kFindRiskType
    // during an import.
    for (DataSet* list : {&Categories, &Types, &ControlActions})
        list->setReadOnly(true);

    // The scores and the code and name fields of category and type are not in the select. They are
    // worked out from the other fields, so they need their type and size spelled out, and
    // SaveToXMLDocument relies on the looked-up ones.
    Risks.define(
        OwnTable(kRisks, "VIEW_METHOD_RISK_REGISTER", "RISK_ID", kGenerator, "VIEW_RISK_REGISTER"),
        {Field{"RISK_ID", tr("ID")}.readOnly().hidden(),
         Field{"RISK_CODE", tr("Code")},
         Field{"RISK_NAME", tr("Risk")}.required(),
         Rating("RISK_LIKELIHOOD", tr("Likelihood"), TCaptions::Of(rlUndefined)),
         Rating("RISK_IMPACT", tr("Impact"), TCaptions::Of(TRiskImpact(0))),
         Rating("RISK_LIKELIHOOD_CAI", tr("Control-as-is Likelihood"), TCaptions::Of(rlUndefined)),
         Rating("RISK_IMPACT_CAI", tr("Control-as-is Impact"), TCaptions::Of(TRiskImpact(0))),
         Field{"RISK_CATEGORY", tr("Category")}.lookup(Categories, "CATEGORY_ID", "CATEGORY_NAME"),
         Field{"RISK_TYPE", tr("Type")}.lookup(Types, "TYPE_ID", "TYPE_NAME").onValidate([this](const Value& type) {
             // The filter on Types hides the types of other categories, and those are the ones to
             // catch here, hence findAnywhere. With category 2 chosen, a type of category 5 is
             // refused. An empty type passes, and so does one that the list does not hold.
             const Row found = type.isNull() ? Row() : Types.findAnywhere("TYPE_ID", type);
             if (found && found["CATEGORY_ID"] != Risks["RISK_CATEGORY"])
                 throw ValidationError(tr("The type belongs to another category."), {"RISK_TYPE"});
         }),
         Product("RISK_SCORE", tr("Score"), "RISK_LIKELIHOOD", "RISK_IMPACT"),
         Field{"IS_SIGNIFICANT", tr("Significant")}.initially(false),
         Field{"IS_FRAUD_RISK", tr("Is fraud risk")}.initially(false),
         Field{"AFFECT_STATEMENTS", tr("Affects statements")}.boolean().initially(false),
         Field{"AFFECT_MATERIALITY", tr("Affects materiality")}.boolean().initially(false),
         Field{"RISK_DESCRIPTION", tr("Description")},
         Product("RISK_SCORE_CAI", tr("Control-as-is risk score"), "RISK_LIKELIHOOD_CAI", "RISK_IMPACT_CAI"),
         Field{"RISK_CATEGORY_CODE", tr("Category code"), FieldType::String, 20}
             .lookedUp("RISK_CATEGORY", Categories, "CATEGORY_ID", "CATEGORY_CODE")
             .hidden(),
         Field{"RISK_CATEGORY_NAME", tr("Category name"), FieldType::String, 150}
             .lookedUp("RISK_CATEGORY", Categories, "CATEGORY_ID", "CATEGORY_NAME")
             .hidden(),
         Field{"RISK_TYPE_CODE", tr("Type code"), FieldType::String, 20}
             .lookedUp("RISK_TYPE", Types, "TYPE_ID", "TYPE_CODE")
             .hidden(),
         Field{"RISK_TYPE_NAME", tr("Type name"), FieldType::String, 150}
             .lookedUp("RISK_TYPE", Types, "TYPE_ID", "TYPE_NAME")
             .hidden()});
    // A type belongs to one category, and the types offered are those of the risk's category.
    const auto offerTypesOfCategory = [this] {
        // The filter keeps a copy of the category as it is now, so it has to be set again whenever
        // the current risk or its category changes. Without a category, or before the risks are
        // open, no type is offered.
        const Value category = Risks.isOpen() ? Risks["RISK_CATEGORY"] : Value();
        Types.setFilter([category](const Row& type) { return !category.isNull() && type["CATEGORY_ID"] == category; });
    };
    Risks.afterOpen.add(offerTypesOfCategory);
    Risks.afterScroll.add(offerTypesOfCategory);
    // Changing the category clears a type that belongs to another one, so the risk is not left
    // with a pair that the validation refuses. If a risk has a type of category 2 and moves to
    // category 5, the type becomes empty, and moving back to 2 does not restore it. A type that
    // cannot be found is left alone.
    Risks.onChange("RISK_CATEGORY", [this, offerTypesOfCategory] {
        offerTypesOfCategory();
        const Value type = Risks["RISK_TYPE"];
        const Row found = type.isNull() ? Row() : Types.findAnywhere("TYPE_ID", type);
        if (found && found["CATEGORY_ID"] != Risks["RISK_CATEGORY"])
            Risks.set("RISK_TYPE", Value());
    });

    // A link is identified by the risk and the activity together, so there is no generator to
    // name.
    RiskControlActions.define(OwnTable(kRiskControlActions, "VIEW_METHOD_RISK_CONTROL_ACTION", "RISK_ID;ACTION_ID",
                                       nullptr, "VIEW_USER_RISK_CONTROL_ACTIONS"),
                              {Field{"RISK_ID", tr("Risk")}.hidden(),
                               Field{"ACTION_CODE", tr("Code"), FieldType::String, 20}.lookedUp(
                                   "ACTION_ID", ControlActions, "ACTION_ID", "ACTION_CODE"),
                               Field{"ACTION_ID", tr("Control activity")}.required().lookup(
                                   ControlActions, "ACTION_ID", "ACTION_NAME", {"ACTION_CODE", "ACTION_NAME"})});
    // The query reads the links of all risks under the root at once; the master narrows them to
    // those of the current risk.
    RiskControlActions.setMaster(&Risks, "RISK_ID");

    // An engagement's register is kept by the engagement's own windows.
    Risks.setReadOnly(IsAudit());
    RiskControlActions.setReadOnly(IsAudit());
}

// An ID of 0 or more is used as given, which lets the import decide it; a negative one is replaced
// by the next of the generator. The ID is known before the row is added and is returned to the
// caller.
qint64 TAuditStructRisks::New(const TRisk& risk, qint64 id)
{
    if (id < 0)
        id = Store().NextID(kGenerator);
    // An empty description or code is stored as null and not as an empty string. The name is
    // passed as it is, and the field requires one.
    Data().Risks.append({{"RISK_ID", id},
                         {"RISK_NAME", risk.Name},
                         {"RISK_LIKELIHOOD", risk.Likelihood},
                         {"RISK_IMPACT", risk.Impact},
                         {"IS_FRAUD_RISK", risk.IsFraudRisk},
                         {"AFFECT_STATEMENTS", risk.AffectsStatements},
                         {"AFFECT_MATERIALITY", risk.AffectsMateriality},
                         {"RISK_DESCRIPTION", risk.Description.isEmpty() ? Value() : Value(risk.Description)},
                         {"IS_SIGNIFICANT", risk.IsSignificant},
                         {"RISK_CODE", risk.Code.isEmpty() ? Value() : Value(risk.Code)},
                         {"RISK_LIKELIHOOD_CAI", risk.LikelihoodCAI},
                         {"RISK_IMPACT_CAI", risk.ImpactCAI},
                         {"RISK_CATEGORY", Optional(risk.Category)},
                         {"RISK_TYPE", Optional(risk.Type)}});
    return id;
}

void TAuditStructRisks::SaveToXMLDocument(const xml::Document& document)
{
    // The rows must be there before they are walked, also when no editor has been opened.
    Load();
    const TXMLBRMPRisks elements = GetRisks(document);
    for (const Row& risk : Data().Risks.rows()) {
        const TXMLBRMPRisk element = elements.Add();
        element.ID = risk["RISK_ID"].toInt64();
        element.Name = risk.text("RISK_NAME");
        // Ratings are 16-bit numbers in the package, and a null rating is written as 0.
        element.Likelihood = qint16(risk["RISK_LIKELIHOOD"].orElse(0).toInt());
        element.Impact = qint16(risk["RISK_IMPACT"].orElse(0).toInt());
        element.AffectsStatements = risk["AFFECT_STATEMENTS"].orElse(false).toBool();
        element.IsFraudRisk = risk["IS_FRAUD_RISK"].orElse(false).toBool();
        element.AffectsMateriality = risk["AFFECT_MATERIALITY"].orElse(false).toBool();
        element.IsSignifficant = risk["IS_SIGNIFICANT"].orElse(false).toBool();
        element.Description = risk["RISK_DESCRIPTION"].toString();
        element.Code = risk["RISK_CODE"].toString();
        element.LikelihoodCAI = qint16(risk["RISK_LIKELIHOOD_CAI"].orElse(0).toInt());
        element.ImpactCAI = qint16(risk["RISK_IMPACT_CAI"].orElse(0).toInt());
        // Every element gets these values first, because the loop may go on to the next risk
        // before a category or type is written. When it is read back, the empty code and name mark
        // a risk without a category, not the -1.
        element.CategoryID = -1;
        element.CategoryCode = QString();
        element.CategoryName = QString();
        element.TypeID = -1;
        element.TypeCode = QString();
        element.TypeName = QString();
        // A type is named only under its category.
        if (risk["RISK_CATEGORY"].isNull())
            continue;
        element.CategoryID = risk["RISK_CATEGORY"].toInt64();
        element.CategoryCode = risk["RISK_CATEGORY_CODE"].toString();
        element.CategoryName = risk["RISK_CATEGORY_NAME"].toString();
        // A risk with a category but no type keeps the -1 and the empty texts for its type.
        if (risk["RISK_TYPE"].isNull())
            continue;
        element.TypeID = risk["RISK_TYPE"].toInt64();
        element.TypeCode = risk["RISK_TYPE_CODE"].toString();
        element.TypeName = risk["RISK_TYPE_NAME"].toString();
    }
}

void TAuditStructRisks::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    // An engagement's risks are read-only here, so nothing of the package is taken over and no
    // change is reported.
    if (IsAudit())
        return;
    Load();
    TAuditStructRisksDM& data = Data();
    const TXMLBRMPRisks elements = GetRisks(document);
    bool classified = false;
    for (const TXMLBRMPRisk& element : elements.All()) {
        // Category and type are left out at this point, since they still have to be found in this
        // database.
        TRisk risk{.Name = element.Name(),
                   .Likelihood = element.Likelihood(),
                   .Impact = element.Impact(),
                   .IsFraudRisk = element.IsFraudRisk(),
                   .AffectsStatements = element.AffectsStatements(),
                   .AffectsMateriality = element.AffectsMateriality(),
                   .Description = element.Description(),
                   .IsSignificant = element.IsSignifficant(),
                   .Code = element.Code(),
                   .LikelihoodCAI = element.LikelihoodCAI(),
                   .ImpactCAI = element.ImpactCAI()};
        // Either a code or a name is enough to look for the category. With both empty the type is
        // not looked for either, in line with the export, which writes no type without a category.
        if (!element.CategoryCode().isEmpty() || !element.CategoryName().isEmpty()) {
            // The search goes by codes and names only. The category and type IDs in the package
            // are not used, as they need not mean the same in this database.
            const auto found = Store().Row(kFindRiskType, {{"CATEGORY_CODE", element.CategoryCode()},
                                                           {"CATEGORY_NAME", element.CategoryName()},
                                                           {"TYPE_CODE", element.TypeCode()},
                                                           {"TYPE_NAME", element.TypeName()}});
            // The two IDs are taken separately, so a risk can get its category although no type
            // came back. What is missing stays empty and is stored as null.
            if (found && !(*found)["CATEGORY_ID"].isNull())
                risk.Category = (*found)["CATEGORY_ID"].toInt64();
            if (found && !(*found)["TYPE_ID"].isNull())
                risk.Type = (*found)["TYPE_ID"].toInt64();
            classified = true;
        }
        // The package's ID goes through ImportedID with the import's own record of risk IDs and
        // the generator that New uses too. The risk's category may not be in the loaded list yet
        // at this moment.
        New(risk, ImportedID(element.ID(), &import.NomIDs.Risks, import, kGenerator));
    }
    // What the database has just added is shown too.
    if (classified) {
        // One refresh after the loop serves all the risks added, instead of one for each.
        data.Categories.refresh();
        data.Types.refresh();
    }
    // A package without risks leaves the list as it was, so no change is reported.
    if (elements.Count() > 0)
        DoChange();
}

std::unique_ptr<TVelTemplateBaseForm> TAuditStructRisks::CreateEditor()
{
    // The window gets this list by reference and edits its data directly.
    return std::make_unique<TInstance<TAuditStructRisksEdit>>(*this);
}

} // namespace quenley
