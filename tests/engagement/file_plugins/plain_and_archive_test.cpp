/*
 * Drives the file plugins through sample papers: first by viewing, editing and loading plain files
 * and PDFs, then by writing documents into an archive folder. What a paper is like goes into
 * nextPaper before paper() is called, because a SamplePaper copies those settings when it is
 * constructed. Messages and dialogs are announced to services.ui before the call that raises them,
 * and verify() follows that call. Outcomes are read from the paper's saves, backups and stored
 * bytes, from the addresses given to the desktop, and from the archive's folder and list of files.
 */
#include "plugin_fixture.h"

#include "core/settings/temp_folder.h"
#include "platform/office/office_document.h"
#include "platform/system/desktop.h"
#include "platform/xml/xml.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"
#include "ui/settings/vel_properties.h"
#include "ui/viewers/pdf_form.h"
#include "util/procs/compression.h"

#include <QDir>

namespace quenley::test {
namespace {

class PlainPlugins : public PluginFixture
{
protected:
    // nextPaper is a global, so this holds for each paper that a test makes, until ~PluginFixture
    // resets it.
    PlainPlugins() { nextPaper.Template = false; }
    // Lists plain files only, not subfolders. Anything left in the folder makes a comparison with
    // the empty list fail.
    static QStringList temporaryFiles() { return QDir(GetTempFolder()).entryList(QDir::Files); }
};

// One paper is edited twice, and the totals at the end cover both rounds: one save, two backups,
// two files opened. The content is "first" throughout, so both backups read the same.
TEST_F(PlainPlugins, AnOtherFileEditedOutsideIsStoredOnlyOnYesAndBackedUpEitherWay)
{
    VelProperties->ViewerSettings.UseInternalViewers = false;
    AppProperties().FileProperties.CreateBackupFile = true;
    SamplePaper& notes = paper("first", "notes.txt");
    // Has to be in place before EditFile, so that each address handed to the desktop is collected
    // in opened.
    DesktopInterceptor desktop;
    for (const QString answer : {"No", "Yes"}) {
        services.ui.expectMessage("Please answer AFTER closing the file.", answer);
        notes.Plugin().EditFile();
        // Checked within the loop, so that a message that did not appear is reported for the
        // answer it belongs to.
        services.ui.verify();
    }
    EXPECT_EQ(notes.saves, 1);
    EXPECT_EQ(notes.backups, (QList<QByteArray>{"first", "first"}));
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_TRUE(QFileInfo(desktop.opened[0].toLocalFile()).fileName().startsWith("brt"));
    EXPECT_EQ(temporaryFiles(), QStringList());

    // The paper made above holds its own copy of the setup, so the new Acl needs a new call of
    // paper(). That call unloads the engagement, and notes is not used after it.
    nextPaper.Acl = TAuditDataACL{aalRead, true};
    SamplePaper& reading = paper("first", "notes.txt");
    // No answer is passed here: with read access the user gets a plain notice instead of the
    // question whether to store.
    services.ui.expectMessage("Click OK after closing file.");
    reading.Plugin().EditFile();
    services.ui.verify();
}

TEST_F(PlainPlugins, APdfIsShownFromItsStoredContentAndLoadingStoresAFileUnlessTheMethodologyForbidsIt)
{
    VelProperties->ViewerSettings.UseInternalViewers = false;
    SamplePaper& scan = paper("%PDF-1.4 scan", "scan.pdf");
    DesktopInterceptor desktop;
    services.ui.expectMessage("Click OK after closing file.");
    scan.Plugin().DoView();
    services.ui.verify();
    ASSERT_EQ(desktop.opened.size(), 1);
    // The copy has a fixed name and does not take "scan.pdf" from the paper.
    EXPECT_EQ(QFileInfo(desktop.opened[0].toLocalFile()).fileName(), "wp.pdf");

    // The paper passes the call on to its plugin, and the single save shows that loading goes on
    // to SaveContent without a further step.
    scan.LoadFromFile(write("new.pdf", "%PDF-1.4 new"));
    EXPECT_EQ(scan.document(), "%PDF-1.4 new");
    EXPECT_EQ(scan.saves, 1);

    nextPaper.FileReadOnly = true;
    SamplePaper& fixed = paper("%PDF-1.4 scan", "scan.pdf");
    // Takes the file that write() put into the fixture's folder above.
    fixed.LoadFromFile(folder.filePath("new.pdf"));
    EXPECT_EQ(fixed.saves, 0);
    EXPECT_EQ(fixed.document(), "%PDF-1.4 scan");
    // document() unpacks the paper's stored bytes, while Data() is what the plugin holds,
    // compressed in the same way. With FileReadOnly set the two differ after loading, so both are
    // compared.
    EXPECT_EQ(DecompressStream(fixed.Plugin().Data().value()), "%PDF-1.4 new")
        << "the content in memory is replaced all the same";
}

TEST_F(PlainPlugins, APdfIsShownInTheProgramsViewerWhetherViewedOrEditedAndNeverChanged)
{
    // Converted from a one-paragraph DOCX, because the viewer needs a real PDF; the test above
    // gets by with a bare "%PDF-1.4" text.
    const QByteArray pdf =
        OfficeDocument::convert(wordPackage(wordParagraph(wordRun("Bank confirmation")), {}, "<x xmlns=\"urn:x\"/>"),
                                OfficeFormat::Docx, OfficeFormat::Pdf);
    SamplePaper& scan = paper(pdf, "scan.pdf");
    // Pointers to the two methods let one set of expectations cover viewing and editing.
    for (const auto open : {&TAuditDataItemFilePlugin::DoView, &TAuditDataItemFilePlugin::EditFile}) {
        // The handler runs while the viewer is open and closes it, so that the call below can
        // return.
        services.ui.expectDialog<TVelViewerPDFForm>([&](QWidget& viewer) { services.ui.trigger(viewer, "acClose"); });
        (scan.Plugin().*open)();
        services.ui.verify();
    }
    EXPECT_EQ(scan.document(), pdf);
    EXPECT_EQ(scan.saves, 0);
}

// Adds an archive in a temporary folder and reduces what the plugin reports to one comparable
// string.
class EngagementFile : public PluginFixture
{
protected:
    /// The files below the archive's folder, relative to it.
    QStringList written() const { return filesBelow(archive.folder.path()); }

