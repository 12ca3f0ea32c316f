/*
 * Reads the financial indicators of one root from the database, lets a window edit them, and
 * carries them to and from XML. The data module keeps the rows in a cached data set, which the
 * window, New and the XML import all change in memory; Write then stores the changes one by one.
 * The list class loads that set before it searches, exports or imports. Export to a file takes
 * another path: it opens a second data module, so the file shows what is stored and not what the
 * window holds.
 */
#include "methodology/reference_editors/indicators/financial_indicators.h"

#include "core/errors/server_exceptions.h"
#include "methodology/reference_editors/indicators/indicator_source.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/xml/indicators.h"
#include "platform/data/errors.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

// The column names are also the field names of the data set. A new column therefore has to go into
// this select, the insert, the update, kColumns, the field list of the data module, and both
// directions of the XML exchange.
const Sql kIndicators{"select FORMULA_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_DESCRIPTION, FORMULA_TYPE, "
                      "FORMULA_EXPRESSION, FORMULA_SOURCE, FORMULA_ALL_PERIODS, ALERT_VALUE, ALERT_WHEN_ABOVE, "
                      "ALERT_MESSAGE from %tm%AUDIT_FINANCIAL_INDICATORS where %root% = :ROOT_ID order by FORMULA_CODE",
                      BothModes()};
// Each parameter is named after its column, because Write passes the row's whole record without
// mapping any names.
const Sql kAddIndicator{
    "insert into %tm%AUDIT_FINANCIAL_INDICATORS (FORMULA_ID, %root%, FORMULA_CODE, FORMULA_NAME, "
    "FORMULA_DESCRIPTION, FORMULA_TYPE, FORMULA_EXPRESSION, FORMULA_SOURCE, FORMULA_ALL_PERIODS, ALERT_VALUE, "
    "ALERT_WHEN_ABOVE, ALERT_MESSAGE) values (:FORMULA_ID, :ROOT_ID, :FORMULA_CODE, :FORMULA_NAME, "
    ":FORMULA_DESCRIPTION, :FORMULA_TYPE, :FORMULA_EXPRESSION, :FORMULA_SOURCE, :FORMULA_ALL_PERIODS, :ALERT_VALUE, "
    ":ALERT_WHEN_ABOVE, :ALERT_MESSAGE)",
    BothModes()};
// A stored indicator is changed where it still is, in the columns that the editor changed since it read them: one
// that a colleague deleted meanwhile is not stored again, and what he changed in the other columns stays.
const Sql kUpdateIndicator{
    "update %tm%AUDIT_FINANCIAL_INDICATORS set "
    "FORMULA_CODE = iif(:FORMULA_CODE_CHANGED = 1, :FORMULA_CODE, FORMULA_CODE), "
    "FORMULA_NAME = iif(:FORMULA_NAME_CHANGED = 1, :FORMULA_NAME, FORMULA_NAME), "
    "FORMULA_DESCRIPTION = iif(:FORMULA_DESCRIPTION_CHANGED = 1, :FORMULA_DESCRIPTION, FORMULA_DESCRIPTION), "
    "FORMULA_TYPE = iif(:FORMULA_TYPE_CHANGED = 1, :FORMULA_TYPE, FORMULA_TYPE), "
    "FORMULA_EXPRESSION = iif(:FORMULA_EXPRESSION_CHANGED = 1, :FORMULA_EXPRESSION, FORMULA_EXPRESSION), "
    "FORMULA_SOURCE = iif(:FORMULA_SOURCE_CHANGED = 1, :FORMULA_SOURCE, FORMULA_SOURCE), "
    "FORMULA_ALL_PERIODS = iif(:FORMULA_ALL_PERIODS_CHANGED = 1, :FORMULA_ALL_PERIODS, FORMULA_ALL_PERIODS), "
    "ALERT_VALUE = iif(:ALERT_VALUE_CHANGED = 1, :ALERT_VALUE, ALERT_VALUE), "
    "ALERT_WHEN_ABOVE = iif(:ALERT_WHEN_ABOVE_CHANGED = 1, :ALERT_WHEN_ABOVE, ALERT_WHEN_ABOVE), "
    "ALERT_MESSAGE = iif(:ALERT_MESSAGE_CHANGED = 1, :ALERT_MESSAGE, ALERT_MESSAGE) "
    "where FORMULA_ID = :FORMULA_ID and %root% = :ROOT_ID",
    BothModes()};
