/*
 * Checks TextDocument from the outside: a document is opened, often changed and saved, and the
 * result is read from the saved package by XPath, from the document opened again, or from the text
 * of a PDF. For content controls, tagged() finds one in an open document and controlIn() reads one
 * from a saved file. Tables are reached by story, and their rows and columns count from 1.
 */
#include "platform/office/text_document.h"

#include "platform/office/conversion.h"
#include "support/office/office_samples.h"

namespace quenley::test {

using enum OfficeFormat;

namespace {

// A paragraph, a table of one cell and another paragraph; the text of a control that holds it
// reads "FindingsHighEnd".
const QByteArray kReport = R"({\rtf1 Findings\par\trowd\cellx2000 High\cell\row\pard End\par})";

// Throws when the tag is missing, which ends the calling test as failed; of several matches the
// first in the list is returned, as a copy.
ContentControl tagged(const TextDocument& document, const QString& tag)
{
    const QList<ContentControl> controls = document.contentControls();
    const auto found = std::ranges::find(controls, tag, &ContentControl::tag);
    if (found == controls.end())
        throw Error("No control " + tag);
    return *found;
}

QString controlIn(const QByteArray& file, const QString& tag, const QString& path = "w:sdtContent",
                  const QString& part = "word/document.xml")
{
    // The path continues from the control found: "Client" with the default path gives
    // //w:sdt[w:sdtPr/w:tag/@w:val='Client']/w:sdtContent. The tag stands between single quotes
    // and so may not contain one.
    return queryPart(file, part, QString("//w:sdt[w:sdtPr/w:tag/@w:val='%1']/%2").arg(tag, path));
}

} // namespace

TEST(TextDocument, BoundControlsShowTheirPartAndFollowItsReplacement)
{
    TextDocument letter(sampleLetter());
    EXPECT_TRUE(letter.text().startsWith("Pending\nDear Acme, we report.\nClick here\nOne\nTwo\n"))
        << letter.text().toStdString();
    // Showing the bound values on opening must not count as a change.
    EXPECT_FALSE(letter.isModified());

    // The namespace picks the part: this call replaces the letter's own, while the next finds none
    // and adds a second one, item2.xml.
    letter.replaceCustomXmlPart(
        QString("<Letter xmlns='%1'><Client>Бета</Client><Note>Seen</Note></Letter>").arg(kSampleNamespace),
        kSampleNamespace);
    letter.replaceCustomXmlPart("<Other xmlns='urn:other'/>", "urn:other");
    const QByteArray saved = letter.save();

    EXPECT_EQ(controlIn(saved, "Client"), "Бета");
    EXPECT_EQ(controlIn(saved, "Client", "w:sdtContent", "word/header1.xml"), "Бета");
    // The control must name the id of the part that holds its data, or the binding would point
    // nowhere.
    EXPECT_EQ(controlIn(saved, "Client", "w:sdtPr/w:dataBinding/@w:storeItemID"),
              queryPart(saved, "customXml/itemProps1.xml", "/*/@*"));
    EXPECT_EQ(controlIn(saved, "Note"), "Seen");
    EXPECT_EQ(queryPart(saved, "word/document.xml", "count(//w:showingPlcHdr | //w:bookmarkStart | //w:placeholder)"),
              "0");
    EXPECT_EQ(queryPart(saved, "word/document.xml", "count(//w:sdt)"), "4");
    EXPECT_EQ(queryPart(saved, "word/document.xml", "//w:body/w:p[1]"), "Dear Бета, we report.");
    EXPECT_EQ(queryPart(saved, "word/_rels/document.xml.rels", "count(//*[contains(@Target, 'customXml')])"), "2");
    EXPECT_EQ(queryPart(saved, "customXml/item2.xml", "name(/*)"), "Other");
}

TEST(TextDocument, SavingTwiceChangesNothing)
{
    const QByteArray once = TextDocument(sampleLetter()).save();
    const QByteArray twice = TextDocument(once).save();
    for (const char* query : {"/*", "count(//w:p)", "count(//w:sdt)", "count(//w:showingPlcHdr)"})
        EXPECT_EQ(queryPart(twice, "word/document.xml", query), queryPart(once, "word/document.xml", query)) << query;
    // The comparison alone would pass if both saves lost the same paragraphs, so the number itself
    // is checked too.
    EXPECT_EQ(queryPart(twice, "word/document.xml", "count(//w:p)"), "8");
    EXPECT_EQ(controlIn(twice, "Report", "w:sdtPr/w:lock/@w:val"), "sdtContentLocked");
}

TEST(TextDocument, AControlTakesADocumentAgainAndAgainWithoutTouchingItsNeighbours)
{
    QByteArray file = sampleLetter();
    // The second round opens the file saved by the first, so content that was added instead of
    // replaced would read "FindingsHighEndFindingsHighEnd".
    for (int round = 0; round < 2; ++round) {
        TextDocument letter(file);
        const ContentControl report = tagged(letter, "Report");
        EXPECT_TRUE(report.isRichText && report.isLocked);
        EXPECT_FALSE(tagged(letter, "Client").isRichText);
        EXPECT_EQ(letter.pageOf(report), 1);
        // The lock on the control does not keep the program from filling it.
        letter.setContent(report, kReport, Rtf);
        file = letter.save();
        EXPECT_EQ(controlIn(file, "Report"), "FindingsHighEnd");
        EXPECT_EQ(controlIn(file, "Report", "w:sdtContent/w:tbl"), "High");
        EXPECT_EQ(controlIn(file, "Note"), "Click here");
    }
    TextDocument letter(file);
    letter.setText(tagged(letter, "Report"), "Nothing found");
    // The plain text takes the place of the table as well.
    EXPECT_EQ(controlIn(letter.save(), "Report"), "Nothing found");
}

TEST(TextDocument, PropertiesFieldsAndTextBoxesSurviveTheOldWordFormat)
{
    TextDocument letter(sampleLetter());
    letter.replaceByPropertyField(tagged(letter, "Client"), "Customer.Name");
    letter.replaceByTextBox(tagged(letter, "Conclusion"), "Document.Conclusion");

    TextDocument old(letter.save(Doc), Doc);
    EXPECT_EQ(old.propertyFieldText("Customer.Name"), "Acme");
    EXPECT_EQ(old.textBoxText("Document.Conclusion"), "Pending");
    old.setProperty("Customer.Name", "Beta");
    old.setProperty("Partner", "Ivanova");
    old.setProperty("Score", 2.5);
    // The properties are set first, as this brings their values into the fields in the text.
    old.updatePropertyFields();
    old.setTextBoxText("Document.Conclusion", "Agreed");

    const QByteArray saved = old.save();
    EXPECT_EQ(TextDocument(saved, Doc).property("Score"), 2.5);
    // The PDF gives the text as printed, which the stored property values alone do not tell.
    const std::string printed = pdfText(convertDocument(saved, Doc, Pdf)).toStdString();
    for (const char* expected : {"Agreed", "Dear Beta, we report.", "Signed Ivanova"})
        EXPECT_THAT(printed, testing::HasSubstr(expected));
}

TEST(TextDocument, AMarkedTableReceivesAReportInItsLastRow)
{
    TextDocument letter(convertDocument(sampleLetter(), Docx, Doc), Doc);
    // value() gives the empty table when the list has none, where an index would reach past its
    // end.
    TextTable table = letter.tables().value(0, TextTable({}));
    EXPECT_EQ(table.fieldNames(1, 1), QStringList{"Audit.RTF(x)"});
    table.replaceLastRow(R"({\rtf1 First})", Rtf);
    table.replaceLastRow(R"({\rtf1 Second})", Rtf);
    // Still 2 after two calls: the second replaced the row that the first had filled.
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.columnCount(), 1);
    EXPECT_EQ(table.text(2, 1).trimmed(), "Second");
}

