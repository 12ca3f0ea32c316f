#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quenley {

enum TMapType : int { mtOpenStreetMap, mtBingMapsRoad, mtBingMapsArea, mtBingMapsHybrid };
enum TMapLocationService : int { mlsOpenStreetMap, mlsBingMaps };

/// What an administrator chooses for every map of the database. Stored as one common JSON document whose member
/// names and enumeration numbers are a contract.
struct TCoreMapSettings
{
    QString BingApiKey;
    TMapType MapType = mtOpenStreetMap;
    TMapLocationService LocationService = mlsOpenStreetMap;
    bool ShowOffices = true;

    QByteArray ToJson() const;
    /// Defaults for empty or unreadable text, and for numbers outside the enumerations.
    static TCoreMapSettings FromJson(const QByteArray& text);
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
