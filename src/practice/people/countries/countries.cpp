/*
 * Offers the country dialogs to the rest of the program through INomCountries and adds the ISO
 * countries to a database that still waits for them. RegisterCountries sets up both: the module,
 * and a fill that runs at the end of a start.
 */
#include "practice/people/countries/countries.h"

#include "core/modules/nomenclatures.h"
#include "platform/system/iso_codes.h"
#include "practice/people/countries/countries_form.h"
#include "practice/people/countries/country_form.h"
#include "practice/people/countries/standard_lists.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kCountryCodes{"select COUNTRY_CODE from VIEW_NOM_COUNTRIES"};
const Sql kAddCountry{"insert into VIEW_NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_CODE3, COUNTRY_NAME) "
                      "values (:COUNTRY_CODE, :COUNTRY_CODE3, :COUNTRY_NAME)"};
constexpr int kNameLength = 100;

void AddStandardCountries(Transaction& transaction, const QString& language)
{
    QSet<QString> stored;
    // Codes are compared without padding: a stored "BG " would otherwise not match "BG", and the
    // country would be inserted again.
    for (const Query& row : transaction.query(kCountryCodes))
        stored.insert(row["COUNTRY_CODE"].toString().trimmed());
    // Stored countries are left as they are, even if renamed. Names are cut to kNameLength, so one
    // of 120 characters keeps its first 100.
    for (const IsoCountry& country : isoCountries(language)) {
        if (!stored.contains(country.code))
            transaction.execute(kAddCountry, {{"COUNTRY_CODE", country.code},
                                              {"COUNTRY_CODE3", country.code3},
                                              {"COUNTRY_NAME", country.name.left(kNameLength)}});
    }
}

class TNomCountries : public INomCountries
{
public:
    void Edit() override { TFormUtils::CreateForm<TNomCountriesFormEdit>().ShowIt(); }
    void EditCountries() override { TInstance<TNomCountriesFormEdit>().ShowModal(); }
    bool EditCountry(const QString& code) override
    {
        return TInstance<TNomCountriesFormCountry>(code).ShowModal() == mrOk;
    }

    std::optional<QString> NewCountry(const QString& name) override
    {
        TInstance<TNomCountriesFormCountry> form(QString(), name);
        if (form.ShowModal() != mrOk)
            return std::nullopt;
        // The user may have typed any code; the data module puts the stored one into Code when it
        // saves.
        return form.DM.Code;
    }
};

} // namespace

void RegisterCountries()
{
    RegisterModule<INomCountries, TNomCountries>();
    FillStandardListAtStart("COUNTRIES", AddStandardCountries);
}

} // namespace quenley
