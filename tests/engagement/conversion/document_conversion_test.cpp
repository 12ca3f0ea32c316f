/*
 * Runs the conversion and the clearing of stored documents from end to end, through the window or
 * by calling the run itself. Files are stored compressed in the methodology library, and a new
 * engagement gets its own copies of them. Converting turns text documents and workbooks into the
 * old binary formats and changes the stored name and kind with the content; clearing blanks the
 * merge values and keeps both. The tests read the log, the tables and the documents back, and also
 * check who may start a run and which locked documents it must pass over.
 */
#include "core/modules/template_data.h"
#include "engagement/conversion/conversion_form.h"
#include "engagement/locks/object_lock.h"
#include "methodology/model/root/audit_method.h"
#include "platform/data/errors.h"
#include "platform/office/conversion.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/folders.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_methodology.h"
#include "support/services/offline_logon.h"
#include "util/procs/compression.h"
#include "util/progress/progress_dialog.h"

#include <gmock/gmock.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QTimer>

namespace quenley::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// XPath takes a name without a prefix to be in no namespace, so the binding's path needs a prefix
// declared for the merge data's namespace. Without this mapping, "/t:Template[1]" could not be
// resolved.
const QString kTemplateMappings = QString("xmlns:t='%1' ").arg(TemplatesNamespace);

/// A letter whose client's name is a locked control bound to the merge data and whose conclusion is an editable one,
/// twice: the second has no text box of its own in the old format.
QByteArray TaggedLetter()
{
    const QString client = wordControl("Customer.Name",
                                       R"(<w:lock w:val="sdtContentLocked"/>)" +
                                           wordBinding(kTemplateMappings, "/t:Template[1]/t:Customer[1]/t:Name[1]"),
                                       wordRun("Acme Ltd"));
    const QString body = wordParagraph(wordRun("Dear ") + client + wordRun(", we report.")) +
                         wordParagraph(wordControl("Document.Conclusion", "<w:text/>", wordRun("Stock agreed"))) +
                         wordParagraph(wordControl("Document.Conclusion", "<w:text/>", wordRun("Again agreed")));
    // The client's name is now in the package twice, as the text of the control and in the bound
    // data part, so clearing the document has to deal with the data and not just the visible text.
    return wordPackage(body, wordParagraph(wordRun("Letter")),
                       QString("<Template xmlns=\"%1\"><Customer><Name>Acme Ltd</Name></Customer></Template>")
                           .arg(TemplatesNamespace));
}

// A workbook in which one cell has a name that merge values can fill. The cell below it has none
// and must come through a conversion unchanged.
QByteArray Ledger()
{
    Workbook book;
    book.sheet(1).cell(1, 1).setValue("Acme Ltd");
    book.sheet(1).cell(2, 1).setValue("Ledger");
    book.defineName("Customer.Name", book.sheet(1).cell(1, 1));
    return book.save(OfficeFormat::Xlsx);
}

/// Every file below the folder but those of the office's own profile, which it keeps while it runs.
QStringList Listing(const QString& folder)
{
    QStringList files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        found.next();
        if (!found.filePath().contains("/office-"))
            files << found.filePath();
    }
    // Directory iteration promises no order, so the list is sorted to let two listings be compared
    // directly.
    files.sort();
    return files;
}

// Starts the application with the sample methodology for each test, which then adds its own files.
// A file's library row and its copy in an engagement are separate rows with the same item id; the
// helpers read the first when auditID is negative and the second otherwise, so a run over one set
// can be shown to leave the other alone. A test adds its files first, then resets method, then
// creates the engagement, which copies what the library holds at that moment.
class DocumentConversion : public testing::Test
{
protected:
    // The item is made through the model, but its file row is written with SQL, so a test can pair
    // any name, kind and content, such as plain text stored as broken.docx. The content is
    // compressed because the column holds compressed bytes, which content() unpacks again.
    qint64 addFile(const QString& code, const QString& fileName, const QString& type, const QByteArray& content)
    {
        const qint64 id = addSampleItem(*method, sitFile, code, "File " + code).ID();
        db.execute("update or insert into IT_FILE_DETAILS (ITEM_ID, FILE_NAME, FILE_TYPE, FILE_DATA)"
                   " values (:ID, :NAME, :TYPE, :DATA) matching (ITEM_ID)",
                   {{"ID", id}, {"NAME", fileName}, {"TYPE", type}, {"DATA", CompressStream(content)}});
        return id;
    }

