/*
 * Drives the editors for the lines of the two financial statements through their grids and
 * actions, then checks what reached the database. A typical test fills a list through the model,
 * raw SQL or the grid, runs edit() with a callback that works the open editor, and compares the
 * stored rows with literal text. Answers to dialogs and expected errors are registered on ui
 * before the action that raises them. Where rows were written past the loaded method, or a fresh
 * start is needed, method is replaced by reopened() before the next editor opens.
 */
#include "core/types/captions.h"
#include "list_fixture.h"
#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "platform/system/files.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

// Both helpers read the database rather than the loaded lists, so they show what was saved and not
// what an editor still holds.
class StatementLines : public ListFixture
{
protected:
    /// Number, code and parent code of each line, in the order of the numbers.
    QStringList lines(const QString& table = "AUDIT_ACCOUNT_ITEMS") const
    {
        // The self join turns the parent's ID into its code, and '-' stands for a line at the top.
        // A parent whose code is empty leaves nothing after the last blank, so "4 X " differs from
        // "4 X -". The table must be one that carries ownerColumn(), hence the AS_ table once the
        // test works in an engagement.
        return db.rows("select L.ITEM_NO || ' ' || L.ITEM_SHIF || ' ' || coalesce(P.ITEM_SHIF, '-') from " + table +
                           " L left join " + table + " P on P.ITEM_ID = L.PARENT_ID where L." + ownerColumn() +
                           " = :OWNER order by L.ITEM_NO",
                       owner());
    }

    /// Line code, then each formula row as number, value and sign.
    QStringList formulas(const QString& table = "AUDIT_ACCOUNT_ITEMS", const QString& line = "ACCOUNTITEM_ID",
                         const QString& formulaTable = "AUDIT_ACCOUNT_ITEMS_FORMULAS") const
    {
        // Each row ends with the filter type and the account filter, '-' where the filter is null.
        // "B1 2 4 1 1 503*" reads as line B1, formula 2, value 4, sign 1 for adding, filter type
        // 1, filter 503*. The sign is -1 for a row that is subtracted.
        return db.rows("select L.ITEM_SHIF || ' ' || F.ITEM_NO || ' ' || F.ACCOUNT_VALUE || ' ' || F.OPERATION_SIGN || "
                       "' ' || F.FILTER_TYPE || ' ' || coalesce(F.ACCOUNT_FILTER, '-') from " +
                           formulaTable + " F join " + table + " L on L.ITEM_ID = F." + line +
                           " order by L.ITEM_SHIF, F.ITEM_NO",
                       owner());
    }
};

