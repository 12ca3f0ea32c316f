/*
 * Takes the program through its ways out of the application, namely XML, the printed report, the
 * engagement archive and a copied engagement, and checks which notes, marks, objectives and
 * references arrive there. The fixture writes into a temporary folder and reads the result back
 * from disk, so the tests judge the finished file and not the objects behind it. A recurring rule
 * is that a procedure which is not effective is left out together with what lies below it, even
 * where the lower one is active by itself. Settings changed by SQL after the program was loaded
 * need UnloadCurrent() before the next output.
 */
#include "engagement/checklists/printed_report.h"
#include "engagement/checklists/program_fixture.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/attachments.h"
#include "engagement/model/archive_settings.h"
#include "platform/system/folders.h"
#include "services/reports/report_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"

#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class ProgramOutput : public ProgramFixture
{
protected:
    // Reports and common data are registered ahead of the engagement, so that each test starts
    // with both in place.
    ProgramOutput()
    {
        RegisterReports();
        RegisterEngagementCommonData();
        makeEngagement();
    }

    // Every call overwrites the same file, so a test that needs two states must keep the first
    // document before it writes again.
    xml::Document writeXML()
    {
        const QString path = folder.filePath("program.xml");
        program().SaveToXML(path);
        return xml::Document::fromFile(path);
    }

    /// The text of the default report, as an independent reader finds it in the PDF.
    std::string printed()
    {
        const QString path = folder.filePath("program.pdf");
        // The template is fetched anew for every print and not kept between calls.
        const auto report = program().GetReportTemplate();
        // EXPECT and not ASSERT, because the fatal GoogleTest checks can be used only in functions
        // that return void.
        EXPECT_TRUE(report->SaveDefaultReport(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // simplified() turns line breaks and runs of blanks into single blanks, so a phrase that
        // wraps on the page is still found as one substring.
        return pdfText(file.readAll()).simplified().toStdString();
    }

    QTemporaryDir folder;
};

TEST_F(ProgramOutput, TheXMLHoldsTheObjectivesAndOnlyTheEffectiveProcedures)
{
    find(till).SetNote("Counted at noon");
    find(till).DoComplete(true, QDateTime::currentDateTime());
    const xml::Document document = writeXML();
    const xml::Element item = document.root();

    // XPath distinguishes case: the program's objectives are "target", those of a procedure
    // further down "Target".
    EXPECT_EQ(item.evaluate("count(Targets/target)"), "3");
    EXPECT_EQ(item.evaluate("string(Targets/target[1])"), "Existence");
    EXPECT_EQ(item.evaluate("string(Targets/target[1]/@ID)"), QString::number(targets.at("Existence")));

    const QString top = "Item/Items/Item";
    // The root has three children and one is switched off, which leaves two.
    EXPECT_EQ(item.evaluate("count(" + top + ")"), "2") << "the step switched off is left out with its sub-tree";
    EXPECT_EQ(item.evaluate("count(//Item[Name='Below the old step'])"), "0");
    const QString counted = "//Item[@ID='" + QString::number(till) + "']";
    EXPECT_EQ(item.evaluate("string(" + counted + "/Note)"), "Counted at noon");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Completed)"), "1");
    // The procedure was completed but not checked. A mark that is not set has no element, so its
    // presence alone carries the meaning.
    EXPECT_EQ(item.evaluate("count(" + counted + "/Checked)"), "0");
    EXPECT_EQ(item.evaluate("string(" + counted + "/@Shif)"), "T1");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Targets/Target)"), "2");
    EXPECT_EQ(item.evaluate("count(" + counted + "/Items)"), "1") << "Items stands also when empty";

    const QString confirmed = "//Item[@ID='" + QString::number(confirm) + "']";
    // A missing note writes no element either, unlike Items, which is there even without children.
    EXPECT_EQ(item.evaluate("count(" + confirmed + "/Note)"), "0");
    EXPECT_EQ(item.evaluate("string(" + confirmed + "/RefItems/RefItem/@Shif)"), "B12");
    EXPECT_EQ(item.evaluate("string(" + confirmed + "/@IsActive)"), "true");
}

TEST_F(ProgramOutput, AProgramWithoutObjectivesWritesNone)
{
    db.execute("delete from AS_IT_PROGRAM_TARGETS where AUDIT_ID = :ID", {{"ID", auditID}});
    // The element is missing altogether, not present and empty.
    EXPECT_EQ(writeXML().root().evaluate("count(Targets)"), "0");
}

TEST_F(ProgramOutput, EachPrintShowsTheLatestNotesAndLeavesOutWhatIsNotEffective)
{
    find(till).SetNote("Counted at noon");
    const std::string first = printed();
    EXPECT_THAT(first, HasSubstr("Count the till"));
    EXPECT_THAT(first, HasSubstr("Counted at noon"));
    EXPECT_THAT(first, HasSubstr("1.1."));
    EXPECT_THAT(first, Not(HasSubstr("Old step")));
    EXPECT_THAT(first, Not(HasSubstr("Below the old step")));

    find(till).SetNote("Recounted at two");
    // The second print runs on the same loaded program without an unload, so it would show the old
    // note if anything from the first print were reused.
    const std::string second = printed();
    EXPECT_THAT(second, HasSubstr("Recounted at two"));
    EXPECT_THAT(second, Not(HasSubstr("Counted at noon")));
}

