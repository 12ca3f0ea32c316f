/*
 * Checks what a checklist hands on: its XML, its printed report and the datasets behind it, its
 * part of the engagement archive, copies of the engagement, and the notes that template scripts
 * read. The tests answer questions through the model, produce the output and then read it back
 * from the file, the datasets or the database. A question that the answers switch off is missing
 * from the XML, the print and the archive, but stays in the report's datasets with a flag that
 * says so. Each test makes the engagement itself, because conclusions and UIDs are written before
 * that step and the data of the paper after it.
 */
#include "core/modules/template_data.h"
#include "engagement/checklists/checklist_fixture.h"
#include "engagement/checklists/checklists.h"
#include "engagement/checklists/printed_report.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/attachments.h"
#include "engagement/model/archive_settings.h"
#include "platform/archive/gzip.h"
#include "platform/system/folders.h"
#include "services/reports/report_template.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_rows.h"

#include <QDirIterator>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class ChecklistOutput : public ChecklistFixture
{
protected:
    ChecklistOutput()
    {
        RegisterReports();
        RegisterEngagementCommonData();
    }

    // Each call writes the same file anew and parses it, so a second call in a test sees the
    // answers given since the first.
    xml::Document writeXML()
    {
        const QString path = folder.filePath("checklist.xml");
        checklist().SaveToXML(path);
        return xml::Document::fromFile(path);
    }

    /// The text of the default report, as an independent reader finds it in the PDF.
    QString printed()
    {
        // Every call asks for a new report template and overwrites the same PDF. The checks are
        // EXPECT and not ASSERT because a fatal assertion cannot be used in a function that
        // returns a value.
        const QString path = folder.filePath("checklist.pdf");
        const auto report = checklist().GetReportTemplate();
        EXPECT_TRUE(report->SaveDefaultReport(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // Runs of white space and line breaks become single blanks, so a test can look for a text
        // such as "Score 2 Conclusion Low (0)" wherever the page breaks its lines.
        return pdfText(file.readAll()).simplified();
    }

    // Removed with its contents when the fixture is destroyed, so no output passes from one test
    // to the next.
    QTemporaryDir folder;
};

TEST_F(ChecklistOutput, TheXMLLeavesOutWhatTheAnswersSwitchOff)
{
    addConclusions();
    makeEngagement();
    find(known).SetValue(itsNo);
    find(fees).SetValue(itsNo);
    find(fees).SetNote("Board decides");
    const xml::Document document = writeXML();
    const xml::Element item = document.root();

    // The fees question answered No brings its weight of 2, and No to "Known client?" adds
    // nothing.
    EXPECT_EQ(item.child("Score").text(), "2");
    EXPECT_EQ(item.evaluate("string(Conclusions/Conclusion[@ID='0'])"), "Low");
    EXPECT_THAT(printed().toStdString(), HasSubstr("Score 2 Conclusion Low (0)"));
    const xml::Element root = item.child("Item");
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(root.attribute("InfoCaption"), "true");
    // "Why known?" is switched on by Yes, so it and its child are missing; the answered question has no Items.
    const xml::Element knownQuestion = root.selectFirst(".//Item[Name='Known client?']");
    ASSERT_FALSE(knownQuestion.isNull());
    EXPECT_EQ(knownQuestion.attribute("Value"), "itsNo");
    // Items stays as an empty element when its questions are switched off, so a consumer must not
    // take its presence to mean that there are children.
    EXPECT_FALSE(knownQuestion.child("Items").isNull());
    EXPECT_TRUE(knownQuestion.child("Items").children().isEmpty());
    // A question without references has no RefItems element at all, unlike one whose references
    // are merely switched off, which keeps an empty one (checked at the end of this test).
    EXPECT_TRUE(knownQuestion.child("RefItems").isNull());
    // Its own parent "Why known?" is off, and that is enough to leave it out.
    EXPECT_TRUE(root.selectFirst(".//Item[Name='Since when?']").isNull());

    const xml::Element feesQuestion = root.selectFirst(".//Item[Name='Fees agreed?']");
    EXPECT_EQ(feesQuestion.attribute("Weight"), "2");
    EXPECT_EQ(feesQuestion.child("Note").text(), "Board decides");
    EXPECT_EQ(feesQuestion.evaluate("string(RefItems/RefItem/@Shif)"), "A2");
    EXPECT_EQ(feesQuestion.evaluate("string(RefItems/RefItem/@ActivationOn)"), "ciaNo");

    // Answered Yes, the reference is off and "Why known?" comes back with its child.
    find(fees).SetValue(itsYes);
    find(known).SetValue(itsYes);
    const xml::Element again = writeXML().root();
    EXPECT_FALSE(again.selectFirst(".//Item[Name='Since when?']").isNull());
    // The only reference is activated by No, so after the Yes the element is there with nothing in
    // it.
    EXPECT_FALSE(again.selectFirst(".//Item[Name='Fees agreed?']/RefItems").isNull());
    EXPECT_TRUE(again.selectFirst(".//Item[Name='Fees agreed?']/RefItems/RefItem").isNull());
}

TEST_F(ChecklistOutput, WithoutConclusionsTheScoreStandsAlone)
{
    // No addConclusions() before this, so the checklist has a score but no ranges to read a
    // conclusion from.
    makeEngagement();
    const xml::Element item = writeXML().root();
    EXPECT_EQ(item.child("Score").text(), "0");
    EXPECT_TRUE(item.child("Conclusions").isNull());
    EXPECT_THAT(printed().toStdString(), testing::AllOf(HasSubstr("Score 0"), Not(HasSubstr("Conclusion"))))
        << "no conclusion to print, and no caption of one";
}

TEST_F(ChecklistOutput, EachPrintReadsTheAnswersAgain)
{
    makeEngagement();
    find(known).SetValue(itsNo);
    const QString before = printed();
    EXPECT_THAT(before.toStdString(), HasSubstr("Known client?"));
    EXPECT_THAT(before.toStdString(), Not(HasSubstr("Why known?")));

    // Yes brings back "Why known?" and with it the child "Since when?", so both must appear in the
    // second print.
    find(known).SetValue(itsYes);
    find(why).SetNote("Audited them last year");
    const QString after = printed();
    EXPECT_THAT(after.toStdString(), HasSubstr("Why known?"));
    EXPECT_THAT(after.toStdString(), HasSubstr("Since when?"));
    EXPECT_THAT(after.toStdString(), HasSubstr("Audited them last year"));
    EXPECT_THAT(after.toStdString(), HasSubstr("a) Why known?")) << "numbered as the window numbers it";
    EXPECT_THAT(after.toStdString(), Not(HasSubstr("Engagement letter"))) << "the reference is switched on by No";
    // The root of the tree is a row of the Questions dataset, but its name is not meant for the
    // reader of the print.
    EXPECT_THAT(after.toStdString(), Not(HasSubstr("Root")));
}

TEST_F(ChecklistOutput, TheReportsQuestionsAreTheWholeChecklistEachSayingWhetherTheAnswersSwitchItOn)
{
    makeEngagement();
    find(known).SetValue(itsNo);
    const auto report = checklist().GetReportTemplate();
    // DatasetList is keyed by name, so the dataset is looked for by its ID. Each row becomes its
    // name and its flag, as in "Why known?|false"; the flag has to be a boolean, since a number
    // would come out as 0 or 1.
    const auto rows = [&](const char* id) {
        QStringList names;
        for (const auto& [name, item] : report->DatasetList)
            if (item.ID() == id)
                for (const Row& row : item.GetDataSet().allRows())
                    names << row["ITEM_NAME"].toString() + '|' + row["IS_SWITCHED_ON"].toString();
        return names;
    };
    // In reading order; "Why known?" is switched on by Yes: it and its child are there, switched off.
    EXPECT_EQ(rows("Questions"), QStringList({"Root|true", "Acceptance|true", "Known client?|true", "Why known?|false",
                                              "Since when?|false", "Fees agreed?|true"}));
    // Puts the Questions dataset on the fees question before the references are read, because the
    // row expected below is the reference of that question.
    for (const auto& [name, item] : report->DatasetList) {
        if (item.ID() == "Questions") {
            ASSERT_TRUE(item.GetDataSet().locate("ITEM_NAME", "Fees agreed?"));
        }
    }
    EXPECT_EQ(rows("References"), QStringList{"Engagement letter|false"}) << "switched on by No, not yet answered";
}

TEST_F(ChecklistOutput, TheReportHasThePapersFindingsAndErrorsAsEveryPapersReportHasThem)
{
    makeEngagement();
    // Findings are written by their own window; here one is put in directly.
    const Value finding =
        db.scalar("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, "
                  "ASCERTAINMENT, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE) "
                  "values (:I, :A, 'F1', 'No engagement letter', 'Signed late', 3, 6) returning ASCERTAINMENT_ID",
                  {{"I", checklistID}, {"A", auditID}});
    // The second row hangs on the ID the insert above returned; it is the one expected in the
    // Details dataset.
    db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_REASON) values (:F, 'Holiday')",
               {{"F", finding}});

    const auto report = checklist().GetReportTemplate();
    // Turns the list round, from ID to name, because the datasets are reached by name and the test
    // knows their IDs.
    std::map<QString, QString> names;
    for (const auto& [name, item] : report->DatasetList)
        names[item.ID()] = name;
    for (const char* id : {"Checklist", "Questions", "References", "Attachments", "Document-Data", "Ascertainments",
                           "Details", "ErrorsInSFP", "ErrorsInIS", "DiffInDisclosure"})
        EXPECT_TRUE(names.count(id)) << id;
    // Ends the test here if the dataset is missing, since the lookup with at() below would throw.
    ASSERT_TRUE(names.count("Ascertainments"));
    DataSet& findings = report->DatasetList.at(names["Ascertainments"]).GetDataSet();
    ASSERT_EQ(findings.rowCount(), 1);
    EXPECT_EQ(findings["ASCERTAINMENT_TITLE"].toString(), "No engagement letter");
    EXPECT_EQ(report->DatasetList.at(names["Details"]).GetDataSet().rowCount(), 1);
}

