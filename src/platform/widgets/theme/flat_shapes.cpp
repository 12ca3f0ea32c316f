/*
 * Paints the flat look of controls with a QPainter: boxes, chevrons, edge lines, check and radio
 * indicators, tracks and knobs. The functions for whole controls read the option's state flags and
 * the widget's properties, choose theme colours from them, and pass these on to a few base shapes,
 * above all drawBox. inputOutline and indicatorColors fix which state wins when several hold at
 * once. Nothing is kept between calls, but the shapes leave their pen, brush and antialiasing hint
 * set on the painter, so a caller that paints on afterwards has to save and restore it.
 */
#include "platform/widgets/theme/flat_shapes.h"

#include "platform/widgets/theme/theme.h"

#include <QPainter>
#include <QSlider>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quenley::flat {
namespace {

// With several flags joined, one of them being set is enough; isMarked and the Sunken-or-On tests
// below rely on that.
bool has(const QStyleOption& option, QStyle::State state)
{
    return option.state & state;
}

// A disabled control never counts as hovered, so callers need no test of their own for that.
bool isHovered(const QStyleOption& option)
{
    return has(option, QStyle::State_MouseOver) && has(option, QStyle::State_Enabled);
}

// False for a null widget, and also for a property that was never set, since an invalid QVariant
// converts to false.
bool hasProperty(const QWidget* widget, const char* name)
{
    return widget && widget->property(name).toBool();
}

QRect indicatorRect(const QStyleOption& option)
{
    // The square shrinks with a small rect and stops growing at 16: a rect of 20 by 14 gives a
    // side of 14, centred with 3 pixels left and right.
    const int side = std::min({option.rect.width(), option.rect.height(), 16});
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, option.rect);
}

bool isMarked(const QStyleOption& option)
{
    // NoChange is the half-checked state, which needs a mark (the dash) just as On does.
    return has(option, QStyle::State_On | QStyle::State_NoChange);
}

/// The inside and the rim of an indicator's box or circle. A locked indicator stands on the ground of a read-only
/// input, as the other editors that only show their value do, and its mark is drawn in the text colour rather than on
/// the accent.
std::pair<QColor, QColor> indicatorColors(const QStyleOption& option, bool locked)
{
    const bool enabled = has(option, QStyle::State_Enabled);
    const QColor idleRim = mixColors(themeColor(Tone::Border), themeColor(Tone::Muted), 0.5);
    // Tested before the mark, so a checked indicator that is locked keeps the read-only ground
    // instead of being filled with the accent.
    if (enabled && locked)
        return {themeColor(Tone::Header), idleRim};
    const QColor strong =
        enabled ? themeColor(Tone::Accent) : mixColors(themeColor(Tone::Muted), themeColor(Tone::Window), 0.45);
    // A marked indicator has one colour inside and on its rim, so it reads as a solid shape with
    // the mark on top.
    if (isMarked(option))
        return {strong, strong};
    return {themeColor(enabled ? Tone::Surface : Tone::Window), !enabled            ? themeColor(Tone::Border)
                                                                : isHovered(option) ? strong
                                                                                    : idleRim};
}

/// Draws the box or the circle of an indicator, and answers whether it needs its mark.
bool drawIndicator(QPainter& painter, const QStyleOption& option, double radius, bool locked)
{
    const auto [inside, rim] = indicatorColors(option, locked);
    drawBox(painter, indicatorRect(option), inside, rim, radius);
    return isMarked(option);
}

// The sRGB curve from a channel value between 0 and 1 to linear light: 0.5 on the screen is about
// 0.21 of the light. toScreen is its inverse.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toScreen(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

