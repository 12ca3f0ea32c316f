/*
 * Tests the reports of open issues from the stored rows through to the printed text. The first
 * fixture writes issues into three tables, and its tests read them back through the report's data
 * set, its window and the PDFs. After a click on a box they ask the database itself, so a mark
 * that changed on the screen alone is noticed. The second fixture works against the server as a
 * member with limited rights and compares where the box is offered with what gets stored. Both
 * register the modules and create the engagement before they write rows, because the rows carry
 * its key.
 */
#include "core/modules/engagement_parts.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/model/archive_settings.h"
#include "engagement/model/engagement_fixture.h"
#include "engagement/reports/questions/questions_report.h"
#include "engagement/reports/registry/report_items.h"
#include "platform/report/model/template_xml.h"
#include "services/reports/built_in_templates.h"
#include "services/reports/choose_report_form.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"
#include "support/office/office_samples.h"
#include "support/ui/ui_driver.h"
#include "ui/templates/base/form_utils.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace quenley::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// Issues to discuss with the team on C1, discussed already, and on B11 over two lines; an empty list on A1; issues
/// for the client on B21 and from the previous engagement on A2.
class QuestionsReport : public EngagementFixture
{
protected:
    QuestionsReport()
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterQuestionsReports();
        // The key must be set before the first write below, which binds it into the row.
        auditID = addBareEngagement(db, methodID);
        write("AD_DOCUMENT_TEAM_QUESTIONS", "C1", "Who signs the going-concern letter?", 1);
        write("AD_DOCUMENT_TEAM_QUESTIONS", "B11", "Count the petty cash\nat the year end", 0);
        // The row exists but its text is empty, so a report that went by the presence of a row
        // would list A1. The expected lists leave it out.
        write("AD_DOCUMENT_TEAM_QUESTIONS", "A1", "", 0);
        write("AD_DOCUMENT_CUSTOMER_QUESTIONS", "B21", "Ask for the aged debtors list", 0);
        write("AD_DOCUMENT_PREVAUDIT_QUESTIONS", "A2", "Last year's letter was signed late", 0);
    }

    // The table name is put into the text because SQL cannot bind one. The values are bound, so
    // the apostrophe in "Last year's" and the line break in B11's issue need no quoting.
    // `discussed` is 0 or 1.
    void write(const QString& table, const QString& code, const QString& text, int discussed)
    {
        db.execute(QString("insert into %1 (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
                           "values (:I, :A, :T, :D)")
                       .arg(table),
                   {{"I", itemID(code)}, {"A", auditID}, {"T", text}, {"D", discussed}});
    }

    // Reads the mark past the report and its window, as the text "0" or "1". The item alone
    // identifies the row here, since the fixture writes one row for a paper in this table.
    QString storedMark(const QString& code)
    {
        return db
            .scalar("select QUESTIONS_DISCUSSED from AD_DOCUMENT_TEAM_QUESTIONS where ITEM_ID = :I",
                    {{"I", itemID(code)}})
            .toString();
    }

    IAuditReportItems& reports() { return engagement().Part<IAuditReportItems>(); }
    TAuditReportQuestions& report(TAuditReport kind) { return reports().ReportAs<TAuditReportQuestions>(kind); }

    // Loads the report afresh and gives a row as code and name, mark, and the first line of its
    // issues. B11's text has two lines and comes out as "B11 Cash audit program false: Count the
    // petty cash".
    static QString listed(TAuditReportQuestions& report)
    {
        report.Load();
        QStringList rows;
        for (const Row& row : report.DM().ibqData.rows())
            rows << row["ITEM_NAME"].toString() + " " + row["DISCUSSED"].toString() + ": " +
                        row["QUESTIONS"].toString().section('\n', 0, 0);
        return rows.join(", ");
    }

    // Finds the window by its type after Show. It throws when there is none because it returns a
    // reference, and a googletest ASSERT cannot be used in a function that returns a value.
    TAuditReportQuestionsForm& showTeam()
    {
        reports().Show(TAuditReport::TeamQuestions);
        auto* window = TFormUtils::FindForm<TAuditReportQuestionsForm>();
        if (!window)
            throw Error("No window");
        return *window;
    }

    UiDriver& ui = services.ui;
};

