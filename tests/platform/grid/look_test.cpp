#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "platform/grid/view/cell_painter.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "support/grid/sample_ledger.h"
#include "support/ui/look_checks.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class GridLook : public LedgerTest, public testing::WithParamInterface<bool>
{
protected:
    GridLook() { Theme::instance().setPaletteName(GetParam() ? "Dark" : "Default"); }
    ~GridLook() override { Theme::instance().setPaletteName("Default"); }

    void screenshot(const QString& name)
    {
        UiDriver::screenshot(*window, "grid-" + name + (GetParam() ? "-dark" : ""));
    }

    Grid trialBalance()
    {
        const auto style = [](const GridCell& cell, CellStyle& look) {
            look.greyed = cell.row["CODE"] == 498;
            if (cell.is("DEBIT") && cell.value() > 1000) {
                look.background = QColor(0xff, 0xf2, 0xcc);
                look.cornerMark = Qt::red;
            }
        };
        return ledgerGrid()
            .columns({GridColumn{"CODE"}.count(), GridColumn{"NAME"}.footerText("Total"),
                      GridColumn{"KIND"}.choices(
                          {{1, "Income", icon("money")}, {2, "Debts", icon("warning")}, {3, "Assets", icon("bank")}}),
                      GridColumn{"DEBIT"}.sum(), GridColumn{"CREDIT"}.sum().negativeRed(), "POSTED", "CHECKED"})
            .style(style)
            .multiSelect()
            .navigator();
    }

    QColor colorAt(const GridDriver& grid, int row, int column) const
    {
        const QRect cell = grid->view().mirrored(grid->view().places().cellRect(row, column));
        return grid->view().viewport()->grab().toImage().pixelColor(cell.center().x(), cell.top() + 2);
    }
};

TEST_P(GridLook, PaintsSelectionAndStylesInThePalette)
{
    GridDriver grid = show(trialBalance().filterRow().searchPanel().newItemRow());
    grid.clickTitle("NAME");
    grid.filter("CODE", "> 200");
    grid.search("s");
    grid.dragCells(1, "DEBIT", 2, "CREDIT");
    screenshot("table");

    EXPECT_EQ(colorAt(grid, 1, 3), themeColor(Tone::Selection));
    EXPECT_EQ(colorAt(grid, 4, 3), themeColor(Tone::Surface));
    EXPECT_EQ(colorAt(grid, 0, 3).name(), themedBackground(QColor(0xff, 0xf2, 0xcc)).name());

    // A greyed record looks disabled, and can still be focused and edited.
    grid.click(grid.rowOf("CODE", "498"), "NAME");
    EXPECT_EQ(ledger["CODE"], 498);
    EXPECT_TRUE(grid.style(grid.rowOf("CODE", "498"), "NAME").greyed);
    EXPECT_TRUE(grid->canEdit(ledger.currentId(), grid->column("NAME")));
}

TEST_P(GridLook, TheWordsOfAnEmptyGridStandBelowItsLineForANewRowNeverOverIt)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME"}).filterRow().newItemRow(), {700, 420});
    grid.filter("CODE", "> 100000");
    // From a body too short for the words to one with room for them below the line.
    for (int height = 110; height <= 240; height += 10) {
        window->resize(700, height);
        QApplication::processEvents();
        const QRect line = grid->view().mirrored(grid->view().places().rowRect(0));
        const QImage image = grid->view().viewport()->grab().toImage();
        // The middle of the line, well right of its own "Click here" words.
        std::set<QRgb> colors;
        for (int x = line.center().x() - 80; x <= line.center().x() + 80; ++x) {
            for (int y = line.top() + 1; y < line.bottom(); ++y)
                colors.insert(image.pixel(x, y));
        }
        EXPECT_EQ(colors.size(), 1u) << "the viewport " << grid->view().viewport()->height() << " pixels high";
    }
    screenshot("empty");
}

