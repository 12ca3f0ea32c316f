#include "core/settings/firm_key.h"
#include "platform/system/error.h"
#include "services/map/geocoder.h"
#include "services/map/map_form.h"
#include "services/map/map_frame.h"
#include "services/map/map_module.h"
#include "services/map/map_settings.h"
#include "services/map/map_widget.h"
#include "support/http/http_server.h"
#include "support/ui/ui_driver.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrlQuery>

#include <atomic>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

QByteArray PngTile(QColor colour, int size = kTileSize)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

/// The services' addresses pointed at a server on loopback.
TMapServices LocalServices(const HttpServer& server)
{
    TMapServices services = TMapServices::Load();
    services.OsmTiles = server.url("/osm/[z]/[x]/[y].png").toString();
    services.OsmSubdomains = {};
    services.BingTiles = server.url("/bing/[kind][quadkey].jpeg").toString();
    services.BingSubdomains = {};
    services.NominatimSearch = server.url("/search").toString();
    services.BingLocations = server.url("/locations").toString();
    return services;
}

TEST(MapSettings, StoredTextThatIsNotUsableGivesTheDefaults)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("{not json"), QByteArray("[1,2]"),
                                   QByteArray(R"({"FMapType":7,"FMapLocationService":0})"),
                                   QByteArray(R"({"FMapType":1,"FMapLocationService":-1})")}) {
        const TCoreMapSettings settings = TCoreMapSettings::FromJson(text);
        EXPECT_EQ(settings.MapType, mtOpenStreetMap) << text.constData();
        EXPECT_EQ(settings.LocationService, mlsOpenStreetMap) << text.constData();
        EXPECT_TRUE(settings.ShowOffices) << text.constData();
        EXPECT_TRUE(settings.BingApiKey.isEmpty()) << text.constData();
    }
    EXPECT_EQ(
        TCoreMapSettings().ToJson(),
        R"({"FBingApiKey":"","FBingApiKeyEncrypted":"","FMapLocationService":0,"FMapType":0,"FShowOffices":true})");
}

// Every user reads the key, so it is stored encrypted with the firm key and never in the clear; an older document's
// clear key is still read, and flagged so that it is stored again encrypted.
TEST(MapSettings, TheServiceKeyIsStoredEncryptedWithTheFirmKey)
{
    QSettings().setValue("Messaging/AccountPasswordKey", QByteArray(36, 'a').toBase64());
    const TCoreMapSettings chosen{"key é", mtBingMapsHybrid, mlsBingMaps, false};
    const QByteArray stored = chosen.ToJson();
    EXPECT_FALSE(stored.contains("key")) << stored.constData();
    const QJsonObject object = QJsonDocument::fromJson(stored).object();
    EXPECT_EQ(object["FBingApiKey"].toString(), "");
    EXPECT_EQ(DecryptFirmSecret(object["FBingApiKeyEncrypted"].toString()), "key é");

    bool keptInClear = true;
    const TCoreMapSettings read = TCoreMapSettings::FromJson(stored, &keptInClear);
    EXPECT_EQ(read.BingApiKey, "key é");
    EXPECT_EQ(read.MapType, mtBingMapsHybrid);
    EXPECT_EQ(read.LocationService, mlsBingMaps);
    EXPECT_FALSE(read.ShowOffices);
    EXPECT_FALSE(keptInClear);

    const TCoreMapSettings older = TCoreMapSettings::FromJson(
        R"({"FBingApiKey":"k3y","FMapLocationService":1,"FMapType":1,"FShowOffices":true})", &keptInClear);
    EXPECT_EQ(older.BingApiKey, "k3y");
    EXPECT_EQ(older.MapType, mtBingMapsRoad);
    EXPECT_TRUE(keptInClear);

    // A key encrypted on a client with another firm key does not decrypt: no key, rather than its cipher text.
    QSettings().setValue("Messaging/AccountPasswordKey", QByteArray(36, 'b').toBase64());
    EXPECT_EQ(TCoreMapSettings::FromJson(stored).BingApiKey, "");
}

