/*
 * Drives the dashboard through a running program on a test server, with label tiles in place of
 * the real ones. Shape turns the layout into one string, so that a step can be checked with a
 * single comparison, and TestTile tells whether a tile has its frame, how often it was refreshed
 * and what setting it holds. The long journey is one chain: its restarts carry layout and settings
 * from one login to the next, so a step moved or dropped changes what later checks find. The last
 * two tests start the program themselves, because they must set something up before its start.
 */
#include "platform/system/files.h"
#include "platform/widgets/layout/layout_designer.h"
#include "services/dashboard/dashboard.h"
#include "services/dashboard/dashboard_form.h"
#include "services/dashboard/dashboard_tiles.h"
#include "support/app/test_app.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The shown part of the dashboard: tiles by ID, the containers around them with their captions.
QString Shape(const LayoutItem& container)
{
    // Items not shown are skipped with their content. A name such as lgUserTasks gives UserTasks,
    // another container gives its caption and its content in brackets, and whatever else is found
    // adds nothing.
    QStringList parts;
    for (const LayoutItem* item : container.children()) {
        if (!item->isShown())
            continue;
        if (item->name().startsWith("lg"))
            parts << item->name().mid(2);
        else if (item->isContainer())
            parts << item->caption() + '(' + Shape(*item) + ')';
    }
    return parts.join(' ');
}

const QString kShipped = "(Events(UserEvents UserEventsAgenda) Tasks(UserTasks UserTaskActivities))";
const QString kArranged = "(Events(UserEvents UserEventsAgenda) Tasks(Mine(UserTasks))) AllEvents";

struct DashboardJourney : testing::Test
{
    DashboardJourney()
    {
        RegisterTestTiles();
        app.emplace(TestApp::Server);
        anna = app->addUser("ANNA");
        app->addUser("BORIS");
        app->restart("ANNA");
    }

    static TVelDashboardForm* form() { return TFormUtils::FindForm<TVelDashboardForm>(); }
    static QString shape() { return Shape(form()->DashboardLayout().root()); }
    static bool hasFrame(const QString& id) { return TestTile::Of(id).HasFrame(); }

    LayoutDesigner& edit()
    {
        app->trigger("acDashboardEdit");
        const QList<LayoutDesigner*> designers = UiDriver::windows<LayoutDesigner>();
        // A failed ASSERT cannot leave a function that returns a reference, so a wrong number of
        // designer windows is thrown.
        if (designers.size() != 1)
            throw Error("The dashboard's layout is not being edited");
        return *designers.first();
    }

    // Ticks or clears the designer's node of that title at whatever depth, which places the tile
    // or takes it out. A missing title fails the test but ends just this helper, not its caller.
    void place(LayoutDesigner& designer, const QString& title, bool placed)
    {
        QList<QTreeWidgetItem*> nodes = app->ui.find<QTreeWidget>(designer).findItems(title, Qt::MatchRecursive);
        ASSERT_FALSE(nodes.isEmpty()) << title.toStdString();
        nodes.first()->setCheckState(0, placed ? Qt::Checked : Qt::Unchecked);
    }

    void import(const QString& file)
    {
        app->ui.expectFile(file);
        app->trigger("acDashboardLoadFromFile");
    }

    std::optional<TestApp> app;
    qint64 anna = 0;
};

