/*
 * Turns a centre, held in world pixels at the current zoom, into tiles, pins and a notice painted
 * on the widget. Navigation changes that centre and zoom and calls update(); the next paint works
 * out which tiles are in view and asks the source for them. Painting does not wait for a tile:
 * when one lands or fails, the source's callback schedules another paint, which picks up the
 * result. The centre means nothing without the zoom it was computed at, so code that changes one
 * must bring the other into line.
 */
#include "services/map/map_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace quenley {

TMapWidget::TMapWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 240);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // needs.
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    FCenter = WorldPixel({0, 30}, FZoom);
}

TMapWidget::~TMapWidget() = default;

void TMapWidget::SetSource(std::unique_ptr<TTileSource> source)
{
    FSource = std::move(source);
    // An empty rectangle matches no painted view, so the new source is asked to read ahead even if
    // the view has not moved.
    FPrepared = {};
    if (FSource) {
        FSource->SetArrived([this] { update(); });
        FSource->SetFailed([this] { update(); });
    }
    update();
}

void TMapWidget::SetCenter(const TGPSCoordinates& point)
{
    FCenter = WorldPixel(point, FZoom);
    update();
}

void TMapWidget::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == FZoom)
        return;
    // World pixels double with each level: going from zoom 2 to 4 multiplies the centre by 4. This
    // must run before FZoom takes the new value, as the factor comes from the difference.
    FCenter *= std::ldexp(1.0, zoom - FZoom);
    FZoom = zoom;
    if (FSource)
        FSource->ClearQueue();
    update();
}

void TMapWidget::PanBy(const QPointF& delta)
{
    const double size = kTileSize * std::ldexp(1.0, FZoom);
    // Longitude wraps and latitude stops at the edge. At zoom 2 the world is 1024 pixels wide, so
    // a centre at x 1000 panned by 100 lands on 76. The added size keeps small negative sums
    // positive, since fmod keeps the sign of its first argument.
    FCenter = {std::fmod(FCenter.x() + delta.x() + size, size), std::clamp(FCenter.y() + delta.y(), 0.0, size)};
    update();
}

void TMapWidget::ZoomToFit(const std::vector<TGPSCoordinates>& points, double margin)
{
    if (points.empty())
        return;
    // A margin of 0.1 on each side leaves 0.8 of the view; the lower bound keeps a tenth usable
    // however large the margin.
    const double free = std::clamp(1 - 2 * margin, 0.1, 1.0);
    for (int zoom = kMaxZoom; zoom >= kMinZoom; --zoom) {
        QRectF box;
        for (const TGPSCoordinates& point : points) {
            const QPointF pixel = WorldPixel(point, zoom);
            // A null box means no point has been added yet. The tiny size matters because uniting
            // ignores a null rectangle, so a bare point would be lost.
            box = box.isNull() ? QRectF(pixel, QSizeF(0.0001, 0.0001))
                               : box.united(QRectF(pixel, QSizeF(0.0001, 0.0001)));
        }
        // The lowest zoom is accepted even when the points do not fit, so the loop always ends
        // with a view set.
        if (zoom == kMinZoom || (box.width() <= width() * free && box.height() <= height() * free)) {
            // Fit the highest zoom that still holds them all; one point alone gets a street view.
            FZoom = std::min(zoom, 16);
            // The box was measured at the zoom tried, so its centre is scaled to the one used:
            // from 19 down to 16 it is multiplied by 1/8.
            const double scale = std::ldexp(1.0, FZoom - zoom);
            FCenter = box.center() * scale;
            if (FSource)
                FSource->ClearQueue();
            update();
            return;
        }
    }
}

TGPSCoordinates TMapWidget::GeoAt(const QPointF& widgetPoint) const
{
    return WorldPoint(FCenter + widgetPoint - QPointF(width() / 2.0, height() / 2.0), FZoom);
}

QPointF TMapWidget::PointOf(const TGPSCoordinates& point) const
{
    return WorldPixel(point, FZoom) - FCenter + QPointF(width() / 2.0, height() / 2.0);
}