TEST_P(GridLook, MirrorsForRightToLeft)
{
    GridDriver grid = show(trialBalance().groupPanel().selectionCheckBoxes(), {900, 460});
    grid.dragTitleToGroupPanel("KIND");
    grid.clickIndicator(2);
    grid.click(5, "POSTED");
    press("F2");
    screenshot("groups");

    press("Esc");
    window->setLayoutDirection(Qt::RightToLeft);
    grid.click(3, "NAME");
    press("Left");
    screenshot("mirrored");
    EXPECT_EQ(grid->currentColumn()->name(), "KIND");
    EXPECT_EQ(colorAt(grid, 2, 0), themeColor(Tone::Selection));
}

TEST_P(GridLook, DrawsTheCornerMarkInTheCornerItNamesAndMirrorsIt)
{
    Qt::Corner corner = Qt::TopRightCorner;
    GridDriver grid =
        show(ledgerGrid().columns({"CODE", "NAME", "KIND"}).style([&](const GridCell& cell, CellStyle& look) {
            if (cell.is("NAME") && cell.row["CODE"] == 401) {
                look.cornerMark = Qt::red;
                look.cornerMarkAt = corner;
            }
        }));
    const int row = grid.rowOf("CODE", "401");
    const struct
    {
        Qt::Corner corner;
        Qt::LayoutDirection direction;
        bool left; ///< as seen
        bool bottom;
    } cases[] = {{Qt::TopRightCorner, Qt::LeftToRight, false, false},
                 {Qt::BottomRightCorner, Qt::LeftToRight, false, true},
                 {Qt::BottomLeftCorner, Qt::LeftToRight, true, true},
                 {Qt::TopRightCorner, Qt::RightToLeft, true, false},
                 {Qt::BottomRightCorner, Qt::RightToLeft, true, true}};
    for (const auto& each : cases) {
        corner = each.corner;
        window->setLayoutDirection(each.direction);
        grid->refilter();
        const QRect cell = grid->view().mirrored(grid->view().places().cellRect(row, 1));
        const QImage image = grid->view().viewport()->grab().toImage();
        // Just inside each corner of the cell.
        const auto isMarked = [&](bool left, bool bottom) {
            const QColor color = image.pixelColor(left ? cell.left() + 1 : cell.right() - 2,
                                                  bottom ? cell.bottom() - 2 : cell.top() + 1);
            return color.red() > 180 && color.green() < 90 && color.blue() < 90;
        };
        SCOPED_TRACE(testing::Message() << "corner " << int(each.corner) << ", direction " << int(each.direction));
        EXPECT_TRUE(isMarked(each.left, each.bottom));
        EXPECT_FALSE(isMarked(each.left, !each.bottom));
        EXPECT_FALSE(isMarked(!each.left, each.bottom));
    }
}

TEST_P(GridLook, ATreeGivesHeadingsTheirRoom)
{
    ObjectTree<int> numbers{{.roots =
                                 [] {
                                     return std::vector{1, 2};
                                 },
                             .children =
                                 [](int node) {
                                     return node < 20 ? std::vector{node * 10 + 1, node * 10 + 2} : std::vector<int>();
                                 }}};
    numbers
        .field(Field{"Name"},
               [](int node) { return QString("Section %1: evaluate the design of the controls").arg(node); })
        .field(Field{"Done", FieldType::Integer}.format("0 %"), [](int node) { return node * 37 % 101; });
    numbers.reload();
    const auto style = [](const GridCell& cell, CellStyle& look) {
        look.bold = look.spanRow = cell.level == 0;
        look.sizeDelta = cell.level == 0 ? 3 : 0;
        if (cell.is("Name"))
            look.icon = icon(cell.level < 2 ? "folder" : "checklist");
    };
    GridDriver list = show(Across{Grid{"tvList", numbers}.columns({"Name"}).list().expanded().style(style),
                                  Grid{"tvTable", numbers}
                                      .columns({"Name", GridColumn{"Done"}.showAs(GridColumn::Display::Progress)})
                                      .wrapText()
                                      .autoWidth()
                                      .expanded()
                                      .style(style)});
    list.click(2);
    screenshot("tree");
    EXPECT_GT(list->view().places().rowHeight(0), list->view().places().rowHeight(1));
    window.reset();
}

