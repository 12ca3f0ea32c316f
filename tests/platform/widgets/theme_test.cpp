#include "platform/widgets/editors/editors.h"
#include "platform/widgets/layout/layout_view.h"
#include "platform/widgets/theme/contrast.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "support/ui/ui_driver.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quenley::test {
namespace {

double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF()) + 0.05;
    };
    return std::max(luminance(a), luminance(b)) / std::min(luminance(a), luminance(b));
}

/// The colour of the most opaque pixel; invalid for a blank picture.
QColor inkOf(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    QColor ink;
    for (int i = 0; i < image.width() * image.height(); ++i) {
        const QColor pixel = image.pixelColor(i % image.width(), i / image.width());
        if (pixel.alpha() > (ink.isValid() ? ink.alpha() : 0))
            ink = pixel;
    }
    return ink;
}

struct Themes : testing::Test
{
    ~Themes() override { Theme::instance().setPaletteName("Default"); }

    UiDriver ui;
};

TEST_F(Themes, EveryIconOfTheTableDrawsSomething)
{
    QStringList names = iconNames();
    ASSERT_GT(names.size(), 100);
    names.sort();
    QListWidget sheet;
    sheet.setFlow(QListView::TopToBottom);
    sheet.setWrapping(true);
    sheet.setIconSize({22, 22});
    for (const QString& name : names) {
        EXPECT_TRUE(inkOf(icon(name).pixmap(16)).isValid() && inkOf(icon(name).pixmap(32)).isValid())
            << qPrintable(name);
        new QListWidgetItem(icon(name), name, &sheet);
    }
    sheet.resize(1366, 768);
    ui.show(sheet);
    ui.screenshot(sheet, "widgets/icons");
}

TEST_F(Themes, AnIconFollowsThePaletteAndTheScreensDensity)
{
    const QIcon copy = icon("copy");
    EXPECT_LT(inkOf(copy.pixmap(16)).lightness(), 80);
    Theme::instance().setPaletteName("Dark");
    EXPECT_GT(inkOf(copy.pixmap(16)).lightness(), 180);

    const QPixmap dense = copy.pixmap(QSize(16, 16), 2);
    EXPECT_EQ(dense.size(), QSize(32, 32));
    EXPECT_EQ(dense.devicePixelRatio(), 2);
}

TEST_F(Themes, TextIsReadableInEveryPalette)
{
    for (const QString& name : Theme::paletteNames()) {
        SCOPED_TRACE(name.toStdString());
        Theme::instance().setPaletteName(name);
        for (Tone ink : {Tone::Text, Tone::Muted, Tone::Accent, Tone::Negative, Tone::Positive})
            EXPECT_GE(contrast(themeColor(ink), themeColor(Tone::Surface)), 4.5) << int(ink);
        EXPECT_GE(contrast(themeColor(Tone::OnAccent), themeColor(Tone::Accent)), 4.5);
        EXPECT_GE(contrast(themeColor(Tone::Text), themeColor(Tone::Selection)), 4.5);
        for (QRgb ofSettings : {0xffffb9, 0xc6ffc6, 0xff8080, 0x80ffff})
            EXPECT_GE(contrast(themeColor(Tone::Text), themedBackground(ofSettings)), 4.5) << ofSettings;
        EXPECT_GE(contrast(themedForeground(Qt::darkBlue), themeColor(Tone::Surface)), 4.5);
    }
}