int TMapWidget::AddPin(TMapPin pin)
{
    FPins.push_back(std::move(pin));
    update();
    // The index holds only until RemovePins erases an earlier pin, which shifts those after it.
    return int(FPins.size()) - 1;
}

void TMapWidget::RemovePins(const std::function<bool(const TMapPin&)>& which)
{
    std::erase_if(FPins, which);
    update();
}

QRectF TMapWidget::PinRect(const TMapPin& pin) const
{
    const QPointF at = PointOf(pin.At);
    if (!pin.Image.isNull()) {
        const QSizeF size = pin.Image.deviceIndependentSize();
        return {at - QPointF(size.width() / 2, size.height() / 2), size};
    }
    // A pushpin stands with its tip on the point.
    return {at.x() - 10, at.y() - 32, 20, 32};
}

int TMapWidget::PinAt(const QPoint& widgetPoint) const
{
    // Runs backwards because painting runs forwards: the pin drawn last lies on top and is hit
    // first.
    for (int i = int(FPins.size()) - 1; i >= 0; --i)
        if (FPins[i].Visible && PinRect(FPins[i]).contains(widgetPoint))
            return i;
    return -1;
}

bool TMapWidget::PaintCoarser(QPainter& painter, const TTileKey& key, const QRectF& target) const
{
    // A few levels up: further, a tile would stand for a square too coarse to tell the streets by.
    constexpr int kLevels = 4;
    for (int up = 1; up <= kLevels && key.Zoom - up >= kMinZoom; ++up) {
        const QImage coarser = FSource->InMemory({key.Zoom - up, key.X >> up, key.Y >> up});
        if (coarser.isNull())
            continue;
        // The part of the coarser tile that covers this one. For X 13 and two levels up, the
        // parent is X 3, each part is 64 pixels wide, and 13 & 3 = 1 puts the source at x 64.
        const int part = kTileSize >> up;
        const int mask = (1 << up) - 1;
        const QRect source((key.X & mask) * part, (key.Y & mask) * part, part, part);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, coarser, source);
        painter.restore();
        return true;
    }
    return false;
}

