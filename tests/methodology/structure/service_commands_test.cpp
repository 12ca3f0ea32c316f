/*
 * Exercises the structure editor's service commands, which write stored documents to a folder and
 * read changed ones back, for a methodology and for an engagement's copy. Items are put into the
 * database with compressed content, and the folder's files are matched to them by item ID and
 * extension. The "--service" argument has to be given before an editor is opened, as the window
 * shows the commands according to it. Further tests cover a run refused halfway, and who is
 * offered the commands on a server.
 */
#include "structure_fixture.h"

#include "core/modules/method_library.h"
#include "platform/office/conversion.h"
#include "platform/office/workbook.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_rows.h"
#include "util/procs/command_line.h"
#include "util/procs/compression.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

/// File items of the sample methodology with stored documents, as the file kind keeps them.
class ServiceCommands : public StructureEditing
{
protected:
    // Adds the item through the loaded model and its document by SQL, compressed as content()
    // expects it. It works on the fixture's method, so it has to be called before a test resets
    // that pointer. The returned ID also forms the file's name in the folder.
    qint64 addFile(const QString& code, const QString& fileName, const QByteArray& content)
    {
        const qint64 id = addSampleItem(*method, sitFile, code, "File " + code).ID();
        db.execute("insert into IT_FILE_DETAILS (ITEM_ID, FILE_NAME, FILE_TYPE, FILE_DATA)"
                   " values (:ID, :NAME, 'aftDocument', :DATA)",
                   {{"ID", id}, {"NAME", fileName}, {"DATA", CompressStream(content)}});
        return id;
    }

    /// "name|type" and the content of a stored file of the methodology, or of an engagement's copy.
    QString stored(qint64 id)
    {
        return db.scalar("select FILE_NAME || '|' || FILE_TYPE from IT_FILE_DETAILS where ITEM_ID = :ID", {{"ID", id}})
            .toString();
    }

    // A negative auditID, the default, reads the methodology's table; otherwise the engagement's
    // is read. A copied item keeps its ITEM_ID, so there the AUDIT_ID is needed to tell one
    // engagement's file from another's.
    QByteArray content(qint64 id, qint64 auditID = -1)
    {
        const Value data =
            auditID < 0
                ? db.scalar("select FILE_DATA from IT_FILE_DETAILS where ITEM_ID = :ID", {{"ID", id}})
                : db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                            {{"ID", id}, {"AUDIT_ID", auditID}});
        return DecompressStream(data.toBytes());
    }

    // The name on disk comes from the ID and not from the stored file name: item 12 with "docx" is
    // 12.docx.
    QString path(qint64 id, const QString& extension) const
    {
        return folder.filePath(QString::number(id) + "." + extension);
    }

    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    // Members are initialized in the order of their declaration, and this one reads methodID, so
    // it has to stay below it.
    std::unique_ptr<TAuditMethod> method = [this] {
        auto opened = TAuditStructMethods::GetMethod(methodID);
        opened->LoadMethod();
        return opened;
    }();
    QTemporaryDir folder;
};

