/*
 * Runs small templates against a sample ledger and compares the printed pages with exact texts,
 * positions and error messages. A helper wraps bands in a page whose height is counted in lines,
 * so a test can choose where pages break; another prints on one very long page and also expects
 * that no problems were collected. Mistakes in a template show up in two ways: some are listed in
 * the finished document, others stop the run with an exception. Invoice n has the amount n times
 * 100.25 and the n-th day of January 2024 in the small ledgers used here, which explains most of
 * the expected figures.
 */
#include "platform/data/value_format.h"
#include "platform/report/model/template_xml.h"
#include "support/error_text.h"
#include "support/report/sample_ledger.h"
#include "support/ui/ui_driver.h"

#include <QDialog>

namespace quenley::report {
namespace {

using test::SampleLedger;
using test::textsOf;
using testing::ElementsAre;

/// Paper with room for that many lines of 5 mm.
QString page(int lines, const QString& bands, const QString& attributes = {})
{
    // The 20 covers both margins: six lines give a page 50 high with 30 left between them.
    // Attributes and bands are filled in by one call, so a percent sign in the attributes cannot
    // be taken for the place of the bands.
    return QString("<page height='%1' top='10' bottom='10' %2>%3</page>").arg(20 + lines * 5).arg(attributes, bands);
}

QStringList printed(SampleLedger& ledger, const QString& bands)
{
    // With room for 200 lines these short reports fit on one page, so returning the first page
    // returns the whole output.
    const Document document = ledger.prepare(page(200, bands));
    EXPECT_THAT(document.problems, testing::IsEmpty());
    return textsOf(document.pages.front());
}

TEST(ReportEngine, PrintsGroupsAndDetailsWithTheirTotals)
{
    SampleLedger ledger(4);
    ledger.invoices.setPosition(2);
    // Totals in a title or group header are known before their records print: Варна shows 300.75
    // ahead of its two rows. Inside the data band the same SUM is a running total, 100.25, 300.75,
    // then 701.75 once invoice 4 adds 401.00. Line# runs on across groups while GroupLine# starts
    // again. Invoice 1 has no line above one piece, so neither its detail nor the level 2 footer
    // prints. The average is 701.75 / 3, shown as 233.9.
    EXPECT_THAT(printed(ledger, R"(
        <title><text>[COUNT()] invoices</text></title>
        <groupHeader by='CITY'><text>[CITY]: [SUM(AMOUNT)]</text></groupHeader>
        <data source='Invoices' filter='ID &lt;> 3'><row><text>[Line#].[GroupLine#] [NUMBER]</text><text>[SUM(AMOUNT)]</text></row></data>
        <data name='Items' source='Lines' level='2' filter='QUANTITY > 1'><text>[PRODUCT] of [NUMBER]</text></data>
        <footer level='2'><text>items [SUM(QUANTITY)]</text></footer>
        <groupFooter><text>end of [CITY], last [ISSUED]</text></groupFooter>
        <summary><text format='0.0'>[AVG(AMOUNT)] [MINIMUM(ID)] [MAXIMUM(ID)] [SUM(Lines.QUANTITY, 'Items')]</text></summary>)"),
                ElementsAre("3 invoices", "Варна: 300.75", "1.1 INV-1|100.25", "2.2 INV-2|300.75", "Преглед of INV-2",
                            "items 2", "end of Варна, last 02.01.2024", "София: 401.00", "3.1 INV-4|701.75",
                            "Преглед of INV-4", "items 4", "end of София, last 04.01.2024", "233.9 1.0 4.0 6.0"));
    // Printing walks through the records but has to put the caller's position back.
    EXPECT_EQ(ledger.invoices.position(), 2);
}

TEST(ReportEngine, ChoosesRecordsByRangeOrderAndCount)
{
    SampleLedger ledger(3);
    // Positions count from zero, so the current record is the one with ID 2.
    ledger.invoices.setPosition(1);
    // A band with a count and no source prints that often without moving the data, hence "2,2".
    // The filter that lets nothing through relies on showEmpty, without which the footer would
    // have no records to follow.
    const std::pair<const char*, const char*> cases[] = {
        {"source='Invoices' range='current'", "2"},     {"source='Invoices' range='fromCurrent'", "2,3"},
        {"source='Invoices' range='toCurrent'", "1,2"}, {"source='Invoices' sort='-AMOUNT'", "3,2,1"},
        {"source='Invoices' filter='False'", "none"},   {"count='2'", "2,2"}};
    for (const auto& [attributes, expected] : cases) {
        EXPECT_EQ(
            printed(
                ledger,
                QString(
                    "<data %1><text>[Invoices.ID]</text></data><footer showEmpty='true' if='COUNT() = 0'><text>none</text></footer>")
                    .arg(attributes))
                .join(','),
            expected);
    }
}

TEST(ReportEngine, BreaksPagesWithRepeatedHeadersAndPageTotals)
{
    SampleLedger ledger(6);
    // The page header takes no room on page 1, where its condition is false. That page holds head,
    // city, two records and the footer, five of six lines. Later pages use all six.
    const Document document = ledger.prepare(page(6, R"(
        <pageHeader if='Page# > 1'><text>continued</text></pageHeader>
        <header repeat='true'><text>head</text></header>
        <groupHeader by='CITY'><text>[CITY]</text></groupHeader>
        <data source='Invoices'><text>[ID]</text></data>
        <pageFooter><text>[Page#] of [TotalPages#], [SUM(ID)][IIF(Page# = TotalPages#, '.', '')]</text></pageFooter>)"));
    ASSERT_EQ(document.pages.size(), 3u);
    // The second group's header would fit on the first page, but not with its first record.
    EXPECT_THAT(textsOf(document.pages[0]), ElementsAre("head", "Варна", "1", "2", "1 of 3, 3"));
    EXPECT_THAT(textsOf(document.pages[1]), ElementsAre("continued", "head", "Пловдив", "3", "4", "2 of 3, 7"));
    // SUM in a page footer covers the records of its own page: 1 + 2, 3 + 4 and 5 + 6. The closing
    // full stop appears when Page# equals TotalPages#, so the footer needs the final page count
    // even on page 1.
    EXPECT_THAT(textsOf(document.pages[2]), ElementsAre("continued", "head", "София", "5", "6", "3 of 3, 11."));
}

TEST(ReportEngine, FillsColumnsAndStartsPagesOnRequest)
{
    SampleLedger ledger(9);
    // Nine invoices make three cities of three, and each city starts a page. A column holds three
    // lines: heading, 4 and 5 fill the first, so the heading is repeated in the second above 6.
    // The empty group header takes up no line.
    const Document document = ledger.prepare(page(3, R"(
        <columnHeader><text>head</text></columnHeader>
        <groupHeader by='CITY' newPage='true'/>
        <data source='Invoices'><text>[ID]</text></data>)",
                                                  "columns='2'"));
    ASSERT_EQ(document.pages.size(), 3u);
    EXPECT_THAT(textsOf(document.pages[1]), ElementsAre("head", "4", "5", "head", "6"));
    // The height of 15 is the top margin of 10 plus one heading of 5, so the second column starts
    // level with the first.
    EXPECT_EQ(document.pages[1].blocks.back().position, QPointF(112.5, 15));
}

TEST(ReportEngine, RowsGrowWithTheirTextAndCloseUpWhenEmpty)
{
    SampleLedger ledger(1);
    // Windows line ends count as one break each, and the break at the very end adds no empty line.
    ledger.invoices.update(0, {{"NOTE", "one\r\ntwo words that will not fit\r\n"}});
    const Block block = ledger
                            .prepare(page(50, R"(<data source='Invoices'>
        <row><text w='24' field='NOTE'/><text>beside</text></row>
        <text if='False'>hidden</text>
        <text>below</text></data>)"))
                            .pages[0]
                            .blocks[0];
    // The hidden text yields no item at all, which leaves the two cells of the row and the text
    // below.
    ASSERT_EQ(block.items.size(), 3u);
    EXPECT_THAT(block.items[0].lines(), ElementsAre(u"one", u"two words that ", u"will not fit"));
    EXPECT_GT(block.items[0].rect.height(), 10);
    // The short cell is stretched to the height of its neighbour, so that the row ends in one
    // straight line.
    EXPECT_EQ(block.items[1].rect.height(), block.items[0].rect.height());
    // The text below follows the grown row directly; a gap here would mean that the hidden text
    // still takes up space.
    EXPECT_DOUBLE_EQ(block.items[2].rect.top(), block.items[0].rect.bottom());
    EXPECT_DOUBLE_EQ(block.height, block.items[2].rect.bottom());
}

// A word a little too wide for its cell, as a column's title often is, is set smaller rather than cut in two; one far
// too wide is cut at the cell's own size, since shrinking it to fit would leave it too small to read.
TEST(ReportEngine, AWordALittleTooWideIsSetSmallerRatherThanCut)
{
    SampleLedger ledger(1);
    const Block block = ledger
                            .prepare(page(50, R"(<data source='Invoices'><row size='8' bold='true'>
        <text w='30'>Implemented</text><text w='16'>Implemented</text><text w='8'>Implemented</text>
        </row></data>)"))
                            .pages[0]
                            .blocks[0];
    ASSERT_EQ(block.items.size(), 3u);
    const Item &roomy = block.items[0], &tight = block.items[1], &narrow = block.items[2];
    EXPECT_THAT(roomy.lines(), ElementsAre(u"Implemented"));
    EXPECT_EQ(roomy.look->lettering.size, 8);
    EXPECT_THAT(tight.lines(), ElementsAre(u"Implemented"));
    EXPECT_LT(tight.look->lettering.size, 8);
    // The allowed range for the smaller lettering is from 5.6, which is 0.7 of size 8, up to but
    // not including 8.
    EXPECT_GE(tight.look->lettering.size, 8 * 0.7);
    EXPECT_TRUE(tight.look->lettering.bold);
    // The smaller size must be the one the item measures and paints with, otherwise the word would
    // still run over the edge.
    EXPECT_LE(tight.look->typeface.widthOf(u"Implemented"), tight.textRect().width());
    EXPECT_GT(narrow.lines().size(), 1);
    EXPECT_EQ(narrow.look->lettering.size, 8);
}

TEST(ReportEngine, ALongTextContinuesOverPagesWithoutLosingALine)
{
    SampleLedger ledger(2);
    QStringList lines;
    for (int n = 1; n <= 100; ++n)
        lines << QString("line %1").arg(n);
    ledger.invoices.update(0, {{"NOTE", lines.join('\n')}});
    // The note needs over eight pages of twelve lines, so its row has to be split again and again.
    // The check box beside it has no text to continue and must not disturb the split.
    const Document document = ledger.prepare(
        page(12, "<data source='Invoices'><row><text field='NOTE'/><check/></row><text field='NUMBER'/></data>"));

    QStringList shown;
    for (const Page& each : document.pages) {
        for (const Block& block : each.blocks) {
            // The small allowance is for rounding in the sums of heights. This check keeps a block
            // inside the printable area, and the one on the items makes sure that no text is
            // taller than its box and so cut off.
            EXPECT_LE(block.position.y() + block.height, each.setup.printArea().bottom() + 0.02);
            for (const Item& item : block.items) {
                EXPECT_LE(item.neededHeight(), item.rect.height() + 0.02);
                // Empty parts are skipped so that check boxes and the empty note of the second
                // invoice add nothing to the list.
                shown += item.plainText().split('\n', Qt::SkipEmptyParts);
            }
        }
    }
    // Comparing the whole list in order finds a lost line as well as one printed twice at a page
    // break. The operator appends to lines itself, which is not used afterwards.
    EXPECT_EQ(shown, lines << "INV-1"
                           << "INV-2");
}

TEST(ReportEngine, HighlightsAndTheScriptChangeSingleRecords)
{
    SampleLedger ledger(3);
    // The script's main block runs before the bands and sets Seen to 10; Count then raises it to
    // 11, 12 and 13, once per record. At 11 the cell is hidden, so just "[11" prints, and at 13 it
    // turns italic. The mark's text is printed as it stands, without reading its bracket as the
    // start of an expression.
    const Document document = ledger.prepare(R"(
        <style name='loud' color='red'/>
        <script>
          var Seen: Integer;
          procedure Count; begin Inc(Seen); Cell.Visible := Seen &lt;> 11; Cell.Italic := Seen = 13; Mark.Text := '[' + IntToStr(Seen) end;
          begin Seen := 10 end.
        </script>)" + page(50, R"(
        <data source='Invoices' onPrint='Count'>
          <when test='ID = 2' bold='true'/>
          <row><text name='Cell' field='ID'><when test='AMOUNT > 300' style='loud'/></text><text name='Mark'/></row>
        </data>)"));
    EXPECT_THAT(textsOf(document.pages[0]), ElementsAre("[11", "2|[12", "3|[13"));
    // A highlight on the band reaches the texts inside it, and neither highlight may stick: record
    // 2 is bold but black, while record 3, above 300 with its 300.75, is red and no longer bold.
    const Lettering& second = document.pages[0].blocks[1].items[0].look->lettering;
    const Lettering& third = document.pages[0].blocks[2].items[0].look->lettering;
    EXPECT_TRUE(second.bold && !second.italic && second.color == Qt::black);
    EXPECT_TRUE(!third.bold && third.italic && third.color == Qt::red);
}

TEST(ReportEngine, CrossTabsAndSubreportsGrowInsideTheirBand)
{
    SampleLedger ledger(4);
    const Document document =
        ledger.prepare(page(50, R"(
        <band><crosstab source='Invoices' rows='CITY' columns='ID mod 2' value='AMOUNT' format='0' caption='City'/></band>
        <data source='Invoices' filter='ID = 4'><subreport page='Items'/><text>after</text></data>)") +
                       "<page name='Items'><data source='Lines'><text>[QUANTITY] in [NUMBER]</text></data></page>");
    ASSERT_EQ(document.pages.size(), 1u);
    // The format without decimals rounds halves up, so 200.50 shows as 201 and the grand total
    // 1002.50 as 1003. A city without an invoice in a column leaves that cell empty, seen as two
    // bars in a row. The subreport lists just the lines of invoice 4, the record being printed,
    // and its page is not printed again on its own.
    EXPECT_THAT(textsOf(document.pages[0]),
                ElementsAre("City|0|1|Total|Варна|201|100|301|Пловдив||301|301|София|401||401|Total|602|401|1003",
                            "1 in INV-4|4 in INV-4|after"));
    // Two subreport lines of 5 push the text after them down to 10.
    EXPECT_EQ(document.pages[0].blocks[1].items[2].rect.top(), 10);
}

TEST(ReportEngine, ATableExpandsToAlignedHeadingsCellsAndTotals)
{
    SampleLedger ledger(2);
    // The two columns that share an "over" get a common heading above their own. The inner table
    // names no columns and so lists the fields of its source, with headings; under INV-1 the
    // filter leaves no lines, and the headings stay away too. The empty notes print nothing.
    EXPECT_THAT(printed(ledger, R"(
        <table source='Invoices' caption='List' total='Total'>
          <group by='CITY' total='Subtotal'/>
          <column caption='No.' field='NUMBER'/>
          <column caption='Date' field='ISSUED' w='30' over='Data'/>
          <column caption='Sum' field='AMOUNT' w='20' over='Data' total='sum'/>
          <memo caption='Note' field='NOTE'/>
          <table source='Lines' filter='QUANTITY > 1'/>
        </table>)"),
                ElementsAre("List", "|Data|No.|Date|Sum", "Варна", "INV-1|01.01.2024|100.25", "Subtotal|100.25",
                            "Пловдив", "INV-2|02.01.2024|200.50", "ID|PRODUCT|QUANTITY", "2|Преглед|2",
                            "Subtotal|200.50", "Total|300.75"));

    // A table that lays out its records itself, in rows or memos, lists no columns of their fields besides.
    EXPECT_THAT(printed(ledger, R"(
        <table source='Invoices'>
          <column caption='No.' field='NUMBER'/>
          <table source='Lines' filter='QUANTITY > 1'><row><text w='*'>[PRODUCT] x [QUANTITY]</text></row></table>
        </table>)"),
                ElementsAre("No.", "INV-1", "INV-2", "Преглед x 2"));

    const Node table = test::houseTemplate(
        "<page><table source='X'><column/><column w='2*'/><column w='30' total='[1]'/></table></page>");
    // The last child of the last child is the table's third column.
    const Node total = table.childrenOfKind("page")[0].children.last().children.last();
    // Its fixed width of 30 is placed at the right end, at 150, and the other two columns share
    // what lies to the left.
    EXPECT_EQ(Properties(table, total).rect(), QRectF(150, 0, 30, 6));
    // The widths must be written back as given, not as the measures worked out from them.
    EXPECT_EQ(readTemplate(writeTemplate(table)), table);
}

// A column of numbers stands right under its heading, as those that a table lists by itself do, unless it says
// otherwise; texts, dates and ticks keep their place.
TEST(ReportEngine, ATablesColumnOfNumbersStandsRightUnlessItSaysOtherwise)
{
    SampleLedger ledger(1);
    const Document document = ledger.prepare(page(20, R"(
        <table source='Invoices'>
          <column caption='No.' field='NUMBER'/>
          <column caption='Date' field='ISSUED'/>
          <column caption='Sum' field='AMOUNT'/>
          <column caption='As typed' field='AMOUNT' align='left'/>
          <column caption='Centred' field='AMOUNT' align='center'/>
          <table source='Lines'><column caption='Count' field='QUANTITY'/></table>
        </table>)"));
    ASSERT_THAT(document.problems, testing::IsEmpty());
    QStringList placed;
    for (const Block& block : document.pages.front().blocks) {
        for (const Item& item : block.items) {
            const Qt::Alignment side = item.look->horizontal;
            // An alignment with neither flag set counts as left, so a column that falls back to
            // the default is marked like one that asks for it.
            placed << item.plainText() + (side & Qt::AlignRight ? " >" : side & Qt::AlignHCenter ? " =" : " <");
        }
    }
    EXPECT_THAT(placed, ElementsAre("No. <", "Date <", "Sum >", "As typed <", "Centred =", "INV-1 <", "01.01.2024 <",
                                    "100.25 >", "100.25 <", "100.25 =", "Count >", "1 >", "1 >"));
}

TEST(ReportEngine, AsksItsDialogBeforeRunning)
{
    SampleLedger ledger(3);
    test::UiDriver ui;
    const QString report =
        R"(
        <script>procedure Check; begin if Least > 1000 then RaiseException('Too much') end; begin end.</script>
        <dialog onAccept='Check'><numberEdit name='Least' value='150'/><edit name='Heading' value="'List'"/></dialog>)" +
        page(
            50,
            "<title><text field='Heading'/></title><data source='Invoices' filter='AMOUNT >= Least'><text field='ID'/></data>");
    // The first attempt fails in the Check procedure, and the dialog has to stay open for the
    // second. With 250 typed just 300.75 passes the filter; the preset 150 would have let invoice
    // 2 through as well. The heading's preset has quotes of its own because it is an expression.
    ui.expectDialog<QDialog>([&](QDialog& dialog) {
        ui.type(dialog, "Least", "5000");
        ui.expectError("Too much");
        ui.click(dialog, "OK");
        ui.type(dialog, "Least", "250");
        ui.click(dialog, "OK");
    });
    EXPECT_THAT(textsOf(ledger.prepare(report).pages[0]), ElementsAre("List", "3"));

    ui.expectDialog<QDialog>([&](QDialog& dialog) { ui.click(dialog, "Cancel"); });
    // Cancelling ends the run with an exception, so no half-made document is returned.
    EXPECT_THROW(ledger.prepare(report), Abort);
}

// However the user comes into a date box of the dialog, the date he types key by key is the one the report reads, or
// he is told that it is no date and the dialog stays open: a digit never goes missing on the way.
TEST(ReportEngine, ItsDialogReadsTheDateTypedKeyByKey)
{
    SampleLedger ledger(4);
    test::UiDriver ui;
    const QString report = "<dialog><dateEdit name='Since'/></dialog>" +
                           page(50, "<data source='Invoices' filter='ISSUED >= Since'><text field='ID'/></data>");
    const QString today = formatValue(QDate::currentDate());
    const struct
    {
        const char* way;
        Qt::FocusReason reason;
        const char* keys;
        QString typed;
        std::vector<QString> printed;
        bool refused = false;
    } entries[] = {
        {"as it opens", Qt::OtherFocusReason, "", "1/3/2024", {"3", "4"}},
        {"reached by Tab", Qt::TabFocusReason, "", "1/3/2024", {"3", "4"}},
        {"clicked and all chosen", Qt::MouseFocusReason, "Ctrl+A", "1/2/2024", {"2", "3", "4"}},
        {"clicked and cleared", Qt::MouseFocusReason, "End, Shift+Home, Backspace", "1/4/2024", {"4"}},
        {"clicked at its end", Qt::MouseFocusReason, "End", "1/3/2024", {"3", "4"}, true},
    };
    // The name printed hides the helper function of that name inside the loop, so the page is read
    // with textsOf directly.
    for (const auto& [way, reason, keys, typed, printed, refused] : entries) {
        SCOPED_TRACE(std::string(way) + ": " + typed.toStdString());
        ui.expectDialog<QDialog>([&](QDialog& dialog) {
            QWidget& box = ui.find<QWidget>(dialog, "Since");
            ui.show(dialog);
            ui.typeKeysInto(dialog, box, reason, keys, typed);
            // Leaving the box before OK gives it the chance to reformat or drop what was typed,
            // which is where a digit could get lost.
            ui.press(dialog, "Tab");
            if (refused) {
                ui.expectError("is not a valid value: type it as " + today);
                ui.click(dialog, "OK");
                // Checking here ties the message to the first OK, before the text is mended.
                ui.verify();
                // It stays open with the text as typed, for the user to mend.
                EXPECT_EQ(ui.text(dialog, "Since"), today + typed);
                // The focus must leave the box first, or coming back by Tab would be no change of
                // focus. Arriving by Tab lets the new date replace the faulty text, as in the
                // second case.
                dialog.setFocus();
                box.setFocus(Qt::TabFocusReason);
                ui.typeKeys(dialog, typed);
            }
            ui.click(dialog, "OK");
        });
        EXPECT_THAT(textsOf(ledger.prepare(report).pages[0]), testing::ElementsAreArray(printed));
    }
}

TEST(ReportEngine, UnknownNamesAreCollectedWithTheirPlace)
{
    SampleLedger ledger(1);
    const Document document = ledger.prepare(page(50, R"(
        <data source='Invoices'>
          <text name='First'>a[Invoices.NOPE]b</text><text>[Nope + 1][[[ID]]</text><barcode type='ean'>x</barcode>
        </data>
        <data source='Orders'/>)"));
    // Objects without a name are called after their kind and number: the second text is Text1,
    // since First has its own name. The barcode comes last although it stands before Data2, so the
    // list does not simply follow the template.
    EXPECT_THAT(document.problems,
                ElementsAre("First: field \"NOPE\" not found in \"Invoices\".",
                            "Text1: field or variable \"Nope\" not found.", "Data2: data set \"Orders\" not found.",
                            "Barcode1: \"x\" cannot be a barcode of the type ean."));
    // An expression with an unknown name prints as nothing, giving "ab". In the second text "[["
    // stands for a plain bracket, then [ID] gives 1 and the last bracket is plain again. The
    // faulty barcode falls back to its text.
    EXPECT_THAT(textsOf(document.pages[0]), ElementsAre("ab|[1]|x"));
}

TEST(ReportEngine, FaultyTemplatesNameThePlaceAndLeaveTheDataAlone)
{
    SampleLedger ledger(3);
    // The faults surface at different moments. The division fails at ID 2, after one record has
    // been printed, so the data has already moved. The page header of 50 is too high because nine
    // lines leave just 45 between the margins.
    const std::pair<QString, const char*> cases[] = {
        {"<script>begin\n  Oops := 1\nend.</script>", "Script: Undeclared identifier: 'Oops' (line 2, column 3)"},
        {page(9, "<data source='Invoices'><text>[1 div (ID - 2)]</text></data>"),
         "Text1, [1 div (ID - 2)]: Division by zero"},
        {page(9, "<data source='Invoices'/><footer><text>[SUM(NUMBER)]</text></footer><data source='Invoices' h='1'/>"),
         "Text1: 'INV-1' is not a number"},
        {page(9, "<band><text>[SUM(1)]</text></band>"), "no data band"},
        {page(9, "<band onPrint='Gone'/>"), "Band1: the script has no procedure \"Gone\""},
        {page(9, "<band><subreport page='Page1'/></band>"), "Subreport1: a subreport needs a page of its own"},
        {page(9, "<pageHeader h='50'/>"), "Page1: the margins, headers and footers leave no room"},
        {page(9, "<band><text size='huge'/></band>"), "Text1: \"huge\" is not a valid value of \"size\""},
        {page(9, "<band><text colour='red'/></band>"), "Text1: there is no property \"colour\""},
        {page(9, "<band><page/></band>"), "Band1: \"page\" does not belong here"},
    };
    for (const auto& [content, expected] : cases) {
        EXPECT_THAT(test::errorOf([&] { ledger.prepare(content); }), testing::HasSubstr(expected));
        // Position 0 is where the ledger starts, so an exception must restore the position just as
        // a finished run does.
        EXPECT_EQ(ledger.invoices.position(), 0);
    }
    EXPECT_THAT(test::errorOf([] { readTemplate("<Other/>"); }), testing::HasSubstr("not a report template"));
}

} // namespace
} // namespace quenley::report
