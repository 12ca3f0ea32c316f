#include "platform/system/error.h"
#include "services/map/map_widget.h"
#include "support/benchmark.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kZoom = 10;
constexpr int kTiles = 10; ///< A square of 10 × 10 tiles is cached.
constexpr QSize kView{768, 512};

/// Tiles with some detail, so that decoding them costs what a street tile costs.
void writeTiles(const TTileSource& source)
{
    QRandomGenerator random(7);
    for (int x = 0; x < kTiles; ++x)
        for (int y = 0; y < kTiles; ++y) {
            QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
            tile.fill(QColor(240, 236, 228));
            QPainter painter(&tile);
            for (int line = 0; line < 40; ++line) {
                painter.setPen(QPen(QColor::fromRgb(random.generate() | 0xff000000), random.bounded(1, 6)));
                painter.drawLine(random.bounded(256), random.bounded(256), random.bounded(256), random.bounded(256));
            }
            painter.end();
            const QString path = source.CachePath({kZoom, x, y});
            QDir().mkpath(QFileInfo(path).path());
            if (!tile.save(path, "PNG"))
                throw Error("The tile was not written: " + path);
        }
}

/// Pans across the square band by band, painting every step as the window would, the window's events handled between
/// the steps; done when the last view shows all its tiles, each read from the disk cache the first time it is wanted.
void pan(TMapWidget& map)
{
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&frame);
        map.PaintMap(painter, frame.rect());
    };
    for (int band = 1; band < kTiles; band += 2)
        for (int step = 3 * kTileSize / 2; step <= (kTiles * kTileSize) - 3 * kTileSize / 2; step += 32) {
            QCoreApplication::processEvents();
            map.SetCenter(WorldPoint(QPointF(step, band * kTileSize), kZoom));
            paint();
        }
    while (map.Source()->Reading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    paint();
}

/// Every tile of the square is in memory, read from the disk by the pan.
void expectAllInMemory(const TMapWidget& map)
{
    for (int x = 0; x < kTiles; ++x)
        for (int y = 0; y < kTiles; ++y)
            if (map.Source()->InMemory({kZoom, x, y}).isNull())
                throw Error(QString("The pan left tile %1, %2 unread").arg(x).arg(y));
}

Measurement panning()
{
    QTemporaryDir cache;
    // Nothing is fetched: every tile in view is cached, and the address leads nowhere.
    const auto source = [&] {
        return std::make_unique<TTileSource>("http://127.0.0.1:9/[z]/[x]/[y].png", QStringList{}, cache.path(), 1);
    };
    writeTiles(*source());
    int onDisk = 0;
    for (QDirIterator file(cache.path(), QDir::Files, QDirIterator::Subdirectories); file.hasNext(); file.next())
        ++onDisk;
    if (onDisk != kTiles * kTiles)
        throw Error(QString("The cache holds %1 tiles in place of %2").arg(onDisk).arg(kTiles * kTiles));

    TMapWidget cold;
    cold.resize(kView);
    cold.SetZoom(kZoom);
    TMapWidget warm;
    warm.resize(kView);
    warm.SetZoom(kZoom);
    warm.SetSource(source());
    pan(warm); // every tile is now in memory
    expectAllInMemory(warm);
    cold.SetSource(source());
    pan(cold);
    int read = 0;
    for (int x = 0; x < kTiles; ++x)
        for (int y = 0; y < kTiles; ++y)
            read += cold.Source()->InMemory({kZoom, x, y}).isNull() ? 0 : 1;
    expectCount("tiles read from the disk by a pan", read, kTiles * kTiles);

    return compare({.work = [&] { pan(cold); },
                    .prepare = [&] { cold.SetSource(source()); },
                    .after = [&] { expectAllInMemory(cold); }},
                   {.work = [&] { pan(warm); }, .after = [&] { expectAllInMemory(warm); }});
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"map-pan", 2.0, panning}};
}

} // namespace quenley::bench