// Each kind lists the papers whose issues of that kind are written, of the engagement or of a section and below.
TEST_F(QuestionsReport, EachKindListsThePapersWhoseIssuesAreWritten)
{
    // C1 was written before B11 but is expected after it, so the rows do not come in the order of
    // insertion.
    EXPECT_EQ(listed(report(TAuditReport::TeamQuestions)),
              "B11 Cash audit program false: Count the petty cash, C1 Completion review true: Who signs the "
              "going-concern letter?")
        << "an empty list is none";
    EXPECT_EQ(listed(report(TAuditReport::CustomerQuestions)), "B21 Receivables audit program false: Ask for the aged "
                                                               "debtors list");
    EXPECT_EQ(listed(report(TAuditReport::PrevAuditQuestions)),
              "A2 Engagement letter false: Last year's letter was signed late");
    // Built directly with a section's key instead of being asked of the registry. B11 lies in B.1,
    // so finding it from B shows that the sections below are included.
    TAuditReportQuestions sectionB(kTeamQuestions, engagement(), sectionID("B"));
    EXPECT_EQ(listed(sectionB), "B11 Cash audit program false: Count the petty cash");
    TAuditReportQuestions sectionA(kTeamQuestions, engagement(), sectionID("A"));
    // A1's list is empty and A2's issue is of another kind, so nothing is left for section A.
    EXPECT_EQ(listed(sectionA), "");
}

// The page shows each paper's mark at the right and its issues below. Ticking a box asks first, and only a Yes stores
// the mark; "Undiscussed" then hides the paper at once, "All issues" shows it again, and Print reads the new mark.
TEST_F(QuestionsReport, MarkingAPaperDiscussedStoresItAndTheFilterFollows)
{
    TAuditReportQuestionsForm& window = showTeam();
    QTreeWidget& tree = *window.findChild<QTreeWidget*>("vst");
    // The heading and the two papers with written issues. The heading takes index 0, so the papers
    // start at 1.
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Issues to discuss with the team");
    // This reference is used to the end of the test, so marking and filtering must change or hide
    // the item and not rebuild the tree.
    QTreeWidgetItem& b11 = *tree.topLevelItem(1);
    EXPECT_EQ(b11.text(1) + '|' + b11.text(2), "B11 Cash audit program|Undiscussed");
    ASSERT_EQ(b11.childCount(), 1);
    // The page keeps the line break and the second line that `listed` cuts off.
    EXPECT_EQ(b11.child(0)->text(1), "Count the petty cash\nat the year end");
    EXPECT_EQ(tree.topLevelItem(2)->checkState(0), Qt::Checked);

    window.acUndiscussed.trigger();
    EXPECT_TRUE(tree.topLevelItem(2)->isHidden()) << "C1's issues are discussed";
    EXPECT_FALSE(b11.isHidden());

    // The answer is set up before the box is ticked, because the question comes up while
    // setCheckState is still running.
    ui.expectMessage("Mark as Discussed?", "No");
    b11.setCheckState(0, Qt::Checked);
    // After a No the box must go back by itself. Were it left ticked, the page would show a mark
    // that the database does not have.
    EXPECT_EQ(b11.checkState(0), Qt::Unchecked);
    EXPECT_FALSE(b11.isHidden());
    EXPECT_EQ(storedMark("B11"), "0");

    ui.expectMessage("Mark as Discussed?", "Yes");
    b11.setCheckState(0, Qt::Checked);
    EXPECT_EQ(storedMark("B11"), "1");
    EXPECT_EQ(b11.text(2), "Discussed");
    EXPECT_TRUE(b11.isHidden()) << "hidden at once under Undiscussed";
    window.acAllIssues.trigger();
    EXPECT_FALSE(b11.isHidden());

    ui.expectMessage("Mark as Undiscussed?", "Yes");
    // The opposite direction: C1 starts with 1 in the fixture, so its question has the other
    // wording and a Yes stores 0.
    tree.topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(storedMark("C1"), "0");

    // Print reads the marks as stored before the templates open.
    ui.expectDialog<TVelReportTemplatesChooseReportForm>([&](TVelReportTemplatesChooseReportForm& chooser) {
        QStringList marks;
        // B11 comes first, then C1. They started as false and true, so "true false" can only come
        // from the two marks changed above.
        for (const Row& row : report(TAuditReport::TeamQuestions).DM().ibqData.rows())
            marks << row["DISCUSSED"].toString();
        EXPECT_EQ(marks.join(' '), "true false") << "a mark is true or false, as the template reads it";
        ui.trigger(chooser, "acClose");
    });
    ui.trigger(window, "acPrint");
    ui.screenshot(window, "questions-report");
}

