#include "platform/office/view/dialog_ground.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

const QColor kGround(0x23272e);
const QColor kText(0xe1e5eb);
const QColor kField(0x1a1d23);
const QColor kFrame(0x4c5057);
const QColor kDisabled(0x7c8087);
const QColor kGrey(0x808080);

QColor mixed(const QColor& from, const QColor& to, double share)
{
    const auto mix = [&](int a, int b) { return qRound(a + (b - a) * share); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

/// A dialog as the office paints it in a dark palette: white ground, a letter in the text colour with its edges
/// blended into the white and a hole inside it, a frame's gap, a control's dark field, a preview's paper with a
/// black letter, and a letter in the disabled grey with a hole edged in shades of grey.
QImage officesPicture()
{
    QImage picture(120, 28, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The letter: a ring of text around a hole of two pixels, edged by a pixel half of text and half of white.
    painter.fillRect(2, 2, 6, 6, mixed(Qt::white, kText, 0.5));
    painter.fillRect(3, 3, 4, 4, kText);
    painter.fillRect(4, 4, 2, 1, Qt::white);
    // The gap between two frames.
    painter.fillRect(10, 2, 1, 8, kFrame);
    painter.fillRect(12, 2, 1, 8, kFrame);
    // A control's own dark field.
    painter.fillRect(20, 2, 16, 16, kField);
    // A preview's paper inside a frame, with a stroke of a black letter on it.
    painter.setPen(kFrame);
    painter.drawRect(40, 2, 34, 22);
    painter.fillRect(49, 7, 2, 4, Qt::black);
    const QPoint inkEdge[] = {{48, 7}, {48, 8},  {48, 9}, {48, 10}, {51, 7},  {51, 8},
                              {51, 9}, {51, 10}, {49, 6}, {50, 6},  {49, 11}, {50, 11}};
    for (int shade = 0; shade < 12; ++shade)
        painter.fillRect(QRect(inkEdge[shade], QSize(1, 1)), mixed(Qt::black, Qt::white, 0.15 + 0.06 * shade));
    // A disabled field of the same size, whose letter is in a grey of the office's own.
    painter.drawRect(80, 2, 34, 22);
    painter.fillRect(89, 7, 2, 4, kGrey);
    for (int shade = 0; shade < 12; ++shade)
        painter.fillRect(QRect(inkEdge[shade] + QPoint(40, 0), QSize(1, 1)),
                         mixed(Qt::white, kGrey, 0.1 + 0.07 * shade));
    // A letter in the disabled colour whose hole is edged in many shades of its grey on white.
    painter.fillRect(2, 12, 10, 10, kDisabled);
    painter.fillRect(4, 14, 6, 6, Qt::white);
    for (int shade = 0; shade < 6; ++shade) {
        painter.fillRect(4 + shade, 14, 1, 1, mixed(Qt::white, kDisabled, 0.2 + 0.05 * shade));
        painter.fillRect(4 + shade, 19, 1, 1, mixed(Qt::white, kDisabled, 0.5 + 0.05 * shade));
    }
    return picture;
}

TEST(DialogGround, TheOfficesWhiteAndItsShareOfTheLettersEdgesBecomeTheGroundAPreviewsPaperStays)
{
    QImage picture = officesPicture();
    const QImage before = picture;
    putOnGround(picture, kGround, {{kText, kText}, {kDisabled, kDisabled}});
    const auto at = [&](int x, int y) { return QColor(picture.pixel(x, y)).name(); };
    const struct
    {
        int x, y;
        QColor expected;
        const char* what;
    } cases[] = {
        {0, 0, kGround, "the ground"},
        {3, 3, kText, "the letter"},
        {2, 2, mixed(kGround, kText, 0.5), "the letter's edge, half of it"},
        {4, 4, kGround, "the letter's hole"},
        {11, 5, kGround, "the frames' gap"},
        {10, 5, kFrame, "a frame"},
        {21, 3, kField, "the field"},
        {42, 4, Qt::white, "the preview's paper"},
        {49, 8, Qt::black, "the black letter on it"},
        {6, 16, kGround, "the hole of a letter in the disabled colour"},
        {82, 4, kGround, "a disabled field"},
    };
    for (const auto& [x, y, expected, what] : cases)
        EXPECT_EQ(at(x, y), expected.name()) << what;
}

} // namespace
} // namespace quenley::test
