/*
 * Lays out the editors of one address and swaps them as its country changes. Place pairs a lookup
 * with a typed field, and Items arranges these pairs with the remaining parts. The visibility
 * conditions read the address each time they are asked and capture this object, so it must outlive
 * the layout.
 */
#include "practice/crm/addresses/address_editor.h"

namespace quenley {

TAddressEditor::TAddressEditor(QWidget& window, TAddress& address)
    : FAddress(address),
      acShowMap(&window, address.Name("acShowMap"), tr("Show map"), "map",
                {.run = [&address] { address.ShowOnMap(); }, .visible = HasModule<ICoreMap>})
{
}

Layout TAddressEditor::Place(const QString& keyPart, const QString& namePart, const QString& caption) const
{
    // An empty caption leaves the label that the field was defined with; the municipality uses
    // this.
    const auto shown = [&](const QString& part) {
        return caption.isEmpty() ? Part(part) : Part(part).caption(caption);
    };
    return Column{shown(keyPart).visibleWhen([this] { return FAddress.HasFixedSettlements(); }),
                  shown(namePart).visibleWhen([this] { return !FAddress.HasFixedSettlements(); })};
}

Column TAddressEditor::Items(Kind kind)
{
    // The kind changes captions only: a registration has its access key on the region, other
    // addresses on the postal code.
    const bool registration = kind == Kind::Registration;
    // The detailed group and the single line below have opposite conditions, so one of them is
    // visible at a time.
    const Layout detailed = Column{Across{Part("HOUSING_ESTATE"), Part("STREET"), Part("STREET_NUMBER").width(8)},
                                   Across{Part("BLOCK"), Part("ENTRANCE"), Part("FLOOR"), Part("APPARTMENT")}}
                                .named(FAddress.Name("lgDetailed"))
                                .visibleWhen([this] { return FAddress.IsDetailed(); });
    return Column{
        Across{Column{Part("COUNTRY_CODE"), Place("MUNICIPALITY_ID", "MUNICIPALITY", {}), Part("AREA")},
               Column{Place("REGION_ID", "REGION_NAME", registration ? tr("&Region") : tr("State/Region")),
                      Place("CITY_ID", "CITY_NAME", tr("&City")),
                      Part("POSTAL_CODE").caption(registration ? tr("Postal code") : tr("&Postal Code"))}},
        Part("LINE").caption(tr("&Address line")).visibleWhen([this] { return !FAddress.IsDetailed(); }), detailed,
        Group{tr("GPS Coordinates"), Across{Part("GPS_LON"), Part("GPS_LAT"), acShowMap}}.named(FAddress.Name("lgGPS"))}
        .named(FAddress.Name("lgAddress"))
        .of(FAddress.Record);
}

} // namespace quenley
