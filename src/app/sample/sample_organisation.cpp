/*
 * Fills in the sample firm: two countries, the firm's own record, two offices and three
 * departments. Rows go in from parent to child, since each insert hands back the ID that the next
 * level stores. The countries come before the offices because the branch's address points at their
 * region, municipality and settlement. The IDs are gathered in the returned structs for the
 * caller.
 */
#include "app/sample/sample_organisation.h"

#include "app/sample/sample_rows.h"

namespace quenley {

SampleCountries addSampleCountries(SampleDatabase& db)
{
    db.execute("insert into VIEW_NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_CODE3, COUNTRY_NAME) "
               "values ('GB', 'GBR', 'United Kingdom')");
    db.execute("insert into VIEW_NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_CODE3, COUNTRY_NAME, COUNTRY_FIXED_SETTLEMENTS, "
               "COUNTRY_DETAILED_ADDRESS, COUNTRY_DETAILED_ADDRESS_BL, COUNTRY_DETAILED_ADDRESS_FL) "
               "values ('BG', 'BGR', 'Bulgaria', 1, 1, 'bl. ', 'fl. ')");
    // Sofia needs three levels: the region's ID goes into the municipality and the municipality's
    // into the settlement, so the three inserts can't change places.
    const Value region =
        insertRow(db, "VIEW_NOM_COUNTRY_REGIONS",
                  {{"COUNTRY_CODE", "BG"}, {"REGION_CODE", "SOF"}, {"REGION_NAME", "Sofia City"}}, "REGION_ID");
    const Value municipality =
        insertRow(db, "VIEW_NOM_COUNTRY_MUNICIPALITIES", {{"REGION_ID", region}, {"MUNICIPALITY_NAME", "Stolichna"}},
                  "MUNICIPALITY_ID");
    const Value city =
        insertRow(db, "VIEW_NOM_COUNTRY_SETTLEMENTS",
                  {{"MUNICIPALITY_ID", municipality}, {"SETTLEMENT_NAME", "Sofia"}, {"DEFAULT_POSTAL_CODE", "1000"}},
                  "SETTLEMENT_ID");
    return {region.toInt64(), municipality.toInt64(), city.toInt64()};
}

SampleOrganisation addSampleOrganisation(SampleDatabase& db)
{
    const auto addOffice = [&](const Record& values) {
        return insertRow(db, "VIEW_ORGANISATION_OFFICES", values, "OFFICE_ID").toInt64();
    };
    const auto addDepartment = [&](const char* name, int type, const Value& parent, int order) {
        const Record values{
            {"DEPARTMENT_NAME", name}, {"DEPARTMENT_TYPE", type}, {"PARENT_ID", parent}, {"DEPARTMENT_ORDER", order}};
        return insertRow(db, "VIEW_ORGANISATION_STRUCTURE", values, "DEPARTMENT_ID").toInt64();
    };

    SampleOrganisation firm{};
    firm.countries = addSampleCountries(db);
    // The firm's record is updated, not inserted: the row marked DEFAULT_RECORD = 1 has to exist
    // already, and `returning` yields its ID in the same statement.
    firm.id = db.scalar("update VIEW_ORGANISATIONS set ORGANISATION_NAME = 'Harlow & Finch', "
                        "ORGANIZATION_TYPE_NAME = 'LLP', ORGANISATION_BULSTAT = 'OC412870', "
                        "ORGANIZATION_VAT = 'GB284716305', ORGANIZATION_REPRESENTATIVE = 'Margaret Harlow', "
                        "ORGANISATION_COUNTRY_CODE = 'GB', ORGANIZATION_CITY = 'Leeds', ORGANIZATION_ZIP = 'LS1 4DY', "
                        "REGISTRATION_ADDRESS = '14 Wharf Street' where DEFAULT_RECORD = 1 returning ORGANISATION_ID")
                  .toInt64();
    firm.headOffice = addOffice({{"OFFICE_NAME", "Head office"},
                                 {"HEAD_OFFICE", 1},
                                 {"ADDRESS_COUNTRY_CODE", "GB"},
                                 {"ADDRESS_CITY_NAME", "Leeds"},
                                 {"ADDRESS_POSTAL_CODE", "LS1 4DY"},
                                 {"ADDRESS_LINE", "14 Wharf Street"},
                                 {"ADDRESS_PHONE", "0113 496 0210"}});
    // The Leeds office gives its town as text, while Sofia is stored by ID, in keeping with the
    // fixed settlements set for "BG". The street, number and floor have columns of their own here
    // instead of one ADDRESS_LINE.
    firm.branch = addOffice({{"OFFICE_NAME", "Sofia branch"},
                             {"ADDRESS_COUNTRY_CODE", "BG"},
                             {"ADDRESS_REGION_ID", firm.countries.sofiaRegion},
                             {"ADDRESS_MUNICIPALITY_ID", firm.countries.sofiaMunicipality},
                             {"ADDRESS_CITY_ID", firm.countries.sofia},
                             {"ADDRESS_STREET", "Shipka"},
                             {"ADDRESS_STREET_NUMBER", "6"},
                             {"ADDRESS_FLOOR", "3"}});
    // Has to come first, as its ID is the parent of the other two; the empty value leaves it
    // without a parent of its own.
    firm.partners = addDepartment("Partners", 0, {}, 0);
    firm.assurance = addDepartment("Audit and assurance", 6, firm.partners, 0);
    firm.tax = addDepartment("Tax", 3, firm.partners, 1);
    return firm;
}

} // namespace quenley
