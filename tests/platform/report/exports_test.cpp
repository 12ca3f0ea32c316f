/*
 * Prepares one large invoice report, exports it to each tested format and reads the files back
 * with outside programs, so that a file is judged by what other software finds in it. The tests
 * need LibreOffice, the Poppler tools and xmllint on the path. The fixture fills the ledger before
 * it prepares the document, and the helpers share one temporary folder: exports land in it,
 * conversions in its subfolder "read". A common set of figures is looked for in nearly every
 * format.
 */
#include "platform/office/conversion.h"
#include "platform/report/document/painting.h"
#include "platform/report/exports/exports.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "support/report/sample_ledger.h"
#include "support/sandbox.h"

#include <QProcess>
#include <QTemporaryDir>

namespace quenley::report {
namespace {

/// A master and detail report with groups, Cyrillic text and every kind of object, over several pages.
class ReportExports : public testing::Test
{
protected:
    ReportExports()
    {
        // The note carries characters with a meaning of their own in XML, RTF and CSV, and its
        // thirty repeats make it wrap over many lines.
        ledger.invoices.update(1, {{"NOTE", "Бележка с <знаци> & {скоби}; \"кавички\" \\ и дълъг текст. " +
                                                QString("Още думи. ").repeated(30)}});
        document = prepare(test::houseTemplate(QString::fromUtf8(
                               readFile(test::sourcePath("tests/platform/report/fixtures/invoices.xml")))),
                           ledger.environment());
        document.title = "Фактури";
    }

    QString exported(const QString& key)
    {
        const ExportFormat& format = *findExportFormat(key);
        // Naming the file after the key, not just the extension, keeps formats apart that may
        // share an extension, and lets the tests work out the name of the converted file.
        const QString path = folder.filePath(key + '.' + format.extension);
        exportToFile(document, format, path);
        return path;
    }

    QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        // The wait is up to five minutes. EXPECT is used because ASSERT cannot stand in a function
        // that returns a value; after a failure the output so far is still returned.
        EXPECT_TRUE(process.waitForFinished(300'000) && process.exitCode() == 0)
            << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    /// Has LibreOffice, started on its own, convert the files into the folder "read".
    void convert(const QStringList& paths, const QString& target)
    {
        // The separate folder keeps a docx converted to docx from landing on its own source. One
        // start of the program handles the whole list.
        run("soffice", QStringList{"--headless", "--convert-to", target, "--outdir", "read"} + paths);
    }

    QByteArray converted(const QString& name) { return readFile(folder.filePath("read/" + name)); }

    static void expectFigures(const QString& format, const QString& text)
    {
        // The figures follow from 100.25 per invoice number: 36 times gives 3,609.00, the sum of 1
        // to 12 gives 7,819.50 and that of 1 to 36 gives 66,766.50. The date is 35 days after 1
        // January.
        for (const char* expected : {"Пловдив", "INV-36", "3,609.00", "7,819.50", "66,766.50", "05.02.2024", "Преглед"})
            EXPECT_TRUE(text.contains(expected)) << format.toStdString() << " lacks " << expected;
    }

    test::SampleLedger ledger{36};
    Document document;
    QTemporaryDir folder;
};

TEST_F(ReportExports, ThePdfHoldsEveryPageAsText)
{
    EXPECT_THAT(document.problems, testing::IsEmpty());
    ASSERT_GT(document.pages.size(), 3u);
    const QString path = exported("pdf");
    const QString text = run("pdftotext", {"-layout", path, "-"});
    expectFigures("pdf", text);
    EXPECT_TRUE(text.contains(QString("page 2 / %1").arg(document.pages.size())));
    // pdftotext ends each page with a form feed, so their number is the number of pages.
    EXPECT_EQ(text.count('\f'), qsizetype(document.pages.size()));
    for (int n = 1; n <= 70; ++n)
        EXPECT_EQ(text.count(QString("Point %1.").arg(n)), 1) << "a line of the rich text that crosses a page: " << n;
    // With a last page given, pdfinfo lists the size of single pages and not just of the first;
    // 842 by 595 points is A4 on its side.
    EXPECT_TRUE(run("pdfinfo", {"-l", "9", path}).contains("842 x 595")) << "the last page is landscape";
    run("pdftoppm", {"-r", "60", "-png", path,
                     makeFolder(QCoreApplication::applicationDirPath() + "/../../screenshots") + "/report_page"});
}

TEST_F(ReportExports, WordProcessorFormatsHoldEditableTables)
{
    const QStringList keys{"docx", "rtf", "rtfbr", "odt", "html"};
    QStringList paths;
    for (const QString& key : keys)
        paths << exported(key);
    // Bringing the five formats to docx lets the same XPath queries judge them. The part after the
    // colon names the export filter.
    convert(paths, "docx:MS Word 2007 XML");
    for (const QString& key : keys) {
        const auto query = [&](const QString& xpath) {
            return test::queryPart(converted(key + ".docx"), "word/document.xml", xpath);
        };
        expectFigures(key, query("string(/)"));
        // Empty cells are skipped, since the formats may divide a row differently; the last filled
        // one must be 7 times 100.25.
        EXPECT_EQ(query("string(//w:tr[w:tc = 'INV-7']/w:tc[. != ''][last()])"), "701.75") << key.toStdString();
        EXPECT_TRUE(query("string(//w:tc[contains(., 'Бележка')])").contains("<знаци> & {скоби}; \"кавички\" \\ и"))
            << key.toStdString();
        EXPECT_EQ(query("count(//w:r[w:t = 'Important']/w:rPr/w:b[not(@w:val = 'false')])"), "1") << key.toStdString();
        EXPECT_GE(query("count(//w:drawing)").toInt(), 4) << key.toStdString();
        EXPECT_EQ(query("count(//w:tc[. = 'Фактура']) > 1"), key == "rtfbr" ? "true" : "false")
            << "headings repeat only with pages";
    }
}

TEST_F(ReportExports, SpreadsheetsHoldNumbersAndDates)
{
    const QStringList keys{"xlsx", "xls", "ods", "xml"};
    QStringList paths;
    for (const QString& key : keys)
        paths << exported(key);
    // LibreOffice goes by content and may open other formats under this extension, so the leading
    // bytes are checked on the exported file itself.
    EXPECT_TRUE(readFile(paths[1]).startsWith("\xD0\xCF\x11\xE0"));
    convert(paths, "fods");
    for (const QString& key : keys) {
        const QString sheet = QString::fromUtf8(converted(key + ".fods"));
        expectFigures(key, sheet);
        // These attributes exist just for cells with a real number or date; a figure stored as
        // text would pass the search above but not this one.
        EXPECT_TRUE(sheet.contains("office:value=\"66766.5\"") && sheet.contains("office:date-value=\"2024-02-05\""))
            << key.toStdString();
    }
}

TEST_F(ReportExports, PageFormatsKeepTheFigures)
{
    convert({exported("pptx")}, "pdf");
    const QString slides = test::pdfText(converted("pptx.pdf"));
    expectFigures("pptx", slides);
    // One argument fills both places, so the text looked for is that of the last page, such as
    // "page 5 / 5".
    EXPECT_TRUE(slides.contains(QString("page %1 / %1").arg(document.pages.size())));
    expectFigures("svg", run("xmllint", {"--huge", "--xpath", "string(/)", exported("svg")}));
    expectFigures("html5", run("xmllint", {"--html", "--xpath", "string(//body)", exported("html5")}));

    for (const char* key : {"png", "jpeg"}) {
        const QFileInfo file(exported(key));
        // Exporting to a file writes one picture per page, with the page number before the
        // extension. The size is A4 at 120 dots per inch: 210 / 25.4 * 120 is about 992.
        const QImage second(folder.filePath(file.baseName() + ".2." + file.suffix()));
        EXPECT_EQ(second.size(), QSize(992, 1403));
        EXPECT_FALSE(second.allGray());
        // Written as a single block of data, the pages are stacked in one picture, which is
        // therefore taller than three of them.
        EXPECT_GT(QImage::fromData(findExportFormat(key)->write(document)).height(), 3 * second.height());
    }
}

TEST_F(ReportExports, TextFormatsKeepRowsOnOneLine)
{
    setAnsiCodePageForLanguage("BG");
    for (const char* key : {"txt", "text", "dotmatrix", "csv"}) {
        const QString text = decodeTextFile(readFile(exported(key)), 866);
        expectFigures(key, text);
        EXPECT_TRUE(text.contains(QRegularExpression("INV-7[ ;]+07.01.2024[ ;]+701.75"))) << key;
        // Ruled lines made of dashes belong to two of the four formats. Wrapping the literal in a
        // QByteArray compares the characters, not the pointers.
        EXPECT_EQ(text.contains("-----"), key == QByteArray("txt") || key == QByteArray("dotmatrix")) << key;
    }
    // Quotes inside a CSV field are doubled. The search runs on the raw bytes, so it also requires
    // the file to be in UTF-8 like the literal.
    EXPECT_TRUE(readFile(exported("csv")).contains("\"Бележка с <знаци> & {скоби}; \"\"кавички\"\""));
    // The code page is not part of the fixture, so it is set again by hand; the checks above do
    // not stop the test, and this line is reached even when they fail.
    setAnsiCodePageForLanguage("EN");
}

TEST_F(ReportExports, RichTextReadsNoFiles)
{
    QImage secret(50, 50, QImage::Format_RGB32);
    secret.fill(Qt::red);
    secret.save(folder.filePath("secret.png"));
    const Document shown =
        ledger.prepare(QString("<page><band><rich><![CDATA[<img src='%1'><img src='file://%1'>]]></rich></band></page>")
                           .arg(folder.filePath("secret.png")));
    // The picture is plain red, so loading it by either the path or the file address would put
    // colour on a page that otherwise has none.
    EXPECT_TRUE(renderPage(shown.pages[0], 50).allGray());
}

} // namespace
} // namespace quenley::report
