/*
 * Keeps the painted document as tiles of 256 widget pixels, fetched on demand and drawn from a
 * hash. setScale() must come first, because the conversions and fetch() rest on the twips per tile
 * it sets; it also drops the tiles of the old scale. paint() fetches what is missing before it
 * draws, and invalidate() removes tiles so that the next paint over them fetches them again.
 */
#include "platform/office/view/tile_cache.h"

#include "platform/office/view/office_session.h"

#include <QPainter>

namespace quenley {

namespace {

constexpr int kTileSize = 256;
constexpr int kTwipsPerPixel = 15;
constexpr int kMostTiles = 300;

QRect tilesCovering(const QRect& pixels)
{
    return {QPoint(std::max(pixels.left(), 0) / kTileSize, std::max(pixels.top(), 0) / kTileSize),
            QPoint(pixels.right() / kTileSize, pixels.bottom() / kTileSize)};
}

void forEachTile(const QRect& tiles, const std::function<void(const QPoint&)>& visit)
{
    for (int y = tiles.top(); y <= tiles.bottom(); ++y) {
        for (int x = tiles.left(); x <= tiles.right(); ++x)
            visit({x, y});
    }
}

} // namespace

void TileCache::setScale(int zoomPercent, qreal devicePixelRatio)
{
    // At 100 percent a tile spans 3840 twips, at 150 percent 2560. The division drops fractions,
    // so the conversions use this figure and not the zoom, to stay in line with the tiles. The
    // zoom must not be 0.
    m_tileTwips = kTileSize * kTwipsPerPixel * 100 / zoomPercent;
    m_ratio = devicePixelRatio;
    clear();
}

QRect TileCache::toPixels(const QRect& twips) const
{
    const qreal scale = qreal(kTileSize) / m_tileTwips;
    return {twips.topLeft() * scale, twips.size() * scale};
}

QPoint TileCache::toTwips(const QPoint& pixels) const
{
    return pixels * (qreal(m_tileTwips) / kTileSize);
}

QRect TileCache::toTwips(const QRect& pixels) const
{
    return {toTwips(pixels.topLeft()), toTwips(pixels.bottomRight())};
}

void TileCache::announce(const QRect& visiblePixels)
{
    m_session.post("setViewport", {deviceTileSize(), m_tileTwips, toTwips(visiblePixels)});
}

void TileCache::paint(QPainter& painter, const QRect& pixels)
{
    if (m_tiles.size() > kMostTiles)
        clear();
    const QRect tiles = tilesCovering(pixels);
    QRect missing;
    forEachTile(tiles, [&](const QPoint& tile) {
        // Grows to the box around the gaps: with (0, 0) and (2, 1) missing, six tiles are fetched,
        // even if some are cached.
        if (!m_tiles.contains(tile))
            missing |= QRect(tile, tile);
    });
    if (!missing.isEmpty())
        fetch(missing);
    forEachTile(tiles, [&](const QPoint& tile) {
        // A tile that could not be fetched yields a null image: nothing is drawn there, and the
        // next paint asks again.
        painter.drawImage(QRect(tile * kTileSize, QSize(kTileSize, kTileSize)), m_tiles.value(tile));
    });
}

void TileCache::invalidate(const QRect& twips)
{
    const QRect tiles = tilesCovering(toPixels(twips).adjusted(-2, -2, 2, 2));
    m_tiles.removeIf([&](QHash<QPoint, QImage>::iterator tile) { return tiles.contains(tile.key()); });
}

int TileCache::deviceTileSize() const
{
    return qRound(kTileSize * m_ratio);
}

/// One call for all of them: most of the office's time goes into setting a paint up.
void TileCache::fetch(const QRect& tiles)
{
    const int side = deviceTileSize();
    const QSize size = tiles.size() * side;
    const QByteArray pixels =
        m_session.call("paint", {size, QRect(tiles.topLeft() * m_tileTwips, tiles.size() * m_tileTwips)}).toByteArray();
    if (pixels.isEmpty())
        return;
    // Borrows the bytes of the array without copying them, so each tile needs the copy() below to
    // outlive this call.
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(),
                       QImage::Format_ARGB32_Premultiplied);
    forEachTile(tiles, [&](const QPoint& tile) {
        m_tiles[tile] = image.copy(QRect((tile - tiles.topLeft()) * side, QSize(side, side)));
    });
}

} // namespace quenley
