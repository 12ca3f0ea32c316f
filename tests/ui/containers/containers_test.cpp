/*
 * Opens workbooks and text documents in their container windows and checks what reaches the
 * caller's save procedure. Where a window is expected, the test first hands expectDialog() a
 * script that plays the user, and then makes the Open call that shows the window. The open
 * procedure prepares the document before the user sees it, and the save procedure copies out what
 * the test compares once the call has returned. The fixture supplies the services, a temporary
 * folder for the files and helpers that wait until typed text has reached the document.
 */
#include "platform/office/conversion.h"
#include "platform/office/text_document.h"
#include "platform/office/view/office_editor.h"
#include "platform/office/workbook.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "support/office/office_samples.h"
#include "support/services/test_services.h"
#include "ui/containers/container_forms.h"
#include "ui/settings/vel_properties.h"

namespace quenley::test {
namespace {

using enum OfficeFormat;

class Containers : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so each test finds the containers registered.
    static void SetUpTestSuite() { RegisterOleContainers(); }

    // Returns the full path within the temporary folder, which is removed together with the
    // fixture.
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        replaceFile(path, content);
        return path;
    }

    /// Types into the container's document and waits until the office has it.
    template <class Document>
    void typeInto(QWidget& form, const QString& keys, const QString& text, std::function<bool(Document&)> arrived)
    {
        OfficeEditor& editor = UiDriver::find<OfficeEditor>(form, "oc");
        // Needed because press() and typeKeys() send their keys to the window's focus widget.
        editor.setFocus();
        if (!keys.isEmpty())
            ui.press(form, keys);
        ui.typeKeys(form, text);
        // Typed text reaches the document with a delay, so the condition is polled. A failed
        // assertion leaves only this helper, and the calling script goes on. A wrong Document type
        // throws from the cast.
        ASSERT_TRUE(ui.waitUntil([&] { return arrived(dynamic_cast<Document&>(editor.document())); }));
    }

    /// Goes to a cell through the box of its address, then types there.
    void typeIntoCell(QWidget& form, const QString& address, const QString& text)
    {
        auto& box = UiDriver::find<QLineEdit>(form, "cellAddress");
        box.setFocus();
        box.selectAll();
        ui.typeKeys(form, address);
        ui.press(form, "Return");
        // The address must be valid, as the result is used unchecked. "A10" gives row 10 and
        // column 1.
        const CellArea area = *CellArea::parse(address);
        // The carriage return commits the cell. The wait compares the value with the text as
        // typed, so this helper does not suit formulas: "=6*7" would be stored as 42 and never
        // match.
        typeInto<Workbook>(form, {}, text + "\r", [&](Workbook& book) {
            return book.activeSheet().cell(area.firstRow, area.firstColumn).value() == text;
        });
    }

    // Declared before ui, which refers to a member of it; members are initialised in the order of
    // declaration.
    TestServices services;
    UiDriver& ui = services.ui;
    IVelOleContainers& containers = VelServices->GetOleContainers();
    QTemporaryDir folder;
};

TEST_F(Containers, TheSaveProcedureSeesWhatTheOpenProcedureAndTheUserWrote)
{
    const QByteArray ledger = sampleLedger();
    const QString path = write("ledger.xlsm", ledger);
    QStringList seen;
    QByteArray saved;
    ui.expectDialog<TVelOleContainerExcel>([&](QWidget& form) {
        typeIntoCell(form, "A10", "Seen");
        ui.screenshot(form, "excel_container");
        ui.trigger(form, "acSave");
    });
    // The range is written as "client" and read as "Client", so getting "Acme" back also needs
    // names to be found whatever their case.
    const bool result = containers.OpenExcel(
        path, "Ledger",
        [&](Workbook& book) {
            seen << book.namedRange("Client")->value().toString() << book.sheet(1).cell(10, 1).value().toString();
            saved = book.save();
        },
        [](Workbook& book) { book.namedRange("client")->setValue("Acme"); }, false);
    EXPECT_TRUE(result);
    EXPECT_EQ(seen, QStringList({"Acme", "Seen"}));
    // Saving in the window goes to the save procedure alone; the file that was opened stays as it
    // was, byte for byte.
    EXPECT_EQ(readFile(path), ledger);

    // The macros and the map survive the edit.
    EXPECT_EQ(packagePart(saved, "xl/vbaProject.bin"), sampleMacros());
    EXPECT_EQ(packagePart(saved, "xl/xmlMaps.xml"), packagePart(sampleLedger(), "xl/xmlMaps.xml"));
    // Comparing the parts shows only that the map is still there. Importing through it shows that
    // it still leads to the cell named Client.
    Workbook reopened(saved, Xlsm);
    reopened.importXml(reopened.xmlMaps().value(0), "<Ledger><Client>Beta</Client></Ledger>");
    EXPECT_EQ(reopened.namedRange("Client")->value(), "Beta");
}

