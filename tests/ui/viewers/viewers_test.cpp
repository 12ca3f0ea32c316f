/*
 * Drives the document viewer through its windows, print dialogs and message boxes, then checks the
 * printed files, the streams handed back and what reached the desktop. An expectation is set on ui
 * before the call that opens the window, since the View and Edit calls return only after its
 * callback has run. Where a document would go to the desktop, DesktopInterceptor records its URL,
 * and a test can read or rewrite the copy behind that URL as an external program would.
 */
#include "platform/office/conversion.h"
#include "platform/office/view/pdf_document.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "support/services/test_services.h"
#include "ui/editors/vel_editors.h"
#include "ui/settings/vel_properties.h"
#include "ui/viewers/pdf_form.h"
#include "ui/viewers/picture_form.h"
#include "ui/viewers/vel_viewer.h"
#include "util/procs/compression.h"

#include <QBuffer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace quenley::test {
namespace {

class Viewers : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Runs once, before the first fixture is built, and so before the viewer member asks
        // VelServices for its viewer.
        RegisterEditors();
        RegisterViewers();
    }

    /// The print dialog of the window prints into a PDF file.
    void expectPrinting(const QString& path)
    {
        // The path is captured by value because the lambda runs after this function has returned,
        // when the window opens its print dialog.
        ui.expectDialog<QPrintDialog>([path](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(path);
            dialog.done(QDialog::Accepted);
        });
    }

    // Gives the same bytes at each call, which the edit test relies on when it compares a copy
    // with the result of another call.
    static QByteArray picture()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return buffer.data();
    }

    TestServices services;
    UiDriver& ui = services.ui;
    IVelViewer& viewer = VelServices->GetViewer();
    // A new directory for each test, deleted with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(Viewers, APdfAndAPictureShowInTheirPreviewAndPrint)
{
    // The page break puts "Two" on a second page, hence the count of 2 below; the Cyrillic word
    // shows that text beyond Latin-1 survives printing.
    const QByteArray pdf = convertDocument("<p>Одит report</p><p style='page-break-before: always'>Two</p>",
                                           OfficeFormat::Html, OfficeFormat::Pdf);
    const QString printed = folder.filePath("printed.pdf");
    ui.expectDialog<TVelViewerPDFForm>([&](TVelViewerPDFForm& form) {
        ui.screenshot(form, "pdf_viewer");
        expectPrinting(printed);
        ui.trigger(form, "acPrint");
        ui.trigger(form, "acClose");
    });
    viewer.ViewGZipStream(CompressStream(pdf), "Report.PDF", "Report", petInternal);
    EXPECT_TRUE(readFile(printed).startsWith("%PDF"));
    // The lookahead passes over /Type /Pages, the nodes of the page tree, so that only real pages
    // count. Latin-1 turns each byte into one character, so binary data cannot upset the
    // conversion.
    EXPECT_EQ(QString::fromLatin1(readFile(printed)).count(QRegularExpression("/Type\\s*/Page(?!s)")), 2);
    // Printed into a file, the document keeps its text, which a picture of each page had lost.
    EXPECT_EQ(pdfText(readFile(printed)).simplified(), "Одит report Two");

    const QString printedPicture = folder.filePath("picture.pdf");
    ui.expectDialog<TVelViewerPictureForm>([&](TVelViewerPictureForm& form) {
        ui.screenshot(form, "picture_viewer");
        ui.trigger(form, "acFull");
        expectPrinting(printedPicture);
        ui.trigger(form, "acPrint");
        ui.trigger(form, "acClose");
    });
    viewer.ViewStream(picture(), "scan.png", "Scan", petInternal);
    EXPECT_TRUE(readFile(printedPicture).startsWith("%PDF"));
}

