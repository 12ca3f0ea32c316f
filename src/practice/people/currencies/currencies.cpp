#include "practice/people/currencies/currencies.h"

#include "core/modules/nomenclatures.h"
#include "practice/people/currencies/currencies_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

class TNomCurrency : public INomCurrency
{
public:
    void Edit() override { TFormUtils::ShowForm<TNomCurrencyFormEdit>(); }
};

} // namespace

void RegisterCurrencies()
{
    RegisterModule<INomCurrency, TNomCurrency>();
}

} // namespace quenley