const Sql kDeleteIndicator{"delete from %tm%AUDIT_FINANCIAL_INDICATORS where FORMULA_ID = :FORMULA_ID %and_audit%",
                           BothModes()};
// New rows of the window, of New and of an import all draw their IDs from this one generator, so
// that they do not collide in the same table.
constexpr char kGenerator[] = "GEN_AUDIT_FINANCIAL_IND_ID";

// The captions are only marked for translation here, since these constants are built before a
// translator can be installed. TSourceMenu::Items translates them when it builds the menu, which
// is why they are marked in the context of that class.
const std::vector<TSourceNames> kReferences{
    {QT_TRANSLATE_NOOP("TSourceMenu", "Statement of Financial Position"),
     {"SFPValue", "SFPCurrent", "SFPPrevious", "SFPPrePrevious"}},
    {QT_TRANSLATE_NOOP("TSourceMenu", "Income Statement"), {"ISValue", "ISCurrent", "ISPrevious", "ISPrePrevious"}},
    {QT_TRANSLATE_NOOP("TSourceMenu", "Trial Balance"), {"TBOBDr", "TBOBCr", "TBTODr", "TBTOCr", "TBCBDr", "TBCBCr"}}};

// The columns for which Write asks for changed flags. Each name needs its own pair of parameters
// in kUpdateIndicator: if just ALERT_VALUE went from 0 to 5, ALERT_VALUE_CHANGED is 1 and 5 is
// stored, while the other nine columns are set to what they already hold. The flag also lets a
// column be emptied, which a test of the new value for null could not tell from no change.
const QStringList kColumns{"FORMULA_CODE",       "FORMULA_NAME",   "FORMULA_DESCRIPTION", "FORMULA_TYPE",
                           "FORMULA_EXPRESSION", "FORMULA_SOURCE", "FORMULA_ALL_PERIODS", "ALERT_VALUE",
                           "ALERT_WHEN_ABOVE",   "ALERT_MESSAGE"};

// Both dialogs share this request and differ in their title alone, so that a file saved by one is
// listed by the other.
FileRequest IndicatorsFile(const QString& title)
{
    return {.title = title,
            .filter = TAuditStructFinancialIndicators::tr("XML files (*.xml)|*.xml|All files (*.*)|*.*"),
            .extension = "xml"};
}

// Edits the list's own data set and not a copy, so rows that Import adds appear in the grid at
// once and are stored or dropped with the other edits.
class TAuditStructFinancialIndicatorsForm : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructFinancialIndicatorsForm)

public:
    explicit TAuditStructFinancialIndicatorsForm(TAuditStructFinancialIndicators& list)
        : TReferenceListEditor(
              list,
              {.Caption = tr("Financial indicators"), .Icon = "statistics", .HelpContext = 302205, .Size = {120, 36}}),
          FIndicators(list),
          DM(list.Data()),
          FSourceMenu(*this, DM.Indicators, kReferences),
          acImport(this, "acImport", tr("Import"), "import",
                   {.run =
                        [this] {
                            // The path is empty when the user cancels the dialog, and then nothing
                            // is read. Import is disabled for a read-only list because it appends
                            // rows; Export stays enabled, as it changes nothing.
                            if (const QString path = askOpenFile(IndicatorsFile(tr("Load from file"))); !path.isEmpty())
                                FIndicators.LoadFromFile(path);
                        },
                    .enabled = [this] { return !DM.Indicators.isReadOnly(); }}),
          acExport(this, "acExport", tr("Export"), "export", [this] {
              if (const QString path = askSaveFile(IndicatorsFile(tr("Save to file"))); !path.isEmpty())
                  FIndicators.SaveToFile(path);
          })
    {
    }

protected:
    // The tabs below the grid show the long texts of its current row. The script language has no
    // control in this window, so a row begun here keeps the initial PascalScript.
    Layout Content() override
    {
        return Splitter{Grid{"dgIndicators", DM.Indicators}
                            .columns({"FORMULA_CODE", GridColumn{"FORMULA_NAME"}.stretch(), "FORMULA_EXPRESSION",
                                      "FORMULA_ALL_PERIODS", "ALERT_WHEN_ABOVE", "ALERT_VALUE"})
                            .multiSelect()
                            .searchPanel()
                            .navigator(),
                        Tabs{Page(tr("Source"), Button("btInsert", SubMenu{tr("Insert"), "add", FSourceMenu.Items()}),
                                  Input(DM.Indicators, "FORMULA_SOURCE").code().noCaption()),
                             Page(tr("Description"), Input(DM.Indicators, "FORMULA_DESCRIPTION").memo().noCaption()),
                             Page(tr("Alert message"), Input(DM.Indicators, "ALERT_MESSAGE").memo().noCaption())}}
            .vertical();
    }

    Layout ButtonRow() override { return SaveCancelButtons({Button{acImport}, Button{acExport}}); }

