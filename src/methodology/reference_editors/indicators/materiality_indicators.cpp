/*
 * Reads the materiality indicators of one root, lets a window edit them with their range of
 * percentages, and exchanges them with XML. The data module defines the fields and checks each
 * percentage as it is entered. The window, New and the XML methods all work on that one data set,
 * which the list loads before it searches, exports or imports. The script languages, the function
 * outline and the insert menu are shared with the financial indicators.
 */
#include "methodology/reference_editors/indicators/materiality_indicators.h"

#include "methodology/reference_editors/indicators/indicator_source.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/indicators.h"
#include "platform/data/errors.h"

namespace quenley {
namespace {

// The column names are also the field names defined in the data module, so a new column has to be
// added in both places, in New and in both XML methods.
const Sql kIndicators{"select FORMULA_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_DESCRIPTION, FORMULA_TYPE, "
                      "FORMULA_EXPRESSION, FORMULA_SOURCE, FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP "
                      "from %tm%AUDIT_MATERIALITY_INDICATORS where %root% = :ROOT_ID order by FORMULA_CODE",
                      BothModes()};
constexpr char kGenerator[] = "GEN_AUDIT_MATERIALITY_IND_ID";

// The names that the insert menu offers, by group: 3, 3, 6 and 2 of them. Captions are marked in
// the context of TSourceMenu, which translates them when it builds the menu.
const std::vector<TSourceNames> kReferences{
    {QT_TRANSLATE_NOOP("TSourceMenu", "Statement of Financial Position"),
     {"SFPCurrent", "SFPPrevious", "SFPPrePrevious"}},
    {QT_TRANSLATE_NOOP("TSourceMenu", "Income Statement"), {"ISCurrent", "ISPrevious", "ISPrePrevious"}},
    {QT_TRANSLATE_NOOP("TSourceMenu", "Trial Balance"), {"TBOBDr", "TBOBCr", "TBTODr", "TBTOCr", "TBCBDr", "TBCBCr"}},
    {QT_TRANSLATE_NOOP("TSourceMenu", "Financial Statement Lines"), {"FSCurrent", "FSPrevious"}}};

class TAuditStructMaterialityIndicatorsForm : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructMaterialityIndicatorsForm)

public:
    explicit TAuditStructMaterialityIndicatorsForm(TAuditStructMaterialityIndicators& list)
        : TReferenceListEditor(
              list,
              {.Caption = tr("Materiality indicators"), .Icon = "percent", .HelpContext = 302204, .Size = {110, 34}}),
          DM(list.Data()),
          FSourceMenu(*this, DM.Indicators, kReferences)
    {
    }

protected:
    // The grid offers the script language here, so it can be chosen before the type is switched to
    // a function, when the outline is written in that language.
    Layout Content() override
    {
        return Splitter{Grid{"dgIndicators", DM.Indicators}
                            .columns({"FORMULA_CODE", GridColumn{"FORMULA_NAME"}.stretch(), "FORMULA_TYPE",
                                      "FORMULA_EXPRESSION", "FORMULA_RANGE_MINP", "FORMULA_RANGE_MAXP"})
                            .multiSelect()
                            .navigator(),
                        Tabs{Page(tr("Source"), Button("btInsert", SubMenu{tr("Insert"), "add", FSourceMenu.Items()}),
                                  Input(DM.Indicators, "FORMULA_SOURCE").code().noCaption()),
                             Page(tr("Description"), Input(DM.Indicators, "FORMULA_DESCRIPTION").memo().noCaption())}}
            .vertical();
    }

private:
    // DM has to be declared before FSourceMenu, whose constructor takes its data set; members are
    // initialised in this order.
    TAuditStructMaterialityIndicatorsDM& DM;
    TSourceMenu FSourceMenu;
};

} // namespace

