#pragma once

#include "services/map/tile_source.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <functional>

namespace quenley {

/// A pin on the map: a drawn pushpin, or an image centred on its point.
struct TMapPin
{
    TGPSCoordinates At;
    QString Hint;
    QString Text;
    int BorderWidth = 1;
    QImage Image;
    bool Visible = true;
    /// What the layer's owner knows it by.
    QString Layer;
};

/// A street map of Mercator tiles: dragged with the mouse, zoomed with the wheel, with pins in layers.
class TMapWidget : public QWidget
{
    Q_DECLARE_TR_FUNCTIONS(TMapWidget)

public:
    explicit TMapWidget(QWidget* parent = nullptr);
    ~TMapWidget() override;

    void SetSource(std::unique_ptr<TTileSource> source);
    TTileSource* Source() const { return FSource.get(); }

    TGPSCoordinates Center() const { return WorldPoint(FCenter, FZoom); }
    void SetCenter(const TGPSCoordinates& point);
    int Zoom() const { return FZoom; }
    void SetZoom(int zoom);
    /// Moves the view by that many pixels.
    void PanBy(const QPointF& delta);
    /// The closest centre and zoom that show all the points, with `margin` of the view's size kept free around them.
    void ZoomToFit(const std::vector<TGPSCoordinates>& points, double margin);

    /// Between widget pixels and the earth.
    TGPSCoordinates GeoAt(const QPointF& widgetPoint) const;
    QPointF PointOf(const TGPSCoordinates& point) const;

    std::vector<TMapPin>& Pins() { return FPins; }
    const std::vector<TMapPin>& Pins() const { return FPins; }
    int AddPin(TMapPin pin);
    void RemovePins(const std::function<bool(const TMapPin&)>& which);
    /// The visible pin drawn under the widget point, the last drawn first; -1 for none.
    int PinAt(const QPoint& widgetPoint) const;

    /// Draws the tiles and pins of the view on the painter, and over them that tiles of the view are being fetched, or
    /// why they did not come.
    void PaintMap(QPainter& painter, const QRect& area);
    /// What the view last drawn says over its tiles: why some did not come, that some are on their way, or nothing
    /// when all came.
    const QString& Notice() const { return FNotice; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF PinRect(const TMapPin& pin) const;
    /// Draws the square of the tile from a coarser tile in memory, scaled, while the tile itself is on its way; false
    /// when there is none.
    bool PaintCoarser(QPainter& painter, const TTileKey& key, const QRectF& target) const;
    void PaintNotice(QPainter& painter) const;

    std::unique_ptr<TTileSource> FSource;
    QPointF FCenter; ///< In world pixels at the zoom level.
    int FZoom = 2;
    std::vector<TMapPin> FPins;
    std::optional<QPointF> FDragFrom;
    QString FNotice;
    QRect FPrepared; ///< The tiles of the view whose surroundings were last read ahead, at that zoom
    int FPreparedZoom = 0;
};

} // namespace quenley
