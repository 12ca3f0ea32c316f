#include "practice/crm/addresses/address_editor.h"

namespace quenley {

TAddressEditor::TAddressEditor(QWidget& window, TAddress& address)
    : FAddress(address),
      acShowMap(&window, address.Name("acShowMap"), tr("Show map"), "map",
                {.run = [&address] { address.ShowOnMap(); }, .visible = HasModule<ICoreMap>})
{
}

Layout TAddressEditor::Place(const QString& keyPart, const QString& namePart) const
{
    return Column{Part(keyPart).visibleWhen([this] { return FAddress.HasFixedSettlements(); }),
                  Part(namePart).visibleWhen([this] { return !FAddress.HasFixedSettlements(); })};
}

Column TAddressEditor::Items()
{
    const Layout detailed = Column{Across{Part("HOUSING_ESTATE"), Part("STREET"), Part("STREET_NUMBER").width(8)},
                                   Across{Part("BLOCK"), Part("ENTRANCE"), Part("FLOOR"), Part("APPARTMENT")}}
                                .named(FAddress.Name("lgDetailed"))
                                .visibleWhen([this] { return FAddress.IsDetailed(); });
    return Column{
        Across{Column{Part("COUNTRY_CODE"), Place("MUNICIPALITY_ID", "MUNICIPALITY"), Part("AREA")},
               Column{Place("REGION_ID", "REGION_NAME"), Place("CITY_ID", "CITY_NAME"), Part("POSTAL_CODE")}},
        Part("LINE").visibleWhen([this] { return !FAddress.IsDetailed(); }), detailed,
        Group{tr("GPS Coordinates"), Across{Part("GPS_LON"), Part("GPS_LAT"), acShowMap}}.named(FAddress.Name("lgGPS"))}
        .named(FAddress.Name("lgAddress"))
        .of(FAddress.Record);
}

} // namespace quenley