    /// "name|type" of the stored file: the methodology's, or an engagement's copy.
    QString stored(qint64 id, qint64 auditID = -1)
    {
        return db
            .scalar(auditID < 0 ? "select FILE_NAME || '|' || FILE_TYPE from IT_FILE_DETAILS where ITEM_ID = :ID"
                                : "select FILE_NAME || '|' || FILE_TYPE from AS_IT_FILE_DETAILS"
                                  " where ITEM_ID = :ID and AUDIT_ID = :A",
                    {{"ID", id}, {"A", auditID}})
            .toString();
    }

    QByteArray content(qint64 id, qint64 auditID = -1)
    {
        const Value data =
            auditID < 0 ? db.scalar("select FILE_DATA from IT_FILE_DETAILS where ITEM_ID = :ID", {{"ID", id}})
                        : db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :ID and AUDIT_ID = :A",
                                    {{"ID", id}, {"A", auditID}});
        return DecompressStream(data.toBytes());
    }

    /// Every stored file of the library and the engagements, compressed as stored, with its name and kind.
    QStringList everything()
    {
        // The hash stands in for the bytes, so a document that was rewritten under the same name
        // and kind still shows as a change. Library rows begin "item|" and engagement rows
        // "audit/item|", which keeps the two apart, and the ordering makes two lists comparable.
        return db.rows("select ITEM_ID || '|' || FILE_NAME || '|' || FILE_TYPE || '|' || hash(FILE_DATA) from "
                       "IT_FILE_DETAILS union all select AUDIT_ID || '/' || ITEM_ID || '|' || FILE_NAME || '|' || "
                       "FILE_TYPE || '|' || hash(FILE_DATA) from AS_IT_FILE_DETAILS order by 1");
    }

    /// The texts of the progress windows that show now.
    static QStringList progressShown()
    {
        QStringList texts;
        for (const TryProgressForm* progress : UiDriver::windows<TryProgressForm>()) {
            if (progress->isVisible())
                texts << progress->findChild<QLabel*>("lblStatus")->text();
        }
        return texts;
    }

    /// Runs the window's command on a set, as the user does, and gives what the log says. The run shows its progress,
    /// and its window is gone when the run ends.
    QString run(const QString& command, int set)
    {
        QString log;
        // What to do with the window is set up before the command that opens it, because the
        // handler has to run while app.trigger is still busy. By the time the trigger returns, log
        // is filled.
        app.ui.expectDialog<TAuditServiceConvertDocuments>([&](TAuditServiceConvertDocuments& form) {
            (command == "acClearData" ? form.rgClearIn : form.rgConvertIn).setValue(set);
            QStringList shown;
            QTimer watcher;
            QObject::connect(&watcher, &QTimer::timeout, [&] { shown << progressShown(); });
            // A timer with interval zero fires each time the event loop has dealt with its pending
            // events, so it samples the progress windows while the command is running. Looking
            // after the command returns would be too late, as the window is gone by then.
            watcher.start(0);
            app.ui.trigger(form, command);
            watcher.stop();
            EXPECT_THAT(shown, Contains(command == "acClearData" ? "Clearing data" : "Converting files"));
            EXPECT_THAT(progressShown(), IsEmpty());
            log = form.meLog.toPlainText();
            app.ui.screenshot(form, "convert_documents");
            app.ui.trigger(form, "acClose");
        });
        app.trigger("dxiConvertDocuments");
        return log;
    }

    /// Started with the switch that offers the owner the command.
    struct ServiceApp : TestApp
    {
        // The base class is told not to start, because the switch has to be in the list before
        // start() runs.
        ServiceApp() : TestApp(Server, NotStarted)
        {
            switches << "--service";
            start();
        }
    };

    // These members depend on their order: the application must be running before its database is
    // taken, and the methodology must exist before it is opened.
    ServiceApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    // Held by pointer so that a test can release the opened methodology once its files are in
    // place.
    std::unique_ptr<TAuditMethod> method = [this] {
        auto opened = TAuditStructMethods::GetMethod(methodID);
        opened->LoadMethod();
        return opened;
    }();
};

