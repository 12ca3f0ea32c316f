#include "support/grid/sample_ledger.h"
#include "support/ui/look_checks.h"

#include <QApplication>
#include <QLabel>
#include <QSplitter>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

class GridNavigator : public LedgerTest
{
protected:
    /// The width of the window's first splitter's first pane.
    int firstPaneWidth() const { return window->findChild<QSplitter*>()->sizes().front(); }
};

TEST_F(GridNavigator, KeepsEveryButtonItShowsInSightInAPaneNarrowerThanThem)
{
    // The list's quarter of the window is narrower than its navigator's ten buttons: the pane widens rather than
    // hide them.
    show(Splitter{ledgerGrid().navigator().stretch(1), Grid{"grOther", ledger}.readOnly().stretch(3)}, {600, 300});
    EXPECT_THAT(lookFaults(*window), testing::IsEmpty());
    EXPECT_GT(firstPaneWidth(), 600 / 4);
}

TEST_F(GridNavigator, GivesThePositionNoRoomThatItsButtonsNeed)
{
    // From as narrow as the window goes to wide enough for the buttons and the position together.
    show(ledgerGrid().navigator(), {900, 300});
    const int narrowest = window->minimumSizeHint().width();
    for (int width = narrowest; width < narrowest + 250; ++width) {
        window->resize(width, 300);
        QApplication::processEvents();
        ASSERT_THAT(lookFaults(*window), testing::IsEmpty()) << width << " pixels wide";
    }
    EXPECT_TRUE(UiDriver::find<QLabel>(*window, "lbGridPosition").isVisible());
}

} // namespace
} // namespace quenley::test
