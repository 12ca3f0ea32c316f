/*
 * Checks the two progress displays, a tree of steps and a dialog with a bar, through real windows.
 * The dialog either runs modally, calling OnProgress until the handler stops it, or stands beside
 * a loop of the caller. The fixture logs its events, so the tests can compare the order of
 * showing, cancelling and closing.
 */
#include "support/ui/progress_steps.h"
#include "support/ui/ui_driver.h"
#include "util/progress/progress_dialog.h"
#include "util/progress/progress_steps_dialog.h"

#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

TEST(ProgressSteps, EachStepCompletesThePreviousAndGroupsNest)
{
    UiDriver ui;
    TProgressStepsDialog Steps;
    Steps.show();
    // Completing a step before there is one must do no harm.
    Steps.CompleteStepLeaf();
    Steps.NewRootStep("Export");
    Steps.NewStep("Method");
    Steps.NewStep("Files");
    // The number after a name is its image: 1 for the running step, 2 for a completed one and 0
    // for a failed one.
    EXPECT_EQ(stepsOutline(*Steps.invisibleRootItem()), "Export:1(Method:2 Files:1)");
    EXPECT_TRUE(Steps.topLevelItem(0)->isExpanded());
    // Leaves the group as well as the step, so Pack lands beside Export, which is completed and
    // folded up.
    Steps.CompleteStepLeaf(true, TProgressStepsDialog::FailedImage);
    Steps.NewStep("Pack");
    EXPECT_EQ(stepsOutline(*Steps.invisibleRootItem()), "Export:2(Method:2 Files:0) Pack:1");
    EXPECT_FALSE(Steps.topLevelItem(0)->isExpanded());
}

TEST(ProgressSteps, TheBarFillsItsShareOfTheRowAndStopsAtItsEnd)
{
    UiDriver ui;
    TProgressStepsDialog Steps;
    Steps.show();
    Steps.NewStep("Back up the database");
    Steps.DoStep();
    // A step created without a range has no bar to move.
    EXPECT_EQ(Steps.ProgressPosition(), 0);

    Steps.NewStep("Run the scripts", false, true, 0, 10, 5);
    ui.screenshot(Steps, "widgets/progress_steps");
    const QRect Row = Steps.visualItemRect(Steps.topLevelItem(1));
    const auto ColorAt = [&](double Share) {
        // The view is grabbed anew at every call, so the colour is that of the current state.
        return Steps.viewport()->grab().toImage().pixelColor(Row.left() + int(Row.width() * Share), Row.top() + 2);
    };
    EXPECT_NE(ColorAt(0.45), ColorAt(0.6));
    // Nine steps from 5 would reach 14, but the position stops at the maximum of 10.
    for (int i = 0; i < 9; ++i)
        Steps.DoStep();
    EXPECT_EQ(Steps.ProgressPosition(), 10);
    EXPECT_EQ(ColorAt(0.45), ColorAt(0.95));
}

struct Progress : testing::Test
{
    Progress()
    {
        Dialog.InitValues(0, 100, 1, 5, "", "Converting the documents");
        Dialog.OnShow = [this] { Log << "show"; };
        Dialog.OnCancel = [this] { Log << "cancel"; };
        Dialog.OnClose = [this] { Log << "close"; };
    }

    // Declared before the dialog, the driver and the log outlive it, so its handlers can still
    // write while it is destroyed.
    UiDriver ui;
    QStringList Log;
    TryProgressDialog Dialog;
};

TEST_F(Progress, AModalRunEndsWhenTheHandlerSaysSoAndRestoresItsValues)
{
    // The position goes from 5 to 30, 55 and 80, and 80 ends the run, hence three calls. The first
    // finds no title bar because the caption is still empty.
    Dialog.OnProgress = [&](bool& Continue) {
        Log << (Dialog.Form()->windowFlags() & Qt::FramelessWindowHint ? "bare" : "titled");
        Dialog.SetCaption("Conversion");
        Dialog.SetPosition(Dialog.Position() + 25);
        ui.screenshot(*Dialog.Form(), "widgets/progress");
        Continue = ui.find<QProgressBar>(*Dialog.Form()).value() < 80;
    };
    EXPECT_TRUE(Dialog.Execute());
    EXPECT_EQ(Log.join(' '), "show bare titled titled close");
    EXPECT_EQ(Dialog.Position(), 5);
}

TEST_F(Progress, CancelEndsTheRunOnlyWhenItIsOffered)
{
    Dialog.SetShowCancel(false);
    Dialog.OnProgress = [&](bool&) {
        Log << "step";
        // The first attempt to close is ignored because cancelling is not offered yet; the second,
        // after the button appears, cancels.
        Dialog.Form()->close();
        Dialog.SetShowCancel(true);
    };
    EXPECT_FALSE(Dialog.Execute());
    EXPECT_TRUE(Dialog.Cancelled());
    EXPECT_EQ(Log.join(' '), "show step step cancel close");
}

TEST_F(Progress, AnErrorOfTheWorkReachesTheCallerAndClosesTheWindow)
{
    Dialog.OnProgress = [&](bool&) {
        Dialog.SetPosition(50);
        throw Error("Disk full.");
    };
    // The error passes through Execute, yet the window is gone and the position is back at 5, with
    // no cancel logged.
    EXPECT_THROW(Dialog.Execute(), Error);
    EXPECT_EQ(Log.join(' '), "show close");
    EXPECT_EQ(Dialog.Position(), 5);
    EXPECT_EQ(Dialog.Form(), nullptr);
}

TEST_F(Progress, AModelessWindowLetsTheUserCancelTheCallersLoop)
{
    Dialog.Show();
    // The click is queued and the loop runs no events itself, so SetPosition has to process them
    // for the click to arrive.
    QTimer::singleShot(0, [&] { ui.click(*Dialog.Form(), "Cancel"); });
    for (int Done = 0; Done < 100 && !Dialog.Cancelled(); ++Done)
        Dialog.SetPosition(Done);
    EXPECT_EQ(Log.join(' '), "show cancel close");

    Dialog.Show();
    // Showing the window again clears the earlier cancellation; otherwise the next loop would end
    // before it began.
    EXPECT_FALSE(Dialog.Cancelled());
    Dialog.Hide();
    EXPECT_EQ(Dialog.Form(), nullptr);
}

} // namespace
} // namespace quenley::test
