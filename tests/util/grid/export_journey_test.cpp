/*
 * Exports one grid to the file types of its menu and reads each file back, mostly with a separate
 * program, to compare its cells with what the grid shows. The fixture fills a database table,
 * opens a filtered and sorted grid over it and offers exportAs for going through the menu. Text
 * from the various readers passes through cellsOf, which reduces it to a flat list that can be
 * held against kCells. The formats differ in how they write the titles, so each test puts its own
 * titles before the shared cells.
 */
#include "platform/data/table_file.h"
#include "platform/data/transaction.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "support/database/test_database.h"
#include "support/grid/sample_ledger.h"
#include "util/grid/grid_center.h"

#include <QProcess>
#include <QRegularExpression>

namespace quenley::test {
namespace {

/// What the filtered and sorted grid shows under its titles, the footer last.
const QStringList kCells = {"702",      "Sales <R&D>; \"new\"",
                            "12.25",    "5,000.25",
                            "151",      "Équipement",
                            "1,075.00", "-5.00",
                            "Total",    "1,087.25",
                            "4,995.25"};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to three minutes, as the limit is in milliseconds.
    process.waitForFinished(180'000);
    // A failed program is recorded with its error output and the test goes on: GoogleTest's ASSERT
    // macros need a function that returns nothing.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Splits at a regular expression, trims the pieces and drops blank ones, so padding and ruled
// lines do not count: "a", two tabs and "b " give just "a" and "b". An empty cell therefore cannot
// be checked with it.
QStringList cellsOf(const QString& text, const QString& separators)
{
    QStringList cells;
    for (const QString& cell : text.split(QRegularExpression(separators))) {
        if (!cell.trimmed().isEmpty())
            cells << cell.trimmed();
    }
    return cells;
}

/// A window over a table of a real database, with bands, a footer, a filter and a sort.
class GridExportJourney : public LedgerTest
{
protected:
    GridExportJourney()
    {
        GridCenter();
        database.execute(
            "create table BALANCES (CODE integer, NAME varchar(60), DEBIT numeric(18,2), CREDIT numeric(18,2))");
        for (const char* values : {"151, 'Équipement', 1075, -5", "401, 'Suppliers', 10, 900",
                                   "702, 'Sales <R&D>; \"new\"', 12.25, 5000.25"})
            database.execute(QString("insert into BALANCES values (%1)").arg(values));
        balances.define({.select = SqlText::dynamic("select * from BALANCES")},
                        {Field{"CODE", "Code"}, Field{"NAME", "Name"}, Field{"DEBIT", "Turnover|Debit"}.money(),
                         Field{"CREDIT", "Turnover|Credit"}.money()});
        balances.open();
        GridDriver grid = show(Grid{"grBalances", balances}.filterRow().columns(
            {"CODE", GridColumn{"NAME"}.footerText("Total"), GridColumn{"DEBIT"}.sum(), GridColumn{"CREDIT"}.sum()}));
        // Leaves out Suppliers, whose debit is exactly 10. The sort then puts 702 with 12.25
        // before 151 with 1075, the reverse of the order they were inserted in, and the footer
        // adds up the shown rows only: 1087.25 and 4995.25.
        grid.filter("DEBIT", "> 10");
        grid.clickTitle("DEBIT");
    }

    QString exportAs(const QString& fileType, const QString& name)
    {
        // The menu opens first, then the file name and type are set for the dialog that the menu
        // command brings up.
        GridDriver(*window).openCornerMenu();
        ui.expectFile(folder.filePath(name), fileType);
        ui.chooseFromMenu("Export|File...");
        return folder.filePath(name);
    }

    /// Has a separate LibreOffice write the files as text of that kind, beside them.
    void convert(const QString& filter, const QStringList& files)
    {
        // A profile of its own in the temporary folder keeps this run apart from a LibreOffice
        // already open. Results keep the base name, as native.xls becomes native.csv, so files
        // converted together need different base names.
        run("soffice", QStringList{"-env:UserInstallation=file://" + folder.filePath("profile"), "--headless",
                                   "--convert-to", filter, "--outdir", folder.path()} +
                           files);
    }

    QString textOf(const QString& name) const { return decodeTextFile(readFile(folder.filePath(name))); }

    // The order of these members matters: each of the next three is built from the one before it,
    // and they are destroyed in reverse.
    TestDatabase database{TestDatabase::Blank};
    Connection connection{database.options()};
    Transaction transaction{connection};
    DataSet balances{transaction};
    QTemporaryDir folder;
};

TEST_F(GridExportJourney, TextFilesHoldTheSameCells)
{
    const QStringList flat = QStringList{"Code", "Name", "Turnover / Debit", "Turnover / Credit"} + kCells;
    exportAs("TAB delimited", "tabs.txt");
    EXPECT_EQ(cellsOf(textOf("tabs.txt"), "[\t\n]"), flat);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(readFile(exportAs("Unicode text", "unicode.txt")).startsWith("\xFF\xFE"));
    EXPECT_EQ(cellsOf(textOf("unicode.txt"), "[\t\n]"), flat);

    // Python's csv module undoes the quoting, which the name with its semicolon and quotation
    // marks puts to the test. The encoding drops a leading byte order mark, and sum joins the rows
    // into one list.
    const QString readCsv =
        "import csv, sys; print('\\t'.join(sum(csv.reader(open(sys.argv[1], encoding='utf-8-sig')), [])))";
    EXPECT_EQ(cellsOf(run("python3", {"-X", "utf8", "-c", readCsv, exportAs("CSV", "values.csv")}), "\t"), flat);

    exportAs("Text files", "table.txt");
    // Hyphens separate only in runs of two or more, so the rules of the drawn table go and the
    // minus of -5.00 stays.
    EXPECT_EQ(cellsOf(textOf("table.txt"), "[|+\n]|-{2,}"),
              (QStringList{"Turnover", "Code", "Name", "Debit", "Credit"} + kCells));
}

TEST_F(GridExportJourney, MarkupHoldsTheSameCells)
{
    // The printed text is still escaped, so the entities are turned back before comparing.
    const auto read = [](QStringList arguments) {
        return cellsOf(run("xmllint", arguments)
                           .replace("&lt;", "<")
                           .replace("&gt;", ">")
                           .replace("&amp;", "&")
                           .replace("&#xC9;", "É"),
                       "\n");
    };
    EXPECT_EQ(read({"--html", "--xpath", "//th//text() | //td//text()", exportAs("HTML", "page.htm")}),
              (QStringList{"Code", "Name", "Turnover", "Debit", "Credit"} + kCells));

    // The records of the XML file are as they would be edited.
    QStringList edited = kCells;
    // Places 3 and 6 are the credit of 702 and the debit of 151, stored without a thousands
    // separator. The footer keeps its displayed form, 1,087.25.
    edited.replace(3, "5000.25");
    edited.replace(6, "1075.00");
    EXPECT_EQ(read({"--xpath", "//column/text() | //cell/text()", exportAs("XML", "data.xml")}),
              (QStringList{"Code", "Name", "Turnover|Debit", "Turnover|Credit"} + edited));
}

TEST_F(GridExportJourney, OfficeFilesHoldTheSameCells)
{
    const QStringList banded = QStringList{"Code", "Name", "Turnover", "Debit", "Credit"} + kCells;
    const QStringList workbooks = {exportAs("XLS files (", "native.xls"), exportAs("XLS file - OLE", "ole.xls"),
                                   exportAs("Data only", "plain.xls"), exportAs("XLSX", "book.xlsx")};
    // These four bytes begin an OLE compound file, so this is a binary workbook and not markup
    // under the same extension.
    EXPECT_TRUE(readFile(workbooks[0]).startsWith("\xD0\xCF\x11\xE0"));
    // The 9 is the character code of a tab, which the split below relies on; commas would cut
    // 5,000.25 in two.
    convert("csv:Text - txt - csv (StarCalc):9,0,76,1,,1033,false,true,true", workbooks);
    for (const char* name : {"native.csv", "ole.csv", "book.csv"})
        EXPECT_EQ(cellsOf(textOf(name), "[\t\n]"), banded) << name;
    // This type has single-line titles and no footer, so only the first eight cells are expected.
    EXPECT_EQ(cellsOf(textOf("plain.csv"), "[\t\n]"),
              (QStringList{"Code", "Name", "Turnover / Debit", "Turnover / Credit"} + kCells.mid(0, 8)));

    const QString letter = exportAs("RTF", "letter.rtf");
    EXPECT_TRUE(readFile(letter).startsWith("{\\rtf"));
    convert("txt:Text (encoded):UTF8", {letter});
    EXPECT_EQ(cellsOf(textOf("letter.txt"), "[\t\n]"), banded);
}

TEST_F(GridExportJourney, TheInterchangeFileReadsBackWithItsTypes)
{
    QFile file(exportAs("VCLDBIF", "data.bif"));
    openForReading(file);
    DataSet copy;
    readTableFile(copy, file);
    ASSERT_EQ(copy.rowCount(), 2);
    // The file follows the grid's order, so row 1 is code 151. Whole records are compared with the
    // source, not displayed texts.
    EXPECT_EQ(copy.rowAt(1).record(), balances.find("CODE", 151).record());
}

} // namespace
} // namespace quenley::test
