#include "platform/grid/export/grid_table.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/sample_ledger.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QTest>

namespace quenley::test {
namespace {

class GridEditing : public LedgerTest
{
protected:
    void typeKeys(const QString& text) { ui.typeKeys(*window, text); }
    Row account(int code) const { return ledger.find("CODE", code); }
};

TEST_F(GridEditing, TypingReplacesTheCellAndLeavingTheRowPostsIt)
{
    GridDriver grid = show(ledgerGrid());
    grid.click(1, "NAME");
    typeKeys("Vendors");
    press("Return");
    EXPECT_EQ(grid->currentColumn()->name(), "KIND");
    typeKeys("inc");
    press("Return, Tab");
    typeKeys("12.5");
    EXPECT_TRUE(ledger.isEditing());

    press("Down");
    EXPECT_FALSE(ledger.isEditing());
    EXPECT_EQ(grid.rows({"NAME", "KIND", "DEBIT"})[1], "Vendors|Income|12.50");
    EXPECT_EQ(ledger["CODE"], 411);
}

// Tab while a lookup's list shows takes the row in focus and goes on to the next column, as it does without the list:
// what the user types next goes there, not into the lookup.
TEST_F(GridEditing, TabInALookupsListTakesItsRowAndGoesOnToTheNextColumn)
{
    GridDriver grid = show(ledgerGrid());
    grid.click(1, "KIND");
    typeKeys("inc");
    ASSERT_TRUE(qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget()));
    press("Tab");
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(grid->currentColumn()->name(), "DEBIT");
    typeKeys("12.5");
    press("Down");
    EXPECT_EQ(grid.rows({"NAME", "KIND", "DEBIT"})[1], "Suppliers|Income|12.50");
}

TEST_F(GridEditing, EscapeDropsTheCellThenTheRecordAndOnlyThenIsTheWindows)
{
    GridDriver grid = show(ledgerGrid());
    grid.type("NAME", "Bank");
    grid.click(0, "DEBIT");
    typeKeys("7");
    press("Esc");
    EXPECT_EQ(grid.rows({"NAME", "DEBIT"})[0], "Bank|1,200.50");
    press("Esc");
    EXPECT_EQ(grid.rows({"NAME", "DEBIT"})[0], "Cash|1,200.50");

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&grid->view(), &escape);
    EXPECT_FALSE(escape.isAccepted());
}

TEST_F(GridEditing, TextThatIsNoValueKeepsTheEditorAndTheFocusWhereTheyAre)
{
    GridDriver grid = show(ledgerGrid());
    grid.click(0, "POSTED");
    typeKeys("45.45.2025");
    ui.expectError("45.45.2025");
    grid.click(3, "NAME");

    EXPECT_EQ(ledger["CODE"], 501);
    ASSERT_TRUE(grid->view().cellEditor().isOpen());
    EXPECT_EQ(grid->view().cellEditor().widget()->property("text"), "45.45.2025");
}

TEST_F(GridEditing, APostByTheProgramTakesWhatIsStillBeingTyped)
{
    GridDriver grid = show(ledgerGrid());
    grid.click(0, "NAME");
    typeKeys("Till");
    ledger.post();
    EXPECT_EQ(account(501)["NAME"], "Till");
    EXPECT_FALSE(grid->view().cellEditor().isOpen());
}

TEST_F(GridEditing, ARecordThatIsRefusedKeepsTheFocusAndItsEdits)
{
    GridDriver grid = show(ledgerGrid().newItemRow());
    grid.click(6, "DEBIT");
    typeKeys("5");
    ui.expectError("Name");
    grid.click(0, "NAME");
    EXPECT_EQ(ledger.state(), DataSet::State::Insert);
    EXPECT_EQ(grid.current("DEBIT"), "5.00");
    EXPECT_EQ(grid->currentColumn()->name(), "CODE");
}