TEST(Geocoding, AnswersAreReadByTheirServicesPathsWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria)); // decimal comma
    struct Case
    {
        TMapLocationService service;
        int status;
        QByteArray body;
        std::optional<std::pair<double, double>> found;
    };
    const Case cases[] = {
        {mlsOpenStreetMap, 200, R"([{"lon":"23.3219","lat":"42.6977"}])", std::pair(23.3219, 42.6977)},
        {mlsOpenStreetMap, 200, R"([{"lon":23.5,"lat":-42.25},{"lon":1,"lat":1}])", std::pair(23.5, -42.25)},
        {mlsOpenStreetMap, 200, "[]", std::nullopt},
        {mlsOpenStreetMap, 200, " ", std::nullopt},
        {mlsOpenStreetMap, 404, R"([{"lon":"1","lat":"2"}])", std::nullopt},
        {mlsOpenStreetMap, 200, R"([{"lon":"23,32","lat":"42,69"}])", std::nullopt},
        {mlsOpenStreetMap, 200, R"([{"lat":"42.6977"}])", std::nullopt},
        {mlsOpenStreetMap, 200, R"([{"lon":"200","lat":"42"}])", std::nullopt},
        {mlsOpenStreetMap, 200, R"([{"lon":"nan","lat":"nan"}])", std::nullopt},
        {mlsOpenStreetMap, 200, R"([{"lon":"inf","lat":"42"}])", std::nullopt},
        {mlsBingMaps, 200, R"({"resourceSets":[{"resources":[{"point":{"coordinates":[42.69,23.32]}}]}]})",
         std::pair(23.32, 42.69)},
        {mlsBingMaps, 200, R"({"resourceSets":[{"resources":[]}]})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto point = ParseGeocodingAnswer(c.service, c.status, c.body);
        ASSERT_EQ(point.has_value(), c.found.has_value()) << c.body.constData();
        if (point) {
            EXPECT_DOUBLE_EQ(point->Lon, c.found->first) << c.body.constData();
            EXPECT_DOUBLE_EQ(point->Lat, c.found->second) << c.body.constData();
        }
    }
    EXPECT_THROW(ParseGeocodingAnswer(mlsOpenStreetMap, 200, "<html>busy</html>"), Error);
    QLocale::setDefault(QLocale::c());
}

TEST(Geocoding, RequestCarriesTheAddressWholeInItsParameters)
{
    HttpServer server;
    const TMapServices services = LocalServices(server);
    const TMapAddress address{"BG", "", "Sofia", "1000", "Vitosha 1 & 2, fl. #3"};

    QUrlQuery osm(GeocodingUrl(TCoreMapSettings{}, services, address));
    EXPECT_EQ(osm.queryItemValue("street", QUrl::FullyDecoded), "Vitosha 1 & 2, fl. #3");
    EXPECT_EQ(osm.queryItemValue("country"), "BG");
    EXPECT_EQ(osm.queryItemValue("postalcode"), "1000");
    EXPECT_EQ(osm.queryItemValue("format"), "json");

    const TCoreMapSettings bing{"k+y", mtOpenStreetMap, mlsBingMaps, true};
    QUrlQuery query(GeocodingUrl(bing, services, address));
    EXPECT_EQ(query.queryItemValue("addressLine", QUrl::FullyDecoded), "Vitosha 1 & 2, fl. #3");
    EXPECT_EQ(query.queryItemValue("key", QUrl::FullyDecoded), "k+y");
    EXPECT_EQ(query.queryItemValue("locality"), "Sofia");

    for (const auto& [line, searched] :
         {std::pair("  Main St 5, ", "Main St 5"), std::pair(",", ","), std::pair("Main St, 5", "Main St, 5")})
        EXPECT_EQ(SearchableAddressLine(line), searched) << line;
}