TEST_F(DocumentConversion, TheOwnerConvertsTheLibraryAndEveryEngagementToTheOldFormatsOnce)
{
    // The files cover the outcomes of a run: modern documents that are converted, one already in
    // the old format, one that is no office document, one whose content does not match its name,
    // and a PDF.
    const qint64 letter = addFile("F1", "letter.docx", "aftDocument", TaggedLetter());
    const qint64 ledger = addFile("F2", "ledger.xlsx", "aftAuto", Ledger());
    const qint64 old = addFile("F3", "old.XLS", "aftSpreadsheet", Workbook().save(OfficeFormat::Xls));
    const qint64 notes = addFile("F4", "notes.txt", "aftAuto", "plain notes");
    const qint64 broken = addFile("F5", "broken.docx", "aftDocument", "no document at all");
    const qint64 pdf = addFile("F6", "scan.pdf", "aftPDF", "%PDF-1.4");
    const qint64 plain = addFile("F7", "plain.docx", "aftAuto",
                                 wordPackage(wordParagraph(wordRun("Plain text")), wordParagraph({}), "<Data/>"));
    method.reset();
    const qint64 engagement = addBareEngagement(db, methodID);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", engagement}});
    // Taken before the run, so that files already in the folder do not count against it.
    const QStringList temporary = Listing(privateTempFolder());

    const QString log = run("acConvertFiles", 0);
    EXPECT_THAT(log.toStdString(), HasSubstr(QString("item %1 (broken.docx): ").arg(broken).toStdString()));
    // The letter's second control with this tag is reported but does not fail the letter, which
    // still counts as written. Its text is kept as well, as the check for "Again agreed" in the
    // printed text shows.
    EXPECT_THAT(log.toStdString(), HasSubstr("Parameter already exists! (Document.Conclusion)"));
    // Six of the seven files are counted, since the PDF is not. The letter, the ledger and the
    // plain document are written, old.XLS and notes.txt are left, and broken.docx fails: 3 + 2 + 1
    // = 6.
    EXPECT_THAT(log.toStdString(), HasSubstr("Documents: 6; written: 3; left as they were: 2; failed: 1."));
    EXPECT_EQ(Listing(privateTempFolder()), temporary) << "nothing of a document stays behind, failed or skipped";

    EXPECT_EQ(stored(letter), "letter.doc|aftWord2003");
    EXPECT_EQ(stored(ledger), "ledger.xls|aftSpreadsheet");
    EXPECT_EQ(stored(old), "old.XLS|aftSpreadsheet");
    EXPECT_EQ(stored(notes), "notes.txt|aftAuto");
    EXPECT_EQ(stored(broken), "broken.docx|aftDocument");
    EXPECT_EQ(content(broken), "no document at all");
    EXPECT_EQ(stored(pdf), "scan.pdf|aftPDF");
    EXPECT_EQ(stored(plain), "plain.doc|aftWord2003") << "a document without controls is converted too";
    EXPECT_EQ(stored(letter, engagement), "letter.docx|aftDocument") << "the engagements keep theirs";

    // The office reads the old formats back with their fields: the locked control is a field of the property that
    // its tag names, which holds the tag until the document is filled; the editable one a text box of that name.
    const QByteArray doc = content(letter);
    // The format is recognised from the bytes without the name, so a file that had merely been
    // renamed to .doc would stop the test here.
    ASSERT_EQ(recogniseFormat(doc, DocumentKind::Text), OfficeFormat::Doc);
    TextDocument converted(doc, OfficeFormat::Doc);
    EXPECT_EQ(converted.property("Customer.Name"), "Customer.Name");
    EXPECT_EQ(converted.propertyFieldText("Customer.Name"), "Customer.Name");
    EXPECT_EQ(converted.textBoxNames(), QStringList{"Document.Conclusion"});
    EXPECT_EQ(converted.textBoxText("Document.Conclusion"), "Stock agreed");
    // Printing to PDF shows what a reader of the document would see, so this checks the text
    // displayed by the field in its sentence as well as the stored property.
    const std::string printed = pdfText(convertDocument(doc, OfficeFormat::Doc, OfficeFormat::Pdf)).toStdString();
    EXPECT_THAT(printed, HasSubstr("Dear Customer.Name, we report."));
    EXPECT_THAT(printed, HasSubstr("Again agreed"));
    Workbook book(content(ledger), OfficeFormat::Xls);
    ASSERT_TRUE(book.namedRange("Customer.Name"));
    EXPECT_EQ(book.namedRange("Customer.Name")->value(), "Acme Ltd");
    EXPECT_EQ(book.sheet(1).cell(2, 1).value(), "Ledger");

    // The engagements' copies, of a completed engagement too; then a second run of either finds nothing to do.
    EXPECT_THAT(run("acConvertFiles", 1).toStdString(), HasSubstr("written: 3; left as they were: 2; failed: 1."));
    EXPECT_EQ(stored(letter, engagement), "letter.doc|aftWord2003");
    EXPECT_EQ(stored(ledger, engagement), "ledger.xls|aftSpreadsheet");
    const QStringList before = everything();
    // Four documents are counted this time, because the letter and the plain document are now of
    // the kind aftWord2003, which the conversion no longer picks up. The ledger, old.XLS and
    // notes.txt are left, and broken.docx fails again.
    EXPECT_THAT(run("acConvertFiles", 0).toStdString(),
                HasSubstr("Documents: 4; written: 0; left as they were: 3; failed: 1."));
    EXPECT_THAT(run("acConvertFiles", 1).toStdString(), HasSubstr("written: 0;"));
    EXPECT_EQ(everything(), before);
}