/// A ring one pixel wide bends through the pixels, and where it falls between two, each takes a share of its colour.
/// The painter mixes the screen's values, which gives such a share of a light line on a dark ground less light than
/// it sends: the ring fades between the places where it falls on one pixel, and looks dotted. This mixes the light
/// itself. Each pixel is the light of its parts (inside, line and outside), read at 16 points of it; what lies
/// outside is left to the ground, which is taken to be `ground` in working out the pixel's colour.
void drawRingInLinearLight(QPainter& painter, const QRect& rect, const QColor& inside, const QColor& line,
                           const QColor& ground)
{
    constexpr int kPoints = 4;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    QImage ring(rect.size() * scale, QImage::Format_ARGB32_Premultiplied);
    const double radius = rect.width() * scale / 2, width = scale;
    const QPointF centre(radius, rect.height() * scale / 2);
    // A new QImage has undefined contents, so the loops write each pixel, including those wholly
    // outside the ring, which come out transparent.
    for (int y = 0; y < ring.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(ring.scanLine(y));
        for (int x = 0; x < ring.width(); ++x) {
            int inner = 0, onLine = 0;
            for (int i = 0; i < kPoints * kPoints; ++i) {
                // The remainder gives the column and the quotient the row of a 4 by 4 grid; the
                // half puts each point in the middle of its cell, at 0.125, 0.375, 0.625 and 0.875
                // of the pixel.
                const QPointF point(x + (i % kPoints + 0.5) / kPoints, y + (i / kPoints + 0.5) / kPoints);
                const double distance = QLineF(centre, point).length();
                // The two ranges meet at radius - width without overlapping, so a point is counted
                // at most once and the shares never add up to more than 1.
                inner += distance < radius - width;
                onLine += distance >= radius - width && distance <= radius;
            }
            const double shareIn = double(inner) / (kPoints * kPoints), shareOn = double(onLine) / (kPoints * kPoints);
            const double covered = shareIn + shareOn;
            // The painter will later add (1 - covered) of the ground to this value, so that much
            // is taken off beforehand. With half a pixel of line at 0.6 on a ground of 0.2, the
            // light mixes to about 0.456 on the screen; less 0.1 of ground, 0.356 is stored as 91.
            // A plain mix would have shown 0.4. The upper bound is `covered` because a
            // premultiplied channel must not exceed its alpha.
            const auto channel = [&](double in, double on, double out) {
                const double light = shareIn * toLinear(in) + shareOn * toLinear(on) + (1 - covered) * toLinear(out);
                return qRound(255 * std::clamp(toScreen(light) - (1 - covered) * out, 0.0, covered));
            };
            row[x] = qRgba(channel(inside.redF(), line.redF(), ground.redF()),
                           channel(inside.greenF(), line.greenF(), ground.greenF()),
                           channel(inside.blueF(), line.blueF(), ground.blueF()), qRound(255 * covered));
        }
    }
    // Set after the pixels are written: it makes the image cover the logical size of `rect` again
    // when it is drawn.
    ring.setDevicePixelRatio(scale);
    painter.drawImage(rect.topLeft(), ring);
}

void drawStroke(QPainter& painter, const QPolygonF& points, const QColor& color, double width)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points);
}

} // namespace

// A button with a separate arrow part (MenuButtonPopup) is left out, as is one with its text under
// the icon. An option that is not a tool button's gives false.
bool hasMenuMark(const QStyleOption& option)
{
    const auto* button = as<QStyleOptionToolButton>(option);
    return button && button->features & QStyleOptionToolButton::HasMenu &&
           !(button->features & QStyleOptionToolButton::MenuButtonPopup) &&
           button->toolButtonStyle != Qt::ToolButtonTextUnderIcon;
}

// An invalid colour, such as a default-made QColor, means "none": without a fill only the outline
// is drawn, and without an outline the fill reaches the full rect.
void drawBox(QPainter& painter, const QRect& rect, const QColor& fill, const QColor& outline, double radius)
{
    // A pen one pixel wide is centred on its path, so the path moves in by half a pixel to fill
    // whole pixels inside the rect: for a width of 10 it runs from 0.5 to 9.5. Without this the
    // outline would blur over two pixels and spill out of the rect.
    const double inset = outline.isValid() ? 0.5 : 0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline.isValid() ? QPen(outline) : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    painter.drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), radius, radius);
}

void drawChevron(QPainter& painter, const QRect& rect, Qt::ArrowType direction, const QColor& color)
{
    // Half the chevron's width, at most 4: a rect of 12 by 12 reaches that limit, while one of 7
    // by 7 gives 3.
    const double half = std::min(4.0, std::max(rect.width(), rect.height()) / 2.0 - 0.5);
    // Indexed by Qt::ArrowType, in the order none, up, down, left, right. The shape below points
    // down, since y grows downwards, and positive angles turn it clockwise, so 90 makes it point
    // left.
    const double angles[] = {0, 180, 0, 90, -90};
    QTransform place;
    place.translate(QRectF(rect).center().x(), QRectF(rect).center().y()).rotate(angles[direction]);
    drawStroke(painter, place.map(QPolygonF({{-half, -half / 2}, {0, half / 2}, {half, -half / 2}})), color, 1.25);
}

void drawEdge(QPainter& painter, const QRect& rect, Qt::Edge edge, const QColor& color, int width)
{
    QRect line = rect;
    if (edge == Qt::TopEdge)
        line.setHeight(width);
    else if (edge == Qt::LeftEdge)
        line.setWidth(width);
    else if (edge == Qt::BottomEdge)
        line.setTop(rect.bottom() - width + 1);
    else
        line.setLeft(rect.right() - width + 1);
    painter.fillRect(line, color);
}