private:
    // Members are initialised in the order of their declaration, whatever the order in the
    // constructor. DM has to stay above FSourceMenu, which takes its data set, and FIndicators
    // above the actions that use it.
    TAuditStructFinancialIndicators& FIndicators;
    TAuditStructFinancialIndicatorsDM& DM;
    TSourceMenu FSourceMenu;
    Action acImport;
    Action acExport;
};

} // namespace

TAuditStructFinancialIndicatorsDM::TAuditStructFinancialIndicatorsDM(TMethodStore& store) : TReferenceListDM(store)
{
    // Because the set is cached, edits stay in memory until the list is saved, and Write then gets
    // them one at a time. The initial values describe an indicator that is an expression, is
    // separate for each period, and alerts at or above 0.
    Indicators.define(
        {.select = store.Text(kIndicators),
         .key = DrawnKey("FORMULA_ID", kGenerator),
         .write = [this](const Change& change) { Write(change); },
         .cached = true},
        {Field{"FORMULA_ID", tr("ID")}.readOnly().hidden(), Field{"FORMULA_CODE", tr("Code")},
         Field{"FORMULA_NAME", tr("Name")}.required(), Field{"FORMULA_DESCRIPTION", tr("Description")}.hidden(),
         Field{"FORMULA_TYPE", tr("Script language")}.choices(ScriptLanguages()).initially("PascalScript").hidden(),
         Field{"FORMULA_EXPRESSION", tr("Type")}.choices({{1, tr("Expression")}, {0, tr("Function")}}).initially(1),
         Field{"FORMULA_SOURCE", tr("Source")}.hidden(),
         Field{"FORMULA_ALL_PERIODS", tr("Expression type")}
             .choices({{1, tr("One for all periods")}, {0, tr("Separate for different periods")}})
             .initially(0),
         Field{"ALERT_WHEN_ABOVE", tr("Alert|=")}.choices({{1, "≥"}, {0, "≤"}}).initially(1),
         Field{"ALERT_VALUE", tr("Alert|Value")}.initially(0), Field{"ALERT_MESSAGE", tr("Alert|Message")}.hidden()});
    // Switching a row from expression to function fills an empty source with the outline of a
    // function of this name.
    OutlineFunctions(Indicators, "FinancialIndicatorsIndicator");
}

// Handles one cached change. Inserts and updates return early, so what reaches the end is a
// deletion, and that is the one kind whose refusal may be reported without stopping the save.
void TAuditStructFinancialIndicatorsDM::Write(const Change& change)
{
    if (change.kind == ChangeKind::Insert) {
        Store.Work().execute(Store.Text(kAddIndicator), Store.Scoped(change.row.record()));
        return;
    }
    if (change.kind == ChangeKind::Update) {
        Store.Work().executeOnRow(Store.Text(kUpdateIndicator), Store.Scoped(WithChangedFlags(change.row, kColumns)));
        return;
    }
    // The savepoint is declared inside the try block, so unwinding ends it before the handler runs
    // and the message is shown. Moved outside, it would still be open while the user reads the
    // warning.
    try {
        const Savepoint undo(Store.Work());
        Store.Work().execute(Store.Text(kDeleteIndicator), Store.Scoped({{"FORMULA_ID", change.row["FORMULA_ID"]}}));
    } catch (const DatabaseError& error) {
        // A named exception is the database's own refusal, with a message meant for the user.
        // Returning normally after the warning lets the remaining changes be written; other
        // errors, such as a lost connection, are thrown on and end the save.
        if (error.kind() != DatabaseError::Kind::NamedException)
            throw;
        showWarning(tr("Unable to delete: %1\nException: %2")
                        .arg(change.row.text("FORMULA_CODE") + " " + change.row.text("FORMULA_NAME"),
                             TServerMessages::GetTranslatedMessage(error)));
    }
}

// Loads first, since a list not yet read would hold no codes and each one would look free.
bool TAuditStructFinancialIndicators::CodeExists(const QString& code)
{
    Load();
    return bool(Data().Indicators.findAnywhere("FORMULA_CODE", code));
}

