/*
 * Puts the lines of a statement and their formula rows on screen, and carries the lines to and
 * from an items file. The form holds no lines itself: both grids and the commands work on the data
 * sets of the list's data module, and saving renumbers the lines before the base editor takes
 * over. Export builds the list's usual document and then replaces the numbers in it. Import reads
 * a file into plain structures, checks them, and merges them in two passes, values and formulas
 * first and parents second.
 */
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "methodology/xml/accounts.h"
#include "platform/widgets/messages.h"
#include "ui/settings/color_settings.h"

#include <set>

namespace quenley {
namespace {

/// Formula rows that select the line's own accounts need no operator, filter value or entered value.
void Shaded(bool on, CellStyle& style)
{
    if (on)
        style.background = TCommonColors::DarkWindow();
}

// Serves either statement, with the differences taken from DM.Kind. The list and its data module
// must outlive the form, which keeps references to both.
class TAuditStructStatementLinesEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructStatementLinesEdit)

public:
    explicit TAuditStructStatementLinesEdit(TStatementLines& list)
        : TReferenceListEditor(list, {.Caption = list.GetName(),
                                      .Icon = "list-numbered",
                                      .HelpContext = list.Data().Kind.HelpContext,
                                      .Size = {130, 36}}),
          FLines(list),
          DM(list.Data()),
          acImportItems(this, "acImportItems", tr("Import"), "import",
                        {.run = [this] { ImportItems(); }, .enabled = Writable()}),
          acExportItems(this, "acExportItems", tr("Export"), "export", [this] { ExportItems(); }),
          acFormulaCommonFSItem(
              this, "acFormulaCommonFSItem", tr("Add FS Item Code to formulas"), "formula",
              {.shortcut = "Ctrl+Alt+F",
               .run =
                   [this] {
                       // The code is read from the current line when the command runs, not when
                       // the action is made. On a line with the code 1210 it appends one added
                       // row, not a subtracted one, whose filter is 1210.
                       DM.AppendFormula({{avKSDT, false}}, sfftFSItemCode, DM.Lines.text("ITEM_SHIF"));
                   },
               .enabled = Writable()})
    {
        // Each action refers to its command without copying it, so the kind's command table must
        // stay in place as long as the form lives. The captions are plain strings that are looked
        // up in the translation context of TStatementLines, not in that of this class.
        for (const TFormulaCommand& command : DM.Kind.Commands)
            FCommands.push_back(
                std::make_unique<Action>(this, command.Name, TStatementLines::tr(command.Caption), "formula",
                                         ActionOptions{.shortcut = command.Shortcut,
                                                       .run = [this, &command] { DM.AppendFormula(command.Terms); },
                                                       .enabled = Writable()}));
    }

protected:
    Layout Content() override
    {
        MenuItems commands;
        for (const auto& command : FCommands)
            commands.emplace_back(*command);
        commands.emplace_back(acFormulaCommonFSItem);
        return Column{
            Across{Label(tr("Items:")), Button{acImportItems}, Button{acExportItems}, Stretch{}},
            Splitter{
                Group(tr("Items"),
                      Grid{"dgItems", DM.Lines}
                          .columns({GridColumn{"ITEM_NAME"}.stretch(), "ITEM_SHIF", "ITEM_CALC_TYPE",
                                    GridColumn{"ITEM_VALUE_FILTER"}.style([](const Row& row, CellStyle& style) {
                                        // An empty calculation type counts as 0 here. The shade is
                                        // only a hint: nothing in this style stops the user from
                                        // filling the cell.
                                        Shaded(row["ITEM_CALC_TYPE"].orElse(0).toInt() == vctNone, style);
                                    }),
                                    "ITEM_NO"})
                          .expanded()
                          .unsortable()
                          .navigator()
                          .draggable()
                          .onDrop([](const GridDrop& drop) { return drop.target && drop.rows.size() == 1; },
                                  [this](const GridDrop& drop) {
                                      // The drop rule above admits a drop only with a target and
                                      // exactly one dragged row, so both IDs exist here.
                                      DM.Move(drop.rows.front().id(), drop.target.id(), drop.position);
                                  })),
                Group(tr("Calculation formulas"),
                      Grid{dgFormulas, DM.Formulas}
                          .columns({GridColumn{"SUBSTRACT_VALUE"}.titleHint(tr("Operation")).width(40).readOnly(),
                                    "FILTER_TYPE",
                                    GridColumn{"OPERAND_VALUE"}.style([](const Row& row, CellStyle& style) {
                                        Shaded(row["FILTER_TYPE"].orElse(0).toInt() == sfftSelectedItem, style);
                                    }),
                                    GridColumn{"ACCOUNT_FILTER"}.stretch().style([](const Row& row, CellStyle& style) {
                                        Shaded(row["FILTER_TYPE"].orElse(0).toInt() == sfftSelectedItem, style);
                                    }),
                                    GridColumn{"ACCOUNT_VALUE"}.style([](const Row& row, CellStyle& style) {
                                        Shaded(row["FILTER_TYPE"].orElse(0).toInt() == sfftEnteredItemValue, style);
                                    })})
                          .unsortable()
                          .onActivate([this] { FlipSign(); })
                          .contextMenu(commands)
                          .navigator()),
            }
                .vertical()};
    }

