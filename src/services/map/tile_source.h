#pragma once

#include "core/modules/map.h"
#include "services/map/map_settings.h"

#include <QCache>
#include <QCoreApplication>
#include <QImage>
#include <QPointF>
#include <QSet>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace quenley {

constexpr int kTileSize = 256;
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 19;

/// Spherical Mercator: a point of the world in pixels at a zoom level, the world being 256 × 2^zoom pixels wide.
QPointF WorldPixel(const TGPSCoordinates& point, int zoom);
TGPSCoordinates WorldPoint(const QPointF& pixel, int zoom);

struct TTileKey
{
    int Zoom = 0;
    int X = 0;
    int Y = 0;
    friend bool operator==(const TTileKey&, const TTileKey&) = default;
};
size_t qHash(const TTileKey& key, size_t seed = 0);

/// Where the tiles of one provider come from, kept in memory and in a disk cache folder. Tiles are read from the disk
/// on other threads, and fetched in the background, a few at a time; a fetched tile is checked, converted and stored on
/// another thread too, so that neither decoding nor the disk holds up the window.
class TTileSource
{
    Q_DECLARE_TR_FUNCTIONS(TTileSource)

public:
    /// The disk cache holds at most `cacheLimit` bytes of tiles: beyond that the least recently fetched go.
    TTileSource(QString addressTemplate, QStringList subdomains, QString cacheFolder, int connections,
                qint64 cacheLimit = kCacheLimit);
    ~TTileSource();
    Q_DISABLE_COPY_MOVE(TTileSource)

    /// The provider that the settings choose, caching under the user's cache folder.
    static std::unique_ptr<TTileSource> ForSettings(const TCoreMapSettings& settings, const TMapServices& services);

    QUrl TileUrl(const TTileKey& key) const;
    QString CachePath(const TTileKey& key) const;

    /// From memory, else read now from the disk cache while it is fresh; a null image when neither has it.
    QImage Cached(const TTileKey& key);
    /// What the map draws, never waiting: the tile from memory; else a null image, while the tile is read from the disk
    /// cache on another thread or, where the cache has none, asked for. `arrived` runs once it is in memory.
    QImage Tile(const TTileKey& key);
    /// The tile if it is in memory, else a null image; nothing is read or asked for.
    QImage InMemory(const TTileKey& key) const;
    /// Starts reading those of the tiles that may be cached on disk, on other threads, before they are asked for.
    void Prepare(const std::vector<TTileKey>& keys);
    /// Whether tiles are being read from the disk cache on other threads.
    bool Reading() const { return !FReading.isEmpty(); }
    /// Whether this tile is.
    bool Reading(const TTileKey& key) const { return FReading.contains(key); }
    /// Asks for the tile unless that is already under way; `arrived` runs on the GUI thread once it is in memory and on
    /// disk.
    void Request(const TTileKey& key);
    /// Forgets the tiles that were asked for and not yet sent.
    void ClearQueue()
    {
        FQueue.clear();
        FWanted.clear();
    }
    /// `arrived` runs on the GUI thread when a tile is in memory, and when one that the map wants is asked from the
    /// server, the disk cache having none.
    void SetArrived(std::function<void()> arrived) { FArrived = std::move(arrived); }
    /// `failed` runs on the GUI thread when the server's answer for a tile is no tile.
    void SetFailed(std::function<void()> failed) { FFailedNotice = std::move(failed); }
    /// Why the tile did not come, in the user's words; empty for one that came or was not asked for.
    QString Failure(const TTileKey& key) const { return FFailed.value(key); }
    /// Whether the tile has been asked for and has not come yet: its answer is on its way, or being checked and stored.
    bool Fetching(const TTileKey& key) const { return FPending.contains(key); }

    /// Days after which a cached tile is fetched again.
    static constexpr int kExpiryDays = 120;
    /// The size of a provider's disk cache, 512 MB.
    static constexpr qint64 kCacheLimit = 512LL * 1024 * 1024;

private:
    /// What the other threads hand their tiles back through, on the GUI thread: the source that is gone has left it,
    /// and what is read or fetched for it after that is dropped.
    struct TReadBack
    {
        TTileSource* Source = nullptr;
    };
    /// The disk cache folder and what it holds, shared with the threads that store tiles in it, so that a store under
    /// way when the source goes still ends.
    struct TDiskCache;

    void StartNext();
    /// Runs `land` with the source on the GUI thread, unless the source has gone by then. Safe on any thread.
    static void HandBack(const std::shared_ptr<TReadBack>& back, std::function<void(TTileSource&)> land);
    /// On the GUI thread: a tile read from the disk cache, or a null image where it holds none that is fresh.
    void Read(const TTileKey& key, const QImage& image);
    /// On the GUI thread: a fetched tile, checked, converted and stored; a null image where the answer was no picture.
    void Fetched(const TTileKey& key, const QImage& image);
    /// Keeps the tile in memory, in the form that is drawn without converting it.
    void Keep(const TTileKey& key, const QImage& image);
    /// The fresh cached image of the file, or a null one. Safe on any thread.
    static QImage ReadCacheFile(const QString& path);

    QString FTemplate;
    QStringList FSubdomains;
    QString FCacheFolder;
    int FConnections;
    std::shared_ptr<TDiskCache> FDisk;
    int FRunning = 0; ///< Tiles being fetched, or checked and stored
    std::deque<TTileKey> FQueue;
    QSet<TTileKey> FPending;
    QHash<TTileKey, QString> FFailed; ///< Tiles not asked for again, with why they did not come

    QCache<TTileKey, QImage> FMemory{512};
    QSet<TTileKey> FReading;   ///< Being read from the disk cache on other threads
    QSet<TTileKey> FNotOnDisk; ///< Read, and the disk cache had none that is fresh
    QSet<TTileKey> FWanted;    ///< Being read for the map, to be asked from the server if the disk has none
    std::shared_ptr<TReadBack> FReadBack = std::make_shared<TReadBack>(TReadBack{this});
    std::unique_ptr<QNetworkAccessManager> FNetwork;
    std::function<void()> FArrived;
    std::function<void()> FFailedNotice;
};

} // namespace quenley