TEST_F(ServiceCommands, TheOwnerTakesTheDocumentsOutAndBringsTheirOldFormatsBack)
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Ledger");
    const QByteArray xlsx = book.save(OfficeFormat::Xlsx);
    const QByteArray docx = sampleLetter();
    const qint64 memo = addFile("F1", "memo.docx", docx);
    const qint64 sheet = addFile("F2", "sheet.xlsx", xlsx);
    const qint64 old = addFile("F3", "old.doc", "old bytes");
    const qint64 notes = addFile("F4", "notes.txt", "first notes");
    // The fixture's own model has done its work once the files are added; from here on the editor
    // opens the methodology for itself.
    method.reset();

    TAuditStructStepsForm& plain = openEditor("Financial statement audit");
    // Opened without the argument, the editor hides the command. This window is closed before the
    // argument is added, so the next one is built anew.
    EXPECT_FALSE(UiDriver::isShown(plain, "acServiceExportFiles"));
    ASSERT_TRUE(plain.Close());
    ProgramArguments() << "--service";
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    for (const char* command : {"acServiceExportFiles", "acServiceImportOffice2003Files", "acServiceImportFiles"})
        EXPECT_TRUE(UiDriver::isShown(form, command)) << command;
    app.ui.screenshot(app.mainWindow(), "structure_editor_service");

    app.ui.expectFile(folder.path());
    app.ui.trigger(form, "acServiceExportFiles");
    EXPECT_EQ(readFile(path(memo, "docx")), docx);
    EXPECT_EQ(readFile(path(sheet, "xlsx")), xlsx);
    // A document already in the old format is not written out.
    EXPECT_FALSE(QFileInfo::exists(path(old, "doc")));
    // The list names the Word document alone, by its full path and with a CR LF, although the
    // workbook was exported too.
    EXPECT_EQ(readFile(folder.filePath("files.txt")), (path(memo, "docx") + "\r\n").toUtf8());

    // Another program makes the old formats beside them.
    convertFile(path(memo, "docx"), path(memo, "doc"));
    convertFile(path(sheet, "xlsx"), path(sheet, "xls"));
    // The export made no file for this item, so one is laid down under the name that the import
    // looks for.
    replaceFile(path(old, "doc"), "new old bytes");
    app.ui.expectFile(folder.path());
    app.ui.trigger(form, "acServiceImportOffice2003Files");
    // The import changes three things together: the extension of the stored name, the file type
    // and the content. For the workbook the type stays as it was.
    EXPECT_EQ(stored(memo), "memo.doc|aftWord2003");
    EXPECT_EQ(content(memo), readFile(path(memo, "doc")));
    EXPECT_EQ(stored(sheet), "sheet.xls|aftDocument") << "a workbook keeps its kind";
    EXPECT_EQ(content(sheet), readFile(path(sheet, "xls")));
    EXPECT_EQ(stored(old), "old.doc|aftWord2003");
    EXPECT_EQ(content(old), "new old bytes");
    EXPECT_EQ(content(notes), "first notes");

    replaceFile(path(notes, "txt"), "second notes");
    app.ui.expectFile(folder.path());
    app.ui.trigger(form, "acServiceImportFiles");
    EXPECT_EQ(content(notes), "second notes");
    // The exported docx still lies in the folder, but the item is now memo.doc, so its content has
    // to remain that of the old format.
    EXPECT_EQ(content(memo), readFile(path(memo, "doc")));
    EXPECT_TRUE(form.Close());
}

TEST_F(ServiceCommands, AnEngagementsCopyWorksOnItsOwnFilesAndANameFromTheDatabaseNeverBecomesAPath)
{
    const QByteArray docx = sampleLetter();
    const qint64 letter = addFile("F1", "letter.docx", docx);
    // The stored name holds slashes and parent steps. A file x is put into the folder later, and
    // the item must still read "odd" after the import.
    const qint64 odd = addFile("F2", "odd.t/../../x", "odd");
    // Both engagements are made after the files, so that each copy has them, and from one
    // methodology, so that their items share IDs.
    const qint64 auditID = addBareEngagement(db, methodID);
    const qint64 other = addBareEngagement(db, methodID);
    // Marks the other engagement's files with a content of their own; an import that overlooked
    // AUDIT_ID would overwrite it.
    db.execute("update AS_IT_FILE_DETAILS set FILE_DATA = :DATA where AUDIT_ID = :OTHER",
               {{"DATA", CompressStream("other engagement")}, {"OTHER", other}});

    // The engagement's own window of its approach offers the commands too.
    ProgramArguments() << "--service";
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        app.ui.expectFile(folder.path());
        app.ui.trigger(form, "acServiceExportFiles");
        EXPECT_EQ(readFile(path(letter, "docx")), docx);
        // Changed between the export and the import of the same window, so the import has
        // something new to bring in.
        replaceFile(path(letter, "docx"), "changed letter");
        replaceFile(folder.filePath("x"), "outside");
        app.ui.expectFile(folder.path());
        app.ui.trigger(form, "acServiceImportFiles");
        app.ui.trigger(form, "acClose");
    });
    AuditApp->Get<IMethodLibrary>().EditAuditMethod(auditID);
    // One item ID is read in three places: the edited copy has the new letter, while the other
    // engagement and the methodology keep what they had.
    EXPECT_EQ(content(letter, auditID), "changed letter");
    EXPECT_EQ(content(odd, auditID), "odd");
    EXPECT_EQ(content(letter, other), "other engagement");
    EXPECT_EQ(content(letter), docx) << "the methodology keeps its own";
}

