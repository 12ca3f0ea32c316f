/*
 * Takes file and link papers through the engagement window with a real database underneath: the
 * paper is inserted by SQL, opened, filled, edited, saved, and then checked in the tables and in
 * the stored document. The fixture registers the editors, viewers, reports and plugins first and
 * adds a confirmation letter as paper A3. Dialog callbacks play the user while an action is
 * running, and changes made by SQL play other users or later events. A restart or an unload comes
 * between such a change and the next look at the engagement where the program has to read it
 * afresh. The server variant adds team members and logs in as one after the other.
 */
#include "core/settings/temp_folder.h"
#include "engagement/file_plugins/file_plugins.h"
#include "engagement/files/attachments.h"
#include "engagement/files/file_item.h"
#include "engagement/files/file_item_form.h"
#include "engagement/items/link_items.h"
#include "engagement/reports/engagement_reports_fixture.h"
#include "engagement/views/info_frame.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/memo_frame.h"
#include "engagement/views/steps_form.h"
#include "engagement/views/steps_window.h"
#include "platform/office/package/office_package.h"
#include "platform/office/text_document.h"
#include "platform/office/view/office_editor.h"
#include "platform/office/workbook.h"
#include "plugin_fixture.h"
#include "services/reports/reports_module.h"
#include "support/app/engagement_tree.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/containers/ole_containers.h"
#include "ui/editors/vel_editors.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"
#include "ui/viewers/vel_viewer.h"
#include "util/office/open_xml_tools.h"
#include "util/procs/compression.h"

#include <QDateTime>
#include <QMenu>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A confirmation letter as a firm writes its template: the client in the header and the body, the team, the
/// sign-off and the conclusion bound to the merge data, and a place for the findings report.
QByteArray confirmationTemplate()
{
    // Declares the prefix t that the XPath steps below use; the Template element is in a
    // namespace, so steps without a prefix would not find it.
    const QString mappings = QString("xmlns:t='%1' ").arg(TemplatesNamespace);
    const auto bound = [&](const QString& label, const QString& path) {
        // Builds an absolute path with a position at each step: "Customer/Name" becomes
        // "/t:Template[1]/t:Customer[1]/t:Name[1]".
        QString xpath = "/t:Template[1]";
        for (const QString& step : path.split('/'))
            xpath += "/t:" + step + "[1]";
        // The path also serves as the control's tag, by which a test can find the conclusion
        // again. The dots are placeholder text that filling has to replace.
        return wordParagraph(wordRun(label + ' ') + wordControl(path, wordBinding(mappings, xpath), wordRun("...")));
    };
    // The report's control has no binding; its tag is the script call that yields the content. The
    // data part is an empty Template element, so every bound value seen later was put there by
    // filling.
    return wordPackage(bound("Client:", "Customer/Name") + bound("Manager:", "Employee/ManagerName") +
                           bound("Partner:", "Employee/PartnerName") + bound("Prepared by:", "Document/CreatorName") +
                           bound("Conclusion:", "Document/Conclusion") +
                           wordControl("Test.Reports.RTF('Memo')", {}, wordParagraph(wordRun("[findings]"))),
                       bound("Engagement for", "Customer/Name"),
                       QString(R"(<Template xmlns="%1"/>)").arg(TemplatesNamespace));
}

// The program set up with all that a file paper needs, and one letter, A3, ready in section A.
// Tests add further papers under other codes.
class PaperJourney : public EngagementReports
{
protected:
    // The place decides where the services run; it is a parameter so that a derived fixture can
    // repeat this setup on the server.
    explicit PaperJourney(TestServices::Place place = TestServices::Embedded) : EngagementReports(place)
    {
        RegisterEditors();
        RegisterViewers();
        RegisterOleContainers();
        RegisterReports();
        RegisterFilePlugins();
        RegisterEngagementAttachments();
        RegisterFileItems();
        RegisterEngagementViews();
        registerSampleScriptObjects();
        // Inserted straight into the tables, before a test first opens the engagement's window, so
        // the letter is there when the papers are loaded.
        letterID = addFilePaper("A3", "Confirmation.docx", "aftDocument", confirmationTemplate());
    }