// Runs from entering lines to mapping accounts to them, because the chart's links have to work
// with lines whose numbers changed in a drag.
TEST_F(StatementLines, LinesWithFormulasDraggedAndMappedKeepTheirNumbersAndMappings)
{
    EXPECT_TRUE(edit(AccountItems, [&](TReferenceListEditor& editor) {
        GridDriver items(editor, "dgItems");
        items.append({{"ITEM_NAME", "Current assets"}, {"ITEM_SHIF", "CA"}, {"ITEM_CALC_TYPE", "Child items"}});
        items.append({{"ITEM_NAME", "Cash"}, {"ITEM_SHIF", "C1"}, {"ITEM_CALC_TYPE", "Formula"}});
        // The formula commands work on the line appended last, so each must follow its own append
        // and come before the next: this one fills C1, the one after fills B1.
        ui.trigger(editor, "acFormulaCommonCrMinusDr");
        items.append({{"ITEM_NAME", "Bank"}, {"ITEM_SHIF", "B1"}, {"ITEM_CALC_TYPE", "Formula"}});
        ui.trigger(editor, "acFormulaCommonFSItem");
        GridDriver(editor, "dgFormulas")
            .append({{"FILTER_TYPE", "Account code"}, {"ACCOUNT_FILTER", "503*"}, {"OPERAND_VALUE", "Is Like"}});
        // Bank under the current assets, then cash below it.
        items.dragRow(items.rowOf("ITEM_SHIF", "B1"), items, items.rowOf("ITEM_SHIF", "CA"), DropPosition::On);
        // Dropping On makes a line a child, while Below makes it the next sibling. Cash therefore
        // joins Bank under CA and ends as number 3, although it was entered second.
        items.dragRow(items.rowOf("ITEM_SHIF", "C1"), items, items.rowOf("ITEM_SHIF", "B1"), DropPosition::Below);
        ui.screenshot(editor, "statement_lines_editor");
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(lines(), (QStringList{"1 CA -", "2 B1 CA", "3 C1 CA"}));
    // The formulas stay with their lines through the drags. The FS item command gave B1 a row of
    // filter type 3 that holds the line's own code, and the row typed into the grid follows as
    // number 2. C1 has value 5 added and value 4 subtracted.
    EXPECT_EQ(formulas(), (QStringList{"B1 1 4 1 3 B1", "B1 2 4 1 1 503*", "C1 1 5 1 0 -", "C1 2 4 -1 0 -"}));
    // Saving the lines also fills this table with the same numbers and codes; the chart's
    // ACCOUNTFSITEM_ID refers to it.
    EXPECT_EQ(db.rows("select ITEM_NO || ' ' || ITEM_CODE from AUDIT_ACCOUNT_FSITEMS order by ITEM_NO"),
              (QStringList{"1 CA", "2 B1", "3 C1"}));

    insertRow(db, "AUDIT_ACCOUNTCHART", {{"STEP_ID", methodID}, {"ACCOUNT_SHIF", "501"}}, "ACCOUNT_ID");
    insertRow(db, "AUDIT_ACCOUNTCHART", {{"STEP_ID", methodID}, {"ACCOUNT_SHIF", "503"}}, "ACCOUNT_ID");
    const QString mapping = folder.filePath("mapping.txt");
    replaceFile(mapping, "503\tB1\r\n");
    // The accounts were inserted by SQL, past the loaded method, so it is reopened before the
    // chart is edited.
    method = reopened();
    edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.select("ACCOUNT_SHIF", "501");
        // One account is mapped by typing and the other by the file, which holds an account code,
        // a tab and a line code. Both ways must end in the same kind of link.
        grid.type("ACCOUNTITEM_ID", "C1");
        ui.expectFile(mapping);
        ui.trigger(editor, "acLoadMapping");
        ui.trigger(editor, "acSave");
    });
    method = reopened();
    edit(AccountChart, [&](TReferenceListEditor& editor) {
        // The code was typed into ACCOUNTITEM_ID but is read back from ACCOUNTFSITEM_ID, so this
        // also checks that the two links agree after a reload.
        EXPECT_EQ(GridDriver(editor, "dgAccounts").rows({"ACCOUNT_SHIF", "ACCOUNTFSITEM_ID", "AccountItemName"}),
                  (QStringList{"501|C1|Cash", "503|B1|Bank"}));
        ui.trigger(editor, "acCancel");
    });
    edit(AccountItems, [&](TReferenceListEditor& editor) {
        // The two blanks before a code are the indent of one tree level.
        EXPECT_EQ(GridDriver(editor, "dgItems").rows({"ITEM_SHIF", "ITEM_NO"}),
                  (QStringList{"CA|1", "  B1|2", "  C1|3"}));
        ui.trigger(editor, "acCancel");
    });
}

// The database deletes the lines below a deleted line with it; the editor shows them gone at once, so that what it
// shows when saving is what is stored, and Cancel brings them back.
TEST_F(StatementLines, ADeletedLineTakesTheLinesBelowItAlongInTheEditorAsInTheDatabase)
{
    auto& items = list<TAccountItems>(AccountItems);
    items.Load();
    // The sixth argument is the parent's ID, 0 for a line at the top. NewItem returns the new
    // line's ID, so parents have to be created before their children.
    const qint64 assets = items.NewItem(1, "A", "Assets", -1, 1, 0, 1, 0);
    const qint64 current = items.NewItem(2, "CA", "Current assets", -1, 2, assets, 1, 0);
    const qint64 cash = items.NewItem(3, "C", "Cash", -1, 2, current, 2, 0);
    // The formula hangs two levels below the line that gets deleted, so its removal shows that the
    // delete reaches through the whole branch.
    items.NewFormula(cash, 1, {}, false, avKSDT, sfftSelectedItem, sfoEqual);
    items.NewItem(4, "L", "Liabilities", -1, 3, 0, 1, 0);
    method->Save();
    const QStringList stored = lines();
    // Reopening gives each run the stored lines to start from, so that nothing of the cancelled
    // run carries over into the saved one.
    const auto deleteAssets = [&](const char* ending) {
        method = reopened();
        edit(AccountItems, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgItems");
            grid.select("ITEM_SHIF", "A");
            ui.expectMessage("Delete record?", "Yes");
            ui.trigger(*grid, "acGridDelete");
            EXPECT_EQ(grid.rows({"ITEM_SHIF"}), QStringList{"L"});
            ui.trigger(editor, ending);
        });
    };
    // Cancel has to come first, as it leaves the stored tree for the second run to delete.
    deleteAssets("acCancel");
    EXPECT_EQ(lines(), stored);
    deleteAssets("acSave");
    // Liabilities moves up from number 4 to 1 when the three lines before it are gone.
    EXPECT_EQ(lines(), QStringList{"1 L -"});
    EXPECT_TRUE(formulas().isEmpty());
}

