#include "platform/grid/export/grid_printer.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/code_pages.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/widgets/theme/icons.h"
#include "support/grid/sample_ledger.h"
#include "support/office/office_samples.h"
#include "util/grid/export/grid_formats.h"
#include "util/grid/export/text_table.h"
#include "util/grid/grid_center.h"
#include "util/grid/grid_files.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollBar>

namespace quenley::test {
namespace {

class GridExport : public LedgerTest
{
protected:
    /// Makes the column that many characters wide in a text table.
    static GridColumn sized(const char* field, int characters)
    {
        return GridColumn{field}.exactWidth(characters * QFontMetrics(QApplication::font()).horizontalAdvance('0'));
    }

    static QString textTable(DataGrid& grid, bool boxes = false)
    {
        return TDBGridEhExportAsTextTable(GridTable(grid), boxes).Text().replace("\r\n", "\n");
    }

    QTemporaryDir folder;
};

TEST_F(GridExport, ATextTablePadsAndCutsTextButNeverAnAmountNorAYesOrNo)
{
    GridDriver grid = show(ledgerGrid().columns({sized("NAME", 6), sized("DEBIT", 5).title("Dr").sum(), "CHECKED"}));
    grid->column("NAME").filter("~c%");
    EXPECT_EQ(textTable(*grid), R"(
+------+--------+-------+
|Name  |      Dr|Checked|
+------+--------+-------+
|Cash  |1,200.50|  Yes  |
|custom|  300.00|  No   |
+------+--------+-------+
|      |1,500.50|       |
+------+--------+-------+

)");
    grid->setOption(&GridOptions::titles, false);
    EXPECT_EQ(textTable(*grid), "\n|Cash  |1,200.50|Yes|\n|custom|  300.00|No |\n\n|      |1,500.50|   |\n\n\n");

    // Titles and totals have alignments of their own.
    grid->setOption(&GridOptions::titles, true);
    grid->column("NAME").alignTitle(Qt::AlignRight);
    grid->column("DEBIT").alignTitle(Qt::AlignLeft);
    grid->column("DEBIT").footer(
        {.function = Aggregate::Count, .style = [](CellStyle& style) { style.alignment = Qt::AlignHCenter; }});
    const QStringList lines = textTable(*grid).split('\n');
    EXPECT_EQ(lines.value(2), "|  Name|Dr      |Checked|");
    EXPECT_EQ(lines.value(4), "|Cash  |1,200.50|  Yes  |");
    EXPECT_EQ(lines.value(7), "|      |   2    |       |");
}

// A title cut short says nothing, as "Au" for "Auditor" would: a column is as wide as its title, and the last
// column under a band makes the room that the band's title lacks.
TEST_F(GridExport, ATextTableShowsEveryTitleWhole)
{
    GridDriver grid = show(ledgerGrid().columns({sized("NAME", 6).title("Accounts of the ledger|Name"),
                                                 sized("CHECKED", 1).title("Accounts of the ledger|Reviewed")}));
    grid->column("NAME").filter("~c%");
    EXPECT_EQ(textTable(*grid), R"(
+----------------------+
|Accounts of the ledger|
+------+---------------+
|Name  |   Reviewed    |
+------+---------------+
|Cash  |      Yes      |
|custom|      No       |
+------+---------------+

)");
}

TEST_F(GridExport, ATextTableJoinsTheBandsOfItsTitlesAndMayHoldOnlyTheSelection)
{
    GridDriver grid = show(ledgerGrid()
                               .columns({sized("NAME", 9), sized("DEBIT", 6), sized("CREDIT", 6), sized("CODE", 4)})
                               .multiSelect());
    grid.clickIndicator(1);
    EXPECT_EQ(GridAsTextTable(*grid).replace("\r\n", "\n"), R"(
┌---------┬-------------┬----┐
│         │     Turnover│    │
│Name     ├------┬------┤Code│
│         │ Debit│Credit│    │
├---------┼------┼------┼----┤
│Suppliers│ 10.00│900.00│ 401│
└---------┴------┴------┴----┘

)");

    // A band follows the title alignment of its first column.
    grid->column("DEBIT").alignTitle(Qt::AlignHCenter);
    EXPECT_EQ(GridAsTextTable(*grid).split("\r\n").value(2), "│         │  Turnover   │    │");
}

TEST_F(GridExport, TheFileActuallyWrittenIsTheOneConfirmed)
{
    GridDriver grid = show(ledgerGrid().columns({"CODE", "NAME"}));
    const QString written = folder.filePath("accounts.txt");
    replaceFile(written, "precious");
    for (const char* answer : {"No", "Yes"}) {
        EXPECT_EQ(readFile(written), "precious");
        ui.expectFile(folder.filePath("accounts.csv"), "CSV");
        ui.expectMessage("accounts.txt already exists", answer);
        ExportGridToFile(*grid);
    }
    EXPECT_TRUE(decodeTextFile(readFile(written)).startsWith("\"Code\";\"Name\"\r\n\"501\";\"Cash\"\r\n"));
    EXPECT_FALSE(QFile::exists(folder.filePath("accounts.csv")));
}

TEST_F(GridExport, AWorkbookKeepsTypesBandsHintsAndGroups)
{
    GridDriver grid =
        show(ledgerGrid().columns({GridColumn{"NAME"}.titleHint("As in the chart"), GridColumn{"DEBIT"}.sum(), "CREDIT",
                                   "POSTED", GridColumn{"KIND"}.grouped().hidden()}));
    const QByteArray book = ExportGrid(GridTable(*grid), TGridFormat::Xlsx);
    const auto query = [&](const QString& path) { return queryPart(book, "xl/worksheets/sheet1.xml", path); };
    EXPECT_EQ(query("count(//x:mergeCell[@ref='B1:C1' or @ref='A1:A2' or @ref='D1:D2'])"), "3");
    EXPECT_EQ(query("//x:c[@r='A3']"), "Kind: Assets");
    EXPECT_EQ(query("//x:c[@r='B3']/x:v"), "1575.5");
    EXPECT_EQ(query("//x:c[@r='D4']/x:v"), "45717");
    EXPECT_EQ(queryPart(book, "xl/comments1.xml", "//x:comment[@ref='A1']"), "As in the chart");
    EXPECT_EQ(spreadsheetFormat(FieldType::Decimal, "#,##0.0 %;'n/a'"), R"(#,##0.0\ \%;\n\/\a)");
}

TEST_F(GridExport, PlainValuesOpenAsATableUnderTheFiltersAndAMissingProgramIsReported)
{
    GridCenter();
    GridDriver grid = show(ledgerGrid().filterRow());
    grid.filter("KIND", "Debts");
    DesktopInterceptor desktop;
    grid.openCornerMenu();
    ui.chooseFromMenu("Export|Excel (DataOnly)");

    ASSERT_EQ(desktop.opened.size(), 1);
    const QByteArray book = readFile(desktop.opened[0].toLocalFile());
    EXPECT_EQ(queryPart(book, "xl/tables/table1.xml",
                        "concat(/x:table/@name, ' ', /x:table/@ref, ' ', //x:tableStyleInfo/@name)"),
              "ResultTable A3:G6 TableStyleLight9");
    EXPECT_EQ(queryPart(book, "xl/sharedStrings.xml", "concat(//x:si[1], //x:si[2])"), "Filters:Kind Debts");

    desktop.succeeds = false;
    grid.openCornerMenu();
    ui.expectDialog<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Export to spreadsheet...");
        EXPECT_EQ(box.text(), "Error starting OpenOffice.org");
        box.accept();
    });
    ui.chooseFromMenu("Export|OpenOffice.org");
    EXPECT_EQ(packagePart(readFile(desktop.opened.last().toLocalFile()), "mimetype"),
              "application/vnd.oasis.opendocument.spreadsheet");
}