    /// A template paper of section A holding that document.
    qint64 addFilePaper(const QString& code, const QString& fileName, const QString& type, const QByteArray& document)
    {
        const Value section =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'A' and AUDIT_ID = :A", {{"A", auditID}});
        // The new ITEM_ID is returned by the insert and used as the key of the details row, which
        // ties the document to its paper.
        const qint64 id =
            db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                      "ITEM_NAME) values (:A, :S, 9, 'sitFile', :CODE, :NAME) returning ITEM_ID",
                      {{"A", auditID}, {"S", section}, {"CODE", code}, {"NAME", fileName}})
                .toInt64();
        // FILE_ISTEMPLATE is set to 1, and the document goes in compressed, as storedDocument()
        // expects when it reads the column back.
        db.execute("insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_NAME, FILE_TYPE, FILE_ISTEMPLATE, "
                   "FILE_DATA) values (:I, :A, :NAME, :TYPE, 1, :DATA)",
                   {{"I", id}, {"A", auditID}, {"NAME", fileName}, {"TYPE", type}, {"DATA", CompressStream(document)}});
        return id;
    }

    QByteArray storedDocument(qint64 id)
    {
        // Reads the column directly, past the objects the program holds in memory, so it shows
        // what was really stored.
        return DecompressStream(
            db.scalar("select FILE_DATA from AS_IT_FILE_DETAILS where ITEM_ID = :I", {{"I", id}}).toBytes());
    }

    /// Edits the focused paper in the program's window: `work` sees the document as it opened, and it is saved.
    template <class Container, class Document>
    void editInWindow(TAuditDataStepsForm& form, const std::function<void(Document&)>& work)
    {
        // Registered before the action is triggered, as the callback runs while the window is
        // open. The reference cast throws if the paper opened as another kind of document than the
        // test named.
        services.ui.expectDialog<Container>([&](QWidget& container) {
            work(dynamic_cast<Document&>(container.findChild<OfficeEditor*>()->document()));
            services.ui.trigger(container, "acSave");
        });
        services.ui.trigger(form, "acItemEdit");
        services.ui.verify();
    }

    /// The engagement's window with the paper focused among the papers of its section.
    TAuditDataStepsForm& paperInWindow(const QString& code)
    {
        // Each call asks for the engagement and its window anew, which is what tests need after an
        // unload or a restart; a form obtained earlier should not be used any more then.
        TAuditDataStepsForm& form = stepsWindow(engagement());
        focusPaper(form, "A", code);
        return form;
    }

    // Looks only at the letter A3 and at its first custom XML part, the one that the template
    // binds its controls to.
    QString stored(const QString& path) { return xpathOf(storedDocument(letterID), "customXml/item1.xml", path); }

    qint64 letterID = -1;
    QTemporaryDir folder;
};