// A disabled box draws its hint and its ground apart from a live one's, so that one which takes no typing shows it.
TEST_F(Themes, ADisabledBoxsHintAndGroundStandApartFromALiveOnes)
{
    for (const QString& name : Theme::paletteNames()) {
        SCOPED_TRACE(name.toStdString());
        Theme::instance().setPaletteName(name);
        QLineEdit box;
        box.setPlaceholderText("Search");
        const QPalette palette = box.palette();
        const QColor window = palette.color(QPalette::Active, QPalette::Window);
        const auto toWindow = [&](QPalette::ColorGroup group, QPalette::ColorRole role) {
            return contrast(palette.color(group, role), window);
        };
        EXPECT_LT(toWindow(QPalette::Disabled, QPalette::PlaceholderText),
                  toWindow(QPalette::Active, QPalette::PlaceholderText) / 1.5);
        EXPECT_LT(toWindow(QPalette::Disabled, QPalette::PlaceholderText),
                  toWindow(QPalette::Disabled, QPalette::Text));
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Base), palette.color(QPalette::Active, QPalette::Base));
    }
}

TEST(Contrast, AShadeReadsOnItsGroundKeepsItsHueAndMovesItsLightnessNoFurtherThanItMust)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-6);
    EXPECT_NEAR(contrastRatio(QColor(0x777777), QColor(0x777777)), 1.0, 1e-6);
    struct Case
    {
        QRgb color, ground;
    };
    // A score on its level's pastel, yellow on light yellow, grey on white; blue and grey on dark grounds.
    const Case cases[] = {
        {0x719271, 0xc6ffc6}, {0xffff00, 0xffffb9}, {0x808080, 0xffffff}, {0x3050c0, 0x202020}, {0x404040, 0x303030}};
    // Each pair asked twice, in turn with the others, at both contrasts: a shade found once is found again, and one
    // found for a pair or a contrast is never handed to another.
    for (int round = 0; round < 2; ++round)
        for (const double least : {kReadableContrast, kVisibleContrast})
            for (const auto [color, ground] : cases) {
                SCOPED_TRACE(QColor(color).name().toStdString() + " on " + QColor(ground).name().toStdString() +
                             " at " + std::to_string(least));
                if (contrastRatio(color, ground) >= least)
                    continue; // Grey on white stands out as it is.
                const QColor shade = readableShade(color, ground, least);
                EXPECT_GE(contrast(shade, ground), least);
                EXPECT_NEAR(contrastRatio(shade, ground), contrast(shade, ground), 0.05);
                if (QColor(color).hslHueF() >= 0) {
                    EXPECT_NEAR(shade.hslHueF(), QColor(color).hslHueF(), 0.01);
                }
                const bool onLight = QColor(ground).lightnessF() >= 0.5f;
                EXPECT_EQ(shade.lightnessF() < QColor(color).lightnessF(), onLight);
                const QColor nearer =
                    QColor::fromHslF(shade.hslHueF() < 0 ? 0.f : shade.hslHueF(), shade.hslSaturationF(),
                                     shade.lightnessF() + (onLight ? 0.02f : -0.02f));
                EXPECT_LT(contrast(nearer, ground), least) << "a nearer shade reads too";
            }
}

QTreeWidget* sampleTree()
{
    auto* tree = new QTreeWidget;
    tree->setHeaderLabels({"Section", "State"});
    tree->setColumnWidth(0, 170);
    tree->setSortingEnabled(true);
    tree->sortByColumn(0, Qt::AscendingOrder);
    for (const char* stage : {"A Planning", "B Fieldwork", "C Completion"}) {
        auto* section = new QTreeWidgetItem(tree, {stage});
        section->setIcon(0, icon("folder"));
        for (int i = 1; i <= 9; ++i)
            (new QTreeWidgetItem(section, {QString("Step %1").arg(i), "Open"}))
                ->setCheckState(0, i % 2 ? Qt::Checked : Qt::Unchecked);
    }
    tree->expandAll();
    tree->setCurrentItem(tree->topLevelItem(0)->child(2));
    return tree;
}