TEST(TextDocument, TellsTheStoriesOfTheFirstSectionApart)
{
    // Each story holds a table that names it; the second section's header holds one too. The office reads a first
    // page of its own in two ways: as a story of the section (from Word 97-2003), or as a page style that the
    // section's follows (from the newer format).
    const QStringList names{"body",   "header",      "firstHeader", "evenHeader",
                            "footer", "firstFooter", "evenFooter",  "header2"};
    QMap<QString, QString> word;
    QMap<QString, QString> open;
    // Each name gets the same one-cell table that holds it, with a paragraph after, once as
    // WordprocessingML for the docx file and once as OpenDocument for the file converted to doc.
    for (const QString& name : names) {
        word[name] = QString(R"(<w:tbl><w:tblGrid><w:gridCol w:w="4000"/></w:tblGrid><w:tr><w:tc>%1</w:tc></w:tr>)"
                             "</w:tbl>%2")
                         .arg(wordParagraph(wordRun(name)), wordParagraph(wordRun("-")));
        open[name] = QString("<table:table><table:table-column/><table:table-row><table:table-cell>"
                             "<text:p>%1</text:p></table:table-cell></table:table-row></table:table><text:p>-</text:p>")
                         .arg(name);
    }
    // An empty name means that the story must give no table.
    const std::pair<TextStory, QString> expected[] = {{TextStory::MainText, "body"},
                                                      {TextStory::PrimaryHeader, "header"},
                                                      {TextStory::FirstPageHeader, "firstHeader"},
                                                      {TextStory::EvenPagesHeader, "evenHeader"},
                                                      {TextStory::PrimaryFooter, "footer"},
                                                      {TextStory::FirstPageFooter, "firstFooter"},
                                                      {TextStory::EvenPagesFooter, "evenFooter"},
                                                      {TextStory::TextFrames, ""},
                                                      {TextStory::Endnotes, ""}};
    const std::pair<const char*, QByteArray> files[] = {
        {"doc", OfficeDocument::convert(odtSectionsPackage(open), Odt, Doc)}, {"docx", wordSectionsPackage(word)}};
    for (const auto& [format, file] : files) {
        const TextDocument document(file, QString(format) == "doc" ? Doc : Docx);
        for (const auto& [story, name] : expected) {
            // The whole list is compared, so a table from a neighbouring story fails the check
            // just as a missing one does.
            QStringList found;
            for (const TextTable& table : document.tables(story))
                found << table.text(1, 1).trimmed();
            EXPECT_EQ(found, name.isEmpty() ? QStringList() : QStringList{name})
                << name.toStdString() << " in " << format;
        }
        QStringList all;
        for (const TextTable& table : document.tables())
            all << table.text(1, 1).trimmed();
        EXPECT_TRUE(all.contains("header2")) << "the second section's header is there, in no story";
    }

    // Where even pages and the first page show the primary header and footer, they have no stories of their own.
    const TextDocument plain(sampleLetter());
    EXPECT_EQ(plain.tables(TextStory::PrimaryHeader).size(), 0);
    EXPECT_EQ(plain.tables(TextStory::EvenPagesHeader).size(), 0);
    EXPECT_EQ(plain.tables(TextStory::FirstPageFooter).size(), 0);
    // The one table in the body is found, so the zeros above do not come from a letter that gives
    // no tables at all.
    EXPECT_EQ(plain.tables(TextStory::MainText).size(), 1);
}

} // namespace quenley::test
