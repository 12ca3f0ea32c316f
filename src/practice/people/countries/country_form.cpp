/*
 * Edits a single country, new or existing, in a dialog over its own data module. An empty Code
 * means a new country: loading then appends a row with the default name, and saving puts the
 * stored code into Code for the caller.
 */
#include "practice/people/countries/country_form.h"

#include "platform/data/required_row.h"

namespace quenley {
namespace {

const Sql kCountry{"select COUNTRY_CODE, COUNTRY_NAME, COUNTRY_CODE3 from VIEW_NOM_COUNTRIES "
                   "where COUNTRY_CODE = :CODE"};

} // namespace

TNomCountriesDMCountry::TNomCountriesDMCountry(QString code, QString defaultName)
    : Code(std::move(code)), FDefaultName(std::move(defaultName))
{
    fbdsCountry.define({.select = kCountry, .writeTo = "VIEW_NOM_COUNTRIES", .key = {"COUNTRY_CODE"}, .cached = true},
                       {Field{"COUNTRY_NAME", tr("Name")}.required(),
                        Field{"COUNTRY_CODE", tr("Code")}.required().width(4),
                        Field{"COUNTRY_CODE3", tr("Code 3")}.width(5)});
}

void TNomCountriesDMCountry::DoLoadData()
{
    // The select filters by this parameter, so it is set before the base class loads.
    fbdsCountry.setParam("CODE", Code);
    TTemplateDBDataModuleUT::DoLoadData();
    // The code is the key of a stored country, so it can be typed only for a new one.
    fbdsCountry.field("COUNTRY_CODE").readOnly(!Code.isEmpty());
    // A country named must be there: one that a colleague deleted would open empty, as a new one without its code.
    if (!Code.isEmpty()) {
        requireRow(fbdsCountry);
        return;
    }
    fbdsCountry.append();
    fbdsCountry.set("COUNTRY_NAME", FDefaultName);
}

void TNomCountriesDMCountry::DoSaveData()
{
    fbdsCountry.post();
    // Read after post, which takes in the typed value, but assigned to Code only once the save has
    // succeeded. If saving throws, Code still says whether the country is new.
    const QString stored = fbdsCountry["COUNTRY_CODE"].toString();
    TTemplateDBDataModuleUT::DoSaveData();
    Code = stored;
}

TNomCountriesFormCountry::TNomCountriesFormCountry(const QString& code, const QString& defaultName)
    : TTemplatePDBSDIForm({.Caption = tr("Country"), .Icon = "country", .HelpContext = 453}), DM(code, defaultName)
{
    UseDataModule(DM);
}

Layout TNomCountriesFormCountry::BuildLayout()
{
    return Column{Column{"COUNTRY_NAME", "COUNTRY_CODE", "COUNTRY_CODE3"}.of(DM.fbdsCountry), Stretch{},
                  SaveCancelButtons()};
}

} // namespace quenley
