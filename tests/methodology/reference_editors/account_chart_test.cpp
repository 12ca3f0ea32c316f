/*
 * Drives the account chart editor through its grid, drop-downs and mapping files, and then
 * compares what the database holds. The fixture maps one account to a line of each statement and
 * leaves a third unmapped. Each test passes edit() a callback that acts on the open editor and
 * ends it with acSave or acCancel; edit() returns true after a save and false after a cancel. The
 * stored result is read only after that, mostly through mappings().
 */
#include "list_fixture.h"
#include "methodology/reference_editors/account_chart/account_chart.h"
#include "platform/system/files.h"

#include <QAbstractItemView>
#include <QApplication>

namespace quenley::test {
namespace {

using enum TReferenceList;

/// The drop-down that is open: its titles, then its rows, the cells joined by "|".
QStringList DropDown()
{
    auto* list = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    // No popup, or one that is not an item view, gives an empty list. An open drop-down without
    // rows still gives its title line, so the two cases differ.
    if (!list)
        return {};
    const QAbstractItemModel& model = *list->model();
    // Starts with one empty line, which the loop below extends with the titles. A row with two
    // empty cells comes out as "|".
    QStringList lines{{}};
    for (int column = 0; column < model.columnCount(); ++column)
        lines[0] += (column ? "|" : "") + model.headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        lines << cells.join('|');
    }
    return lines;
}

class AccountCharts : public ListFixture
{
protected:
    // Adds a line named after its code, such as "Line CA1" for CA1, and returns the key the
    // database gave it, for use in addAccount.
    qint64 addLine(const QString& table, const QString& code, int no)
    {
        return insertRow(db, table,
                         {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", "Line " + code}, {"ITEM_NO", no}},
                         "ITEM_ID")
            .toInt64();
    }

    // Takes the keys of a line in AUDIT_ACCOUNT_ITEMS and of one in AUDIT_ACCOUNT_ISITEMS; an
    // empty Value stores null, meaning no line. ACCOUNTFSITEM_ID is not set here.
    void addAccount(const QString& code, const Value& sfp, const Value& is)
    {
        insertRow(db, "AUDIT_ACCOUNTCHART",
                  {{"STEP_ID", methodID},
                   {"ACCOUNT_SHIF", code},
                   {"ACCOUNT_NAME", "Account " + code},
                   {"ACCOUNTITEM_ID", sfp},
                   {"ACCOUNTISITEM_ID", is}},
                  "ACCOUNT_ID");
    }

    /// Account code, then the codes of its three lines, "-" for none.
    QStringList mappings() const
    {
        // The left joins keep accounts that have no line, and coalesce is needed because joining
        // text with a null gives null for the whole row. Account 501 as set up reads "501 CA1 -
        // CA1": the third code, from the FS lines, repeats whichever of the other two is set.
        return db.rows(
            "select A.ACCOUNT_SHIF || ' ' || coalesce(S.ITEM_SHIF, '-') || ' ' || coalesce(I.ITEM_SHIF, '-') "
            "|| ' ' || coalesce(F.ITEM_CODE, '-') from AUDIT_ACCOUNTCHART A "
            "left join AUDIT_ACCOUNT_ITEMS S on S.ITEM_ID = A.ACCOUNTITEM_ID "
            "left join AUDIT_ACCOUNT_ISITEMS I on I.ITEM_ID = A.ACCOUNTISITEM_ID "
            "left join AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = A.ACCOUNTFSITEM_ID "
            "where A.STEP_ID = :OWNER order by A.ACCOUNT_SHIF",
            owner());
    }

    void SetUp() override
    {
        cash = addLine("AUDIT_ACCOUNT_ITEMS", "CA1", 1);
        // No account uses E1 at first, so tests can choose it or delete it without touching an
        // existing mapping.
        addLine("AUDIT_ACCOUNT_ITEMS", "E1", 2);
        sales = addLine("AUDIT_ACCOUNT_ISITEMS", "R1", 1);
        addAccount("501", cash, {});
        addAccount("701", {}, sales);
        // Starting point of the tests: 501 on CA1, 701 on R1, 999 on nothing.
        addAccount("999", {}, {});
    }

    qint64 cash = 0;
    qint64 sales = 0;
};

TEST_F(AccountCharts, ChoosingALineOfOneStatementTakesTheAccountOffTheOther)
{
    EXPECT_TRUE(edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.select("ACCOUNT_SHIF", "501");
        // Account 501 already has CA1 from the other statement. Choosing R1 must clear it, as an
        // account belongs to one statement at a time.
        grid.type("ACCOUNTISITEM_ID", "R1");
        grid.select("ACCOUNT_SHIF", "701");
        // Choosing among the FS lines must reach the column of the statement that owns the line:
        // E1 goes to ACCOUNTITEM_ID and R1 is dropped.
        grid.type("ACCOUNTFSITEM_ID", "E1");
        grid.select("ACCOUNT_SHIF", "999");
        grid.type("ACCOUNTFSITEM_ID", "CA1");
        ui.screenshot(editor, "account_chart_editor");
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(mappings(), (QStringList{"501 - R1 R1", "701 E1 - E1", "999 CA1 - CA1"}));
}

TEST_F(AccountCharts, EmptyingAnEmptyLineCellKeepsTheMappingToTheOtherStatement)
{
    edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.select("ACCOUNT_SHIF", "701");
        // Account 701 is mapped through the other column. Choosing a line here would clear R1, but
        // emptying a cell that is already empty must not.
        grid.type("ACCOUNTITEM_ID", "");
        auto& accounts = list<TAuditAccountChart>(AccountChart).Data().Accounts;
        // The same null set straight in the data, without the grid, must also leave R1 alone.
        accounts.set("ACCOUNTITEM_ID", Value());
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(mappings(), (QStringList{"501 CA1 - CA1", "701 - R1 R1", "999 - - -"}));
}

TEST_F(AccountCharts, MappingFilesCarryTheLinesOfTheFinancialStatements)
{
    const QString exported = folder.filePath("mappings.txt");
    const QString imported = folder.filePath("changes.txt");
    // Skipped: nothing after the tab, nothing before it, no such account. An unknown line code unmaps the account.
    replaceFile(imported, "\xEF\xBB\xBF"
                          "999\tR1\r\n501\t\r\n\tE1\r\n123\tE1\r\n701\tNOPE\r\n");
    edit(AccountChart, [&](TReferenceListEditor& editor) {
        ui.expectFile(exported);
        // The export comes first, so its file shows the mappings as SetUp left them, and 999 is
        // missing from it because it has none.
        ui.trigger(editor, "acSaveMapping");
        ui.expectFile(imported);
        ui.trigger(editor, "acLoadMapping");
        ui.trigger(editor, "acSave");
    });
    // The literal is split after the byte order mark because a hex escape takes every hex digit
    // that follows: joined up, the digits of 501 would become part of it.
    EXPECT_EQ(readFile(exported), "\xEF\xBB\xBF"
                                  "501\tCA1\r\n701\tR1\r\n");
    // Only two rows of the file had an effect: 999 went to R1, and 701 lost its line to the
    // unknown code NOPE. The row for 501 without a line code was skipped, so it keeps CA1.
    EXPECT_EQ(mappings(), (QStringList{"501 CA1 - CA1", "701 - - -", "999 - R1 R1"}));
}

TEST_F(AccountCharts, AChartWithoutMappingsWritesNoFile)
{
    // Clears both columns before the editor opens, so the export finds no mapped account.
    db.execute("update AUDIT_ACCOUNTCHART set ACCOUNTITEM_ID = null, ACCOUNTISITEM_ID = null");
    const QString exported = folder.filePath("none.txt");
    edit(AccountChart, [&](TReferenceListEditor& editor) {
        ui.expectFile(exported);
        ui.trigger(editor, "acSaveMapping");
        ui.trigger(editor, "acCancel");
    });
    EXPECT_FALSE(QFile::exists(exported));
}

TEST_F(AccountCharts, AFailedSaveWritesNothingAndKeepsTheEditorOpen)
{
    edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.select("ACCOUNT_SHIF", "501");
        // A valid change ahead of the one that fails, to show that the save is undone as a whole.
        grid.type("ACCOUNT_NAME", "Cash in hand");
        grid.append({{"ACCOUNT_SHIF", "502"}, {"ACCOUNT_NAME", "Bank"}});
        // Another user removes the line meanwhile, so the new account's mapping is refused.
        grid.type("ACCOUNTITEM_ID", "E1");
        // Has to come after E1 was chosen, as the drop-down would no longer offer it otherwise.
        db.execute("delete from AUDIT_ACCOUNT_ITEMS where ITEM_SHIF = 'E1'");
        ui.expectError("Error while inserting account:\n  ID: ");
        ui.trigger(editor, "acSave");
        ui.verify();
        EXPECT_TRUE(editor.isVisible());
        // The refused account 502 is still in the grid, so the user's input is not lost.
        EXPECT_EQ(grid.rows({"ACCOUNT_SHIF"}), (QStringList{"501", "502", "701", "999"}));
        ui.trigger(editor, "acCancel");
    });
    // Neither the new account nor the new name of 501 was stored, although that change alone would
    // have been accepted.
    EXPECT_EQ(db.rows("select ACCOUNT_NAME from AUDIT_ACCOUNTCHART order by ACCOUNT_SHIF"),
              (QStringList{"Account 501", "Account 701", "Account 999"}));
}

TEST_F(AccountCharts, AnEngagementsAccountWithATickmarkInALeadScheduleStaysAndTheEditorSaysWhy)
{
    // From here owner() stands for the engagement, whose rows live in the AS_ tables under
    // AUDIT_ID.
    switchToEngagement();
    const Value account = db.scalar(
        "select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :OWNER and ACCOUNT_SHIF = '501'", owner());
    // Any item of the engagement will do, as the tickmark row below only needs one to refer to.
    const Value paper = db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :OWNER", owner());
    ASSERT_FALSE(paper.isNull());
    db.execute("insert into NOM_TICKMARKS (TICKMARK_SYMBOLS, TICKMARK_CODE, TICKMARK_DESCRIPTION) "
               "values ('V', 'AGREED', 'Agreed')");
    // The mark gets key 1 explicitly, and the lead schedule row that follows refers to it by that
    // key.
    db.execute("insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS) values (1, :OWNER, 'V')", owner());
    db.execute("insert into AD_IT_LEADSCHEDULE_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE) "
               "values (1, :A, :I, :ACC, 2)",
               {{"A", auditID}, {"I", paper}, {"ACC", account}});
    EXPECT_FALSE(edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.select("ACCOUNT_SHIF", "501");
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(editor, "acGridDelete");
        // The message still carries the key of the deleted account, but its code and name are
        // blank.
        ui.expectError(QString("Error while deleting account:\n  ID: %1\n  Code: \n  Name: \n\nException: The account "
                               "has tickmarks in a lead schedule")
                           .arg(account.toInt64()));
        ui.trigger(editor, "acSave");
        ui.verify();
        EXPECT_TRUE(editor.isVisible());
        ui.trigger(editor, "acCancel");
    }));
    // After the refused save and the cancel, account 501 is still stored.
    EXPECT_EQ(db.rows("select ACCOUNT_SHIF from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :OWNER order by 1", owner()),
              (QStringList{"501", "701", "999"}));
}

