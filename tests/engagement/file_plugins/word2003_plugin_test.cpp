/*
 * Checks how reports and properties are filled into Word 2003 documents. Such a document marks a
 * report by a two-row table: the first row holds a field naming the report, the second is replaced
 * by its text. The samples are built as DOCX or ODT and converted to .doc, then stored in a paper
 * and saved to a file, which does the filling. The results are read with TextDocument or, where
 * the page matters, from a PDF made of the filled file.
 */
#include "plugin_fixture.h"

#include "engagement/file_plugins/word2003_plugin.h"
#include "platform/office/text_document.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>

namespace quenley::test {
namespace {

// The field goes into the first row and "Old report" into each further one, so rows = 3 gives two
// of those. The closing "-" paragraph keeps neighbouring tables apart, since Word joins tables
// that have nothing between them.
QString reportTable(const QString& fieldCode, int rows = 2)
{
    QString rowsXml = QString("<w:tr><w:tc>%1</w:tc></w:tr>").arg(wordParagraph(wordField(fieldCode)));
    for (int row = 1; row < rows; ++row)
        rowsXml += QString("<w:tr><w:tc>%1</w:tc></w:tr>").arg(wordParagraph(wordRun("Old report")));
    return "<w:tbl><w:tblGrid><w:gridCol w:w=\"5000\"/></w:tblGrid>" + rowsXml + "</w:tbl>" +
           wordParagraph(wordRun("-"));
}

/// A .doc with a report table for "Memo", one of three rows, and one naming another command.
QByteArray sampleDoc()
{
    // The tests rely on this order: index 0 is the table to be filled, 1 has a row too many, 2
    // asks for TEXT instead of RTF.
    const QString body = reportTable("DOCVARIABLE \"Test.Reports.RTF('Memo')\"") +
                         reportTable("DOCVARIABLE \"Test.Reports.RTF('Memo')\"", 3) +
                         reportTable("DOCVARIABLE Test.Reports.TEXT('Memo')");
    return OfficeDocument::convert(wordPackage(body, wordParagraph(wordRun("Engagement")), "<x xmlns=\"urn:x\"/>"),
                                   OfficeFormat::Docx, OfficeFormat::Doc);
}

class Word2003Plugin : public PluginFixture
{
protected:
    // Gives the second row of each table in document order. text() counts rows from 1, and row 1
    // holds the field.
    QStringList secondRows(const QString& path)
    {
        QStringList rows;
        for (const TextTable& table : TextDocument(readFile(path), OfficeFormat::Doc).tables())
            rows << table.text(2, 1).trimmed();
        return rows;
    }
};

TEST_F(Word2003Plugin, FindsTheReportInAFieldCodeWithTheKeywordAndTheSwitch)
{
    // Surrounding quotes and extra spaces are dropped from the result. The third code lacks the
    // switch and the fourth the keyword, and each gives an empty string. The raw strings need the
    // delimiter c because the second code contains a bracket followed by a quote, which would end
    // a plain one.
    const std::pair<QString, QString> cases[] = {
        {R"c(DOCVARIABLE Audit.Documents.File(7).RTF('Memo') \* MERGEFORMAT)c", "Audit.Documents.File(7).RTF('Memo')"},
        {R"c( DOCVARIABLE  "Audit.Risks.RTF('Register')" \* MERGEFORMAT )c", "Audit.Risks.RTF('Register')"},
        {R"c(DOCVARIABLE Audit.Risks.RTF('Register'))c", ""},
        {R"c(DOCPROPERTY Partner \* MERGEFORMAT)c", ""},
    };
    for (const auto& [code, objectStr] : cases)
        EXPECT_EQ(TAuditDataItemFileWord2003::DocVariableObjectStr(code), objectStr) << code.toStdString();
}

TEST_F(Word2003Plugin, FillingTwiceLeavesOneReportInTheTableAndTheClipboardAsItWas)
{
    // Set before the first filling, so that the comparison at the end covers both.
    QGuiApplication::clipboard()->setText("the user's own text");
    SamplePaper& memo = paper(sampleDoc(), "Memo.doc");
    const QString once = folder.filePath("once.doc");
    memo.SaveToFile(once);
    // Makes the filled file the paper's document, so that the second filling starts from a table
    // that already holds a report.
    memo.store(readFile(once));
    const QString twice = folder.filePath("twice.doc");
    memo.SaveToFile(twice);

    const QStringList rows = secondRows(twice);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], "Findings: none");
    EXPECT_EQ(rows[1], "Old report") << "a table of three rows is no report table";
    EXPECT_EQ(rows[2], "Old report") << "only RTF is acted on";
    const TextDocument filled(readFile(twice), OfficeFormat::Doc);
    // Still two rows after two fillings: the report replaces the second row's content and adds no
    // row.
    EXPECT_EQ(filled.tables().at(0).rowCount(), 2);
    EXPECT_EQ(filled.property("Customer.Name").toString(), "Acme Ltd");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own text");
}

