/*
 * Defines the currency grid: the constructor gives the base form its caption, permission and
 * report, and binds the main data set to VIEW_NOM_CURRENCY.
 */
#include "practice/people/currencies/currencies_form.h"

namespace quenley {
namespace {

const Sql kCurrencies{"select CURRENCY_CODE, CURRENCY_NAME, CURRENCY_SYMBOL from VIEW_NOM_CURRENCY"};

} // namespace

TNomCurrencyFormEdit::TNomCurrencyFormEdit()
    : TTemplateDBDxGridForm({.Caption = tr("Currencies"),
                             .Icon = "currency",
                             .HelpContext = 450,
                             .Context = tr("Nomenclatures"),
                             .Permission = "Nomenclatures",
                             .Report = "Nomenclatures.Currencies"})
{
    // The code is the key, so it is required; name and symbol may stay empty.
    ibdsMain.define({.select = kCurrencies, .writeTo = "VIEW_NOM_CURRENCY", .key = {"CURRENCY_CODE"}},
                    {Field{"CURRENCY_CODE", tr("Code")}.required(), Field{"CURRENCY_NAME", tr("Name")},
                     Field{"CURRENCY_SYMBOL", tr("Symbol")}});
}

} // namespace quenley
