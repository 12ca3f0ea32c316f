/*
 * Exercises the ribbon through real widgets with simulated mouse and key input. HostWindow holds
 * commands that write to a log, a ribbon with two permanent tabs and one tied to a context, and
 * the WindowTabs in which tests show ChildWindow instances, whose own ribbons are merged into the
 * host's. The fixture builds a fresh host for each test, so the log starts empty and the ribbon in
 * its built-in arrangement. Tests find buttons by caption with shownButton, act on them, let
 * ui.settle() work off what is pending, then read the log, the tabs or the buttons' state.
 */
#include "platform/widgets/actions/action.h"
#include "platform/widgets/ribbon/application_menu.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "platform/widgets/ribbon/ribbon_customizer.h"
#include "platform/widgets/ribbon/ribbon_tab_bar.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/theme.h"
#include "support/ui/ui_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include <memory>

namespace quenley::test {
namespace {

using testing::ElementsAre;

// The order of the members matters: the log comes before the actions that write to it, the actions
// and the search box before the ribbon, and the ribbon before the tabs that take its address. The
// constructor's body runs after all of them, so it can hand them to the ribbon. Destruction goes
// the other way, so the ribbon goes before the actions it shows.
struct HostWindow : QWidget
{
    HostWindow()
    {
        search->setObjectName("edSearch");
        ribbon.addContext({"Engagement", "Engagement", QColor(0, 128, 255)});
        ribbon.addTab({"rtHome",
                       "Home",
                       {{"brFile", "File", {ribbon::large(acOpen), ribbon::large(acSave).withDropDown({&acPrint})}},
                        {"brEdit",
                         "Editing",
                         {ribbon::large(acPaste), ribbon::separator(), acCopy, ribbon::row({acBold, acPrint}),
                          ribbon::editor(search, "Find")},
                         &acCopy}}});
        ribbon.addTab({"rtView", "View", {{"brZoom", "Zoom", {ribbon::large(acZoom)}}}});
        // The last field ties the tab to the context added above: hiding the part "Engagement"
        // takes rtAudit out of shownTabs().
        ribbon.addTab({"rtAudit", "Audit", {{"brAudit", "Audit", {acPrint}}}, "Engagement"});
        ribbon.addToQuickAccess({ribbon::iconOnly(acSave)});
        ribbon.setApplicationMenu("File", new QMenu(this));
        auto* rows = new QVBoxLayout(this);
        rows->addWidget(&ribbon);
        rows->addWidget(&tabs);
        resize(900, 400);
    }

    QStringList log;
    Action acOpen{this, "acOpen", "Open a working paper", "open", [this] { log << "open"; }};
    Action acSave{this, "acSave", "Save", "save", [this] { log << "save"; }};
    Action acPrint{this, "acPrint", "Print", "print"};
    Action acPaste{this, "acPaste", "Paste", "paste"};
    Action acCopy{this, "acCopy", "Copy", "copy", [this] { log << "copy"; }};
    Action acBold{this, "acBold", "Bold", "bold", {.on = true}};
    Action acZoom{this, "acZoom", "Zoom in", "zoom-in"};
    QLineEdit* search = new QLineEdit(this);
    Ribbon ribbon{this};
    WindowTabs tabs{&ribbon, this};
};

struct ChildWindow : QWidget
{
    explicit ChildWindow(const QString& title)
    {
        setWindowTitle(title);
        // The tab's key is made from the title, so a window titled "Tags" brings the tab rtTags
        // and two windows with different titles can be told apart in shownTabs().
        ribbon.addTab({"rt" + title, title, {{"brList", "List", {ribbon::large(acRefresh)}}}});
    }

    // An event that is not accepted makes close() leave the window open, so a test clears mayClose
    // to play a window that declines to go.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(mayClose); }

    bool mayClose = true;
    Action acRefresh{this, "acRefresh", "Refresh", "refresh"};
    Ribbon ribbon{this};
};

// Returns the first visible button of that accessible name that is more than 20 pixels high, or
// null. isVisible() is also false when a parent is hidden, so a button on a tab that is not in
// front does not count. The height bound passes over low buttons, which matters for a command
// placed twice, as acSave is on Home and in the quick access. A null result is an answer in itself
// for the tests of hidden commands.
RibbonButton* shownButton(const QWidget& window, const QString& caption)
{
    for (RibbonButton* button : window.findChildren<RibbonButton*>()) {
        if (button->isVisible() && button->accessibleName() == caption && button->height() > 20)
            return button;
    }
    return nullptr;
}

struct RibbonTest : testing::Test
{
    RibbonTest()
    {
        // The host is already built here, since members come before the constructor's body, but it
        // is first shown with the theme in place.
        Theme::instance().install();
        ui.show(host);
    }