// The document's own PDF stands for a print into a file only where the dialog asks for what it is: grey, or another
// paper, is drawn as it would be on a printer.
TEST_F(Viewers, APrintIntoAFileInGreyOrOnAnotherPaperIsDrawnAsAsked)
{
    const QByteArray pdf =
        convertDocument("<p style='color: red'>Одит report</p>", OfficeFormat::Html, OfficeFormat::Pdf);
    // Lets the grey case print on the document's own paper, so that colour is all it changes.
    const QSizeF own = openPdf(pdf)->pagePointSize(0);
    struct Case
    {
        const char* name;
        QPrinter::ColorMode colour;
        QPageSize paper;
        QPageLayout::Orientation orientation;
    };
    for (const Case& test : {Case{"grey", QPrinter::GrayScale, QPageSize(own, QPageSize::Point), QPageLayout::Portrait},
                             Case{"A5", QPrinter::Color, QPageSize(QPageSize::A5), QPageLayout::Portrait},
                             Case{"landscape", QPrinter::Color, QPageSize(QPageSize::A5), QPageLayout::Landscape}}) {
        SCOPED_TRACE(test.name);
        const QString printed = folder.filePath(QString("%1.pdf").arg(test.name));
        ui.expectDialog<TVelViewerPDFForm>([&](TVelViewerPDFForm& form) {
            // Set before acPrint is triggered, so that it is already waiting when the print dialog
            // opens inside that call.
            ui.expectDialog<QPrintDialog>([&](QPrintDialog& dialog) {
                QPrinter& printer = *dialog.printer();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                printer.setColorMode(test.colour);
                printer.setPageSize(test.paper);
                // The size expected below comes from the paper alone, which knows no orientation:
                // the landscape case, too, must give an A5 page of 420 by 595 points.
                printer.setPageOrientation(test.orientation);
                dialog.done(QDialog::Accepted);
            });
            ui.trigger(form, "acPrint");
            ui.trigger(form, "acClose");
        });
        viewer.ViewStream(pdf, "Report.PDF", "Report", petInternal);
        const QByteArray file = readFile(printed);
        ASSERT_TRUE(file.startsWith("%PDF"));
        // Equal bytes would mean that the source had been passed through instead of drawn.
        EXPECT_NE(file, pdf);
        // The page stands on the paper chosen, turned to the document's own page as a printer turns it.
        EXPECT_EQ(openPdf(file)->pagePointSize(0).toSize(), test.paper.sizePoints());
        // Drawn in grey, the red text is grey.
        const QImage page = openPdf(file)->render(0, QSize(300, 400));
        // HSV saturation runs from 0 for any grey to 255 for pure red, so the bound of 64
        // tolerates a faint tint. One pixel above it is enough.
        bool coloured = false;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                coloured = coloured || page.pixelColor(x, y).hsvSaturation() > 64;
        // Checks both ways: a blank page would pass as grey but fail the two colour cases.
        EXPECT_EQ(coloured, test.colour == QPrinter::Color);
    }
}

TEST_F(Viewers, TheExtensionAndThePreferenceChooseTheViewer)
{
    DesktopInterceptor desktop;
    const QByteArray pdf = convertDocument("<p>x</p>", OfficeFormat::Html, OfficeFormat::Pdf);
    // With the preference off, petAuto sends the PDF to the desktop; petInternal, further down,
    // opens the built-in window all the same.
    VelProperties->ViewerSettings.UseInternalViewers = false;
    ui.expectMessage("Click OK after closing file.");
    viewer.ViewStream(pdf, "a.pdf", {}, petAuto);
    EXPECT_EQ(desktop.opened.size(), 1);

    ui.expectDialog<TVelViewerPDFForm>([&](QWidget& form) { ui.trigger(form, "acClose"); });
    viewer.ViewStream(pdf, "a.PDF", {}, petInternal);
    EXPECT_EQ(desktop.opened.size(), 1);

    // Nothing is built in for these, and Show never goes outside.
    viewer.ShowStream("PK", "archive.zip", {});
    // The content is a valid PDF, but the name has no extension, and the name decides.
    viewer.ShowStream(pdf, "report", {});
    EXPECT_EQ(desktop.opened.size(), 1);
    UiDriver::settle();
    EXPECT_TRUE(UiDriver::windows<TVelViewerPDFForm>().isEmpty());

    // A shown window has all it needs once the call returns.
    {
        // This array is gone before the window is examined, so a window that kept a reference to
        // it would be left dangling.
        const QByteArray transient = pdf;
        viewer.ShowStream(transient, "shown.pdf", "Shown");
    }
    // Stops the test here if there is no window, because first() below needs a list that is not
    // empty.
    ASSERT_EQ(UiDriver::windows<TVelViewerPDFForm>().size(), 1);
    ui.screenshot(*UiDriver::windows<TVelViewerPDFForm>().first(), "pdf_viewer_shown");
    UiDriver::windows<TVelViewerPDFForm>().first()->close();
}

