/*
 * Checks that work handed to afterNextPaint runs once, from the event loop after the window has
 * painted, and is dropped when the window is hidden or deleted before that. Window counts its
 * paints, so the callback can record how many came before it.
 */
#include "platform/widgets/next_paint.h"
#include "support/ui/ui_driver.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

struct Window : QWidget
{
    void paintEvent(QPaintEvent*) override { ++paints; }
    void paintNow()
    {
        // sendEvent delivers the event synchronously, so the paint is over when paintNow returns,
        // while the event loop has not yet had its turn.
        QPaintEvent paint(rect());
        QApplication::sendEvent(this, &paint);
    }
    int paints = 0;
};

TEST(NextPaint, WorkRunsOnceAfterThePaintAndOnlyWhileTheWindowShows)
{
    UiDriver ui;
    Window window;
    int runs = 0;
    int paintsAtRun = 0;
    afterNextPaint(window, [&] {
        ++runs;
        paintsAtRun = window.paints;
    });
    window.show();
    EXPECT_EQ(runs, 0) << "not before the window has painted";
    ASSERT_TRUE(ui.waitUntil([&] { return runs > 0; }, 5'000));
    EXPECT_GE(paintsAtRun, 1);
    window.paintNow();
    ui.settle();
    EXPECT_EQ(runs, 1) << "a later paint runs nothing again";

    // Painted, then hidden or gone before the event loop came round: nothing runs, and nothing breaks.
    Window hidden;
    hidden.show();
    afterNextPaint(hidden, [&] { ++runs; });
    hidden.paintNow();
    hidden.hide();
    auto* gone = new Window;
    gone->show();
    afterNextPaint(*gone, [&] { ++runs; });
    gone->paintNow();
    delete gone;
    ui.settle();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace quenley::test