    // Declared before the host, so the driver is there first and outlives the window and its
    // ribbon.
    UiDriver ui;
    HostWindow host;
    Ribbon& ribbon = host.ribbon;
};

TEST_F(RibbonTest, ButtonsRunAndFollowTheirActions)
{
    ui.screenshot(host, "ribbon");
    QTest::mouseClick(shownButton(host, "Open a working paper"), Qt::LeftButton);
    // A greyed action greys its button, so the second click adds nothing and the log still holds a
    // single "open".
    host.acOpen.setEnabled(false);
    QTest::mouseClick(shownButton(host, "Open a working paper"), Qt::LeftButton);
    EXPECT_THAT(host.log, ElementsAre("open"));

    host.acOpen.setVisible(false);
    ui.settle();
    EXPECT_FALSE(shownButton(host, "Open a working paper"));
}

TEST_F(RibbonTest, ADoubleClickOnATabFoldsTheRibbonAndAnotherBringsItBack)
{
    auto& tabBar = *host.findChild<QTabBar*>();
    const auto doubleClick = [&](int tab) {
        // As the system delivers it: a click, then the double click.
        QTest::mouseClick(&tabBar, Qt::LeftButton, {}, tabBar.tabRect(tab).center());
        QTest::mouseDClick(&tabBar, Qt::LeftButton, {}, tabBar.tabRect(tab).center());
        ui.settle();
    };

    doubleClick(0);
    EXPECT_TRUE(ribbon.isMinimized());
    EXPECT_FALSE(shownButton(host, "Open a working paper"));

    // One click on a tab of the folded ribbon brings its commands up for a single use: Open is
    // there to be clicked and is out of sight again as soon as it has run, with no settle in
    // between.
    QTest::mouseClick(&tabBar, Qt::LeftButton, {}, tabBar.tabRect(0).center());
    ui.settle();
    QTest::mouseClick(shownButton(host, "Open a working paper"), Qt::LeftButton);
    EXPECT_FALSE(shownButton(host, "Open a working paper"));

    // The gesture begins with a plain click, which by itself shows the commands only for the
    // moment. The double click must then unfold the ribbon for good, and on the tab that was
    // clicked rather than the one that was active before.
    doubleClick(1);
    EXPECT_FALSE(ribbon.isMinimized());
    EXPECT_EQ(ribbon.activeTab(), "rtView");
    EXPECT_TRUE(shownButton(host, "Zoom in"));
}

TEST_F(RibbonTest, TheKeyboardReachesTheCommandsOnlyThroughF10)
{
    auto* page = new QLineEdit;
    host.tabs.showWindow(page);
    page->setFocus();
    // Tab finds no other stop outside the ribbon, so the focus stays on the page as long as the
    // ribbon's buttons keep out of the ordinary focus chain.
    ui.press(host, "Tab");
    EXPECT_TRUE(page->hasFocus());

    // After F10 the Tab key steps through the ribbon. The loop stops at Open, and gives up after
    // 20 steps so that a broken focus chain fails the checks below instead of hanging the test.
    ui.press(host, "F10");
    for (int step = 0; step < 20 && !shownButton(host, "Open a working paper")->hasFocus(); ++step)
        ui.press(host, "Tab");
    // Running the command also has to give the focus back to the page it was taken from, which the
    // last check reads.
    ui.press(host, "Return");
    EXPECT_THAT(host.log, ElementsAre("open"));
    EXPECT_TRUE(page->hasFocus());
}

TEST_F(RibbonTest, ATabIsShownOnlyWithItsContextAndSomethingOnIt)
{
    ribbon.setActiveTab("rtAudit");
    EXPECT_THAT(ribbon.shownTabs(), ElementsAre("rtHome", "rtView", "rtAudit"));

    // Audit goes with its context, and View because acZoom is its only command. The active tab is
    // one of those that go, so the ribbon has to fall back to rtHome. There is no settle here:
    // both answers must be right at once.
    ribbon.setPartVisible("Engagement", false);
    host.acZoom.setVisible(false);
    EXPECT_THAT(ribbon.shownTabs(), ElementsAre("rtHome"));
    EXPECT_EQ(ribbon.activeTab(), "rtHome");
}

TEST_F(RibbonTest, TheCurrentTabOfAContextIsMarkedVisiblyInEitherPalette)
{
    // The colours that the windows give their contexts: the engagement's, the statements' blue, the lists' dark green,
    // the trial balance's dark cyan, the adjustments' purple, the findings' brown and the timesheet's green.
    const QColor colours[] = {QColor(0, 128, 255),  QColor(Qt::blue),   QColor(Qt::darkGreen), QColor(Qt::darkCyan),
                              QColor(153, 51, 153), QColor(160, 96, 0), QColor(0, 128, 64)};
    auto* bar = ribbon.findChild<RibbonTabBar*>();
    ASSERT_TRUE(bar);
    for (const char* palette : {"Default", "Dark"}) {
        Theme::instance().setPaletteName(palette);
        // The ribbon lays out its tabs anew for the palette.
        ui.settle();
        for (const QColor& colour : colours) {
            SCOPED_TRACE(std::string(palette) + " " + colour.name().toStdString());
            // The entries are set on the bar itself, and only after the settle above, since the
            // ribbon's own new layout would replace them. The final 1 makes the context's tab the
            // current one.
            bar->setEntries({{"rtHome", "Home", {}, {}}, {"rtAudit", "Audit", "Engagement", colour}}, 1);
            ui.settle();
            const QImage picture = bar->grab().toImage();
            const qreal scale = picture.devicePixelRatio();
            const QRect tab = bar->tabRect(1);
            // The picture is in device pixels and tabRect() in logical ones, so each point is
            // scaled first: at a ratio of 2, the logical point (50, 10) is read at pixel (100,
            // 20).
            const auto at = [&](int y) { return picture.pixelColor((QPointF(tab.center().x(), y) * scale).toPoint()); };
            // The mark along the tab's foot, against the tinted tab under its caption's top strip.
            const QColor mark = at(tab.bottom() - 1), ground = at(tab.top() + 4);
            EXPECT_GE(contrastRatio(mark, ground), kVisibleContrast)
                << mark.name().toStdString() << " on " << ground.name().toStdString();
            // Where the colour itself stands out, as every one of them on the light palette, it marks the tab as it is.
            if (palette == std::string("Default")) {
                EXPECT_EQ(mark.name().toStdString(), colour.name().toStdString());
            }
        }
    }
    // The palette belongs to the one Theme instance that all the tests share, so it is put back
    // for those that follow.
    Theme::instance().setPaletteName("Default");
}

TEST_F(RibbonTest, ANarrowWindowFoldsGroupsIntoDropDownsThatStillWork)
{
    // At 300 pixels instead of 900 there is no room for all of Home's groups side by side, so
    // Editing shrinks to one button that bears the group's caption.
    host.setFixedWidth(300);
    ui.settle();
    ui.screenshot(host, "ribbon_narrow");
    EXPECT_FALSE(shownButton(host, "Paste"));
    RibbonButton* folded = shownButton(host, "Editing");
    ASSERT_TRUE(folded);
    // The button's right edge, taken in the window's coordinates, must lie within the 300 pixels;
    // a folded group that is cut off would be of no use.
    EXPECT_LE(folded->mapTo(&host, folded->rect().topRight()).x(), host.width());

    // Opening the popup may log a warning with this text, so the allowance has to be in place
    // before the click.
    ui.allowWarning("does not support");
    QTest::mouseClick(folded, Qt::LeftButton);
    ASSERT_TRUE(QApplication::activePopupWidget());
    // The group's own buttons are looked up inside the popup. Running one of them closes it, as
    // choosing from a menu does.
    QTest::mouseClick(shownButton(*QApplication::activePopupWidget(), "Copy"), Qt::LeftButton);
    EXPECT_THAT(host.log, ElementsAre("copy"));
    EXPECT_FALSE(QApplication::activePopupWidget());
}

// As every drop-down of the program: one that opens onto nothing to do is greyed. Its entries' rules run while it is
// closed, so it comes back when one of them may run again; a hidden entry does not count, nor does a separator.
// The pane beside the application menu's commands lists what it is given each time the menu opens; the arrows,
// Tab, Enter and Esc, and the mouse, reach its entries without running a command.
TEST_F(RibbonTest, TheApplicationMenusPaneStandsBesideItsCommandsAndIsChosenFromByKeysAndMouse)
{
    auto* menu = new ApplicationMenu(&host);
    menu->addAction(&host.acOpen);
    menu->addSeparator();
    menu->addAction(&host.acSave);
    // The pane's callback captures this list by reference, so the later removeLast() and clear()
    // show when the menu is next opened. The last field of an entry is the key that entryChosen
    // reports: 7 for the first, 9 for the second.
    QList<ApplicationMenu::Entry> listed{
        {"Calder Mills Ltd (2025) CM-2025", "Calder Mills Ltd, year ended 31 December 2025", 7},
        {"Brightwater Foods Ltd (2025) BF-2025", "Brightwater Foods Ltd, year ended 31 March 2026", 9}};
    menu->setPane(
        "Recent projects", [&] { return listed; }, "The engagements you open are listed here.");
    ribbon.setApplicationMenu("File", menu);
    QVariantList chosen;
    QObject::connect(menu, &ApplicationMenu::entryChosen, [&](const QVariant& key) { chosen << key; });
    RibbonButton* button = nullptr;
    // The File button is looked up by name alone, without the bounds on visibility and height that
    // shownButton sets. If several buttons bear the name, the last one wins.
    for (RibbonButton* each : host.findChildren<RibbonButton*>())
        button = each->accessibleName() == "File" ? each : button;
    ASSERT_TRUE(button);
    // The click has to return while the menu is still open, so the ribbon must not show it with a
    // blocking exec(), or the test would hang here.
    const auto open = [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        ui.settle();
        return menu->isVisible();
    };
    const auto key = [&](Qt::Key pressed) {
        QTest::keyClick(menu, pressed);
        ui.settle();
    };

    ASSERT_TRUE(open());
    EXPECT_EQ(menu->paneHeading(), "Recent projects");
    ASSERT_EQ(menu->paneEntries().size(), 2);
    const QRect pane = menu->pane()->geometry();
    EXPECT_TRUE(menu->rect().contains(pane));
    for (QAction* command : {&host.acOpen, &host.acSave})
        EXPECT_LT(menu->actionGeometry(command).right(), pane.left()) << command->text().toStdString();
    // entryRect() is in the pane's own coordinates, which is why the mouse events further down go
    // to the pane and not to the menu.
    EXPECT_TRUE(menu->pane()->rect().contains(menu->entryRect(1)));
    ui.screenshot(*menu, "ribbon_application_menu");

    // Down starts among the commands, and Right crosses to the pane. Only one side is lit at a
    // time: currentEntry() is -1 while a command is active, and activeAction() is null while an
    // entry is.
    key(Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), &host.acOpen);
    EXPECT_EQ(menu->currentEntry(), -1);
    key(Qt::Key_Right);
    EXPECT_EQ(menu->currentEntry(), 0);
    EXPECT_EQ(menu->activeAction(), nullptr);
    // Each pair is a key and the entry it must lead to from the one before. From entry 0, Down
    // gives 1, Down wraps round to 0, Up wraps back to 1, Home gives 0 and End 1; Left leaves the
    // pane, hence -1, and Tab enters it again at 0.
    const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 0},  {Qt::Key_Up, 1}, {Qt::Key_Home, 0},
                                             {Qt::Key_End, 1},  {Qt::Key_Left, -1}, {Qt::Key_Tab, 0}};
    for (const auto& [pressed, entry] : moves) {
        key(pressed);
        EXPECT_EQ(menu->currentEntry(), entry) << QKeySequence(pressed).toString().toStdString();
    }
    // Tab left the pane at entry 0, so Down reaches entry 1, and Return reports its key, 9.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(chosen, QVariantList{9});

    ASSERT_TRUE(open());
    key(Qt::Key_Tab);
    key(Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(chosen, QVariantList{9}) << "Esc chooses nothing";

    // Only the entry with key 7 stays, so the click on it below appends 7 after the 9 already
    // chosen.
    listed.removeLast();
    ASSERT_TRUE(open());
    ASSERT_EQ(menu->paneEntries().size(), 1) << "read again as the menu opens";
    QTest::mouseMove(menu->pane(), menu->entryRect(0).center());
    ui.settle();
    EXPECT_EQ(menu->currentEntry(), 0);
    QTest::mouseClick(menu->pane(), Qt::LeftButton, {}, menu->entryRect(0).center());
    ui.settle();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(chosen, (QVariantList{9, 7}));

    listed.clear();
    ASSERT_TRUE(open());
    ui.screenshot(*menu, "ribbon_application_menu_empty");
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(menu->currentEntry(), -1);
    EXPECT_EQ(menu->activeAction(), &host.acOpen) << "an empty pane takes no keys";
    key(Qt::Key_Escape);
    EXPECT_TRUE(host.log.isEmpty()) << "no command ran";
}