TEST_F(DocumentConversion, ClearBlanksTheMergeValuesOfEveryKindOfDocument)
{
    TextDocument filled(TaggedLetter());
    // The first control in the letter is the client's name. Replacing it here keeps its text in
    // the field, whereas the conversion run leaves the tag there, so this old document starts with
    // a real value to clear.
    filled.replaceByPropertyField(filled.contentControls().value(0), "Customer.Name");
    const QByteArray oldLetter = filled.save(OfficeFormat::Doc);
    ASSERT_EQ(TextDocument(oldLetter, OfficeFormat::Doc).propertyFieldText("Customer.Name"), "Acme Ltd");

    const qint64 letter = addFile("F1", "letter.docx", "aftAuto", TaggedLetter());
    const qint64 ledger = addFile("F2", "ledger.xlsx", "aftSpreadsheet", Ledger());
    const qint64 old = addFile("F3", "old.doc", "aftWord2003", oldLetter);
    method.reset();
    const qint64 engagement = addBareEngagement(db, methodID);

    // All three files count, the aftWord2003 one included, which a conversion would pass by. The
    // engagement's copies and the library's files are cleared by separate runs.
    EXPECT_THAT(run("acClearData", 1).toStdString(), HasSubstr("Documents: 3; written: 3;"));
    EXPECT_THAT(run("acClearData", 0).toStdString(), HasSubstr("Documents: 3; written: 3;"));
    // The value -1 makes the helpers read the library's row, so the same checks cover both sets.
    for (const qint64 auditID : {qint64(-1), engagement}) {
        EXPECT_EQ(stored(letter, auditID), "letter.docx|aftAuto") << "Clear keeps names and kinds";
        const QByteArray docx = content(letter, auditID);
        EXPECT_THAT(packagePart(docx, "customXml/item1.xml").toStdString(), Not(HasSubstr("Acme")));
        // A blanked merge text is a single space and not an empty element; the workbook's cell and
        // the old document's field below hold the same space.
        EXPECT_EQ(TextDocument(docx).customXmlPart(TemplatesNamespace).value_or("").contains("<Name> </Name>"), true);
        const std::string shown = pdfText(convertDocument(docx, OfficeFormat::Docx, OfficeFormat::Pdf)).toStdString();
        EXPECT_THAT(shown, Not(HasSubstr("Acme")));
        EXPECT_THAT(shown, HasSubstr("Stock agreed")) << "what no merge value fills stays";

        EXPECT_EQ(Workbook(content(ledger, auditID)).namedRange("Customer.Name")->value(), " ");
        TextDocument cleared(content(old, auditID), OfficeFormat::Doc);
        EXPECT_EQ(cleared.propertyFieldText("Customer.Name"), " ");
        // Not every merge value becomes a space: the financial year is set to the current one, as
        // a number.
        EXPECT_EQ(cleared.property("Audit.FinancialYear"), QDate::currentDate().year());
    }
}