QColor glyphColor(const QStyleOption& option)
{
    return has(option, QStyle::State_Enabled) ? mixColors(themeColor(Tone::Text), themeColor(Tone::Muted), 0.5)
                                              : option.palette.color(QPalette::Disabled, QPalette::Text);
}

// The first state that holds wins: a refused value shows even on a disabled or focused input,
// disabled comes before focus, and hovering matters only when none of these applies.
QColor inputOutline(const QStyleOption& option, const QWidget* widget)
{
    if (hasProperty(widget, kRefusedProperty))
        return themeColor(Tone::Negative);
    if (!has(option, QStyle::State_Enabled))
        return themeColor(Tone::Line);
    if (has(option, QStyle::State_HasFocus))
        return themeColor(Tone::Accent);
    return mixColors(themeColor(Tone::Border), themeColor(Tone::Muted), isHovered(option) ? 0.5 : 0);
}

// A disabled button is never primary, whatever its property or default flag says, so it falls back
// to the plain look.
bool isPrimary(const QStyleOption& option, const QWidget* widget)
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    return has(option, QStyle::State_Enabled) &&
           (hasProperty(widget, kPrimaryProperty) || (button && button->features & QStyleOptionButton::DefaultButton));
}

bool isLocked(const QStyleOption& option, const QWidget* widget)
{
    return has(option, QStyle::State_ReadOnly) || hasProperty(widget, kLockedProperty);
}

void drawInput(QPainter& painter, const QStyleOption& option, const QWidget* widget, bool framed)
{
    const QColor base = option.palette.color(QPalette::Base);
    // The ground changes only when the palette still has the theme's surface colour; an input
    // given a base colour of its own keeps it even when locked.
    const QColor fill = isLocked(option, widget) && base == themeColor(Tone::Surface) ? themeColor(Tone::Header) : base;
    if (framed)
        drawBox(painter, option.rect, fill, inputOutline(option, widget));
    else
        painter.fillRect(option.rect, fill);
}

void drawPushButton(QPainter& painter, const QStyleOption& option, const QWidget* widget)
{
    const bool down = has(option, QStyle::State_Sunken | QStyle::State_On);
    const bool focused = has(option, QStyle::State_HasFocus);
    const QColor accent = themeColor(Tone::Accent);
    if (isPrimary(option, widget)) {
        const QColor fill = mixColors(accent, themeColor(Tone::Text), down ? 0.3 : isHovered(option) ? 0.15 : 0);
        drawBox(painter, option.rect, fill, fill);
        // The usual accent outline would vanish against this fill, so focus is shown as a ring 2
        // pixels inside, and only while focus was moved by the keyboard.
        if (focused && has(option, QStyle::State_KeyboardFocusChange))
            drawBox(painter, option.rect.adjusted(2, 2, -2, -2), {}, themeColor(Tone::OnAccent), 3);
        return;
    }
    // Pressed or checked goes before hovered, so a checked button does not change its fill under
    // the mouse.
    const QColor fill = down                ? themeColor(Tone::Selection)
                        : isHovered(option) ? themeColor(Tone::Hover)
                                            : option.palette.color(QPalette::Button);
    drawBox(painter, option.rect, fill, down ? accent : inputOutline(option, widget));
}

void drawToolButton(QPainter& painter, const QStyleOption& option)
{
    if (has(option, QStyle::State_Sunken | QStyle::State_On))
        drawBox(painter, option.rect, themeColor(Tone::Selection));
    else if (isHovered(option))
        drawBox(painter, option.rect, mixColors(themeColor(Tone::Hover), themeColor(Tone::Selection), 0.4));
    else if (!has(option, QStyle::State_AutoRaise))
        drawBox(painter, option.rect, option.palette.color(QPalette::Button), themeColor(Tone::Border));
}

void drawCheckBox(QPainter& painter, const QStyleOption& option, const QWidget* widget)
{
    // A disabled box that is also locked must look disabled: it gets the filled ground from
    // indicatorColors, so its mark has to take the colour meant for that fill.
    const bool locked = isLocked(option, widget) && has(option, QStyle::State_Enabled);
    if (!drawIndicator(painter, option, 3, locked))
        return;
    const QRectF box = indicatorRect(option);
    // Points are given as fractions of the box's side, so the mark scales with it: at(0.26, 0.52)
    // in a box of 16 lies 4.16 right of and 8.32 below the corner.
    const auto at = [&](double x, double y) { return box.topLeft() + QPointF(x, y) * box.width(); };
    const QPolygonF tick({at(0.26, 0.52), at(0.43, 0.69), at(0.75, 0.33)});
    const QPolygonF dash({at(0.28, 0.5), at(0.72, 0.5)});
    drawStroke(painter, has(option, QStyle::State_NoChange) ? dash : tick,
               themeColor(locked ? Tone::Text : Tone::OnAccent), 1.7);
}

