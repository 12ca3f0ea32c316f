/*
 * Edits countries and the places in them as a chain of four lists, each showing only what belongs
 * to the current row of the list above it. The constructor defines the data sets and links them by
 * key. MainGrid limits who may change a country code, and BuildLayout puts the countries on one
 * side and the three dependent lists on the other.
 */
#include "practice/people/countries/countries_form.h"

namespace quenley {
namespace {

// The two flags are hidden as grid columns because BuildLayout shows them as separate inputs for
// the current country.
const Sql kCountries{"select COUNTRY_CODE, COUNTRY_NAME, COUNTRY_CODE3, COUNTRY_FIXED_SETTLEMENTS, "
                     "COUNTRY_DETAILED_ADDRESS from VIEW_NOM_COUNTRIES order by COUNTRY_NAME"};
// The parameter has the name of the linking field given to setMaster, here and in the two selects
// below. Renaming one without the other breaks the link.
const Sql kRegions{"select REGION_ID, COUNTRY_CODE, REGION_CODE, REGION_NAME from VIEW_NOM_COUNTRY_REGIONS "
                   "where COUNTRY_CODE = :COUNTRY_CODE order by REGION_NAME"};
const Sql kMunicipalities{"select MUNICIPALITY_ID, REGION_ID, MUNICIPALITY_CODE, MUNICIPALITY_NAME "
                          "from VIEW_NOM_COUNTRY_MUNICIPALITIES where REGION_ID = :REGION_ID "
                          "order by MUNICIPALITY_NAME"};
const Sql kSettlements{"select SETTLEMENT_ID, MUNICIPALITY_ID, SETTLEMENT_NAME, DEFAULT_POSTAL_CODE "
                       "from VIEW_NOM_COUNTRY_SETTLEMENTS where MUNICIPALITY_ID = :MUNICIPALITY_ID "
                       "order by SETTLEMENT_NAME"};

} // namespace

TNomCountriesFormEdit::TNomCountriesFormEdit()
    : TTemplateDBDxGridForm({.Caption = tr("Countries"),
                             .Icon = "country",
                             .HelpContext = 452,
                             .Context = tr("Nomenclatures"),
                             .Permission = "Nomenclatures",
                             .Report = "Nomenclatures.Countries"})
{
    // The four lists are one change set: Apply writes them all, countries before what lies in them.
    ibdsMain.define({.select = kCountries, .writeTo = "VIEW_NOM_COUNTRIES", .key = {"COUNTRY_CODE"}, .cached = true},
                    {Field{"COUNTRY_CODE", tr("Code")}.required().width(4),
                     Field{"COUNTRY_NAME", tr("Name")}.required(), Field{"COUNTRY_CODE3", tr("Code 3")}.width(5),
                     Field{"COUNTRY_FIXED_SETTLEMENTS", tr("Fixed locations")}.boolean().initially(false).hidden(),
                     Field{"COUNTRY_DETAILED_ADDRESS", tr("Detailed address")}.boolean().initially(false).hidden()});
    // COUNTRY_CODE is hidden but must stay in the field list: it ties a region to its country.
    // REGION_ID and MUNICIPALITY_ID do the same one and two levels down.
    fbdsRegions.define({.select = kRegions,
                        .writeTo = "VIEW_NOM_COUNTRY_REGIONS",
                        .key = {"REGION_ID", "GEN_NOM_COUNTRY_REGIONS_ID"},
                        .cached = true},
                       {Field{"REGION_ID"}.hidden(), Field{"COUNTRY_CODE"}.hidden(),
                        Field{"REGION_CODE", tr("Code")}.width(8), Field{"REGION_NAME", tr("Name")}.required()});
    // First link of the chain. Moving to another country changes the regions, and with them the
    // municipalities and then the settlements.
    fbdsRegions.setMaster(&ibdsMain, "COUNTRY_CODE");
    fbdsMunicipalities.define({.select = kMunicipalities,
                               .writeTo = "VIEW_NOM_COUNTRY_MUNICIPALITIES",
                               .key = {"MUNICIPALITY_ID", "GEN_NOM_COUNTRY_MUNICIPALIT_ID"},
                               .cached = true},
                              {Field{"MUNICIPALITY_ID"}.hidden(), Field{"REGION_ID"}.hidden(),
                               Field{"MUNICIPALITY_CODE", tr("Code")}.width(8),
                               Field{"MUNICIPALITY_NAME", tr("Name")}.required()});
    fbdsMunicipalities.setMaster(&fbdsRegions, "REGION_ID");
    fbdsSettlements.define({.select = kSettlements,
                            .writeTo = "VIEW_NOM_COUNTRY_SETTLEMENTS",
                            .key = {"SETTLEMENT_ID", "GEN_NOM_COUNTRY_SETTLEMENTS_ID"},
                            .cached = true},
                           {Field{"SETTLEMENT_ID"}.hidden(), Field{"MUNICIPALITY_ID"}.hidden(),
                            Field{"SETTLEMENT_NAME", tr("Name")}.required(),
                            Field{"DEFAULT_POSTAL_CODE", tr("Postal code")}.width(8)});
    fbdsSettlements.setMaster(&fbdsMunicipalities, "MUNICIPALITY_ID");
}

Grid TNomCountriesFormEdit::MainGrid()
{
    // The database keeps the code of a stored country.
    return TTemplateDBDxGridForm::MainGrid().canEdit([this](const GridCell& cell) {
        // A code can be typed only while its country is new. The state test covers a row still
        // being entered, and changeOf covers one that is posted but not yet applied. So a new
        // country's code can still be corrected before Apply, while that of a loaded country stays
        // locked even when its name is being edited. Other columns pass at the first test.
        return !cell.is("COUNTRY_CODE") || ibdsMain.changeOf(ibdsMain.currentId()) == ChangeKind::Insert ||
               ibdsMain.state() == DataSet::State::Insert;
    });
}

Layout TNomCountriesFormEdit::BuildLayout()
{
    // Builds one dependent list with its caption, a row for new items and a navigator. The equal
    // stretch shares the height evenly among the three.
    const auto children = [](const QString& name, const QString& caption, DataSet& list) {
        return Group{caption, Grid{name, list}.newItemRow().navigator()}.stretch(1);
    };
    // Three lists one above the other, each with its search panel open, need more room than 1366 x 768 leaves.
    return Splitter{
        MainGrid(),
        Column{Column{Input{"COUNTRY_FIXED_SETTLEMENTS"}.caption(tr("Use fixed nomenclatures for locations")),
                      Input{"COUNTRY_DETAILED_ADDRESS"}.caption(tr("Use detailed address line"))}
                   .of(ibdsMain),
               children("grRegions", tr("Regions"), fbdsRegions),
               children("grMunicipalities", tr("Municipalities"), fbdsMunicipalities),
               children("grCities", tr("Cities"), fbdsSettlements)}
            .scrollable()}
        .flush();
}

} // namespace quenley