TEST_F(AccountCharts, LineDropDownsAreTitledOfferAnEmptyRowToUnmapAndPickByTheNameTyped)
{
    EXPECT_TRUE(edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.doubleClick(grid.rowOf("ACCOUNT_SHIF", "501"), "ACCOUNTITEM_ID");
        EXPECT_EQ(DropDown(), (QStringList{"Code|Name", "|", "CA1|Line CA1", "E1|Line E1"}));
        ui.screenshot(*QApplication::activePopupWidget(), "account_chart_lines");
        // The list opens at the current line, CA1. Up moves to the empty row above it, and Return
        // takes that row, which unmaps the account.
        ui.press(editor, "Up, Return");

        grid.click(grid.rowOf("ACCOUNT_SHIF", "999"), "AccountISItemName");
        // The typed text is matched against the names as well, whatever the case: "line r" finds
        // "Line R1". The empty row drops out too, so Return can only take R1.
        ui.typeKeys(editor, "line r");
        EXPECT_EQ(DropDown(), (QStringList{"Code|Name", "R1|Line R1"}));
        ui.press(editor, "Return");
        // Posts the row being edited, so that the name of the chosen line can be read from the
        // grid.
        grid.post();
        EXPECT_EQ(grid.cell(grid.rowOf("ACCOUNT_SHIF", "999"), "AccountISItemName"), "Line R1");
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(mappings(), (QStringList{"501 - - -", "701 - R1 R1", "999 - R1 R1"}));
}

// The drop-down that a double click opens narrows at the first key typed, so that a code of one letter and Enter take
// that line, not the row the list opened at (here the empty one, which left the cell unmapped).
TEST_F(AccountCharts, AOneLetterCodeTypedIntoTheOpenDropDownTakesItsLine)
{
    addLine("AUDIT_ACCOUNT_ITEMS", "K", 3);
    EXPECT_TRUE(edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.doubleClick(grid.rowOf("ACCOUNT_SHIF", "999"), "ACCOUNTITEM_ID");
        // Entry 0 holds the titles, so entry 1 is the first row offered, here the empty one.
        ASSERT_EQ(DropDown().value(1), "|");
        ui.typeKeys(editor, "k");
        EXPECT_EQ(DropDown(), (QStringList{"Code|Name", "K|Line K"}));
        ui.press(editor, "Return");
        grid.post();
        EXPECT_EQ(grid.cell(grid.rowOf("ACCOUNT_SHIF", "999"), "AccountItemName"), "Line K");
        ui.trigger(editor, "acSave");
    }));
    // Accounts come sorted by code, so 999 is the third entry. Only its first two parts are
    // compared: the account and its line in AUDIT_ACCOUNT_ITEMS.
    EXPECT_EQ(mappings().value(2).section(' ', 0, 1), "999 K");
}

