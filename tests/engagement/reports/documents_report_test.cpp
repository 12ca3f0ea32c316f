/*
 * Runs the audit documents reports against a small engagement in a test database and checks what
 * their templates can read and print. The fixture writes rows straight to the tables, then each
 * test takes the report's data module, opens its data sets and walks them as a master with
 * details: a section, its papers, then the texts, findings, adjustments or questions of the
 * current paper. What a detail set shows depends on the current section and paper, so tests locate
 * the section first and the paper second. The last test renders the built-in templates to PDF and
 * searches the text, then finds the reports by their script names.
 */
#include "core/scripts/script_objects.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/reports/documents/documents_report.h"
#include "engagement/reports/findings/findings_report.h"
#include "engagement/reports/registry/report_items.h"
#include "platform/report/model/template_xml.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"
#include "support/sample/sample_rows.h"

#include <QBuffer>

namespace quenley::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// A1 completed, A2 completed and checked, with a conclusion; B11 with a comment, its procedures and a finding marked
/// for the final report; C1 left as it was.
class AuditDocuments : public EngagementFixture
{
protected:
    // Everything here runs before a test body, so the registrations and rows are in place when
    // report() is first called. A test that needs more rows writes them before it reads the data
    // sets.
    AuditDocuments()
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterAuditDocumentsReports();
        auditID = addBareEngagement(db, methodID);
        // The statement updates the row for this item and audit if there is one and inserts it
        // otherwise, so it works whether or not the new engagement already has one. The date is
        // printed as 02.03.2025 by report0043.
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON) "
                   "values (:I, :A, 1, timestamp '2025-03-02 10:00') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID("A1")}, {"A", auditID}});
        // The conclusion is written before the review: a checked paper takes no more.
        db.execute("insert into AD_DOCUMENT_CONCLUSIONS (ITEM_ID, AUDIT_ID, DOCUMENT_CONCLUSION) values (:I, :A, "
                   "'Nothing to report')",
                   {{"I", itemID("A2")}, {"A", auditID}});
        // The review date differs from A1's completion date, so the template test can tell the two
        // apart: 04.03.2025 belongs to A2.
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, CHECKED, CHECKED_ON) "
                   "values (:I, :A, 1, 1, timestamp '2025-03-04 10:00') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID("A2")}, {"A", auditID}});
        // Only the comment is set, so B11 is neither completed nor checked by this row. The
        // template test looks for this text in report0049.
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT) values (:I, :A, "
                   "'Ask the client about the lease') matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID("B11")}, {"A", auditID}});
        db.execute("insert into AD_DOCUMENT_PROCEDURES (ITEM_ID, AUDIT_ID, DOCUMENT_PROCEDURES) values (:I, :A, "
                   "'Vouched the additions to invoices')",
                   {{"I", itemID("B11")}, {"A", auditID}});
        // The flag in the last value marks the finding for the report. The sections test expects
        // HAS_REPORT_TEXT to be 1 on this paper.
        db.execute("insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, ASCERTAINMENT, ASCERTAINMENT_IN_REPORT) "
                   "values (:I, :A, 'Lease not recorded', 1)",
                   {{"I", itemID("B11")}, {"A", auditID}});
    }

    // The default is the plain report, and the extended one is asked for by its kind. Both are the
    // same class, which is why one return type serves.
    TAuditReportAuditDocuments& report(TAuditReport kind = TAuditReport::AuditDocuments)
    {
        // A cast to a reference throws std::bad_cast if the kind belongs to another class, so a
        // wrong kind fails the test at once instead of handing back a null pointer.
        return dynamic_cast<TAuditReportAuditDocuments&>(engagement().Part<IAuditReportItems>().Report(kind));
    }

    /// The sections with their depth, each with its papers' codes.
    static QString tree(TAuditReportAuditDocumentsDM& dm)
    {
        // As a template would read them.
        for (DataSet* data : {&dm.fbdsDocuments, &dm.fbdsDocumentData, &dm.fbdsAscertainments})
            data->open();
        QStringList lines;
        for (int step = 0; step < dm.fbdsSteps.rowCount(); ++step) {
            // Moving the section changes which rows fbdsDocuments shows, so the inner loop reads
            // the papers of this section alone. The loop ends on the last section, and callers
            // must locate the one they want afterwards.
            dm.fbdsSteps.setPosition(step);
            QStringList papers;
            for (const Row& paper : dm.fbdsDocuments.rows())
                papers << paper["ITEM_SHIF"].toString();
            // The depth becomes leading dots: A.1 at distance 1 with the paper A11 gives
            // ".A.1(A11)", and B at distance 0 without papers gives "B()".
            lines << QString("%1%2(%3)")
                         .arg(QString(dm.fbdsSteps["DISTANCE"].toInt(), '.'), dm.fbdsSteps["STEP_SHIF"].toString(),
                              papers.join(' '));
        }
        return lines.join(' ');
    }
};

