/*
 * Finds the point of a postal address with one request to Nominatim or Bing, whichever the
 * settings choose. Geocode() builds the URL, sends it and hands status and body to the parser. URL
 * and parser must be given the same service, since both the parameter names and the layout of the
 * answer differ. No state is kept between calls. An empty result means that no usable place was
 * found, while an Error means that the answer was not JSON.
 */
#include "services/map/geocoder.h"

#include "platform/system/http.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace quenley {
namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(TMapGeocoder)
};

/// A JSON number, or a text that holds one in the C notation whatever the user's locale. A text reads "nan" and "inf"
/// too, which are no place on the globe.
std::optional<double> NumberOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    // A missing member is neither number nor text and ends here as nothing. A default of 0 would
    // pass for a real coordinate.
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

} // namespace

QString SearchableAddressLine(const QString& line)
{
    QString result = line.trimmed();
    // One comma is taken off, and a line that consists of a comma alone is left as it is.
    if (result.size() > 1 && result.endsWith(','))
        result.chop(1);
    return result;
}

QUrl GeocodingUrl(const TCoreMapSettings& settings, const TMapServices& services, const TMapAddress& address)
{
    QUrlQuery query;
    QUrl url;
    if (settings.LocationService == mlsBingMaps) {
        url = QUrl(services.BingLocations);
        query.setQueryItems({{"countryRegion", address.Country},
                             {"postalCode", address.PostalCode},
                             {"addressLine", address.AddressLine},
                             {"locality", address.City},
                             {"format", "json"},
                             {"key", settings.BingApiKey}});
    } else {
        url = QUrl(services.NominatimSearch);
        query.setQueryItems({{"country", address.Country},
                             {"postalcode", address.PostalCode},
                             {"street", address.AddressLine},
                             {"city", address.City},
                             {"addressdetails", "0"},
                             {"format", "json"}});
    }
    // Every value is percent-encoded, so that "&", "+" or "#" in an address stays inside its parameter.
    QStringList pairs;
    for (const auto& [name, value] : query.queryItems())
        pairs << name + '=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    // Replaces any query that the configured address carries itself. The pairs are already
    // encoded, so StrictMode takes them as they stand.
    url.setQuery(pairs.join('&'), QUrl::StrictMode);
    return url;
}

std::optional<TGPSCoordinates> ParseGeocodingAnswer(TMapLocationService service, int status, const QByteArray& body)
{
    const QByteArray text = body.trimmed();
    // Any status but 200 counts as nothing found before the body is looked at, so an HTML page
    // that comes with a 404 does not raise the JSON Error below. "[]" is how Nominatim says that
    // nothing matched.
    if (status != 200 || text.isEmpty() || text == "[]")
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw Error(Tr::tr("The address search service did not answer in JSON (%1). Check the address of the "
                           "service in the settings.")
                        .arg(error.errorString()));
    std::optional<double> lon, lat;
    if (service == mlsBingMaps) {
        // A step that the answer lacks yields an undefined value instead of failing, so an answer
        // without results ends as an empty array and two missing numbers.
        const QJsonArray coordinates =
            document.object()["resourceSets"][0]["resources"][0]["point"]["coordinates"].toArray();
        // Bing puts the latitude first: [52.5, 13.4] means longitude 13.4 and latitude 52.5.
        lon = NumberOf(coordinates.at(1));
        lat = NumberOf(coordinates.at(0));
    } else {
        const QJsonObject first = document.array().at(0).toObject();
        lon = NumberOf(first.value("lon"));
        lat = NumberOf(first.value("lat"));
    }
    // The limits themselves are valid, so a longitude of exactly 180 passes. Half a point is
    // treated like none.
    if (!lon || !lat || std::abs(*lon) > 180 || std::abs(*lat) > 90)
        return std::nullopt;
    return TGPSCoordinates{*lon, *lat};
}

std::optional<TGPSCoordinates> Geocode(const TCoreMapSettings& settings, const TMapServices& services,
                                       const TMapAddress& address)
{
    // The public Nominatim service requires clients to identify themselves, which the
    // application's name and version do in User-Agent.
    HttpRequest request{.url = GeocodingUrl(settings, services, address),
                        .headers = {{"Accept", "application/json"},
                                    {"Accept-Charset", "UTF-8, *;q=0.8"},
                                    {"User-Agent", QCoreApplication::applicationName().toUtf8() + "/" +
                                                       QCoreApplication::applicationVersion().toUtf8()}}};
    request.timeout = std::chrono::seconds(15);
    // The places that one address matches.
    request.limit = 1024 * 1024;
    const HttpResponse response = sendHttp(request);
    // The service comes from the same settings that built the URL, which keeps request and parser
    // in step.
    return ParseGeocodingAnswer(settings.LocationService, response.status, response.body);
}

} // namespace quenley
