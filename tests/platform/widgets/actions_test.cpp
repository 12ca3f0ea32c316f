/*
 * Drives actions through a real window, menus and a tool bar, to check when their rules are asked,
 * what happens to errors from handlers, and which action a shared shortcut reaches. The rules are
 * evaluated from the event loop, so a test must let it run, by idle() or ui.settle(), before it
 * reads a state.
 */
#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"
#include "support/ui/ui_driver.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

struct Actions : testing::Test
{
    UiDriver ui;
    QWidget window;
    // Counts the handlers' runs; the fixture is built anew for each test, so it starts from zero.
    int runs = 0;
};

TEST_F(Actions, RulesAreEvaluatedWhenTheProgramFallsIdleButNotBeforeTheWindowShows)
{
    bool allowed = false;
    int asked = 0;
    // The comma counts the question first and then returns the current answer.
    const Action action{&window, "acRun", "Run", "run", {.enabled = [&] { return ++asked, allowed; }}};
    const auto idle = [] {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    };

    idle();
    EXPECT_EQ(asked, 0);
    window.show();
    idle();
    EXPECT_FALSE(action.isEnabled());
    allowed = true;
    idle();
    EXPECT_TRUE(action.isEnabled());
}

TEST_F(Actions, AStaleEnabledStateDoesNotLetAForbiddenCommandRun)
{
    Action action{&window, "acRun", "Run", {}, {.run = [&] { ++runs; }, .enabled = [] { return false; }}};
    // No event loop has run yet, so the action still has its initial enabled state. The trigger
    // below must therefore ask the rule itself.
    ASSERT_TRUE(action.isEnabled());
    action.trigger();
    EXPECT_EQ(runs, 0);
}

TEST_F(Actions, ErrorsReachTheHandlerAndAnAbortIsSilent)
{
    Action failing{&window, "acFail", "Fail", {}, [] { throw Error("No paper."); }};
    Action aborting{&window, "acAbort", "Abort", {}, [] { throw Abort(); }};
    // Announced before the trigger that raises it; the aborting action gets no announcement, as it
    // must show nothing.
    ui.expectError("No paper.");
    ui.trigger(window, "acFail");
    ui.trigger(window, "acAbort");
}

TEST_F(Actions, AFailingRuleIsReportedOnceAndDisablesTheCommand)
{
    const Action action{&window, "acRun", "Run", {}, {.enabled = []() -> bool { throw Error("Broken rule."); }}};
    ui.expectError("Broken rule.");
    ui.show(window);
    ui.settle();
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(Actions, AHandlerMayDestroyItsOwnAction)
{
    auto* frame = new QWidget(&window);
    // Deleting the frame destroys the action while its handler runs. The marker lives in the
    // handler's own captures, so reading it afterwards works only if the handler outlives the
    // action; otherwise the count would not be reliable.
    new Action(frame, "acRemove", "Remove", {}, [&, marker = QString("still here")] {
        delete frame;
        runs += marker == "still here";
    });
    ui.trigger(window, "acRemove");
    EXPECT_EQ(runs, 1);
}

TEST_F(Actions, TheInnermostOwnerWinsASharedShortcut)
{
    // As locals these go before the window does, and so take themselves out of it before it would
    // delete them as its children.
    QLineEdit outside, inside;
    auto* column = new QVBoxLayout(&window);
    column->addWidget(&outside);
    column->addWidget(&inside);
    QStringList ran;
    const Action outer{&window, "acOuter", "Outer", {}, {.shortcut = "Ctrl+W; F5", .run = [&] { ran << "outer"; }}};
    const Action inner{&inside, "acInner", "Inner", {}, {.shortcut = "F5", .run = [&] { ran << "inner"; }}};
    ui.show(window);

    // With the focus here both actions could take F5, and the inner one must get it each time.
    // With the focus in the other field only the outer one applies.
    inside.setFocus();
    ui.press(window, "F5, F5");
    outside.setFocus();
    ui.press(window, "F5");
    EXPECT_EQ(ran, (QStringList{"inner", "inner", "outer"}));
}

TEST_F(Actions, AMenuShowsTheCurrentStateOfItsCommands)
{
    Action hidden{&window, "acHidden", "Hidden", {}, {.visible = [] { return false; }}};
    Action pdf{&window, "acPdf", "&PDF", {}, [&] { ++runs; }};
    popUpMenu(&window, {hidden, Separator{}, SubMenu{"Export", "export", {pdf}}});
    EXPECT_FALSE(hidden.isVisible());
    // The path is written without the ampersand that marks the mnemonic in the caption.
    ui.chooseFromMenu("Export|PDF");
    EXPECT_EQ(runs, 1);
}

/// A drop-down follows its entries: greyed while every shown entry is, live again once one is, through nested menus;
/// a hidden entry counts for nothing, and a menu filled only as it opens stays live. An entry is kept current while its
/// drop-down is on screen, even when the widget that owns it is not.
TEST_F(Actions, ADropDownIsGreyedWhileEveryEntryItShowsIsGreyed)
{
    bool checklist = false, program = false;
    Action newChecklist{&window, "acNewChecklist", "Checklist", {}, {.enabled = [&] { return checklist; }}};
    // Owned by a page that does not show, it is kept current through the drop-down alone.
    auto* page = new QWidget(&window);
    page->hide();
    Action newProgram{page, "acNewProgram", "Program", {}, {.enabled = [&] { return program; }}};
    Action hidden{&window, "acHidden", "Hidden", {}, {.visible = [] { return false; }}};
    auto* column = new QVBoxLayout(&window);
    QToolBar* bar = makeToolBar(
        &window, {SubMenu{"New", "add", {newChecklist, Separator{}, hidden, SubMenu{"Program", {}, {newProgram}}}},
                  SubMenu{"Recent", {}, {}}});
    column->addWidget(bar);
    const QList<QAction*> dropDowns = bar->actions();
    ASSERT_EQ(dropDowns.size(), 2);
    // The submenu is the last entry of the first drop-down, after the checklist, the separator and
    // the hidden command.
    QAction* nested = dropDowns[0]->menu()->actions().back();
    const auto states = [&] {
        return QString("%1 %2 %3")
            .arg(dropDowns[0]->isEnabled())
            .arg(nested->isEnabled())
            .arg(dropDowns[1]->isEnabled());
    };
    ui.show(window);
    ui.settle();
    // Both shown entries under New are grey, the nested one because its only command is; the empty
    // Recent menu stays live.
    EXPECT_EQ(states(), "0 0 1");
    // The button on the bar must be grey too, not only the action behind it.
    EXPECT_FALSE(bar->widgetForAction(dropDowns[0])->isEnabled());
    program = true;
    ui.settle();
    // The program command alone enables its submenu, and through it the outer drop-down.
    EXPECT_EQ(states(), "1 1 1");
    program = false;
    checklist = true;
    ui.settle();
    // Now the checklist keeps the outer drop-down live while the submenu turns grey again.
    EXPECT_EQ(states(), "1 0 1");
}

} // namespace
} // namespace quenley::test