TEST(MapFrame, FoundAddressMovesThePinAndAnAnswerThatIsNotJsonChangesNothing)
{
    HttpServer server;
    QByteArray answer = R"([{"lon":"23.3219","lat":"42.6977"}])";
    server.serve("/search", [&answer](const ServedRequest&) { return ServedAnswer{.body = answer}; });
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCoreMapFrame frame(TCoreMapSettings{.ShowOffices = false}, LocalServices(server));
    frame.resize(400, 300);
    frame.SetMainLocationCoordinates({1, 2});

    EXPECT_TRUE(frame.Search({"BG", "", "Sofia", "1000", "Vitosha 1"}));
    EXPECT_DOUBLE_EQ(frame.MainLocationCoordinates().Lon, 23.3219);
    EXPECT_DOUBLE_EQ(frame.MainLocationCoordinates().Lat, 42.6977);
    EXPECT_TRUE(frame.MainLocationVisible());
    EXPECT_EQ(frame.Map().Zoom(), 15);

    answer = "[]";
    EXPECT_FALSE(frame.Search({"BG", "", "Nowhere", "", ""}));
    answer = "Service Unavailable";
    EXPECT_THROW(frame.Search({"BG", "", "Sofia", "", ""}), Error);
    EXPECT_DOUBLE_EQ(frame.MainLocationCoordinates().Lon, 23.3219);
    EXPECT_DOUBLE_EQ(frame.MainLocationCoordinates().Lat, 42.6977);

    // "Set location" after a search: the pin goes where the menu was opened, the map's centre here.
    frame.SetLocationAt(QPoint(frame.Map().width() / 2, frame.Map().height() / 2));
    EXPECT_NEAR(frame.MainLocationCoordinates().Lon, 23.3219, 1e-3);
    EXPECT_NEAR(frame.MainLocationCoordinates().Lat, 42.6977, 1e-3);
    QLocale::setDefault(QLocale::c());
}

TEST(MapWidget, ProjectionPickingAndZoomToFit)
{
    for (const TGPSCoordinates& point :
         {TGPSCoordinates{23.3219, 42.6977}, TGPSCoordinates{-122.4, 37.8}, TGPSCoordinates{179.9, -60}})
        for (const int zoom : {1, 10, 19}) {
            const TGPSCoordinates back = WorldPoint(WorldPixel(point, zoom), zoom);
            EXPECT_NEAR(back.Lon, point.Lon, 1e-9);
            EXPECT_NEAR(back.Lat, point.Lat, 1e-9);
        }
    EXPECT_EQ(WorldPixel({0, 0}, 1), QPointF(256, 256));

    TMapWidget map;
    map.resize(600, 400);
    map.SetZoom(12);
    map.SetCenter({23.32, 42.69});
    const QPointF at = map.PointOf({23.33, 42.70});
    EXPECT_NEAR(map.GeoAt(at).Lon, 23.33, 1e-9);
    map.AddPin({.At = {23.30, 42.68}, .Hint = "A", .Visible = false});
    map.AddPin({.At = {23.33, 42.70}, .Hint = "B"});
    EXPECT_EQ(map.PinAt(at.toPoint() - QPoint(0, 10)), 1);
    EXPECT_EQ(map.PinAt(map.PointOf({23.30, 42.68}).toPoint() - QPoint(0, 10)), -1) << "hidden pins are not picked";
    EXPECT_EQ(map.PinAt(at.toPoint() + QPoint(0, 30)), -1);

    const std::vector<TGPSCoordinates> points{{23.2, 42.6}, {23.5, 42.8}, {24.7, 42.1}};
    map.ZoomToFit(points, 0.15);
    for (const TGPSCoordinates& point : points) {
        const QPointF shown = map.PointOf(point);
        EXPECT_GE(shown.x(), 600 * 0.15 - 1);
        EXPECT_LE(shown.x(), 600 * 0.85 + 1);
        EXPECT_GE(shown.y(), 400 * 0.15 - 1);
        EXPECT_LE(shown.y(), 400 * 0.85 + 1);
    }
    const int fitted = map.Zoom();
    map.SetZoom(fitted + 1);
    bool outside = false;
    for (const TGPSCoordinates& point : points)
        outside |= !QRectF(0, 0, 600, 400).contains(map.PointOf(point)) ||
                   !QRectF(90, 60, 420, 280).contains(map.PointOf(point));
    EXPECT_TRUE(outside) << "the closest zoom that fits is chosen";
}

