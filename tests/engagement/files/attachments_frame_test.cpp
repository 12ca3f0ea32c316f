/*
 * Drives the grid frame for attached files by its actions and dialogs and compares the result with
 * the rows in the database. The fixture shows the frame with no folder set, so a test first gives
 * its data module a folder, or a callback that makes one. Expected dialogs, messages and inputs
 * are registered before the action that brings them up, and focus picks the row for it. Lock and
 * version rows are read directly, to see that a saved edit keeps the former content and leaves no
 * lock.
 */
#include "engagement/files/attachments_frame.h"
#include "files_fixture.h"
#include "support/grid/grid_driver.h"
#include "ui/editors/text/text_forms.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/compression.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <sys/file.h>

namespace quenley::test {
namespace {

/// A client's files, outside any engagement, shown by the reusable grid frame.
class AttachmentsFrame : public FilesFixture
{
protected:
    AttachmentsFrame()
    {
        services.restart("ANNA");
        frame = std::make_unique<TInstance<TAuditDataAttachmentsFrameTemplate>>();
        frame->resize(600, 300);
        ui.show(*frame);
    }

    qint64 newFolder()
    {
        return db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Client') returning FOLDER_ID")
            .toInt64();
    }

    // One text per file, as in renamed.txt|1|1|From the client: name, whether it has content,
    // whether it is pinned, description. The sorting by name makes the order of attaching
    // irrelevant.
    QStringList stored(qint64 folder)
    {
        return db.rows("select FILE_NAME, iif(FILE_DATA is null, 0, 1), FILE_PINNED, coalesce(FILE_DESCRIPTION, '') "
                       "from AD_ATTACHMENT_FILES where FOLDER_ID = :F order by FILE_NAME",
                       {{"F", folder}});
    }

    // An ASSERT leaves this helper and not the calling test: after a missing row the test has
    // failed but still runs on.
    void focus(const QString& name) { ASSERT_TRUE(frame->DM().qryAttachments.locate("FILE_NAME", name)); }

    // Held by pointer so that the constructor can build it after the restart under ANNA.
    std::unique_ptr<TInstance<TAuditDataAttachmentsFrameTemplate>> frame;
};

TEST_F(AttachmentsFrame, WithoutAFolderTheOwnerMakesOneBeforeTheFirstFileAndFilesInUseOrGoneAddNothing)
{
    TAuditDataAttachmentsTemplateDM& dm = frame->DM();
    Action::updateAll();
    EXPECT_FALSE(frame->acFAddFile.isEnabled()) << "no folder";
    EXPECT_FALSE(frame->acPaste.isEnabled()) << "no folder";
    qint64 folder = -1;
    int asked = 0;
    // With this flag and the callback below, files can be added although there is no folder yet:
    // the callback makes one and sets its ID on the module before the first row needs it.
    dm.EnabledWithoutFolder = true;
    dm.OnBeforeAttach = [&](TAuditDataAttachmentsTemplateDM& module) {
        ++asked;
        if (folder < 0)
            module.SetFolderID(folder = newFolder());
    };
    Action::updateAll();
    ASSERT_TRUE(frame->acFAddFile.isEnabled());
    EXPECT_TRUE(frame->acPaste.isEnabled());
    // A list that may only be read takes nothing, by the menu nor by Ctrl+V.
    dm.SetReadOnly(true);
    Action::updateAll();
    EXPECT_FALSE(frame->acFAddFile.isEnabled() || frame->acPaste.isEnabled());
    dm.SetReadOnly(false);
    Action::updateAll();

    const QString first = writeFile("first.txt", "One");
    const QString second = writeFile("second.txt", "Two");
    const QString third = writeFile("third.txt", "Three");
    QFile held(second);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    // The exclusive lock lasts until held is closed at the end of the test. It makes second.txt
    // the file in use, between two that are free, so the test also shows that the batch goes on
    // after it.
    ASSERT_EQ(flock(held.handle(), LOCK_EX), 0);
    ui.expectFiles({first, second, third});
    ui.expectMessage("File second.txt is in use.");
    ui.trigger(*frame, "acFAddFile");
    // Once for the batch of three files, not once per file.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(stored(folder), QStringList({"first.txt|1|0|", "third.txt|1|0|"}));

    // Pasting tests the files as Attach does: the one that is gone leaves no empty row.
    auto* clipboard = new QMimeData;
    // The local folder is an ID and hides the fixture's directory of the same name, hence the
    // this.
    clipboard->setUrls(
        {QUrl::fromLocalFile(writeFile("fourth.txt", "4")), QUrl::fromLocalFile(this->folder.filePath("gone.txt"))});
    QApplication::clipboard()->setMimeData(clipboard);
    ui.expectMessage("Attach files from Clipboard", "Yes");
    ui.trigger(*frame, "acPaste");
    EXPECT_EQ(stored(folder), QStringList({"first.txt|1|0|", "fourth.txt|1|0|", "third.txt|1|0|"}));

    // A shortcut stores a small text with the file's path in place of its content. It is
    // compressed like other content, so it is decompressed before comparing.
    ui.expectFiles({third});
    ui.trigger(*frame, "acFAddAsShortcut");
    EXPECT_TRUE(DecompressStream(
                    db.scalar("select FILE_DATA from AD_ATTACHMENT_FILES where FILE_NAME = 'third.txt.lnk'").toBytes())
                    .startsWith("[Link]\nTarget=" + third.toUtf8()));
    UiDriver::screenshot(*frame, "attachments-grid");
}

TEST_F(AttachmentsFrame, RenamePinDescribeDeleteTheFocusedRowAndEditUnderTheSharedLock)
{
    const qint64 folder = newFolder();
    TAuditDataAttachmentsTemplateDM& dm = frame->DM();
    dm.SetFolderID(folder);
    frame->Attach({writeFile("a.txt", "A"), writeFile("b.txt", "B")});

    focus("a.txt");
    ui.expectInput("renamed.txt");
    ui.trigger(*frame, "acFRename");
    ui.expectInput("From the client");
    ui.trigger(*frame, "acDescription");
    ui.trigger(*frame, "miPinned");
    EXPECT_EQ(stored(folder), QStringList({"b.txt|1|0|", "renamed.txt|1|1|From the client"}));

    // Ben edits b.txt through a paper's attachment list meanwhile: the grid offers to read it.
    const qint64 fileID = db.scalar("select FILE_ID from AD_ATTACHMENT_FILES where FILE_NAME = 'b.txt'").toInt64();
    // The lock is written straight to the table, under the key that AttachmentLocked finds for
    // this file.
    db.execute("insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCKED_BY) values (:KEY, :BEN)",
               {{"KEY", AttachmentLockKey(fileID)}, {"BEN", ben}});
    EXPECT_TRUE(dm.AttachmentLocked(fileID));
    focus("b.txt");
    ui.expectMessage("Document is edited by another user. Do you want to open it as read-only?", "No");
    ui.trigger(*frame, "acEdit");

    db.execute("delete from CORE_LOCKED_OBJECTS");
    // Runs while the editor is open, when Anna's lock can be seen: it is there before she types
    // and gone once the edit ends.
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) {
        EXPECT_EQ(db.rows("select LOCKED_BY from CORE_LOCKED_OBJECTS"), QStringList{QString::number(anna)});
        UiDriver::find<QPlainTextEdit>(editor, "meEdit").setPlainText("Changed");
        ui.trigger(editor, "acSave");
    });
    ui.trigger(*frame, "acEdit");
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES_VER"), 1) << "the content before the edit";