// The line for a new row begins it in the column clicked; the cells are entered with Tab, the focus cycling: Tab from
// the last column posts the record and begins the next in its first cell, and from a stored record goes on to the next
// record. A record lacking a required field is refused there and keeps what was typed.
TEST_F(GridEditing, TheNewRowBeginsInTheColumnClickedAndTabFromItsLastColumnPostsItAndBeginsTheNext)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME"}).newItemRow());
    const int newRow = grid->model().rowCount() - 1;
    grid.click(newRow, "NAME");
    typeKeys("Bank");
    ui.expectError("Code");
    press("Tab");
    EXPECT_EQ(ledger.state(), DataSet::State::Insert);
    EXPECT_EQ(grid.current("NAME"), "Bank");

    grid.click(grid->currentRow(), "CODE");
    typeKeys("512");
    press("Tab, Tab");
    EXPECT_EQ(ledger.rowCount(), 8);
    EXPECT_EQ(ledger.find("CODE", 512)["NAME"], "Bank");
    EXPECT_EQ(ledger.state(), DataSet::State::Insert) << "the next record begun";
    EXPECT_EQ(grid->currentColumn()->name(), "CODE");
    press("Escape");
    EXPECT_EQ(ledger.rowCount(), 7);

    grid.click(0, "NAME");
    press("Tab");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn()->name(), "CODE");
    EXPECT_FALSE(ledger.isEditing());
}

TEST_F(GridEditing, ANewRecordWaitsAtTheEndUntilPostedAndVanishesIfLeftBlank)
{
    GridDriver grid = show(ledgerGrid().filterRow());
    grid.clickTitle("CODE");
    grid.filter("CODE", "< 410");
    press("Ctrl+End, Down");
    EXPECT_EQ(ledger.state(), DataSet::State::Insert);
    press("Up");
    EXPECT_EQ(ledger.rowCount(), 6);

    press("Ctrl+End, Down");
    grid.type("NAME", "Capital");
    grid.type("CODE", "101");
    EXPECT_EQ(grid.rows({"CODE"}), (QStringList{"151", "401", "101"}));
    grid.post();
    EXPECT_EQ(grid.rows({"CODE"}), (QStringList{"101", "151", "401"}));
    EXPECT_EQ(grid.current("NAME"), "Capital");
}

// A print or an export holds the posted records: a new record left blank is dropped first, as moving off it drops it,
// and one with something typed into it is posted and printed.
TEST_F(GridEditing, APrintDropsANewRecordLeftBlankAndPostsOneTypedInto)
{
    GridDriver grid = show(ledgerGrid());
    press("Ctrl+End, Down");
    ASSERT_EQ(ledger.state(), DataSet::State::Insert);
    EXPECT_EQ(GridTable(*grid).records().size(), 6u);
    EXPECT_EQ(ledger.state(), DataSet::State::Browse);
    EXPECT_EQ(ledger.rowCount(), 6);

    press("Ctrl+End, Down");
    grid.type("NAME", "Capital");
    grid.type("CODE", "101");
    const GridTable table(*grid);
    EXPECT_EQ(table.records().size(), 7u);
    EXPECT_EQ(ledger.rowCount(), 7);
    EXPECT_TRUE(account(101));
}

// A new record that nothing was set in since it began is no record, however the user posts it: Enter, the navigator's
// Post, or a command of the window that posts first all drop it, as moving off it does. What the program set in
// it as it began is no entry. One that the user typed into is posted, and judged as such, even when the typing was
// taken back.
TEST_F(GridEditing, APostOfANewRecordThatNothingWasSetInDropsIt)
{
    ledger.newRow.add([this] { ledger.set("CHECKED", true); });
    GridDriver grid = show(ledgerGrid().navigator());
    const std::vector<std::pair<const char*, std::function<void()>>> posts{
        {"Enter in its last cell", [&] { press("End, Return"); }},
        {"the navigator's Post", [&] { ui.trigger(*window, "acGridPost"); }},
        {"a command", [&] { grid.post(); }},
    };
    for (const auto& [name, post] : posts) {
        press("Ctrl+End, Down");
        ASSERT_EQ(ledger.state(), DataSet::State::Insert) << name;
        post();
        EXPECT_EQ(ledger.state(), DataSet::State::Browse) << name;
        EXPECT_EQ(ledger.rowCount(), 6) << name;
        EXPECT_EQ(grid.current("CODE"), "498") << name;
    }

    press("Ctrl+End, Down");
    grid.type("NAME", "Capital");
    grid.type("CODE", "101");
    ui.trigger(*window, "acGridPost");
    EXPECT_EQ(ledger.rowCount(), 7);
    EXPECT_TRUE(account(101)["CHECKED"].toBool());

    press("Ctrl+End, Down");
    grid.type("NAME", "Capital");
    grid.type("NAME", "");
    ui.expectError("Not all required fields are filled in");
    ui.trigger(*window, "acGridPost");
    EXPECT_EQ(ledger.state(), DataSet::State::Insert);
}