// The paper's marks of discussed issues reach its report as true or false, as its other flags do.
TEST_F(ChecklistOutput, ThePapersDiscussedMarksReachItsReportAsTrueOrFalse)
{
    makeEngagement();
    // Needs the auditID, so it follows makeEngagement(). It comes before the report is asked for,
    // so that the report finds the marks.
    writeDiscussedIssues(db, checklistID, auditID);
    const auto report = checklist().GetReportTemplate();
    QStringList marks;
    for (const auto& [name, item] : report->DatasetList)
        if (item.ID() == "Document-Data")
            for (const char* mark : kDiscussedMarks)
                marks << item.GetDataSet()[mark].toString();
    // The exact text also catches a missing dataset, which would leave the list empty, and marks
    // that come as 1 and 0.
    EXPECT_EQ(marks.join(' '), "true false true");
}

// Below its questions the print has what the paper itself holds: its texts under the captions of the information
// window, its comment, its informational error and its findings; and what it does not hold, it leaves out.
TEST_F(ChecklistOutput, ThePrintEndsWithThePapersTextsCommentInformationalErrorAndFindings)
{
    makeEngagement();
    // The print without such data comes first: it shows that the captions appear only together
    // with what they head.
    const QString bare = printed();
    for (const char* caption : kPapersOwnDataCaptions)
        EXPECT_THAT(bare.toStdString(), Not(HasSubstr(caption)));
    WritePapersOwnData(db, checklistID, auditID);
    // Looks for the expected text as one piece, so the order of the parts and their captions count
    // as well.
    EXPECT_THAT(printed().toStdString(), HasSubstr(kPapersOwnDataPrinted));
}

