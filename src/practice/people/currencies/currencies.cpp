#include "practice/people/currencies/currencies.h"

#include "core/modules/nomenclatures.h"
#include "practice/people/currencies/currencies_form.h"
#include "ui/templates/base/list_module.h"

namespace quenley {

void RegisterCurrencies()
{
    RegisterModule<INomCurrency, TListModule<INomCurrency, TNomCurrencyFormEdit>>();
}

} // namespace quenley