TEST(TileSource, TilesAreFetchedOnceAndThenComeFromTheDiskCache)
{
    HttpServer server;
    QTemporaryDir cache;
    const QByteArray tile = PngTile(Qt::green);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            server.serve(QString("/osm/1/%1/%2.png").arg(x).arg(y), ServedAnswer{.body = tile});
    const TMapServices services = LocalServices(server);
    {
        // One at a time: the test server answers its connections in turn.
        TTileSource source(services.OsmTiles, {}, cache.path(), 1);
        int arrived = 0;
        source.SetArrived([&arrived] { ++arrived; });
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                source.Request({1, x, y});
        source.Request({1, 0, 0}); // asked twice, fetched once
        source.Request({1, 5, 5}); // not served: no image, no cache file
        ASSERT_TRUE(WaitFor([&] { return arrived == 4 && server.requests().size() == 5; }));
        EXPECT_FALSE(source.Cached({1, 1, 1}).isNull());
        EXPECT_TRUE(source.Cached({1, 5, 5}).isNull());
        EXPECT_FALSE(QFile::exists(source.CachePath({1, 5, 5})));
    }
    TTileSource again(services.OsmTiles, {}, cache.path(), 2);
    const QImage image = again.Cached({1, 1, 0});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(server.requests().size(), 5);

    // A stale file is fetched anew. A source of its own, as the one above has read the tiles around the one it
    // showed while they were fresh.
    QFile stale(again.CachePath({1, 0, 1}));
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    stale.setFileTime(QDateTime::currentDateTime().addDays(-TTileSource::kExpiryDays - 1),
                      QFileDevice::FileModificationTime);
    stale.close();
    EXPECT_TRUE(TTileSource(services.OsmTiles, {}, cache.path(), 1).Cached({1, 0, 1}).isNull());

    // Bing tiles are addressed by quadkey and kind.
    TTileSource bing(TTileSource::ForSettings({.MapType = mtBingMapsArea}, services)->TileUrl({3, 3, 5}).toString(), {},
                     {}, 1);
    EXPECT_TRUE(bing.TileUrl({}).toString().endsWith("/bing/a213.jpeg")) << bing.TileUrl({}).toString().toStdString();
}

// What the tile server answers in place of a tile, an error, something that is no image, or an image with megabytes
// after it, leaves the tile blank and in no cache, and is not asked again; what comes after it still arrives.
TEST(TileSource, AnAnswerThatIsNoTileLeavesItBlank)
{
    HttpServer server;
    QTemporaryDir cache;
    const QByteArray tile = PngTile(Qt::red);
    server.serve("/osm/2/0/0.png", ServedAnswer{.body = tile, .status = 500});
    server.serve("/osm/2/0/1.png", ServedAnswer{.body = "<html>Over quota</html>"});
    server.serve("/osm/2/0/2.png", ServedAnswer{.body = tile + QByteArray(3'000'000, 'x')});
    server.serve("/osm/2/0/3.png", ServedAnswer{.body = "short", .headers = {{"Content-Length", "5000000000"}}});
    server.serve("/osm/2/1/0.png", ServedAnswer{.body = tile});
    TTileSource source(LocalServices(server).OsmTiles, {}, cache.path(), 1);
    int arrived = 0, failed = 0;
    source.SetArrived([&arrived] { ++arrived; });
    source.SetFailed([&failed] { ++failed; });
    for (int y = 0; y < 4; ++y)
        source.Request({2, 0, y});
    source.Request({2, 1, 0});
    ASSERT_TRUE(WaitFor([&] { return arrived == 1 && failed == 4; })) << arrived << " " << failed;
    ASSERT_TRUE(WaitFor([&] { return !source.Cached({2, 1, 0}).isNull(); }));
    QSet<QString> asked;
    for (const ServedRequest& request : server.requests())
        asked.insert(request.url.path());
    EXPECT_EQ(asked.size(), 5);
    // The network layer may send a request again by itself when its connection breaks before the answer; what the
    // source asks for is counted from here.
    const qsizetype before = server.requests().size();
    for (int y = 0; y < 4; ++y) {
        EXPECT_TRUE(source.Cached({2, 0, y}).isNull()) << y;
        EXPECT_FALSE(QFile::exists(source.CachePath({2, 0, y}))) << y;
        source.Request({2, 0, y});
    }
    QTest::qWait(200);
    EXPECT_EQ(server.requests().size(), before) << "not asked again";
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(failed, 4);
}

