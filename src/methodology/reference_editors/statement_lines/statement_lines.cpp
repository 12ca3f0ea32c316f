/*
 * Keeps the lines of the statement of financial position and of the income statement, each a tree
 * of lines with formula rows, in a methodology or in an engagement's copy. Both statements share
 * one data module; a kind object and the mode select the SQL variant. Edits stay cached in two
 * linked data sets. On saving, lines are inserted or updated first, while new parents, changed
 * formulas and deletions are collected and written afterwards in a fixed order, before the server
 * renumbers the lines. XML export and import work on the same cached rows, so an import is stored
 * by a later save.
 */
#include "methodology/reference_editors/statement_lines/statement_lines.h"

#include "core/database/db_connection.h"
#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "methodology/xml/accounts.h"

namespace quenley {
namespace {

// These four sets fill the placeholders in the statements below. Both statements call the same
// renumbering procedure within a mode; the tables and the line column differ.
const Macros kSFPInMethod{{"table", "AUDIT_ACCOUNT_ITEMS"},
                          {"formulas", "AUDIT_ACCOUNT_ITEMS_FORMULAS"},
                          {"line", "ACCOUNTITEM_ID"},
                          {"renumber", "RENUMBER_AUDIT_FSITEMS"}};
const Macros kSFPInAudit{{"table", "TM_AUDIT_ACCOUNT_ITEMS"},
                         {"formulas", "TM_AUDIT_ACCOUNT_ITEMS_FORMULAS"},
                         {"line", "ACCOUNTITEM_ID"},
                         {"renumber", "RENUMBER_AS_AUDIT_FSITEMS"}};
const Macros kISInMethod{{"table", "AUDIT_ACCOUNT_ISITEMS"},
                         {"formulas", "AUDIT_ACCOUNT_ISITEMS_FORMULAS"},
                         {"line", "ACCOUNTISITEM_ID"},
                         {"renumber", "RENUMBER_AUDIT_FSITEMS"}};
const Macros kISInAudit{{"table", "TM_AUDIT_ACCOUNT_ISITEMS"},
                        {"formulas", "TM_AUDIT_ACCOUNT_ISITEMS_FORML"},
                        {"line", "ACCOUNTISITEM_ID"},
                        {"renumber", "RENUMBER_AS_AUDIT_FSITEMS"}};

/// The statement of financial position in both modes, then the income statement.
std::vector<Macros> BothLists()
{
    // The order is a contract with TStatementLinesDM::Text(), which picks by position: 0 and 1 are
    // the financial position in the methodology and in an engagement, 2 and 3 the income statement
    // likewise.
    std::vector<Macros> variants = BothModes(kSFPInMethod, kSFPInAudit);
    for (Macros& macros : BothModes(kISInMethod, kISInAudit))
        variants.push_back(std::move(macros));
    return variants;
}

const Sql kLines{
    "select ITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_GROUP, ITEM_CALC_TYPE, "
    "ITEM_VALUE_FILTER from %table% where %root% = :ROOT_ID order by ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_ID",
    BothLists()};
const Sql kFormulas{
    "select %line% as LINE_ID, ITEM_NO, ACCOUNT_VALUE, SUBSTRACT_VALUE, OPERATION_SIGN, ACCOUNT_FILTER, "
    "FILTER_TYPE, OPERAND_VALUE from %formulas% where %root% = :ROOT_ID order by %line%, ITEM_NO",
    BothLists()};
// PARENT_ID is left out on purpose: the parent may be a new line that is not inserted yet, so
// kSetParent fills it in once all lines exist.
const Sql kInsertLine{"insert into %table% (ITEM_ID, %root%, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_GROUP, "
                      "ITEM_CALC_TYPE, ITEM_VALUE_FILTER) values (:ITEM_ID, :ROOT_ID, :ITEM_NO, :ITEM_SHIF, "
                      ":ITEM_NAME, :ITEM_GROUP, :ITEM_CALC_TYPE, :ITEM_VALUE_FILTER)",
                      BothLists()};
// A stored line is changed in the columns that the editor changed since it read it: what a colleague stored meanwhile
// in the others stays.
const Sql kUpdateLine{"update %table% set "
                      "ITEM_NO = iif(:ITEM_NO_CHANGED = 1, :ITEM_NO, ITEM_NO), "
                      "ITEM_SHIF = iif(:ITEM_SHIF_CHANGED = 1, :ITEM_SHIF, ITEM_SHIF), "
                      "ITEM_NAME = iif(:ITEM_NAME_CHANGED = 1, :ITEM_NAME, ITEM_NAME), "
                      "ITEM_GROUP = iif(:ITEM_GROUP_CHANGED = 1, :ITEM_GROUP, ITEM_GROUP), "
                      "ITEM_CALC_TYPE = iif(:ITEM_CALC_TYPE_CHANGED = 1, :ITEM_CALC_TYPE, ITEM_CALC_TYPE), "
                      "ITEM_VALUE_FILTER = iif(:ITEM_VALUE_FILTER_CHANGED = 1, :ITEM_VALUE_FILTER, ITEM_VALUE_FILTER) "
                      "where ITEM_ID = :ITEM_ID and %root% = :ROOT_ID",
                      BothLists()};
// Each name here yields the _CHANGED parameter that kUpdateLine tests, so a column added to one
// must be added to the other. PARENT_ID is missing because kSetParent writes it.
const QStringList kLineColumns{"ITEM_NO",    "ITEM_SHIF",      "ITEM_NAME",
                               "ITEM_GROUP", "ITEM_CALC_TYPE", "ITEM_VALUE_FILTER"};
const Sql kSetParent{"update %table% set PARENT_ID = :PARENT_ID where ITEM_ID = :ITEM_ID and %root% = :ROOT_ID",
                     BothLists()};
const Sql kDeleteLine{"delete from %table% where ITEM_ID = :ITEM_ID and %root% = :ROOT_ID", BothLists()};
const Sql kDeleteFormulas{"delete from %formulas% where %line% = :LINE_ID and %root% = :ROOT_ID", BothLists()};
const Sql kInsertFormula{"insert into %formulas% (%line%, ITEM_NO, %root%, ACCOUNT_VALUE, SUBSTRACT_VALUE, "
                         "ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE) values (:LINE_ID, :ITEM_NO, :ROOT_ID, "
                         ":ACCOUNT_VALUE, :SUBSTRACT_VALUE, :ACCOUNT_FILTER, :FILTER_TYPE, :OPERAND_VALUE)",
                         BothLists()};
const Sql kRenumberFSItems{"execute procedure %renumber%(:ROOT_ID)", BothLists()};

// Both statements draw their line IDs from this one generator.
constexpr char kGenerator[] = "GEN_AUDIT_ACCOUNT_FSITEMS_ID";

QStringList Captions(const TCaptionTable& table)
{
    return table.Captions;
}

QStringList GroupCaptions(const TCaptionTable& table)
{
    QStringList captions;
    // With the code "A" and the caption "Cash" the entry reads "A - Cash". The first entry and
    // those without a code keep the bare caption; value(i) gives an empty code where the list of
    // codes is shorter.
    for (int i = 0; i < table.Captions.size(); ++i)
        captions << (i == 0 || table.Codes.value(i).isEmpty() ? table.Captions[i]
                                                              : table.Codes[i] + " - " + table.Captions[i]);
    return captions;
}

const TStatementKind& SFPKind()
{
    // Built at the first call and shared afterwards, so the captions are those in force at that
    // moment. Each quick formula lists its terms as an account value and whether it is subtracted:
    // {avKSKT, false}, {avKSDT, true} becomes a "+" row followed by a "-" row.
    static const TStatementKind kind{0,
                                     "ACCOUNTITEM_ID",
                                     302209,
                                     GroupCaptions(TCaptions::Of(aigNone)),
                                     {{"acFormulaCommonCrMinusDr",
                                       QT_TRANSLATE_NOOP("TStatementLines", "Add CB Cr - CB Dr"),
                                       "Ctrl+Alt+D",
                                       {{avKSKT, false}, {avKSDT, true}}},
                                      {"acFormulaCommonDrMinusCr",
                                       QT_TRANSLATE_NOOP("TStatementLines", "Add CB Dr - CB Cr"),
                                       "Ctrl+Alt+C",
                                       {{avKSDT, false}, {avKSKT, true}}}}};
    return kind;
}

const TStatementKind& ISKind()
{
    // Index 1 leads to SQL variants 2 and 3. Ctrl+Alt+D and Ctrl+Alt+C also exist for the other
    // statement, but here they add the TO values; the CB pairs are on Ctrl+Alt+1 and Ctrl+Alt+2.
    static const TStatementKind kind{1,
                                     "ACCOUNTISITEM_ID",
                                     302201,
                                     GroupCaptions(TCaptions::Of(isgNone)),
                                     {{"acFormulaCommonTODrMinusCr",
                                       QT_TRANSLATE_NOOP("TStatementLines", "Add TO Dr - TO Cr"),
                                       "Ctrl+Alt+D",
                                       {{avOBDT, false}, {avOBKT, true}}},
                                      {"acFormulaCommonTOCrMinusDr",
                                       QT_TRANSLATE_NOOP("TStatementLines", "Add TO Cr - TO Dr"),
                                       "Ctrl+Alt+C",
                                       {{avOBKT, false}, {avOBDT, true}}},
                                      {"acFormulaCommonCBDrMinusCr",
                                       QT_TRANSLATE_NOOP("TStatementLines", "Add CB Dr - CB Cr"),
                                       "Ctrl+Alt+1",
                                       {{avKSDT, false}, {avKSKT, true}}},
                                      {"acFormulaCommonCBCrMinusDr",
                                       QT_TRANSLATE_NOOP("TStatementLines", "Add CB Cr - CB Dr"),
                                       "Ctrl+Alt+2",
                                       {{avKSKT, false}, {avKSDT, true}}}}};
    return kind;
}

} // namespace

// Sets up the two data sets so that neither writes its rows straight to a table: lines go through
// WriteLine(), and formula changes are merely noted for AfterApply(). The callbacks hold this
// module's address, so it must stay where it was built.
TStatementLinesDM::TStatementLinesDM(TMethodStore& store, const TStatementKind& kind)
    : TReferenceListDM(store), Kind(kind)
{
    Lines.define(
        {.select = Text(kLines),
         .key = DrawnKey("ITEM_ID", kGenerator),
         .write = [this](const Change& change) { WriteLine(change); },
         .cached = true},
        {Field{"ITEM_ID", tr("ID")}.readOnly().hidden(), Field{"PARENT_ID", tr("Parent ID")}.hidden(),
         Field{"ITEM_NAME", tr("Name")}.required(), Field{"ITEM_SHIF", tr("Code")},
         Field{"ITEM_CALC_TYPE", tr("Value calculation")}.choicesFrom(Captions(TCaptions::Of(vctNone))).initially(0),
         Field{"ITEM_VALUE_FILTER", tr("Values")}
             .choicesFrom(Captions(TCaptions::Of(vfAll)), TCaptions::Of(vfAll).First)
             .initially(0),
         Field{"ITEM_NO", tr("№")}.readOnly(),
         Field{"ITEM_GROUP", tr("Group")}.choicesFrom(kind.Groups).initially(0).hidden()});
    Lines.setTree("ITEM_ID", "PARENT_ID");
    RemoveBranches(Lines);
    Lines.setSort("ITEM_NO");
    // A new line goes to the end: with 7 as the highest number it gets 8, and in an empty list it
    // gets 1.
    Lines.newRow.add(
        [this] { Lines.set("ITEM_NO", Lines.aggregate(Aggregate::Max, "ITEM_NO").orElse(0).toInt() + 1); });
    // The text is marked for the context TAuditReferenceList because NameRowsInErrors() translates
    // it there; another context would leave it untranslated.
    NameRowsInErrors(Lines,
                     QT_TRANSLATE_NOOP("TAuditReferenceList",
                                       "Error while %1 item:\n  ID: %2\n  Code: %3\n  Name: %4\n\nException: %5"),
                     "ITEM_ID", "ITEM_SHIF", "ITEM_NAME");

    Formulas.define(
        {.select = Text(kFormulas), .write = [this](const Change& change) { NoteFormulas(change); }, .cached = true},
        {Field{"LINE_ID", tr("Item ID")}.hidden(), Field{"ITEM_NO", tr("Item №")}.hidden(),
         Field{"SUBSTRACT_VALUE", tr("+/-")}.choices({{0, "+"}, {1, "-"}}).initially(0),
         Field{"FILTER_TYPE", tr("Filter type")}.choicesFrom(Captions(TCaptions::Of(sfftSelectedItem))).initially(0),
         Field{"OPERAND_VALUE", tr("Operator")}.choicesFrom(Captions(TCaptions::Of(sfoEqual))).initially(0),
         Field{"ACCOUNT_FILTER", tr("Filter value")},
         Field{"ACCOUNT_VALUE", tr("Value")}.choicesFrom(Captions(TCaptions::Of(avNSDT))).initially(4),
         Field{"OPERATION_SIGN"}.readOnly().hidden()});
    // The link makes Formulas follow the current line. Code that needs the formulas of other lines
    // has to go through allRows() and compare LINE_ID.
    Formulas.setMaster(&Lines, "ITEM_ID", "LINE_ID");
    Formulas.setSort("ITEM_NO");
    Formulas.newRow.add([this] { Formulas.set("ITEM_NO", NextFormulaNo()); });
}

SqlText TStatementLinesDM::Text(const Sql& sql) const
{
    // The income statement in an engagement gives 1 * 2 + 1 = 3, which is kISInAudit in
    // BothLists().
    return sql.variant(Kind.Index * 2 + (IsAudit() ? 1 : 0));
}

int TStatementLinesDM::NextFormulaNo() const
{
    // The count is per line, since rows() follows the current one. Numbers 1, 2 and 5 give 6, so
    // gaps are not filled; a line without formulas starts at 1.
    int last = 0;
    for (const Row& row : Formulas.rows())
        last = std::max(last, row["ITEM_NO"].orElse(0).toInt());
    return last + 1;
}

void TStatementLinesDM::Renumber()
{
    Lines.post();
    // Numbers the lines from 1 in tree order. Lines numbered 1, 3, 4 become 1, 2, 3 with two
    // updates: the first already fits and is not marked as changed. A missing number counts as -1,
    // which no position equals, so it is filled in.
    int no = 0;
    for (const Row& line : Lines.descendantsOf(kNoRow))
        if (line["ITEM_NO"].orElse(-1).toInt() != ++no)
            Lines.update(line.id(), {{"ITEM_NO", no}});
}

// Moves a line with everything below it, by taking the whole subtree out of the flat tree order,
// putting it back at the drop position and then renumbering. The moved line alone gets a new
// parent; its descendants keep theirs.
void TStatementLinesDM::Move(RowId moved, RowId target, DropPosition position)
{
    if (moved == target)
        return;
    std::vector<RowId> order;
    for (const Row& line : Lines.descendantsOf(kNoRow))
        order.push_back(line.id());
    std::vector<RowId> subtree{moved};
    for (const Row& line : Lines.descendantsOf(moved))
        subtree.push_back(line.id());
    // A line dropped into its own branch would end up below itself, so nothing happens.
    if (std::ranges::find(subtree, target) != subtree.end())
        return;
    // The subtree is taken out before the target is looked up, because erasing would shift a
    // position found earlier. The target is still there, as the check above has shown that it is
    // outside the subtree.
    std::erase_if(order, [&](RowId id) { return std::ranges::find(subtree, id) != subtree.end(); });

    // Above goes before the target; below and under go after all that hangs below it.
    auto at = std::ranges::find(order, target);
    // Dropped above or below the target, the line becomes its sibling and shares its parent, which
    // is null at the top level. Dropped on the target, it takes the target's ID as parent instead.
    Value parent = Lines.row(target)["PARENT_ID"];
    if (position != DropPosition::Above) {
        const std::vector<Row> below = Lines.descendantsOf(target);
        at = below.empty() ? at + 1 : std::ranges::find(order, below.back().id()) + 1;
        if (position == DropPosition::On)
            parent = Lines.row(target)["ITEM_ID"];
    }
    order.insert(at, subtree.begin(), subtree.end());

    const DataSet::Batch batch(Lines);
    Lines.update(moved, {{"PARENT_ID", parent}});
    // With the top-level lines A, B, C, D, dropping D above B gives A, D, B, C: D gets 2, B 3 and
    // C 4, while A keeps 1 and is not updated.
    for (size_t i = 0; i < order.size(); ++i)
        if (Lines.row(order[i])["ITEM_NO"].orElse(-1).toInt() != int(i) + 1)
            Lines.update(order[i], {{"ITEM_NO", int(i) + 1}});
}

void TStatementLinesDM::AppendFormula(const std::vector<TFormulaTerm>& terms, int filterType, const QString& filter)
{
    // Posting comes first, so that a line still being entered counts as a row before its formulas
    // are added. Without a current line that has an ID there is nothing to attach them to, and the
    // call does nothing.
    Lines.post();
    if (Lines.currentId() == kNoRow || Lines["ITEM_ID"].isNull())
        return;
    // The terms share one filter, and an empty filter is stored as null. ITEM_NO is not given
    // here; the newRow handler numbers the rows.
    for (const TFormulaTerm& term : terms)
        Formulas.append({{"ACCOUNT_VALUE", term.Value},
                         {"SUBSTRACT_VALUE", term.Subtracted},
                         {"FILTER_TYPE", filterType},
                         {"OPERAND_VALUE", 0},
                         {"ACCOUNT_FILTER", filter.isEmpty() ? Value() : Value(filter)}});
}

// Runs for each cached change while the data sets are applied. Inserts and updates go to the
// server at once; parents and deletions are queued for AfterApply(), because they depend on the
// other lines.
void TStatementLinesDM::WriteLine(const Change& change)
{
    const Row& line = change.row;
    const qint64 id = line["ITEM_ID"].toInt64();
    if (change.kind == ChangeKind::Delete) {
        // A line may have been moved out of the branch that is being deleted. Were the deletion to
        // run now, the database would take that line along, since its new parent is not stored
        // yet.
        FDeleted.push_back(id);
        return;
    }
    // A line that a colleague deleted meanwhile is not said to be saved.
    if (change.kind == ChangeKind::Insert)
        Store.Work().execute(Text(kInsertLine), Store.Scoped(line.record()));
    else
        Store.Work().executeOnRow(Text(kUpdateLine), Store.Scoped(WithChangedFlags(line, kLineColumns)));
    // Parents are set once every new line is there, so a line may hang below one that was added after it.
    if (change.kind == ChangeKind::Insert ? !line["PARENT_ID"].isNull()
                                          : line["PARENT_ID"] != line.oldValue("PARENT_ID"))
        FParents.emplace_back(id, line["PARENT_ID"]);
}

void TStatementLinesDM::NoteFormulas(const Change& change)
{
    // Both the present and the former line are noted, so a formula that changes its line has both
    // lines rewritten. A null on either side is passed over.
    for (const Value& line : {change.row["LINE_ID"], change.row.oldValue("LINE_ID")})
        if (!line.isNull())
            FChangedFormulas.insert(line.toInt64());
}

void TStatementLinesDM::BeforeApply()
{
    // A save that failed leaves these lists filled. The rows stay cached and are handed over again
    // at the next attempt, so without clearing, old entries would be carried out along with the
    // new ones.
    FParents.clear();
    FDeleted.clear();
    FChangedFormulas.clear();
}

void TStatementLinesDM::AfterApply()
{
    // The formula rows of a changed line are written anew, so that renumbering them never meets a taken number.
    for (const auto& [id, parent] : FParents)
        Store.Work().execute(Text(kSetParent), Store.Scoped({{"ITEM_ID", id}, {"PARENT_ID", parent}}));
    // Changing one formula of a line with three deletes all three in the table and inserts them
    // again from memory. The rows are found through allRows(), because the changed line need not
    // be the current one.
    for (const qint64 line : FChangedFormulas) {
        Store.Work().execute(Text(kDeleteFormulas), Store.Scoped({{"LINE_ID", line}}));
        for (const Row& formula : Formulas.allRows())
            if (formula["LINE_ID"].toInt64() == line)
                Store.Work().execute(Text(kInsertFormula), Store.Scoped(formula.record()));
    }
    // Deletions come after the new parents are stored, so a line that was moved out of a deleted
    // branch survives.
    for (const qint64 id : FDeleted)
        Store.Work().execute(Text(kDeleteLine), Store.Scoped({{"ITEM_ID", id}}));
    // Runs last, when the lines and parents are final, and still inside the save scope, so a
    // failure here undoes the whole save. It follows every applied save, even one that changed
    // formulas alone.
    Store.Work().execute(Text(kRenumberFSItems), Store.Scoped());
}

qint64 TStatementLines::NewItem(int no, const QString& code, const QString& name, qint64 id, int group, qint64 parentID,
                                int calcType, int valueFilter)
{
    // A negative ID asks for a new one. Import passes an ID it has already chosen, so that its map
    // and the line agree.
    if (id < 0)
        id = Store().NextID(kGenerator);
    // The parent 0 stands for none and is stored as null, which puts the line at the top of the
    // tree.
    Data().Lines.append({{"ITEM_ID", id},
                         {"ITEM_NO", no},
                         {"ITEM_SHIF", code},
                         {"ITEM_NAME", name},
                         {"ITEM_GROUP", group},
                         {"PARENT_ID", parentID == 0 ? Value() : Value(parentID)},
                         {"ITEM_CALC_TYPE", calcType},
                         {"ITEM_VALUE_FILTER", valueFilter}});
    return id;
}

void TStatementLines::NewFormula(qint64 itemID, int no, const QString& accountFilter, bool subtract, int accountValue,
                                 int filterType, int operatorValue)
{
    // Formulas is a detail of Lines, so the owning line has to be the current one before a row is
    // appended. The search is skipped when it already is.
    if (Data().Lines["ITEM_ID"].toId() != itemID)
        Data().Lines.locate("ITEM_ID", itemID);
    Data().Formulas.append({{"LINE_ID", itemID},
                            {"ITEM_NO", no},
                            {"ACCOUNT_FILTER", accountFilter.isEmpty() ? Value() : Value(accountFilter)},
                            {"SUBSTRACT_VALUE", subtract},
                            {"ACCOUNT_VALUE", accountValue},
                            {"FILTER_TYPE", filterType},
                            {"OPERAND_VALUE", operatorValue}});
}

bool TStatementLines::Edit()
{
    // Called before the base class checks the engagement or loads anything.
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    return TAuditReferenceList::Edit();
}

namespace {

void WriteLines(TStatementLinesDM& data, const TXMLBRMPAccountItemsType& items, bool editorNumbers)
{
    int position = 0;
    const std::vector<Row> lines = editorNumbers ? data.Lines.descendantsOf(kNoRow) : data.Lines.rows();
    for (const Row& line : lines) {
        const TXMLBRMPAccountItemType item = items.Add();
        item.ID = line["ITEM_ID"].toInt64();
        item.No = editorNumbers ? ++position : line["ITEM_NO"].orElse(0).toInt();
        item.Code = line.text("ITEM_SHIF");
        item.Name = line.text("ITEM_NAME");
        item.Group = line["ITEM_GROUP"].orElse(0).toInt();
        // A top-level line is written with the parent 0, which NewItem() turns back into null on
        // reading.
        item.ParentID = line["PARENT_ID"].isNull() ? 0 : line["PARENT_ID"].toInt64();
        item.CalcType = quint8(line["ITEM_CALC_TYPE"].orElse(0).toInt());
        item.ValueFilter = qint8(line["ITEM_VALUE_FILTER"].orElse(0).toInt());
        const auto formulas = item.AccountCalc();
        std::vector<Row> rows;
        // Compares over all rows, because this loop does not move the current line and rows()
        // would keep giving the formulas of that one.
        for (const Row& formula : data.Formulas.allRows())
            if (formula["LINE_ID"] == line["ITEM_ID"])
                rows.push_back(formula);
        // The formula's number is not written to the document, so its order there is all that
        // remains of it. ReadDocument() numbers the formulas by that order.
        std::ranges::sort(rows, {}, [](const Row& row) { return row["ITEM_NO"].orElse(0).toInt(); });
        for (const Row& formula : rows) {
            const TXMLBRMPAccountAccountType account = formulas.Add();
            account.AccountFilter = formula.text("ACCOUNT_FILTER");
            account.AccountValue = formula["ACCOUNT_VALUE"].orElse(0).toInt();
            account.FilterType = quint8(formula["FILTER_TYPE"].orElse(0).toInt());
            account.OperatorValue = quint8(formula["OPERAND_VALUE"].orElse(0).toInt());
            account.SubstractValue = formula["SUBSTRACT_VALUE"].orElse(false).toBool();
        }
    }
}

} // namespace

void TStatementLines::SaveToXMLDocument(const xml::Document& document)
{
    // A list that is already loaded is not read again, so the document gets the rows as they stand
    // in memory, including edits not yet saved.
    Load();
    WriteLines(Data(), GetAccountItems(document), false);
}

// Appends the document's lines and formulas to the cached list, filling `map` from document IDs to
// list IDs. Nothing is written to the database here; that is left to Save().
void TStatementLines::ReadDocument(const xml::Document& document, TIDMap& map, const TImportContext& import)
{
    Load();
    const TXMLBRMPAccountItemsType items = GetAccountItems(document);
    // The tree is checked before the first line is appended, so a document with a loop is refused
    // while the list is still as it was.
    std::map<qint64, qint64> parentOf;
    for (const TXMLBRMPAccountItemType& item : items.All())
        parentOf[item.ID()] = item.ParentID();
    if (const auto looped = FirstBelowItself(parentOf))
        throw Error(tr("The document puts the item ID %1 below itself").arg(*looped));
    for (const TXMLBRMPAccountItemType& item : items.All()) {
        const qint64 id = ImportedID(item.ID(), &map, import, kGenerator);
        NewItem(item.No(), item.Code(), item.Name(), id, item.Group(), item.ParentID(), item.CalcType(),
                item.ValueFilter());
        // Formulas are numbered from 0 by their position. One added in the editor to a line with
        // 0, 1 and 2 then gets 3 from NextFormulaNo().
        int no = 0;
        for (const TXMLBRMPAccountAccountType& account : item.AccountCalc().All())
            NewFormula(id, no++, account.AccountFilter(), account.SubstractValue(), account.AccountValue(),
                       account.FilterType(), account.OperatorValue());
    }
    // With kept IDs the parents in the document already are IDs of the list and need no
    // translation.
    if (!import.KeepsIDs) {
        DataSet& lines = Data().Lines;
        for (const Row& line : lines.allRows())
            if (!line["PARENT_ID"].isNull()) {
                const qint64 parent = line["PARENT_ID"].toInt64();
                lines.update(line.id(), {{"PARENT_ID", map.contains(parent) ? Value(map.value(parent)) : Value()}});
            }
    }
    // A document without lines changes nothing, so the methodology is not notified.
    if (items.Count() > 0)
        DoChange();
}

TAccountItems::TAccountItems(TAuditMethod& method) : TStatementLines(method, SFPKind()) {}

TIncomeStatementItems::TIncomeStatementItems(TAuditMethod& method) : TStatementLines(method, ISKind()) {}

} // namespace quenley
