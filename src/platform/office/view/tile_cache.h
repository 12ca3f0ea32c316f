#pragma once

#include <QHash>
#include <QImage>

class QPainter;

namespace quenley {

class OfficeSession;

/// The picture of a document at one zoom, painted by the office in square tiles as they are needed.
/// The office measures in twips; "pixels" here are the widget's, counted from the document's corner.
class TileCache
{
public:
    explicit TileCache(OfficeSession& session) : m_session(session) {}

    void setScale(int zoomPercent, qreal devicePixelRatio);
    qreal devicePixelRatio() const { return m_ratio; }
    QRect toPixels(const QRect& twips) const;
    QPoint toTwips(const QPoint& pixels) const;
    QRect toTwips(const QRect& pixels) const;

    /// Tells the office the scale and what is in view.
    void announce(const QRect& visiblePixels);
    void paint(QPainter& painter, const QRect& pixels);
    void invalidate(const QRect& twips);
    void clear() { m_tiles.clear(); }

private:
    int deviceTileSize() const;
    void fetch(const QRect& tiles);

    OfficeSession& m_session;
    QHash<QPoint, QImage> m_tiles;
    int m_tileTwips = 0;
    qreal m_ratio = 1;
};

} // namespace quenley
