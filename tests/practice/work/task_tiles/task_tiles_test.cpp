// The dashboard's tasks summary of the engagements a user leads, through its real frame on the server.

#include "platform/widgets/theme/theme.h"
#include "practice/work/task_tiles/task_tiles.h"
#include "practice/work/tasks/task_properties.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_rows.h"
#include "support/ui/look_checks.h"

#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QRegularExpression>
#include <QScrollBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// ANNA leads seven open engagements, each with a completed task of two hours and an open one without hours; a frame
// of 259 pixels shows four of them, from the top, and the scroll bar pages to the rest. Summed, the open task counts
// one. At a tile's width of 400 pixels the legend and the names stand whole, in either palette; only a name wider than
// the bars is shortened, and shows whole as its tooltip.
TEST(TaskTiles, TheSummaryBarsEachLedEngagementByStatusAPageAtATime)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 anna = app.addUser("ANNA", {{"PMTasks", aclWrite}, {"Audits", aclRead}});
    const Value client = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_SCHEDULE_TASK_GUARD inactive");
    db.admin().defaultTransaction().commit();
    const QString longest = "Year ended 31 December 2027, with the consolidation of the group's subsidiaries";
    for (int number = 1; number <= 7; ++number) {
        const Value audit =
            insertRow(db, "AUDIT_AUDITS",
                      {{"AUDIT_NAME", number == 7 ? longest : QString("Year ended 31 December %1").arg(2020 + number)},
                       {"CONTRACTOR_ID", client},
                       {"AUDIT_TEAM_LEADER", anna}},
                      "AUDIT_ID");
        for (const auto& [status, hours] : {std::pair{3, Value(2)}, {1, Value()}}) {
            const Value task = insertRow(
                db, "PM_TASKS",
                {{"TASK_TITLE", "Step"}, {"TASK_STATUS", status}, {"ASSIGNEE_ID", anna}, {"TASK_DURATION", hours}},
                "TASK_ID");
            db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID) values (:T, :A)",
                       {{"T", task}, {"A", audit}});
        }
    }
    app.restart("ANNA");

    TInstance<TAuditDashboardEngagementTasksSummaryFrame> frame;
    frame.resize(400, 259);
    frame.show();
    EXPECT_EQ(frame.CategoriesPerPage(), 4);
    auto* view = frame.findChild<ChartView*>("chTasksSummary");
    ASSERT_TRUE(view);
    const Chart& shown = view->chart();
    EXPECT_EQ(
        shown.categories,
        (QStringList{"Calder Mills / Year ended 31 December 2021", "Calder Mills / Year ended 31 December 2022",
                     "Calder Mills / Year ended 31 December 2023", "Calder Mills / Year ended 31 December 2024"}));
    QStringList series;
    for (const Chart::Series& each : shown.series) {
        EXPECT_EQ(each.kind, Chart::Series::Kind::PercentBars);
        series << each.name;
    }
    EXPECT_EQ(series, (QStringList{"Cancelled", "Completed", "In progress", "Waiting", "Deferred", "Not started"}));
    EXPECT_EQ(shown.series[1].color, TaskStatusColor(int(tsComplete)));
    EXPECT_EQ(shown.series[5].color, TaskStatusColor(int(tsOpen)));
    EXPECT_EQ(shown.series[1].values, (QList<double>{2, 2, 2, 2}));
    EXPECT_EQ(shown.series[5].values, (QList<double>{1, 1, 1, 1}));
    EXPECT_EQ(shown.legendAlignment, Qt::AlignTop);

    auto* pages = frame.findChild<QScrollBar*>("sbTasksSummaryPages");
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->isVisible());
    EXPECT_EQ(pages->maximum(), 3);
    pages->setValue(3);
    EXPECT_EQ(view->chart().categories.first(), "Calder Mills / Year ended 31 December 2024");
    EXPECT_EQ(view->chart().categories.last(), "Calder Mills / " + longest);

    // Counted, each task is one; reading again returns to the first page.
    app.ui.trigger(frame, "acSummaryCount");
    EXPECT_EQ(view->chart().series[1].values, (QList<double>{1, 1, 1, 1}));
    EXPECT_EQ(frame.FirstCategory(), 0);
    EXPECT_EQ(pages->value(), 0);

    // A taller frame holds them all, and the scroll bar goes.
    frame.resize(400, 400);
    EXPECT_EQ(view->chart().categories.size(), 7);
    EXPECT_FALSE(pages->isVisible());
    for (const QString palette : {"Default", "Dark"}) {
        Theme::instance().setPaletteName(palette);
        EXPECT_THAT(lookFaults(frame), testing::IsEmpty()) << palette.toStdString();
        app.ui.screenshot(frame, "dashboard_tasks_summary_" + palette);
    }
    auto* drawn = frame.findChild<QGraphicsView*>();
    ASSERT_TRUE(drawn && drawn->scene());
    QStringList shortened;
    for (const QGraphicsItem* item : drawn->scene()->items())
        if (const auto* text = dynamic_cast<const QGraphicsSimpleTextItem*>(item); text && !item->toolTip().isEmpty())
            shortened << item->toolTip();
    EXPECT_EQ(shortened, QStringList{"Calder Mills / " + longest});
}

