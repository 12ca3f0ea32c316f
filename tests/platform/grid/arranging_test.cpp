#include "platform/grid/model/grid_model.h"
#include "platform/grid/model/title_bands.h"
#include "platform/grid/view/grid_view.h"
#include "support/grid/sample_ledger.h"

#include <QApplication>
#include <QFontInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>

namespace quenley::test {
namespace {

using GridArranging = LedgerTest;

QString codes(const GridDriver& grid)
{
    return grid.rows({"CODE"}).join(' ');
}

TEST_F(GridArranging, TitleClicksSortUpThenDownThenNotAtAllAndLeaveTheDataSetAlone)
{
    GridDriver grid = show(ledgerGrid());
    grid.select("CODE", "411");

    grid.clickTitle("NAME");
    EXPECT_EQ(codes(grid), "501 411 151 498 702 401"); // by the alphabet, whatever the case or accent
    EXPECT_EQ(grid.current("CODE"), "411");
    EXPECT_EQ(ledger.rowAt(1)["CODE"], 401);
    grid.clickTitle("NAME");
    EXPECT_EQ(codes(grid), "401 702 498 151 411 501");
    grid.clickTitle("NAME");
    EXPECT_EQ(codes(grid), "501 401 411 702 151 498");
}

TEST_F(GridArranging, AColumnWithItsOwnTitleClickRunsItAndKeepsTheOrder)
{
    int clicks = 0;
    GridDriver grid = show(
        ledgerGrid().columns({"CODE", GridColumn{"NAME"}.onTitleClick([&clicks] { ++clicks; }), "DEBIT", "CREDIT"}));
    const QString before = codes(grid);
    grid.clickTitle("NAME");
    grid.clickTitle("NAME", Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(codes(grid), before);
    grid.clickTitle("DEBIT");
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(codes(grid), "702 401 498 151 411 501");
}

TEST_F(GridArranging, SortsLookupsByTextNumbersByValueAndBySeveralColumns)
{
    GridDriver grid = show(ledgerGrid());
    grid.clickTitle("DEBIT");
    EXPECT_EQ(codes(grid), "702 401 498 151 411 501");
    grid.clickTitle("KIND");
    grid.clickTitle("CREDIT", Qt::ControlModifier);
    EXPECT_EQ(codes(grid), "411 501 151 498 401 702");
    grid.clickTitle("CREDIT", Qt::ControlModifier);
    EXPECT_EQ(codes(grid), "151 501 411 401 498 702");
}

TEST_F(GridArranging, TheCursorFollowsTheOrderOnDisplayUnlessTheProgramPlacesIt)
{
    GridDriver grid = show(ledgerGrid().columns({GridColumn{"CODE"}.sorted()}));
    EXPECT_EQ(grid.current("CODE"), "151");

    grid.select("CODE", "411");
    ledger.remove();
    UiDriver::settle();
    EXPECT_EQ(ledger["CODE"], 498);

    ledger.remove();
    ledger.locate("CODE", 401);
    UiDriver::settle();
    EXPECT_EQ(ledger["CODE"], 401);

    ledger.setFilter([](const Row& row) { return row["KIND"] == 3; });
    UiDriver::settle();
    EXPECT_EQ(ledger["CODE"], 151);
}

TEST_F(GridArranging, FilterRowUnderstandsItsConditions)
{
    GridDriver grid = show(ledgerGrid().filterRow());
    const std::tuple<QString, QString, QString> cases[] = {
        {"NAME", "s", "501 401 411 702"},
        {"NAME", "= CASH", "501"},
        {"NAME", "like c%s", "411"},
        {"NAME", "!~%s%", "151 498"},
        {"NAME", "O'Brien", "498"},
        {"NAME", "'n and c'", "498"},
        {"NAME", "cash or sup", "501 401"},
        {"DEBIT", "10", "401 498"},
        {"DEBIT", ">= 75 and < 1,200.50", "411 151"},
        {"DEBIT", "<> 10", "501 411 702 151"},
        {"DEBIT", "< 50", "401 498"},
        {"DEBIT", "null", "702"},
        {"DEBIT", "not in (10; null)", "501 411 151"},
        {"POSTED", "> 31.01.2025", "501 411 498"},
        {"KIND", "deb", "401 498"},
        {"KIND", "in ('Income'; 'Debts')", "401 702 498"},
        {"CHECKED", "true", "501 702"},
        {"CHECKED", "no", "401 411 151 498"},
    };
    for (const auto& [column, expression, expected] : cases) {
        grid.filter(column, expression);
        EXPECT_EQ(codes(grid), expected) << qPrintable(column + ' ' + expression);
        grid.filter(column, "");
    }
}

TEST_F(GridArranging, NonsenseInTheFilterRowIsRefusedAndFiltersNothing)
{
    GridDriver grid = show(ledgerGrid().filterRow());
    ui.expectError("\"much\" is not a valid value for the filter of \"Turnover / Debit\"");
    grid.filter("DEBIT", "> much");
    EXPECT_EQ(grid.rows().size(), 6);
}

TEST_F(GridArranging, FiltersMoveTheCursorOntoAShownRecordAndFootersFollow)
{
    GridDriver grid = show(ledgerGrid()
                               .columns({GridColumn{"CODE"}.count(), "KIND", GridColumn{"DEBIT"}.sum(),
                                         GridColumn{"CREDIT"}.footer({Aggregate::Average}).footer({Aggregate::Min}, 1)})
                               .filterRow());
    EXPECT_EQ(grid.footer("DEBIT"), "1,595.50");

    grid.filter("KIND", "Debts");
    EXPECT_EQ(ledger["CODE"], 401);
    EXPECT_EQ(grid.footer("CODE"), "2");
    EXPECT_EQ(grid.footer("CREDIT"), "470.00");
    EXPECT_EQ(grid.footer("CREDIT", 1), "40.00");
    grid.type("DEBIT", "11.11");
    EXPECT_EQ(grid.footer("DEBIT"), "21.11");

    grid.filter("KIND", "nothing");
    EXPECT_FALSE(grid->current());
    EXPECT_TRUE(grid->selectedRows().empty());
}

TEST_F(GridArranging, TickingValuesFiltersByThem)
{
    GridDriver grid = show(ledgerGrid());
    grid.rightClickTitle("DEBIT");
    ui.chooseFromMenu("Filter by values...");
    auto& values = *QApplication::activePopupWidget()->findChild<QListWidget*>();
    ASSERT_EQ(values.count(), 5);
    EXPECT_EQ(values.item(0)->text(), "(Blanks)");
    emit values.itemClicked(values.item(4));
    EXPECT_EQ(codes(grid), "501");
    emit values.itemClicked(values.item(0));
    EXPECT_EQ(codes(grid), "501 702");
}

TEST_F(GridArranging, SearchWantsEveryWordInSomeColumnAndEscapeEndsIt)
{
    GridDriver grid = show(ledgerGrid());
    grid.search("assets 2025");
    EXPECT_EQ(codes(grid), "501 411");
    press("Esc");
    EXPECT_EQ(grid.rows().size(), 6);
}

TEST_F(GridArranging, TypingInAReadOnlyGridFindsTheRecord)
{
    GridDriver grid = show(ledgerGrid().readOnly());
    grid.click(0, "NAME");
    ui.typeKeys(*window, "sa");
    EXPECT_EQ(ledger["CODE"], 702);
    EXPECT_FALSE(ledger.isEditing());
}

TEST_F(GridArranging, AHintShowsWhatIsCutShortUnlessTheWindowHasItsOwn)
{
    GridDriver grid = show(ledgerGrid()
                               .columns({GridColumn{"NAME"}.exactWidth(40).titleHint("As in the chart"), "CODE"})
                               .cellHint([](const GridCell& cell) {
                                   return cell.row["CODE"] == 401 ? QString("Pays monthly") : QString();
                               }));
    EXPECT_EQ(grid.hint(grid.rowOf("CODE", "498"), "NAME"), "O'Brien and Co");
    EXPECT_EQ(grid.hint(grid.rowOf("CODE", "498"), "CODE"), "");
    EXPECT_EQ(grid.hint(grid.rowOf("CODE", "401"), "NAME"), "Pays monthly");
    EXPECT_EQ(grid.titleHint("NAME"), "As in the chart");
    EXPECT_EQ(grid.titleHint("CODE"), "Code");
}

TEST_F(GridArranging, AColumnMadeAtRunTimeTakesItsPlaceWithItsTotal)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME"}));
    grid->columns().add(GridColumn{"DEBIT"}.title("Turnover|Debit").sum(), 1);
    EXPECT_EQ(grid.titles(), (QStringList{"Code", "Turnover|Debit", "Name"}));
    EXPECT_EQ(grid.cell(0, "DEBIT"), "1,200.50");
    EXPECT_EQ(grid.footer("DEBIT"), "1,595.50");
    grid.clickTitle("DEBIT");
    EXPECT_EQ(grid.rows({"CODE"}).first(), "702"); // the null comes first
}

TEST_F(GridArranging, GroupsNestFoldAndAddUp)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "KIND", GridColumn{"DEBIT"}.sum(), "CHECKED"}).groupPanel());
    grid.dragTitleToGroupPanel("KIND");
    EXPECT_EQ(codes(grid), "[Kind: Assets] 501 411 151 [Kind: Debts] 401 498 [Kind: Income] 702");
    EXPECT_EQ(grid->model().groupTotal(grid->column("DEBIT"), 0).text, "1,575.50");

    grid.dragTitleToGroupPanel("CHECKED");
    grid.select("CODE", "411");
    grid.clickExpander(0);
    EXPECT_EQ(codes(grid), "[Kind: Assets] [Kind: Debts] [Checked: No] 401 498 [Kind: Income] [Checked: Yes] 702");
    EXPECT_FALSE(grid->current()); // a command must not act on a record out of sight

    ledger.locate("CODE", 151);
    EXPECT_TRUE(codes(grid).startsWith("[Kind: Assets] [Checked: No] 411 151 [Checked: Yes] 501"));
    EXPECT_EQ(grid->current()["CODE"], 151);
}

