/*
 * Checks what leaves a paper's attachment list: its XML, the files written for the engagement
 * file, and its answers once the engagement is completed or its rows are gone. The fixture stores
 * one file with content and one without, then unloads the list, so the tests start from what the
 * database holds. RecordedArchive keeps the listed entries as joined text, and the written files
 * are read back from its temporary folder.
 */
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_archive.h"
#include "files_fixture.h"
#include "platform/data/errors.h"
#include "platform/xml/xml.h"
#include "support/error_text.h"

#include <QDir>

namespace quenley::test {
namespace {

/// Records what the engagement file's viewer would list.
class RecordedArchive : public IAuditDataArchiveSettings
{
public:
    // Ends with a slash because paths are made by appending to it, as the test does with
    // items/attachments.
    QString DestFolder() const override { return Folder.path() + "/"; }
    bool SaveFileAsPDF() const override { return false; }
    void AddFile(const QString& fileID, const QString& code, const QString& name, const QString& kind,
                 const QString& file, const QString& fileType, const QString& description) override
    {
        Entries << QStringList{fileID, code, name, kind, file, fileType, description}.join('|');
    }

    // The folder is deleted along with this object, so the written files must be read while the
    // archive still exists.
    QTemporaryDir Folder;
    QStringList Entries;
};

class AttachmentsExport : public FilesFixture
{
protected:
    AttachmentsExport()
    {
        services.restart("ANNA");
        TAuditDataAttachments& files = filesOfB11();
        // The name tries to climb out of its folder, and the description holds tags, an ampersand
        // and the sequence that closes a CDATA section.
        TAuditDataAttachment& plan = files.New(-1, "../Plan.docx", "Signed <b>plan</b> ]]> & more", false, true);
        plan.LoadFromFile(writeFile("plan.docx", "Plan"));
        // No content is loaded into this one, which is the case that the archive leaves out.
        files.New(-1, "notes.txt", {}, false, false);
        planID = plan.GetID();
        // What another reader finds: the list as stored.
        filesOfB11().Unload();
    }

    qint64 planID = -1;
};

TEST_F(AttachmentsExport, TheXmlReadsBackWholeWhateverTheDescriptionHolds)
{
    const xml::Document document;
    filesOfB11().WriteXML(document.ensureRoot("Item"));
    // Goes through text and a new parse, so a wrongly escaped character would show as a broken or
    // changed document.
    const xml::Document read = xml::Document::fromText(document.toText());
    const QList<xml::Element> attachments = read.root().children("Attachments").value(0).children("Attachment");
    // Stops the test on a wrong count, since the lines below index both elements.
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].attribute("ID"), QString::number(planID));
    EXPECT_EQ(attachments[0].attribute("FileName"), "../Plan.docx");
    EXPECT_EQ(attachments[0].attribute("Pinned"), "true");
    EXPECT_EQ(attachments[0].children("Description").value(0).firstText(), "Signed <b>plan</b> ]]> & more");
    EXPECT_EQ(attachments[1].attribute("Pinned"), "false");
    EXPECT_TRUE(attachments[1].children("Description").isEmpty()) << "no element for an empty description";
}

TEST_F(AttachmentsExport, TheEngagementFileKeepsEachFileUnderASafeNameThatItsLinkNames)
{
    RecordedArchive archive;
    filesOfB11().SaveArchiveFile(archive);
    ASSERT_EQ(archive.Entries.size(), 1) << "a file without content is neither written nor listed";
    // With an ID of 12 this is 12_.._Plan.docx: the slash has become an underscore, so the name no
    // longer holds a path, and the ID in front tells files of equal name apart.
    const QString saved = QString("%1_.._Plan.docx").arg(planID);
    EXPECT_EQ(archive.Entries.value(0), QString("A-%1||../Plan.docx|Attached file|attachments/%2|docx|"
                                                "Signed <b>plan</b> ]]> & more")
                                            .arg(planID)
                                            .arg(saved));
    const QDir written(archive.DestFolder() + "items/attachments");
    EXPECT_EQ(written.entryList(QDir::Files), QStringList{saved});
    EXPECT_EQ(readBack(written.filePath(saved)), "Plan");
    // This is where ../Plan.docx would land if it were taken as a path from items/attachments.
    EXPECT_FALSE(QFileInfo::exists(archive.DestFolder() + "items/Plan.docx"));
}

TEST_F(AttachmentsExport, AListKnowsItsCountAndFolderBeforeLoadingAndACompletedEngagementKeepsItsFiles)
{
    TAuditDataAttachments unfiled(b11().FileHolder());
    EXPECT_EQ(unfiled.GetCount(), 0) << "no folder, no files, no reading";
    unfiled.SetFolderID(5);
    unfiled.SetFolderID(3);
    EXPECT_EQ(unfiled.GetFolderID(), 5) << "a list keeps the first folder it was given";

    TAuditDataAttachments& files = filesOfB11();
    EXPECT_FALSE(files.Loaded());
    EXPECT_EQ(files.GetCount(), 2);
    EXPECT_FALSE(files.Loaded()) << "counted without loading";

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    // The list is fetched anew after the restart, so it is read from an engagement already
    // completed.
    services.restart("ANNA");
    TAuditDataAttachments& locked = filesOfB11();
    EXPECT_THAT(errorOf([&] { locked.Delete(0); }), testing::HasSubstr("The audit is completed"));
    EXPECT_EQ(locked.GetCount(), 2);
    EXPECT_THAT(errorOf([&] { locked.GetItem(1).SetDescription("Late"); }),
                testing::HasSubstr("The audit is completed"));
    // The refused text must not stay in memory either, or the list would show what was not stored.
    EXPECT_EQ(locked.GetItem(1).GetDescription(), "");
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES"), 2);
}

// A file that a colleague deleted while this list showed it is not said to be renamed, described, pinned or written:
// each update found no row and the list went on as though it had stored. A new content loaded from disk is refused
// before it is stored, as its lock finds no file to guard.
TEST_F(AttachmentsExport, AFileThatAColleagueDeletedMeanwhileTakesNoChangeAndIsRefused)
{
    // The item is taken from the list before the row is deleted, so the list still holds a file
    // that the table has lost.
    TAuditDataAttachments& files = filesOfB11();
    TAuditDataAttachment& plan = files.GetItem(0);
    ASSERT_EQ(plan.GetID(), planID);
    db.execute("delete from AD_ATTACHMENT_FILES");
    // What the user is told, the server's refusals in his words.
    TServerMessages::RegisterCoreExceptions();
    const auto toldOf = [](const std::function<void()>& work) -> std::string {
        try {
            work();
        } catch (const DatabaseError& refusal) {
            return TServerMessages::GetTranslatedMessage(refusal).toStdString();
        } catch (const Error& error) {
            return error.what();
        }
        return "no error";
    };
    const std::string gone = "deleted by another user";
    EXPECT_THAT(toldOf([&] { plan.SetDescription("Late"); }), testing::HasSubstr(gone));
    EXPECT_THAT(toldOf([&] { plan.SetFileName("Late.docx"); }), testing::HasSubstr(gone));
    EXPECT_THAT(toldOf([&] { plan.SetPinned(false); }), testing::HasSubstr(gone));
    EXPECT_THAT(toldOf([&] { plan.LoadFromFile(writeFile("late.docx", "Late")); }), testing::HasSubstr(gone));
    // Still empty after the four attempts: none of them put the row back.
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES"), 0);
}

} // namespace
} // namespace quenley::test
