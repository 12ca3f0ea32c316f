/*
 * Checks how a workbook is filled, shown and edited through its plugin. ledgerTemplate() adds
 * defined names to the sample ledger, paper() stores the result, and SaveToFile, DoView or
 * EditFile then fill it from mergeData and from the contacts object. The cells are read back by
 * opening the resulting bytes as a workbook again. The macros are compared byte for byte, since
 * filling and saving must not touch them.
 */
#include "plugin_fixture.h"

#include "platform/office/view/office_editor.h"
#include "platform/office/workbook.h"
#include "platform/system/desktop.h"

#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/settings/vel_properties.h"
#include <QMessageBox>

#include <QFileInfo>

namespace quenley::test {
namespace {

/// The client's contact persons, as the map of the sample ledger takes them.
class SampleContacts : public IScriptObject, public IAuditDataXMLDataObject
{
public:
    QString GetXMLData() override
    {
        // In the filled ledger, Client arrives in B1 and the code of the Line in A5.
        return R"(<Ledger><Client>Contacts of Acme</Client><Line code="P1"><Amount>2</Amount></Line></Ledger>)";
    }
};

class SpreadsheetPlugin : public PluginFixture
{
protected:
    SpreadsheetPlugin()
    {
        // Registered under "Ledger", which is also the root element of the XML that the object
        // returns.
        ScriptObjects().RegisterObject("Ledger", {.Proc = [](IScriptObject*, const QVariant&) -> TScriptObjectPtr {
                                           return std::make_shared<SampleContacts>();
                                       }});
    }

    /// The sample ledger with defined names for the client, the creator and the conclusion in D1 to D3.
    static QByteArray ledgerTemplate()
    {
        Workbook book(sampleLedger(), OfficeFormat::Xlsm);
        // Rows and columns count from 1, so cell(1, 4) is D1. The defined names are the property
        // paths of the merge data.
        book.defineName("Customer.Name", book.sheet(1).cell(1, 4));
        book.defineName("Document.CreatorName", book.sheet(1).cell(2, 4));
        book.defineName("Document.Conclusion", book.sheet(1).cell(3, 4));
        return book.save();
    }

    static QString cell(const QByteArray& workbook, int row, int column)
    {
        return Workbook(workbook, OfficeFormat::Xlsm).sheet(1).cell(row, column).text();
    }

    // A reference to the application's own options, so setting it in a test changes what the
    // plugin reads.
    TFileEditOptions& options = AppProperties().FileProperties.SpreadsheetOptions;
};

TEST_F(SpreadsheetPlugin, FillsTheNamedRangesAndTheMappedContactsAndKeepsTheMacros)
{
    SamplePaper& ledger = paper(ledgerTemplate(), "Ledger.xlsm");
    ledger.SaveToFile(folder.filePath("ledger.xlsm"));
    const QByteArray filled = readFile(folder.filePath("ledger.xlsm"));
    EXPECT_EQ(cell(filled, 1, 4), "Acme Ltd");
    EXPECT_EQ(cell(filled, 2, 4), "Ann Auditor");
    EXPECT_EQ(cell(filled, 1, 2), "Contacts of Acme");
    EXPECT_EQ(cell(filled, 5, 1), "P1");
    EXPECT_TRUE(partsOf(filled).contains("xl/vbaProject.bin"));
    EXPECT_EQ(packagePart(filled, "xl/vbaProject.bin"), sampleMacros());
}

TEST_F(SpreadsheetPlugin, ACompletedPaperIsShownAndSavedWithOnlyItsCompletionFieldsFilled)
{
    SamplePaper& ledger = paper(ledgerTemplate(), "Ledger.xlsm");
    // Completed before the first view, so the filling already sees a completed paper.
    ledger.DoComplete(true, QDateTime::currentDateTime());
    DesktopInterceptor desktop;
    QByteArray shown;
    // The copy exists only while the message is open, as the check after the view confirms, so its
    // permissions and content are read inside the handler.
    services.ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
        ASSERT_EQ(desktop.opened.size(), 1);
        const QFileInfo copy(desktop.opened[0].toLocalFile());
        EXPECT_FALSE(copy.permissions() & QFile::WriteOwner) << "the desktop's program opens it for reading";
        shown = readFile(copy.filePath());
        services.ui.click(box, "OK");
    });
    ledger.Plugin().DoView();
    services.ui.verify();
    // The creator's name counts as a completion field and is filled. The client's name does not,
    // so D1 stays empty, and B1 keeps the sample's own "Nobody".
    EXPECT_EQ(cell(shown, 2, 4), "Ann Auditor");
    EXPECT_EQ(cell(shown, 1, 4), "");
    EXPECT_EQ(cell(shown, 1, 2), "Nobody") << "the map names no completion field";
    EXPECT_FALSE(QFileInfo::exists(desktop.opened[0].toLocalFile()));
    // A copy saved to a file is filled as the view is.
    ledger.SaveToFile(folder.filePath("completed.xlsm"));
    const QByteArray saved = readFile(folder.filePath("completed.xlsm"));
    EXPECT_EQ(cell(saved, 2, 4), "Ann Auditor");
    EXPECT_EQ(cell(saved, 1, 4), "");
    EXPECT_EQ(cell(saved, 1, 2), "Nobody");
}

TEST_F(SpreadsheetPlugin, EditedInTheContainerTheWorkbookKeepsItsMacrosAndGivesBackTheConclusion)
{
    options.EditMethod = emOleContainer;
    SamplePaper& ledger = paper(ledgerTemplate(), "Ledger.xlsm");
    services.ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) {
        auto& book = dynamic_cast<Workbook&>(container.findChild<OfficeEditor*>()->document());
        EXPECT_EQ(book.sheet(1).cell(1, 4).text(), "Acme Ltd") << "filled as it opened";
        // D3 carries the name Document.Conclusion, the one merge value with a setter.
        book.sheet(1).cell(3, 4).setValue("Agreed with the client");
        services.ui.trigger(container, "acSave");
    });
    ledger.Plugin().EditFile();
    services.ui.verify();
    // Exactly one entry: the conclusion is handed back once, and no other text with it.
    EXPECT_EQ(mergeData.Written, QStringList{"Agreed with the client"});
    EXPECT_EQ(packagePart(ledger.document(), "xl/vbaProject.bin"), sampleMacros());
    EXPECT_EQ(cell(ledger.document(), 3, 4), "Agreed with the client");
}

} // namespace
} // namespace quenley::test