TEST_F(AuditDocuments, TheSectionsBelowTheStartComeDepthFirstEachWithItsOwnPapersAndTheirDetails)
{
    TAuditReportAuditDocumentsDM& dm = report().DM();
    EXPECT_EQ(tree(dm), "A(A1 A2) .A.1(A11) B() .B.1(B11 B12) .B.2(B21 B22) C(C1)");
    // tree() has left the sections on C, where B11 is not among the papers, so the section has to
    // be found before the paper.
    dm.fbdsSteps.locate("STEP_SHIF", "B.1");
    dm.fbdsDocuments.locate("ITEM_SHIF", "B11");
    EXPECT_EQ(dm.fbdsDocumentData["DOCUMENT_PROCEDURES"].toString(), "Vouched the additions to invoices");
    EXPECT_EQ(dm.fbdsAscertainments.rowCount(), 1);
    EXPECT_EQ(dm.fbdsDocuments["HAS_REPORT_TEXT"].toInt(), 1);
    // B12 is in the same section, so only the paper moves. The findings are not reopened here, yet
    // their count must fall from 1 to 0.
    dm.fbdsDocuments.locate("ITEM_SHIF", "B12");
    EXPECT_EQ(dm.fbdsAscertainments.rowCount(), 0) << "a finding shows under its own paper only";

    // A section's report starts below it: the section itself is no row, nor are its own papers.
    TAuditReportAuditDocuments section(kAuditDocuments, engagement(), sectionID("B"));
    // Depth is counted from where the report starts: B.1 had one dot in the whole tree and has
    // none here.
    EXPECT_EQ(tree(section.DM()), "B.1(B11 B12) B.2(B21 B22)");

    // Loading again keeps the module and reads anew; unloading frees it.
    TAuditReportAuditDocumentsDM* first = &report().DM();
    // The new comment goes to the table without the module's knowledge, so it can appear only if
    // the rows are read again after Load().
    db.execute("update AD_AUDIT_STEP_ITEMS set COMMENT = 'Lease found' where ITEM_ID = :I", {{"I", itemID("B11")}});
    report().Load();
    // The address must not change, or the reference dm taken at the start of the test would be
    // left dangling by a reload.
    EXPECT_EQ(&report().DM(), first);
    EXPECT_FALSE(report().DM().fbdsDocuments.isOpen()) << "only what a template reads is read";
    // Load() has left the documents closed, and tree() opens them again before the paper is
    // located.
    tree(report().DM());
    report().DM().fbdsSteps.locate("STEP_SHIF", "B.1");
    report().DM().fbdsDocuments.locate("ITEM_SHIF", "B11");
    EXPECT_EQ(report().DM().fbdsDocuments["COMMENT"].toString(), "Lease found");
    report().Unload();
    EXPECT_FALSE(report().HasDM());
}

