/*
 * Keeps the colour scheme in force and brings it to the whole program. themeColor derives each
 * tone from the scheme that g_scheme points to, and currentPalette builds Qt's palette from those
 * tones. Theme switches the pointer first and then applies the palette, which drops cached
 * pixmaps, recolours the widgets and emits changed() last. Listeners such as PaletteColours rely
 * on that order, since they start from the program's new palette.
 */
#include "platform/widgets/theme/theme.h"

#include "platform/widgets/theme/flat_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace quenley {
namespace {

// The few colours given by hand; borders, lines, hover and the like are mixed from them in
// themeColor.
struct Scheme
{
    const char* name;
    bool dark;
    QRgb accent;
    QRgb window;
    QRgb surface;
    QRgb text;
};

// The first entry has a special role: it is in force at the start, it replaces an unknown name in
// setPaletteName, and paperPalette uses it, so it should stay a light one. The order is also that
// of paletteNames().
constexpr Scheme kSchemes[] = {
    {"Default", false, 0x1f66c1, 0xf4f6f9, 0xffffff, 0x1f2733},
    {"Teal", false, 0x0d7a7a, 0xf2f6f6, 0xffffff, 0x1c2a2b},
    {"Forest", false, 0x2d7a46, 0xf4f6f3, 0xffffff, 0x202a22},
    {"Plum", false, 0x7446a8, 0xf6f4f8, 0xffffff, 0x27222f},
    {"Sand", false, 0x9a5b13, 0xf7f4ee, 0xfffefb, 0x2d2820},
    {"Graphite", false, 0x46556a, 0xf3f4f5, 0xffffff, 0x202428},
    {"Dark", true, 0x5ea3f5, 0x23272e, 0x1a1d23, 0xe1e5eb},
    {"Midnight", true, 0x4fc1c1, 0x1c2635, 0x141c29, 0xdde5f0},
};

const Scheme* g_scheme = kSchemes;

QPalette currentPalette()
{
    const QColor window = themeColor(Tone::Window);
    const QColor surface = themeColor(Tone::Surface);
    const QColor text = themeColor(Tone::Text);
    const QColor button = g_scheme->dark ? mixColors(window, text, 0.06) : surface;
    // The arguments are, in order: window text, button, light, dark, mid, text, bright text, base,
    // window.
    QPalette palette(text, button, g_scheme->dark ? themeColor(Tone::Border) : surface, themeColor(Tone::Border),
                     themeColor(Tone::Border), text, themeColor(Tone::Negative), surface, window);
    // setColor without a group writes all groups, so these lines must stay ahead of the Disabled
    // ones, which they would otherwise overwrite.
    palette.setColor(QPalette::Midlight, themeColor(Tone::Line));
    palette.setColor(QPalette::AlternateBase, mixColors(surface, window, 0.6));
    palette.setColor(QPalette::Highlight, themeColor(Tone::Accent));
    palette.setColor(QPalette::HighlightedText, themeColor(Tone::OnAccent));
    palette.setColor(QPalette::Link, themeColor(Tone::Accent));
    palette.setColor(QPalette::LinkVisited, themeColor(Tone::Violet));
    palette.setColor(QPalette::PlaceholderText, themeColor(Tone::Muted));
    // The info colours mark computed and read-only columns, so they must stand apart from an ordinary cell's
    // ground. Our tool tips draw on the surface colour of their own (FlatStyle), whatever this role says.
    palette.setColor(QPalette::ToolTipBase, themeColor(Tone::Info));
    palette.setColor(QPalette::ToolTipText, text);
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, mixColors(text, window, 0.55));
    // A box that takes no typing keeps its hint too, lighter than the greyed text, or it reads as one that does.
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, mixColors(text, window, 0.72));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, themeColor(Tone::Muted));
    return palette;
}

} // namespace

QPalette paperPalette()
{
    // themeColor reads g_scheme, so the light scheme is put in force just while the palette is
    // built. No signal is emitted, and the pointer is back before anything can paint with it.
    const Scheme* current = std::exchange(g_scheme, kSchemes);
    const QPalette paper = currentPalette();
    g_scheme = current;
    return paper;
}

QColor themeColor(Tone tone)
{
    const Scheme& scheme = *g_scheme;
    const auto lightOrDark = [&](QRgb light, QRgb dark) { return QColor(scheme.dark ? dark : light); };
    // Accent, text, window and surface come straight from the scheme, signal colours from fixed
    // pairs for light and dark, the rest from mixing. A tone not listed ends in an invalid colour.
    switch (tone) {
    case Tone::Text:
        return scheme.text;
    case Tone::Muted:
        return mixColors(scheme.text, scheme.window, 0.36);
    case Tone::Accent:
        return scheme.accent;
    case Tone::OnAccent:
        return lightOrDark(0xffffff, 0x0f141b);
    case Tone::Positive:
        return lightOrDark(0x1e8449, 0x58c586);
    case Tone::Negative:
        return lightOrDark(0xcc3340, 0xf4777f);
    case Tone::Warning:
        return lightOrDark(0xc96f00, 0xf2ad4e);
    case Tone::Violet:
        return lightOrDark(0x7a4cc2, 0xb594f0);
    case Tone::Window:
        return scheme.window;
    case Tone::Surface:
        return scheme.surface;
    case Tone::Header:
        return mixColors(scheme.window, scheme.text, scheme.dark ? 0.03 : 0.01);
    case Tone::Border:
        return mixColors(scheme.window, scheme.text, 0.2);
    case Tone::Line:
        return mixColors(scheme.window, scheme.text, 0.09);
    case Tone::Hover:
        return mixColors(scheme.surface, scheme.accent, scheme.dark ? 0.17 : 0.09);
    case Tone::Selection:
        return mixColors(scheme.surface, scheme.accent, scheme.dark ? 0.3 : 0.18);
    case Tone::Info:
        return themedBackground(QColor(0xff, 0xfb, 0xe1));
    }
    return {};
}

