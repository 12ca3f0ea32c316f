/*
 * Converts the map settings to and from their stored JSON and reads the addresses of the outside
 * services. The two have different homes: TCoreMap keeps the JSON in the database for all users,
 * while the addresses come from QSettings on the computer. The service key is encrypted on the way
 * out and decrypted on the way in.
 */
#include "services/map/map_settings.h"

#include "core/settings/firm_key.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace quenley {

QByteArray TCoreMapSettings::ToJson() const
{
    // The clear member is written empty, so that FromJson() does not report a document stored here
    // as holding a readable key.
    return QJsonDocument(QJsonObject{{"FBingApiKey", QString()},
                                     {"FBingApiKeyEncrypted", EncryptFirmSecret(BingApiKey)},
                                     {"FMapType", int(MapType)},
                                     {"FMapLocationService", int(LocationService)},
                                     {"FShowOffices", ShowOffices}})
        .toJson(QJsonDocument::Compact);
}

TCoreMapSettings TCoreMapSettings::FromJson(const QByteArray& text, bool* keptInClear)
{
    // Set before the early returns, so that the caller's flag is defined on every path.
    if (keptInClear)
        *keptInClear = false;
    TCoreMapSettings settings;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (text.isEmpty() || error.error != QJsonParseError::NoError || !document.isObject())
        return settings;
    const QJsonObject object = document.object();
    // A missing or non-numeric member becomes -1 and fails the range test below.
    const int type = object.value("FMapType").toInt(-1);
    const int service = object.value("FMapLocationService").toInt(-1);
    const QJsonValue clear = object.value("FBingApiKey");
    const QJsonValue encrypted = object.value("FBingApiKeyEncrypted");
    // Either key may be absent, but one of another type, null included, makes the whole document
    // count as unreadable.
    if ((!clear.isString() && !clear.isUndefined()) || (!encrypted.isString() && !encrypted.isUndefined()))
        return settings;
    // Tested before the casts below. One bad number discards everything, the key too: a map type
    // of 4 gives the defaults even if the service is valid.
    if (type < mtOpenStreetMap || type > mtBingMapsHybrid || service < mlsOpenStreetMap || service > mlsBingMaps)
        return settings;
    settings.BingApiKey = DecryptFirmSecret(encrypted.toString());
    // The encrypted key wins, and the clear one is used only when decryption yields nothing. The
    // flag is raised in both cases, because the text still holds a readable key.
    if (!clear.toString().isEmpty()) {
        if (settings.BingApiKey.isEmpty())
            settings.BingApiKey = clear.toString();
        if (keptInClear)
            *keptInClear = true;
    }
    settings.MapType = TMapType(type);
    settings.LocationService = TMapLocationService(service);
    settings.ShowOffices = object.value("FShowOffices").toBool(true);
    return settings;
}

TMapServices TMapServices::Load()
{
    QSettings settings;
    settings.beginGroup("Map");
    // The fallback stands in for a missing key only; a value that is present but empty stays
    // empty.
    const auto text = [&](const char* key, const char* fallback) { return settings.value(key, fallback).toString(); };
    const auto list = [&](const char* key, const char* fallback) {
        // "a,b,c" gives three subdomains. Empty parts are skipped, so an empty text gives an empty
        // list and not one nameless host.
        return text(key, fallback).split(',', Qt::SkipEmptyParts);
    };
    // The bracketed parts are returned as they are, to be filled in for each tile.
    return {.OsmTiles = text("OsmTiles", "https://[subdomain].tile.openstreetmap.org/[z]/[x]/[y].png"),
            .OsmSubdomains = list("OsmSubdomains", "a,b,c"),
            .BingTiles =
                text("BingTiles", "https://ecn.t[subdomain].tiles.virtualearth.net/tiles/[kind][quadkey].jpeg?g=1"),
            .BingSubdomains = list("BingSubdomains", "0,1,2,3"),
            .NominatimSearch = text("NominatimSearch", "https://nominatim.openstreetmap.org/search"),
            .BingLocations = text("BingLocations", "https://dev.virtualearth.net/REST/v1/Locations")};
}

} // namespace quenley