// A title's sort mark carries the key's number only among the keys the user sees: a key sorted first but hidden
// leaves the one shown key as it would stand alone.
TEST_P(GridLook, SortMarksNumberOnlyTheShownKeys)
{
    // The title of the first shown column, NAME.
    const auto nameTitle = [&](std::initializer_list<GridColumn> columns) {
        const GridDriver grid = show(ledgerGrid().columns(columns), {700, 200});
        const GridView& view = grid->view();
        const QRect cell = view.mirrored(view.places().cellRect(0, 0));
        const QRect titles = view.places().titleArea();
        return view.viewport()->grab().toImage().copy(cell.left(), titles.top(), cell.width(), titles.height());
    };
    const QImage alone = nameTitle({GridColumn{"CODE"}.hidden(), GridColumn{"NAME"}.sorted(), GridColumn{"KIND"}});
    const QImage afterHidden = nameTitle({GridColumn{"CODE"}.hidden().sorted(Qt::AscendingOrder, 1),
                                          GridColumn{"NAME"}.sorted(Qt::AscendingOrder, 2), GridColumn{"KIND"}});
    const QImage secondShown = nameTitle({GridColumn{"CODE"}.hidden(), GridColumn{"NAME"}.sorted(Qt::AscendingOrder, 2),
                                          GridColumn{"KIND"}.sorted(Qt::AscendingOrder, 1)});
    screenshot("sort-marks");
    EXPECT_EQ(afterHidden, alone) << "a hidden key numbers the shown one";
    EXPECT_NE(secondShown, alone) << "the second of two shown keys carries no number";
}

// A title that fills its narrow cell carries its sort mark on its top edge, and among several keys its number beside
// it, as the titles with room beside them do: the second key reads apart from the third.
TEST_P(GridLook, ASortKeyWhoseTitleFillsItsCellKeepsItsNumber)
{
    const auto yearTitle = [&](int codeRank, int nameRank, int yearRank) {
        const GridDriver grid =
            show(ledgerGrid().columns(
                     {GridColumn{"CODE"}.sorted(Qt::AscendingOrder, codeRank),
                      GridColumn{"NAME"}.sorted(Qt::AscendingOrder, nameRank),
                      GridColumn{"DEBIT"}.title("Financial year").width(90).sorted(Qt::DescendingOrder, yearRank)}),
                 {700, 200});
        const GridView& view = grid->view();
        const QRect cell = view.mirrored(view.places().cellRect(0, 2));
        const QRect titles = view.places().titleArea();
        return view.viewport()->grab().toImage().copy(cell.left(), titles.top(), cell.width(), titles.height());
    };
    const QImage second = yearTitle(1, 3, 2);
    const QImage third = yearTitle(1, 2, 3);
    screenshot("sort-mark-of-a-full-title");
    EXPECT_NE(second, third) << "the mark on the top edge carries no number";
}