TEST_F(Word2003Plugin, ACompletedPaperGetsItsPropertiesButNoNewReport)
{
    SamplePaper& memo = paper(sampleDoc(), "Memo.doc");
    memo.DoComplete(true, QDateTime::currentDateTime());
    memo.SaveToFile(folder.filePath("completed.doc"));
    // value(0) gives an empty string if no table is found, so the comparison fails without reading
    // past the end. The report stays old while the creator's name, a completion field, is still
    // written as a property.
    EXPECT_EQ(secondRows(folder.filePath("completed.doc")).value(0), "Old report");
    EXPECT_EQ(TextDocument(readFile(folder.filePath("completed.doc")), OfficeFormat::Doc)
                  .property("Document.CreatorName")
                  .toString(),
              "Ann Auditor");
}

TEST_F(Word2003Plugin, FillsTheReportTablesOfTheFirstSectionsStoriesAndLeavesLaterSectionsAlone)
{
    // A report table in the main text and in each header and footer of the first section, and one in the second
    // section's header.
    const QString field = "Test.Reports.RTF('Memo')";
    // %2 is the name of the story, put in front of its table so that the page text tells which
    // table was filled; %1 is the report command.
    const QString table =
        QString("<text:p>%2</text:p><table:table><table:table-column/><table:table-row><table:table-cell><text:p>"
                "<text:user-field-get text:name=\"%1\">old</text:user-field-get></text:p>"
                "</table:table-cell></table:table-row><table:table-row><table:table-cell>"
                "<text:p>Old report</text:p></table:table-cell></table:table-row></table:table>");
    QMap<QString, QString> stories;
    for (const QString name : {"header", "firstHeader", "evenHeader", "footer", "firstFooter", "evenFooter", "header2"})
        stories[name] = table.arg(field, name);
    // A user field has to be declared before it can be read, so the body starts with the
    // declaration. The two "Break" paragraphs put "two" and "three" on pages of their own, which
    // gives the first section an even page and a second odd one.
    stories["body"] = QString(R"(<text:user-field-decls><text:user-field-decl office:value-type="string" )"
                              R"(office:string-value="" text:name="%1"/></text:user-field-decls>)")
                          .arg(field) +
                      table.arg(field, "body") + R"(<text:p text:style-name="Break">two</text:p>)" +
                      R"(<text:p text:style-name="Break">three</text:p>)";
    stories["body2"] = "<text:p>four</text:p>";
    // Built as ODT, where each header and footer can be given separately, and then converted to
    // the .doc under test.
    SamplePaper& memo =
        paper(OfficeDocument::convert(odtSectionsPackage(stories), OfficeFormat::Odt, OfficeFormat::Doc), "Memo.doc");
    const QString filled = folder.filePath("filled.doc");
    memo.SaveToFile(filled);

    // Page by page, as a reader of the printed document sees it: the first, an even and an odd page of the first
    // section, then the second section.
    const QString pdf = folder.filePath("filled.pdf");
    replaceFile(pdf, OfficeDocument::convert(readFile(filled), OfficeFormat::Doc, OfficeFormat::Pdf));
    // Extracts a single page by giving the same number as first and last; the final "-" sends the
    // text to standard output. simplified() turns line breaks into single spaces, so a story's
    // name and its report read as "firstHeader Findings: none".
    const auto page = [&](int number) {
        QProcess reader;
        reader.start("pdftotext", {"-f", QString::number(number), "-l", QString::number(number), pdf, "-"});
        reader.waitForFinished();
        return QString::fromUtf8(reader.readAllStandardOutput()).simplified().toStdString();
    };
    using testing::AllOf;
    using testing::HasSubstr;
    using testing::Not;
    // The first page has its own header and footer, and the main text is checked here too. "Old
    // report" must be gone from all of them.
    EXPECT_THAT(page(1), AllOf(HasSubstr("firstHeader Findings: none"), HasSubstr("body Findings: none"),
                               HasSubstr("firstFooter Findings: none"), Not(HasSubstr("Old report"))));
    EXPECT_THAT(page(2), AllOf(HasSubstr("evenHeader Findings: none"), HasSubstr("evenFooter Findings: none")));
    EXPECT_THAT(page(3), AllOf(HasSubstr("header Findings: none"), HasSubstr("footer Findings: none")));
    // Page 4 belongs to the second section, whose header has the same kind of table and must keep
    // its old text.
    EXPECT_THAT(page(4), AllOf(HasSubstr("header2 Old report"), HasSubstr("four")));
}

} // namespace
} // namespace quenley::test