// A new record that the program gave its key and the user entered details under is no blank record: its Post checks it
// like any other, rather than dropping it with the details.
TEST_F(GridEditing, APostKeepsANewRecordThatDetailsWereEnteredUnder)
{
    ledger.newRow.add([this] { ledger.set("CODE", 999); });
    DataSet entries;
    entries.createTable({Field{"CODE", FieldType::Integer}, Field{"MEMO", "Memo", FieldType::String, 40}});
    entries.setMaster(&ledger, "CODE");
    const auto memos = [&] {
        QStringList shown;
        for (const Row& row : entries.rows())
            shown << row["MEMO"].toString();
        return shown;
    };
    GridDriver grid = show(ledgerGrid().navigator());
    press("Ctrl+End, Down");
    entries.append({{"MEMO", "Opening entry"}});
    ui.expectError("Not all required fields are filled in.\nFill in the fields:\n• Name");
    ui.trigger(*window, "acGridPost");
    EXPECT_EQ(ledger.state(), DataSet::State::Insert);
    EXPECT_EQ(memos(), QStringList({"Opening entry"}));

    grid.type("NAME", "Opening balances");
    ui.trigger(*window, "acGridPost");
    EXPECT_EQ(ledger.rowCount(), 7);
    EXPECT_EQ(memos(), QStringList({"Opening entry"}));
}

TEST_F(GridEditing, NothingEditsWhatIsReadOnly)
{
    GridDriver grid =
        show(ledgerGrid().multiSelect().canEdit([](const GridCell& cell) { return cell.row["CODE"] != 401; }));
    grid->column("NAME").readOnly();
    ledger.field("CODE").readOnly();
    const QStringList before = grid.rows();

    grid.click(0, "NAME");
    press("F2, Del");
    grid.clickCheckBox(1, "CHECKED");
    grid.dragCells(0, "CODE", 2, "NAME");
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n");
    press("Ctrl+V, Ctrl+Del");
    grid->setReadOnly(true);
    grid.clickCheckBox(2, "CHECKED");
    press("Ins, Ctrl+Del");

    EXPECT_FALSE(ledger.isEditing());
    EXPECT_EQ(grid.rows(), before);
}

TEST_F(GridEditing, ConditionsOnEditingAddUp)
{
    GridDriver grid = show(ledgerGrid()
                               .canEdit([](const GridCell& cell) { return cell.row["CODE"] != 401; })
                               .canEdit([](const GridCell& cell) { return !cell.is("NAME"); }));
    const auto editable = [&](int code, const char* column) {
        return grid->canEdit(ledger.find("CODE", code).id(), grid->column(column));
    };
    EXPECT_FALSE(editable(401, "DEBIT"));
    EXPECT_FALSE(editable(151, "NAME"));
    EXPECT_TRUE(editable(151, "DEBIT"));
}

TEST_F(GridEditing, CheckBoxesAndChoicesEditAndMayPostAtOnce)
{
    GridDriver grid = show(ledgerGrid());
    grid.clickCheckBox(1, "CHECKED");
    EXPECT_TRUE(ledger["CHECKED"].toBool());
    press("Space");
    EXPECT_FALSE(ledger["CHECKED"].toBool());

    grid->column("CODE").choices({{401, "Trade"}, {402, "Other"}}).postAtOnce();
    grid.type("CODE", "Other");
    EXPECT_FALSE(ledger.isEditing());
    EXPECT_EQ(account(402)["NAME"], "Suppliers");
}

