/*
 * Follows users through the window of a paper's attached files, from attaching to deletion, and
 * checks the rows, versions and locks left behind. Where the window is used, its steps are a
 * callback registered first and run when Edit on the list opens the dialog; the stored files are
 * compared afterwards. Other tests call the list and its items directly while a second user
 * changes the same rows or holds a lock. The helpers read names from the window's tree and former
 * contents from the version table.
 */
#include "engagement/files/attachments_form.h"
#include "files_fixture.h"
#include "platform/system/desktop.h"
#include "ui/editors/text/text_forms.h"
#include "util/procs/compression.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QUrl>

namespace quenley::test {
namespace {

class AttachmentsJourney : public FilesFixture
{
protected:
    /// The names listed by the window's frame.
    static QStringList listed(TAuditDataFrameFiles& frame)
    {
        QStringList names;
        for (int i = 0; i < frame.Tree().topLevelItemCount(); ++i)
            names << frame.Tree().topLevelItem(i)->text(TAuditDataFrameFiles::colName);
        return names;
    }

    // Clears the selection before it moves, so the next action works on this row alone. A missing
    // name throws and ends the steps at once, before an action can hit some other row.
    static void focus(TAuditDataFrameFiles& frame, const QString& name)
    {
        for (int i = 0; i < frame.Tree().topLevelItemCount(); ++i)
            if (frame.Tree().topLevelItem(i)->text(TAuditDataFrameFiles::colName) == name) {
                frame.Tree().clearSelection();
                frame.Tree().setCurrentItem(frame.Tree().topLevelItem(i));
                return;
            }
        throw Error("No row " + name);
    }

    /// "file|stored by" of the versions kept, oldest first, with the content they kept.
    QStringList versions()
    {
        QStringList all;
        // A row such as letter.txt|ANNA|7 carries the version's ID last, and section 2 picks it
        // out to fetch the content. The inner join leaves out versions whose file row is gone; the
        // left join keeps those whose employee is not found. Rows are split at the bar, so a file
        // name here must not contain one.
        for (const QString& row :
             db.rows("select F.FILE_NAME, E.EMPLOYEE_FIRSTNAME, V.VERSION_ID from AD_ATTACHMENT_FILES_VER V "
                     "join AD_ATTACHMENT_FILES F on F.FILE_ID = V.FILE_ID "
                     "left join EMPLOYEE E on E.EMPLOYEE_ID = V.UPDATED_BY order by V.VERSION_ID")) {
            const QByteArray kept =
                DecompressStream(db.scalar("select FILE_DATA from AD_ATTACHMENT_FILES_VER where VERSION_ID = :ID",
                                           {{"ID", row.section('|', 2)}})
                                     .toBytes());
            // Latin-1 turns every byte into one character, so no content fails to convert. UTF-16
            // text shows up with extra characters, and a caller can then compare just the names in
            // front.
            all << row.section('|', 0, 1) + "|" + QString::fromLatin1(kept);
        }
        return all;
    }
};

// A file that a colleague removed while the window still listed it is told as gone when it is removed here too: it
// was taken off the list as removed by this user, with nothing said.
TEST_F(AttachmentsJourney, AFileAColleagueRemovedMeanwhileIsToldAsGoneWhenRemovedHere)
{
    const QString letter = writeFile("letter.txt", "Dear client");
    services.restart("ANNA");
    // Nothing in this callback runs yet: Edit below opens the window, and the steps are carried
    // out while it is open.
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        TAuditDataFrameFiles& frame = form.Frame();
        ui.expectFiles({letter});
        ui.trigger(frame, "acFAddFile");
        ASSERT_EQ(listed(frame), QStringList{"letter.txt"});
        db.execute("delete from AD_ATTACHMENT_FILES where FILE_NAME = 'letter.txt'");
        focus(frame, "letter.txt");
        ui.expectMessage("Remove letter.txt  from attached files' list?", "Yes");
        ui.expectError("The record has been deleted by another user, or is no longer available to you.");
        ui.trigger(frame, "acFRemove");
        ui.verify();
        ui.trigger(form, "acClose");
    });
    filesOfB11().Edit();
    EXPECT_TRUE(storedFiles().isEmpty());
}