    /// The numbers follow the order that the user sees.
    void DoSaveData() override
    {
        // The order matters. A row still being edited is posted first so that it takes part in the
        // numbering, and the numbering comes before the base class saves, or the new numbers would
        // miss that save.
        DM.DatasetList.Post();
        DM.Renumber();
        TReferenceListEditor::DoSaveData();
    }

private:
    /// The commands that change the lines are not offered to whom may only read them.
    Rule Writable() const
    {
        // The answer is worked out anew whenever the rule is asked, so the actions follow the
        // read-only state of the lines as it changes. The same rule serves the formula commands,
        // although it looks at the lines alone.
        return [this] { return !DM.Lines.isReadOnly(); };
    }

    static FileRequest ItemsFile(const QString& title)
    {
        return {.title = title, .filter = tr("XML Files (*.xml)|*.xml"), .fileName = "items", .extension = "xml"};
    }

    /// A double click on the sign turns "+" into "-" and back.
    void FlipSign()
    {
        // Activating a row in another column does nothing. The sign column is read-only in the
        // grid, so its value is changed here through the data set instead. An empty sign counts as
        // 0, a plus, and so turns into 1.
        const GridColumn* column = dgFormulas.currentColumn();
        if (!column || column->name() != "SUBSTRACT_VALUE" || DM.Formulas.currentId() == kNoRow ||
            DM.Formulas.isReadOnly())
            return;
        DM.Formulas.set("SUBSTRACT_VALUE", DM.Formulas["SUBSTRACT_VALUE"].orElse(0).toInt() == 0 ? 1 : 0);
    }

    void ImportItems()
    {
        // An empty path means that no file was chosen, and the list stays as it is.
        if (const QString path = askOpenFile(ItemsFile(tr("Import items from file"))); !path.isEmpty())
            FLines.ImportItems(path);
    }

    void ExportItems()
    {
        if (const QString path = askSaveFile(ItemsFile(tr("Export items to file"))); !path.isEmpty())
            FLines.ExportItems(path);
    }

    TStatementLines& FLines;
    TStatementLinesDM& DM;
    // A member, where the grid of the lines is made in place, because FlipSign has to ask it for
    // the current column.
    DataGrid dgFormulas{"dgFormulas"};
    Action acImportItems;
    Action acExportItems;
    Action acFormulaCommonFSItem;
    // Held by pointer so that the actions keep their addresses while the vector grows.
    std::vector<std::unique_ptr<Action>> FCommands;
};

} // namespace

std::unique_ptr<TVelTemplateBaseForm> TStatementLines::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructStatementLinesEdit>>(*this);
}

// Changes the numbers in the document only; ITEM_NO in the data set keeps its value. The handle to
// the items is taken before the document is filled and read afterwards.
void TStatementLines::ExportItems(const QString& fileName)
{
    TStatementLinesDM& data = Data();
    data.DatasetList.Post();
    const xml::Document document;
    const TXMLBRMPAccountItemsType items = GetAccountItems(document);
    SaveToXMLDocument(document);
    // The editor's file is numbered as the editor shows the lines.
    int no = 0;
    // Counts through the whole tree from 1, not anew under each parent: a line A with B below it,
    // followed by C at the top, gives A 1, B 2 and C 3.
    std::map<qint64, int> positions;
    for (const Row& line : data.Lines.descendantsOf(kNoRow))
        positions[line["ITEM_ID"].toInt64()] = ++no;
    // An ID that is not among the lines would get the number 0, since the map adds a missing key
    // with that value.
    for (const TXMLBRMPAccountItemType& item : items.All())
        item.No = positions[item.ID()];
    document.save(fileName);
}

namespace {

/// An item of an items file as read, before any line takes it.
struct TFileItem
{
    struct TFormula
    {
        QString Filter;
        bool Subtract;
        int Value, FilterType, Operator;
    };

    // Both IDs are the file's own and mean nothing among the lines until the import has mapped
    // them. A ParentID of 0 stands for an item at the top.
    qint64 ID, ParentID;
    int No, Group, CalcType, ValueFilter;
    QString Code, Name;
    std::vector<TFormula> Formulas;
};

} // namespace

