#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "engagement/checklists/checklist_form.h"
#include "engagement/reports/status/document_status.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QTreeWidget>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::Contains;
using testing::Not;

/// The sample firm on its server, where the staff work under their own logins.
class DocumentStatusJourney : public testing::Test
{
protected:
    TAuditDataFrameItems& completionReview() { return FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1"); }

    /// The rows of the report that the main window's command opens, "code name" each; the window is closed again.
    QStringList report(const QString& command, const QString& screenshot = {})
    {
        auto& window = app.open<TAuditReportDocumentStatusForm>(command);
        QStringList rows;
        for (const TReportPageRow& row : window.Rows())
            rows << row.ItemName;
        if (!screenshot.isEmpty())
            ui.screenshot(window, screenshot);
        window.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return rows;
    }

    /// In which of the four reports the completion review stands: "checked", "not checked" ...
    QStringList whereIsC1()
    {
        QStringList found;
        for (const auto& [command, name] : {std::pair{"acReportCheckedDocuments", "checked"},
                                            {"acReportUncheckedDocuments", "not checked"},
                                            {"acReportCompletedDocuments", "completed"},
                                            {"acReportUncompletedDocuments", "not completed"}})
            if (report(command).contains("C1 Completion review"))
                found << name;
        return found;
    }

    TestApp app{TestApp::Server};
    UiDriver& ui = app.ui;
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
};

/// The assistant completes the completion review and the manager checks it: the paper moves from what is still to do
/// to the completed papers and then to the checked ones.
TEST_F(DocumentStatusJourney, CompletingAndCheckingAPaperMovesItBetweenTheFourReports)
{
    app.restart("NAIR");
    OpenEngagement(app, "Calder Mills Ltd");
    EXPECT_EQ(whereIsC1(), QStringList({"not checked", "not completed"}));

    ui.expectDialog<TAuditDataItemsChecklistForm>([&](TAuditDataItemsChecklistForm& window) {
        GridDriver questions(window.tlQuestions);
        const QStringList shown = questions.rows({"Name"});
        for (const char* question : {"working papers completed and reviewed", "below the clearly trivial amount",
                                     "events after the balance sheet date"})
            for (int row = 0; row < shown.size(); ++row)
                if (shown[row].contains(question))
                    questions.doubleClick(row, "Yes");
        ui.trigger(window, "acClose");
    });
    ui.trigger(completionReview(), "acItemEdit");
    ui.trigger(completionReview(), "acItemComplete");
    EXPECT_EQ(whereIsC1(), QStringList({"not checked", "completed"}));

    app.restart("OKAFOR");
    ui.trigger(completionReview(), "acItemCheck");
    EXPECT_EQ(whereIsC1(), QStringList({"checked"}));
    EXPECT_THAT(report("acReportCheckedDocuments", "checked-documents"), Contains("C1 Completion review"));
    EXPECT_THAT(report("acReportUncompletedDocuments", "not-completed-documents"),
                Not(Contains("C1 Completion review")));
}

} // namespace
} // namespace quenley::test