TEST_F(AttachmentsJourney, AttachPasteLinkRenamePinEditSaveOutAndDeleteThroughTheWindow)
{
    // The bytes need no initial value, as generate fills them all. The fixed seed gives the same
    // content in every run for the byte-for-byte check after saving.
    QByteArray photoBytes(300'000, Qt::Uninitialized);
    QRandomGenerator(7).generate(photoBytes.begin(), photoBytes.end());
    const QString letter = writeFile("letter.txt", "Dear client");
    const QString photo = writeFile("photo.bin", photoBytes);
    // Two levels deep, so that a name beginning with ../ would land in out, still inside the
    // test's own folder, where its absence can be checked.
    const QString target = QDir(folder.path()).filePath("out/chosen");
    QDir().mkpath(target);
    DesktopInterceptor desktop;

    services.restart("ANNA");
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        TAuditDataFrameFiles& frame = form.Frame();
        ui.expectFiles({letter});
        ui.trigger(frame, "acFAddFile");

        // The clipboard also names a file that is gone: it adds nothing, not even an empty row.
        auto* clipboard = new QMimeData;
        clipboard->setUrls({QUrl::fromLocalFile(photo), QUrl::fromLocalFile(folder.filePath("gone.txt"))});
        QApplication::clipboard()->setMimeData(clipboard);
        ui.expectMessage("Attach files from Clipboard", "Yes");
        ui.trigger(frame, "acPaste");

        ui.expectFiles({letter});
        ui.trigger(frame, "acFAddAsShortcut");
        EXPECT_EQ(listed(frame), QStringList({"letter.txt", "photo.bin", "letter.txt.lnk"}));

        focus(frame, "photo.bin");
        // The path-like name is accepted as it stands; saving out has to make a file name of it
        // later.
        ui.expectInput("../x");
        ui.trigger(frame, "acFRename");
        focus(frame, "letter.txt");
        ui.trigger(frame, "acPinned");

        // letter.txt is still in focus from pinning. The editor must show the stored text before
        // it is replaced.
        ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) {
            auto& memo = UiDriver::find<QPlainTextEdit>(editor, "meEdit");
            EXPECT_EQ(memo.toPlainText(), "Dear client");
            memo.setPlainText("Dear client, thank you");
            ui.trigger(editor, "acSave");
        });
        ui.trigger(frame, "acEdit");

        focus(frame, "letter.txt.lnk");
        ui.trigger(frame, "acFView");
        EXPECT_EQ(desktop.opened, QList{QUrl::fromLocalFile(letter)}) << "the shortcut opens the file it names";

        // Saved while the shortcut is still listed, which is why three files are expected in the
        // target although the shortcut is removed next.
        frame.Tree().selectAll();
        ui.expectFile(target);
        ui.trigger(frame, "acFBrowseFolder");

        focus(frame, "letter.txt.lnk");
        ui.expectMessage("Remove letter.txt.lnk  from attached files' list?", "Yes");
        ui.trigger(frame, "acFRemove");
        EXPECT_EQ(listed(frame), QStringList({"letter.txt", "../x"}));
        UiDriver::screenshot(form, "attached-files");
        ui.trigger(form, "acClose");
    });
    EXPECT_TRUE(filesOfB11().Edit());

    // Everything was stored at once, by Anna; the rename stayed a name, and saving wrote inside the chosen folder only.
    EXPECT_EQ(storedFiles(), QStringList({"../x|0|1|ANNA", "letter.txt|1|1|ANNA"}));
    // The name ../x is written as .._x, with the slash replaced. It begins with a dot, so the
    // listing needs QDir::Hidden to show it.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({".._x", "letter.txt", "letter.txt.lnk"}));
    EXPECT_FALSE(QFile::exists(QDir(target).filePath("../x")));
    EXPECT_EQ(readBack(QDir(target).filePath(".._x")), photoBytes) << "byte for byte";
    // The editor stored the text as UTF-16; the + 2 steps over the byte-order mark.
    EXPECT_TRUE(QString::fromUtf16(
                    reinterpret_cast<const char16_t*>(readBack(QDir(target).filePath("letter.txt")).constData() + 2))
                    .startsWith("Dear client, thank you"));
    // A version holds the content that was replaced, so the first load made none and the edit made
    // one, with the text from before.
    EXPECT_EQ(versions(), QStringList{"letter.txt|ANNA|Dear client"});
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0) << "the edit's lock is gone";

    // Ben replaces the letter: the version keeps Anna's edit under her name, the file names him.
    services.restart("BEN");
    TAuditDataAttachments& asBen = filesOfB11();
    ASSERT_EQ(asBen.GetCount(), 2);
    // Replaces the content alone: the name stays letter.txt although the bytes come from
    // reply.txt, and the pin stays too.
    asBen.GetItem(1).LoadFromFile(writeFile("reply.txt", "Ben's letter"));
    EXPECT_EQ(storedFiles().value(1), "letter.txt|1|1|BEN");
    // The edit made the first version and this load the second, which names Anna because she
    // stored the text that Ben replaced.
    EXPECT_EQ(versions().size(), 2);
    EXPECT_TRUE(versions().value(1).startsWith("letter.txt|ANNA|"));
}