TEST_F(Themes, AnOpenWindowTakesAnotherPaletteDirectionOrStyleAtOnce)
{
    auto* view = new LayoutView;
    const std::unique_ptr<QWidget> owner(view);
    Action acSave{view, "acSave", "Save", "save", {.primary = true}}, acCancel{view, "acCancel", "Cancel", "cancel"},
        acPrint{view, "acPrint", "Print", "print", {.enabled = [] { return false; }}},
        acAdd{view, "acAdd", "Add", "add"}, acFilter{view, "acFilter", "Filter", "filter", {.on = true}};
    TextEditor code{"code", "&Code"}, name{"name", "Engagement name"}, client{"client", "Client", {.locked = true}},
        vat{"vat", "VAT ID", {.buttons = {{.icon = "search"}}, .placeholder = "Not registered"}};
    DateEditor start{"start", "Start"}, end{"end", "End"};
    NumberEditor hours{"hours", "Hours", 0, {.spin = true}}, amount{"amount", "Contract amount", 2};
    ComboEditor stage{"stage", "Stage", {"Planned", "Active"}};
    ColorEditor color{"color", "Colour"};
    CheckEditor small{"small", "Small team"};
    RadioEditor balance{"balance", "Trial balance", {"Six columns", "One column"}};
    MemoEditor note{"note", "Note"};
    QProgressBar progress;
    view->build(Column{
        Splitter{
            Column{ToolBar{acAdd, Separator{}, acFilter, SubMenu{"More", "menu", {acAdd}}}, sampleTree()}.width(40),
            Tabs{Page{"General", Across{code, stage}, name, client, vat,
                      Group{"Audited period", Across{start, end}, Across{hours, amount}},
                      Group{"Options", Item{color}.width(24), balance, small}.collapsible().actions({acAdd}), note,
                      Item{progress}.caption("Done")},
                 Page{"Team", Label{"Nobody yet"}}, Page{"Attached files", Label{"None"}}}},
        Buttons{acPrint, Stretch{}, acSave, acCancel}});
    const std::pair<Editor*, Value> values[] = {{&code, "A-2026/14"},
                                                {&name, "Statutory audit 2026"},
                                                {&client, "Northwind Ltd"},
                                                {&start, QDate(2026, 1, 1)},
                                                {&hours, 120},
                                                {&amount, Decimal("18400.50")},
                                                {&stage, 1},
                                                {&color, 0xc6ffc6},
                                                {&small, true},
                                                {&balance, 0}};
    for (const auto& [editor, value] : values)
        editor->setValue(value);
    progress.setValue(40);
    view->resize(940, 600);
    ui.show(*view);
    name.setFocus();

    for (const char* palette : {"Default", "Dark"}) {
        Theme::instance().setPaletteName(palette);
        ui.screenshot(*view, QString("widgets/form_") + palette);
        EXPECT_EQ(view->grab().toImage().pixelColor(2, 2), themeColor(Tone::Window));
        EXPECT_EQ(note.grab().toImage().pixelColor(20, 20), themeColor(Tone::Surface));
    }

    Theme::instance().setPaletteName("Default");
    view->setLayoutDirection(Qt::RightToLeft);
    ui.screenshot(*view, "widgets/form_right_to_left");
    EXPECT_GT(code.mapTo(view, QPoint()).x(), stage.mapTo(view, QPoint()).x());

    for (bool native : {true, false}) {
        Theme::instance().setNativeStyle(native);
        EXPECT_EQ(name.style()->inherits("QProxyStyle"), !native);
        EXPECT_EQ(view->palette().color(QPalette::Window), themeColor(Tone::Window));
    }
}

