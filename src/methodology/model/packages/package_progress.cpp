/*
 * Opens the progress window once more than 700 ms have passed, then refreshes it at most about
 * every 150 ms.
 */
#include "methodology/model/packages/package_progress.h"

namespace quenley {
namespace {

constexpr int kFirstShowMilliseconds = 700;
constexpr int kUpdateMilliseconds = 150;

} // namespace

TPackageProgress::TPackageProgress(const QString& text, int count)
{
    FDialog.InitValues(0, count, 0, 0, {}, text);
    FDialog.SetShowCancel(false);
    FSinceShown.start();
}

void TPackageProgress::Step()
{
    // Counted even when the window is not refreshed, so the next refresh shows the true position.
    ++FDone;
    if (!FSinceShown.hasExpired(FDialog.Form() ? kUpdateMilliseconds : kFirstShowMilliseconds))
        return;
    if (!FDialog.Form())
        FDialog.Show();
    FDialog.SetPosition(FDone);
    FSinceShown.restart();
}

} // namespace quenley
