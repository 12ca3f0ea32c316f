#include "platform/office/view/dialog_ground.h"
#include "platform/office/view/painted_window.h"

#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QPainter>

#include <gmock/gmock.h>

#include <array>

/// Colours as their names in the tests' messages.
inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << colour.name().toStdString();
}

namespace quenley::test {
namespace {

const QColor kGround(0x23272e);
const QColor kText(0xe1e5eb);
const QColor kField(0x1a1d23);
const QColor kFrame(0x4c5057);
const QColor kDisabled(0x7c8087);
const QColor kGrey(0x808080);
const QColor kListEdge(0xd5d9de);

MATCHER_P(Near, colour, colour.name().toStdString())
{
    return std::abs(arg.red() - colour.red()) <= 16 && std::abs(arg.green() - colour.green()) <= 16 &&
           std::abs(arg.blue() - colour.blue()) <= 16;
}

/// How many pixels inside the rectangle the picture changed.
int changedPixels(const QImage& before, const QImage& after, const QRect& inside)
{
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += after.pixel(x, y) != before.pixel(x, y);
    }
    return changed;
}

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
    // A control's own dark field, with a stroke of a letter in the text colour whose edge is nearly as light as it:
    // on the way from the field to the text, and, by chance, from white to the disabled colour too.
    painter.fillRect(20, 2, 16, 16, kField);
    painter.fillRect(24, 5, 1, 8, kText);
    painter.fillRect(25, 5, 1, 8, kListEdge);
    // A preview's paper inside a frame, with a stroke of a black letter on it.
    painter.setPen(kFrame);
    painter.drawRect(40, 2, 34, 22);
    painter.fillRect(49, 7, 2, 4, Qt::black);
    // The same letter with a hole, edged by its greys.
    painter.fillRect(60, 7, 5, 6, Qt::black);
    painter.fillRect(62, 9, 1, 2, Qt::white);
    painter.fillRect(61, 9, 1, 2, QColor(0x404040));
    painter.fillRect(63, 9, 1, 2, QColor(0x808080));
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
    putOnGround(picture, {{Qt::white, kGround, {{kText, kText}, {kDisabled, kDisabled}}}});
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
        {24, 8, kText, "a letter on it"},
        {25, 8, kListEdge, "the letter's edge"},
        {42, 4, Qt::white, "the preview's paper"},
        {49, 8, Qt::black, "the black letter on it"},
        {62, 9, Qt::white, "the hole of a black letter"},
        {61, 9, QColor(0x404040), "its edge"},
        {6, 16, kGround, "the hole of a letter in the disabled colour"},
        {82, 4, kGround, "a disabled field"},
    };
    for (const auto& [x, y, expected, what] : cases)
        EXPECT_EQ(at(x, y), expected.name()) << what;
}