    // An edit left without saving writes nothing and leaves no lock.
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) { ui.trigger(editor, "acClose"); });
    ui.trigger(*frame, "acEdit");
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES_VER"), 1);
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);

    focus("renamed.txt");
    // Two rows are selected with renamed.txt in focus: the question names that file alone, and
    // b.txt must survive.
    std::vector<Row> both;
    for (const char* name : {"b.txt", "renamed.txt"})
        both.push_back(dm.qryAttachments.find("FILE_NAME", name));
    frame->dgAttachments.selectRows(both);
    ui.expectMessage("Remove renamed.txt  from attached files' list?", "Yes");
    ui.trigger(*frame, "acFRemove");
    EXPECT_EQ(stored(folder).size(), 1) << "only the focused row";
    EXPECT_TRUE(stored(folder).value(0).startsWith("b.txt|1"));
}

// A colleague deletes the file while Anna edits it: her save is told as gone, not taken as stored, her edit is kept
// in her backup folder, and no lock stays.
TEST_F(AttachmentsFrame, AnEditSavedOverAFileAColleagueDeletedMeanwhileIsToldGoneAndKept)
{
    const qint64 folder = newFolder();
    frame->DM().SetFolderID(folder);
    frame->Attach({writeFile("a.txt", "A")});
    focus("a.txt");
    // The deletion happens inside the open editor, after the text was read and before it is saved,
    // so the save finds no row to update.
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) {
        db.execute("delete from AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", folder}});
        UiDriver::find<QPlainTextEdit>(editor, "meEdit").setPlainText("Changed");
        ui.trigger(editor, "acSave");
    });
    ui.expectError("The file could not be stored: The record has been deleted by another user, or is no longer "
                   "available to you.\nYour edited file is kept as");
    ui.trigger(*frame, "acEdit");
    ui.verify();
    EXPECT_EQ(stored(folder), QStringList());
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
    const QDir kept(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                    "/Quenley/Backup/Attachments");
    // The kept name is the file's base name, an underscore, a varying part and the extension.
    // Exactly one is expected, so a copy already lying there would fail the test.
    const QStringList files = kept.entryList({"a_*.txt"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile edit(kept.filePath(files.front()));
    ASSERT_TRUE(edit.open(QIODevice::ReadOnly));
    // As the text editor writes it, which would have been stored.
    QTextStream text(&edit);
    // QTextStream tells UTF-16 by its byte-order mark, and trimmed drops a line end around the
    // text.
    EXPECT_EQ(text.readAll().trimmed(), "Changed");
}

TEST_F(AttachmentsFrame, OpeningAFileRunsTheDefaultActionOfTheSettingsAndTheMenuShowsItInBold)
{
    frame->DM().SetFolderID(newFolder());
    frame->Attach({writeFile("note.txt", "Before")});
    AppProperties().AttachmentsProperties.DefaultAction = adaEdit;
    // A second frame is built after the setting changes, as the first was made before it. It
    // shares the first one's folder and so lists note.txt.
    TInstance<TAuditDataAttachmentsFrameTemplate> editing;
    editing.DM().SetFolderID(frame->DM().FolderID());
    ui.show(editing);
    EXPECT_TRUE(editing.acEdit.font().bold());
    EXPECT_FALSE(editing.acFView.font().bold());
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) {
        UiDriver::find<QPlainTextEdit>(editor, "meEdit").setPlainText("After");
        ui.trigger(editor, "acSave");
    });
    GridDriver(editing.dgAttachments).doubleClick(0, "FILE_NAME");
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES_VER"), 1) << "the double click edited the file";
}

} // namespace
} // namespace quenley::test