// The list has the keys as the window opens: Ctrl+A attaches without a click first, once and again, Enter does not
// press Close, and Ctrl+O views the file in focus.
TEST_F(AttachmentsJourney, TheListHasTheKeysAsTheWindowOpensSoSeveralFilesAreAttachedAndViewedByKeys)
{
    const QString first = writeFile("first.txt", "One");
    const QString second = writeFile("second.txt", "Two");
    DesktopInterceptor desktop;
    services.restart("ANNA");
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        TAuditDataFrameFiles& frame = form.Frame();
        ui.expectFiles({first});
        // The keys go to the window with nothing clicked first, and again after the file dialog,
        // to show that the list still has them.
        ui.press(form, "Ctrl+A");
        ui.expectFiles({second});
        ui.press(form, "Ctrl+A");
        EXPECT_EQ(listed(frame), QStringList({"first.txt", "second.txt"}));
        ui.press(form, "Return");
        EXPECT_TRUE(form.isVisible()) << "Enter went to the window's Close";
        ui.expectDialog<TVelEditorsTextForm>([&](QWidget& viewer) { viewer.close(); });
        ui.press(form, "Ctrl+O");
        ui.trigger(form, "acClose");
    });
    filesOfB11().Edit();
    EXPECT_EQ(storedFiles(), QStringList({"first.txt|0|1|ANNA", "second.txt|0|1|ANNA"}));
}

// The trigger divides by zero when refused.txt is given content, while a row of that name without
// content would pass. An attachment made first and filled afterwards could thus leave an empty
// row, which must be gone from both the list and the table.
TEST_F(AttachmentsJourney, AFileWhoseContentIsRefusedLeavesNoAttachmentWithoutContent)
{
    // The server refuses the content of one file, as it would a file too big for it or a lost connection.
    db.execute("create trigger REFUSE_CONTENT for AD_ATTACHMENT_FILES before insert or update as begin "
               "if (new.FILE_NAME = 'refused.txt' and new.FILE_DATA is not null) then new.FILE_PINNED = 1 / 0; end");
    const QString refused = writeFile("refused.txt", "Too much");
    const QString letter = writeFile("letter.txt", "Dear client");

    services.restart("ANNA");
    ui.expectDialog<TAuditDataAttachmentsForm>([&](TAuditDataAttachmentsForm& form) {
        TAuditDataFrameFiles& frame = form.Frame();
        ui.expectFiles({refused});
        ui.expectError("divide by zero");
        ui.trigger(frame, "acFAddFile");
        ui.expectFiles({letter});
        ui.trigger(frame, "acFAddFile");
        EXPECT_EQ(listed(frame), QStringList{"letter.txt"});
        ui.trigger(form, "acClose");
    });
    filesOfB11().Edit();
    EXPECT_EQ(storedFiles(), QStringList{"letter.txt|0|1|ANNA"});
}