void TMapWidget::PaintMap(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, palette().color(QPalette::Base));
    const int tiles = 1 << FZoom;
    const QPointF origin = FCenter - QPointF(width() / 2.0, height() / 2.0);
    const int firstX = int(std::floor((origin.x() + area.left()) / kTileSize));
    const int lastX = int(std::floor((origin.x() + area.right()) / kTileSize));
    const int firstY = std::max(0, int(std::floor((origin.y() + area.top()) / kTileSize)));
    const int lastY = std::min(tiles - 1, int(std::floor((origin.y() + area.bottom()) / kTileSize)));
    // Columns wrap around the world, so at zoom 2 column -1 is fetched as column 3 while still
    // being drawn at its unwrapped place. Rows are not wrapped, as firstY and lastY already keep
    // them within the world.
    const auto keyAt = [tiles, this](int x, int y) { return TTileKey{FZoom, ((x % tiles) + tiles) % tiles, y}; };
    QString failure;
    bool fetching = false;
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x) {
            const TTileKey key = keyAt(x, y);
            const QRectF square(QPointF(x * kTileSize, y * kTileSize) - origin, QSizeF(kTileSize, kTileSize));
            // Never waits: a tile on its way from the disk or the server comes with `arrived`, which paints again.
            const QImage image = FSource ? FSource->Tile(key) : QImage();
            if (!image.isNull()) {
                painter.drawImage(square, image);
                continue;
            }
            if (!FSource || !PaintCoarser(painter, key, square)) {
                painter.setPen(palette().color(QPalette::Mid));
                painter.drawRect(square);
            }
            if (FSource) {
                if (failure.isEmpty())
                    failure = FSource->Failure(key);
                fetching = fetching || FSource->Fetching(key);
            }
        }
    // The tiles around the view are read from the disk before panning reaches them, once for each view of other
    // tiles.
    const QRect view(firstX, firstY, lastX - firstX + 1, lastY - firstY + 1);
    // Compared in tile units, so panning within the same tiles does not start another round. The
    // visible tiles were requested in the loop above, ahead of these.
    if (FSource && (view != FPrepared || FZoom != FPreparedZoom)) {
        FPrepared = view;
        FPreparedZoom = FZoom;
        constexpr int kReach = 2;
        std::vector<TTileKey> around;
        for (int y = std::max(0, firstY - kReach); y <= std::min(tiles - 1, lastY + kReach); ++y)
            for (int x = firstX - kReach; x <= lastX + kReach; ++x)
                if (!view.contains(x, y))
                    around.push_back(keyAt(x, y));
        FSource->Prepare(around);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    for (const TMapPin& pin : FPins) {
        if (!pin.Visible)
            continue;
        const QRectF box = PinRect(pin);
        if (!pin.Image.isNull()) {
            painter.drawImage(box, pin.Image);
            continue;
        }
        QPainterPath path;
        const QPointF tip(box.center().x(), box.bottom());
        path.moveTo(tip);
        // The head is a circle as wide as the box: the arc starts at its lower left, runs
        // clockwise over the top to the lower right, and closing the path brings it back to the
        // tip.
        path.arcTo(QRectF(box.left(), box.top(), box.width(), box.width()), 225, -270);
        path.closeSubpath();
        painter.setPen(QPen(palette().color(QPalette::Shadow), pin.BorderWidth));
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawPath(path);
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawEllipse(QRectF(box.center().x() - 4, box.top() + 6, 8, 8));
        if (!pin.Text.isEmpty()) {
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(QPointF(box.right() + 2, box.top() + 12), pin.Text);
        }
    }

    // Blank squares alone would leave the user guessing: the map says that its tiles are on their way, or why they did
    // not come. A part of the view painted again keeps what the whole view last said, unless it tells more.
    if (area.contains(rect()) || !failure.isEmpty() || (fetching && FNotice.isEmpty()))
        FNotice = !failure.isEmpty() ? tr("The map could not be fetched from its server: %1.")
                                           .arg(failure.endsWith('.') ? failure.chopped(1) : failure)
                  : fetching ? tr("Fetching the map from its server…")
                             : QString();
    if (!FNotice.isEmpty())
        PaintNotice(painter);
}

void TMapWidget::PaintNotice(QPainter& painter) const
{
    const int margin = fontMetrics().height() / 2;
    // Laid out in the whole widget, not the painted area, so a partial repaint draws the notice in
    // the same place.
    const QRect room = rect().adjusted(margin, margin, -margin, -margin);
    QRect box = fontMetrics().boundingRect(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FNotice);
    box.adjust(-margin, -margin / 2, margin, margin / 2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, FNotice);
}

void TMapWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintMap(painter, event->rect());
}

void TMapWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        FDragFrom = event->position();
    QWidget::mousePressEvent(event);
}

void TMapWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (FDragFrom) {
        // Old position minus new: dragging right moves the centre left, so the map follows the
        // mouse.
        PanBy(*FDragFrom - event->position());
        FDragFrom = event->position();
    }
}

void TMapWidget::mouseReleaseEvent(QMouseEvent* event)
{
    FDragFrom.reset();
    QWidget::mouseReleaseEvent(event);
}

void TMapWidget::wheelEvent(QWheelEvent* event)
{
    // One step per 120 units; the division truncates, so a smaller delta does nothing.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    // The point under the mouse stays where it is.
    const TGPSCoordinates under = GeoAt(event->position());
    SetZoom(FZoom + steps);
    // Shifts the centre by the distance between where the remembered point now lies and the mouse.
    // That point has to be read before SetZoom, while the old centre and zoom still apply.
    FCenter += WorldPixel(under, FZoom) - (FCenter + event->position() - QPointF(width() / 2.0, height() / 2.0));
    update();
}

bool TMapWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int pin = PinAt(help->pos());
        if (pin >= 0 && !FPins[pin].Hint.isEmpty())
            QToolTip::showText(help->globalPos(), FPins[pin].Hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace quenley