// Goes from one colour to the other by `share`, 0 being `from` and 1 being `to`; the result is
// opaque. The default border mixes 0.2 of the text into the window: red goes from 244 towards 31
// and lands on 244 - 42.6, rounded to 201.
QColor mixColors(const QColor& from, const QColor& to, double share)
{
    const auto mix = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue())};
}

// Makes a pale ground dark under a dark scheme and keeps its hue; dark or invalid colours, and
// light schemes, leave it as it is. The paler the colour, the darker the result: lightness 1
// becomes 0.16, 0.8 becomes 0.23, and from 0.6 down the limit of 0.3 holds.
QColor themedBackground(const QColor& color)
{
    if (!g_scheme->dark || !color.isValid() || color.lightnessF() < 0.4f)
        return color;
    const float depth = std::min(0.16f + (1 - color.lightnessF()) * 0.35f, 0.3f);
    return QColor::fromHslF(color.hslHueF(), color.hslSaturationF() * 0.4f, depth);
}

namespace {

constexpr const char* kPaletteColours = "paletteColours";

/// The colours a widget takes from the palette, as a child that sets them again at each change of palette.
class PaletteColours : public QObject
{
public:
    // The widget is the parent, so this object and its connection go when the widget goes, and the
    // reference does not outlive it.
    PaletteColours(QWidget& widget, std::function<void(QPalette&)> colours)
        : QObject(&widget), m_widget(widget), m_colours(std::move(colours))
    {
        setObjectName(kPaletteColours);
        connect(&Theme::instance(), &Theme::changed, this, &PaletteColours::apply);
        apply();
    }

    void apply()
    {
        QPalette own; // the program's colours, of which only those set below become the widget's own
        // Called again at each change, so the function should ask themeColor itself, and what it
        // captures must live as long as the widget.
        m_colours(own);
        m_widget.setPalette(own);
    }

private:
    QWidget& m_widget;
    std::function<void(QPalette&)> m_colours;
};

} // namespace

void setPaletteColours(QWidget& widget, std::function<void(QPalette&)> colours)
{
    // The earlier object goes first, or both would set the palette at the next change. Only direct
    // children are searched, since a child widget may have an object of the same name.
    delete widget.findChild<QObject*>(kPaletteColours, Qt::FindDirectChildrenOnly);
    if (colours)
        new PaletteColours(widget, std::move(colours));
    else
        widget.setPalette({});
}

// The counterpart for text: under a dark scheme a dark colour is lifted to a lightness of at least
// 0.74. Black becomes 0.9, 0.1 becomes 0.8, and 0.5 would give 0.4 and so gets 0.74.
QColor themedForeground(const QColor& color)
{
    if (!g_scheme->dark || !color.isValid() || color.lightnessF() > 0.65f)
        return color;
    return QColor::fromHslF(color.hslHueF(), color.hslSaturationF() * 0.85f,
                            std::max(0.74f, 0.9f - color.lightnessF()));
}

Theme& Theme::instance()
{
    static Theme theme;
    return theme;
}

void Theme::install()
{
    // The stored name doubles as the mark that this has run, so later calls do nothing.
    if (!m_desktopStyle.isEmpty())
        return;
    // Has to be read before applyStyle puts another style in place; the way back to the desktop's
    // style depends on it.
    m_desktopStyle = QApplication::style()->name();
    if (QFontDatabase::hasFamily("Noto Sans")) {
        QFont font("Noto Sans");
        font.setPointSizeF(9.5);
        QApplication::setFont(font);
    }
    applyStyle();
}

QStringList Theme::paletteNames()
{
    QStringList names;
    for (const Scheme& scheme : kSchemes)
        names << scheme.name;
    return names;
}

QString Theme::paletteName() const
{
    return g_scheme->name;
}

void Theme::setPaletteName(const QString& name)
{
    // An unknown name gives index -1, which is raised to 0, the first scheme.
    const Scheme* chosen = &kSchemes[std::max<qsizetype>(paletteNames().indexOf(name), 0)];
    if (std::exchange(g_scheme, chosen) != chosen)
        applyPalette();
}

bool Theme::isDark() const
{
    return g_scheme->dark;
}

void Theme::setNativeStyle(bool native)
{
    // The desktop style's name must be known before it can be created again by applyStyle.
    install();
    if (std::exchange(m_native, native) != native)
        applyStyle();
}

// Reuses changed() for listeners that show formatted values. The palette stays the same, so the
// widgets have to be told to repaint.
void Theme::formatsChanged()
{
    emit changed();
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

void Theme::applyStyle()
{
    // The application owns the style it is given and deletes the one before, so a new object is
    // made each time.
    QApplication::setStyle(m_native ? QStyleFactory::create(m_desktopStyle) : new FlatStyle);
    applyPalette();
}

void Theme::applyPalette()
{
    // Cleared before the palette is set, because the repaint that follows would otherwise find
    // glyphs in the old colours.
    QPixmapCache::clear();
    QApplication::setPalette(currentPalette());
    // Tool tips have a palette of their own, which the application's does not replace once it is
    // set.
    QToolTip::setPalette(currentPalette());
    emit changed();
}

} // namespace quenley