// Below its procedures the print has what the paper itself holds, and leaves out what it does not hold.
TEST_F(ProgramOutput, ThePrintEndsWithThePapersTextsCommentInformationalErrorAndFindings)
{
    const std::string bare = printed();
    for (const char* caption : kPapersOwnDataCaptions)
        EXPECT_THAT(bare, Not(HasSubstr(caption)));
    WritePapersOwnData(db, programID, auditID);
    // No unload stands between the two prints: the report has to pick up the paper's own data at
    // the time of printing.
    EXPECT_THAT(printed(), HasSubstr(kPapersOwnDataPrinted));
}

TEST_F(ProgramOutput, TheReportsStepsAreTheWholeProgramThoughThePrintShowsOnlyWhatIsEffective)
{
    // The paper that "Confirm balances" refers to is switched off: the printed report leaves it out.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_ID = :ID and AUDIT_ID = :A",
               {{"ID", schedule}, {"A", auditID}});
    audits().UnloadCurrent();
    const auto report = program().GetReportTemplate();
    QStringList steps;
    // Goes through the report's datasets and collects the rows of "Steps" as "name|effective".
    // "Below the old step" is false here although its own IsActive is true, because the dataset
    // also counts the step above it.
    for (const auto& [name, item] : report->DatasetList)
        if (item.ID() == "Steps")
            for (const Row& row : item.GetDataSet().allRows())
                steps << row["ITEM_NAME"].toString() + '|' + row["IS_ACTIVE"].toString();
    EXPECT_EQ(steps, QStringList({"Root|true", "Counts|true", "Count the till|true", "Old step|false",
                                  "Below the old step|false", "Confirm balances|true"}));

    const std::string text = printed();
    EXPECT_THAT(text, HasSubstr("Confirm balances"));
    // The switched-off paper takes away just the reference; the procedure that names it is still
    // printed.
    EXPECT_THAT(text, Not(HasSubstr("B12")));
    EXPECT_THAT(text, Not(HasSubstr("Old step")));
}

TEST_F(ProgramOutput, TheEngagementFileHasThePageAndTheReportOfTheEffectiveProcedures)
{
    // Stored at once, so the note outlives the unload below.
    find(confirm).SetNote("Letters sent");
    // The paper that "Confirm balances" refers to is switched off: neither its page nor its row is written.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where ITEM_ID = :ID and AUDIT_ID = :A",
               {{"ID", schedule}, {"A", auditID}});
    audits().UnloadCurrent();
    // The items folder and its stylesheet are laid out in the destination before the save.
    QDir().mkpath(folder.filePath("out/items"));
    ASSERT_TRUE(QFile::copy(resourcePath("archive/items/program.xsl"), folder.filePath("out/items/program.xsl")));
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.filePath("out"));
    program().SaveToAuditArchive(settings, {});

    EXPECT_TRUE(QFile::exists(folder.filePath("out/items/files/Item_%1.pdf").arg(programID)));
    QFile page(folder.filePath("out/items/Item_%1.html").arg(programID));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const std::string html = QString::fromUtf8(page.readAll()).toStdString();
    EXPECT_THAT(html, HasSubstr("Cut-off"));
    EXPECT_THAT(html, HasSubstr("Letters sent"));
    EXPECT_THAT(html, Not(HasSubstr("B12")));
    EXPECT_FALSE(QFile::exists(folder.filePath("out/items/Item_%1.xml").arg(schedule)));
    EXPECT_THAT(html, Not(HasSubstr("Old step")));
}

TEST_F(ProgramOutput, ACopyTakesTheProceduresFilesWhenAskedButNotTheirNotes)
{
    RegisterEngagementAttachments();
    find(till).SetNote("Counted at noon");
    // Gives the procedure a stored folder, which the file below needs as its owner.
    const qint64 folderID = find(till).UpdateFolderID();
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'count.pdf', 'x')",
               {{"F", folderID}});
    const auto copy = [&](const QString& options) {
        const qint64 copied = db.scalar("execute procedure COPY_AUDIT(:OLD, null, null, :OPTIONS)",
                                        {{"OLD", auditID}, {"OPTIONS", options}})
                                  .toInt64();
        // The comparison with the source folder drops two cases: a copy that shares the old
        // folder, and one whose folder is null, since a comparison with null is not true in SQL.
        // An empty result thus means that the copied procedure has no folder of its own.
        return db
            .rows("select coalesce(D.ITEM_NOTE, '-') || '|' || coalesce(F.FILE_NAME, '-') from AD_IT_PROGRAM_ITEMS D "
                  "left join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID "
                  "where D.ITEM_ID = :I and D.AUDIT_ID = :A and D.FOLDER_ID <> :F",
                  {{"I", till}, {"A", copied}, {"F", folderID}})
            .join(' ');
    };
    EXPECT_EQ(copy("ATTACHMENTS;"), "-|count.pdf") << "a folder of its own, with the file and without the note";
    EXPECT_EQ(copy(""), "");
}

} // namespace
} // namespace quenley::test
