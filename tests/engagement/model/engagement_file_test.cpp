/*
 * Exercises the export of an engagement to an archive folder and the queueing of working papers as
 * e-mail, mostly against a test database. Sections and papers add their nodes to the steps
 * document held by the settings, write their pages under "items" and register rows for the file
 * list; SaveJSON then turns both into scripts under "js". The fixture registers a paper class with
 * predictable output before it asks for a paper. Tests that change rows directly unload or reload
 * the objects afterwards, since loaded ones would still hold the old values.
 */
#include "engagement/model/archive_settings.h"
#include "engagement/model/item_classes.h"
#include "engagement_fixture.h"
#include "platform/system/files.h"
#include "support/folder_listing.h"
#include "support/services/quiet_messaging.h"
#include "util/templates/mustache_objects.h"

#include <QDir>
#include <QFile>

namespace quenley::test {
namespace {

// A file that cannot be opened yields a marker with its path, so a failed comparison names the
// missing file instead of showing an empty string.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing " + path + ">";
    return QString::fromUtf8(file.readAll());
}

TEST(ArchiveSettings, MergesRowsByTheirIDAndEscapesEachValueOnce)
{
    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    EXPECT_TRUE(settings.CreateHTMLFiles());
    EXPECT_FALSE(settings.SaveFileAsPDF());
    settings.SetDestFolder(folder.path());
    EXPECT_EQ(settings.DestFolder(), folder.path() + '/');

    // Saving with no rows still creates the "js" folder and a valid empty list.
    settings.SaveJSON();
    EXPECT_EQ(readText(folder.filePath("js/files_json.js")), "var files = { \"aaData\": [] }");

    // The first argument is the row's key. All three calls share "Audit", so they end in one row
    // that keeps R1's texts from the first call. The second call adds just r2.pdf, and the third
    // adds nothing, because r1.pdf is already listed, even though its type differs.
    settings.AddFile("Audit", "R1", "Say \"hi\"\nit's C:\\x", "Report", "r1.pdf", "pdf", "first");
    settings.AddFile("Audit", "R2", "Another name", "Other", "r2.pdf", "pdf", "second");
    settings.AddFile("Audit", "R2", "Another name", "Other", "r1.pdf", "html", "");
    settings.SaveJSON();
    // Quote, line break, apostrophe and backslash each gain one level of escaping in the file; the
    // further backslashes here belong to the C++ literal. The comma after the last file entry is
    // part of the expected format.
    EXPECT_EQ(readText(folder.filePath("js/files_json.js")),
              "var files = { \"aaData\": [[\"R1\", \"Say \\\"hi\\\"\\nit\\'s C:\\\\x\", \"Report\", \"first\",["
              "{ type: \"pdf\", file: \"r1.pdf\" }, { type: \"pdf\", file: \"r2.pdf\" }, ]]] }");
}

TEST(ArchiveSettings, TurnsTheStepsDocumentIntoTheViewersTreeInPlainASCII)
{
    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path());
    const xml::Element root = settings.StepsDoc().ensureRoot("Step").setAttribute("Name", "Prüfung");
    const xml::Element steps = root.appendChild("Steps");
    // Two Step elements under one parent become a JSON array, while the single Item becomes a
    // plain object, so the shape depends on how many siblings share a name.
    steps.appendChild("Step").setAttribute("ID", "1").appendChild("Items").appendChild("Item").setAttribute("ID", "7");
    steps.appendChild("Step").setAttribute("ID", "2");
    settings.SaveJSON();