TEST_F(AttachmentsJourney, TwoUsersAttachingToOnePaperBothKeepTheirFilesAndNoSaveUndoesTheOther)
{
    services.restart("ANNA");
    TAuditDataAttachments& asAnna = filesOfB11();
    asAnna.New(-1, "anna.txt", {}, false, false).LoadFromFile(writeFile("anna.txt", "A"));
    asAnna.New(-1, "shared.txt", {}, false, false).LoadFromFile(writeFile("shared.txt", "S"));

    // Ben works at the same time from another computer: he attaches, renames and deletes.
    Connection asBen(db.options("BEN"));
    const Value folderID = db.scalar("select FOLDER_ID from AD_AUDIT_STEP_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                                     {{"I", paperID}, {"A", auditID}});
    asBen.defaultTransaction().execute(
        Sql{"insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'ben.txt', :D)"},
        {{"F", folderID}, {"D", CompressStream(QByteArray("B"))}});
    asBen.defaultTransaction().execute(
        Sql{"update VIEW_AD_ATTACHMENT_FILES set FILE_NAME = 'renamed by Ben.txt' where FILE_NAME = 'shared.txt'"});
    asBen.defaultTransaction().execute(Sql{"delete from VIEW_AD_ATTACHMENT_FILES where FILE_NAME = 'anna.txt'"});
    asBen.defaultTransaction().commit();

    // Anna attaches another and saves her paper with the list she loaded before.
    asAnna.New(-1, "anna2.txt", {}, false, true).LoadFromFile(writeFile("anna2.txt", "A2"));
    asAnna.Save();
    // anna.txt is not recreated, and ben.txt is left alone. The former shared.txt keeps its new
    // name but stays under ANNA, as a rename does not change who stored the content.
    EXPECT_EQ(storedFiles(), QStringList({"anna2.txt|1|1|ANNA", "ben.txt|0|1|BEN", "renamed by Ben.txt|0|1|ANNA"}))
        << "Ben's file, rename and deletion stay";
}

TEST_F(AttachmentsJourney, EditingAFileThatAnotherUserEditsOffersToReadItUntilHisLockIsThreeHoursOld)
{
    services.restart("ANNA");
    TAuditDataAttachment& letter = filesOfB11().New(-1, "letter.txt", {}, false, false);
    letter.LoadFromFile(writeFile("letter.txt", "Dear client"));
    const QString key = AttachmentLockKey(letter.GetID());
    // At 179 minutes the lock is one short of three hours, so it still counts.
    db.execute("insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCK_UPDATED, LOCKED_BY) "
               "values (:KEY, dateadd(-179 minute to current_timestamp), :BEN)",
               {{"KEY", key}, {"BEN", ben}});

    ui.expectMessage("Document is edited by another user. Do you want to open it as read-only?", "Yes");
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& viewer) {
        EXPECT_TRUE(UiDriver::find<QPlainTextEdit>(viewer, "meEdit").isReadOnly());
        ui.trigger(viewer, "acClose");
    });
    letter.EditFile();
    // Loading new content under another user's lock gives the message without the offer to read,
    // and the lock remains Ben's.
    ui.expectMessage("Document is edited by another user.");
    letter.LoadFromFile(writeFile("other.txt", "Overwritten"));
    EXPECT_EQ(db.rows("select LOCKED_BY from CORE_LOCKED_OBJECTS"), QStringList{QString::number(ben)});

    // Set back 180 minutes from the moment of the update, so the lock is at least that old when
    // EditFile looks, and Anna may take it over.
    db.execute("update CORE_LOCKED_OBJECTS set LOCK_UPDATED = dateadd(-180 minute to current_timestamp)");
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) {
        UiDriver::find<QPlainTextEdit>(editor, "meEdit").setPlainText("Anna's");
        ui.trigger(editor, "acSave");
    });
    letter.EditFile();
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0) << "taken over, then released";
    EXPECT_EQ(storedFiles(), QStringList{"letter.txt|0|1|ANNA"});
}

} // namespace
} // namespace quenley::test
