/*
 * Runs a paper's EditFile and DoView through the container window and through the desktop's own
 * program, and follows the working copy from filling to its removal. The options choose the route;
 * callbacks registered beforehand act as the user while the call is running. Afterwards the tests
 * compare the stored document, the backups and the temporary folder. The folder is shared by the
 * tests of the process, so a file left there by one would upset the exact lists the others expect.
 */
#include "plugin_fixture.h"

#include "core/settings/temp_folder.h"
#include "platform/office/text_document.h"
#include "platform/office/view/office_editor.h"
#include "platform/system/desktop.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/settings/vel_properties.h"

#include <QDir>

namespace quenley::test {
namespace {

/// The editing and viewing flows that the office kinds share, seen through Word documents.
class EditFlows : public PluginFixture
{
protected:
    EditFlows() { services.ui.allowWarning("could not be filled"); }

    static QStringList temporaryFiles() { return QDir(GetTempFolder()).entryList(QDir::Files); }
    static QString clientIn(const QByteArray& document)
    {
        return xpathOf(document, "customXml/item1.xml", "/t:Template/t:Customer/t:Name");
    }
    void answerFillWarning() { services.ui.expectMessage("could not be filled"); }

    // A reference into the application's settings, not a copy: what a test assigns here is what
    // the plugin reads.
    TFileEditOptions& options = AppProperties().FileProperties.DocumentOptions;
};

TEST_F(EditFlows, InTheContainerTheFilledDocumentIsStoredOnSaveAndNoCopyRemains)
{
    options.EditMethod = emOleContainer;
    SamplePaper& memo = paper(templateDocument(), "Memo.docx");
    answerFillWarning();
    // The callback runs inside EditFile, while the container is open, so it has to be registered
    // before that call.
    services.ui.expectDialog<TVelOleContainerWord>(
        [&](QWidget& container) { services.ui.trigger(container, "acSave"); });
    memo.Plugin().EditFile();
    services.ui.verify();
    EXPECT_EQ(clientIn(memo.document()), "Acme Ltd");
    EXPECT_EQ(memo.saves, 1);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(EditFlows, WhenTheContainersSaveIsRefusedTheEditedFileIsKeptAndTheUserToldWhere)
{
    options.EditMethod = emOleContainer;
    const QByteArray original = templateDocument();
    SamplePaper& memo = paper(original, "Memo.docx");
    // The refusal is set before editing starts; the document itself can still be opened and
    // changed.
    memo.refuseSave = true;
    answerFillWarning();
    services.ui.expectDialog<TVelOleContainerWord>([&](QWidget& container) {
        auto& document = dynamic_cast<TextDocument&>(container.findChild<OfficeEditor*>()->document());
        // The added sentence is in neither the template nor the merge data, so finding it in the
        // kept file proves that the user's edit survived, not just the filled copy.
        document.appendText("Counted twice.");
        // The error comes up during acSave and so is announced first. The refused save has not
        // ended the edit, which acCancel then does.
        services.ui.expectError("Your edited file is kept as");
        services.ui.trigger(container, "acSave");
        services.ui.trigger(container, "acCancel");
    });
    memo.Plugin().EditFile();
    services.ui.verify();
    EXPECT_EQ(memo.document(), original);
    const QStringList kept = temporaryFiles();
    ASSERT_EQ(kept.size(), 1);
    const QString keptFile = QDir(GetTempFolder()).filePath(kept[0]);
    EXPECT_THAT(TextDocument(readFile(keptFile)).text().toStdString(), testing::HasSubstr("Counted twice."));
    // The user has it back; the process's later tests find the folder as they would alone.
    EXPECT_TRUE(QFile::remove(keptFile));
}

TEST_F(EditFlows, InTheDesktopsProgramOnlyYesStoresTheWorkingCopyAndABackupIsKeptEitherWay)
{
    options.EditMethod = emExternalApp;
    AppProperties().FileProperties.CreateBackupFile = true;
    const QByteArray original = templateDocument();
    SamplePaper& memo = paper(original, "Memo.docx");
    DesktopInterceptor desktop;

    answerFillWarning();
    services.ui.expectMessage("Please answer AFTER closing the file.", "No");
    memo.Plugin().EditFile();
    services.ui.verify();
    EXPECT_EQ(memo.document(), original);
    // Answering No leaves the paper as it was, but the backup is already there and holds the
    // filled copy, not the original.
    ASSERT_EQ(memo.backups.size(), 1);
    EXPECT_EQ(clientIn(memo.backups[0]), "Acme Ltd") << "the working copy was filled before it was opened";

    answerFillWarning();
    services.ui.expectMessage("Please answer AFTER closing the file.", "Yes");
    memo.Plugin().EditFile();
    services.ui.verify();
    // value(1) gives an empty array if the second backup is absent, so the comparison fails
    // instead of reading past the list.
    EXPECT_EQ(memo.document(), memo.backups.value(1));
    EXPECT_EQ(clientIn(memo.document()), "Acme Ltd");
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_TRUE(QFileInfo(desktop.opened[0].toLocalFile()).fileName().startsWith("brt"));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(EditFlows, AReaderWithoutTheSaveRightSeesTheFilledCopyInTheContainerAndItIsGoneAfterwards)
{
    // Set before paper() is called, so that the paper is created with read access and without the
    // save right.
    nextPaper.Acl = TAuditDataACL{aalRead, false};
    SamplePaper& memo = paper(templateDocument(), "../../Memo.docx");
    QString shown;
    answerFillWarning();
    services.ui.expectDialog<TVelOleContainerWord>([&](QWidget& container) {
        // The text is copied out here because the editor and its document belong to the open
        // container.
        shown = dynamic_cast<TextDocument&>(container.findChild<OfficeEditor*>()->document()).text();
        services.ui.trigger(container, "acCancel");
    });
    memo.Plugin().DoView();
    services.ui.verify();
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("Client: Acme Ltd"));
    EXPECT_EQ(temporaryFiles(), QStringList()) << "a plain copy must not stay behind";
}

TEST_F(EditFlows, AnotherViewerGetsAFilledCopyForReadingOnlyUntilTheUserIsDone)
{
    SamplePaper& memo = paper(templateDocument(), "Memo.docx");
    DesktopInterceptor desktop;
    answerFillWarning();
    // The user's OK is the sign that the other program is finished with the copy; only after it is
    // the temporary folder expected to be empty.
    services.ui.expectMessage("Click OK after closing file.");
    memo.Plugin().DoView();
    services.ui.verify();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

} // namespace
} // namespace quenley::test
