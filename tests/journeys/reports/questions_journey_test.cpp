#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_manager.h"
#include "engagement/reports/questions/questions_report.h"
#include "platform/data/errors.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"

#include <QTreeWidget>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// The sample firm on its server, where the staff work under their own logins. The team has issues to discuss on the
/// cash program B11 and on the completion review C1.
class QuestionsJourney : public testing::Test
{
protected:
    QuestionsJourney()
    {
        for (const auto& [code, text] : {std::pair{"B11", "Petty cash is counted by the same clerk who keeps it"},
                                         {"C1", "Who signs the going-concern letter?"}})
            db.execute("insert into AD_DOCUMENT_TEAM_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS) "
                       "select ITEM_ID, AUDIT_ID, :T from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :C",
                       {{"T", text}, {"A", firm.engagement}, {"C", code}});
    }

    /// The rows of the report "Issues to discuss with the team" as the main window opens it: "name|mark", visible ones.
    TAuditReportQuestionsForm& open() { return app.open<TAuditReportQuestionsForm>("acReportTeamQuestions"); }

    static QStringList shown(TAuditReportQuestionsForm& window)
    {
        QStringList rows;
        for (int n = 1; n <= int(window.Rows().size()); ++n)
            if (!window.RowItem(n)->isHidden())
                rows << window.RowItem(n)->text(1) + '|' + window.RowItem(n)->text(2);
        return rows;
    }

    QString stored(const QString& code)
    {
        return db
            .scalar("select Q.QUESTIONS_DISCUSSED from AD_DOCUMENT_TEAM_QUESTIONS Q join AS_AUDIT_STEP_ITEMS I on "
                    "I.ITEM_ID = Q.ITEM_ID and I.AUDIT_ID = Q.AUDIT_ID where I.AUDIT_ID = :A and I.ITEM_SHIF = :C",
                    {{"A", firm.engagement}, {"C", code}})
            .toString();
    }

    void close(TAuditReportQuestionsForm& window)
    {
        window.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
};

/// The assistant marks the cash program's issues discussed: they leave "Undiscussed". Once she may only read the
/// engagement, the report offers her no mark, the server refuses her the mark back, and both keep it.
TEST_F(QuestionsJourney, MarkingIssuesDiscussedAndAReaderIsRefused)
{
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    TAuditReportQuestionsForm& window = open();
    ui.trigger(window, "acUndiscussed");
    EXPECT_EQ(shown(window), QStringList({"B11 Cash audit program|Undiscussed", "C1 Completion review|Undiscussed"}));
    ui.expectMessage("Mark as Discussed?", "Yes");
    window.RowItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(shown(window), QStringList({"C1 Completion review|Undiscussed"}));
    EXPECT_EQ(stored("B11"), "1");
    ui.trigger(window, "acAllIssues");
    EXPECT_EQ(shown(window), QStringList({"B11 Cash audit program|Discussed", "C1 Completion review|Undiscussed"}));
    ui.screenshot(window, "issues-to-discuss-with-the-team");
    close(window);

    const Value nair = db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'NAIR'");
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "2, 0, 1)",
               {{"A", firm.engagement}, {"E", nair}});
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    TAuditReportQuestionsForm& reading = open();
    // A reader is offered no box; a change of it asks nothing and shows the stored mark again.
    EXPECT_FALSE(reading.RowItem(1)->flags() & Qt::ItemIsUserCheckable);
    reading.RowItem(1)->setCheckState(0, Qt::Unchecked);
    try {
        AuditApp->Audits()
            .OpenAudit(firm.engagement)
            .Part<IAuditReportItems>()
            .ReportAs<TAuditReportQuestions>(TAuditReport::TeamQuestions)
            .DM()
            .DiscussQuestion(reading.Rows().at(0).ItemID, false);
        ADD_FAILURE() << "the server let a reader change the mark";
    } catch (const DatabaseError& refusal) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(refusal), "You don't have permission.");
    }
    EXPECT_EQ(shown(reading), QStringList({"B11 Cash audit program|Discussed", "C1 Completion review|Undiscussed"}));
    EXPECT_EQ(reading.RowItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(stored("B11"), "1");
    close(reading);
}

} // namespace
} // namespace quenley::test