TEST_F(GridArranging, TitlesAreDraggedToSizeAndMoveColumns)
{
    GridDriver grid = show(ledgerGrid().columns({GridColumn{"CODE"}.width(80), "NAME", "KIND"}));
    grid.dragTitleEdge("CODE", 25);
    EXPECT_EQ(grid->view().places().columnSlots()[0].width, 105);
    grid.dragTitle("KIND", "CODE");
    EXPECT_EQ(grid.titles(), (QStringList{"Kind", "Code", "Name"}));
    grid.rightClickTitle("KIND");
    ui.chooseFromMenu("Columns|Name");
    EXPECT_EQ(grid.titles(), (QStringList{"Kind", "Code"}));
}

/// A column of fixed choices is as wide as its longest, whatever width the program gave it; the user's own holds.
TEST_F(GridArranging, AChoiceShowsWholeUnlessTheUserNarrowsItsColumn)
{
    const std::vector<GridChoice> accounts{{501, "Cash"}, {401, "Detect and correct"}, {411, "Customers"}};
    GridDriver grid = show(ledgerGrid().columns({GridColumn{"CODE"}.width(40).choices(accounts), "NAME"}));
    EXPECT_TRUE(grid.showsWhole(grid.rowOf("NAME", "Suppliers"), "CODE")) << qPrintable(grid.cell(1, "CODE"));
    grid->column("CODE").exactWidth(40);
    EXPECT_EQ(grid->view().places().columnSlots()[0].width, 40);
}