TEST_F(RibbonTest, ADropDownIsGreyedWhileEveryEntryItShowsIsGreyed)
{
    // The commands live as long as the ribbon that shows them, and so does what their rules read.
    const auto may = std::make_shared<std::pair<bool, bool>>(true, false);
    auto* acExport = new Action(&host, "acExport", "Export", "export");
    auto* acPdf = new Action(&host, "acPdf", "PDF", {}, {.enabled = [may] { return may->first; }});
    auto* acSheet = new Action(&host, "acSheet", "Spreadsheet", {}, {.enabled = [may] { return may->second; }});
    // This entry has no rule and could run, but it is hidden. If it counted, the drop-down would
    // not turn grey when the two rules say no.
    auto* acOld = new Action(&host, "acOld", "Old format");
    acOld->setVisible(false);
    ribbon.addTab({"rtExport",
                   "Export",
                   {{"brExport", "Export", {ribbon::large(*acExport).withSubMenu({acPdf, nullptr, acSheet, acOld})}}}});
    ribbon.setActiveTab("rtExport");
    ui.settle();
    RibbonButton* button = shownButton(host, "Export");
    ASSERT_TRUE(button);
    // Changing the flags sends no signal; the rules have to be asked again, which happens while
    // the events settle, so the button is read only after that.
    const auto state = [&] {
        ui.settle();
        return button->isEnabled();
    };
    EXPECT_TRUE(state());
    may->first = false;
    EXPECT_FALSE(state()) << "only the hidden entry may run";
    may->second = true;
    EXPECT_TRUE(state());
    // The spreadsheet entry may still run at this point, so only the greyed command on the button
    // itself can turn it grey.
    acExport->setEnabled(false);
    EXPECT_FALSE(state()) << "the command that lends the drop-down its caption is greyed";
}

