/*
 * Registers the currency list as a module and adds the ISO currencies that a database still
 * waiting for them lacks.
 */
#include "practice/people/currencies/currencies.h"

#include "core/modules/nomenclatures.h"
#include "platform/system/iso_codes.h"
#include "practice/people/countries/standard_lists.h"
#include "practice/people/currencies/currencies_form.h"
#include "ui/templates/base/list_module.h"

namespace quenley {
namespace {

const Sql kCurrencyCodes{"select CURRENCY_CODE from VIEW_NOM_CURRENCY"};
const Sql kAddCurrency{"insert into VIEW_NOM_CURRENCY (CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL) "
                       "values (:CURRENCY_CODE, :CURRENCY_NAME, :CURRENCY_SYMBOL)"};
constexpr int kNameLength = 40;
constexpr int kSymbolLength = 5;

void AddStandardCurrencies(Transaction& transaction, const QString& language)
{
    QSet<QString> stored;
    // Trimmed so that a padded stored code still matches the ISO code and is not inserted twice.
    for (const Query& row : transaction.query(kCurrencyCodes))
        stored.insert(row["CURRENCY_CODE"].toString().trimmed());
    for (const IsoCurrency& currency : isoCurrencies(language)) {
        if (stored.contains(currency.code))
            continue;
        // A symbol that is too long is replaced by the code, not cut, since part of a symbol could
        // mislead. One of five characters is kept; one of six gives way to the code.
        const QString symbol = currency.symbol.size() > kSymbolLength ? currency.code : currency.symbol;
        // The name, unlike the symbol, is simply cut at 40 characters.
        transaction.execute(kAddCurrency, {{"CURRENCY_CODE", currency.code},
                                           {"CURRENCY_NAME", currency.name.left(kNameLength)},
                                           {"CURRENCY_SYMBOL", symbol}});
    }
}

} // namespace

void RegisterCurrencies()
{
    RegisterModule<INomCurrency, TListModule<INomCurrency, TNomCurrencyFormEdit>>();
    FillStandardListAtStart("CURRENCIES", AddStandardCurrencies);
}

} // namespace quenley