TEST_F(DocumentConversion, ADocumentThatAColleagueIsEditingIsLeftToHim)
{
    const qint64 letter = addFile("F1", "letter.docx", "aftDocument", TaggedLetter());
    const qint64 ledger = addFile("F2", "ledger.xlsx", "aftSpreadsheet", Ledger());
    method.reset();
    const qint64 engagement = addBareEngagement(db, methodID);
    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}});
    // She has the letter open now; the ledger she left more than three hours ago, which anyone may take over.
    for (const auto& [item, minutes] : {std::pair{letter, 5}, std::pair{ledger, 190}})
        db.execute("insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCK_UPDATED, LOCKED_BY, IS_CLIENT_EMPLOYEE) "
                   "values (:K, dateadd(minute, -cast(:M as integer), current_timestamp), :E, 0)",
                   {{"K", FileItemLockKey(item, engagement)}, {"M", minutes}, {"E", anna}});
    const std::string left = QString("item %1 of engagement %2 (letter.docx): The document is being edited by another "
                                     "user and is left as it was.")
                                 .arg(letter)
                                 .arg(engagement)
                                 .toStdString();

    const QString converted = run("acConvertFiles", 1);
    EXPECT_THAT(converted.toStdString(), HasSubstr(left));
    // The ledger is written in spite of its old lock. The letter counts as failed and not among
    // those left as they were, although its message says that it is left.
    EXPECT_THAT(converted.toStdString(), HasSubstr("Documents: 2; written: 1; left as they were: 0; failed: 1."));
    EXPECT_EQ(stored(letter, engagement), "letter.docx|aftDocument");
    EXPECT_EQ(recogniseFormat(content(letter, engagement), DocumentKind::Text), OfficeFormat::Docx);
    EXPECT_EQ(stored(ledger, engagement), "ledger.xls|aftSpreadsheet");

    // Clearing respects the same lock. The ledger has become an .xls by now and is cleared in that
    // format, which is the one document written.
    const QString cleared = run("acClearData", 1);
    EXPECT_THAT(cleared.toStdString(), HasSubstr(left));
    EXPECT_THAT(cleared.toStdString(), HasSubstr("written: 1; left as they were: 0; failed: 1."));
    EXPECT_THAT(packagePart(content(letter, engagement), "customXml/item1.xml").toStdString(), HasSubstr("Acme"));
    // The library's documents are no engagement's papers, which are what a member edits.
    EXPECT_THAT(run("acConvertFiles", 0).toStdString(), HasSubstr("written: 2; left as they were: 0; failed: 0."));
}