// A group that wants for room folds into one drop-down, which is greyed while nothing inside may be used: the rules of
// its commands run while it is folded, and it comes back when one of them may run again. A hidden command does not
// count, nor does a sub-menu whose entries are all greyed.
TEST_F(RibbonTest, AGroupFoldedIntoADropDownIsGreyedWhileEveryCommandInItIsGreyed)
{
    // The rules share ownership of the flag because the actions are children of the host, which
    // outlives this function's locals.
    const auto may = std::make_shared<bool>(false);
    const auto rule = [may] { return *may; };
    auto* acPeople = new Action(&host, "acPeople", "People and their positions", "team", {.enabled = rule});
    auto* acUnits = new Action(&host, "acUnits", "Units of measure and their symbols", "calculate", {.enabled = rule});
    auto* acHidden = new Action(&host, "acHidden", "Hidden command", "delete");
    acHidden->setVisible(false);
    // The command that carries the sub-menu has no rule and is itself enabled, while its one entry
    // is greyed. The group therefore comes out grey only if the ribbon looks into the sub-menu.
    auto* acMore = new Action(&host, "acMore", "More lists", "list");
    auto* acEntry = new Action(&host, "acEntry", "Entry", {}, {.enabled = rule});
    ribbon.addTab({"rtLists",
                   "Lists",
                   {{"brLists",
                     "Lists",
                     {ribbon::large(*acPeople), *acUnits, *acHidden, ribbon::large(*acMore).withSubMenu({acEntry})}}}});
    ribbon.setActiveTab("rtLists");
    host.setFixedWidth(160);
    ui.settle();
    RibbonButton* folded = shownButton(host, "Lists");
    ASSERT_TRUE(folded);
    ASSERT_FALSE(shownButton(host, "People and their positions")) << "the group is folded";
    const auto state = [&] {
        ui.settle();
        return folded->isEnabled();
    };
    EXPECT_FALSE(state()) << "nothing inside may run, but for a hidden command";
    *may = true;
    EXPECT_TRUE(state());
    *may = false;
    EXPECT_FALSE(state());
    // The flag is false again, so only this command, which has no rule, can bring the drop-down
    // back.
    acHidden->setVisible(true);
    EXPECT_TRUE(state()) << "the command that shows now may run";
}