// Adds the row in memory and leaves storing it to the next save. It does not call DoChange, so a
// caller that adds many rows can announce them once, as the import does.
qint64 TAuditStructFinancialIndicators::New(const Record& values, qint64 id)
{
    if (id < 0)
        id = Store().NextID(kGenerator);
    // The ID is set on a copy after the values are taken over, so it replaces a FORMULA_ID that
    // the caller's record may contain.
    Record row = values;
    row.set("FORMULA_ID", id);
    Data().Indicators.append(row);
    return id;
}

namespace {

// Takes the data set as a parameter because it serves two sources: the list's own rows for
// SaveToXMLDocument and a fresh read of the stored ones for SaveToFile.
void WriteIndicators(const DataSet& indicators, const xml::Document& document)
{
    const TXMLBRMPFinancialIndicatorsType elements = GetFinancialIndicators(document);
    for (const Row& row : indicators.rows()) {
        const TXMLBRMPFinancialIndicatorType element = elements.Add();
        WriteFormula(element, row);
        // A null column is written as the initial value of its field: not for all periods, an
        // alert value of 0, and an alert when above.
        element.AllPeriods = row["FORMULA_ALL_PERIODS"].orElse(0).toBool();
        element.AlertValue = row["ALERT_VALUE"].orElse(0).toDecimal();
        element.AlertWhenAbove = row["ALERT_WHEN_ABOVE"].orElse(1).toBool();
        element.AlertMessage = row.text("ALERT_MESSAGE");
    }
}

} // namespace

void TAuditStructFinancialIndicators::SaveToXMLDocument(const xml::Document& document)
{
    Load();
    WriteIndicators(Data().Indicators, document);
}

// Works in two passes: it turns the elements into records, then appends those. An error in the
// first pass leaves the list untouched, and one in the second is undone row by row.
void TAuditStructFinancialIndicators::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    // The whole document is read before the list changes, so that a value refused anywhere adds none of it.
    std::vector<std::pair<Record, qint64>> read;
    for (const TXMLBRMPFinancialIndicatorType& element : GetFinancialIndicators(document).All())
        read.emplace_back(Record{{"FORMULA_CODE", element.Code()},
                                 {"FORMULA_NAME", element.Name()},
                                 {"FORMULA_DESCRIPTION", element.Description()},
                                 {"FORMULA_TYPE", element.ScriptType()},
                                 {"FORMULA_EXPRESSION", element.Expression()},
                                 {"FORMULA_SOURCE", element.Source()},
                                 {"FORMULA_ALL_PERIODS", element.AllPeriods()},
                                 {"ALERT_VALUE", element.AlertValue()},
                                 {"ALERT_WHEN_ABOVE", element.AlertWhenAbove()},
                                 {"ALERT_MESSAGE", element.AlertMessage()}},
                          element.ID());
    DataSet& indicators = Data().Indicators;
    // Holds the IDs of rows that were really appended. If the third of three is refused, New
    // throws before its ID is pushed, so the two earlier rows are removed and the error goes on to
    // the caller without a call of DoChange.
    std::vector<qint64> added;
    try {
        for (const auto& [values, id] : read)
            added.push_back(New(values, ImportedID(id, nullptr, import, kGenerator)));
    } catch (...) {
        // One that the list refuses, such as one with too long a code, takes back those added before it.
        for (const qint64 id : added)
            indicators.remove(indicators.findAnywhere("FORMULA_ID", id).id());
        throw;
    }
    // A document without indicators changes nothing, so no change is announced.
    if (!read.empty())
        DoChange();
}

void TAuditStructFinancialIndicators::SaveToFile(const QString& fileName)
{
    // The file holds the indicators as they are stored: what the editor has imported or changed and not saved yet
    // stays out of it.
    TAuditStructFinancialIndicatorsDM stored(Store());
    // This data module is separate from Data(), so opening it neither disturbs the window's rows
    // nor sees its unsaved edits.
    stored.Open();
    const xml::Document document;
    WriteIndicators(stored.Indicators, document);
    document.save(fileName);
}

void TAuditStructFinancialIndicators::LoadFromFile(const QString& fileName)
{
    // Finishes the edit in progress before the import appends rows to the same data set.
    Data().DatasetList.Post();
    // The context starts empty, so a file is imported on its own, with no links to IDs of an
    // earlier import.
    TImportContext import;
    LoadFromXMLDocument(xml::Document::fromFile(fileName), import);
}

std::unique_ptr<TVelTemplateBaseForm> TAuditStructFinancialIndicators::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructFinancialIndicatorsForm>>(*this);
}

} // namespace quenley