// Two who add a line at once may give both one number. The chart offers such lines by code, then name and key, as the
// lines' editor shows them: CA0, added after CA1 at its number and named after it, comes first in both and among the
// FS lines.
TEST_F(AccountCharts, LinesThatShareANumberAreOfferedByCodeAsTheLinesEditorShowsThem)
{
    // Inserted without addLine, which would name it "Line CA0". "Petty cash" sorts after "Line
    // CA1", so an order by number and then name would put CA1 first and fail here.
    insertRow(db, "AUDIT_ACCOUNT_ITEMS",
              {{"STEP_ID", methodID}, {"ITEM_SHIF", "CA0"}, {"ITEM_NAME", "Petty cash"}, {"ITEM_NO", 1}}, "ITEM_ID");
    EXPECT_FALSE(edit(AccountItems, [&](TReferenceListEditor& editor) {
        EXPECT_EQ(GridDriver(editor, "dgItems").rows({"ITEM_SHIF"}), (QStringList{"CA0", "CA1", "E1"}));
        ui.trigger(editor, "acCancel");
    }));
    EXPECT_FALSE(edit(AccountChart, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgAccounts");
        grid.doubleClick(grid.rowOf("ACCOUNT_SHIF", "999"), "ACCOUNTITEM_ID");
        EXPECT_EQ(DropDown(), (QStringList{"Code|Name", "|", "CA0|Petty cash", "CA1|Line CA1", "E1|Line E1"}));
        // Escape closes the drop-down without choosing, so the one of the next column can be
        // opened.
        ui.press(editor, "Escape");
        grid.doubleClick(grid.rowOf("ACCOUNT_SHIF", "999"), "ACCOUNTFSITEM_ID");
        // The FS list joins the lines of both statements, one after the other: R1 has number 1 but
        // comes after E1, which has number 2.
        EXPECT_EQ(DropDown(),
                  (QStringList{"Code|Name", "|", "CA0|Petty cash", "CA1|Line CA1", "E1|Line E1", "R1|Line R1"}));
        ui.press(editor, "Escape");
        ui.trigger(editor, "acCancel");
    }));
}

} // namespace
} // namespace quenley::test
