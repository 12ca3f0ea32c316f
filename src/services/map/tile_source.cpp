#include "services/map/tile_source.h"

#include "platform/system/files.h"
#include "util/procs/file_procs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QThreadPool>

#include <cmath>
#include <mutex>
#include <numbers>

namespace quenley {

namespace {
constexpr double kMaxLatitude = 85.05112878;
/// A tile is some tens of kilobytes: a larger answer is no tile, and is broken off rather than held whole.
constexpr qint64 kTileLimit = 1024 * 1024;
} // namespace

QPointF WorldPixel(const TGPSCoordinates& point, int zoom)
{
    const double size = kTileSize * std::ldexp(1.0, zoom);
    const double lat = std::clamp(point.Lat, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (point.Lon + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

TGPSCoordinates WorldPoint(const QPointF& pixel, int zoom)
{
    const double size = kTileSize * std::ldexp(1.0, zoom);
    const double lon = pixel.x() / size * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * pixel.y() / size);
    return {lon, std::atan(std::sinh(n)) * 180 / std::numbers::pi};
}

struct TTileSource::TDiskCache
{
    QString Folder;
    qint64 Limit = 0;
    std::mutex Lock;
    qint64 Bytes = -1; ///< -1 until the folder is first measured; under `Lock`

    /// Keeps a fetched tile on disk, within the limit. Safe on any thread.
    void Store(const QString& path, const QByteArray& data);
    /// Removes the oldest tiles until those left take no more than nine tenths of the limit. Under `Lock`.
    void Prune();
};

size_t qHash(const TTileKey& key, size_t seed)
{
    return ::qHash((quint64(key.Zoom) << 48) ^ (quint64(key.X) << 24) ^ quint64(key.Y), seed);
}

TTileSource::TTileSource(QString addressTemplate, QStringList subdomains, QString cacheFolder, int connections,
                         qint64 cacheLimit)
    : FTemplate(std::move(addressTemplate)),
      FSubdomains(std::move(subdomains)),
      FCacheFolder(std::move(cacheFolder)),
      FConnections(std::max(1, connections)),
      FDisk(std::make_shared<TDiskCache>(FCacheFolder, cacheLimit)),
      FNetwork(std::make_unique<QNetworkAccessManager>())
{
}

TTileSource::~TTileSource()
{
    // A fetched tile that is being stored is still written whole: only its handing back is dropped.
    FReadBack->Source = nullptr;
    for (QNetworkReply* reply : FNetwork->findChildren<QNetworkReply*>()) {
        reply->disconnect();
        // A reply that has already failed (a missing tile, say) but not yet finished must not be failed again by
        // aborting it: the network layer refuses a second error and warns. Deleting it closes it just the same.
        if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
            reply->abort();
    }
}

std::unique_ptr<TTileSource> TTileSource::ForSettings(const TCoreMapSettings& settings, const TMapServices& services)
{
    if (settings.MapType == mtOpenStreetMap)
        return std::make_unique<TTileSource>(services.OsmTiles, services.OsmSubdomains, GetCacheFolder("OSM"), 2);
    static const char* const kinds[] = {"", "r", "a", "h"};
    QString address = services.BingTiles;
    address.replace("[kind]", kinds[settings.MapType]);
    if (!settings.BingApiKey.isEmpty())
        address += (address.contains('?') ? "&key=" : "?key=") + QUrl::toPercentEncoding(settings.BingApiKey);
    return std::make_unique<TTileSource>(address, services.BingSubdomains,
                                         GetCacheFolder("BingMaps") + '/' + kinds[settings.MapType], 20);
}

QUrl TTileSource::TileUrl(const TTileKey& key) const
{
    QString address = FTemplate;
    if (!FSubdomains.isEmpty())
        address.replace("[subdomain]", FSubdomains.at((key.X + key.Y) % FSubdomains.size()));
    if (address.contains("[quadkey]")) {
        QString quadkey;
        for (int level = key.Zoom; level > 0; --level) {
            const int mask = 1 << (level - 1);
            quadkey += QChar('0' + ((key.X & mask) ? 1 : 0) + ((key.Y & mask) ? 2 : 0));
        }
        address.replace("[quadkey]", quadkey);
    }
    address.replace("[z]", QString::number(key.Zoom))
        .replace("[x]", QString::number(key.X))
        .replace("[y]", QString::number(key.Y));
    return QUrl(address);
}

QString TTileSource::CachePath(const TTileKey& key) const
{
    return QStringLiteral("%1/%2/%3/%4.tile").arg(FCacheFolder).arg(key.Zoom).arg(key.X).arg(key.Y);
}

namespace {

/// Tiles come as the server sends them, often with a palette: kept so, each would be converted again at every paint.
QImage ReadyToDraw(const QImage& image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

QImage TTileSource::ReadCacheFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.lastModified().daysTo(QDateTime::currentDateTime()) > kExpiryDays)
        return {};
    const QImage image(path);
    return image.isNull() ? image : ReadyToDraw(image);
}

void TTileSource::Keep(const TTileKey& key, const QImage& image)
{
    FNotOnDisk.remove(key);
    FMemory.insert(key, new QImage(ReadyToDraw(image)));
}

QImage TTileSource::Cached(const TTileKey& key)
{
    if (const QImage* image = FMemory.object(key))
        return *image;
    if (FCacheFolder.isEmpty())
        return {};
    const QImage image = ReadCacheFile(CachePath(key));
    if (image.isNull())
        return {};
    Keep(key, image);
    return image;
}

QImage TTileSource::InMemory(const TTileKey& key) const
{
    const QImage* image = FMemory.object(key);
    return image ? *image : QImage();
}

QImage TTileSource::Tile(const TTileKey& key)
{
    if (const QImage* image = FMemory.object(key))
        return *image;
    if (!FCacheFolder.isEmpty() && !FNotOnDisk.contains(key) && !FPending.contains(key) && !FFailed.contains(key)) {
        FWanted.insert(key); // asked from the server if the disk cache has none
        Prepare({key});      // unless it is being read already
    } else {
        Request(key);
    }
    return {};
}

void TTileSource::Prepare(const std::vector<TTileKey>& keys)
{
    if (FCacheFolder.isEmpty())
        return;
    for (const TTileKey& key : keys) {
        if (FMemory.contains(key) || FReading.contains(key) || FNotOnDisk.contains(key) || FPending.contains(key) ||
            FFailed.contains(key))
            continue;
        FReading.insert(key);
        // Read and decoded on another thread, and handed back through the event loop, so that painting never waits
        // for the disk or the decoder.
        QThreadPool::globalInstance()->start([back = FReadBack, key, path = CachePath(key)] {
            HandBack(back, [key, image = ReadCacheFile(path)](TTileSource& source) { source.Read(key, image); });
        });
    }
}

void TTileSource::HandBack(const std::shared_ptr<TReadBack>& back, std::function<void(TTileSource&)> land)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application,
            [back, land = std::move(land)] {
                if (back->Source)
                    land(*back->Source);
            },
            Qt::QueuedConnection);
}

void TTileSource::Read(const TTileKey& key, const QImage& image)
{
    FReading.remove(key);
    const bool wanted = FWanted.remove(key);
    if (FMemory.contains(key))
        return; // it came from the server meanwhile
    if (image.isNull()) {
        FNotOnDisk.insert(key);
        if (!wanted)
            return;
        Request(key);
    } else {
        Keep(key, image);
    }
    if (FArrived)
        FArrived();
}

namespace {

/// The tiles of a cache folder, the least recently written first.
QFileInfoList CacheFiles(const QString& folder)
{
    QFileInfoList files;
    QDirIterator entries(folder, {"*.tile"}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        files << entries.fileInfo();
    }
    std::ranges::sort(files, {}, [](const QFileInfo& file) { return file.lastModified(); });
    return files;
}

} // namespace

void TTileSource::TDiskCache::Store(const QString& path, const QByteArray& data)
{
    if (Folder.isEmpty() || !QDir().mkpath(QFileInfo(path).path()))
        return;
    {
        const std::lock_guard measuring(Lock);
        if (Bytes < 0) {
            Bytes = 0;
            for (const QFileInfo& file : CacheFiles(Folder))
                Bytes += file.size();
        }
    }
    // Another source on the same folder may write the same tile meanwhile: each writes a whole file and renames it
    // over the other's, so the tile on disk is one of the two, never a mix. The count may then be off by a tile,
    // until the next pruning counts again.
    const QFileInfo before(path);
    const qint64 replaced = before.exists() ? before.size() : 0;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !commitToDisk(file))
        return;
    const std::lock_guard counting(Lock);
    Bytes += data.size() - replaced;
    if (Bytes > Limit)
        Prune();
}