void drawRadioButton(QPainter& painter, const QStyleOption& option)
{
    // A ring on a light ground reads whole as the painter mixes it; only a light ring on a dark one fades.
    if (!isMarked(option) && Theme::instance().isDark()) {
        const auto [inside, rim] = indicatorColors(option, false);
        drawRingInLinearLight(painter, indicatorRect(option), inside, rim, option.palette.color(QPalette::Window));
    } else if (drawIndicator(painter, option, 8, false)) {
        // Taking 5 pixels off each side of a 16-pixel indicator leaves a dot of 6. The radius of 8
        // is more than half of that, and Qt caps it, so the dot is a circle.
        drawBox(painter, indicatorRect(option).adjusted(5, 5, -5, -5), themeColor(Tone::OnAccent), {}, 8);
    }
}

Qt::Edge pageEdge(QTabBar::Shape shape)
{
    // In the order of QTabBar::Shape: north, south, west, east. The triangular shapes follow in
    // the same order, so the remainder maps 5 (triangular south) to 1, the top edge.
    const Qt::Edge edges[] = {Qt::BottomEdge, Qt::TopEdge, Qt::RightEdge, Qt::LeftEdge};
    return edges[shape % 4];
}

void drawTab(QPainter& painter, const QStyleOptionTab& tab)
{
    const bool selected = has(tab, QStyle::State_Selected);
    if (selected || isHovered(tab))
        drawEdge(painter, tab.rect, pageEdge(tab.shape), themeColor(selected ? Tone::Accent : Tone::Border), 2);
}

void drawHeaderSection(QPainter& painter, const QStyleOptionHeader& header)
{
    // The dividing line follows the reading direction and stands at the end of the section.
    const Qt::Edge trailing = header.direction == Qt::RightToLeft ? Qt::LeftEdge : Qt::RightEdge;
    const bool across = header.orientation == Qt::Horizontal;
    painter.fillRect(header.rect, themeColor(isHovered(header) ? Tone::Hover : Tone::Header));
    // The stronger border colour goes to the side that faces the cells: the bottom of a horizontal
    // header, the trailing edge of a vertical one. The other line is the fainter divider between
    // sections.
    drawEdge(painter, header.rect, trailing, themeColor(across ? Tone::Line : Tone::Border));
    drawEdge(painter, header.rect, Qt::BottomEdge, themeColor(across ? Tone::Border : Tone::Line));
}

void drawProgress(QPainter& painter, const QStyleOptionProgressBar& bar)
{
    // The casts come before the subtraction, so that a wide range cannot overflow an int. The
    // maximum has to differ from the minimum, or this divides by zero; FlatStyle calls this only
    // for bars with a range.
    const double done = (double(bar.progress) - bar.minimum) / (double(bar.maximum) - bar.minimum);
    // The text is measured padded to four characters, "5%" as "005%", so that the track does not
    // shrink as the number grows from one digit to three. The 12 pixels are the gap before the
    // text.
    const int textWidth =
        bar.textVisible ? bar.fontMetrics.boundingRect(bar.text.rightJustified(4, '0')).width() + 12 : 0;
    QRect track(bar.rect.left(), bar.rect.center().y() - 3, bar.rect.width() - textWidth, 8);
    drawBox(painter, QStyle::visualRect(bar.direction, bar.rect, track), themeColor(Tone::Line));
    // The width is scaled on the unmirrored track and mirrored afterwards, so in a right-to-left
    // layout the fill grows from the right. A quarter done on a track of 240 gives 60; progress
    // outside the range is clamped to an empty or full track.
    track.setWidth(qRound(track.width() * std::clamp(done, 0.0, 1.0)));
    if (!track.isEmpty())
        drawBox(painter, QStyle::visualRect(bar.direction, bar.rect, track), themeColor(Tone::Accent));
    painter.setPen(bar.palette.color(QPalette::WindowText));
    if (bar.textVisible)
        painter.drawText(bar.rect, QStyle::visualAlignment(bar.direction, Qt::AlignRight | Qt::AlignVCenter), bar.text);
}