// Lines are matched by code, never by the file's ID. Parents have to wait for a second pass,
// because an item may come before its parent in the file, when that parent has no line to point to
// yet.
void TStatementLines::ImportItems(const QString& fileName)
{
    TStatementLinesDM& data = Data();
    DataSet& lines = data.Lines;
    DataSet& formulas = data.Formulas;
    data.DatasetList.Post();

    // The file is read and checked whole before the lines change: a value refused anywhere in it changes none of them.
    std::vector<TFileItem> file;
    for (const TXMLBRMPAccountItemType& item : LoadAccountItems(fileName).All()) {
        TFileItem read{.ID = item.ID(),
                       .ParentID = item.ParentID(),
                       .No = item.No(),
                       .Group = item.Group(),
                       .CalcType = item.CalcType(),
                       .ValueFilter = item.ValueFilter(),
                       .Code = item.Code(),
                       .Name = item.Name(),
                       .Formulas = {}};
        for (const TXMLBRMPAccountAccountType& account : item.AccountCalc().All())
            read.Formulas.push_back({.Filter = account.AccountFilter(),
                                     .Subtract = account.SubstractValue(),
                                     .Value = account.AccountValue(),
                                     .FilterType = account.FilterType(),
                                     .Operator = account.OperatorValue()});
        file.push_back(std::move(read));
    }
    // The IDs are the keys by which parents are found later. With a repeated ID, children could no
    // longer tell which of the two items they belong to.
    std::set<qint64> fileIDs;
    for (const TFileItem& item : file)
        if (!fileIDs.insert(item.ID).second)
            throw Error(tr("The file holds the item ID %1 twice").arg(item.ID));
    // Runs after the set of IDs is complete, so a parent may stand later in the file than its
    // child. This check is also what lets the last pass look up parents with at(), which throws on
    // a missing key.
    std::map<qint64, qint64> fileParents;
    for (const TFileItem& item : file) {
        if (item.ParentID != 0 && !fileIDs.contains(item.ParentID))
            throw Error(tr("The item %1 names a parent that the file does not hold").arg(item.Code));
        fileParents[item.ID] = item.ParentID;
    }
    // Two items that name each other, say 5 under 7 and 7 under 5, both pass the check above, yet
    // neither would hang from the top of the tree.
    if (const auto looped = FirstBelowItself(fileParents))
        throw Error(tr("The file puts the item ID %1 below itself").arg(*looped));
    // A line needs a name, and a text longer than its line or formula takes is refused, here rather than at the line.
    const auto fits = [](const Field& field, const QString& text) {
        if (field.isTooLong(Value(text)))
            throw field.tooLong(Field::characterCount(text));
    };
    for (const TFileItem& item : file) {
        if (item.Name.trimmed().isEmpty())
            throw Error(tr("The item ID %1 has no name").arg(item.ID));
        fits(lines.field("ITEM_SHIF"), item.Code);
        fits(lines.field("ITEM_NAME"), item.Name);
        for (const TFileItem::TFormula& formula : item.Formulas)
            fits(formulas.field("ACCOUNT_FILTER"), formula.Filter);
    }

    const DataSet::Batch batch(lines);
    // Counted before anything is added, so that new lines do not pass for old ones that the file
    // left out.
    const int before = lines.rowCount();
    int matched = 0;
    std::map<qint64, qint64> lineOf;   // the file's ID to the line's
    std::map<qint64, qint64> parentOf; // the line's ID to the file's parent ID
    for (const TFileItem& item : file) {
        const Record values{{"ITEM_NAME", item.Name},
                            {"ITEM_GROUP", item.Group},
                            {"ITEM_CALC_TYPE", item.CalcType},
                            {"ITEM_VALUE_FILTER", item.ValueFilter},
                            {"ITEM_NO", item.No}};
        // An item without a code is always added as a new line; searching for the empty code could
        // hit an unrelated line that has none either.
        const Row existing = item.Code.isEmpty() ? Row() : lines.findAnywhere("ITEM_SHIF", item.Code);
        qint64 id = 0;
        if (existing) {
            id = existing["ITEM_ID"].toInt64();
            lines.update(existing.id(), values);
            // The file's formulas replace those of a matched line instead of joining them. The
            // loop runs over the rows of all lines, hence the test of LINE_ID.
            for (const Row& formula : formulas.allRows())
                if (formula["LINE_ID"].toInt64() == id)
                    formulas.remove(formula.id());
            ++matched;
        } else {
            // The -1 asks for a fresh ID and the 0 leaves the line without a parent for now. The
            // file's ID is not reused, which is why lineOf is needed.
            id = NewItem(item.No, item.Code, item.Name, -1, item.Group, 0, item.CalcType, item.ValueFilter);
        }
        lineOf.emplace(item.ID, id);
        parentOf[id] = item.ParentID;
        int no = data.NextFormulaNo();
        for (const TFileItem::TFormula& formula : item.Formulas)
            NewFormula(id, no++, formula.Filter, formula.Subtract, formula.Value, formula.FilterType, formula.Operator);
    }
    // Stays null when the file matched as many lines as there were. With 10 lines before and 8
    // matched, the extra line is made, and a file of 12 items gives it the number 13.
    Value notFound;
    if (matched < before)
        notFound = NewItem(int(file.size()) + 1, {}, tr("Not found"), -1, 0, 0, 0, 0);
    for (const Row& line : lines.allRows()) {
        const qint64 id = line["ITEM_ID"].toInt64();
        Value parent;
        if (const auto found = parentOf.find(id); found != parentOf.end()) {
            if (found->second != 0)
                parent = lineOf.at(found->second);
        } else if (Value(id) != notFound) {
            parent = notFound;
        }
        // Lines that already hang in the right place are not written, so they gain no needless
        // change.
        if (line["PARENT_ID"] != parent)
            lines.update(line.id(), {{"PARENT_ID", parent}});
    }
}

} // namespace quenley
