#include "practice/people/countries/countries.h"

#include "core/modules/nomenclatures.h"
#include "practice/people/countries/countries_form.h"
#include "practice/people/countries/country_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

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
        return form.DM.Code;
    }
};

} // namespace

void RegisterCountries()
{
    RegisterModule<INomCountries, TNomCountries>();
}

} // namespace quenley