TEST_F(RibbonTest, ADropDownsMenuOutlivesTheRibbonBuiltAnewWhileItsCommandRuns)
{
    // A command may open a modal window, and in its event loop the ribbon may be built anew; the menu that ran the
    // command still has work to do when the command returns.
    QPointer<QMenu> menu;
    // The QPointer turns null when the menu is deleted, so this records whether the menu was still
    // there when the nested loop ended.
    bool menuLived = false;
    QObject::connect(&host.acPrint, &QAction::triggered, [&] {
        // Adding to a tab has the ribbon built anew. The nested loop then runs for 50 ms, so that
        // a rebuild put off to the event loop takes place before the command returns.
        ribbon.addTab({"rtView", "View", {{"brZoom", "Zoom", {ribbon::large(host.acPaste)}}}});
        QEventLoop modal;
        QTimer::singleShot(50, &modal, &QEventLoop::quit);
        modal.exec();
        menuLived = menu != nullptr;
    });
    RibbonButton* save = shownButton(host, "Save");
    ASSERT_TRUE(save);
    // The click lands 4 pixels above the button's lower edge, on the part that opens the drop-down
    // with acPrint.
    QTest::mouseClick(save, Qt::LeftButton, {}, QPoint(save->width() / 2, save->height() - 4));
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    // The click reaches the menu from the program's event loop, as the user's does.
    QEventLoop program;
    // The menu is the timer's context, so nothing is clicked if it has gone by then. quit() comes
    // only after the click has returned, with the command and its nested loop behind it, so
    // menuLived is set when exec() ends.
    QTimer::singleShot(0, menu, [&] {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(&host.acPrint).center());
        program.quit();
    });
    program.exec();
    EXPECT_TRUE(menuLived);
    ui.settle();
    EXPECT_TRUE(shownButton(host, "Save")) << "The ribbon is built anew";
}