TEST_F(GridExport, RefusesAnXlsFileThatWouldLoseRows)
{
    DataSet many;
    many.createTable({Field{"N", FieldType::Integer}});
    for (int number = 0; number < 65536; ++number)
        many.load({{"N", number}});
    DataGrid grid;
    grid.setDataSet(&many);
    EXPECT_THROW(ExportGrid(GridTable(grid), TGridFormat::Xls), Error);
}

TEST_F(GridExport, PrintRepeatsTheTitlesOnEveryPageAndEndsWithTheTotals)
{
    for (int code = 1000; code < 1070; ++code)
        ledger.append({{"CODE", code}, {"NAME", "Extra"}, {"DEBIT", 1}});
    GridDriver grid = show(ledgerGrid());
    grid->column("DEBIT").sum();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        printGrid(GridTable(*grid), writer, {{"Report: Ledger"}, {"Printed by Anna"}});
    }
    const QStringList pages = pdfText(pdf.data()).split("Page 1");
    ASSERT_EQ(pages.size(), 2);
    EXPECT_THAT(pages[0].toStdString(), testing::ContainsRegex("Report: Ledger.*Turnover.*Équipement"));
    EXPECT_THAT(pages[1].toStdString(), testing::ContainsRegex("Turnover.*1069.*1,665.50.*Printed by Anna"));

    ui.expectDialog([this](QWidget& preview) {
        UiDriver::settle();
        UiDriver::screenshot(preview, "grid-print-preview");
        ui.trigger(preview, "acClose");
    });
    PrintPreviewGrid(*grid, {"Report: Ledger", ""});
}

