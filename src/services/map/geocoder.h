#pragma once

#include "core/modules/map.h"
#include "services/map/map_settings.h"

#include <QUrl>

#include <optional>

namespace quenley {

/// The address line as it is searched: without surrounding blanks, nor the comma that an address editor leaves at
/// its end.
QString SearchableAddressLine(const QString& line);

/// The search request of the chosen service. Empty parts of the address are sent empty, as the services expect.
QUrl GeocodingUrl(const TCoreMapSettings& settings, const TMapServices& services, const TMapAddress& address);

/// The point of an answer, or nothing when the answer found nothing usable. An answer that is not JSON at all
/// is an Error: the service is then not what the setting names, and the user is told so.
std::optional<TGPSCoordinates> ParseGeocodingAnswer(TMapLocationService service, int status, const QByteArray& body);

/// Sends the request and waits for the answer. Transport failures are Errors.
std::optional<TGPSCoordinates> Geocode(const TCoreMapSettings& settings, const TMapServices& services,
                                       const TMapAddress& address);

} // namespace quenley