// A tick that the user may flip stands on the accent, as an editor's live check box does; one that nothing can flip,
// in a list that only shows its data or a column that is read-only, is drawn as a locked check box is: on the ground
// of the read-only inputs, with the tick in the text colour.
TEST_P(GridLook, ATickThatCannotBeFlippedIsDrawnAsALockedCheckBox)
{
    GridDriver live = show(Across{ledgerGrid().columns({"CODE", "CHECKED"}),
                                  Grid{"grShown", ledger}.columns({"CODE", "CHECKED"}).readOnly(),
                                  Grid{"grColumn", ledger}.columns({"CODE", GridColumn{"CHECKED"}.readOnly()})});
    const int sales = live.rowOf("CODE", "702");
    const auto look = [&](const QString& name) {
        const GridDriver grid(*window, name);
        EXPECT_NE(grid.rowOf("CODE", "702"), grid->currentRow()) << "the current row is outlined in the accent";
        const QRect cell = grid->view().mirrored(grid->view().places().cellRect(sales, 1));
        const QImage picture = grid->view().viewport()->grab().toImage().copy(cell);
        int accent = 0, ground = 0, text = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                accent += pixel == themeColor(Tone::Accent);
                ground += pixel == themeColor(Tone::Header);
                text += pixel == themeColor(Tone::Text);
            }
        return QString("%1 %2 %3")
            .arg(accent > 40 ? "accent" : "-", ground > 40 ? "locked ground" : "-", text > 3 ? "text tick" : "-");
    };
    EXPECT_EQ(look("grLedger").toStdString(), "accent - -");
    EXPECT_EQ(look("grShown").toStdString(), "- locked ground text tick");
    EXPECT_EQ(look("grColumn").toStdString(), "- locked ground text tick");
}

// Computed and read-only columns are set on the palette's info colours, as the windows of papers, statements and
// assessments do: the column must stand apart from an ordinary one, and its text stay readable on it.
TEST_P(GridLook, AColumnOnTheInfoColourStandsApartAndItsTextIsReadable)
{
    const QPalette palette = QApplication::palette();
    const QColor info = palette.color(QPalette::ToolTipBase), infoText = palette.color(QPalette::ToolTipText);
    GridDriver grid =
        show(ledgerGrid().columns({"CODE", GridColumn{"NAME"}.color(info).style(
                                               [infoText](const Row&, CellStyle& style) { style.color = infoText; })}));
    const int row = grid.rowOf("CODE", "702");
    ASSERT_NE(row, grid->currentRow());
    const QColor plain = colorAt(grid, row, 0), shaded = colorAt(grid, row, 1);
    const auto apart = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    EXPECT_GE(apart(plain, shaded), 24) << qPrintable(plain.name()) << " beside " << qPrintable(shaded.name());
    EXPECT_GE(contrastRatio(infoText, shaded), kReadableContrast)
        << qPrintable(infoText.name()) << " on " << qPrintable(shaded.name());
    screenshot("info-column");
}

// A row that wraps grows to its tallest cell, and each of its cells reads from the top line down, also a figure whose
// column is aligned to the middle: a score beside three lines of question stood a line and a half below its words.
TEST_P(GridLook, EachCellOfAWrappedRowStartsOnItsTopLine)
{
    GridDriver grid = show(ledgerGrid()
                               .columns({GridColumn{"NAME"}.exactWidth(60),
                                         GridColumn{"DEBIT"}.align(Qt::AlignRight | Qt::AlignVCenter), "CODE"})
                               .wrapText(),
                           {500, 300});
    const int row = grid.rowOf("CODE", "498");
    // The first line of the cell's picture that differs from its background.
    const auto inkTop = [&](const QString& column) {
        const QImage cell = grid.shown(row, column);
        const QColor ground = cell.pixelColor(1, 1);
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 2; x < cell.width() - 2; ++x) {
                const QColor at = cell.pixelColor(x, y);
                if (std::abs(at.lightness() - ground.lightness()) > 60)
                    return y;
            }
        }
        return -1;
    };
    ASSERT_GT(grid.shown(row, "NAME").height(), grid.shown(grid.rowOf("CODE", "501"), "NAME").height() + 10)
        << "the name does not wrap";
    EXPECT_NEAR(inkTop("DEBIT"), inkTop("NAME"), 2);
    EXPECT_NEAR(inkTop("CODE"), inkTop("NAME"), 2);
}

INSTANTIATE_TEST_SUITE_P(Palettes, GridLook, testing::Bool(),
                         [](const auto& each) { return each.param ? "Dark" : "Light"; });

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

using GridHeadings = LedgerTest;