// A fetched tile is decoded, converted and stored on another thread: a picture that is slow to decode, as a slow disk
// is slow to take it, leaves the window handling its events meanwhile, and the tile comes in memory and whole on disk.
// Of two sources on one cache folder that fetch one tile, the one that goes while its tile is being decoded and stored
// leaves no half of it on disk, and the other shows its own.
TEST(TileSource, AFetchedTileIsDecodedAndStoredWhileTheWindowGoesOn)
{
    HttpServer server;
    QTemporaryDir cache;
    // Small on the wire, as a tile is, and long to decode.
    const QByteArray cyan = PngTile(Qt::darkCyan, 4096);
    const QByteArray yellow = PngTile(Qt::darkYellow, 4096);
    ASSERT_LT(cyan.size(), 1024 * 1024);
    QElapsedTimer timing;
    timing.start();
    ASSERT_EQ(QImage::fromData(cyan).width(), 4096);
    const qint64 decoding = timing.elapsed();
    server.serve("/osm/3/0/0.png", ServedAnswer{.body = PngTile(Qt::darkCyan)});
    server.serve("/osm/3/1/1.png", ServedAnswer{.body = cyan});
    std::atomic<int> answered = 0;
    server.serve("/osm/3/2/2.png",
                 [&](const ServedRequest&) { return ServedAnswer{.body = answered++ == 0 ? cyan : yellow}; });
    const QString services = LocalServices(server).OsmTiles;

    // The longest the window went without handling its events while the tile came, up to its coming and after it.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    const auto tick = [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    };
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    TTileSource source(services, {}, cache.path(), 1);
    int arrived = 0;
    source.SetArrived([&] {
        ++arrived;
        tick();
    });
    // A small tile first: the thread checker looks up the stacks of the first hand-back between threads, for its
    // suppressions, on the thread that receives it, and takes longer over that than the decoding.
    source.Request({3, 0, 0});
    ASSERT_TRUE(WaitFor([&] { return arrived == 1; }));
    arrived = 0;
    longest = 0;
    clock.start();
    ticks.start();
    source.Request({3, 1, 1});
    ASSERT_TRUE(WaitFor([&] { return arrived == 1; }));
    const qint64 came = clock.elapsed();
    WaitFor([&] { return clock.elapsed() > came + 20; });
    ticks.stop();
    EXPECT_LT(longest, decoding / 2) << "the window waited " << longest << " ms, decoding the tile takes " << decoding;
    EXPECT_EQ(source.InMemory({3, 1, 1}).pixelColor(4000, 4000), QColor(Qt::darkCyan));
    EXPECT_EQ(QImage(source.CachePath({3, 1, 1})).pixelColor(4000, 4000), QColor(Qt::darkCyan));

    auto going = std::make_unique<TTileSource>(services, QStringList{}, cache.path(), 1);
    TTileSource staying(services, {}, cache.path(), 1);
    going->Request({3, 2, 2});
    ASSERT_TRUE(WaitFor([&] { return QThreadPool::globalInstance()->activeThreadCount() > 0; }))
        << "the tile is decoded on another thread";
    staying.Request({3, 2, 2});
    going.reset();
    ASSERT_TRUE(WaitFor([&] { return !staying.InMemory({3, 2, 2}).isNull(); }));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents(); // what was handed back to the source that went is dropped
    EXPECT_EQ(answered, 2);
    const QImage stored(staying.CachePath({3, 2, 2}));
    ASSERT_EQ(stored.size(), QSize(4096, 4096)) << "a whole tile on disk";
    EXPECT_EQ(stored.pixelColor(4095, 4095), stored.pixelColor(0, 0));
    EXPECT_THAT(stored.pixelColor(0, 0).name().toStdString(),
                testing::AnyOf(QColor(Qt::darkCyan).name().toStdString(), QColor(Qt::darkYellow).name().toStdString()));
    EXPECT_EQ(staying.InMemory({3, 2, 2}).pixelColor(0, 0), QColor(Qt::darkYellow));
    EXPECT_EQ(QFileInfo(staying.CachePath({3, 2, 2})).dir().entryList(QDir::Files), QStringList{"2.tile"})
        << "no file left half written";
}