// A line that a colleague deleted while the editor was open is not said to be saved with its new name.
TEST_F(StatementLines, ALineAColleagueDeletedMeanwhileIsRefusedAtTheSave)
{
    auto& items = list<TAccountItems>(AccountItems);
    items.Load();
    items.NewItem(1, "A", "Assets", -1, 1, 0, 1, 0);
    method->Save();
    method = reopened();
    EXPECT_FALSE(edit(AccountItems, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgItems");
        // Runs after the editor has loaded the line, so the edit that follows is made on a row
        // that no longer exists.
        db.execute("delete from AUDIT_ACCOUNT_ITEMS");
        grid.edit({{"ITEM_NAME", "Assets, mine"}});
        ui.expectError("deleted by another user");
        ui.trigger(editor, "acSave");
        // Checking before the cancel ties the error to the save. The refused save leaves the
        // editor open, which is why it still has to be cancelled, and edit() then returns false.
        ui.verify();
        ui.trigger(editor, "acCancel");
    }));
    EXPECT_TRUE(lines().isEmpty());
}

// A save writes of a line what the editor changed in it: what a colleague stored meanwhile in its other columns stays,
// in either statement's lines.
TEST_F(StatementLines, ASaveKeepsWhatAColleagueChangedMeanwhileInTheColumnsItLeft)
{
    for (const auto& [kind, table] :
         {std::pair{AccountItems, "AUDIT_ACCOUNT_ITEMS"}, std::pair{IncomeStatementItems, "AUDIT_ACCOUNT_ISITEMS"}}) {
        SCOPED_TRACE(table);
        db.execute(
            QString("insert into %1 (STEP_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) values (:M, 1, 'A', 'Assets')").arg(table),
            {{"M", methodID}});
        method = reopened();
        edit(kind, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgItems");
            // The editor already holds the older values of these columns. If the save wrote the
            // whole row, they would replace the 1 and -1 expected below.
            db.execute(QString("update %1 set ITEM_CALC_TYPE = 1, ITEM_VALUE_FILTER = -1").arg(table));
            grid.select("ITEM_SHIF", "A");
            grid.type("ITEM_NAME", "Total assets");
            ui.trigger(editor, "acSave");
        });
        EXPECT_EQ(db.rows(QString("select ITEM_SHIF || ' ' || ITEM_NAME || ' ' || ITEM_CALC_TYPE || ' ' || "
                                  "ITEM_VALUE_FILTER from %1")
                              .arg(table)),
                  QStringList{"A Total assets 1 -1"});
    }
}

TEST_F(StatementLines, PredefinedFormulasAppendWhatTheirCaptionsSay)
{
    struct Case
    {
        // The list decides which statement's editor opens, and with it which formula commands are
        // tried.
        TReferenceList list;
        QString command;
        QStringList rows; // value and sign
    };
    const std::vector<Case> cases{
        {AccountItems, "acFormulaCommonCrMinusDr", {"5 +", "4 -"}},
        {AccountItems, "acFormulaCommonDrMinusCr", {"4 +", "5 -"}},
        {IncomeStatementItems, "acFormulaCommonTODrMinusCr", {"2 +", "3 -"}},
        {IncomeStatementItems, "acFormulaCommonTOCrMinusDr", {"3 +", "2 -"}},
        {IncomeStatementItems, "acFormulaCommonCBDrMinusCr", {"4 +", "5 -"}},
        {IncomeStatementItems, "acFormulaCommonCBCrMinusDr", {"5 +", "4 -"}},
    };
    // Each case ends in a cancel, so the next one can use the line code L again.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command.toStdString());
        edit(test.list, [&](TReferenceListEditor& editor) {
            GridDriver(editor, "dgItems").append({{"ITEM_NAME", "Line"}, {"ITEM_SHIF", "L"}});
            ui.trigger(editor, test.command);
            // The grid shows captions, so the leading digit of each row is converted: "5 +" gives
            // 5, then the caption of TTrialBalanceValue(5) followed by "|+". The added row is
            // expected first and the subtracted one second, so a new case has to list its rows in
            // that order.
            EXPECT_EQ(GridDriver(editor, "dgFormulas").rows({"ACCOUNT_VALUE", "SUBSTRACT_VALUE"}),
                      (QStringList{CaptionOf(TTrialBalanceValue(test.rows[0].left(1).toInt())) + "|+",
                                   CaptionOf(TTrialBalanceValue(test.rows[1].left(1).toInt())) + "|-"}));
            ui.trigger(editor, "acCancel");
        });
    }
}