    QString attributes(TAuditDataItemFilePlugin& plugin) { return attributes(plugin, archive); }
    // Gives link and PDF name joined by a bar, such as "Item_7.docx|Item_7.pdf", or "Item_7.doc|"
    // when there is no PDF. The node is new for each call, so no attribute is carried over from an
    // earlier one. The archive is a parameter so that a test can use a second, empty one.
    static QString attributes(TAuditDataItemFilePlugin& plugin, SampleArchive& into)
    {
        const xml::Document document;
        xml::Element node = document.ensureRoot("Item");
        plugin.SaveArchiveReport(into, &node);
        return node.attribute("Link") + '|' + node.attribute("PDF");
    }

    SampleArchive archive;
};

TEST_F(EngagementFile, AFileGoesUnderItsIDWithTheExtensionOfItsNameMadeSafeAndTheLinkMatches)
{
    nextPaper.Template = false;
    struct Case
    {
        QString FileName;
        QString Written;
    };
    // The extension starts at the last dot and keeps its case. In the second name that leaves
    // ".\evil", whose backslash becomes an underscore, giving "._evil". A name without a dot gets
    // ".txt".
    for (const Case& test : {Case{"scan.PDF", ".PDF"}, Case{"memo.x\\..\\..\\evil", "._evil"}, Case{"notes", ".txt"}}) {
        // The archive is shared by the rounds and its list only grows, so it is emptied to compare
        // one entry.
        archive.files.clear();
        SamplePaper& file = paper("content", test.FileName);
        const QString name = "Item_" + QString::number(file.ID()) + test.Written;
        EXPECT_EQ(attributes(file.Plugin()), name + '|') << test.FileName.toStdString();
        EXPECT_EQ(readFile(archive.folder.filePath("items/files/" + name)), "content");
        // The registered path starts at "files/", one level below the "items" folder seen on disk.
        // The type is the extension without its dot, hence mid(1).
        EXPECT_EQ(archive.files,
                  QStringList{"D-" + QString::number(file.ID()) + "|File|files/" + name + '|' + test.Written.mid(1)});
    }
}

TEST_F(EngagementFile, AWordDocumentGetsItsFilledPdfBesideItAndAWord2003DocumentNone)
{
    archive.pdf = true;
    // The template asks for a report whose script fails and for one that does not exist, so
    // filling it has to raise this message; the PDF is written nevertheless.
    services.ui.expectMessage("could not be filled");
    SamplePaper& memo = paper(templateDocument(), "Memo.docx");
    // Also used for the second paper below, which is again A2 and has the same ID.
    const QString id = QString::number(memo.ID());
    EXPECT_EQ(attributes(memo.Plugin()), "Item_" + id + ".docx|Item_" + id + ".pdf");
    services.ui.verify();
    EXPECT_EQ(written(), QStringList({"items/files/Item_" + id + ".docx", "items/files/Item_" + id + ".pdf"}));
    // The stored document says "stale" at this place, so finding the client's name proves that the
    // PDF was made after filling.
    EXPECT_THAT(pdfText(readFile(archive.folder.filePath("items/files/Item_" + id + ".pdf"))).toStdString(),
                testing::HasSubstr("Client: Acme Ltd"));
    EXPECT_EQ(archive.files.size(), 1) << "the copy is not listed";

    nextPaper.Template = false;
    SamplePaper& old =
        paper(OfficeDocument::convert(templateDocument(), OfficeFormat::Docx, OfficeFormat::Doc), "Old.doc");
    // A new archive, so that its folder holds the files of the second paper alone. It asks for
    // PDFs too, which shows that the missing one is due to the document's kind.
    SampleArchive other;
    other.pdf = true;
    EXPECT_EQ(attributes(old.Plugin(), other), "Item_" + id + ".doc|");
    EXPECT_EQ(QDir(other.folder.filePath("items/files")).entryList(QDir::Files), QStringList{"Item_" + id + ".doc"});
}

// A template without content controls takes its merge data in the package alone: the office neither opens nor saves
// it, and its words and its PDF are those of the stored document.
TEST_F(EngagementFile, AWordTemplateWithoutControlsIsFilledInItsPackage)
{
    archive.pdf = true;
    const QByteArray plain = wordPackage(wordParagraph(wordRun("Stock counted on 31 December")),
                                         wordParagraph(wordRun("Harlow")), "<Letter/>");
    SamplePaper& memo = paper(plain, "Memo.docx");
    const QString id = QString::number(memo.ID());
    EXPECT_EQ(attributes(memo.Plugin()), "Item_" + id + ".docx|Item_" + id + ".pdf");
    const QByteArray written = readFile(archive.folder.filePath("items/files/Item_" + id + ".docx"));
    EXPECT_EQ(xpathOf(written, "word/document.xml", "string(//w:body)"), "Stock counted on 31 December");
    // The pattern is anchored and wants digits right after "item", which leaves out names such as
    // "customXml/itemProps1.xml".
    const QStringList custom = partsOf(written).filter(QRegularExpression("^customXml/item\\d+\\.xml$"));
    // Searches all the custom parts, because the test does not rely on which number the merge data
    // get.
    const auto holds = [&](const QString& text) {
        return std::ranges::any_of(
            custom, [&](const QString& part) { return packagePart(written, part).contains(text.toUtf8()); });
    };
    EXPECT_TRUE(holds("Acme Ltd")) << "the merge data";
    EXPECT_TRUE(holds("<Letter")) << "the document's own part";
    EXPECT_THAT(pdfText(readFile(archive.folder.filePath("items/files/Item_" + id + ".pdf"))).toStdString(),
                testing::HasSubstr("Stock counted on 31 December"));
}

TEST_F(EngagementFile, AWorkbooksPdfIsListedAsASecondFileOfItsEntry)
{
    archive.pdf = true;
    SamplePaper& ledger = paper(sampleLedger(), "Ledger.xlsm");
    const QString id = QString::number(ledger.ID());
    EXPECT_EQ(attributes(ledger.Plugin()), "Item_" + id + ".xlsm|Item_" + id + ".pdf");
    // Unlike the copy of a Word document, the workbook's PDF is registered with AddFile, under the
    // same "D-" ID as the workbook and after it.
    EXPECT_EQ(archive.files, QStringList({"D-" + id + "|File|files/Item_" + id + ".xlsm|xlsm",
                                          "D-" + id + "|File|files/Item_" + id + ".pdf|pdf"}));
    EXPECT_EQ(packagePart(readFile(archive.folder.filePath("items/files/Item_" + id + ".xlsm")), "xl/vbaProject.bin"),
              sampleMacros());
}

} // namespace
} // namespace quenley::test