TEST_F(DashboardJourney, AnEmployeeRearrangesExportsResetsAndImportsHisOwnDashboard)
{
    ASSERT_TRUE(form()) << "a first start shows the dashboard";
    EXPECT_EQ(shape(), kShipped);
    EXPECT_TRUE(hasFrame("UserTasks"));
    EXPECT_FALSE(hasFrame("AllEvents")) << "a tile that is not placed has no frame";
    EXPECT_FALSE(hasFrame("Notes"));
    app->ui.trigger(*form(), "acRefreshUserTasks");
    EXPECT_EQ(TestTile::Of("UserTasks").Refreshes, 1);
    app->ui.screenshot(app->mainWindow(), "dashboard/shipped");

    LayoutDesigner& designer = edit();
    for (const auto& [id, tile] : TestTile::Live())
        EXPECT_FALSE(tile->HasFrame()) << "while the layout is edited, " << id.toStdString();
    place(designer, "All events", true);
    place(designer, "My task activities", false);
    // The tile goes into a new group, which then gets the caption Mine: hence Mine(UserTasks) in
    // kArranged.
    designer.select("lgUserTasks");
    app->ui.trigger(designer, "acGroup:form");
    app->ui.expectInput("Mine");
    app->ui.trigger(designer, "acRename");
    EXPECT_EQ(shape(), kArranged);
    app->ui.screenshot(app->mainWindow(), "dashboard/editing");
    app->ui.screenshot(designer, "dashboard/designer");

    // The export comes before the reset, so the file keeps the arranged layout while the dashboard
    // returns to the shipped one.
    const QString exported = QDir::homePath() + "/mine.dashboard";
    app->ui.expectFile(exported);
    app->trigger("acDashboardSaveToFile");
    app->ui.expectMessage("Reset the dashboard layout?", "Yes");
    app->trigger("acDashboardReset");
    EXPECT_EQ(shape(), kShipped);

    // Another window's layout, a file of another program, a file cut short: each is refused and changes nothing.
    const QByteArray whole = readFile(exported);
    const QString broken = QDir::homePath() + "/broken.dashboard";
    for (const QByteArray& content :
         {whole.mid(whole.indexOf("[Arrangement]")), QByteArray("%PDF-1.4\n"), whole.left(whole.size() * 2 / 3)}) {
        // The dashboard has its shipped shape at this point, so a file applied in part would show
        // up as a different one.
        replaceFile(broken, content);
        app->ui.expectError("The file is not a dashboard layout of this program, or it is incomplete.");
        import(broken);
        EXPECT_EQ(shape(), kShipped);
    }
    import(exported);
    EXPECT_EQ(shape(), kArranged);

    designer.close();
    UiDriver::settle();
    EXPECT_FALSE(form()->IsCustomizing());
    EXPECT_TRUE(hasFrame("AllEvents"));
    EXPECT_FALSE(hasFrame("UserTaskActivities"));
    EXPECT_TRUE(UiDriver::isShown(*form(), "frAllEvents"));
    // Configure sets Setting to "configured"; the check after the restart finds it again by way of
    // Save and Load.
    app->ui.trigger(*form(), "acConfigureAllEvents");
    app->ui.screenshot(app->mainWindow(), "dashboard/arranged");

    app->restart("ANNA");
    EXPECT_EQ(shape(), kArranged) << "closing the program keeps the dashboard open and its layout";
    EXPECT_EQ(TestTile::Of("AllEvents").Setting, "configured");

    app->restart("BORIS");
    EXPECT_EQ(shape(), kShipped) << "another employee has his own";
    EXPECT_EQ(TestTile::Of("AllEvents").Setting, "");
    // The designer stays open from here to the restart: Close must refuse meanwhile, and the
    // restart itself must end the editing.
    edit();
    EXPECT_FALSE(form()->Close()) << "the dashboard stays while its layout is edited";
    app->ui.expectMessage("Reset the dashboard layout?", "Yes");
    app->trigger("acDashboardReset");
    app->restart("BORIS");
    EXPECT_EQ(shape(), kShipped) << "closing the program ends the editing and stores the layout";
    EXPECT_TRUE(form()->Close());
    EXPECT_FALSE(form());
    app->restart("BORIS");
    EXPECT_FALSE(form()) << "the user who closed the dashboard finds it closed";
    app->trigger("acDashboardView");
    ASSERT_TRUE(form());
    EXPECT_EQ(shape(), kShipped);

    app->restart("ANNA");
    EXPECT_EQ(shape(), kArranged);
    EXPECT_EQ(app->database().rows("select E.EMPLOYEE_FIRSTNAME from CORE_DASHBOARD D join EMPLOYEE E "
                                   "on E.EMPLOYEE_ID = D.EMPLOYEE_ID where E.EMPLOYEE_FIRSTNAME in ('ANNA', 'BORIS') "
                                   "order by 1"),
              (QStringList{"ANNA", "BORIS"}));
}

// A tile is placed or left out whole, so the designer lists it once, as its group: no tick of its content stands
// under a tile left out, and picking the content in the window picks the tile.
TEST_F(DashboardJourney, TheDesignerListsEachTileOnceAndPicksItWhole)
{
    LayoutDesigner& designer = edit();
    const QTreeWidget& tree = app->ui.find<QTreeWidget>(designer);
    QStringList listed;
    for (const auto& [id, tile] : TestTile::Live()) {
        // Deviating counts are gathered, so a failure names every such tile with its count instead
        // of stopping at the first.
        if (const qsizetype nodes = tree.findItems(tile->Name(), Qt::MatchRecursive).size(); nodes != 1)
            listed << tile->Name() + ": " + QString::number(nodes);
    }
    EXPECT_EQ(listed, QStringList{});
    app->ui.screenshot(designer, "dashboard/designer_shipped");
    // liUserTasks is the content inside the tile's group; the tree must answer with the group,
    // lgUserTasks.
    designer.select("liUserTasks");
    ASSERT_TRUE(tree.currentItem());
    EXPECT_EQ(tree.currentItem()->data(0, Qt::UserRole).toString(), "lgUserTasks");
    designer.close();
}

