/*
 * Turns each list that isoCountries or isoCurrencies returns into a map by code, so that entries
 * can be looked up and a repeated code fails the test. English serves for the sizes, the entries
 * that must be there and the codes that must not; Bulgarian shows that the names follow the
 * language asked for.
 */
#include "platform/system/iso_codes.h"

#include <gmock/gmock.h>

#include <map>

namespace quenley::test {
namespace {

template <class Entry>
std::map<QString, Entry> ByCode(const std::vector<Entry>& entries)
{
    std::map<QString, Entry> byCode;
    // emplace keeps the first entry and returns false for a code already held, so a duplicate is
    // reported by its code.
    for (const Entry& entry : entries)
        EXPECT_TRUE(byCode.emplace(entry.code, entry).second) << entry.code.toStdString();
    return byCode;
}

TEST(IsoCodes, CountriesAreThoseOfTheStandardNamedInTheLanguageAsked)
{
    const std::map<QString, IsoCountry> english = ByCode(isoCountries("EN"));
    EXPECT_EQ(english.size(), 249u);
    EXPECT_FALSE(english.contains("XK")) << "a code that the standard does not assign";
    EXPECT_EQ(english.at("GB").code3, "GBR");
    EXPECT_EQ(english.at("GB").name, "United Kingdom");
    EXPECT_EQ(english.at("DE").name, "Germany");
    EXPECT_EQ(ByCode(isoCountries("bg")).at("DE").name, "Германия");
    for (const auto& [code, country] : english)
        EXPECT_TRUE(code.size() == 2 && country.code3.size() == 3 && !country.name.isEmpty()) << code.toStdString();
}

TEST(IsoCodes, CurrenciesAreThoseInUseWithTheirNamesAndSymbols)
{
    const std::map<QString, IsoCurrency> english = ByCode(isoCurrencies("en"));
    for (const auto& [code, name, symbol] :
         {std::tuple{"EUR", "Euro", "€"}, std::tuple{"GBP", "British Pound", "£"}, std::tuple{"USD", "US Dollar", "$"},
          std::tuple{"BGN", "Bulgarian Lev", "BGN"}}) {
        // Stops here when a code is missing, because at() below would throw instead of naming it.
        ASSERT_TRUE(english.contains(code)) << code;
        EXPECT_EQ(english.at(code).name, name);
        EXPECT_EQ(english.at(code).symbol, symbol);
    }
    EXPECT_FALSE(english.contains("XXX")) << "no currency";
    EXPECT_FALSE(english.contains("VEF")) << "replaced";
    EXPECT_GT(english.size(), 140u);
    EXPECT_EQ(ByCode(isoCurrencies("bg")).at("BGN").name, "Български лев");
}

} // namespace
} // namespace quenley::test