/// Whole choices take their room from the other columns, not from the window: a grid whose columns fit keeps
/// them all in sight, whether it fits them to its width or lets a long text take what is left.
TEST_F(GridArranging, WholeChoicesBringNoScrollBarToAGridWhoseColumnsFit)
{
    const std::vector<GridChoice> kinds{{501, "Cash"}, {401, "Detect and correct"}, {411, "Customers"}};
    struct Case
    {
        const char* name;
        Grid grid;
        QSize size;
    };
    const Case cases[] = {
        {"fitted to its width, the choices last",
         ledgerGrid().autoWidth().columns({"NAME", "KIND", "DEBIT", GridColumn{"CODE"}.choices(kinds)}),
         {320, 300}},
        {"a long text beside a narrow column of choices",
         ledgerGrid().columns({"NAME", GridColumn{"CODE"}.width(40).choices(kinds)}),
         {300, 300}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GridDriver grid = show(each.grid, each.size);
        const GridGeometry& places = grid->view().places();
        EXPECT_EQ(places.maximumScrollX(), 0) << "columns end at " << places.columnsEnd();
        EXPECT_TRUE(grid.showsWhole(grid.rowOf("NAME", "Suppliers"), "CODE")) << qPrintable(grid.cell(1, "CODE"));
    }
}

/// Where the rows wrap their texts, a choice of words takes the lines it needs: its column need be no wider than its
/// longest word, and the choice still reads whole.
TEST_F(GridArranging, AChoiceOfWordsWrapsInAGridThatWrapsItsTexts)
{
    const std::vector<GridChoice> kinds{{501, "Cash"}, {401, "Detect and correct"}, {411, "Customers"}};
    GridDriver grid = show(ledgerGrid().wrapText().columns({"NAME", GridColumn{"CODE"}.width(60).choices(kinds)}));
    const QFontMetrics metrics = grid->view().fontMetrics();
    const int code = grid->view().places().columnSlots()[1].width;
    EXPECT_LT(code, metrics.horizontalAdvance("Detect and correct") + 2 * grid_metrics::kPadding);
    const int row = grid.rowOf("NAME", "Suppliers");
    EXPECT_TRUE(grid.showsWhole(row, "CODE")) << qPrintable(grid.cell(row, "CODE"));
    EXPECT_GT(grid->view().places().rowHeight(row), grid->view().places().plainRowHeight());
}

/// A grid that fits its columns to too narrow a width cuts a long text only once the other columns are at their least:
/// the names read whole beside a column of choices that gives up the room beyond its longest choice, and beyond the
/// longest its rows show: a choice no row has needs no room yet.
TEST_F(GridArranging, AFittedGridCutsALongTextOnlyOnceTheOthersAreAtTheirLeast)
{
    struct Case
    {
        const char* name;
        std::vector<GridChoice> kinds;
        int width;
    };
    const Case cases[] = {
        {"every choice shown", {{501, "Cash"}, {401, "Suppliers' ledger"}, {411, "Customers"}}, 400},
        {"a long choice no row shows",
         {{501, "Cash"}, {401, "Suppliers"}, {411, "Customers"}, {999, "Long-term receivables and loans"}},
         330},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GridDriver grid =
            show(ledgerGrid().autoWidth().columns(
                     {GridColumn{"NAME"}.width(220), GridColumn{"CODE"}.width(200).choices(each.kinds), "DEBIT"}),
                 {each.width, 300});
        EXPECT_EQ(grid->view().places().maximumScrollX(), 0);
        for (int row = 0; row < ledger.rowCount(); ++row) {
            EXPECT_TRUE(grid.showsWhole(row, "NAME")) << qPrintable(grid.cell(row, "NAME"));
            EXPECT_TRUE(grid.showsWhole(row, "CODE")) << qPrintable(grid.cell(row, "CODE"));
        }
    }
}

/// A grid that fits its columns to too narrow a width keeps an amount's digits while a column beside it can give: a
/// code column wider than its codes narrows first, where an amount cut short could be read as another.
TEST_F(GridArranging, AFittedGridCutsNoAmountWhileAnotherColumnHasRoomToGive)
{
    ledger.locate("CODE", 501);
    ledger.edit();
    ledger["DEBIT"] = Value("1234567.89");
    ledger.post();
    GridDriver grid = show(
        ledgerGrid().autoWidth().columns({GridColumn{"CODE"}.width(200), "DEBIT", "CREDIT", "POSTED"}), {330, 300});
    EXPECT_EQ(grid->view().places().maximumScrollX(), 0);
    for (int row = 0; row < ledger.rowCount(); ++row) {
        for (const char* column : {"DEBIT", "CREDIT", "POSTED"})
            EXPECT_TRUE(grid.showsWhole(row, column)) << column << ' ' << qPrintable(grid.cell(row, column));
    }
}

/// Where the grid has room, a column that cuts its texts takes what they need before a stretching one does; where it
/// has none, the columns keep their widths.
TEST_F(GridArranging, ACutColumnTakesTheRoomItsTextsNeedWhereTheGridHasIt)
{
    const Grid layout = ledgerGrid().columns({GridColumn{"NAME"}.width(60), GridColumn{"KIND"}.stretch()});
    GridDriver grid = show(layout);
    for (int row = 0; row < ledger.rowCount(); ++row)
        EXPECT_TRUE(grid.showsWhole(row, "NAME")) << qPrintable(grid.cell(row, "NAME"));
    GridDriver narrow = show(layout, {140, 300});
    EXPECT_EQ(narrow->view().places().columnSlots()[0].width, 60);

    // An icon that a style puts before the text takes its room too.
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    GridDriver styled = show(ledgerGrid()
                                 .columns({GridColumn{"NAME"}.width(60), GridColumn{"KIND"}.stretch()})
                                 .style([icon = QIcon(picture)](const GridCell& cell, CellStyle& look) {
                                     if (cell.is("NAME"))
                                         look.icon = icon;
                                 }));
    for (int row = 0; row < ledger.rowCount(); ++row)
        EXPECT_TRUE(styled.showsWhole(row, "NAME")) << qPrintable(styled.cell(row, "NAME"));
}

/// A column that fits its content is as wide as its widest text, bold as a style may show it: texts that differ only
/// in their digits are laid out once for all, and any other difference, a letter or a sign, is measured. So it is in a
/// font that sets two digits closer than two others: Liberation Sans, in bold at 16 pixels, sets "11" a pixel closer
/// than "00", so that a column measured by "Box 11" cut "Box 20" by a pixel.
TEST_F(GridArranging, AColumnFitsItsWidestTextWhetherItDiffersInDigitsLettersOrSigns)
{
    QFont kerning("Liberation Sans");
    kerning.setPixelSize(16);
    ASSERT_EQ(QFontInfo(kerning).family(), "Liberation Sans");
    const QFont before = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    for (const QFont& font : {before, kerning}) {
        SCOPED_TRACE(qPrintable(font.family()));
        QApplication::setFont(font);
        QFont bold = font;
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const auto fitted = [&](const QStringList& names) {
            ledger.clear();
            for (int code = 0; const QString& name : names)
                ledger.append({{"CODE", ++code}, {"NAME", name}, {"KIND", 1}});
            ledger.first();
            GridDriver grid =
                show(ledgerGrid().columns({GridColumn{"NAME"}.fitContent(), GridColumn{"CODE"}.stretch()}));
            int widest = 0;
            for (const QString& name : names)
                widest = std::max(widest, metrics.horizontalAdvance(name));
            EXPECT_EQ(grid->view().places().columnSlots()[0].width, widest + 2 * grid_metrics::kPadding + 1)
                << qPrintable(names.front() + " … " + names.last());
        };
        // Each is wider than the column would be without its texts.
        const QString shelf = " on the shelves along the north wall";
        QStringList numbered;
        for (int n = 1; n <= 300; ++n)
            numbered << QString("Box %1").arg(n) + shelf;
        fitted(numbered);
        fitted(numbered + QStringList{"Wox 111" + shelf});
        fitted(QStringList{"Box 11.1" + shelf, "Box 11,1" + shelf} + numbered +
               QStringList{"Box 111_" + shelf, "Box 111W" + shelf});
        fitted(QStringList{"1111", "0000", "i 10", "W 10", "2 ii", "2 WW"}.replaceInStrings(QRegularExpression("$"),
                                                                                            shelf));
        for (const QStringList& codes : {QStringList{"Box 11", "Box 20"}, {"T1 AB11", "T4 AB20"}, {"11%", "20%"}})
            fitted(QStringList(codes).replaceInStrings(QRegularExpression("$"), shelf));
    }
}

/// A stretching column takes the room the others leave: it leaves a name whole rather than hold room beyond its own
/// texts, and gives room back rather than push the last columns out of sight, down to a width that still reads.
TEST_F(GridArranging, AStretchingColumnGivesWayToCutTextsAndToColumnsOutOfSight)
{
    ledger.update(ledger.rows().front().id(), {{"NAME", "Cash at the bank, current accounts in pounds and euros"}});
    GridDriver named = show(ledgerGrid().columns({"CODE", "NAME", GridColumn{"KIND"}.stretch(), "DEBIT"}));
    EXPECT_TRUE(named.showsWhole(named.rowOf("CODE", "501"), "NAME")) << qPrintable(named.cell(0, "NAME"));
    for (int row = 0; row < ledger.rowCount(); ++row)
        EXPECT_TRUE(named.showsWhole(row, "KIND")) << qPrintable(named.cell(row, "KIND"));

    // Where the columns do not fit, they have their usual widths.
    int natural = 40;
    int name = 0;
    for (const auto& slot : show(ledgerGrid().columns({"CODE", "NAME", "DEBIT", "CREDIT", "POSTED"}), {200, 300})
                                ->view()
                                .places()
                                .columnSlots()) {
        natural += slot.width;
        if (slot.column->name() == "NAME")
            name = slot.width;
    }
    const Grid layout = ledgerGrid().columns({"CODE", GridColumn{"NAME"}.stretch(), "DEBIT", "CREDIT", "POSTED"});
    GridDriver tight = show(layout, {natural - 40, 300});
    EXPECT_EQ(tight->view().places().maximumScrollX(), 0) << natural;
    // A list that scrolls all the same keeps them.
    GridDriver narrow = show(layout, {250, 300});
    EXPECT_GT(narrow->view().places().maximumScrollX(), 0);
    EXPECT_EQ(narrow->view().places().columnSlots()[1].width, name);
}

/// A list whose columns end short of its width gives the rest to its main text: the widest long text, else the widest
/// other text, else the last column of values. The widths given are where the columns start, and the widths the user
/// drags hold: the room then goes to another column, and to none once the user has sized them all.
TEST_F(GridArranging, TheMainTextTakesTheRoomTheColumnsLeaveWhereTheUserSizedNone)
{
    struct Case
    {
        const char* name;
        std::vector<GridColumn> columns;
        const char* taker;
    };
    const Case cases[] = {
        {"a long text",
         {GridColumn{"CODE"}.width(60), GridColumn{"NAME"}.width(150), GridColumn{"DEBIT"}.width(90)},
         "NAME"},
        {"the wider of two long texts",
         {GridColumn{"CODE"}.width(60), GridColumn{"KIND"}.width(100), GridColumn{"NAME"}.width(150)},
         "NAME"},
        {"no text: the last amount, not the mark after it",
         {GridColumn{"CODE"}.width(60), GridColumn{"DEBIT"}.width(90), GridColumn{"CREDIT"}.width(90), "CHECKED"},
         "CREDIT"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        GridDriver grid = show(ledgerGrid().columns(each.columns));
        const auto widthOf = [&](const QString& name) {
            for (const GridGeometry::Slot& slot : grid->view().places().columnSlots())
                if (slot.column->name() == name)
                    return slot.width;
            return -1;
        };
        const auto end = [&] { return grid->view().places().columnsEnd(); };
        const int right = grid->view().places().bodyArea().width();
        EXPECT_EQ(end(), right);
        EXPECT_EQ(grid->view().places().maximumScrollX(), 0);
        for (const GridColumn& column : each.columns) {
            const int given = column.spec().width;
            if (column.name() != each.taker && given > 0) {
                EXPECT_EQ(widthOf(column.name()), given) << qPrintable(column.name());
            }
        }
        const int taken = widthOf(each.taker);
        EXPECT_GT(taken, 200);

        grid.dragTitleEdge(each.taker, -40);
        EXPECT_EQ(widthOf(each.taker), taken - 40);
        EXPECT_EQ(end(), right) << "another column takes the room";

        for (const GridColumn& column : each.columns)
            grid->column(column.name()).exactWidth(std::max(widthOf(column.name()), 30) / 2);
        EXPECT_LT(end(), right - 100) << "every width is the user's";
    }
}

TEST_F(GridArranging, FrozenAndPinnedColumnsStayWhileTheOthersScroll)
{
    GridDriver grid = show(ledgerGrid().frozen(1), {480, 300});
    grid->column("CHECKED").pinnedRight();
    const auto left = [&](int column) { return grid->view().places().columnSlots()[column].x; };
    const std::array before{left(0), left(1), left(6)};

    grid.click(0, "POSTED");
    EXPECT_EQ(left(0), before[0]);
    EXPECT_LT(left(1), before[1]);
    EXPECT_EQ(left(6), before[2]);
    EXPECT_EQ(grid->currentColumn()->name(), "POSTED");
}

TEST_F(GridArranging, WrappedRowsGrowAndTheLastCanBeScrolledTo)
{
    for (const Row& row : ledger.rows())
        ledger.update(row.id(), {{"NAME", "a name that is long enough for several lines"}});
    ledger.first();
    GridDriver grid = show(ledgerGrid().columns({"CODE", GridColumn{"NAME"}.exactWidth(110)}).wrapText(), {400, 260});
    EXPECT_GT(grid->view().places().rowHeight(0), 2 * grid->view().places().plainRowHeight());

    press("Ctrl+End");
    const GridGeometry& places = grid->view().places();
    EXPECT_TRUE(places.bodyArea().contains(places.rowRect(5)));
}

TEST_F(GridArranging, RowsOfAGivenHeightKeepItWhateverTheirTexts)
{
    ledger.update(ledger.rowAt(0).id(), {{"NAME", "a name long enough for several lines, more than two"}});
    ledger.update(ledger.rowAt(1).id(), {{"NAME", "short"}});
    GridDriver grid =
        show(ledgerGrid().columns({"CODE", GridColumn{"NAME"}.width(110)}).wrapText().rowHeight(50), {400, 260});
    const GridGeometry& places = grid->view().places();
    for (const int row : {0, 1})
        EXPECT_EQ(places.rowHeight(row), 50) << row;
    EXPECT_EQ(places.rowRect(1).top() - places.rowRect(0).top(), 50);
}

TEST_F(GridArranging, TheUserSizesEveryRowAtOnceByDraggingAnEdgeInTheIndicatorWhereTheGridAllowsIt)
{
    GridDriver sized = show(ledgerGrid().columns({"CODE", "NAME"}).wrapText().rowHeight(50).rowSizing(), {400, 300});
    const auto height = [&](int row) { return sized->view().places().rowHeight(row); };
    sized.dragRowEdge(0, 30);
    for (const int row : {0, 1})
        EXPECT_EQ(height(row), 80) << row;
    sized.dragRowEdge(1, -200);
    EXPECT_EQ(height(0), sized->view().places().plainRowHeight()) << "no lower than a line";

    GridDriver fixed = show(ledgerGrid().columns({"CODE", "NAME"}).rowHeight(50), {400, 300});
    fixed.dragRowEdge(0, 30);
    EXPECT_EQ(fixed->view().places().rowHeight(0), 50);
}

TEST_F(GridArranging, AFailingStyleIsReportedOnceAndNotFromWithinPainting)
{
    ui.expectError("no style");
    show(ledgerGrid().style([](const GridCell&, CellStyle&) { throw Error("no style"); }));
    window->repaint();
    UiDriver::settle();
}

TEST(TitleBands, NeighboursShareABandOnlyUnderTheSameBands)
{
    const TitleBands bands = titleBands({"Code", "2024|Q1|Dr", "2024|Q1|Cr", "2025|Q1|Dr", "2025|Total"});
    QStringList cells;
    for (const TitleCell& cell : bands.cells)
        cells << QString("%1 %2,%3 %4x%5")
                     .arg(cell.text)
                     .arg(cell.column)
                     .arg(cell.level)
                     .arg(cell.columnSpan)
                     .arg(cell.levelSpan);
    EXPECT_EQ(cells, (QStringList{"Code 0,0 1x3", "2024 1,0 2x1", "Q1 1,1 2x1", "Dr 1,2 1x1", "Cr 2,2 1x1",
                                  "2025 3,0 2x1", "Q1 3,1 1x1", "Dr 3,2 1x1", "Total 4,1 1x2"}));
}

} // namespace
} // namespace quenley::test
