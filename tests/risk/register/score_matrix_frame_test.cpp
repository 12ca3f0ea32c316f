/*
 * Checks how a 5 by 5 risk matrix widget lays out, colours and selects its cells, with level
 * providers defined here in place of the program's data. The fixture shows one frame and reads
 * colours back from a grab of it; the look test builds frames that it does not show and asks them
 * for their colours directly. Cells are addressed in two orders that are easy to swap: CellRect,
 * CellColor and painted take likelihood first, while a selected or hovered cell is a QPoint with
 * impact as x and likelihood as y.
 */
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/theme.h"
#include "risk/register/score_matrix_frame.h"
#include "support/ui/ui_driver.h"
#include "ui/settings/color_settings.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// The shipped levels: 1-3 low, 4-6 medium, 8-12 high, 15 and above very high.
struct ShippedLevels : IAuditDataRiskScoreMatrix
{
    TRiskScore GetRiskLevel(int score) const override
    {
        // The bounds are tried from the highest down, so the first that holds decides: 8, the cell
        // of likelihood 2 and impact 4, fails 15 and passes 8, hence high.
        return score >= 15  ? rsVeryHigh
               : score >= 8 ? rsHigh
               : score >= 4 ? rsMedium
               : score >= 1 ? rsLow
                            : rsUndefined;
    }
    QString GetRiskScoreName(int) const override { return {}; }
    QColor GetRiskScoreColor(int score) const override
    {
        // The level serves as the index, so the colours stand in the order of the levels from
        // rsUndefined to rsVeryHigh.
        return QList<QColor>{Qt::white, Qt::green, Qt::yellow, QColor(255, 165, 0), Qt::red}.at(GetRiskLevel(score));
    }
};

class ScoreMatrixFrame : public testing::Test
{
protected:
    ScoreMatrixFrame()
    {
        frame.resize(180, 170);
        frame.show();
        UiDriver::settle();
    }

    QColor painted(int likelihood, int impact)
    {
        // A point near the corner is read, since the centre may hold text.
        return frame.grab().toImage().pixelColor(frame.CellRect(likelihood, impact).topLeft() + QPoint(2, 2));
    }

    // Members are built in the order they stand here: the frame needs the levels, and the
    // highlight colour is read from the frame.
    ShippedLevels levels;
    TAuditRiskScoreMatrixFrame frame{levels};
    const QColor highlight = frame.palette().color(QPalette::Highlight);
};

TEST_F(ScoreMatrixFrame, CellsTakeTheirLevelsColourAndTheSelectedOneIsMarked)
{
    // Likelihood 5 stands in the top row, impact 5 in the right column.
    EXPECT_LT(frame.CellRect(5, 1).top(), frame.CellRect(1, 1).top());
    EXPECT_LT(frame.CellRect(2, 1).left(), frame.CellRect(2, 4).left());
    // Likelihood 2 is three rows below 5: three cell heights and three gaps of one pixel.
    EXPECT_EQ(frame.CellRect(2, 4).top(), frame.CellRect(5, 1).top() + 3 * frame.CellRect(5, 1).height() + 3);
    EXPECT_EQ(painted(5, 5), QColor(Qt::red));
    EXPECT_EQ(painted(1, 3), QColor(Qt::green));
    EXPECT_EQ(painted(2, 4), QColor(255, 165, 0));

    // Impact 4, likelihood 2: one cell, the fourth row from the top and the fourth data column.
    frame.SetSelectedCell({4, 2});
    UiDriver::settle();
    int marked = 0;
    for (int likelihood = 1; likelihood <= 5; ++likelihood)
        for (int impact = 1; impact <= 5; ++impact)
            marked += painted(likelihood, impact) == highlight;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(painted(2, 4), highlight);

    // Outside 1 to 5, nothing is marked.
    for (const QPoint none : {QPoint(0, 0), QPoint(6, 2), QPoint(3, -1)}) {
        frame.SetSelectedCell(none);
        UiDriver::settle();
        EXPECT_EQ(painted(2, 4), QColor(255, 165, 0));
    }
}

TEST_F(ScoreMatrixFrame, AClickSelectsOnlyWhenAllowedAndTheMouseHighlightsTheCellUnderIt)
{
    int selected = 0;
    frame.OnSelectCell = [&] { ++selected; };
    QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.CellRect(5, 1).center());
    // QPoint() is (0, 0), which stands for no selection.
    EXPECT_EQ(frame.SelectedCell(), QPoint());
    EXPECT_EQ(selected, 0);

    frame.AllowSelectCell = true;
    QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.CellRect(5, 1).center());
    EXPECT_EQ(frame.SelectedCell(), QPoint(1, 5));
    EXPECT_EQ(selected, 1);
    // A header selects nothing.
    QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.CellRect(0, 0).center());
    EXPECT_EQ(frame.SelectedCell(), QPoint(1, 5));
    EXPECT_EQ(selected, 1);

    // The centre cell is not the selected (1, 5), so its highlight can come from the mouse alone.
    QTest::mouseMove(&frame, frame.CellRect(3, 3).center());
    UiDriver::settle();
    EXPECT_EQ(frame.HoveredCell(), QPoint(3, 3));
    EXPECT_EQ(painted(3, 3), highlight);
}

/// The levels in the pastel colours that the settings start with.
struct PastelLevels : ShippedLevels
{
    // Just the colours differ from ShippedLevels; the bounds are inherited.
    QColor GetRiskScoreColor(int score) const override
    {
        return TRiskScoreColors().GetRiskScoreColor(GetRiskLevel(score));
    }
};

TEST(ScoreMatrixFrameLook, EveryCellsTextReadsOnItsColourInTheLightAndTheDarkPalette)
{
    const ShippedLevels strong;
    const PastelLevels pastel;
    for (const QString palette : {"Default", "Dark"}) {
        // The palette belongs to the one Theme instance, so it outlasts this test unless it is put
        // back at the end.
        Theme::instance().setPaletteName(palette);
        // The casts give both pointers one type, without which the braced list could not be looped
        // over.
        for (const IAuditDataRiskScoreMatrix* levels : {static_cast<const IAuditDataRiskScoreMatrix*>(&strong),
                                                        static_cast<const IAuditDataRiskScoreMatrix*>(&pastel)}) {
            for (const bool normalLabels : {false, true}) {
                TAuditRiskScoreMatrixFrame frame(*levels);
                frame.SetShowNormalLabels(normalLabels);
                frame.SetSelectedCell({4, 2});
                // The marked cell is drawn in the palette's own pair of highlight colours.
                for (int likelihood = 1; likelihood <= 5; ++likelihood)
                    for (int impact = 1; impact <= 5; ++impact) {
                        if (QPoint(impact, likelihood) == frame.SelectedCell())
                            continue;
                        const QColor text = frame.CellTextColor(likelihood, impact);
                        const QColor ground = frame.CellColor(likelihood, impact);
                        EXPECT_GE(contrastRatio(text, ground), kReadableContrast)
                            << qPrintable(palette) << (levels == &pastel ? " pastel" : " strong")
                            << (normalLabels ? " normal labels" : " shaded labels") << " likelihood " << likelihood
                            << " impact " << impact << ": " << qPrintable(text.name()) << " on "
                            << qPrintable(ground.name());
                        if (!normalLabels) {
                            // Hues run from 0 to 1 here, so 0.02 is about 7 degrees of the colour
                            // circle.
                            EXPECT_NEAR(text.hslHueF(), ground.hslHueF(), 0.02) << "a shade of the level's colour";
                        }
                    }
            }
        }
    }
    Theme::instance().setPaletteName("Default");
}

} // namespace
} // namespace quenley::test