// A check box or a memo that only shows its value is drawn as a locked text box is, on the same ground, in either
// palette; a live one stays on the inputs' surface. A locked box that is ticked keeps that ground, not the accent.
TEST_F(Themes, LockedCheckBoxesAndMemosStandOnTheGroundOfLockedTextBoxes)
{
    LayoutView view;
    TextEditor locked{"locked", "Client", {.locked = true}};
    CheckEditor liveBox{"live", "Small team"}, lockedBox{"lockedBox", "Listed", {.locked = true}},
        tickedBox{"tickedBox", "Consolidated", {.locked = true}};
    MemoEditor liveMemo{"liveMemo", "Note"}, lockedMemo{"lockedMemo", "Conclusion", {.locked = true}};
    // A frame's own text box, which it fills itself and marks locked, as a page that only shows it does.
    // The frame of the differences in disclosure keeps its scroll bar in sight, which stands on the box's ground.
    QPlainTextEdit liveText, lockedText, lockedScrolled;
    for (QPlainTextEdit* text : {&lockedText, &lockedScrolled})
        text->setProperty(kLockedProperty, true);
    lockedScrolled.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QPlainTextEdit* text : {&liveText, &lockedText, &lockedScrolled}) {
        text->setReadOnly(true);
        text->setPlainText("Disclosed in note 7.");
    }
    view.build(
        Column{locked, liveBox, lockedBox, tickedBox, Across{liveMemo, lockedMemo},
               Across{Item{liveText}.noCaption(), Item{lockedText}.noCaption(), Item{lockedScrolled}.noCaption()}});
    locked.setValue("Northwind Ltd");
    tickedBox.setValue(true);
    lockedMemo.setValue("Nothing to report.");
    view.resize(600, 400);
    ui.show(view);

    // Inside the box, clear of its rim and of the tick.
    const auto boxGround = [](QCheckBox& box) {
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        return box.grab().toImage().pixelColor(indicator.topLeft() + QPoint(4, 4)).name();
    };
    const auto memoGround = [](QPlainTextEdit& memo) {
        return memo.grab().toImage().pixelColor(memo.width() - 10, memo.height() - 10).name();
    };
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        Theme::instance().setPaletteName(palette);
        UiDriver::settle();
        const QString lockedGround = locked.grab().toImage().pixelColor(locked.width() - 6, locked.height() / 2).name();
        const QString surface = themeColor(Tone::Surface).name();
        ASSERT_NE(lockedGround, surface);
        EXPECT_EQ(boxGround(lockedBox), lockedGround);
        EXPECT_EQ(boxGround(tickedBox), lockedGround);
        EXPECT_EQ(memoGround(lockedMemo), lockedGround);
        EXPECT_EQ(boxGround(liveBox), surface);
        EXPECT_EQ(memoGround(liveMemo), surface);
        EXPECT_EQ(memoGround(lockedText), lockedGround) << "a text box of a frame's own marked locked";
        EXPECT_EQ(memoGround(liveText), surface) << "a read-only text box not marked locked, such as a preview";
        const QScrollBar& bar = *lockedScrolled.verticalScrollBar();
        ASSERT_TRUE(bar.isVisible());
        const QPoint middle = bar.mapTo(&lockedScrolled, bar.rect().center());
        EXPECT_EQ(lockedScrolled.grab().toImage().pixelColor(middle).name(), lockedGround)
            << "the scroll bar of a locked text box";
        EXPECT_EQ(lockedScrolled.grab().toImage().pixelColor(10, lockedScrolled.height() - 10).name(), lockedGround);
        ui.screenshot(view, QString("widgets/locked_") + palette);
    }
}

double linearLight(const QColor& color)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

/// The light that a ring sends across its line at each degree of it: the light of its picture, read between pixels,
/// apart from the light of the ground on either side, summed from inside the line to outside it.
std::vector<double> ringLight(const QImage& ring)
{
    const QPointF centre = QRectF(ring.rect()).center();
    const double radius = ring.width() / 2.0 - 0.5;
    const auto at = [&](QPointF point) {
        const int x = int(std::floor(point.x() - 0.5)), y = int(std::floor(point.y() - 0.5));
        const double fx = point.x() - 0.5 - x, fy = point.y() - 0.5 - y;
        const auto pixel = [&](int px, int py) {
            return linearLight(
                ring.pixelColor(std::clamp(px, 0, ring.width() - 1), std::clamp(py, 0, ring.height() - 1)));
        };
        return (pixel(x, y) * (1 - fx) + pixel(x + 1, y) * fx) * (1 - fy) +
               (pixel(x, y + 1) * (1 - fx) + pixel(x + 1, y + 1) * fx) * fy;
    };
    const double inside = at(centre), outside = at({0.5, 0.5});
    std::vector<double> sums;
    for (int degree = 0; degree < 360; ++degree) {
        const QPointF out(std::cos(degree * M_PI / 180), std::sin(degree * M_PI / 180));
        double sum = 0;
        for (double along = radius - 1.5; along <= radius + 1.5; along += 0.05)
            sum += std::abs(at(centre + out * along) - (along < radius ? inside : outside)) * 0.05;
        sums.push_back(sum);
    }
    return sums;
}