// A template reads each entry of a paper with the totals of its own lines: B11's entry has two, C1's none.
TEST_F(AuditDocuments, EachEntryOfAPaperTotalsItsOwnLines)
{
    // The adjustment lines refer to an account of this audit, so it is made first and its key kept
    // for them.
    const Value account = db.scalar("insert into AS_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                                    "values (:A, '1200', 'Bank') returning ACCOUNT_ID",
                                    {{"A", auditID}});
    // Both papers get an entry, but only B11 gets lines below. C1 thus tests an entry with nothing
    // to add up.
    for (const char* code : {"B11", "C1"})
        db.execute("insert into AD_ADJUSTMENTS (AUDIT_ID, ITEM_ID, ADJUSTMENT_NOTE) values (:A, :I, 'Cut-off')",
                   {{"A", auditID}, {"I", itemID(code)}});
    // The adjustment's key is looked up by paper instead of being kept from the insert. This
    // relies on B11 having a single adjustment, as a second would receive both lines too.
    for (const auto& [line, debit] : {std::pair{1, 250}, {2, 50}})
        db.execute(
            "insert into AD_ADJUSTMENT_ENTRIES (AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_CB_DR) "
            "select AUDIT_ID, ADJUSTMENT_ID, :ACC, :N, :D from AD_ADJUSTMENTS where AUDIT_ID = :A and ITEM_ID = :I",
            {{"A", auditID}, {"I", itemID("B11")}, {"ACC", account}, {"N", line}, {"D", debit}});
    TAuditReportAuditDocumentsDM& dm = report().DM();
    tree(dm);
    // Moves to the paper, then returns the sum and the count of its entry's lines as one string.
    // The adjustment sets are not among those that tree() opens, so they are opened here, once the
    // paper is current.
    const auto totals = [&](const char* section, const char* paper) {
        dm.fbdsSteps.locate("STEP_SHIF", section);
        dm.fbdsDocuments.locate("ITEM_SHIF", paper);
        for (DataSet* data : {&dm.mtAdjustments, &dm.mtAdjustmentEntries})
            data->open();
        EXPECT_EQ(dm.mtAdjustments.rowCount(), 1) << paper;
        return QString("%1 %2").arg(dm.mtAdjustmentEntries["SUM_ENTRY_CB_DR"].toDecimal().toString(),
                                    dm.mtAdjustmentEntries["COUNT_ENTRIES"].toString());
    };
    // 250 and 50 on the debit side make 300.00 over 2 lines.
    EXPECT_EQ(totals("B.1", "B11"), "300.00 2");
    EXPECT_EQ(totals("C", "C1"), "0 0");
    // Going back to B11 after C1 must give the same figures: neither C1's zeros nor a doubled sum
    // of 600.00 over 4 lines.
    EXPECT_EQ(totals("B.1", "B11"), "300.00 2");
}

// A paper's difference in disclosure stands with its other texts, and its score and key with the paper.
TEST_F(AuditDocuments, APapersDisclosureDifferenceScoreAndKeyReachTheTemplates)
{
    // INFOERROR_FIXED_ON is left out on purpose of the check below, which expects the database to
    // have filled it in.
    db.execute("insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED) "
               "values (:I, :A, 'Lease not disclosed', 1)",
               {{"I", itemID("B11")}, {"A", auditID}});
    db.execute("update AD_AUDIT_STEP_ITEMS set DOCUMENT_SCORE = 7 where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", itemID("B11")}, {"A", auditID}});
    // The key is in AS_AUDIT_STEP_ITEMS and the score in AD_AUDIT_STEP_ITEMS, yet the templates
    // find both in fbdsDocuments.
    db.execute("update AS_AUDIT_STEP_ITEMS set ITEM_UID = 4711 where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", itemID("B11")}, {"A", auditID}});
    TAuditReportAuditDocumentsDM& dm = report().DM();
    tree(dm);
    dm.fbdsSteps.locate("STEP_SHIF", "B.1");
    dm.fbdsDocuments.locate("ITEM_SHIF", "B11");
    EXPECT_EQ(dm.fbdsDocumentData["INFOERROR"].toString(), "Lease not disclosed");
    EXPECT_TRUE(dm.fbdsDocumentData["INFOERROR_FIXED"].toBool());
    EXPECT_FALSE(dm.fbdsDocumentData["INFOERROR_FIXED_ON"].isNull()) << "stamped by the server";
    EXPECT_EQ(dm.fbdsDocuments["DOCUMENT_SCORE"].toInt(), 7);
    EXPECT_EQ(dm.fbdsDocuments["ITEM_UID"].toInt64(), 4711);
    dm.fbdsDocuments.locate("ITEM_SHIF", "B12");
    EXPECT_TRUE(dm.fbdsDocumentData["INFOERROR"].isNull()) << "a paper without one";
    // This test writes no such row for B12, and the flag must still read as false.
    EXPECT_FALSE(dm.fbdsDocumentData["INFOERROR_FIXED"].toBool());
}

