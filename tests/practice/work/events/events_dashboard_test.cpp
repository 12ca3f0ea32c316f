/*
 * Runs two of the dashboard's calendar tiles against a server database that holds three events of
 * two employees. The events are inserted directly; the program is then started as ANNA, whose tile
 * is taken from the dashboard, and again as BEN, for whom the tile of all events is built by hand.
 * What a tile shows is read from the occurrences its view has placed, and what it saves is read
 * back with SQL. Both halves share one database, so Ben's tile reads Anna's event after its move.
 */
#include "practice/work/events/events_dashboard.h"
#include "practice/work/events/events_edit_form.h"
#include "services/dashboard/dashboard_form.h"
#include "support/app/test_app.h"
#include "ui/templates/base/form_utils.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

// The inserted rows spell this day out as '2026-03-02', so the two must change together.
const QDate kMonday(2026, 3, 2);

// Keeps the order in which the view placed the occurrences, so a comparison checks the order too.
QStringList Texts(const TPMEventsCalendar& frame)
{
    QStringList texts;
    for (const auto& [o, rect] : frame.View.placed())
        texts << frame.Store.Model.event(o.event).displayText();
    return texts;
}

// A new user's dashboard shows his events; "All events" shows the colleagues' that are not private, read-only, and
// what the user adds there is his own and private.
TEST(EventTiles, MyEventsNameTheClientAndAllEventsKeepsToWhatOneMayChange)
{
    TestApp app(TestApp::Server);
    TestDatabase& db = app.database();
    db.execute(
        "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME) values (1, 'AC', 'Acme')");
    const qint64 anna = app.addUser("ANNA", {{"PMEvents", aclWrite}, {"Contractors", aclRead}});
    const qint64 ben = app.addUser("BEN", {{"PMEvents", aclWrite}});
    // Every event gets the same hour, so the order in which a tile shows them cannot come from
    // their times.
    const auto add = [&](qint64 owner, const QString& caption, int isPrivate, const Value& client) {
        db.execute("insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_START, EVENT_FINISH, EVENT_IS_PRIVATE, "
                   "CONTRACTOR_ID, VISIBLE_FOR_CLIENT) values (:E, :C, '2026-03-02 10:00', '2026-03-02 11:00', :P, "
                   ":K, 1)",
                   {{"E", owner}, {"C", caption}, {"P", isPrivate}, {"K", client}});
    };
    add(anna, "Audit planning", 0, 1);
    add(anna, "Dentist", 1, Value());
    add(ben, "Stocktake", 0, Value());
    app.restart("ANNA");

    auto* dashboard = TFormUtils::FindForm<TVelDashboardForm>();
    ASSERT_TRUE(dashboard) << "a first start shows the dashboard";
    auto* mine = dashboard->findChild<TPMEventsCalendar*>("fraUserEvents");
    ASSERT_TRUE(mine) << "the shipped layout places My events";
    EXPECT_TRUE(dashboard->findChild<TPMEventsCalendar*>("fraUserEventsAgenda"));
    // Its navigator of three months shows the day that is clicked.
    auto* navigator = static_cast<TPMEventsDashboardFrame*>(mine)->Navigator;
    ASSERT_TRUE(navigator);
    EXPECT_EQ(navigator->rows(), 3);
    // With March 2026 as the first month, the Monday lies in month 0, the one rectOf is asked
    // about below, whatever today's date is.
    navigator->setFirstMonth(kMonday);
    const QPoint day = navigator->rectOf(0, kMonday).center();
    QMouseEvent click(QEvent::MouseButtonPress, day, navigator->mapToGlobal(day), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(navigator, &click);
    EXPECT_EQ(mine->View.date(), kMonday);
    EXPECT_EQ(Texts(*mine), (QStringList{"Audit planning\r\nAcme", "Dentist"}));
    app.ui.screenshot(app.mainWindow(), "events/dashboard");

    // Moving one's own event keeps its marks.
    const auto planning = mine->View.placed().front().first;
    mine->Store.Move(planning, QDateTime(kMonday, QTime(14, 0)), QDateTime(kMonday, QTime(15, 0)), -1);
    EXPECT_EQ(db.rows("select EVENT_START, CONTRACTOR_ID, VISIBLE_FOR_CLIENT from PM_EVENTS where EVENT_CAPTION = "
                      "'Audit planning'"),
              QStringList{"2026-03-02T14:00:00|1|1"});

    app.restart("BEN");
    // This tile stands outside any dashboard, so the test gives it its size and its day itself.
    TPMEventsDashboardFrame all(TPMEventsDashboardFrame::Kind::AllEvents);
    all.resize(900, 500);
    all.View.setDate(kMonday);
    EXPECT_EQ(Texts(all), (QStringList{"Audit planning", "Stocktake"})) << "a row for each employee, by name";
    app.ui.screenshot(all, "events/all_events");
    // The loop would pass on an empty view; the texts compared above make sure that both events
    // are placed.
    for (const auto& [o, rect] : all.View.placed())
        EXPECT_EQ(all.View.canEdit(o.event), all.Store.Model.event(o.event).caption == "Stocktake");

    // The handler has to be waiting before NewEvent opens the editor.
    app.ui.expectDialog<TEventsEditForm>([&](TEventsEditForm& editor) {
        EXPECT_EQ(editor.chPrivate.value().toInt64(), 1) << "a tile's new event starts private";
        editor.edCaption.enter("Inventory count");
        app.ui.trigger(editor, "acOk");
    });
    all.NewEvent();
    EXPECT_EQ(db.rows("select EMPLOYEE_ID, EVENT_IS_PRIVATE from PM_EVENTS where EVENT_CAPTION = 'Inventory count'"),
              QStringList{QString("%1|1").arg(ben)});
}

} // namespace
} // namespace quenley::test