TEST_F(ChecklistOutput, TheEngagementFileGetsTheReportAndTheQuestionsFiles)
{
    // Only this test works with attachment files, so the registration is made here and not in the
    // fixture.
    RegisterEngagementAttachments();
    makeEngagement();
    // "Why known?" has a file, but "Known client?" answered No switches it off; "Fees agreed?" has one and is on;
    // "Known client?" has a folder and no file.
    for (auto [question, name] : {std::pair{why, "why-known.txt"}, {fees, "fees-letter.txt"}})
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, :N, :D)",
                   {{"F", find(question).UpdateFolderID()}, {"N", name}, {"D", gzip("text")}});
    // Creates the folder without putting a file into it. An empty folder must not give the
    // question an Attachments element.
    find(known).UpdateFolderID();
    // Given after the files are in place: "Why known?" has its file already when this answer
    // switches it off.
    find(known).SetValue(itsNo);
    find(fees).SetNote("Board decides");
    EXPECT_TRUE(writeXML().root().selectFirst(".//Item[Name='Known client?']/Attachments").isNull());
    // The archive folder is prepared by hand, with the stylesheet for checklists in out/items,
    // before the paper is saved into it.
    QDir().mkpath(folder.filePath("out/items"));
    ASSERT_TRUE(QFile::copy(resourcePath("archive/items/checklist.xsl"), folder.filePath("out/items/checklist.xsl")));
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.filePath("out"));
    checklist().SaveToAuditArchive(settings, {});

    // The printed report goes to items/files and the page to items, both named by the ID of the
    // paper.
    EXPECT_TRUE(QFile::exists(folder.filePath("out/items/files/Item_%1.pdf").arg(checklistID)));
    QFile page(folder.filePath("out/items/Item_%1.html").arg(checklistID));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const std::string html = QString::fromUtf8(page.readAll()).toStdString();
    EXPECT_THAT(html, HasSubstr("Known client?"));
    EXPECT_THAT(html, HasSubstr("Board decides"));
    EXPECT_THAT(html, Not(HasSubstr("Why known?")));
    // Collects the file names from the whole output tree, so the check does not depend on the
    // folder the attachments are put in.
    QStringList files;
    for (QDirIterator it(folder.filePath("out"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QFileInfo(it.next()).fileName();
    EXPECT_THAT(files.join(' ').toStdString(), HasSubstr("fees-letter.txt"));
    EXPECT_THAT(files.join(' ').toStdString(), Not(HasSubstr("why-known.txt")));
}

TEST_F(ChecklistOutput, ACopyTakesTheAnswersWhenAskedAndTheFollowingOneOnlyOfMarkedPapers)
{
    makeEngagement();
    find(fees).SetValue(itsNo);
    find(fees).SetNote("Board decides");
    find(fees).DoComplete(true, QDateTime::currentDateTime());
    // Copies the sample engagement and returns the ID of the copy. The options name what goes
    // along: CHKLSTIT stands for the answers of checklists in these calls.
    const auto copy = [&](const QString& options) {
        return db
            .scalar("execute procedure COPY_AUDIT(:OLD, null, null, :OPTIONS)",
                    {{"OLD", auditID}, {"OPTIONS", options}})
            .toInt64();
    };
    const qint64 withAnswers = copy("CHKLSTIT;");
    EXPECT_EQ(stored(fees, withAnswers), "0|Board decides|-");
    EXPECT_EQ(db.scalar("select COMPLETED from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", fees}, {"A", withAnswers}})
                  .toInt(),
              1);
    // Without the option the question is in the copy, but with neither answer nor note.
    EXPECT_EQ(stored(fees, copy("ATTACHMENTS;")), "-1|-|-");

    // Sets or clears the paper's mark, makes a copy with the answers and completes that copy,
    // which returns the ID of the following engagement. The mark is set first so that the copy has
    // it. Completing a copy leaves the original open, so the function can be called a second time
    // with the other mark.
    const auto follow = [&](bool marked) {
        db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_COPY_ON_NEXT = :M where ITEM_ID = :I and AUDIT_ID = :A",
                   {{"M", int(marked)}, {"I", checklistID}, {"A", auditID}});
        const qint64 source = copy("CHKLSTIT;");
        return db.scalar("execute procedure COMPLETE_AUDIT(:ID, 0, 0, 1, 1, 1, 1, null, 'CHKLSTIT;')", {{"ID", source}})
            .toInt64();
    };
    const qint64 following = follow(true);
    EXPECT_EQ(stored(fees, following), "0|Board decides|-");
    // Answer and note are carried over, but the completion mark and its author are not. The
    // coalesce calls are needed because a single null would make the whole joined text null.
    EXPECT_EQ(db.scalar("select coalesce(COMPLETED, 0) || '|' || coalesce(COMPLETED_BY, 0) from AD_IT_CHECKLIST_ITEMS "
                        "where ITEM_ID = :I and AUDIT_ID = :A",
                        {{"I", fees}, {"A", following}})
                  .toString(),
              "0|0")
        << "the next engagement's work is its own team's to sign";
    // Here CHKLSTIT is given as before; the cleared mark of the paper alone keeps the answers out
    // of the following engagement.
    EXPECT_EQ(stored(fees, follow(false)), "-1|-|-");
}