// Beyond its limit the disk cache gives up its oldest tiles, and keeps the one just fetched.
TEST(TileSource, TheDiskCacheKeepsToItsLimitByDroppingTheOldestTiles)
{
    HttpServer server;
    QTemporaryDir cache;
    const QByteArray tile = PngTile(Qt::blue);
    server.serve("/osm/1/0/1.png", ServedAnswer{.body = tile});
    const qint64 size = tile.size();
    TTileSource source(LocalServices(server).OsmTiles, {}, cache.path(), 1, size * 9 / 2);
    for (int x = 0; x < 4; ++x) {
        const QString path = source.CachePath({1, x, 0});
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tile);
        file.close(); // written before it is dated, lest the write date it again
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addDays(x - 4), QFileDevice::FileModificationTime);
    }
    int arrived = 0;
    source.SetArrived([&arrived] { ++arrived; });
    source.Request({1, 0, 1});
    ASSERT_TRUE(WaitFor([&] { return arrived == 1; }));
    EXPECT_FALSE(QFile::exists(source.CachePath({1, 0, 0}))) << "the oldest";
    for (const TTileKey& kept : {TTileKey{1, 1, 0}, TTileKey{1, 2, 0}, TTileKey{1, 3, 0}, TTileKey{1, 0, 1}})
        EXPECT_TRUE(QFile::exists(source.CachePath(kept))) << kept.X << ',' << kept.Y;
    EXPECT_EQ(TTileSource::kCacheLimit, 512LL << 20);
}

TEST(MapWidget, PaintsCachedTilesAndAsksForTheMissingOnes)
{
    HttpServer server;
    QTemporaryDir cache;
    server.serve("/osm/1/0/0.png", ServedAnswer{.body = PngTile(Qt::red)});
    TMapWidget map;
    map.resize(512, 512);
    map.SetSource(std::make_unique<TTileSource>(LocalServices(server).OsmTiles, QStringList{}, cache.path(), 1));
    map.SetZoom(1);
    map.SetCenter({0, 0});
    QImage first(512, 512, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&first);
        map.PaintMap(painter, first.rect());
    }
    ASSERT_TRUE(WaitFor([&] { return server.requests().size() == 4; }));
    ASSERT_TRUE(WaitFor([&] { return !map.Source()->Cached({1, 0, 0}).isNull(); }));
    QImage second(512, 512, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&second);
        map.PaintMap(painter, second.rect());
    }
    EXPECT_EQ(second.pixelColor(100, 100), QColor(Qt::red));
    EXPECT_NE(second.pixelColor(400, 400), QColor(Qt::red));
    EXPECT_EQ(server.requests().size(), 4) << "failed tiles are not asked for again";
}

