/*
 * Binds the address columns of one record to lists of places, and turns the address into fields,
 * map queries and stored coordinates. A column change, an opening or a cancel of the record passes
 * through Follow, which reloads a dependent list when its owner's key differs. The row of the
 * chosen country carries two flags: one decides between place keys and typed names, the other
 * between detailed parts and a single line. The column names are built from the prefix, so one
 * record can hold several addresses.
 */
#include "practice/crm/addresses/address.h"

#include "ui/templates/data/data_set_list.h"

namespace quenley {
namespace {

const Sql kCountries{"select COUNTRY_CODE, COUNTRY_NAME, COUNTRY_CODE3, COUNTRY_FIXED_SETTLEMENTS, "
                     "COUNTRY_DETAILED_ADDRESS from VIEW_NOM_COUNTRIES order by COUNTRY_NAME"};
// This and the two queries below all call the parent's key :OWNER, which lets Follow treat the
// three lists alike.
const Sql kRegions{"select REGION_ID, REGION_NAME, REGION_CODE from VIEW_NOM_COUNTRY_REGIONS "
                   "where COUNTRY_CODE = :OWNER order by REGION_NAME"};
const Sql kMunicipalities{"select MUNICIPALITY_ID, MUNICIPALITY_NAME, MUNICIPALITY_CODE "
                          "from VIEW_NOM_COUNTRY_MUNICIPALITIES where REGION_ID = :OWNER order by MUNICIPALITY_NAME"};
const Sql kSettlements{"select SETTLEMENT_ID, SETTLEMENT_NAME, DEFAULT_POSTAL_CODE from VIEW_NOM_COUNTRY_SETTLEMENTS "
                       "where MUNICIPALITY_ID = :OWNER order by SETTLEMENT_NAME"};

} // namespace

TAddress::TAddress(DataSet& record, QString prefix, TDataSetList& lists, Transaction& read)
    : Record(record),
      Countries(lists.Add(read, read)),
      Regions(lists.Add(read, read)),
      Municipalities(lists.Add(read, read)),
      Settlements(lists.Add(read, read)),
      FPrefix(std::move(prefix))
{
    // Only the countries get captioned fields, since their lookup shows two columns, name and
    // code; the other lookups show just a name.
    Countries.define({.select = kCountries}, {Field{"COUNTRY_NAME", tr("Country")}, Field{"COUNTRY_CODE", tr("Code")}});
    Regions.define({.select = kRegions});
    Municipalities.define({.select = kMunicipalities});
    Settlements.define({.select = kSettlements});
    Follow(Regions, "COUNTRY_CODE");
    Follow(Municipalities, "REGION_ID");
    Follow(Settlements, "MUNICIPALITY_ID");
}

void TAddress::Follow(DataSet& list, const QString& part)
{
    // The null owner gives the first comparison something to work with: while the record's column
    // is null too, nothing is opened.
    list.setParam("OWNER", {});
    // The list is opened only when its owner has changed. If the country goes from "DE" to "FR",
    // the regions reopen with "FR"; a further event with "FR" still in place does nothing. A
    // column that becomes null reopens the list with a null owner, which matches no rows in SQL.
    // `part` is captured by value because the argument is gone by the time the handler runs, and
    // `this` is captured, so the address must stay where it is.
    const auto reload = [this, &list, part] {
        if (const Value owner = (*this)[part]; owner != list.params()["OWNER"])
            list.open({{"OWNER", owner}});
    };
    // Opening or cancelling can replace the values of the whole record, so both are watched
    // besides edits of the column itself.
    Record.afterOpen.add(reload);
    Record.afterCancel.add(reload);
    Record.onChange(Name(part), reload);
}

// Being static, it takes the prefix as an argument, so a list can show address columns without a
// TAddress or its lookup lists. With the prefix "ADDRESS_" the part "CITY_ID" becomes
// "ADDRESS_CITY_ID".
std::vector<Field> TAddress::ListFields(const QString& prefix, const QString& titlePrefix)
{
    const auto part = [&](const char* name, const QString& label) { return Field{prefix + name, titlePrefix + label}; };
    return {part("COUNTRY_CODE", tr("Country code")),
            part("COUNTRY_NAME", tr("Country")).readOnly().width(16),
            part("REGION_ID", tr("Region ID")),
            part("REGION_NAME", tr("Region")).width(16),
            part("MUNICIPALITY_ID", tr("Municipality ID")),
            part("MUNICIPALITY", tr("Municipality")).width(16),
            part("CITY_ID", tr("City ID")),
            part("CITY_NAME", tr("City")).width(16),
            part("POSTAL_CODE", tr("Postal code")).width(10),
            part("AREA", tr("Area")).width(14),
            part("LINE", tr("Address")).width(32),
            part("HOUSING_ESTATE", tr("Housing estate")).width(16),
            part("STREET", tr("Street")).width(20),
            part("STREET_NUMBER", tr("Str. No")).width(7),
            part("BLOCK", tr("Block")).width(7),
            part("ENTRANCE", tr("Entrance")).width(7),
            part("FLOOR", tr("Floor")).width(7),
            part("APPARTMENT", tr("Apartment")).width(7),
            part("GPS_LON", tr("GPS Longitude")),
            part("GPS_LAT", tr("GPS Latitude"))};
}

// Region, municipality and city each appear twice: as a key looked up in its list, and as a name
// to type. Both are defined whatever the country, because the choice between them can change while
// the record is edited. In each lookup the list's key column comes first, then the column to show.
std::vector<Field> TAddress::Fields() const
{
    const auto part = [this](const char* name, const QString& label) { return Field{Name(name), label}; };
    return {part("COUNTRY_CODE", tr("Country"))
                .lookup(Countries, "COUNTRY_CODE", "COUNTRY_NAME", {"COUNTRY_NAME", "COUNTRY_CODE"}),
            part("REGION_ID", tr("State/Region")).lookup(Regions, "REGION_ID", "REGION_NAME"),
            part("REGION_NAME", tr("State/Region")),
            part("MUNICIPALITY_ID", tr("Municipality")).lookup(Municipalities, "MUNICIPALITY_ID", "MUNICIPALITY_NAME"),
            part("MUNICIPALITY", tr("Municipality")),
            part("CITY_ID", tr("City")).lookup(Settlements, "SETTLEMENT_ID", "SETTLEMENT_NAME"),
            part("CITY_NAME", tr("City")),
            part("POSTAL_CODE", tr("Postal code")),
            part("AREA", tr("Area")),
            part("LINE", tr("Address line")),
            part("HOUSING_ESTATE", tr("Housing estate")),
            part("STREET", tr("Street")),
            part("STREET_NUMBER", tr("№")),
            part("BLOCK", tr("Block")),
            part("ENTRANCE", tr("Entrance")),
            part("FLOOR", tr("Floor")),
            part("APPARTMENT", tr("Apartment")),
            part("GPS_LON", tr("Longitude")),
            part("GPS_LAT", tr("Latitude"))};
}

// Layout conditions may ask for the country before anything is loaded, so a closed record or list
// gives an empty row instead of a search.
Row TAddress::Country() const
{
    return Record.isOpen() && Countries.isOpen() ? Countries.find("COUNTRY_CODE", (*this)["COUNTRY_CODE"]) : Row();
}

TMapAddress TAddress::MapAddress() const
{
    // With fixed settlements the region and city columns hold only keys, so text() is used to get
    // wording that a map can search for.
    const bool fixed = HasFixedSettlements();
    return {.Country = (*this)["COUNTRY_CODE"].toString(),
            .State = Record.text(Name(fixed ? "REGION_ID" : "REGION_NAME")),
            .City = Record.text(Name(fixed ? "CITY_ID" : "CITY_NAME")),
            .PostalCode = (*this)["POSTAL_CODE"].toString(),
            .AddressLine = IsDetailed() ? DetailedLine() : (*this)["LINE"].toString()};
}

// Joins the parts that are filled in, each with its own prefix and separator. Estate "North",
// street "Oak", number 5, block 12 and entrance "B" give "North, Oak 5, Bl. 12, Entr. B". The
// number is written only together with a street, and floor and apartment are left out.
QString TAddress::DetailedLine() const
{
    const auto part = [this](const QString& before, const char* name, const QString& after) {
        return (*this)[name].isEmpty() ? QString() : before + (*this)[name].toString() + after;
    };
    return part({}, "HOUSING_ESTATE", ", ") + part({}, "STREET", ' ' + (*this)["STREET_NUMBER"].toString() + ", ") +
           part(tr("Bl.") + ' ', "BLOCK", ", ") + part(tr("Entr.") + ' ', "ENTRANCE", {});
}

// The map starts from the stored point. For an editable record, both coordinates are written in
// one call, and only when UpdateLocation returns true; otherwise the record stays as it was.
void TAddress::ShowOnMap()
{
    ICoreMap& map = AuditApp->Get<ICoreMap>();
    TGPSCoordinates point{(*this)["GPS_LON"].toDouble(), (*this)["GPS_LAT"].toDouble()};
    if (Record.isReadOnly())
        map.ShowMap(point);
    else if (map.UpdateLocation(MapAddress(), point))
        Record.setValues({{Name("GPS_LON"), point.Lon}, {Name("GPS_LAT"), point.Lat}});
}

} // namespace quenley