// A paper's marks of discussed issues reach the templates as true or false, as its other flags do.
TEST_F(AuditDocuments, APapersDiscussedMarksReachTheTemplatesAsTrueOrFalse)
{
    writeDiscussedIssues(db, itemID("B11"), auditID);
    TAuditReportAuditDocumentsDM& dm = report().DM();
    tree(dm);
    dm.fbdsSteps.locate("STEP_SHIF", "B.1");
    dm.fbdsDocuments.locate("ITEM_SHIF", "B11");
    QStringList marks;
    for (const char* mark : kDiscussedMarks)
        marks << dm.fbdsDocumentData[mark].toString();
    // The words matter: marks passed on as numbers would read "1 0 1". Their order is that of
    // kDiscussedMarks.
    EXPECT_EQ(marks.join(' '), "true false true");
}

// The extended report reads each checklist in reading order, each question with its depth. A1's numbers alone would
// put "Integrity" before "Fees" and "Ethics" before both; "Ethics" stands three deep, under the doubts it follows.
TEST_F(AuditDocuments, TheExtendedReportListsEachChecklistDepthFirstWithEachQuestionsDepth)
{
    // Adds one question and returns its key, which the next calls pass as the parent. A null
    // parent makes a root.
    const auto add = [&](const char* paper, const Value& parent, int number, const char* name) {
        return insertRow(db, "AS_IT_CHECKLIST_ITEMS",
                         {{"AUDIT_ID", auditID},
                          {"STEPITEM_ID", itemID(paper)},
                          {"PARENT_ID", parent},
                          {"ITEM_NO", number},
                          {"ITEM_NAME", name}},
                         "ITEM_ID");
    };
    const Value root = add("A1", Value(), 1, "Acceptance");
    const Value integrity = add("A1", root, 2, "Integrity");
    const Value doubts = add("A1", integrity, 1, "Doubts");
    add("A1", doubts, 1, "Ethics");
    // Siblings are added against their numbers, here Independence after Integrity and below Fees
    // before Independent, so the order of insertion cannot pass for the reading order.
    const Value independence = add("A1", root, 1, "Independence");
    add("A1", independence, 2, "Fees");
    add("A1", independence, 1, "Independent");
    // The inner call runs first and its key becomes the parent of "Reviewed".
    add("C1", add("C1", Value(), 1, "Completion"), 1, "Reviewed");

    TAuditReportAuditDocumentsDM& dm = report(TAuditReport::AuditDocumentsExt).DM();
    tree(dm);
    const auto outline = [&](const char* section, const char* paper) {
        dm.fbdsSteps.locate("STEP_SHIF", section);
        dm.fbdsDocuments.locate("ITEM_SHIF", paper);
        // The questions are opened after the paper is located, since they are those of the current
        // paper.
        dm.qryChecklistQuestions.open();
        QStringList lines;
        for (const Row& question : dm.qryChecklistQuestions.rows())
            lines << QString("%1 %2").arg(question["DISTANCE"].toInt()).arg(question["ITEM_NAME"].toString());
        return lines.join(", ");
    };
    // Independence is number 1 under the root and comes with its whole branch before Integrity,
    // number 2. Within it Independent (1) precedes Fees (2).
    EXPECT_EQ(outline("A", "A1"),
              "0 Acceptance, 1 Independence, 2 Independent, 2 Fees, 1 Integrity, 2 Doubts, 3 Ethics");
    // Ethics is the one question at depth 3, and the set still shows A1's checklist from the call
    // above.
    dm.qryChecklistQuestions.locate("DISTANCE", 3);
    EXPECT_EQ(dm.qryChecklistQuestions["PARENT_ITEM_NAME"].toString(), "Doubts");
    EXPECT_EQ(outline("C", "C1"), "0 Completion, 1 Reviewed");
    EXPECT_EQ(outline("B.1", "B11"), "") << "a paper that is no checklist";
}

