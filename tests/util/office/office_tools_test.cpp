/*
 * Checks reading and changing Office files both through an open Workbook and directly in the
 * stored package. Custom XML parts are found by namespace and workbook cells by defined name.
 * After a write the result is usually loaded again through another class, so that a value has to
 * survive in the saved bytes and not just in memory.
 */
#include "platform/office/conversion.h"
#include "platform/office/package/office_package.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "util/office/office_procs.h"
#include "util/office/open_xml_tools.h"

namespace quenley::test {
namespace {

using enum OfficeFormat;

const QString kTickmarks = "urn:quenley:tickmarks";

QString tickmarks(const QString& symbol)
{
    // The quotes around the symbol matter to the tests, which search for the letter together with
    // its quotes and so cannot match a B elsewhere.
    return QString("<Tickmarks xmlns='%1'><Tickmark symbol=\"%2\"/></Tickmarks>").arg(kTickmarks, symbol);
}

TEST(OfficeProcs, TheVersionIsKnownAndAPartOfANamespaceIsReplacedAsAWhole)
{
    EXPECT_GE(OfficeAppVersion(), 7);

    Workbook book;
    EXPECT_FALSE(FindCustomXMLPart(book, kTickmarks));
    ReplaceCustomXMLPart(book, tickmarks("A"), kTickmarks);
    ReplaceCustomXMLPart(book, tickmarks("B"), kTickmarks);
    // With an empty namespace there is nothing to match, so each call adds a part; the same call
    // with a namespace replaces. Hence one part of ours and two loose ones below.
    ReplaceCustomXMLPart(book, "<Loose/>", "");
    ReplaceCustomXMLPart(book, "<Loose/>", "");
    EXPECT_THAT(FindCustomXMLPart(book, kTickmarks).value_or("").toStdString(), testing::HasSubstr("\"B\""));

    const QByteArray saved = book.save();
    int ours = 0;
    int loose = 0;
    // Part numbers are not assumed. Eight places leave room for more than the three parts
    // expected, so a surplus one would be counted.
    for (int number = 1; number <= 8; ++number) {
        const QByteArray part = packagePart(saved, QString("customXml/item%1.xml").arg(number));
        ours += part.contains(kTickmarks.toUtf8());
        loose += part.contains("<Loose/>");
    }
    EXPECT_EQ(ours, 1);
    EXPECT_EQ(loose, 2);
    EXPECT_THAT(Workbook(saved).customXmlPart(kTickmarks).value_or("").toStdString(), testing::HasSubstr("\"B\""));
}

TEST(OpenXmlTools, APartOfAClosedDocumentIsReplacedAndItsControlsShowItWhenOpened)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("letter.docx");
    replaceFile(path, sampleLetter());
    EXPECT_THAT(TWordXMLPartTools::ReadXmlPart(path, kSampleNamespace).toStdString(), testing::HasSubstr("Acme"));
    // A namespace the document lacks reads as empty text, not as an error.
    EXPECT_EQ(TWordXMLPartTools::ReadXmlPart(path, kTickmarks), "");

    TWordXMLPartTools::WriteXmlPart(
        path,
        QString("<Letter xmlns='%1'><Client>Бета</Client><Conclusion>Clean</Conclusion></Letter>")
            .arg(kSampleNamespace),
        kSampleNamespace);
    // The letter has no part of this namespace yet, so the write must add one.
    TWordXMLPartTools::WriteXmlPart(path, tickmarks("✓"), kTickmarks);
    EXPECT_THAT(TWordXMLPartTools::ReadXmlPart(path, kTickmarks).toStdString(), testing::HasSubstr("✓"));
    // The write leaves the body of the document byte for byte as it was; the new client's name
    // appears when TextDocument opens the file and fills the controls from the part.
    EXPECT_EQ(packagePart(readFile(path), "word/document.xml"), packagePart(sampleLetter(), "word/document.xml"));
    EXPECT_TRUE(TextDocument(readFile(path)).text().startsWith("Clean\nDear Бета, we report."));
}

TEST(OpenXmlTools, NamedCellsOfAClosedWorkbookAreReadAndWritten)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("ledger.xlsx");
    replaceFile(path, convertDocument(sampleLedger(), Xlsm, Xlsx));
    TXLSXDocument document;
    document.Open(path);
    EXPECT_EQ(document.DefinedNames(), QStringList({"Client", "Double"}));
    // Names are found whatever their case, here and in SetValue.
    EXPECT_EQ(document.GetValue("CLIENT"), "Nobody");
    EXPECT_EQ(document.GetValue("Double"), "14");

    document.SetValue("client", "Beta & Co");
    // This name refers to a formula. Writing 99 does not replace it: the reopened copy still holds
    // =B5*2.
    document.SetValue("Double", "99");
    EXPECT_THAT([&] { document.GetValue("Missing"); }, testing::ThrowsMessage<Error>(testing::HasSubstr("Missing")));
    const QString copy = folder.filePath("copy.xlsx");
    document.Save(copy);

    TXLSXDocument again;
    again.OpenBytes(readFile(copy));
    EXPECT_EQ(again.GetValue("Client"), "Beta & Co");
    const Workbook opened(readFile(copy));
    EXPECT_EQ(opened.namedRange("Client")->value(), "Beta & Co");
    EXPECT_EQ(opened.namedRange("Double")->formula(), "=B5*2");
}

// Another program's workbook whose rows stand out of order, one of them without its number: a named cell takes its new
// value where it is read, not in a second row of the same number.
TEST(OpenXmlTools, ANamedCellOfASheetWhoseRowsAreOutOfOrderTakesItsNewValue)
{
    OfficePackage package(sampleLedger());
    const QString name = "xl/worksheets/sheet1.xml";
    QString sheet = QString::fromUtf8(package.part(name));
    // Without this check a changed sample would make the replacement below do nothing, and the
    // test would pass without testing a row that lacks its number.
    ASSERT_TRUE(sheet.contains("<row r=\"4\""));
    package.setXmlPart(name, xml::Document::fromBytes(sheet.replace("<row r=\"4\"", "<row").toUtf8()));
    TXLSXDocument document;
    document.OpenBytes(package.toBytes());
    document.SetValue("Client", "Beta & Co");

    TXLSXDocument again;
    again.OpenBytes(document.Bytes());
    EXPECT_EQ(again.GetValue("Client"), "Beta & Co");
    // A count of 2 would mean that the value went into an added row while the old one stayed.
    EXPECT_EQ(QString::fromUtf8(OfficePackage(document.Bytes()).part(name)).count("<row r=\"1\""), 1);
}

} // namespace
} // namespace quenley::test