TEST_F(PaperJourney, ATemplateIsFilledInHeaderAndBodyTheConclusionGoesToTheInformationAndCompletionRefreshesTheSignOff)
{
    TAuditDataStepsForm& form = paperInWindow("A3");
    QString shown, header;
    services.ui.expectDialog<TVelOleContainerWord>([&](QWidget& container) {
        auto& letter = dynamic_cast<TextDocument&>(container.findChild<OfficeEditor*>()->document());
        shown = letter.text();
        // The header's control has the same tag as the client control in the body,
        // "Customer/Name", so it is told apart by its story. The conclusion is typed into its
        // control as a user would do it.
        for (const ContentControl& control : letter.contentControls()) {
            if (control.story == Story::Header)
                header = letter.textOf(control);
            if (control.tag == "Document/Conclusion")
                letter.setText(control, "Balances agreed without exception");
        }
        services.ui.screenshot(container, "file_paper_filled");
        services.ui.trigger(container, "acSave");
    });
    services.ui.trigger(form, "acItemEdit");
    services.ui.verify();
    // Each line is the label from the template, a space, and the filled control; the last comes
    // from the report, which has no label.
    for (const char* line :
         {"Client: Hollin Ltd", "Manager: Daniel Okafor", "Partner: Margaret Harlow", "Findings: none"})
        EXPECT_THAT(shown.toStdString(), HasSubstr(line));
    EXPECT_EQ(header, "Hollin Ltd");
    // Saving the letter carried the typed conclusion out of the document into the paper's own
    // record; the next check shows that the document kept it as well.
    EXPECT_EQ(
        db.scalar("select DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where ITEM_ID = :I", {{"I", letterID}}),
        "Balances agreed without exception");
    EXPECT_EQ(stored("/t:Template/t:Document/t:Conclusion"), "Balances agreed without exception");
    EXPECT_EQ(stored("/t:Template/t:Customer/t:Name"), "Hollin Ltd");
    QString information;
    services.ui.expectDialog<TAuditDataItemsFilesForm>([&](TAuditDataItemsFilesForm& window) {
        services.ui.click(window, "Information");
        TAuditDataFrameInfo* info = nullptr;
        // Every widget of the window is tried and the first that is an information frame is kept;
        // later ones do not replace it.
        for (QWidget* widget : window.findChildren<QWidget*>())
            info = info ? info : dynamic_cast<TAuditDataFrameInfo*>(widget);
        ASSERT_TRUE(info);
        info->SelectTab(TAuditDataFrameInfo::itConclusion);
        services.ui.screenshot(window, "file_paper_information");
        information = info->Memo(TAuditDataFrameInfo::itConclusion).Contents();
        services.ui.trigger(window, "acClose");
    });
    dynamic_cast<TAuditDataItemFile&>(*form.Items().GetItem()).BuildInForm();
    services.ui.verify();
    EXPECT_EQ(information, "Balances agreed without exception") << "the paper's Information shows it";

    // The paper is completed; then the client changes its name, which a completed paper no longer takes.
    services.ui.trigger(form, "acItemComplete");
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Hollin Group' where CONTRACTOR_ID = :C",
               {{"C", clientID}});
    // The name was changed behind the program's back. Starting again makes it read the new name,
    // so the old one in the saved file comes from the completed document and not from data still
    // in memory.
    services.restart();
    TAuditDataStepsForm& again = paperInWindow("A3");
    const QString saved = folder.filePath("confirmation.docx");
    services.ui.expectFile(saved);
    services.ui.trigger(again, "acItemSaveToFile");
    services.ui.verify();
    const QByteArray document = readFile(saved);
    EXPECT_EQ(xpathOf(document, "customXml/item1.xml", "/t:Template/t:Customer/t:Name"), "Hollin Ltd");
    EXPECT_EQ(xpathOf(document, "customXml/item1.xml", "/t:Template/t:Document/t:Conclusion"),
              "Balances agreed without exception");
    EXPECT_NE(xpathOf(document, "customXml/item1.xml", "/t:Template/t:Document/t:CreatorName").trimmed(), "")
        << "the sign-off is refreshed";
    // The bound value is checked once more as it would print, since a correct data part alone does
    // not show that the control displays it.
    EXPECT_THAT(pdfText(OfficeDocument::convert(document, OfficeFormat::Docx, OfficeFormat::Pdf)).toStdString(),
                HasSubstr("Client: Hollin Ltd"));
}