// In a completed engagement no paper's issues may be marked: no box is offered, and one ticked all the same asks
// nothing and keeps the row as stored.
TEST_F(QuestionsReport, ACompletedEngagementOffersNoMark)
{
    // Set before the window opens, so the page is built for a completed engagement.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    TAuditReportQuestionsForm& window = showTeam();
    // RowItem counts the papers from 1, like the tree's top-level items below the heading.
    QTreeWidgetItem& b11 = *window.RowItem(1);
    EXPECT_FALSE(window.MayMark(1));
    EXPECT_FALSE(b11.flags() & Qt::ItemIsUserCheckable);
    // Qt's ItemIsUserCheckable restrains the user's clicks but not a call from code, so the tick
    // does reach the item and the window has to take it back. No answer is set up, since no
    // question is expected.
    b11.setCheckState(0, Qt::Checked);
    EXPECT_EQ(b11.checkState(0), Qt::Unchecked);
    EXPECT_EQ(b11.text(2), "Undiscussed");
    EXPECT_FALSE(window.Discussed(1));
    EXPECT_EQ(storedMark("B11"), "0");
}

// The engagement file holds the three reports as R_Q0 to R_Q2; each built-in template prints its papers in every
// language that has it.
TEST_F(QuestionsReport, TheEngagementFileAndEveryTemplateInEveryLanguagePrintTheIssues)
{
    QTemporaryDir folder;
    TAuditDataArchiveSettings archive;
    archive.SetDestFolder(folder.path());
    reports().SaveToAuditArchive(archive);
    // `simplified` turns runs of white space into one space, so B11's two lines can be looked for
    // as "Count the petty cash at the year end" wherever the page breaks them. A file that cannot
    // be opened gives "<missing>", which then shows in the failed match.
    const auto pdf = [&](const QString& name) {
        QFile file(folder.filePath("items/reports/" + name));
        return file.open(QIODevice::ReadOnly) ? pdfText(file.readAll()).simplified().toStdString()
                                              : std::string("<missing>");
    };
    EXPECT_THAT(pdf("R_Q0.pdf"), AllOf(HasSubstr("Issues to discuss with the team"), HasSubstr("Cash audit program"),
                                       HasSubstr("Count the petty cash at the year end"), HasSubstr("not discussed"),
                                       HasSubstr("going-concern"), Not(HasSubstr("Client acceptance"))));
    EXPECT_THAT(pdf("R_Q1.pdf"), AllOf(HasSubstr("Issues to discuss with the client"), HasSubstr("aged debtors")));
    EXPECT_THAT(pdf("R_Q2.pdf"), AllOf(HasSubstr("Issues from previous audit"), HasSubstr("signed late")));

    // A language, the number of built-in templates it must have, and the words it prints for a
    // paper whose issues are still open.
    struct Case
    {
        const char* language;
        int templates;
        const char* discussed;
    };
    TAuditReportQuestions& team = report(TAuditReport::TeamQuestions);
    for (const Case& c :
         {Case{"EN", 4, "not discussed"}, Case{"BG", 1, "необсъдени"}, Case{"ES", 4, "no discutidos"}}) {
        const TBuiltInTemplates builtIn("Reports.Questions", c.language);
        // Without this count a language whose index came back empty would pass, as the loop below
        // would check nothing.
        ASSERT_EQ(builtIn.Index().size(), c.templates) << c.language;
        for (const TBuiltInTemplates::TEntry& entry : builtIn.Index()) {
            SCOPED_TRACE(std::string(c.language) + ' ' + entry.Name.toStdString());
            // The item is built on this object, so it is declared first and destroyed after the
            // item.
            const std::unique_ptr<TReportTemplate> templates = team.GetReportTemplate();
            TReportTemplateItem item(*templates);
            item.SetTemplateData(report::writeTemplate(builtIn.Load(entry.Key)));
            item.SetTemplateType("FastReport");
            QBuffer printed;
            printed.open(QIODevice::WriteOnly);
            item.SaveToStream(printed, "pdf");
            const std::string text = pdfText(printed.data()).simplified().toStdString();
            // The issue is the user's own text and is not translated, so the English words are
            // expected in each language.
            EXPECT_THAT(text, HasSubstr("Count the petty cash"));
            // The template with this key is held to the issue's text alone; the others must also
            // print the paper's name and the mark in their language.
            if (entry.Key != "report0624") {
                EXPECT_THAT(text, AllOf(HasSubstr("Cash audit program"), HasSubstr(c.discussed)));
            }
        }
    }
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// On the server: Ben reads the engagement and may change section B, where B21 is checked; he only reads C1.
class QuestionsOnServer : public EngagementFixture
{
protected:
    // The setup runs before a test restarts the services as Ben, so the rows and rights do not
    // depend on what he may do.
    QuestionsOnServer() : EngagementFixture(TestServices::Server)
    {
        RegisterEngagementCommonData();
        RegisterReports();
        RegisterAuditReportItems();
        RegisterQuestionsReports();
        ben = services.addUser("BEN", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
        auditID = addBareEngagement(db, methodID);
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", ben}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)", {{"ID", root}, {"A", auditID}, {"E", ben}});
        // Section B gets other values than the root. This difference is what sets B11 apart from
        // C1 in the expected lists.
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                   {{"ID", sectionID("B")}, {"A", auditID}, {"E", ben}});
        // All three marks start at 0, so a 1 found later was stored by the test.
        for (const char* paper : {"B11", "B21", "C1"})
            db.execute("insert into AD_DOCUMENT_TEAM_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED) "
                       "values (:I, :A, 'Who confirms the balance?', 0)",
                       {{"I", itemID(paper)}, {"A", auditID}});
        // B21 lies in section B like B11, so being checked is what takes its box away. The
        // statement works whether or not the paper already has a working row.
        db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED) values (:I, :A, 1) "
                   "matching (ITEM_ID, AUDIT_ID)",
                   {{"I", itemID("B21")}, {"A", auditID}});
    }

    // Gives code and mark, such as "B11 1", sorted by that text. It has the same form as the
    // test's list of offered boxes, so the two can be compared at sight.
    QStringList stored()
    {
        return db.rows("select I.ITEM_SHIF || ' ' || Q.QUESTIONS_DISCUSSED from AD_DOCUMENT_TEAM_QUESTIONS Q "
                       "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = Q.ITEM_ID and I.AUDIT_ID = Q.AUDIT_ID order by 1");
    }

    qint64 ben = -1;
    UiDriver& ui = services.ui;
};