TEST_F(RibbonTest, TheActiveWindowsTabsAreMergedUntilItGoes)
{
    // View is chosen first so that the end of the test can tell a return to the earlier tab from a
    // fall back to the first one.
    ribbon.setActiveTab("rtView");
    auto* clients = new ChildWindow("Clients");
    auto* tags = new ChildWindow("Tags");
    host.tabs.showWindow(clients);
    host.tabs.showWindow(tags);
    ui.settle();
    // Only the active window lends its tab: Clients is still open, yet rtClients is not among
    // them.
    EXPECT_THAT(ribbon.shownTabs(), ElementsAre("rtHome", "rtView", "rtAudit", "rtTags"));
    EXPECT_EQ(ribbon.activeTab(), "rtTags");
    EXPECT_TRUE(shownButton(ribbon, "Refresh"));
    ui.screenshot(host, "ribbon_merged");

    // A window that refuses to close is brought to the front, so its tab becomes the active one,
    // and it keeps its place in the list.
    clients->mayClose = false;
    clients->close();
    EXPECT_EQ(ribbon.activeTab(), "rtClients");
    EXPECT_THAT(host.tabs.windows(), ElementsAre(clients, tags));

    clients->mayClose = true;
    clients->close();
    EXPECT_THAT(host.tabs.windows(), ElementsAre(tags));
    ui.settle();

    // Deleted outright, the window is never asked through closeEvent; the ribbon must notice that
    // it is gone and go back to the host's tab that was active before.
    delete tags;
    ui.settle();
    EXPECT_EQ(ribbon.activeTab(), "rtView");
    EXPECT_TRUE(shownButton(ribbon, "Zoom in"));
}