TEST_F(GridEditing, PostsOnTheNextColumnWhenAskedTo)
{
    GridDriver grid = show(ledgerGrid().option(&GridOptions::postOnNextColumn, true));
    grid.type("NAME", "Till");
    press("Right");
    EXPECT_FALSE(ledger.isEditing());
    EXPECT_EQ(ledger["NAME"], "Till");
}

TEST_F(GridEditing, WithoutAutomaticEditingOnlyF2Starts)
{
    GridDriver grid = show(ledgerGrid().option(&GridOptions::autoEdit, false));
    grid.click(0, "NAME");
    press("Del, F2");
    EXPECT_FALSE(ledger.isEditing());
    grid->setOption(&GridOptions::editModeOnF2, true);
    press("F2");
    EXPECT_TRUE(grid->view().cellEditor().isOpen());
}

// A cell draws no arrow before its editor opens, so the user clicks where it is going to be.
TEST_F(GridEditing, AClickWhereTheEditorsButtonComesOpensTheEditorWithItsList)
{
    // On a record the first click makes the cell current and the second opens it; on the new row one click does.
    for (const bool onNewRow : {false, true}) {
        GridDriver grid = show(ledgerGrid().option(&GridOptions::newItemRow, true));
        const int row = onNewRow ? grid->model().rowCount() - 1 : 1;
        if (!onNewRow)
            grid.click(row, "KIND");
        grid.clickEnd(row, "KIND");
        EXPECT_TRUE(grid->view().cellEditor().isOpen()) << onNewRow;
        QWidget* list = QApplication::activePopupWidget();
        EXPECT_NE(list, nullptr) << onNewRow;
        if (list)
            list->close();
    }

    // A text has no button: the click leaves all of it chosen, to be typed over.
    GridDriver grid = show(ledgerGrid());
    grid.click(1, "NAME");
    grid.clickEnd(1, "NAME");
    auto* text = qobject_cast<QLineEdit*>(grid->view().cellEditor().widget());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->selectedText(), "Suppliers");
}

TEST_F(GridEditing, DeletingAsksAndGoesOnToTheNextRecordOnDisplay)
{
    GridDriver grid = show(ledgerGrid().multiSelect().navigator());
    grid.clickTitle("CODE");
    grid.select("CODE", "411");
    ui.expectMessage("Delete record?", "No");
    ui.trigger(*window, "acGridDelete");
    ui.expectMessage("Delete record?", "Yes");
    press("Ctrl+Del");
    EXPECT_EQ(ledger["CODE"], 498);
    EXPECT_EQ(UiDriver::text(*window, "lbGridPosition"), "Record 3 of 5");

    grid.clickIndicator(0);
    grid.clickIndicator(4, Qt::ControlModifier);
    ui.expectMessage("Delete all selected records?", "Yes");
    press("Ctrl+Del");
    EXPECT_EQ(grid.rows({"CODE"}), (QStringList{"401", "498", "501"}));
}

// A record that its window keeps as it is offers neither Delete nor Edit, and no way of deleting takes it, alone or
// among the selected records; the others are deleted as before.
TEST_F(GridEditing, ARecordThatMayNotBeRemovedOrEditedIsOfferedNeitherAndIsKept)
{
    const auto kept = [](const Row& row) { return row["CODE"] != 401; };
    GridDriver grid = show(ledgerGrid()
                               .multiSelect()
                               .navigator()
                               .canEdit([&](const GridCell& cell) { return kept(cell.row); })
                               .canRemove(kept));
    grid.select("CODE", "401");
    EXPECT_FALSE(UiDriver::isEnabled(*window, "acGridDelete"));
    EXPECT_FALSE(UiDriver::isEnabled(*window, "acGridEdit"));
    EXPECT_FALSE(grid->canRemoveRecords());
    press("Ctrl+Del");
    grid.select("CODE", "411");
    EXPECT_TRUE(UiDriver::isEnabled(*window, "acGridDelete"));
    EXPECT_TRUE(UiDriver::isEnabled(*window, "acGridEdit"));

    grid.clickIndicator(grid.rowOf("CODE", "401"));
    grid.clickIndicator(grid.rowOf("CODE", "411"), Qt::ControlModifier);
    EXPECT_FALSE(grid->canRemoveRecords()) << "one of the selected is kept";
    press("Ctrl+Del");
    EXPECT_EQ(ledger.rowCount(), 6);

    grid.clickIndicator(grid.rowOf("CODE", "411"));
    ui.expectMessage("Delete record?", "Yes");
    ui.trigger(*window, "acGridDelete");
    EXPECT_EQ(ledger.rowCount(), 5);
    EXPECT_TRUE(bool(ledger.find("CODE", 401)));
}