TEST(DialogGround, AWidePreviewKeepsItsPaperThoughItsWordIsShort)
{
    // The preview of a font: a frame, a line along the word's foot, and the font's short name, in black.
    QImage picture(400, 80, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(kFrame);
    painter.drawRect(20, 10, 360, 60);
    painter.fillRect(21, 50, 165, 1, Qt::black);
    painter.fillRect(215, 50, 165, 1, Qt::black);
    painter.fillRect(190, 35, 20, 15, Qt::black);
    for (int shade = 0; shade < 12; ++shade)
        painter.fillRect(190 + shade, 34, 1, 1, mixed(Qt::black, Qt::white, 0.15 + 0.06 * shade));
    painter.end();
    putOnGround(picture, {{Qt::white, kGround, {{kText, kText}, {kDisabled, kDisabled}}}});
    EXPECT_EQ(QColor(picture.pixel(5, 5)).name(), kGround.name()) << "the ground";
    EXPECT_EQ(QColor(picture.pixel(100, 20)).name(), QColor(Qt::white).name()) << "the paper";
    EXPECT_EQ(QColor(picture.pixel(195, 40)).name(), QColor(Qt::black).name()) << "the word";
}

// A page of a dialog's notebook inside its frame is a patch of white with black in many shades on it, a spin box's
// arrow say, as a preview's paper is; but its controls leave holes in its rectangle, which a paper and its letters
// fill.
TEST(DialogGround, AFramedPageWithABlackArrowAndAControlIsTheGroundNotPaper)
{
    QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(kFrame);
    painter.drawRect(0, 0, 199, 99);
    // A list's dark field, a quarter of the page.
    painter.fillRect(100, 20, 80, 60, kField);
    // The arrow, black with its edges in twelve shades of grey.
    painter.fillRect(30, 40, 4, 4, Qt::black);
    for (int shade = 0; shade < 12; ++shade)
        painter.fillRect(26 + shade, 46, 1, 1, mixed(Qt::black, Qt::white, 0.15 + 0.06 * shade));
    painter.end();
    putOnGround(picture, {{Qt::white, kGround, {{kText, kText}, {kDisabled, kDisabled}}}});
    EXPECT_EQ(QColor(picture.pixel(10, 10)).name(), kGround.name()) << "the page's white";
    EXPECT_EQ(QColor(picture.pixel(140, 50)).name(), kField.name()) << "the list's field";
}

/// A style's preview that shows the chosen cell's text: a long title, cut at both sides of the paper, whose letters
/// cover a quarter of it.
TEST(DialogGround, APreviewKeepsItsPaperUnderATextFromEdgeToEdge)
{
    QImage picture(300, 60, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    const QRect paper(30, 15, 239, 26);
    QPainter painter(&picture);
    painter.setPen(kFrame);
    painter.drawRect(paper.adjusted(-1, -1, 0, 0));
    painter.setClipRect(paper);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(paper.center().x() - 300, paper.top(), 600, paper.height()), Qt::AlignCenter,
                     "Calder Mills Ltd: trade receivables at 31 December 2025");
    painter.end();
    const QImage before = picture;
    putOnGround(picture, {{Qt::white, kGround, {{kText, kText}, {kDisabled, kDisabled}}}});
    EXPECT_EQ(QColor(picture.pixel(5, 5)).name(), kGround.name()) << "the ground";
    EXPECT_EQ(changedPixels(before, picture, paper), 0) << "pixels of the paper and its letters changed";
}

/// The table of contents' sample page: its headings in black on `paper`, which they run over at its right edge.
void drawSampleHeadings(QPainter& painter, const QRect& paper)
{
    painter.setClipRect(paper);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(paper.adjusted(8, 8, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     "Heading 1\nThis is the content from the first chapter.\nHeading 1.1");
}

/// A page of sample headings that the office lays out wider than its dialog: it runs over the dialog's margin to the
/// picture's edge, beside the frame of the dialog's pages, and its white joins the white of the controls below it.
TEST(DialogGround, APreviewOverTheDialogsEdgeKeepsItsPaper)
{
    QImage picture(300, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(kGround);
    const QRect paper(151, 8, 149, 93);
    QPainter painter(&picture);
    painter.fillRect(QRect(8, 8, 284, 104), Qt::white);
    painter.fillRect(paper, Qt::white);
    painter.fillRect(150, 12, 1, 89, Qt::black);
    drawSampleHeadings(painter, paper);
    painter.end();
    const QImage before = picture;
    putOnGround(picture, {{Qt::white, kGround, {{kText, kText}, {kDisabled, kDisabled}}}});
    EXPECT_EQ(QColor(picture.pixel(20, 50)).name(), kGround.name()) << "the ground beside";
    EXPECT_EQ(QColor(picture.pixel(200, 106)).name(), kGround.name()) << "the ground below";
    EXPECT_EQ(changedPixels(before, picture, paper), 0) << "pixels of the paper and its letters changed";
}

// A dialog as wide as its preview asks leaves the preview's page within its white, beside its controls and with no
// frame: the area that the preview draws itself keeps its paper, and the white around it becomes the ground.
TEST(DialogGround, APreviewWithinTheDialogsWhiteKeepsItsPaperWhereItDrawsItself)
{
    QImage picture(300, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    const QRect paper(151, 8, 141, 93);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 300, 1), kFrame);
    painter.fillRect(QRect(0, 119, 300, 1), kFrame);
    painter.fillRect(150, 12, 1, 89, Qt::black);
    painter.setPen(kText);
    painter.drawText(QRect(10, 10, 120, 20), Qt::AlignLeft | Qt::AlignTop, "Outline");
    drawSampleHeadings(painter, paper);
    painter.end();
    const QImage before = picture;
    const QList<DialogGround> grounds{{Qt::white, kGround, {{kText, kText}, {kDisabled, kDisabled}}}};
    QImage withoutAreas = picture;
    putOnGround(withoutAreas, grounds);
    EXPECT_EQ(QColor(withoutAreas.pixel(295, 50)).name(), kGround.name()) << "the page taken for the ground";
    putOnGround(picture, grounds, {paper, QRect(10, 40, 60, 60)});
    EXPECT_EQ(QColor(picture.pixel(20, 50)).name(), kGround.name()) << "an area of white that shows no letters";
    EXPECT_EQ(QColor(picture.pixel(296, 50)).name(), kGround.name()) << "the ground beside the page";
    EXPECT_EQ(QColor(picture.pixel(200, 110)).name(), kGround.name()) << "the ground below the page";
    EXPECT_EQ(changedPixels(before, picture, paper), 0) << "pixels of the paper and its letters changed";
}

/// The office keeps some colours of the palette that a dialog opened in: a list keeps its field, and the texts of
/// fields and buttons that take the new colour keep theirs.
TEST(DialogGround, ADialogOpenWhileThePaletteChangesShowsItsListsAndTextsInTheNewColours)
{
    const auto paletteNamed = [](const char* name) {
        Theme::instance().setPaletteName(name);
        return QApplication::palette();
    };
    const QPalette light = paletteNamed("Default");
    const QPalette dark = paletteNamed("Dark");
    Theme::instance().setPaletteName("Default");
    const auto shown = [](const QPalette& openedIn, const QPalette& now, const QColor& field, const QColor& text) {
        QImage picture(40, 20, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.fillRect(10, 4, 20, 12, field);
        painter.fillRect(15, 6, 1, 8, text);
        painter.fillRect(16, 6, 1, 8, mixed(field, text, 0.5));
        painter.end();
        putOnGround(picture, dialogGrounds(openedIn, now));
        return std::array{QColor(picture.pixel(12, 5)), QColor(picture.pixel(15, 8)), QColor(picture.pixel(16, 8))};
    };
    // The text's edge lies half way between the field and the text; the old colours, close to each other in a
    // field from light to dark, tell the share only roughly.
    const auto expected = [](const QColor& field, const QColor& text) {
        return testing::ElementsAre(field, text, Near(mixed(field, text, 0.5)));
    };
    EXPECT_THAT(shown(dark, light, dark.color(QPalette::Base), dark.color(QPalette::Text)),
                expected(light.color(QPalette::Base), light.color(QPalette::Text)))
        << "a list from dark to light";
    EXPECT_THAT(shown(light, dark, dark.color(QPalette::Base), light.color(QPalette::Text)),
                expected(dark.color(QPalette::Base), dark.color(QPalette::Text)))
        << "a field from light to dark";
    EXPECT_THAT(shown(light, dark, dark.color(QPalette::Button), light.color(QPalette::ButtonText)),
                expected(dark.color(QPalette::Button), dark.color(QPalette::ButtonText)))
        << "a button from light to dark";
}

TEST(DialogGround, TheChosenPageOfAListOfPagesShowsInTheDarkPaletteAsAChosenRow)
{
    Theme::instance().setPaletteName("Dark");
    const QPalette dark = QApplication::palette();
    Theme::instance().setPaletteName("Default");
    // The office's light grey behind a page's name, drawn in the text colour, with a letter whose hole is of that grey
    // and an icon of near-white lines whose cells show it; a pixel of the same grey inside a black letter; and a sample
    // of the colour grey.
    const QColor grey(0xc0c0c0);
    QImage picture(60, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.fillRect(2, 2, 30, 18, grey);
    painter.fillRect(10, 6, 1, 10, dark.color(QPalette::WindowText));
    painter.fillRect(11, 6, 1, 10, mixed(grey, dark.color(QPalette::WindowText), 0.5));
    painter.fillRect(14, 6, 5, 6, dark.color(QPalette::WindowText));
    painter.fillRect(16, 8, 1, 2, grey);
    painter.fillRect(21, 4, 9, 9, QColor(0xf4f4f4));
    painter.fillRect(22, 5, 3, 3, grey);
    painter.fillRect(40, 6, 5, 10, Qt::black);
    painter.fillRect(42, 8, 1, 1, grey);
    // A sample of the colour grey in a black frame, as a list of colours shows it.
    painter.fillRect(2, 23, 50, 12, Qt::black);
    painter.fillRect(3, 24, 48, 10, grey);
    painter.end();
    putOnGround(picture, dialogGrounds(dark, dark));
    const QColor chosen = mixColors(dark.color(QPalette::Base), dark.color(QPalette::Highlight), 0.3);
    EXPECT_THAT((std::array{QColor(picture.pixel(4, 4)), QColor(picture.pixel(10, 8)), QColor(picture.pixel(11, 8)),
                            QColor(picture.pixel(16, 9)), QColor(picture.pixel(23, 6)), QColor(picture.pixel(42, 8)),
                            QColor(picture.pixel(10, 28))}),
                testing::ElementsAre(chosen, dark.color(QPalette::WindowText),
                                     Near(mixed(chosen, dark.color(QPalette::WindowText), 0.5)), chosen, chosen, grey,
                                     grey));
}

} // namespace
} // namespace quenley::test