// A picture, such as a pivot's chart, follows the grid on a page of its own under its title, and has the rest of
// that page.
TEST_F(GridExport, APictureFollowsTheGridOnAPageOfItsOwnUnderItsTitle)
{
    GridDriver grid = show(ledgerGrid());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QRectF painted;
    {
        QPdfWriter writer(&pdf);
        printGrid(GridTable(*grid), writer,
                  {.heading = {"Report: Ledger"},
                   .pictures = {{"Ledger diagram", [&](QPainter& painter, const QRectF& area) {
                                     painted = area;
                                     painter.drawText(area, Qt::AlignCenter, "Bars of the ledger");
                                 }}}});
    }
    const QStringList pages = pdfText(pdf.data()).split(QRegularExpression("Page \\d"), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << pdfText(pdf.data()).toStdString();
    EXPECT_TRUE(pages[0].contains("Cash"));
    EXPECT_FALSE(pages[0].contains("Ledger diagram"));
    EXPECT_THAT(pages[1].toStdString(), testing::ContainsRegex("Ledger diagram.*Bars of the ledger"));
    EXPECT_FALSE(pages[1].contains("Cash"));
    EXPECT_GT(painted.top(), 0) << "below its title";
    EXPECT_GT(painted.height(), 2 * painted.top());
}

// The preview's "Page 1 of 2" stayed on page 1 while Next turned to the second page; scrolling still moves it.
// Previous and Next are offered only where there is a page to turn to: on "Page 1 of 1" they did nothing.
TEST_F(GridExport, ThePreviewSaysWhichPageIsShown)
{
    {
        GridDriver one = show(ledgerGrid());
        ui.expectDialog([this](QWidget& preview) {
            UiDriver::settle();
            EXPECT_FALSE(ui.isEnabled(preview, "acPrevious"));
            EXPECT_FALSE(ui.isEnabled(preview, "acNext"));
            ui.trigger(preview, "acClose");
        });
        PrintPreviewGrid(*one, {"Report: Ledger", ""});
        ui.verify();
    }
    for (int code = 1000; code < 1070; ++code)
        ledger.append({{"CODE", code}, {"NAME", "Extra"}, {"DEBIT", 1}});
    GridDriver grid = show(ledgerGrid());
    ui.expectDialog([this](QWidget& preview) {
        UiDriver::settle();
        const auto position = [&] {
            for (const QLabel* label : preview.findChildren<QLabel*>())
                if (label->text().startsWith("Page "))
                    return label->text();
            return QString();
        };
        EXPECT_EQ(position(), "Page 1 of 2");
        EXPECT_FALSE(ui.isEnabled(preview, "acPrevious"));
        ui.trigger(preview, "acNext");
        EXPECT_EQ(position(), "Page 2 of 2");
        EXPECT_FALSE(ui.isEnabled(preview, "acNext"));
        ui.trigger(preview, "acPrevious");
        EXPECT_EQ(position(), "Page 1 of 2");
        auto* view = preview.findChild<QAbstractScrollArea*>();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        EXPECT_EQ(position(), "Page 2 of 2");
        ui.trigger(preview, "acClose");
    });
    PrintPreviewGrid(*grid, {"Report: Ledger", ""});
}

// A list too wide for the page was shrunk to fit it, down to letters that nobody could read. Past a legible size its
// columns go on over the following pages, each band under its titles, and a title over both bands is over each.
TEST_F(GridExport, AListTooWideToReadOnOnePageGoesOnInBandsOfColumns)
{
    GridDriver grid =
        show(ledgerGrid().columns({sized("CODE", 60), sized("NAME", 60), sized("DEBIT", 60), sized("CREDIT", 60)}));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        printGrid(GridTable(*grid), writer, {{"Report: Ledger"}});
    }
    const QStringList pages = pdfText(pdf.data()).split(QRegularExpression("Page \\d"), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << pdfText(pdf.data()).toStdString();
    for (const char* first : {"Report: Ledger", "Turnover", "Cash", "1,200.50"})
        EXPECT_TRUE(pages[0].contains(first)) << first;
    EXPECT_FALSE(pages[0].contains("5,000.25"));
    for (const char* second : {"Report: Ledger", "Turnover", "Credit", "5,000.25"})
        EXPECT_TRUE(pages[1].contains(second)) << second;
    EXPECT_FALSE(pages[1].contains("Cash"));

    // What fits at a legible size stays on one page, as before.
    QBuffer narrow;
    narrow.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&narrow);
        printGrid(GridTable(*show(ledgerGrid())), writer);
    }
    EXPECT_EQ(pdfText(narrow.data()).count("Page "), 1);
}

// A check column headed by an image, as the timesheets' "To be invoiced" is, printed its title in words squeezed into
// the image's room, in letters a few pixels high; so did a title turned on end. On paper each has the room of its
// longest word, and a column headed in words across keeps its width.
TEST_F(GridExport, APrintedTitleHasTheRoomOfItsLongestWordWhereTheScreenShowsAnImageOrTurnsIt)
{
    GridDriver grid =
        show(ledgerGrid().columns({"CODE", "NAME", GridColumn{"POSTED"}.verticalTitle(),
                                   GridColumn{"CHECKED"}.checkBox().exactWidth(28).titleIcon(icon("ok"))}));
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const GridTable table(*grid);
    ASSERT_EQ(table.columnCount(), 4);
    EXPECT_GT(table.width(2), metrics.horizontalAdvance("Posted")) << "the title turned on end";
    EXPECT_GT(table.width(3), metrics.horizontalAdvance("Checked")) << "the title shown as an image";
    EXPECT_EQ(table.width(0), grid->view().places().columnSlots()[0].width);
}

} // namespace
} // namespace quenley::test