TAuditStructMaterialityIndicatorsDM::TAuditStructMaterialityIndicatorsDM(TMethodStore& store) : TReferenceListDM(store)
{
    // Builds a percentage field, so that both ends of the range share one format and one check.
    // The check runs long after this constructor has returned, so it captures the name and label
    // by value; the name is a pointer and must come from a string literal, as it does below.
    const auto percent = [](const char* name, const QString& label, int initial) {
        return Field{name, label}.format("0.0").initially(initial).onValidate([name, label](const Value& value) {
            // Both limits are included: 0.01 and 100 pass, while 0, 0.005 and 100.5 are refused.
            // Null passes, so a limit may be left empty. The limits are compared as decimals,
            // since 0.01 has no exact binary fraction.
            if (!value.isNull() && (value.toDecimal() < Decimal("0.01") || value.toDecimal() > Decimal(100)))
                throw ValidationError(tr("%1 is not a valid value for field '%2'. The allowed range is %3 to %4")
                                          .arg(value.toString(), label, "0.01", "100"),
                                      {name});
        });
    };
    // The table, key and generator are handed to OwnTable, so this list has no insert, update or
    // delete statement of its own. A new indicator starts as a PascalScript expression with a
    // range of 1 to 5 percent.
    Indicators.define(
        OwnTable(kIndicators, "AUDIT_MATERIALITY_INDICATORS", "FORMULA_ID", kGenerator),
        {Field{"FORMULA_ID", tr("ID")}.readOnly().hidden(), Field{"FORMULA_CODE", tr("Code")},
         Field{"FORMULA_NAME", tr("Name")}.required(), Field{"FORMULA_DESCRIPTION", tr("Description")}.hidden(),
         Field{"FORMULA_TYPE", tr("Language")}.choices(ScriptLanguages()).initially("PascalScript"),
         Field{"FORMULA_EXPRESSION", tr("Type")}.choices({{1, tr("Expression")}, {0, tr("Function")}}).initially(1),
         Field{"FORMULA_SOURCE", tr("Source")}.hidden(), percent("FORMULA_RANGE_MINP", tr("Min %"), 1),
         percent("FORMULA_RANGE_MAXP", tr("Max %"), 5)});
    // The name given to the function in the outline; it differs from that of the financial
    // indicators.
    OutlineFunctions(Indicators, "MaterialityIndicator");
}

// Loads first, since a list not yet read would find no code at all.
bool TAuditStructMaterialityIndicators::CodeExists(const QString& code)
{
    Load();
    return bool(Data().Indicators.findAnywhere("FORMULA_CODE", code));
}

// Five strings and two decimals follow each other, so the compiler does not notice two that are
// swapped; check the order at each call. A negative ID draws the next one from the generator, and
// any other is used as given.
qint64 TAuditStructMaterialityIndicators::New(const QString& code, const QString& name, const QString& description,
                                              const QString& scriptType, const QString& source, bool expression,
                                              const Decimal& minPercent, const Decimal& maxPercent, qint64 id)
{
    if (id < 0)
        id = Store().NextID(kGenerator);
    // Appends in memory and does not call DoChange, which is left to the caller. The flag for an
    // expression is stored as the type: true for an expression, false for a function.
    Data().Indicators.append({{"FORMULA_ID", id},
                              {"FORMULA_CODE", code},
                              {"FORMULA_NAME", name},
                              {"FORMULA_DESCRIPTION", description},
                              {"FORMULA_TYPE", scriptType},
                              {"FORMULA_SOURCE", source},
                              {"FORMULA_EXPRESSION", expression},
                              {"FORMULA_RANGE_MINP", minPercent},
                              {"FORMULA_RANGE_MAXP", maxPercent}});
    return id;
}

void TAuditStructMaterialityIndicators::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    const TXMLBRMPMaterialityIndicatorsType elements = GetMaterialityIndicators(document);
    // Writes the rows as the list holds them now, in its own order. WriteFormula fills the part
    // shared with the financial indicators, and the two percentages are added here.
    for (const Row& row : Data().Indicators.rows()) {
        const TXMLBRMPMaterialityIndicatorType element = elements.Add();
        WriteFormula(element, row);
        element.MinPercent = row["FORMULA_RANGE_MINP"].orElse(0).toDecimal();
        element.MaxPercent = row["FORMULA_RANGE_MAXP"].orElse(0).toDecimal();
    }
}

void TAuditStructMaterialityIndicators::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    const TXMLBRMPMaterialityIndicatorsType elements = GetMaterialityIndicators(document);
    // Each element becomes a new row under the ID that ImportedID returns for it, with the
    // generator of this table. The source comes before the expression flag, as New expects,
    // although the select has them the other way round.
    for (const TXMLBRMPMaterialityIndicatorType& element : elements.All())
        New(element.Code(), element.Name(), element.Description(), element.ScriptType(), element.Source(),
            element.Expression(), element.MinPercent(), element.MaxPercent(),
            ImportedID(element.ID(), nullptr, import, kGenerator));
    // Announces the import once, after the last row, and not at all for a document without
    // indicators.
    if (elements.Count() > 0)
        DoChange();
}

// The window gets this list itself, so its edits go to the same data set that New and the XML
// methods use.
std::unique_ptr<TVelTemplateBaseForm> TAuditStructMaterialityIndicators::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructMaterialityIndicatorsForm>>(*this);
}

} // namespace quenley