// A cell's button sets the cell: a record whose cell may not be edited offers it neither painted, nor to a click at
// the cell's end, nor to Ctrl+Enter; a read-only column's button is its way to the content and stays on every record.
TEST_F(GridEditing, ACellsButtonIsOfferedOnlyWhereTheCellMayBeEdited)
{
    QStringList pressed;
    GridDriver grid = show(ledgerGrid()
                               .columns({"CODE", GridColumn{"NAME"}.button([&] { pressed << "NAME"; }),
                                         GridColumn{"KIND"}.readOnly().button([&] { pressed << "KIND"; }), "DEBIT"})
                               .canEdit([](const GridCell& cell) { return cell.row["CODE"] != 401; }));
    const auto tryButton = [&](const QString& code, const QString& column) {
        pressed.clear();
        const int row = grid.rowOf("CODE", code);
        grid.click(row, "CODE");
        grid.clickEnd(row, column);
        press("Ctrl+Return");
        if (grid->view().cellEditor().isOpen())
            press("Escape");
        return QString(pressed.isEmpty() ? "not offered" : "offered");
    };
    EXPECT_EQ(tryButton("401", "NAME"), "not offered") << "a cell that may not be edited";
    EXPECT_EQ(tryButton("411", "NAME"), "offered");
    EXPECT_EQ(tryButton("401", "KIND"), "offered") << "a read-only column's button";
    grid->setReadOnly(true);
    EXPECT_EQ(tryButton("401", "NAME"), "offered") << "a command of the record in a list that edits nothing";
}

TEST_F(GridEditing, EachKindOfSelectionYieldsItsCells)
{
    GridDriver grid = show(ledgerGrid().multiSelect().navigator().filterRow());
    const auto selected = [&] {
        const GridBlock block = grid->selectedBlock();
        QStringList codes;
        for (RowId id : block.records)
            codes << ledger.text(id, "CODE");
        return codes.join(' ') + " x" + QString::number(block.columns.size());
    };
    EXPECT_EQ(selected(), "501 x1");

    grid.click(4, "NAME");
    grid.click(1, "NAME", Qt::ControlModifier);
    EXPECT_EQ(selected(), "151 401 x7");

    grid.dragCells(2, "CREDIT", 1, "DEBIT");
    EXPECT_EQ(selected(), "401 411 x2");
    EXPECT_THAT(UiDriver::text(*window, "lbGridSelection").toStdString(),
                testing::StartsWith("Sum: 1190.00    Count: 4    Average: 297.5"));

    grid.clickTitle("NAME", Qt::AltModifier);
    EXPECT_EQ(selected(), "501 401 411 702 151 498 x1");

    grid.filter("KIND", "Debts");
    press("Ctrl+A");
    EXPECT_EQ(selected(), "401 498 x7");
    grid.filter("KIND", "");
    EXPECT_TRUE(grid->selection().isEmpty()); // "all" meant those two
}