// A window of one engagement is captioned with the engagement's name; its tab must not push the others out of view.
TEST_F(RibbonTest, AWindowsLongCaptionIsShortenedOnItsTabAndWholeInItsTooltip)
{
    const QString title = "Engagement timesheet - Calder Mills Ltd, year ended 31 December 2025 (2025) CM-2025";
    host.resize(640, 400);
    auto* timesheet = new ChildWindow(title);
    host.tabs.showWindow(timesheet);
    ui.settle();
    ASSERT_EQ(ribbon.activeTab(), "rt" + title);
    auto* bar = ribbon.findChild<RibbonTabBar*>();
    ASSERT_TRUE(bar);
    // The host brings Home, View and Audit, so the window's tab is the one at index 3.
    ASSERT_EQ(bar->count(), 4);
    EXPECT_LE(bar->tabRect(3).right(), bar->width()) << "all tabs in view, Home among them";
    EXPECT_GE(bar->tabRect(0).left(), 0);
    // The tab is narrower than its title would be when drawn in full, while tabText() still
    // returns the whole of it: the shortening is a matter of drawing only.
    EXPECT_LT(bar->tabRect(3).width(), bar->fontMetrics().horizontalAdvance(title));
    EXPECT_EQ(bar->tabText(3), title);
    EXPECT_TRUE(bar->tabToolTip(3).contains(title)) << bar->tabToolTip(3).toStdString();
    EXPECT_EQ(bar->tabToolTip(1), QString()) << "a short caption has nothing to add";
    ui.screenshot(host, "ribbon_long_caption");
    delete timesheet;
}

TEST_F(RibbonTest, ACustomisedArrangementIsStoredAndKeepsUpWithNewCommands)
{
    // Kept from before any change, to be restored at the end.
    const QByteArray builtIn = ribbon.saveLayout();
    RibbonCustomizer dialog(ribbon, RibbonCustomizer::Subject::Tabs);
    ui.show(dialog);
    auto& tree = ui.find<QTreeWidget>(dialog);
    auto& commands = ui.find<QListWidget>(dialog);
    // The top-level items are the tabs, so this unticks View. The item chosen next is the first
    // command of Home's first group, Open.
    tree.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    tree.setCurrentItem(tree.topLevelItem(0)->child(0)->child(0));
    ui.click(dialog, "btRemove");
    ui.click(dialog, "btNewTab");
    // The new tab stands right after the one that held the selection, so index 1 is now the new
    // tab and no longer View. The comma and the percent sign test that a caption comes back
    // unchanged from the stored layout.
    tree.topLevelItem(1)->setText(0, "Mine, 100%");
    commands.setCurrentItem(commands.findItems("Zoom in", Qt::MatchExactly).value(0));
    ui.click(dialog, "btAdd");
    ui.screenshot(dialog, "ribbon_customizer");
    for (int row = 0; row < commands.count(); ++row)
        EXPECT_FALSE(commands.item(row)->icon().isNull()) << commands.item(row)->text().toStdString();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->icon().isNull()) << button->text().toStdString();
    ui.click(dialog, "OK");

    // This host plays a later state of the program, with one command that the stored layout has
    // not heard of.
    HostWindow newer;
    Action acNew{&newer, "acNew", "New", "new"};
    newer.ribbon.addTab({"rtHome", "Home", {{"brFile", "File", {acNew}}}});
    // New is missing from the layout and must appear all the same, while Open was taken out by the
    // user and must stay away: restoring has to tell the two cases apart.
    newer.ribbon.restoreLayout(ribbon.saveLayout());
    ui.show(newer);
    const QStringList tabs = newer.ribbon.shownTabs();
    // The key of a tab made in the dialog is not fixed, so any is accepted here and used to look
    // up the caption.
    ASSERT_THAT(tabs, ElementsAre("rtHome", testing::_, "rtAudit"));
    EXPECT_EQ(newer.ribbon.partCaption(tabs[1]), "Mine, 100%");
    EXPECT_FALSE(shownButton(newer, "Open a working paper"));
    EXPECT_TRUE(shownButton(newer, "New"));
    EXPECT_TRUE(newer.search->isVisible());

    // Text that holds no layout must throw and leave the arrangement as it was, so the tabs are
    // compared with those read before.
    EXPECT_THROW(newer.ribbon.restoreLayout("[Other]\nkey=1"), Error);
    EXPECT_EQ(newer.ribbon.shownTabs(), tabs);

    ribbon.restoreLayout(builtIn);
    ui.settle();
    EXPECT_TRUE(shownButton(host, "Open a working paper"));
    EXPECT_TRUE(host.search->isVisible());
}

} // namespace
} // namespace quenley::test