/// A ring one pixel wide on the circle of a radio button's indicator, each pixel the light of its inside, line and
/// outside as light mixes, which is what the eye sees of a line finer than the pixels.
QImage wholeRing(QSize size, const QColor& inside, const QColor& line, const QColor& outside)
{
    constexpr int kPoints = 8;
    QImage ring(size, QImage::Format_RGB32);
    const double radius = size.width() / 2.0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            double light = 0;
            for (int i = 0; i < kPoints * kPoints; ++i) {
                const double distance = QLineF(QPointF(radius, radius), QPointF(x + (i % kPoints + 0.5) / kPoints,
                                                                                y + (i / kPoints + 0.5) / kPoints))
                                            .length();
                light += linearLight(distance < radius - 1 ? inside : distance <= radius ? line : outside);
            }
            const double grey = std::pow(light / (kPoints * kPoints), 1 / 2.2);
            ring.setPixelColor(x, y, QColor::fromRgbF(grey, grey, grey));
        }
    }
    return ring;
}

QImage grey(const QImage& picture)
{
    QImage copy(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double light = std::pow(linearLight(picture.pixelColor(x, y)), 1 / 2.2);
            copy.setPixelColor(x, y, QColor::fromRgbF(light, light, light));
        }
    }
    return copy;
}

// A radio button's ring is a line one pixel wide that bends through the pixels. Drawn light on a dark palette's ground
// as the painter mixes colours, it faded wherever it fell between two pixels, and looked dotted. Nowhere may it send
// much less light than a whole ring of its colour does.
TEST_F(Themes, ARadioButtonsRingIsWholeInADarkPalette)
{
    QWidget window;
    QRadioButton idle("Initial", &window), locked("Follow-up", &window);
    locked.setEnabled(false);
    idle.move(8, 8);
    locked.move(8, 40);
    window.resize(200, 70);
    ui.show(window);
    // The test screen's pointer rests on the first button, which would turn its rim to the accent.
    idle.setAttribute(Qt::WA_UnderMouse, false);
    for (const char* palette : {"Dark", "Midnight"}) {
        Theme::instance().setPaletteName(palette);
        UiDriver::settle();
        for (QRadioButton* button : {&idle, &locked}) {
            SCOPED_TRACE(std::string(palette) + " " + button->text().toStdString());
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect indicator = button->style()
                                        ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button)
                                        .translated(button->pos());
            const QImage ring = grey(window.grab(indicator).toImage());
            ASSERT_EQ(ring.width(), ring.height());
            const QColor inside = ring.pixelColor(ring.rect().center()), outside = ring.pixelColor(0, 0);
            QColor line = outside;
            for (int y = 0; y < ring.height(); ++y)
                for (int x = 0; x < ring.width(); ++x)
                    if (std::abs(ring.pixelColor(x, y).lightness() - outside.lightness()) >
                        std::abs(line.lightness() - outside.lightness()))
                        line = ring.pixelColor(x, y);
            const std::vector<double> drawn = ringLight(ring),
                                      whole = ringLight(wholeRing(ring.size(), inside, line, outside));
            int faint = 0;
            for (size_t degree = 0; degree < drawn.size(); ++degree)
                faint += drawn[degree] < whole[degree] * 0.85;
            EXPECT_EQ(faint, 0) << "degrees of the ring fainter than a whole ring";
        }
        ui.screenshot(window, QString("widgets/radio_") + palette);
    }
}