// The box stands only where the server would take the mark: on a paper that the member may change, not on one that he
// only reads nor on one that is checked; a box ticked where none is offered asks nothing and stores nothing. Once the
// engagement is completed no paper offers one.
TEST_F(QuestionsOnServer, TheMarkIsOfferedOnlyWhereTheMemberMayChangeThePaper)
{
    // Comes before the engagement is asked for, so that it is opened with Ben's rights.
    services.restart("BEN");
    IAuditReportItems& reports = engagement().Part<IAuditReportItems>();
    reports.Show(TAuditReport::TeamQuestions);
    auto* window = TFormUtils::FindForm<TAuditReportQuestionsForm>();
    ASSERT_TRUE(window);
    QStringList offered;
    // Collects the paper's code and 1 or 0 for a box the user may click. The count starts at 1
    // because RowItem(1) is the first paper.
    for (int n = 1; n <= int(window->Rows().size()); ++n)
        offered << window->RowItem(n)->text(1).section(' ', 0, 0) + ' ' +
                       ((window->RowItem(n)->flags() & Qt::ItemIsUserCheckable) ? "1" : "0");
    EXPECT_EQ(offered, (QStringList{"B11 1", "B21 0", "C1 0"}));

    // One answer for three ticks: B11 uses it, and the two papers after it must not ask.
    ui.expectMessage("Mark as Discussed?", "Yes");
    window->RowItem(1)->setCheckState(0, Qt::Checked);
    for (const int n : {2, 3}) {
        window->RowItem(n)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(window->RowItem(n)->checkState(0), Qt::Unchecked);
    }
    // Equal to the list of offered boxes: the 1 stands at the paper that offered one.
    EXPECT_EQ(stored(), (QStringList{"B11 1", "B21 0", "C1 0"}));

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    auto& report = reports.ReportAs<TAuditReportQuestions>(TAuditReport::TeamQuestions);
    // The window has loaded this report already, so it is loaded again to read the rows with the
    // date in place.
    report.Load();
    QStringList completed;
    for (const Row& row : report.DM().ibqData.rows())
        completed << row["MAY_MARK"].toString();
    // B11 offered its box before, so its "false" is the one that the completion brought about.
    EXPECT_EQ(completed, (QStringList{"false", "false", "false"}));
}

} // namespace
} // namespace quenley::test