TEST_F(DashboardJourney, ADamagedStoredLayoutGivesWayToTheShippedOne)
{
    LayoutDesigner& designer = edit();
    place(designer, "Notes", true);
    designer.close();
    app->restart("ANNA");
    EXPECT_EQ(shape(), kShipped + " Notes");

    // The program is stopped first, since its closing stores the layout and would overwrite the
    // damaged row.
    app->stop();
    const QString annas = "from CORE_DASHBOARD where EMPLOYEE_ID = :ANNA";
    app->database().execute("update CORE_DASHBOARD set USER_DASHBOARD = :DAMAGED, USER_CONFIG = :DAMAGED "
                            "where EMPLOYEE_ID = :ANNA",
                            {{"DAMAGED", QByteArray("not compressed")}, {"ANNA", anna}});
    app->start("ANNA");
    EXPECT_EQ(shape(), kShipped);
    // This second restart makes the program save once more, so the row read below is one it wrote
    // after the damage.
    app->restart("ANNA");
    EXPECT_EQ(shape(), kShipped);
    EXPECT_NE(app->database().scalar("select USER_DASHBOARD " + annas, {{"ANNA", anna}}).toBytes(), "not compressed")
        << "the next save replaces it";
}

/// A tile that the shipped layout places and that fails to show.
struct BrokenTile : TestTile
{
    // It takes the ID of a tile in kShipped, so the start has to ask for its frame and runs into
    // the error.
    BrokenTile() : TestTile("UserEventsAgenda", "My agenda", false, false) {}

protected:
    QWidget* CreateFrame() override { throw Error("The agenda is out of reach"); }
};

TEST(Dashboard, ADashboardThatCannotBeShownIsToldAndTheProgramStartsWithoutIt)
{
    RegisterTestTiles();
    TestApp app(TestApp::Server, TestApp::NotStarted);
    // The broken tile stands in for this test only; the program's own comes back after it.
    const auto restore =
        qScopeGuard([tiles = DashboardItemClasses()]() mutable { RestoreDashboardItemClasses(std::move(tiles)); });
    // The guard above has copied the tile classes before this replaces one; declared after app, it
    // restores them before app goes.
    StandInForDashboardItemClass("UserEventsAgenda", [] { return std::make_unique<BrokenTile>(); });
    app.addUser("ANNA");
    app.start("ANNA", [&] { app.ui.expectMessage("Error while creating Dashboard."); });
    EXPECT_FALSE(TFormUtils::FindForm<TVelDashboardForm>());
    // Of looks the tile up with at, which throws for an unknown ID, so the tile itself must still
    // exist here, without a frame.
    EXPECT_FALSE(TestTile::Of("UserTasks").HasFrame());
    EXPECT_EQ(app.database().scalar("select count(*) from CORE_DASHBOARD").toInt(), 0) << "nothing was stored";
    EXPECT_NO_THROW(app.mainWindow()) << "the program has started";
}

/// Whether the dashboard had been made when the main window first painted.
struct FirstPaintOfMain : QObject
{
    // A filter on the application object sees the events of every object in the main thread before
    // they are delivered.
    FirstPaintOfMain() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == "Main" && !painted) {
            painted = true;
            dashboardThen = TFormUtils::FindForm<TVelDashboardForm>() != nullptr;
        }
        // False lets the event go on to its receiver.
        return false;
    }
    bool painted = false;
    bool dashboardThen = false;
};

TEST(Dashboard, TheMainWindowPaintsBeforeTheDashboardReadsItsTiles)
{
    RegisterTestTiles();
    TestApp app(TestApp::Server, TestApp::NotStarted);
    app.addUser("ANNA");
    const FirstPaintOfMain watch;
    app.start("ANNA");
    ASSERT_TRUE(watch.painted);
    EXPECT_FALSE(watch.dashboardThen);
    ASSERT_TRUE(TFormUtils::FindForm<TVelDashboardForm>()) << "the dashboard follows at once";
    EXPECT_TRUE(TestTile::Of("UserEvents").HasFrame());
}

} // namespace
} // namespace quenley::test