/// The owner's commands are his whatever his team row says: without the right to edit the engagement's method he still
/// brings an old format into its copy, which changes the file's kind.
TEST_F(ServiceCommands, TheOwnerBringsAnOldFormatIntoAnEngagementWhoseMethodHisTeamRowMayNotEdit)
{
    const qint64 old = addFile("F3", "old.doc", "old bytes");
    const qint64 auditID = addBareEngagement(db, methodID);
    // Takes the right away in the team rows of this engagement, before its window is opened.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 0 where AUDIT_ID = :A", {{"A", auditID}});

    ProgramArguments() << "--service";
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        // No export comes first: a file named by the item's ID and the old extension is enough for
        // the import.
        replaceFile(path(old, "doc"), "new old bytes");
        app.ui.expectFile(folder.path());
        app.ui.trigger(form, "acServiceImportOffice2003Files");
        app.ui.trigger(form, "acClose");
    });
    AuditApp->Get<IMethodLibrary>().EditAuditMethod(auditID);
    EXPECT_EQ(content(old, auditID), "new old bytes");
    EXPECT_EQ(db.scalar("select FILE_TYPE from AS_IT_FILE_DETAILS where ITEM_ID = :ID and AUDIT_ID = :A",
                        {{"ID", old}, {"A", auditID}})
                  .toString(),
              "aftWord2003");
}

/// A file of a run that the database refuses leaves every file of that run as it was: a run is stored whole or not at
/// all.
TEST_F(ServiceCommands, ARefusedFileLeavesTheWholeRunUnstored)
{
    const qint64 first = addFile("F1", "first.txt", "first");
    const qint64 second = addFile("F2", "second.txt", "second");
    const qint64 memo = addFile("F3", "memo.docx", "memo");
    const qint64 sheet = addFile("F4", "sheet.xlsx", "sheet");
    method.reset();
    // The trigger lets the first update of a transaction pass and refuses the second. Its mark
    // lives in the transaction's context, so each run starts without it and fails at its second
    // file, whichever that is. Both commands therefore need two files, or nothing would be
    // refused.
    db.admin().defaultTransaction().executeVerbatim(
        "create trigger REFUSE_SECOND for IT_FILE_DETAILS before update as declare done integer; begin "
        "if (rdb$get_context('USER_TRANSACTION', 'UPDATED') is not null) then exception ERRRECORDINUSE; "
        "done = rdb$set_context('USER_TRANSACTION', 'UPDATED', 1); end");
    // The database outlives the restart: content() and stored() go on reading through the same db
    // reference afterwards.
    app.restart();
    // The first pair is spelled out to fix the element type; the braces after it are read as pairs
    // of that type.
    for (const auto& [id, extension] : {std::pair{first, "txt"}, {second, "txt"}, {memo, "doc"}, {sheet, "xls"}})
        replaceFile(path(id, extension), "changed");
    ProgramArguments() << "--service";
    TAuditStructStepsForm& form = openEditor("Financial statement audit");
    // The first command takes the two text files, the second the doc and the xls, so each run has
    // one update that succeeds before the refusal.
    for (const char* command : {"acServiceImportFiles", "acServiceImportOffice2003Files"}) {
        app.ui.expectFile(folder.path());
        app.ui.expectError("");
        app.ui.trigger(form, command);
        app.ui.verify();
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(content(first), "first");
    EXPECT_EQ(content(second), "second");
    EXPECT_EQ(content(memo), "memo");
    EXPECT_EQ(content(sheet), "sheet");
    // The name and the type are checked as well, because this import would have changed them along
    // with the content.
    EXPECT_EQ(stored(memo), "memo.docx|aftDocument");
    EXPECT_TRUE(form.Close());
}

// Builds its own TestApp in server mode instead of using the fixture, as the test needs a second
// user to log in.
TEST(ServiceCommandsOnTheServer, AreOfferedToTheDatabasesOwnerOnly)
{
    TestApp app(TestApp::Server);
    addSampleMethodology();
    // Anna may write methodologies, so she can open the same editor, and the hidden command cannot
    // be put down to a missing right to edit.
    app.addUser("ANNA", {{"HR", aclRead}, {"Methods", aclWrite}, {"AuditMethods", aclWrite}});
    const auto editor = [&app] {
        ProgramArguments() << "--service";
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
        app.ui.trigger(library, "acEditMethod");
        return TFormUtils::FindForm<TAuditStructStepsForm>();
    };
    TAuditStructStepsForm* owners = editor();
    ASSERT_TRUE(owners);
    EXPECT_TRUE(UiDriver::isShown(*owners, "acServiceImportFiles"));
    // The restart ends the owner's session, so the form found before it is not used again; Anna's
    // editor is looked up anew.
    app.restart("ANNA");
    TAuditStructStepsForm* annas = editor();
    ASSERT_TRUE(annas);
    EXPECT_FALSE(UiDriver::isShown(*annas, "acServiceImportFiles"));
}

} // namespace
} // namespace quenley::test