// Records ticked one by one until none is left out are all of them: the box in the titles then stands ticked, and a
// click on it takes the ticks away, as it does after choosing them all at once.
TEST_F(GridEditing, TickingEveryRecordTicksTheTitlesBoxWhichThenClearsThem)
{
    GridDriver grid = show(ledgerGrid().selectionCheckBoxes());
    // What the pointer resting on the box says is what a click on it does.
    const auto hint = [&grid] {
        const GridGeometry& places = grid->view().places();
        return grid->view().hintFor(places.hitTest(places.selectionBox(places.titleArea()).center()));
    };
    for (int row = 0; row < 5; ++row)
        grid.clickIndicator(row);
    EXPECT_FALSE(grid->selection().coversAll());
    EXPECT_EQ(hint(), "Select all");
    grid.clickIndicator(5);
    EXPECT_TRUE(grid->selection().coversAll());
    EXPECT_EQ(hint(), "Clear the selection");
    grid.clickTitlesCheckBox();
    EXPECT_TRUE(grid->selection().isEmpty());
    grid.clickTitlesCheckBox();
    EXPECT_EQ(grid->selectedRows().size(), 6u);
}

TEST_F(GridEditing, TicksSurviveMovingButHiddenRecordsAreNeverActedOn)
{
    GridDriver grid = show(ledgerGrid().selectionCheckBoxes().filterRow());
    grid.clickIndicator(0);
    grid.clickIndicator(1);
    grid.click(3, "NAME");
    EXPECT_EQ(grid->selectedRows().size(), 2u);
    grid.filter("KIND", "Debts");
    ASSERT_EQ(grid->selectedRows().size(), 1u);
    EXPECT_EQ(grid->selectedRows()[0]["CODE"], 401);
}

TEST_F(GridEditing, F2SetsOneValueIntoTheSelectionAndTellsOfRefusals)
{
    ledger.beforePost.add([this] {
        if (ledger["CODE"] == 401)
            throw Error("The period is closed.");
    });
    GridDriver grid = show(ledgerGrid().multiSelect().option(&GridOptions::setSelectionValue, true));
    grid.dragCells(0, "DEBIT", 2, "CREDIT");
    ui.expectInput("8");
    ui.expectMessage("The period is closed.");
    press("F2");
    EXPECT_EQ(grid.rows({"DEBIT", "CREDIT"}).mid(0, 4),
              (QStringList{"8.00|8.00", "10.00|900.00", "8.00|8.00", "|5,000.25"}));
    EXPECT_EQ(ledger["CODE"], 411);
}

TEST_F(GridEditing, CopiedCellsPasteBackAndExtraLinesBecomeRecords)
{
    GridDriver grid = show(ledgerGrid().multiSelect());
    ledger.update(ledger.rowIdAt(0), {{"NAME", "Two\tparts \"here\""}});
    grid.dragCells(0, "CODE", 1, "CHECKED");
    press("Ctrl+C");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("501\t\"Two\tparts \"\"here\"\"\"\tAssets\t1200.50\t"));

    grid.click(5, "CODE");
    press("Ctrl+V");
    const QStringList rows = grid.rows();
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.mid(5), rows.mid(0, 2));
}

TEST_F(GridEditing, CopyAllTakesTheRecordsThatPassTheFiltersWithTheVisibleColumnsWhateverIsSelected)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME", "DEBIT"}).filterRow().multiSelect());
    grid->column("NAME").hidden();
    grid.filter("DEBIT", "> 100");
    grid.click(0, "CODE");
    grid->copyAll();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "501\t1200.50\r\n411\t300.00\r\n");
}

TEST_F(GridEditing, PastesEveryLineOfASpreadsheetBlockIntoTheVisibleColumnsOnly)
{
    GridDriver grid = show(ledgerGrid().multiSelect());
    grid->column("KIND").hidden();
    // Spreadsheets end lines with CR LF or LF, and may leave the last line unterminated.
    const std::pair<const char*, QString> clipboards[] = {
        {"CR LF", "Bank\t7\r\nTill\t8\r\n"}, {"LF", "Bank\t7\nTill\t8\n"}, {"unterminated", "Bank\t7\r\nTill\t8"}};
    for (const auto& [kind, text] : clipboards) {
        ledger.update(ledger.rowIdAt(0), {{"NAME", "Cash"}, {"DEBIT", "1200.50"}});
        ledger.update(ledger.rowIdAt(1), {{"NAME", "Suppliers"}, {"DEBIT", "10"}});
        grid.click(0, "NAME");
        QGuiApplication::clipboard()->setText(text);
        press("Ctrl+V");
        EXPECT_EQ(grid.rows({"NAME", "DEBIT"}).mid(0, 3), (QStringList{"Bank|7.00", "Till|8.00", "customers|300.00"}))
            << kind;
        EXPECT_EQ(ledger.rowAt(0)["KIND"], 3) << kind;
        EXPECT_EQ(ledger.rowCount(), 6) << kind;
    }
}