TEST_F(StatementLines, ADoubleClickOnTheSignFlipsItAndTheFlipIsStored)
{
    EXPECT_TRUE(edit(AccountItems, [&](TReferenceListEditor& editor) {
        // Inside the callback this name hides the fixture's formulas(); the check after the
        // callback calls the fixture's again.
        GridDriver formulas(editor, "dgFormulas");
        GridDriver(editor, "dgItems")
            .append({{"ITEM_NAME", "Cash"}, {"ITEM_SHIF", "C"}, {"ITEM_CALC_TYPE", "Formula"}});
        ui.trigger(editor, "acFormulaCommonCrMinusDr");
        formulas.doubleClick(0, "SUBSTRACT_VALUE");
        // Three clicks take the second row from - to +, back to - and to + again, which shows that
        // a click toggles the sign rather than setting it. The first row gets one click and goes
        // from + to -.
        formulas.doubleClick(1, "SUBSTRACT_VALUE");
        formulas.doubleClick(1, "SUBSTRACT_VALUE");
        formulas.doubleClick(1, "SUBSTRACT_VALUE");
        EXPECT_EQ(formulas.rows({"SUBSTRACT_VALUE"}), (QStringList{"-", "+"}));
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(formulas(), (QStringList{"C 1 5 -1 0 -", "C 2 4 1 0 -"}));
}

// Codes match the file's items to stored lines, while the ID and ParentID in the file only link
// its items to each other.
TEST_F(StatementLines, AnItemsFileMergesByCodeAndPutsWhatItLacksUnderNotFound)
{
    auto& items = list<TAccountItems>(AccountItems);
    items.Load();
    // Stored as A with C below it, the opposite of the file, so the import has to turn the nesting
    // round as well as rename Cash.
    const qint64 assets = items.NewItem(1, "A", "Assets", -1, 0, 0, 1, 0);
    const qint64 cash = items.NewItem(2, "C", "Cash", -1, 2, assets, 2, 0);
    items.NewFormula(cash, 1, {}, false, avKSDT, sfftSelectedItem, sfoEqual);
    items.NewItem(3, "X", "Old line", -1, 0, 0, 0, 0);
    method->Save();
    const QString file = folder.filePath("items.xml");
    replaceFile(file, R"(<?xml version="1.0"?>
<Items>
  <Item ID="7" No="1" Code="C" Name="Cash and equivalents" Group="2" ParentID="0" CalcType="2" ValueFilter="0">
    <AccountCalc><Account AccountFilter="" AccountValue="5" FilterType="0" OperatorValue="0" SubstractValue="true"/></AccountCalc>
  </Item>
  <Item ID="8" No="2" Code="A" Name="Assets" Group="0" ParentID="7" CalcType="1" ValueFilter="0"><AccountCalc/></Item>
</Items>)");
    edit(AccountItems, [&](TReferenceListEditor& editor) {
        ui.expectFile(file);
        ui.trigger(editor, "acImportItems");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(lines(), (QStringList{"1 C -", "2 A C", "3  -", "4 X "}));
    // The file's formula replaces the stored one instead of joining it, and SubstractValue="true"
    // is stored as sign -1.
    EXPECT_EQ(formulas(), QStringList{"C 1 5 -1 0 -"});
}

TEST_F(StatementLines, ARefusedItemsFileLeavesTheLinesAndTheirFormulasAsTheyWere)
{
    auto& items = list<TAccountItems>(AccountItems);
    items.Load();
    const qint64 cash = items.NewItem(1, "C", "Cash", -1, 2, 0, 2, 0);
    items.NewFormula(cash, 1, {}, false, avKSDT, sfftSelectedItem, sfoEqual);
    // The file does not hold X, so a partly applied import would also show in this line being
    // moved.
    items.NewItem(2, "X", "Old line", -1, 0, 0, 0, 0);
    method->Save();
    const QStringList linesBefore = lines();
    const QStringList formulasBefore = formulas();
    const QString file = folder.filePath("items.xml");
    // The first item matches the cash line and brings other formulas; the second is refused: held twice, under a
    // parent that the file lacks, with a name longer than a line takes or none, or with a value that is no number.
    for (const auto& [second, refusal] :
         {std::pair{QString(R"(<Item ID="7" No="2" Code="N" Name="New" Group="0" ParentID="0" CalcType="0" )"
                            R"(ValueFilter="0"><AccountCalc/></Item>)"),
                    "twice"},
          {R"(<Item ID="8" No="2" Code="N" Name="New" Group="0" ParentID="99" CalcType="0" ValueFilter="0">)"
           R"(<AccountCalc/></Item>)",
           "names a parent that the file does not hold"},
          {QString(R"(<Item ID="9" No="2" Code="N" Name="%1" Group="0" ParentID="0" CalcType="0" )"
                   R"(ValueFilter="0"><AccountCalc/></Item>)")
               .arg(QString(150, 'n')),
           "at most 100 fit"},
          {R"(<Item ID="9" No="2" Code="N" Name=" " Group="0" ParentID="0" CalcType="0" ValueFilter="0">)"
           R"(<AccountCalc/></Item>)",
           "The item ID 9 has no name"},
          {R"(<Item ID="9" No="2" Code="N" Name="New" Group="x" ParentID="0" CalcType="0" ValueFilter="0">)"
           R"(<AccountCalc/></Item>)",
           R"("x" is not a valid value for Group of Item.)"},
          {R"(<Item ID="9" No="2" Code="N" Name="New" Group="0" ParentID="0" CalcType="0" ValueFilter="0">)"
           R"(<AccountCalc><Account AccountValue="5a"/></AccountCalc></Item>)",
           R"("5a" is not a valid value for AccountValue of Account.)"},
          // No tree would show an item below itself, nor two each below the other.
          {R"(<Item ID="9" No="2" Code="N" Name="New" ParentID="9"/>)", "The file puts the item ID 9 below itself"},
          {R"(<Item ID="9" No="2" Code="N" Name="New" ParentID="10"/><Item ID="10" No="3" Code="M" Name="More" )"
           R"(ParentID="9"/>)",
           "below itself"}}) {
        // The expected part of the error message also names the case when a check fails.
        SCOPED_TRACE(refusal);
        replaceFile(file, (R"(<?xml version="1.0"?>
<Items>
  <Item ID="7" No="1" Code="C" Name="Cash renamed" Group="2" ParentID="0" CalcType="2" ValueFilter="0">
    <AccountCalc><Account AccountFilter="" AccountValue="5" FilterType="0" OperatorValue="0" SubstractValue="true"/></AccountCalc>
  </Item>)" + second + "</Items>")
                              .toUtf8());
        edit(AccountItems, [&](TReferenceListEditor& editor) {
            ui.expectFile(file);
            ui.expectError(refusal);
            ui.trigger(editor, "acImportItems");
            // Saving after the refusal writes whatever the editor then holds, so a new name or
            // formula taken from the valid first item would show up in the checks below.
            ui.trigger(editor, "acSave");
        });
        EXPECT_EQ(lines(), linesBefore);
        EXPECT_EQ(formulas(), formulasBefore);
        EXPECT_EQ(db.rows("select ITEM_NAME from AUDIT_ACCOUNT_ITEMS where ITEM_SHIF = 'C'"), QStringList{"Cash"});
    }
}

// Exports a method, imports it as a second one and compares the two by codes, since IDs differ
// between the copies.
TEST_F(StatementLines, APackageKeepsTheTreeTheFormulasAndTheChartsLinks)
{
    auto& sfp = list<TAccountItems>(AccountItems);
    sfp.Load();
    const qint64 assets = sfp.NewItem(1, "A", "Assets", -1, 1, 0, 1, 0);
    const qint64 cash = sfp.NewItem(2, "C", "Cash", -1, 2, assets, 2, 0);
    sfp.NewFormula(cash, 1, "50*", true, avKSKT, sfftAccountCode, sfoLike);
    auto& is = list<TIncomeStatementItems>(IncomeStatementItems);
    is.Load();
    const qint64 sales = is.NewItem(1, "R", "Revenue", -1, 1, 0, 2, 0);
    auto& chart = list<TAuditAccountChart>(AccountChart);
    chart.Load();
    // The account names its line twice, as the statement line and as the FS item, both by the
    // line's ID. An account of the income statement does the same with sales.
    chart.New("501", "Cash", cash, {}, true, false, cash, -1);
    chart.New("701", "Sales", {}, sales, false, true, sales, -1);
    method->Save();

    const QString path = folder.filePath("method.brm");
    // content() reads the database, so the lists have to be saved before the two methods can be
    // compared.
    method->ExportMethod(path);
    const qint64 copy = TAuditStructMethods::ImportMethodFromFile(path);
    const auto content = [&](qint64 root) {
        const Params params{{"ROOT", root}};
        return db.rows("select L.ITEM_NO || L.ITEM_SHIF || coalesce(P.ITEM_SHIF, '-') from AUDIT_ACCOUNT_ITEMS L "
                       "left join AUDIT_ACCOUNT_ITEMS P on P.ITEM_ID = L.PARENT_ID where L.STEP_ID = :ROOT "
                       "order by L.ITEM_NO",
                       params) +
               db.rows(
                   "select L.ITEM_SHIF || F.ACCOUNT_VALUE || F.SUBSTRACT_VALUE || F.ACCOUNT_FILTER || F.FILTER_TYPE "
                   "|| F.OPERAND_VALUE from AUDIT_ACCOUNT_ITEMS_FORMULAS F join AUDIT_ACCOUNT_ITEMS L "
                   "on L.ITEM_ID = F.ACCOUNTITEM_ID where F.STEP_ID = :ROOT",
                   params) +
               db.rows("select A.ACCOUNT_SHIF || coalesce(S.ITEM_SHIF, '-') || coalesce(I.ITEM_SHIF, '-') || "
                       "coalesce(F.ITEM_CODE, '-') || A.ACCOUNTITEM_SIGN_CHANGE || A.ACCOUNTISITEM_SIGN_CHANGE "
                       "from AUDIT_ACCOUNTCHART A left join AUDIT_ACCOUNT_ITEMS S on S.ITEM_ID = A.ACCOUNTITEM_ID "
                       "left join AUDIT_ACCOUNT_ISITEMS I on I.ITEM_ID = A.ACCOUNTISITEM_ID "
                       "left join AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = A.ACCOUNTFSITEM_ID "
                       "where A.STEP_ID = :ROOT order by 1",
                       params);
    };
    EXPECT_EQ(content(copy), content(methodID));
    // The literal rows keep two empty results from passing as equal. "C5150*12" is line C, value
    // 5, subtracted 1, filter 50*, filter type 1 and operand 2. "501C-C10" is account 501 on line
    // C, no income statement line, FS item C, and sign changes 1 and 0.
    EXPECT_EQ(content(copy), (QStringList{"1A-", "2CA", "C5150*12", "501C-C10", "701-RR01"}));
}

TEST_F(StatementLines, AnEngagementChangesItsOwnLinesOnly)
{
    auto& sfp = list<TAccountItems>(AccountItems);
    sfp.Load();
    sfp.NewItem(1, "A", "Assets", -1, 1, 0, 1, 0);
    method->Save();
    // The method is saved before the switch, so the engagement starts with line A, and the line
    // appended there becomes number 2.
    switchToEngagement();
    edit(AccountItems, [&](TReferenceListEditor& editor) {
        GridDriver(editor, "dgItems").append({{"ITEM_NAME", "Equity"}, {"ITEM_SHIF", "E"}});
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(lines("AS_AUDIT_ACCOUNT_ITEMS"), (QStringList{"1 A -", "2 E -"}));
    // The method's own table still holds A alone, so the engagement's save went only to its AS_
    // table.
    EXPECT_EQ(db.rows("select ITEM_SHIF from AUDIT_ACCOUNT_ITEMS"), QStringList{"A"});
}

} // namespace
} // namespace quenley::test