// A slider, live or switched off, is drawn in the palette's colours: its marks read on the ground, the part of the
// track up to the knob is in the accent, or greyed when the slider is off, and nothing of it glares white in a dark
// palette.
TEST_F(Themes, ASliderTakesThePalettesColours)
{
    QWidget window;
    QSlider live(Qt::Horizontal, &window), off(Qt::Horizontal, &window);
    for (QSlider* slider : {&live, &off}) {
        slider->setRange(0, 4);
        slider->setValue(4);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setFixedWidth(110);
    }
    off.setEnabled(false);
    live.move(8, 8);
    off.move(8, 48);
    window.resize(140, 90);
    ui.show(window);
    for (const char* palette : {"Default", "Dark"}) {
        SCOPED_TRACE(palette);
        Theme::instance().setPaletteName(palette);
        UiDriver::settle();
        for (QSlider* slider : {&live, &off}) {
            SCOPED_TRACE(slider->isEnabled() ? "live" : "off");
            const QImage picture = slider->grab().toImage();
            const QColor ground = themeColor(Tone::Window);
            // The strongest mark below the track, and the lightest pixel of all.
            double marks = 1;
            int lightest = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    lightest = std::max(lightest, picture.pixelColor(x, y).lightness());
                    if (y >= picture.height() - 5)
                        marks = std::max(marks, contrast(picture.pixelColor(x, y), ground));
                }
            }
            EXPECT_GE(marks, 1.8) << "the marks fade into the ground";
            if (Theme::instance().isDark()) {
                EXPECT_LT(lightest, 200) << "a light part glares";
            }
            QStyleOptionSlider option;
            option.initFrom(slider);
            option.minimum = slider->minimum();
            option.maximum = slider->maximum();
            option.sliderPosition = slider->value();
            option.tickPosition = slider->tickPosition();
            const QRect groove =
                slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
            const QColor done = picture.pixelColor(groove.left() + 12, groove.center().y());
            EXPECT_EQ(done, slider->isEnabled() ? themeColor(Tone::Accent) : themeColor(Tone::Border))
                << qPrintable(done.name());
        }
        ui.screenshot(window, QString("widgets/slider_") + palette);
    }
}

// A slider with its marks on one side keeps its track on its middle line, as one with marks on both sides or none: a
// tool bar centres what it holds, and the track stood above the line of the caption beside it.
TEST_F(Themes, ASlidersTrackStandsOnItsMiddleLineWhereverItsMarksAre)
{
    for (const QSlider::TickPosition marks :
         {QSlider::TicksBelow, QSlider::TicksAbove, QSlider::TicksBothSides, QSlider::NoTicks}) {
        SCOPED_TRACE(int(marks));
        QSlider slider(Qt::Horizontal);
        slider.setRange(0, 1);
        slider.setTickPosition(marks);
        slider.setFixedWidth(110);
        slider.resize(slider.sizeHint().expandedTo({110, 0}));
        ui.show(slider);
        const QImage picture = slider.grab().toImage();
        // Halfway along, away from the knob and from the marks at both ends, only the track differs from the ground.
        const QColor ground = picture.pixelColor(picture.width() / 2, 0);
        QList<int> track;
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(picture.width() / 2, y) != ground)
                track << y;
        ASSERT_FALSE(track.isEmpty()) << "no track";
        const double middle = (track.front() + track.back()) / 2.0;
        EXPECT_LE(std::abs(middle - (picture.height() - 1) / 2.0), 1.0)
            << "track on rows " << track.front() << " to " << track.back() << " of " << picture.height();
    }
}

} // namespace
} // namespace quenley::test