TEST_F(GridEditing, ActivatesAndOffersItsMenuForTheRecordUnderThePointer)
{
    QStringList log;
    Action acOpen{nullptr, "acOpen", "Open", {}, [&] { log << "open " + ledger.text("CODE"); }};
    GridDriver grid = show(ledgerGrid().readOnly().onActivate(acOpen).contextMenu({acOpen}).onCurrentChanged(
        [&] { log << ledger.text("CODE"); }));
    grid.doubleClick(1);
    grid.rightClick(2);
    ui.chooseFromMenu("Open");
    while (ledger.next()) {
    }
    UiDriver::settle();
    EXPECT_EQ(log, (QStringList{"501", "401", "open 401", "411", "open 411", "498"}));
}

TEST_F(GridEditing, OutlivesItsDataSetEvenWhileEditing)
{
    auto copy = std::make_unique<DataSet>();
    copy->load(ledger);
    GridDriver grid = show(Grid{"grCopy", *copy}.navigator());
    press("F2");
    copy.reset();
    press("Down");
    window->repaint();
    EXPECT_TRUE(grid.rows().isEmpty());
}

TEST_F(GridEditing, AChoiceOfTheRecordBeingEditedDropsItsListFromTheMouseAsFromTheKeyboard)
{
    // As where a double click opens the record.
    Action acOpen{nullptr, "acOpen", "Open", {}, [] {}};
    GridDriver grid = show(ledgerGrid().onActivate(acOpen));
    grid->column("CODE").choices({{401, "Trade"}, {402, "Other"}});
    const auto listShown = [] {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && popup->findChild<QAbstractItemView*>() && popup->findChild<QAbstractItemView*>()->isVisible();
    };
    // Where the user clicks, the widget on top gets the click, as the editor does once it is open.
    const auto clickAt = [&](QPoint point) {
        QWidget* viewport = grid->view().viewport();
        QWidget* target = viewport->childAt(point) ? viewport->childAt(point) : viewport;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(viewport, point));
        UiDriver::settle();
    };
    const auto arrowOfEditor = [&] {
        auto* combo = qobject_cast<QComboBox*>(grid->view().cellEditor().widget());
        if (!combo)
            throw Error("The cell has no list editor open");
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect arrow =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
        return combo->mapTo(grid->view().viewport(), arrow.center());
    };

    grid.click(0, "NAME");
    typeKeys("Till");
    grid.click(0, "CODE");
    EXPECT_FALSE(grid->view().cellEditor().isOpen()) << "The first click only moves there";
    grid.click(0, "CODE");
    ASSERT_TRUE(grid->view().cellEditor().isOpen()) << "A click on the current cell of the edited record edits it";
    clickAt(arrowOfEditor());
    ASSERT_TRUE(listShown()) << "A click on the arrow drops the list";
    QTest::keyClick(QApplication::activePopupWidget()->findChild<QAbstractItemView*>(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget()->findChild<QAbstractItemView*>(), Qt::Key_Return);
    UiDriver::settle();
    EXPECT_FALSE(listShown());
    ASSERT_TRUE(grid->view().cellEditor().isOpen());
    press("Alt+Down");
    EXPECT_TRUE(listShown()) << "Alt+Down drops it too";
    press("Esc");
    EXPECT_FALSE(listShown());
    grid.post();
    EXPECT_EQ(account(402)["NAME"], "Till");

    // A record that is not being edited opens on a double click, and the click leaves it alone.
    grid.click(1, "CODE");
    grid.click(1, "CODE");
    EXPECT_FALSE(grid->view().cellEditor().isOpen());
}

} // namespace
} // namespace quenley::test
