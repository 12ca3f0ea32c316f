#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/file_item.h"
#include "files_fixture.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "support/folder_listing.h"
#include "ui/editors/text/text_forms.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/compression.h"

#include <QDirIterator>
#include <QStandardPaths>
#include <QStringDecoder>

namespace quenley::test {
namespace {

/// A file paper of a type that the program has no plugin for, a text, from the paper's menu, on the server under
/// ordinary logins: in the desktop's program, or in the program's own editor when the user prefers its viewers.
class FilePaperJourney : public FilesFixture
{
protected:
    FilePaperJourney()
    {
        RegisterFilePlugins();
        RegisterFileItems();
        const Value cash =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'B.1' and AUDIT_ID = :A", {{"A", auditID}});
        fileID = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                           "ITEM_NAME) values (:A, :S, -1, 'sitFile', 'B14', 'Confirmation') returning ITEM_ID",
                           {{"A", auditID}, {"S", cash}})
                     .toInt64();
        db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_DATA) "
                   "values (:I, :A, 'confirmation.txt', 'aftCustom', :DATA)",
                   {{"I", fileID}, {"A", auditID}, {"DATA", CompressStream(QByteArray("Draft"))}});
    }

    void chooseEdit() { choose("miItemEdit"); }
    void choose(const QString& entry)
    {
        TAuditDataItem& item = paper("B.1", "B14");
        UiDriver::action(*item.PopupMenu(), entry).trigger();
    }

    /// The program's question once the user has closed the outside program, in which she typed `text`.
    void typeInOutsideProgram(const QByteArray& text)
    {
        VelProperties->ViewerSettings.UseInternalViewers = false;
        ui.expectDialog<QWidget>([&, text](QWidget& question) {
            ASSERT_FALSE(desktop.opened.isEmpty());
            replaceFile(desktop.opened.last().toLocalFile(), text);
            ui.click(question, "Yes");
        });
    }

    QString stored()
    {
        return QString::fromUtf8(DecompressStream(
            db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I", {{"I", fileID}}).toBytes()));
    }

    qint64 fileID = -1;
    DesktopInterceptor desktop;
};

TEST_F(FilePaperJourney, AEditsWhileBIsOfferedToReadThenASavesWithABackupAndNoLockIsLeft)
{
    // Anna has the document open on her computer.
    Connection asAnna(db.options("ANNA"));
    asAnna.defaultTransaction().execute(Sql{"execute procedure CORE_LOCK_OBJECT(:KEY)"},
                                        {{"KEY", FileItemLockKey(fileID, auditID)}});
    asAnna.defaultTransaction().commit();
    services.restart("BEN");
    ui.expectMessage("Document is edited by another user. Do you want to open it as read-only?", "No");
    chooseEdit();
    EXPECT_TRUE(desktop.opened.isEmpty()) << "nothing opened for Ben";

    // Anna closes it without saving (her program ended), and edits it from the start.
    db.execute("delete from CORE_LOCKED_OBJECTS");
    services.restart("ANNA");
    AppProperties().FileProperties.CreateBackupFile = true;
    typeInOutsideProgram("Confirmed");
    chooseEdit();
    EXPECT_EQ(stored(), "Confirmed");
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
    EXPECT_EQ(userBackups().size(), 1);
}

TEST_F(FilePaperJourney, WhenStoringFailsTheEditedFileIsKeptAndTheMessageSaysWhere)
{
    services.restart("ANNA");
    // While she works in the outside program the engagement is completed, so the server refuses to store.
    VelProperties->ViewerSettings.UseInternalViewers = false;
    ui.expectDialog<QWidget>([&](QWidget& question) {
        ASSERT_FALSE(desktop.opened.isEmpty());
        replaceFile(desktop.opened.last().toLocalFile(), "Two hours of work");
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
        ui.click(question, "Yes");
    });
    ui.expectError("Your edited file is kept as");
    chooseEdit();
    EXPECT_EQ(stored(), "Draft");
    QStringList kept;
    for (const QString& backup : userBackups())
        kept << QString::fromUtf8(readFile(userBackupFolder() + "/" + backup));
    EXPECT_EQ(kept, QStringList{"Two hours of work"});
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
}

// A paper whose methodology gave it no document yet has nothing to show, edit or write: each command says so instead
// of doing nothing, and no dialog asks for a file that would not be written.
TEST_F(FilePaperJourney, APaperWithoutADocumentSaysSoWhereThereIsNothingToShowEditOrWrite)
{
    db.execute("update AS_IT_FILE_DETAILS set FILE_DATA = null where ITEM_ID = :I", {{"I", fileID}});
    services.restart("ANNA");
    for (const QString entry : {"miItemView", "miItemEdit", "miItemSaveToFile"}) {
        SCOPED_TRACE(entry.toStdString());
        ui.expectMessage("No document is stored in this paper yet. Load one from a file.");
        choose(entry);
        ui.verify();
    }
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);
}

TEST_F(FilePaperJourney, WithTheProgramsOwnViewersATextPaperOpensInItsEditorForAWriterAndItsViewerForAReader)
{
    services.restart("ANNA");
    VelProperties->ViewerSettings.UseInternalViewers = true;
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& editor) {
        EXPECT_EQ(editor.windowTitle(), "Confirmation");
        auto& memo = UiDriver::find<QPlainTextEdit>(editor, "meEdit");
        EXPECT_EQ(memo.toPlainText(), "Draft");
        EXPECT_FALSE(memo.isReadOnly());
        memo.setPlainText("Confirmed by the bank");
        ui.trigger(editor, "acSave");
    });
    chooseEdit();
    ui.verify();
    EXPECT_TRUE(desktop.opened.isEmpty());
    const QByteArray stored = DecompressStream(
        db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I", {{"I", fileID}}).toBytes());
    EXPECT_EQ(QString(QStringDecoder(QStringDecoder::Utf16)(stored)).trimmed(), "Confirmed by the bank");
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS"), 0);

    // Ben may only read it: its preview shows it, and nothing of his reaches the database.
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 2, 0)", {{"I", fileID}, {"A", auditID}, {"E", ben}});
    services.restart("BEN");
    VelProperties->ViewerSettings.UseInternalViewers = true;
    ui.expectDialog<TVelEditorsTextForm>([&](QWidget& viewer) {
        auto& memo = UiDriver::find<QPlainTextEdit>(viewer, "meEdit");
        EXPECT_EQ(memo.toPlainText().trimmed(), "Confirmed by the bank");
        EXPECT_TRUE(memo.isReadOnly());
        ui.trigger(viewer, "acClose");
    });
    choose("miItemView");
    ui.verify();
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(DecompressStream(
                  db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I", {{"I", fileID}}).toBytes()),
              stored);
}

} // namespace
} // namespace quenley::test