void drawSlider(QPainter& painter, const QStyleOptionSlider& bar, const QRect& slider)
{
    // With an empty range there is nowhere to scroll, so the bar shows no thumb.
    if (bar.minimum == bar.maximum)
        return;
    const bool active = isHovered(bar) || has(bar, QStyle::State_Sunken);
    // Under the mouse or while dragged the thumb grows by a pixel on each side. The radius
    // follows: in a bar 12 pixels thick it is 6 wide with a radius of 3, or 8 wide with a radius
    // of 4, round-ended both times.
    const int inset = active ? 2 : 3;
    drawBox(painter, slider.adjusted(inset, inset, -inset, -inset),
            mixColors(themeColor(Tone::Border), themeColor(Tone::Muted), active ? 0.8 : 0.2), {}, 6 - inset);
}

void drawSliderControl(QPainter& painter, const QStyleOptionSlider& bar, const SliderParts& parts)
{
    const bool across = bar.orientation == Qt::Horizontal;
    const bool enabled = has(bar, QStyle::State_Enabled);
    const QRect& whole = bar.rect;
    // Fusion lets its knob reach past the slider's edge; this one stays within it, clear of the marks.
    constexpr int kMarkRoom = 5;
    const int side = std::min({parts.handle.width(), parts.handle.height(), 12});
    // TicksAbove and TicksLeft share a value in Qt, as do TicksBelow and TicksRight, so these
    // tests serve vertical sliders too.
    const int before = (bar.tickPosition & QSlider::TicksAbove) ? kMarkRoom : 0;
    const int after = (bar.tickPosition & QSlider::TicksBelow) ? kMarkRoom : 0;
    const auto middleOf = [&](int centre, int from, int to) {
        // The inner max keeps the upper bound from falling below the lower one in a slider too
        // thin for its knob and marks, which std::clamp does not allow. For rows 0 to 21 with
        // marks below and a knob of 12, the range is 6 to 10, so a centre of 11 moves to 10.
        return std::clamp(centre, from + before + side / 2, std::max(from + before + side / 2, to - after - side / 2));
    };
    // Along the track the knob keeps the handle's own centre, which carries the value; only its
    // place across the track is adjusted.
    const QPoint knob =
        across ? QPoint(parts.handle.center().x(), middleOf(parts.handle.center().y(), whole.top(), whole.bottom()))
               : QPoint(middleOf(parts.handle.center().x(), whole.left(), whole.right()), parts.handle.center().y());
    const QRect& groove = parts.groove;
    const QRect track = across ? QRect(groove.left(), knob.y() - 1, groove.width(), 4)
                               : QRect(knob.x() - 1, groove.top(), 4, groove.height());
    drawBox(painter, track, themeColor(Tone::Line), {}, 2);
    // The part from the least value to the knob.
    const bool fromEnd = across ? (bar.upsideDown != (bar.direction == Qt::RightToLeft)) : !bar.upsideDown;
    QRect done = track;
    if (across)
        fromEnd ? done.setLeft(knob.x()) : done.setRight(knob.x());
    else
        fromEnd ? done.setTop(knob.y()) : done.setBottom(knob.y());
    drawBox(painter, done, themeColor(enabled ? Tone::Accent : Tone::Border), {}, 2);
    if (bar.subControls & QStyle::SC_SliderTickmarks) {
        const QColor mark =
            enabled ? themeColor(Tone::Muted) : bar.palette.color(QPalette::Disabled, QPalette::WindowText);
        for (const int at : parts.marks) {
            // `to` is exclusive, so each mark is 3 pixels long, against the outer edge and within
            // the room that kMarkRoom keeps free of the knob.
            const auto line = [&](int from, int to) {
                painter.fillRect(across ? QRect(at, from, 1, to - from) : QRect(from, at, to - from, 1), mark);
            };
            if (bar.tickPosition & QSlider::TicksAbove)
                across ? line(whole.top(), whole.top() + 3) : line(whole.left(), whole.left() + 3);
            if (bar.tickPosition & QSlider::TicksBelow)
                across ? line(whole.bottom() - 2, whole.bottom() + 1) : line(whole.right() - 2, whole.right() + 1);
        }
    }
    const bool active = enabled && (isHovered(bar) || has(bar, QStyle::State_Sunken));
    const QColor rim = !enabled ? themeColor(Tone::Border)
                       : active ? themeColor(Tone::Accent)
                                : mixColors(themeColor(Tone::Border), themeColor(Tone::Muted), 0.5);
    drawBox(painter, QRect(knob - QPoint(side / 2, side / 2), QSize(side, side)),
            themeColor(enabled ? Tone::Surface : Tone::Window), rim, side / 2.0);
}

} // namespace quenley::flat