TEST_F(DocumentConversion, AnOrdinaryLoginIsRefusedAndChangesNothing)
{
    addFile("F1", "letter.docx", "aftDocument", TaggedLetter());
    const qint64 ledger = addFile("F2", "ledger.xlsx", "aftSpreadsheet", Ledger());
    method.reset();
    const qint64 engagement = addBareEngagement(db, methodID);
    // The user gets write access to methods and engagements, and then a place on the team with
    // EDIT_METHOD set, so a refusal must come from not being the owner and not from some lesser
    // right.
    const qint64 anna = app.addUser("ANNA", {{"Methods", aclWrite}, {"AuditMethods", aclWrite}, {"Audits", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)",
               {{"A", engagement}, {"E", anna}});
    const QStringList before = everything();
    app.restart("ANNA");

    for (const auto set : {TServiceDocumentSet::MethodLibrary, TServiceDocumentSet::Audits}) {
        for (const auto kind : {TAuditServiceDocumentRun::Convert, TAuditServiceDocumentRun::Clear}) {
            // The run is called directly, without the window, which shows that the refusal is in
            // the run itself and does not depend on the command being hidden.
            TAuditServiceDocumentRun run(kind, set);
            EXPECT_EQ(errorOf([&] { run.Execute(); }),
                      "Only the database's owner may convert or clear the stored documents.");
        }
    }
    // Nor may she store a document through the service's own procedure, in the library or in her engagement.
    for (const Value& auditID : {Value(), Value(engagement)}) {
        // This goes through the application's own connection, opened by the user's login, so it is
        // the database that decides. A null engagement addresses the library's file, and an id the
        // engagement's copy. Each attempt has its own transaction, so the first failure does not
        // carry over to the second.
        Transaction write(VelDM->cnVel);
        try {
            write.execute(SqlText::dynamic("execute procedure SERVICE_STORE_FILE_DOCUMENT(:A, :I, 'x.xls', "
                                           "'aftSpreadsheet', :D)"),
                          {{"A", auditID}, {"I", ledger}, {"D", CompressStream("forged")}});
            // Without this line a call that succeeded would pass unnoticed, because the other
            // check is in the catch block.
            ADD_FAILURE() << "the procedure ran";
        } catch (const DatabaseError& error) {
            // The kind is checked so that a call failing for another reason, such as a wrong
            // parameter, is not taken for a refusal.
            EXPECT_EQ(error.kind(), DatabaseError::Kind::NoPermission);
        }
    }
    EXPECT_EQ(everything(), before);
}

// On an offline copy the administrator's login stands for the member who took it, and the copy's return carries a
// paper's document back without its name and kind: neither run is offered there, nor runs when asked.
TEST(DocumentConversionOnOfflineCopy, NeitherRunIsOfferedNorRuns)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    // The logon has to be answered while the application is starting, so the expectation is set
    // before startWith.
    ExpectLogonToOfflineCopy(app.ui, 3, "Site visit");
    // The service switch is given here too, so the command is hidden because of the offline copy
    // and not because the switch is missing.
    ASSERT_TRUE(app.startWith({"--service"}));
    // Refreshes the state of the actions first, so that the visibility read below is the one that
    // applies after the logon.
    Action::updateAll();
    EXPECT_FALSE(UiDriver::action(app.mainWindow(), "dxiConvertDocuments").isVisible());
    for (const auto set : {TServiceDocumentSet::MethodLibrary, TServiceDocumentSet::Audits}) {
        for (const auto kind : {TAuditServiceDocumentRun::Convert, TAuditServiceDocumentRun::Clear}) {
            TAuditServiceDocumentRun run(kind, set);
            // The message names offline mode and not ownership, for both sets and both kinds of
            // run.
            EXPECT_EQ(errorOf([&] { run.Execute(); }), "The function is not available in offline mode.");
        }
    }
}

} // namespace
} // namespace quenley::test