// A row lower than its wrapped text shows the lines that fit whole, the last ending in an ellipsis, never the top half
// of the line below; a text that fits is left as it is.
TEST(WrappedCellText, ShowsTheLinesThatFitWholeAndSaysThatMoreFollows)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString finding = "Three invoices of the last week of December were raised before the goods left the mill";
    const int width = metrics.horizontalAdvance("Three invoices of the last");
    struct Case
    {
        int room; ///< in lines
        qsizetype lines;
    };
    for (const auto& [room, lines] : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        const QString shown = wholeLinesWithin(finding, font, width, room * metrics.height() + metrics.height() / 2);
        const QStringList shownLines = shown.split(u'\n');
        EXPECT_EQ(shownLines.size(), lines) << room << ": " << qPrintable(shown);
        EXPECT_TRUE(shown.endsWith(u'…')) << room << ": " << qPrintable(shown);
        for (const QString& line : shownLines)
            EXPECT_LE(metrics.horizontalAdvance(line), width) << qPrintable(line);
    }
    EXPECT_EQ(wholeLinesWithin(finding, font, width, 10 * metrics.height()), finding);
    EXPECT_EQ(wholeLinesWithin("Cut-off", font, width, metrics.height()), "Cut-off");
}

// The painter shows a wrapped text in a row lower than it as its lines fit whole: the row stands a line and a half
// high, so the one line that fits stands in it with room above and below, and no letter of another line is cut at
// the cell's head or foot.
TEST(WrappedCellText, ARowLowerThanItsTextCutsNoLetterAtItsEdges)
{
    const QString finding = "Three invoices of the last week of December were raised before the goods left the mill";
    DataSet notes;
    notes.createTable({Field{"NOTE", "Note", FieldType::String, 200}});
    notes.load({{"NOTE", finding}});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new DataGrid("grNotes");
    layout->addWidget(grid);
    grid->setDataSet(&notes);
    const QFontMetrics metrics(grid->view().font());
    GridOptions options = grid->options();
    options.wrapText = true;
    options.rowHeight = metrics.height() * 3 / 2 + 6;
    grid->setOptions(options);
    grid->setColumns({GridColumn{"NOTE"}.width(metrics.horizontalAdvance("Three invoices of the last") +
                                               2 * grid_metrics::kPadding)});
    window.resize(500, 240);
    window.show();
    UiDriver::settle();
    const QRect cell = grid->view().mirrored(grid->view().places().cellRect(0, 0));
    const QImage image = grid->view().viewport()->grab().toImage();
    const QColor ground = image.pixelColor(cell.right() - 3, cell.center().y());
    int first = -1, last = -1;
    for (int y = cell.top() + 2; y <= cell.bottom() - 2; ++y) {
        for (int x = cell.left() + grid_metrics::kPadding; x < cell.right() - grid_metrics::kPadding; ++x) {
            if (std::abs(image.pixelColor(x, y).lightness() - ground.lightness()) > 60) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    ASSERT_GE(first, 0) << "no text painted";
    EXPECT_GT(first - cell.top(), metrics.height() / 5)
        << "head " << first - cell.top() << " foot " << cell.bottom() - last;
    EXPECT_GT(cell.bottom() - last, metrics.height() / 5)
        << "head " << first - cell.top() << " foot " << cell.bottom() - last;
}

TEST_F(GridHeadings, AColumnWithoutACaptionOfItsOwnIsReportedByItsFieldName)
{
    show(Grid{"grKinds", kinds});
    const QStringList faults = lookFaults(*window);
    // A field given no label is headed by its name, a one-word name as well as one with underscores.
    ASSERT_EQ(faults.size(), 2) << faults.join('\n').toStdString();
    EXPECT_THAT(faults[0].toStdString(), testing::HasSubstr("\"ID\" heads a column with an internal name"));
    EXPECT_THAT(faults[1].toStdString(), testing::HasSubstr("\"KIND_NAME\" heads a column with an internal name"));

    show(ledgerGrid());
    EXPECT_TRUE(lookFaults(*window).isEmpty()) << lookFaults(*window).join('\n').toStdString();
}

} // namespace
} // namespace quenley::test