    const QByteArray expected = "var steps = {\"Name\":\"Pr\\u00fcfung\",\"Steps\":{\"Step\":[{\"ID\":\"1\",\"Items\":"
                                "{\"Item\":{\"ID\":\"7\"}}},{\"ID\":\"2\"}]}};";
    QFile file(folder.filePath("js/steps_json.js"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
}

TEST(ArchiveSettings, SavedItemsRefuseWhatTheyDoNotHoldOrHoldAlready)
{
    TAuditDataSavedItems saved;
    xml::Document document;
    const xml::Element element = document.ensureRoot("Item");
    EXPECT_FALSE(saved.Contains(5));
    EXPECT_THROW(saved.GetItem(5), Error);
    // SetItem replaces an entry that exists and does not create one; Add is the opposite and
    // throws on an ID already held.
    EXPECT_THROW(saved.SetItem(5, element), Error);
    saved.Add(5, element);
    EXPECT_TRUE(saved.Contains(5));
    EXPECT_EQ(saved.GetItem(5), element);
    EXPECT_THROW(saved.Add(5, element), Error);
    saved.Clear();
    EXPECT_FALSE(saved.Contains(5));
}

/// A kind with a stylesheet, a report and content of its own, and an attachment for its e-mail.
class ReportingPaper : public TAuditDataItem
{
public:
    // Passes sitDocument whichever kind the class is registered for.
    explicit ReportingPaper(const TAuditDataItemPlace& place) : TAuditDataItem(place, sitDocument) {}
    QString XSLFilename() const override { return "paper.xsl"; }
    // The mail test expects this name with "Send" appended as the template class.
    QString ClassName() const override { return "TAuditDataItemFile"; }
    bool CanSendEmails() override { return true; }
    // Counts reports over all instances, so a test that checks it has to reset it first.
    inline static int reports = 0;

protected:
    // Leaves two traces: a row in the settings' file list under a key made from the paper's ID,
    // and a PDF attribute on the node, by which a test can tell that the report step ran before
    // the node was copied.
    void SaveArchiveReport(IAuditDataArchiveSettings& settings, const xml::Element& node) override
    {
        ++reports;
        settings.AddFile("D-" + QString::number(ID()), Shif(), Name(), "PDF", Shif() + ".pdf", "pdf", {});
        node.setAttribute("PDF", Shif() + ".pdf");
    }
    void SaveArchiveContent(IAuditDataArchiveSettings&, const xml::Element& node) override { node.appendChild("Own"); }
    std::vector<TOnDemandAttachment> GetMessagingAttachments() override
    {
        // The content is produced when the function is called, not here. It captures this, so the
        // paper must outlive the attachment.
        return {{Shif() + ".txt", "text/plain", [this] { return Shif().toUtf8(); }}};
    }
};

class EngagementFile : public EngagementFixture
{
protected:
    // Prepares the engagement and the archive folder. The classes are registered before any paper
    // is requested, so papers of these kinds are created as ReportingPaper.
    EngagementFile()
    {
        for (const char* kind :
             {sitChecklist, sitDocument, sitQuestionnaire, sitProgram, sitLeadSchedule, sitSpreadSheet})
            RegisterAuditDataItemClass<ReportingPaper>(kind);
        auditID = addBareEngagement(db, methodID);
        settings.SetDestFolder(folder.path());
        makeFolder(folder.filePath("items"));
        // Pages are rendered with the stylesheet found in "items" under the name XSLFilename
        // returns, so it must be there before a paper is saved. Its template matches StepItem, the
        // root of a paper's own document, and prints the name in a paragraph that the tests look
        // for.
        replaceFile(folder.filePath("items/paper.xsl"), [](QIODevice& file) {
            file.write("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                       "<xsl:output method=\"html\"/><xsl:template match=\"/StepItem\">"
                       "<p><xsl:value-of select=\"@Name\"/></p></xsl:template></xsl:stylesheet>");
        });
        // Sections are appended below this element, which is also what SaveJSON would write out.
        root = settings.StepsDoc().ensureRoot("Step");
    }

    // The directory is deleted with the fixture, so files must be read within the test.
    QTemporaryDir folder;
    TAuditDataArchiveSettings settings;
    xml::Element root;
};

TEST_F(EngagementFile, APlainPaperWritesItsDetailsAndNoEmptyChildren)
{
    TAuditDataItem& plain = paper("B.1", "B11");
    plain.SaveToXML(folder.filePath("plain.xml"));
    // simplified() folds line breaks and indentation into single spaces, so the layout is not
    // compared. The element closes itself: with no mark and no comment there is no child, and an
    // unset number gives no attribute.
    EXPECT_EQ(readText(folder.filePath("plain.xml")).simplified(),
              QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                      "<?xml-stylesheet type=\"text/xsl\" href=\"paper.xsl\"?> "
                      "<StepItem ID=\"%1\" Shif=\"B11\" Name=\"Cash audit program\" ItemType=\"sitDocument\" "
                      "ExpectedHours=\"0\" Enabled=\"true\" TBC=\"true\" TBD=\"true\" Active=\"true\" "
                      "IsActive=\"true\" IsVisible=\"true\" ActIsActive=\"true\" ActIsVisible=\"true\"/>")
                  .arg(plain.ID()));

    plain.SetNumber("N-7");
    plain.DoComplete(true, QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    // The comment goes straight into the table, past the loaded object, so Load has to fetch it
    // before the second save.
    db.execute("update AD_AUDIT_STEP_ITEMS set COMMENT = 'Look again' where ITEM_ID = :ITEM_ID",
               {{"ITEM_ID", plain.ID()}});
    plain.Load();
    plain.SaveToXML(folder.filePath("marked.xml"));
    const xml::Element item = xml::Document::fromFile(folder.filePath("marked.xml")).root();
    EXPECT_EQ(item.attribute("Number"), "N-7");
    EXPECT_TRUE(item.child("Checked").isNull());
    EXPECT_EQ(item.child("Completed").attribute("CompletedBy"), QString::number(CurrentEmployeeID()));
    // The completion was at 10:30 on 4 March 2026. No part of that date contains "10", so finding
    // it would mean the time was written too.
    EXPECT_FALSE(item.child("Completed").attribute("CompletedOn").contains("10"))
        << "the paper's own document gives the date alone";
    EXPECT_EQ(item.child("Comment").text(), "Look again");
}

TEST_F(EngagementFile, WritesEachPaperOnceAndGivesEverySectionACopy)
{
    paper("B.1", "B11").DoCheck(true, QDateTime(QDate(2026, 3, 4), QTime(9, 15)));
    // B22 is switched off in the table, which leaves B21 as the one active paper of B.2.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_SHIF = 'B22' and AUDIT_ID = :AUDIT_ID",
               {{"AUDIT_ID", auditID}});
    // Drops the loaded engagement, so the section and paper requested next are built from the
    // changed rows. References taken before this point must not be used after it.
    audits().UnloadCurrent();
    TAuditDataStep& fieldwork = section("B");
    TAuditDataItem& program = paper("B.1", "B11");
    ReportingPaper::reports = 0;

    fieldwork.SaveToAuditArchive(settings, root, nullptr);
    // The same paper once more, as a reference under another section would write it.
    const xml::Element other = root.appendChild("Other");
    // This second save has to add a node without producing the page or the report again.
    program.SaveToAuditArchive(settings, other);

    EXPECT_EQ(filesBelow(folder.filePath("items")),
              QStringList({"Item_" + QString::number(program.ID()) + ".html",
                           "Item_" + QString::number(paper("B.1", "B12").ID()) + ".html",
                           "Item_" + QString::number(paper("B.2", "B21").ID()) + ".html", "paper.xsl"}))
        << "only the pages; the inactive paper writes nothing";
    // B11, B12 and B21 report once each. B11 is saved twice but counted once, and the inactive B22
    // is not counted.
    EXPECT_EQ(ReportingPaper::reports, 3);
    const xml::Element step = root.child("Step");
    EXPECT_EQ(step.attribute("Shif"), "B");
    EXPECT_EQ(step.attribute("ChildCount"), "2");
    EXPECT_EQ(step.attribute("FDisplayableChildren"), "2");
    const xml::Element receivables = step.selectFirst("Steps/Step[@Shif='B.2']");
    // ItemCount includes the inactive B22, DisplayableItems does not: 2 against 1.
    EXPECT_EQ(receivables.attribute("ItemCount"), "2");
    EXPECT_EQ(receivables.attribute("DisplayableItems"), "1") << "the inactive paper is not listed";
    // The check on B11 stays with the paper and does not mark the section above it.
    EXPECT_FALSE(step.hasAttribute("CheckedOn"));
    EXPECT_TRUE(step.child("Items").isNull()) << "the section has no papers of its own";
    const xml::Element written = step.selectFirst("Steps/Step[@Shif='B.1']/Items/Item[@Shif='B11']");
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.attribute("Checked"), "true");
    // Here the time is kept, unlike in the paper's own document. The check was at 9:15 and its
    // date has no 9, so the digit can come from the hour alone.
    EXPECT_TRUE(written.attribute("CheckedOn").contains("9")) << written.attribute("CheckedOn").toStdString();
    EXPECT_FALSE(written.hasAttribute("CompletedOn"));
    EXPECT_EQ(written.attribute("PDF"), "B11.pdf");
    EXPECT_FALSE(written.child("Own").isNull());
    // The copy is complete, including the PDF attribute and the Own child that the first save
    // added.
    EXPECT_EQ(other.child("Item").toXml(), written.toXml());
    EXPECT_TRUE(step.selectFirst("Steps/Step[@Shif='B.2']/Items/Item[@Shif='B22']").isNull());
    EXPECT_TRUE(readText(folder.filePath("items/Item_" + QString::number(program.ID()) + ".html"))
                    .contains("<p>Cash audit program</p>"));
    // Opened again for its raw bytes, because the byte-order mark has to be seen before any
    // decoding.
    QFile page(folder.filePath("items/Item_" + QString::number(program.ID()) + ".html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().startsWith("\xEF\xBB\xBF")) << "the pages are UTF-8 with a byte-order mark";
}

TEST_F(EngagementFile, WithoutPagesLeavesTheDocumentsAndListsThemAsXML)
{
    // Switches off the conversion, so the XML document stays in "items" and no HTML page appears
    // beside it.
    settings.SetCreateHTMLFiles(false);
    TAuditDataItem& program = paper("B.1", "B11");
    const QString written = program.WriteXML(settings);
    EXPECT_EQ(written, folder.filePath("items/Item_" + QString::number(program.ID()) + ".xml"));
    EXPECT_EQ(filesBelow(folder.filePath("items")),
              QStringList({"Item_" + QString::number(program.ID()) + ".xml", "paper.xsl"}));
    settings.SaveJSON();
    // The list names the file without its folder, although WriteXML returns the full path.
    EXPECT_TRUE(readText(folder.filePath("js/files_json.js"))
                    .contains("{ type: \"xml\", file: \"Item_" + QString::number(program.ID()) + ".xml\" }"));
}

TEST_F(EngagementFile, AnInactiveSectionWritesNothingOfItsSubtree)
{
    // Only section B itself is switched off; its subsections and papers keep their own flags, so
    // their absence from the archive follows from the parent.
    db.execute("update AS_AUDIT_STEPS set STEP_ACTIVE = 0 where STEP_SHIF = 'B' and AUDIT_ID = :AUDIT_ID",
               {{"AUDIT_ID", auditID}});
    audits().UnloadCurrent();
    section("B").SaveToAuditArchive(settings, root, nullptr);
    EXPECT_TRUE(root.children().isEmpty());
    EXPECT_FALSE(QDir(folder.filePath("items")).exists("Item_" + QString::number(paper("B.1", "B11").ID()) + ".html"));
}

// Replaces the composing of messages but not the queueing. It records what the paper passed in,
// then hands a fixed subject and body to the callback, which writes the real rows.
struct QueueingMessaging : QuietMessaging
{
    void SendEmails(const QString& templateClass, TMustacheObjectList& objects, const QString& recipient,
                    const std::vector<TOnDemandAttachment>& attachments,
                    std::function<qint64(const TComposedEmail&)> addToQueue) override
    {
        // Both the "WorkingPaper" object and its Name are dereferenced, so the paper has to supply
        // them before it calls this.
        sent = QStringList{templateClass, recipient, *objects.GetItemByName("WorkingPaper")->GetPropertyValue("Name"),
                           QString::number(attachments.size())};
        ids.push_back(
            addToQueue({.Recipient = recipient, .Subject = "Paper", .Body = "See", .Attachments = attachments}));
    }

    // Static because the module is registered by type and the test holds no instance to ask.
    inline static QStringList sent;
    inline static std::vector<qint64> ids;
};

TEST_F(EngagementFile, SendsAPaperToTheClientThroughTheQueueLinkedToThePaper)
{
    // Has to be registered before SendByEmail, which reaches messaging through the IVelMessaging
    // interface.
    RegisterModule<IVelMessaging, QueueingMessaging>();
    const qint64 client =
        insertRow(db, "CRM_CONTRACTORS",
                  {{"CONTRACTOR_NAME", "Northwind"}, {"CONTRACTOR_EMAIL", "books@northwind.test"}}, "CONTRACTOR_ID")
            .toInt64();
    // The recipient is the address of the engagement's contractor, so the new link must be in the
    // table and the engagement unloaded before the paper is sent.
    db.execute("update AUDIT_AUDITS set CONTRACTOR_ID = :C where AUDIT_ID = :A", {{"C", client}, {"A", auditID}});
    audits().UnloadCurrent();
    TAuditDataItem& program = paper("B.1", "B11");
    program.SendByEmail();

    EXPECT_EQ(QueueingMessaging::sent,
              QStringList({"TAuditDataItemFileSend", "books@northwind.test", "Cash audit program", "1"}));
    // The inner join drops a queued message that has no link to a paper. The single expected row
    // therefore shows the message, its link to paper and engagement, and its one attachment
    // together.
    EXPECT_EQ(
        db.rows("select Q.TEMPLATE_CLASS, Q.EMAIL_TO, M.ITEM_ID, M.AUDIT_ID, "
                "(select count(*) from MESSAGE_EMAIL_ATTACHMENTS A where A.EMAIL_ID = Q.EMAIL_ID) "
                "from MESSAGE_EMAIL_QUEUE Q join AD_AUDIT_STEP_ITEMS_MESSAGES M on M.EMAIL_ID = Q.EMAIL_ID"),
        QStringList({QString("TAuditDataItemFileSend|books@northwind.test|%1|%2|1").arg(program.ID()).arg(auditID)}));
}

TEST_F(EngagementFile, AMessageWhoseAttachmentFailsIsNotQueuedAtAll)
{
    TAuditDataItem& program = paper("B.1", "B11");
    const TOnDemandAttachment good{"a.txt", "text/plain", [] { return QByteArray("a"); }};
    // Throws when its content is requested, that is, while the message is being queued.
    const TOnDemandAttachment bad{"b.txt", "text/plain", []() -> QByteArray { throw Error("The file is gone."); }};
    // First a message that succeeds, to give the counts a baseline: one message and two
    // attachments, even though both have the same name.
    const qint64 id = program.QueueEmail("TAuditDataItemSend", {.Recipient = "x@y.test", .Attachments = {good, good}});
    EXPECT_EQ(db.rows("select count(*) from MESSAGE_EMAIL_ATTACHMENTS where EMAIL_ID = :ID", {{"ID", id}}),
              QStringList{"2"});

    // The good attachment comes first, so the failure strikes partway through. The counts must
    // still be 1 and 2 afterwards, so neither the message nor its first attachment may remain.
    EXPECT_THROW(program.QueueEmail("TAuditDataItemSend", {.Recipient = "x@y.test", .Attachments = {good, bad}}),
                 Error);
    EXPECT_EQ(db.rows("select count(*) from MESSAGE_EMAIL_QUEUE"), QStringList{"1"})
        << "a message without the attachments it was written with must not wait to be sent";
    EXPECT_EQ(db.rows("select count(*) from MESSAGE_EMAIL_ATTACHMENTS"), QStringList{"2"});
}

// Runs the fixture on a database server, where separate users can log in with rights of their own.
class EngagementFileOnServer : public EngagementFixture
{
protected:
    EngagementFileOnServer() : EngagementFixture(TestServices::Server) {}
};

TEST_F(EngagementFileOnServer, OnlyTheTeamQueuesMessagesAboutItsPapers)
{
    // Both users get the same rights, so what tells them apart is membership of the team.
    const std::map<QString, TACLType> rights{{"Audits", aclWrite}, {"Messaging", aclWrite}};
    const qint64 member = services.addUser("MEMBER", rights);
    services.addUser("OUTSIDER", rights);
    auditID = addBareEngagement(db, methodID);
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
    // Reading a paper is enough to send it.
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)",
               {{"ID", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}})},
                {"A", auditID},
                {"E", member}});
    // Looked up by query rather than through a paper object, so the outsider's call can name a
    // paper that really exists.
    const qint64 itemID =
        db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11' and AUDIT_ID = :A", {{"A", auditID}})
            .toInt64();

    // The outsider calls the stored procedure over a separate connection, without the paper
    // classes, so the refusal has to come from the database itself.
    Connection outsider(db.options("OUTSIDER"));
    // errorOf gives the error's text and an empty string when nothing was thrown, so a text that
    // is not empty means the call was refused.
    EXPECT_FALSE(errorOf([&] {
                     outsider.defaultTransaction().execute(
                         SqlText::dynamic("select EMAIL_ID from ADD_AUDIT_STEPITEM_MSG_EMAIL_Q('S', 'x@y.test', null, "
                                          "null, 'B', null, :A, :I, 'TAuditDataItemSend', null, 1, 0, null)"),
                         {{"A", auditID}, {"I", itemID}});
                 }).empty());

    // From here the services run as MEMBER, so the paper is loaded and the message queued under
    // that user's rights.
    services.restart("MEMBER");
    const TOnDemandAttachment file{"b11.txt", "text/plain", [] { return QByteArray("B11"); }};
    const qint64 id =
        paper("B.1", "B11").QueueEmail("TAuditDataItemSend", {.Recipient = "x@y.test", .Attachments = {file}});
    // The one row carries the member's employee ID and one attachment. A message queued by the
    // outsider would show up as a second row.
    EXPECT_EQ(db.rows("select Q.EMPLOYEE_ID, M.ITEM_ID, (select count(*) from MESSAGE_EMAIL_ATTACHMENTS A "
                      "where A.EMAIL_ID = Q.EMAIL_ID) from MESSAGE_EMAIL_QUEUE Q "
                      "join AD_AUDIT_STEP_ITEMS_MESSAGES M on M.EMAIL_ID = Q.EMAIL_ID"),
              QStringList{QString("%1|%2|1").arg(member).arg(itemID)});
    EXPECT_GT(id, 0);
}

} // namespace
} // namespace quenley::test