void TTileSource::TDiskCache::Prune()
{
    // Down to nine tenths, so that the folder is not walked again for every tile that follows.
    const qint64 target = Limit / 10 * 9;
    Bytes = 0;
    QFileInfoList files = CacheFiles(Folder);
    for (const QFileInfo& file : files)
        Bytes += file.size();
    for (const QFileInfo& file : files) {
        if (Bytes <= target)
            break;
        if (QFile::remove(file.filePath()))
            Bytes -= file.size();
    }
}

void TTileSource::Fetched(const TTileKey& key, const QImage& image)
{
    --FRunning;
    FPending.remove(key);
    if (image.isNull()) {
        // Not asked again while this source lives, as for any answer that is no tile.
        FFailed.insert(key, tr("its answer is no map picture"));
        if (FFailedNotice)
            FFailedNotice();
    } else {
        Keep(key, image);
        if (FArrived)
            FArrived();
    }
    StartNext();
}

void TTileSource::Request(const TTileKey& key)
{
    if (FPending.contains(key) || FFailed.contains(key))
        return;
    FPending.insert(key);
    FQueue.push_back(key);
    StartNext();
}

void TTileSource::StartNext()
{
    while (FRunning < FConnections && !FQueue.empty()) {
        // The newest requests are those of the tiles now in view.
        const TTileKey key = FQueue.back();
        FQueue.pop_back();
        QNetworkRequest request(TileUrl(key));
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QCoreApplication::applicationName() + '/' + QCoreApplication::applicationVersion());
        request.setTransferTimeout(20000);
        QNetworkReply* reply = FNetwork->get(request);
        ++FRunning;
        // Read as it arrives, and held no further than past the limit, which breaks it off; a length over the limit
        // breaks it off before its body.
        auto data = std::make_shared<QByteArray>();
        reply->setReadBufferSize(kTileLimit);
        auto tooLarge = std::make_shared<bool>(false);
        const auto breakOffAbove = [reply, tooLarge](qint64 size) {
            if (size <= kTileLimit)
                return;
            *tooLarge = true;
            // One that has failed or ended already is not failed again: the network layer would warn.
            if (reply->error() == QNetworkReply::NoError && !reply->isFinished())
                reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, data, breakOffAbove] {
            *data += reply->read(kTileLimit + 1 - data->size());
            breakOffAbove(data->size());
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [breakOffAbove](qint64, qint64 total) { breakOffAbove(total); });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, key, data, tooLarge] {
            reply->deleteLater();
            *data += reply->read(kTileLimit + 1 - data->size());
            // A length over the limit is told as such even where the reply ended before its progress was reported.
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kTileLimit)
                *tooLarge = true;
            if (reply->error() == QNetworkReply::NoError && !*tooLarge && data->size() <= kTileLimit) {
                // Decoded to check that it is a picture, converted and stored on another thread, and handed back
                // through the event loop as a tile read from the disk is: a slow disk or a large picture never holds
                // up the window. The tile counts as being fetched until it is back, so that no more tiles are
                // decoded and stored at once than fetched.
                QThreadPool::globalInstance()->start(
                    [back = FReadBack, disk = FDisk, key, path = CachePath(key), data = std::move(*data)] {
                        QImage image;
                        if (image.loadFromData(data)) {
                            image = ReadyToDraw(image);
                            disk->Store(path, data);
                        }
                        HandBack(back, [key, image](TTileSource& source) { source.Fetched(key, image); });
                    });
                return;
            }
            --FRunning;
            FPending.remove(key);
            // Not asked again while this source lives, so that an unreachable server is not hammered.
            FFailed.insert(key, *tooLarge || data->size() > kTileLimit ? tr("its answer is over 1 MB")
                                                                       : reply->errorString());
            if (FFailedNotice)
                FFailedNotice();
            StartNext();
        });
    }
}

} // namespace quenley