// The engagement-leader list hides the completed tasks: Delete leaves the focus on the task shown in the deleted one's
// place, never on a hidden one, which a second Delete would then take without the leader seeing it.
TEST(TaskTiles, DeleteInTheLeadersListLeavesTheFocusOnATaskItShows)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    const qint64 anna = app.addUser("ANNA", {{"PMTasks", aclWrite}, {"Audits", aclWrite}});
    const Value client = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    db.admin().defaultTransaction().executeVerbatim("alter trigger AD_AUDIT_SCHEDULE_TASK_GUARD inactive");
    db.admin().defaultTransaction().commit();
    const Value audit = insertRow(
        db, "AUDIT_AUDITS",
        {{"AUDIT_NAME", "Year ended 31 December 2026"}, {"CONTRACTOR_ID", client}, {"AUDIT_TEAM_LEADER", anna}},
        "AUDIT_ID");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", audit}, {"E", anna}});
    for (const auto& [title, status, due] : {std::tuple{"A", 1, QDate(2027, 1, 1)},
                                             {"Done", 3, QDate(2027, 1, 2)},
                                             {"B", 1, QDate(2027, 1, 3)},
                                             {"C", 1, QDate(2027, 1, 4)}}) {
        const Value task = insertRow(db, "PM_TASKS",
                                     {{"TASK_TITLE", title},
                                      {"TASK_STATUS", status},
                                      {"ASSIGNEE_ID", anna},
                                      {"CREATOR_ID", anna},
                                      {"START_DATE", due},
                                      {"DUE_DATE", due}},
                                     "TASK_ID");
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID) values (:T, :A)",
                   {{"T", task}, {"A", audit}});
    }
    app.restart("ANNA");

    TInstance<TAuditDashboardEngagementTasksFrame> frame;
    frame.resize(600, 400);
    frame.show();
    GridDriver list(frame.tvTasks);
    // The tasks as the list shows them, under their client's and engagement's group rows.
    const auto shown = [&list] { return list.rows({"TASK_TITLE"}).filter(QRegularExpression("^[^[]")); };
    ASSERT_EQ(shown(), QStringList({"A", "B", "C"}));
    list.select("TASK_TITLE", "A");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(frame, "acLeaderDeleteTask");
    EXPECT_EQ(shown(), QStringList({"B", "C"}));
    EXPECT_EQ(frame.qryTasks["TASK_TITLE"], "B") << "the task shown in its place";
    list.select("TASK_TITLE", "C");
    app.ui.expectMessage("Delete record?", "Yes");
    app.ui.trigger(frame, "acLeaderDeleteTask");
    EXPECT_EQ(frame.qryTasks["TASK_TITLE"], "B") << "the new last row";
    EXPECT_EQ(db.rows("select TASK_TITLE from PM_TASKS order by TASK_TITLE"), QStringList({"B", "Done"}));
}

} // namespace
} // namespace quenley::test
