#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenley {

enum TMapType : int { mtOpenStreetMap, mtBingMapsRoad, mtBingMapsArea, mtBingMapsHybrid };
enum TMapLocationService : int { mlsOpenStreetMap, mlsBingMaps };

/// What an administrator chooses for every map of the database. Stored as one common JSON document whose member
/// names and enumeration numbers are a contract. Every user needs the service key, so it is stored encrypted with the
/// firm key in "FBingApiKeyEncrypted"; "FBingApiKey" stays empty, and a key that an older document keeps there in the
/// clear is still read.
struct TCoreMapSettings
{
    QString BingApiKey;
    TMapType MapType = mtOpenStreetMap;
    TMapLocationService LocationService = mlsOpenStreetMap;
    bool ShowOffices = true;

    QByteArray ToJson() const;
    /// Defaults for empty or unreadable text, and for numbers outside the enumerations. `keptInClear` tells whether the
    /// text holds a key in the clear, which the caller should store again encrypted.
    static TCoreMapSettings FromJson(const QByteArray& text, bool* keptInClear = nullptr);
};

/// The addresses of the outside services, one setting each. A tile address holds "[z]", "[x]" and "[y]" (OpenStreetMap)
/// or "[quadkey]" and "[kind]" (Bing), and "[subdomain]" in the host.
struct TMapServices
{
    QString OsmTiles;
    QStringList OsmSubdomains;
    QString BingTiles;
    QStringList BingSubdomains;
    QString NominatimSearch;
    QString BingLocations;

    static TMapServices Load();
};

} // namespace quenley