/// A macro-enabled workbook whose XML map takes the client's contact persons into a table, and whose defined names take
/// the client's name and the engagement's manager.
QByteArray contactsWorkbook()
{
    // Starts from the sample ledger and changes only text inside its parts, so the macros and the
    // table's layout are taken over as they are.
    OfficePackage package(sampleLedger());
    // Replaces each text wherever it occurs in the part, in the order given. A text that is not
    // found changes nothing and raises no error, so a change to the sample ledger shows only in
    // the test that uses this workbook.
    const auto replace = [&](const QString& part, const QList<std::pair<QString, QString>>& changes) {
        QString text = QString::fromUtf8(package.part(part));
        for (const auto& [from, to] : changes)
            text.replace(from, to);
        package.setXmlPart(part, xml::Document::fromText(text));
    };
    // The second text includes its quotation marks, so it matches only the complete value and
    // leaves longer names that contain Ledger alone.
    replace("xl/xmlMaps.xml",
            {{"Ledger_Map", "Audit.Customer.Employees_Map"}, {"\"Ledger\"", "\"ContractorEmployees\""}});
    // The first column now takes the contact's name and the second the e-mail address. The amount
    // column was numeric, so its type has to become string for an address to fit.
    replace("xl/tables/table1.xml", {{"/Ledger/Line/@code", "/ContractorEmployees/Row/@Name"},
                                     {"/Ledger/Line/Amount", "/ContractorEmployees/Row/@Email"},
                                     {"xmlDataType=\"double\"", "xmlDataType=\"string\""}});
    replace("xl/tables/singles.xml", {{"/Ledger/Client", "/ContractorEmployees/Note"}});
    // The new names are put in right after an existing one, which serves as the anchor. They point
    // to D1 and D2, the cells the test reads as (1, 4) and (2, 4).
    replace("xl/workbook.xml", {{"<definedName name=\"Double\">Data!$B$2</definedName>",
                                 "<definedName name=\"Double\">Data!$B$2</definedName>"
                                 "<definedName name=\"Customer.Name\">Data!$D$1</definedName>"
                                 "<definedName name=\"Employee.ManagerName\">Data!$D$2</definedName>"}});
    return package.toBytes();
}

// The window offers to write a paper's document out, not to take one from disk, where the server would refuse it:
// on a locked engagement, and for a document that the methodology keeps read-only.
TEST_F(PaperJourney, TheToolbarOffersADocumentOnlyToBeWrittenOutWhereItCannotBeReplaced)
{
    // The second change follows the first taken back.
    for (const auto& [change, back] :
         {std::pair{"update AS_IT_FILE_DETAILS set FILE_READONLY = 1 where AUDIT_ID = :A",
                    "update AS_IT_FILE_DETAILS set FILE_READONLY = 0 where AUDIT_ID = :A"},
          std::pair{"update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", ""}}) {
        // Both passes run the same checks, so a failure message has to say which statement was in
        // force.
        SCOPED_TRACE(change);
        db.execute(change, {{"A", auditID}});
        // The statement went past the program. Without unloading, the window would be built on the
        // engagement as it was before.
        AuditApp->Audits().UnloadCurrent();
        TAuditDataStepsForm& form = paperInWindow("A3");
        // The actions' states are read only after pending events have been handled.
        UiDriver::settle();
        EXPECT_FALSE(UiDriver::action(form, "acItemLoadFromFile").isEnabled());
        EXPECT_TRUE(UiDriver::action(form, "acItemSaveToFile").isEnabled());
        form.close();
        // Tests the first character, so an empty statement is not sent to the database.
        if (*back)
            db.execute(back, {{"A", auditID}});
    }
}

