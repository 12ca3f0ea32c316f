#include "engagement/model/audit_data_method.h"
#include "engagement_file_fixture.h"
#include "platform/system/files.h"
#include "support/file_size_limit.h"
#include "support/folder_listing.h"
#include "support/office/office_samples.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// The sample firm on its server, where the assistant works under her own login.
class EngagementFileOnServer : public EngagementFileRun
{
protected:
    EngagementFileOnServer() : EngagementFileRun(TestApp::Server) {}

    /// The assistant's level on a section of the engagement and below; the root's section has the code "".
    void giveAssistant(const QString& sectionCode, int level)
    {
        app.database().execute(
            "update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE) "
            "values (:STEP_ID, :AUDIT_ID, :EMPLOYEE_ID, :LEVEL, :CAN_SAVE) matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID)",
            {{"STEP_ID", sectionID(sectionCode)},
             {"AUDIT_ID", firm.engagement},
             {"EMPLOYEE_ID", firm.staff.assistant},
             {"LEVEL", level},
             {"CAN_SAVE", level >= 3 ? 1 : 0}});
    }

    qint64 sectionID(const QString& code)
    {
        if (code.isEmpty())
            return app.database()
                .scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}})
                .toInt64();
        return app.database()
            .scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :S",
                    {{"A", firm.engagement}, {"S", code}})
            .toInt64();
    }

    void asAssistant()
    {
        app.restart("NAIR");
        OpenEngagement(app, "Calder Mills Ltd");
    }
};

// A member denied a section writes a file without it: its element, its papers' pages and its papers in the reports
// are absent. A member who may only read the engagement's root is refused, and nothing is written.
TEST_F(EngagementFileOnServer, AMemberWritesOnlyWhatHeMayReadAndNeedsFullAccessAtTheRoot)
{
    const QStringList denied = app.database().rows(
        "select I.ITEM_ID || ' ' || I.ITEM_NAME from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S on S.STEP_ID = "
        "I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A and S.STEP_SHIF = 'B.1'",
        {{"A", firm.engagement}});
    ASSERT_FALSE(denied.isEmpty());
    giveAssistant("B.1", 1);
    asAssistant();

    const WrittenFile file = write({});
    EXPECT_THAT(file.sectionIDs(), Not(testing::Contains(QString::number(sectionID("B.1")))));
    EXPECT_THAT(file.sectionIDs(), testing::Contains(QString::number(sectionID("A"))));
    const QString report = pdfText(readFile(target + "/items/reports/R_UncompletedDocuments.pdf"));
    for (const QString& paper : denied) {
        const QString id = paper.section(' ', 0, 0), name = paper.section(' ', 1);
        EXPECT_FALSE(file.has("items/Item_" + id + ".html")) << name.toStdString();
        EXPECT_THAT(report.toStdString(), Not(HasSubstr(name.toStdString())));
    }
    EXPECT_THAT(report.toStdString(), HasSubstr("Completion review"));

    giveAssistant("", 2);
    asAssistant();
    const QString other = root.filePath("read only");
    try {
        WriteAuditArchive(engagement(), {.Folder = other}, nullptr);
        ADD_FAILURE() << "written by a reader";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "You have no permission to create engagement file.");
    }
    EXPECT_FALSE(QFileInfo::exists(other));
}

// The main window's command works on the chosen engagement before any of its windows has read its sections: the
// member's access to the root is read for it, not taken as none.
TEST_F(EngagementFileOnServer, TheChosenEngagementIsWrittenBeforeAWindowOfItReadsIt)
{
    giveAssistant("", 3);
    app.restart("NAIR");
    TAuditDataMethod chosen(firm.engagement, [](IAuditDataMethod*) {});
    EXPECT_THAT(WriteAuditArchive(chosen, {.Folder = target}, nullptr), testing::IsEmpty());
    EXPECT_TRUE(WrittenFile(target).has("items/common.html"));
}

// A file that does not fit stops the run with what did not fit; the file written before stays whole, and nothing of the
// new one is left.
TEST_F(EngagementFileOnServer, AFileThatDoesNotFitSaysSoAndLeavesTheOldOneWhole)
{
    write({});
    const QStringList before = filesBelow(target);
    const QByteArray page = readFile(target + "/items/common.html");
    {
        const FileSizeLimit full(8 * 1024);
        try {
            WriteAuditArchive(engagement(), {.Folder = target}, nullptr);
            ADD_FAILURE() << "written into a full disk";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("The engagement file was not written."));
            EXPECT_THAT(error.message().toStdString(), HasSubstr("Cannot write"));
            EXPECT_THAT(error.message().toStdString(), HasSubstr("stays as it was"));
        }
    }
    EXPECT_EQ(filesBelow(target), before);
    EXPECT_EQ(readFile(target + "/items/common.html"), page);
    EXPECT_THAT(besideTarget(), testing::ElementsAre("Calder Mills 2025"));
}

} // namespace
} // namespace quenley::test