// Painting never waits for the disk: a tile read from the cache on another thread comes with `arrived`, and while it is
// on its way the view shows the coarser tile in memory over its square, scaled, or the blank square where none is.
// Tiles come with a palette, as street maps send them, and are kept in the form that is drawn without converting.
TEST(MapWidget, PaintingNeverWaitsForTheDiskAndShowsACoarserTileMeanwhile)
{
    QTemporaryDir cache;
    // At the centre of the earth a view of 512 pixels shows the middle four tiles of its zoom.
    const auto write = [&](int zoom, QColor colour) {
        QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
        image.fill(colour);
        const QImage palette = image.convertToFormat(QImage::Format_Indexed8);
        const TTileSource paths("http://127.0.0.1:9/[z]/[x]/[y].png", {}, cache.path(), 1);
        const int middle = 1 << (zoom - 1);
        for (int x = middle - 1; x <= middle; ++x)
            for (int y = middle - 1; y <= middle; ++y) {
                const QString path = paths.CachePath({zoom, x, y});
                ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
                ASSERT_TRUE(palette.save(path, "PNG"));
            }
    };
    write(2, Qt::red);
    write(3, Qt::blue);
    TMapWidget map;
    map.resize(512, 512);
    map.SetSource(std::make_unique<TTileSource>("http://127.0.0.1:9/[z]/[x]/[y].png", QStringList{}, cache.path(), 1));
    map.SetZoom(2);
    map.SetCenter({0, 0});
    const auto paint = [&map] {
        QImage picture(512, 512, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        map.PaintMap(painter, picture.rect());
        return picture.pixelColor(100, 100);
    };
    EXPECT_NE(paint(), QColor(Qt::red)) << "the first paint did not wait for the disk";
    ASSERT_TRUE(WaitFor([&] { return paint() == QColor(Qt::red); }));
    EXPECT_EQ(map.Notice(), "") << "a tile read from the disk is not fetched";
    EXPECT_EQ(map.Source()->Cached({2, 1, 1}).format(), QImage::Format_RGB32);

    map.SetZoom(3);
    EXPECT_EQ(paint(), QColor(Qt::red)) << "the coarser tile, while the tile is read";
    ASSERT_TRUE(WaitFor([&] { return paint() == QColor(Qt::blue); }));
}

// A view whose tiles do not come says why over the blank squares, in the words of what the server did; a view whose
// tiles all came says nothing.
TEST(MapWidget, TilesThatDoNotComeAreToldOverTheMap)
{
    HttpServer server;
    QTemporaryDir cache;
    const QByteArray tile = PngTile(Qt::red);
    server.serve("/osm/1/0/0.png", ServedAnswer{.body = tile});
    server.serve("/osm/1/1/0.png", ServedAnswer{.body = tile});
    server.serve("/osm/1/0/1.png", ServedAnswer{.body = tile});
    server.serve("/osm/1/1/1.png", ServedAnswer{.body = tile});
    server.serve("/osm/2/1/1.png", ServedAnswer{.body = "<html>Over quota</html>"});
    server.serve("/osm/2/2/1.png", ServedAnswer{.body = "short", .headers = {{"Content-Length", "5000000000"}}});
    // At the centre of the earth a view of 512 pixels shows the middle four tiles of its zoom.
    const struct
    {
        int Zoom;
        const char* Told;
    } views[] = {{1, ""}, {2, "its answer is no map picture"}, {3, "server replied"}};
    for (const auto& view : views) {
        TMapWidget map;
        map.resize(512, 512);
        map.SetSource(std::make_unique<TTileSource>(LocalServices(server).OsmTiles, QStringList{}, cache.path(), 4));
        map.SetZoom(view.Zoom);
        map.SetCenter({0, 0});
        const auto paint = [&map] {
            QImage picture(512, 512, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&picture);
            map.PaintMap(painter, picture.rect());
        };
        paint();
        const int middle = 1 << (view.Zoom - 1);
        ASSERT_TRUE(WaitFor([&] {
            for (const TTileKey key :
                 {TTileKey{view.Zoom, middle - 1, middle - 1}, TTileKey{view.Zoom, middle, middle - 1},
                  TTileKey{view.Zoom, middle - 1, middle}, TTileKey{view.Zoom, middle, middle}})
                if (map.Source()->Failure(key).isEmpty() && map.Source()->Cached(key).isNull())
                    return false;
            return true;
        })) << view.Zoom;
        paint();
        const std::string notice = map.Notice().toStdString();
        if (*view.Told == 0) {
            EXPECT_EQ(notice, "") << view.Zoom;
            continue;
        }
        EXPECT_THAT(notice, testing::StartsWith("The map could not be fetched from its server: ")) << view.Zoom;
        EXPECT_THAT(notice, testing::HasSubstr(view.Told)) << view.Zoom;
        if (view.Zoom == 2) {
            EXPECT_EQ(map.Source()->Failure({2, 2, 1}).toStdString(), "its answer is over 1 MB");
        }
    }
}

// While its tiles are on their way the dialog's map says so over the blank squares, and says nothing once they came.
TEST(CoreMap, TheMapSaysItsTilesAreBeingFetchedUntilTheyCome)
{
    HttpServer server;
    std::atomic<bool> held = true;
    const QByteArray tile = PngTile(QColor(0xcf, 0xe8, 0xc4));
    server.serve("/osm", [&](const ServedRequest&) {
        for (int waited = 0; held && waited < 15000; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ServedAnswer{.body = tile};
    });
    QSettings settings;
    settings.setValue("Map/OsmTiles", server.url("/osm?z=[z]&x=[x]&y=[y]").toString());
    settings.setValue("Map/OsmSubdomains", "");
    TCoreMap map;
    TGPSCoordinates point{23.3219, 42.6977};
    QStringList told;
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        TMapWidget& shown = static_cast<TCoreMapForm*>(form)->MapFrame().Map();
        UiDriver::settle();
        WaitFor([&] { return !server.requests().isEmpty(); }, 5000);
        shown.repaint();
        told << shown.Notice();
        UiDriver::screenshotInBothPalettes(*form, "map_fetching");
        held = false;
        WaitFor([&] {
            shown.repaint();
            return shown.Notice().isEmpty();
        });
        told << shown.Notice();
        form->reject();
    });
    map.UpdateLocation({"BG", "", "Sofia", "1000", "Vitosha 1, "}, point);
    EXPECT_EQ(told, (QStringList{"Fetching the map from its server…", ""}));
}