TEST_F(Containers, AWordDocumentKeepsItsPartAndBoundControlsThroughAnEdit)
{
    const QString path = write("letter.docx", sampleLetter());
    QByteArray saved;
    ui.expectDialog<TVelOleContainerWord>([&](QWidget& form) {
        typeInto<TextDocument>(form, "Ctrl+End", " Signed.",
                               [](TextDocument& document) { return document.text().contains("Signed."); });
        ui.screenshot(form, "word_container");
        // The answer has to be lined up before close(), which raises the question. Answering "Yes"
        // counts as saving, so OpenWord() returns true.
        ui.expectMessage("Save changes?", "Yes");
        form.close();
    });
    EXPECT_TRUE(containers.OpenWord(
        path, "Letter", [&](TextDocument& document) { saved = document.save(); }, {}, false));
    EXPECT_EQ(queryPart(saved, "word/document.xml", "count(//w:sdt)"), "4");
    EXPECT_EQ(queryPart(saved, "word/document.xml", "count(//w:dataBinding)"), "3");
    // The two fallbacks differ on purpose: a part absent from both documents compares "" with
    // "missing" and fails.
    EXPECT_EQ(TextDocument(saved).customXmlPart(kSampleNamespace).value_or(""),
              TextDocument(sampleLetter()).customXmlPart(kSampleNamespace).value_or("missing"));
}

// The loop opens the same file twice, first read-only and then editable, and neither pass may
// save. A last opening with acSave shows that the counter does work.
TEST_F(Containers, ReadOnlyAndCancelNeverCallTheSaveProcedure)
{
    const QString path = write("book.ods", convertDocument(sampleLedger(), Xlsm, Ods));
    int saves = 0;
    const auto countSaves = [&](Workbook&) { ++saves; };
    for (const bool readOnly : {true, false}) {
        ui.expectDialog<TVelOleContainerOpenOffice>([&](QWidget& form) {
            EXPECT_EQ(UiDriver::isEnabled(form, "acSave"), !readOnly);
            OfficeEditor& editor = UiDriver::find<OfficeEditor>(form, "oc");
            editor.setFocus();
            ui.typeKeys(form, "Changed\r");
            if (readOnly) {
                // A refused edit gives no sign to wait for, so the condition is never true and the
                // wait runs out its full limit before the document is checked.
                UiDriver::waitUntil([] { return false; }, 500);
                EXPECT_FALSE(editor.document().isModified());
                form.close();
                return;
            }
            ASSERT_TRUE(ui.waitUntil([&] { return editor.document().isModified(); }));
            ui.expectMessage("Save changes?", "Cancel");
            form.close();
            // "Cancel" keeps the window open with its changes, so closing again asks again; "No"
            // then closes without saving.
            EXPECT_TRUE(form.isVisible());
            ui.expectMessage("Save changes?", "No");
            form.close();
        });
        EXPECT_FALSE(containers.OpenODS(path, "Book", countSaves, {}, readOnly));
    }
    ui.expectDialog<TVelOleContainerOpenOffice>([&](QWidget& form) { ui.trigger(form, "acSave"); });
    // Nothing was changed this time, yet acSave still calls the save procedure and gives true. The
    // count of 1 comes from this opening alone.
    EXPECT_TRUE(containers.OpenODS(path, "Book", countSaves, {}, false));
    EXPECT_EQ(saves, 1);
}