// The expected texts come from the sample rows, so one table serves all three languages, while the
// title searched for is the entry's own name. Each template is rendered to PDF in memory and
// checked for what it shows and what it leaves out.
TEST_F(AuditDocuments, EveryBuiltInTemplatePrintsItsPapersInEachLanguageAndTheExtendedReportHasNone)
{
    const std::unique_ptr<TReportTemplate> templates = report().GetReportTemplate();
    // What each layout must show of the papers, and what it must leave out.
    const std::map<QString, std::pair<QStringList, QStringList>> expected{
        {"report0025", {{"Vouched the additions", "Lease not recorded"}, {"Nothing to report", "C1"}}},
        {"report0043", {{"A1", "02.03.2025", "A2", "04.03.2025", "C1"}, {}}},
        {"report0044", {{"A1", "A2"}, {"C1", "B11"}}},
        {"report0045", {{"A1"}, {"A2 ", "C1"}}},
        {"report0049", {{"Ask the client about the lease"}, {"A1 "}}}};
    for (const char* language : {"EN", "BG", "ES"}) {
        const TBuiltInTemplates builtIn("Reports.AuditDocuments", language);
        // A different count stops the test here, before a template without expectations makes
        // expected.at() throw.
        ASSERT_EQ(builtIn.Index().size(), 5) << language;
        for (const TBuiltInTemplates::TEntry& entry : builtIn.Index()) {
            SCOPED_TRACE(QString("%1 %2").arg(language, entry.Key).toStdString());
            TReportTemplateItem item(*templates, -1, entry.Name, "FastReport", true);
            item.SetTemplateData(report::writeTemplate(builtIn.Load(entry.Key)));
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            item.SaveToStream(pdf, "pdf");
            // Runs of white space become single spaces, and one is added at the end so that a code
            // can be matched as a whole word: "A1 " is not found in "A11 ", and a code that ends
            // the text still has its space.
            const std::string text = pdfText(pdf.data()).simplified().toStdString() + ' ';
            EXPECT_THAT(text, HasSubstr(entry.Name.toStdString()));
            const auto& [shown, left] = expected.at(entry.Key);
            for (const QString& part : shown)
                EXPECT_THAT(text, HasSubstr(part.toStdString()));
            for (const QString& part : left)
                EXPECT_THAT(text, Not(HasSubstr(part.toStdString())));
        }
    }
    EXPECT_TRUE(TBuiltInTemplates("Reports.AuditDocumentsExt", "EN").Index().isEmpty());
    EXPECT_TRUE(report(TAuditReport::AuditDocumentsExt).GetReportTemplate()->LoadItems().isEmpty());

    IScriptObject* invoker = &dynamic_cast<IScriptObject&>(engagement());
    // With the engagement as the invoker, the script name must lead to the very object that
    // report() returns, not to a copy.
    EXPECT_EQ(ScriptObjects().GetObject(invoker, "Audit.Report.AuditDocumentsExt").get(),
              dynamic_cast<IScriptObject*>(&report(TAuditReport::AuditDocumentsExt)));
    const TScriptObjectPtr local = ScriptObjects().GetObject(&paper("B.1", "B11"), "Audit.Report.AuditDocuments.Local");
    ASSERT_TRUE(local);
    // Asking again for the same paper must return the same object while local still holds it.
    EXPECT_EQ(ScriptObjects().GetObject(&paper("B.1", "B11"), "Audit.Report.AuditDocuments.Local"), local);
    // The local report starts at the section of the paper that asked for it: B.1 for B11.
    EXPECT_EQ(dynamic_cast<TAuditReportAuditDocuments&>(*local).StepID(), sectionID("B.1"));
}

} // namespace
} // namespace quenley::test