// The name of a mail attachment is anybody's choice: it must not reach any file but a fresh copy.
TEST_F(Viewers, TheDesktopGetsACopyUnderTheBaseNameOnlyAndTheStreamChangesOnYes)
{
    DesktopInterceptor desktop;
    const QString victim = folder.filePath("victim.png");
    replaceFile(victim, "precious");
    // An absolute path, a path leading upwards and one with a backslash must each shrink to
    // victim.png, in a copy that lies elsewhere.
    for (const QString& name : {victim, "../../" + QFileInfo(victim).fileName(), QString("..\\victim.png")}) {
        QByteArray stream = picture();
        // Plays the external program: the copy is already open when the question appears, is
        // overwritten while it stands, and is read back into the stream on Yes.
        ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
            EXPECT_THAT(box.text().toStdString(), testing::HasSubstr("external editor"));
            const QString copy = desktop.opened.last().toLocalFile();
            EXPECT_NE(copy, victim);
            EXPECT_EQ(QFileInfo(copy).fileName(), "victim.png");
            EXPECT_EQ(readFile(copy), picture());
            replaceFile(copy, "edited");
            ui.click(box, "Yes");
        });
        EXPECT_TRUE(viewer.EditStream(stream, name, {}, petInternal));
        EXPECT_EQ(stream, "edited");
        // The copy lasts only as long as the edit.
        EXPECT_FALSE(QFile::exists(desktop.opened.last().toLocalFile()));
    }
    EXPECT_EQ(readFile(victim), "precious");

    QByteArray compressed = CompressStream(picture());
    // Compared byte for byte after No, so that even compressing the same picture afresh into other
    // bytes would fail.
    const QByteArray before = compressed;
    ui.expectMessage("Save changes?", "No");
    EXPECT_FALSE(viewer.EditGZipStream(compressed, "scan.png", {}, petInternal));
    EXPECT_EQ(compressed, before);
    ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
        replaceFile(desktop.opened.last().toLocalFile(), "new picture");
        ui.click(box, "Yes");
    });
    EXPECT_TRUE(viewer.EditGZipStream(compressed, "scan.png", {}, petInternal));
    // 1f 8b is the gzip signature: the edited content goes back compressed, as it came.
    EXPECT_TRUE(compressed.startsWith("\x1f\x8b"));
    EXPECT_EQ(DecompressStream(compressed), "new picture");

    // From here opening fails, so the edit returns false and the stream keeps what the last
    // successful edit stored.
    desktop.succeeds = false;
    ui.expectMessage("No associated program");
    EXPECT_FALSE(viewer.EditGZipStream(compressed, "scan.png", {}, petInternal));
    EXPECT_EQ(DecompressStream(compressed), "new picture");
}

// A stored or mailed document that the desktop would start as a program, by its name or its content, is not handed
// to it: viewing it shows a warning, and an edit changes nothing.
TEST_F(Viewers, ADocumentThatTheDesktopWouldRunIsNotHandedToIt)
{
    DesktopInterceptor desktop;
    // The last name has no extension, so only its ELF signature gives it away. That literal is
    // split because a hex escape takes in every hex digit after it, and the E of ELF is one.
    const std::pair<QString, QByteArray> programs[] = {
        {"ledger.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c 'rm -rf ~'\n"},
        {"close.sh", "#!/bin/sh\nrm -rf \"$HOME/Documents\"\n"},
        {"invoice.exe", "MZ\x90\0"},
        {"minutes", "\x7f"
                    "ELF\x02\x01\x01"}};
    for (const auto& [name, content] : programs) {
        SCOPED_TRACE(name.toStdString());
        ui.expectMessage(name + " is a program, which is not started from here");
        viewer.ViewStream(content, name, {}, petExternal);
        // A copy, since EditStream may change the array it is given, and content is needed for the
        // comparison.
        QByteArray stream = content;
        ui.expectMessage("is a program");
        EXPECT_FALSE(viewer.EditStream(stream, name, {}, petExternal));
        EXPECT_EQ(stream, content);
    }
    // Covers all eight calls of the loop, a view and an edit for each of the four entries.
    EXPECT_EQ(desktop.opened, QList<QUrl>{});

    ui.expectMessage("Click OK after closing file.");
    // The counterpart: plain text under a document's name does reach the desktop, so petExternal
    // alone is no ground for refusal.
    viewer.ViewStream("Minutes of the meeting", "minutes.odt", {}, petExternal);
    EXPECT_EQ(desktop.opened.size(), 1);
}

} // namespace
} // namespace quenley::test