// A lead schedule's template holds a sheet for each layout, each hiding its column of keys; the fill hides the other
// layout's sheet, which was the active one, and the office brings forward the sheet left, whose cursor stands in its
// hidden first column. The window opens on the first cell that shows, and what the user types lands there.
TEST_F(Containers, AWorkbookWhoseOpenProcedureHidesTheActiveSheetOpensOnACellThatShows)
{
    Workbook book;
    // Both sheets hide row 1 and column 1, so the first cell that shows is row 2, column 2, which
    // is the "B2" expected below.
    for (Worksheet sheet : {book.sheet(1), book.addSheet("Six columns")}) {
        sheet.cell(2, 2).setValue("Code");
        sheet.setColumnHidden(1, true);
        sheet.setRowHidden(1, true);
    }
    const QString path = write("schedule.xlsx", book.save(Xlsx));
    QString typed, hidden;
    ui.expectDialog<TVelOleContainerExcel>([&](QWidget& form) {
        auto& address = UiDriver::find<QLineEdit>(form, "cellAddress");
        // The address box is filled only after the window has opened, so its text is awaited
        // before it is compared.
        EXPECT_TRUE(ui.waitUntil([&] { return !address.text().isEmpty(); }));
        EXPECT_EQ(address.text(), "B2");
        // The formula replaces "Code" in B2, and waiting for 42 shows that the office has
        // calculated it as well.
        typeInto<Workbook>(form, {}, "=6*7\r",
                           [](Workbook& book) { return book.activeSheet().cell(2, 2).value() == 42; });
        ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(containers.OpenExcel(
        path, "Schedule",
        [&](Workbook& book) {
            typed = book.sheet(2).cell(2, 2).value().toString();
            // Had the keys gone to the hidden cursor position, they would be found in A1 instead.
            hidden = book.sheet(2).cell(1, 1).value().toString();
        },
        [](Workbook& book) { book.sheet(1).setVisible(false); }, false));
    EXPECT_EQ(typed, "42");
    EXPECT_EQ(hidden, "");
}

TEST_F(Containers, ExternalEditHandsACopyToTheDesktopAndTakesItBack)
{
    const QString path = write("ledger.xlsx", convertDocument(sampleLedger(), Xlsm, Xlsx));
    // Records the addresses that would be handed to the desktop, so no other program is started.
    DesktopInterceptor desktop;
    QString seen;
    ui.expectDialog<TVelOleContainerExcel>([&](QWidget& form) {
        ui.trigger(form, "acOpenExternal");
        // Stops here if nothing was handed over, since first() needs an entry.
        ASSERT_EQ(desktop.opened.size(), 1);
        const QString copy = desktop.opened.first().toLocalFile();
        // The other program gets a copy in another place but under the same file name, so the
        // original is not touched.
        EXPECT_NE(copy, path);
        EXPECT_EQ(QFileInfo(copy).fileName(), "ledger.xlsx");
        EXPECT_TRUE(UiDriver::isShown(form, "notice"));
        EXPECT_FALSE(UiDriver::isShown(form, "acOpenExternal"));
        ui.screenshot(form, "excel_container_external");

        // What the other program saves comes back.
        Workbook other(readFile(copy));
        other.namedRange("Client")->setValue("From outside");
        other.saveAs(copy);
        // Going back to editing in place reads the copy and deletes it. Only the acSave after that
        // passes the content to the save procedure.
        ui.trigger(form, "acEditInplace");
        EXPECT_FALSE(UiDriver::isShown(form, "notice"));
        EXPECT_FALSE(QFile::exists(copy));
        ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(containers.OpenExcel(
        path, "Ledger", [&](Workbook& book) { seen = book.namedRange("Client")->value().toString(); }, {}, false));
    EXPECT_EQ(seen, "From outside");
}

TEST_F(Containers, ADamagedFileIsAnErrorAndOpensNoWindow)
{
    // The content begins with the signature of a ZIP archive, as a real workbook does, so the
    // first bytes alone do not give the damage away.
    const QString path = write("broken.xlsx", "PK\x03\x04 not really a workbook");
    EXPECT_THAT([&] { containers.OpenExcel(path, "Broken", {}, {}, false); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("cannot be opened")));
    EXPECT_THAT([&] { containers.Open(folder.filePath("notes.txt"), "Notes", {}, {}, false); },
                testing::Throws<Error>());
}

} // namespace
} // namespace quenley::test