TEST(CoreMap, UpdateLocationGivesThePinOnOkAndLeavesTheCoordinatesOnCancel)
{
    HttpServer server;
    // The tiles around Sofia at the zoom of a location.
    const QPointF centre = WorldPixel({23.3219, 42.6977}, 16) / kTileSize;
    const QByteArray tile = PngTile(QColor(0xcf, 0xe8, 0xc4));
    for (int x = int(centre.x()) - 4; x <= int(centre.x()) + 4; ++x)
        for (int y = int(centre.y()) - 3; y <= int(centre.y()) + 3; ++y)
            server.serve(QString("/osm/16/%1/%2.png").arg(x).arg(y), ServedAnswer{.body = tile});
    QSettings settings;
    settings.setValue("Map/OsmTiles", server.url("/osm/[z]/[x]/[y].png").toString());
    settings.setValue("Map/OsmSubdomains", "");
    TCoreMap map;
    for (const bool ok : {true, false}) {
        TGPSCoordinates point{23.3219, 42.6977};
        TMapAddress asked;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            TCoreMapFrame& frame = static_cast<TCoreMapForm*>(form)->MapFrame();
            asked = frame.SearchAddress();
            EXPECT_TRUE(frame.MainLocationVisible());
            EXPECT_EQ(frame.Map().Zoom(), 16);
            frame.SetLocationAt(QPoint(frame.Map().width() / 2 + 100, frame.Map().height() / 2));
            if (ok) {
                WaitFor([&] { return server.requests().size() >= 20; }, 5000);
                UiDriver::screenshot(*form, "map");
                TVelMapFormSearchAddress search(asked, form);
                search.show();
                UiDriver::screenshot(search, "map_search_address");
            }
            ok ? form->accept() : form->reject();
        });
        EXPECT_EQ(map.UpdateLocation({"BG", "", "Sofia", "1000", "Vitosha 1, "}, point), ok);
        EXPECT_EQ(asked.City, "Sofia");
        if (ok) {
            EXPECT_GT(point.Lon, 23.3219) << "the pin moved east";
            EXPECT_NEAR(point.Lat, 42.6977, 1e-4) << "within a pixel";
        } else {
            EXPECT_EQ(point.Lon, 23.3219);
            EXPECT_EQ(point.Lat, 42.6977);
        }
    }
}

} // namespace
} // namespace quenley::test