TEST_F(ChecklistOutput, AScriptReadsAQuestionsNoteByTheUIDsOfPaperAndQuestion)
{
    db.execute("update AUDIT_STEP_ITEMS set ITEM_UID = 12 where ITEM_ID = :I", {{"I", checklistID}});
    db.execute("update IT_CHECKLIST_ITEMS set ITEM_UID = 34 where ITEM_ID = :I", {{"I", fees}});
    makeEngagement();
    find(fees).SetNote("Board decides");
    TAuditDataItem& asking = paper("A", "A2");
    // Asks as a template of the letter A2 would, and gives "none" when no collection of texts
    // comes back.
    const auto note = [&](const QVariant& key) -> QString {
        const TScriptObjectPtr object = ChecklistQuestionNotes(&asking, key);
        auto* texts = dynamic_cast<IAuditDataTextValueCollection*>(object.get());
        return texts ? texts->GetValue("Notes") : "none";
    };
    EXPECT_EQ(note("12/34"), "Board decides");
    // A point separates the two UIDs as well as a slash does.
    EXPECT_EQ(note("12.34"), "Board decides");
    // Keys that must find no note: an empty one, one with three parts, one whose paper is not a
    // number, one whose paper is 0, and one with a question UID, 99, that the checklist does not
    // have.
    for (const QVariant& key : {QVariant(), QVariant("12/34/5"), QVariant("x/34"), QVariant("0/34"), QVariant("12/99")})
        EXPECT_EQ(note(key), "none") << key.toString().toStdString();
    // Without an asking paper the result is a null object, even for a key that is found above.
    EXPECT_EQ(ChecklistQuestionNotes(nullptr, "12/34"), nullptr);
}

} // namespace
} // namespace quenley::test