// An edit in the program's window that outlasts its lock: a colleague took the letter over meanwhile and stored his
// version, which stays; the user is told, and her edited file is kept.
TEST_F(PaperJourney, AnEditInTheWindowThatOutlastsItsLockKeepsTheColleaguesVersion)
{
    TAuditDataStepsForm& form = paperInWindow("A3");
    const QByteArray colleagues = sampleLetter();
    services.ui.expectDialog<TVelOleContainerWord>([&](QWidget& container) {
        // The edit is made first, then lock and document change hands, and only then does the user
        // save: this is the order in which an outlasted lock is met.
        dynamic_cast<TextDocument&>(container.findChild<OfficeEditor*>()->document()).appendText("Counted twice.");
        // Run while the window is open, when the edit's lock exists. It now belongs to someone
        // else, which the save has to notice before it writes.
        db.execute("update CORE_LOCKED_OBJECTS set LOCKED_BY = -7, LOCK_UPDATED = current_timestamp");
        db.execute("update AS_IT_FILE_DETAILS set FILE_DATA = :D where ITEM_ID = :I",
                   {{"D", CompressStream(colleagues)}, {"I", letterID}});
        services.ui.expectError("The document could not be stored: Another user took the document over while you "
                                "edited it, and his version stays.\nYour edited file is kept as");
        // The save is refused and the window stays, so the callback leaves it with acCancel. The
        // edited text must not be lost with it.
        services.ui.trigger(container, "acSave");
        services.ui.trigger(container, "acCancel");
    });
    services.ui.trigger(form, "acItemEdit");
    services.ui.verify();
    // Equal bytes mean that neither the refused save nor the cancel wrote to the paper.
    EXPECT_EQ(storedDocument(letterID), colleagues);
    const QStringList kept = QDir(GetTempFolder()).entryList({"brt*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptFile = QDir(GetTempFolder()).filePath(kept[0]);
    EXPECT_THAT(TextDocument(readFile(keptFile)).text().toStdString(), HasSubstr("Counted twice."));
    // The folder is shared with other tests that count its files, so the kept copy is removed once
    // it has been read.
    QFile::remove(keptFile);
    // Ending the edit normally gives up a lock; here it must not remove one that has passed to
    // another user.
    EXPECT_EQ(db.scalar("select count(*) from CORE_LOCKED_OBJECTS where LOCKED_BY = -7"), 1) << "his lock stays";
}

TEST_F(PaperJourney, AWorkbookGetsItsNamedRangesAndTheClientsContactPersonsAndKeepsItsMacros)
{
    // The contact has to be in the table before the workbook is opened, as it is filled on
    // opening.
    db.execute(
        "insert into CRM_CONTRACTOR_EMPLOYEES (CONTRACTOR_ID, EMPLOYEE_NAME, EMPLOYEE_EMAIL) values (:C, :N, :E)",
        {{"C", clientID}, {"N", "Ada Hollin"}, {"E", "ada@hollin.example"}});
    const qint64 ledger = addFilePaper("A4", "Contacts.xlsm", "aftAuto", contactsWorkbook());
    TAuditDataStepsForm& form = paperInWindow("A4");
    editInWindow<TVelOleContainerExcel, Workbook>(form, [&](Workbook& book) {
        // The callback only reads: the values are there before the user does anything. Row 5 is
        // where the table's first contact lands, with the name in column 1 and the address in
        // column 2.
        const Worksheet sheet = book.sheet(1);
        EXPECT_EQ(sheet.cell(1, 4).text(), "Hollin Ltd");
        EXPECT_EQ(sheet.cell(2, 4).text(), "Daniel Okafor");
        EXPECT_EQ(sheet.cell(5, 1).text(), "Ada Hollin");
        EXPECT_EQ(sheet.cell(5, 2).text(), "ada@hollin.example");
    });
    const QByteArray stored = storedDocument(ledger);
    // Filling and saving rewrite the workbook, so the macro part is compared byte for byte with
    // the one that was put in.
    EXPECT_EQ(packagePart(stored, "xl/vbaProject.bin"), sampleMacros());
    EXPECT_TRUE(partsOf(stored).contains("xl/vbaProject.bin"));
}

/// A Word 97-2003 letter whose table takes the findings report below its DOCVARIABLE field.
QByteArray findingsLetter()
{
    // The field with the report's script call is in the first row and the placeholder in the
    // second. The report belongs in that second row, so a filled table still has two.
    const QString table = QString("<w:tbl><w:tblGrid><w:gridCol w:w=\"5000\"/></w:tblGrid><w:tr><w:tc>%1</w:tc></w:tr>"
                                  "<w:tr><w:tc>%2</w:tc></w:tr></w:tbl>")
                              .arg(wordParagraph(wordField("DOCVARIABLE \"Test.Reports.RTF('Memo')\"")),
                                   wordParagraph(wordRun("[findings]")));
    // The letter is composed as a Word package and then converted to the binary format. Its XML
    // part is not a Template, so the merge data cannot reach it by binding; the test finds the
    // client's name as a document property instead.
    return OfficeDocument::convert(
        wordPackage(wordParagraph(wordRun("Findings")) + table + wordParagraph(wordRun("End")),
                    wordParagraph(wordRun("Hollin")), "<x xmlns=\"urn:x\"/>"),
        OfficeFormat::Docx, OfficeFormat::Doc);
}

TEST_F(PaperJourney, AWord2003LetterEditedTwiceHoldsOneReport)
{
    const qint64 letter = addFilePaper("A5", "Findings.doc", "aftWord2003", findingsLetter());
    TAuditDataStepsForm& form = paperInWindow("A5");
    // The second edit opens what the first one stored. A report that was added instead of replaced
    // would give the table a third row or the cell a second text.
    for (int time = 0; time < 2; ++time)
        editInWindow<TVelOleContainerWord, TextDocument>(form, [](TextDocument&) {});
    const TextDocument stored(storedDocument(letter), OfficeFormat::Doc);
    // Stops the test unless there is exactly one table, since at(0) below needs it.
    ASSERT_EQ(stored.tables().size(), 1);
    EXPECT_EQ(stored.tables().at(0).rowCount(), 2);
    EXPECT_EQ(stored.tables().at(0).text(2, 1).trimmed(), "Findings: none");
    EXPECT_EQ(stored.property("Customer.Name").toString(), "Hollin Ltd");
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// A4 links to a letter on disk that the team filled outside the program, its conclusion typed in.
Value addLinkToFilledLetter(TestDatabase& db, qint64 auditID, const QString& letter, const QString& code = "A4",
                            const QString& conclusion = "Agreed with the bank")
{
    // Changes the application's settings, so the letters are read and written directly, without
    // the office, from here on.
    AppProperties().FileProperties.DocumentOptions.ReadWriteMethod = rwmDirect;
    // The fixture registers file papers but not link papers, so this is done here, before the
    // engagement with the link is opened.
    RegisterLinkItems();
    replaceFile(letter, confirmationTemplate());
    // Writes a part that has a conclusion and nothing else, as if the team had typed it in. The
    // text goes into the XML as it is, so it must not contain characters such as & or <.
    TWordXMLPartTools::WriteXmlPart(letter,
                                    QString("<Template xmlns=\"%1\"><Document><Conclusion>%2"
                                            "</Conclusion></Document></Template>")
                                        .arg(TemplatesNamespace, conclusion),
                                    TemplatesNamespace);
    const Value section =
        db.scalar("select STEP_ID from AS_AUDIT_STEPS where STEP_SHIF = 'A' and AUDIT_ID = :A", {{"A", auditID}});
    const Value link = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                                 "ITEM_NAME) values (:A, :S, 9, 'sitLink', :CODE, 'Bank letter') returning ITEM_ID",
                                 {{"A", auditID}, {"S", section}, {"CODE", code}});
    // The link holds only the letter's path; the document stays on disk and is not copied into the
    // database.
    db.execute(
        "insert into AS_IT_LINK_DETAILS (ITEM_ID, AUDIT_ID, LINK_URL, LINK_TYPE) values (:I, :A, :U, 'iltShell')",
        {{"I", link}, {"A", auditID}, {"U", letter}});
    return link;
}

// "Load template data" takes the conclusion typed into the linked letter into the link paper's information, where it
// is stored; "Save template data" fills the letter with the engagement's data.
TEST_F(PaperJourney, ALinksLoadTemplateDataStoresTheConclusionOfTheLinkedLetter)
{
    const Value link = addLinkToFilledLetter(db, auditID, folder.filePath("confirmation.docx"));
    TAuditDataStepsForm& form = stepsWindow(engagement());
    // The menu belongs to the item, so a paper must have been found and focused; the check below
    // ends the test before a null is used.
    IAuditDataItem* paper = focusPaper(form, "A", "A4").GetItem();
    ASSERT_TRUE(paper);
    // There is no save step after the menu entry: the conclusion is read from the table at once,
    // so loading must have stored it.
    services.ui.trigger(*paper->PopupMenu(), "miLoadTemplateData");
    EXPECT_EQ(db.scalar("select DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where ITEM_ID = :I", {{"I", link}})
                  .toString(),
              "Agreed with the bank");
    services.ui.trigger(*paper->PopupMenu(), "miSaveTemplateData");
    // The letter's part had no Name before, so the value can only come from saving. It is the
    // paper's code and name with a space between: "A4" and "Bank letter".
    EXPECT_EQ(
        xpathOf(readFile(folder.filePath("confirmation.docx")), "customXml/item1.xml", "/t:Template/t:Document/t:Name"),
        QString("A4 Bank letter"));
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// On the server, where the paper's content is judged by the stored marks.
class PaperJourneyOnServer : public PaperJourney
{
protected:
    // Repeats the whole setup of the base fixture, with only the place changed.
    PaperJourneyOnServer() : PaperJourney(TestServices::Server) {}

    /// On the team with that level at the engagement's root.
    qint64 addMember(const QString& login, TAuditAccessLevel level)
    {
        // Three things make a working member: a user with rights to the audit modules, a row in
        // the engagement's team, and an access level on its root step, whose id is looked up from
        // the engagement.
        const qint64 employee = services.addUser(login, {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", auditID}, {"E", employee}});
        db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, "
                   ":E, :L, 1, 1)",
                   {{"A", auditID}, {"E", employee}, {"L", int(level)}});
        return employee;
    }
};

// A link that a reviewer has checked keeps the information it was signed off with: its own "Load template data" is
// off, as "Load from file" is, and its section's takes the data of the other links and passes it over without a word,
// where the server refused it once chosen and the section's load stopped there.
TEST_F(PaperJourneyOnServer, ACheckedLinkTakesNoTemplateDataAndItsSectionsLoadPassesItOver)
{
    const Value checked = addLinkToFilledLetter(db, auditID, folder.filePath("bank.docx"));
    // The second letter has its own code, file and conclusion. The first uses the defaults, A4 and
    // "Agreed with the bank", so a conclusion stored for the wrong link would be noticed.
    const Value open = addLinkToFilledLetter(db, auditID, folder.filePath("lawyer.docx"), "A5", "No claims pending");
    addMember("MEMBER", aalFull);
    addMember("REVIEWER", aalController);
    // Both users must exist before the program is restarted under their names. The check is made
    // in the reviewer's session, and the rest runs as a member with full access who did not make
    // it.
    services.restart("REVIEWER");
    focusPaper(stepsWindow(engagement()), "A", "A4").GetItem()->DoCheck(true, QDateTime::currentDateTime());

    services.restart("MEMBER");
    TAuditDataStepsForm& form = stepsWindow(engagement());
    IAuditDataItem* paper = focusPaper(form, "A", "A4").GetItem();
    ASSERT_TRUE(paper);
    QMenu& menu = *paper->PopupMenu();
    // The menu is never opened here, so its entries are asked to work out their state by hand.
    // Entries that are not of the program's Action type, such as separators, are skipped by the
    // cast.
    for (QAction* entry : menu.actions())
        if (auto* action = qobject_cast<Action*>(entry))
            action->update();
    EXPECT_FALSE(UiDriver::action(menu, "miLoadTemplateData").isEnabled());
    EXPECT_TRUE(UiDriver::action(menu, "miSaveTemplateData").isEnabled()) << "writing the data out only reads it";

    TAuditDataStep* section = findSection(dynamic_cast<TAuditDataStep&>(engagement().RootStep()), "A");
    ASSERT_TRUE(section);
    // No message is announced before this, as the load is meant to run through quietly although
    // one of the section's links is checked.
    services.ui.trigger(*section->PopupMenu(), "miItemLoadTemplateData");
    // Reads by link id from the table, so the two results are told apart by the paper they were
    // stored for.
    const auto conclusion = [&](const Value& link) {
        return db.scalar("select DOCUMENT_CONCLUSION from AD_DOCUMENT_CONCLUSIONS where ITEM_ID = :I", {{"I", link}})
            .toString();
    };
    EXPECT_EQ(conclusion(open), "No claims pending");
    EXPECT_EQ(conclusion(checked), "");
}

} // namespace
} // namespace quenley::test
