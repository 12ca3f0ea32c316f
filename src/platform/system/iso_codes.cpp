/*
 * Lists countries and currencies from ICU's data, named in the requested language. Both lists
 * start from the same filtered country codes. Currencies are found by asking ICU what each country
 * pays in and keeping the first sight of each code. No list is kept between calls.
 */
#include "platform/system/iso_codes.h"

#include "platform/system/c_pointer.h"

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <QSet>

#include <algorithm>

namespace quenley {
namespace {

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString fromIcu(const UChar* text, int32_t length)
{
    return text ? QString(reinterpret_cast<const QChar*>(text), length) : QString();
}

// An empty code means English. The locale is built before the temporary behind qPrintable ends.
icu::Locale localeOf(const QString& languageCode)
{
    return icu::Locale(languageCode.isEmpty() ? "en" : qPrintable(languageCode.toLower()));
}

/// ICU also knows codes that the standard keeps for other uses: Diego Garcia, Ceuta and Melilla, the Canary
/// Islands, Kosovo.
bool isIsoCountry(const char* code)
{
    static const QSet<QByteArray> reserved{"DG", "EA", "IC", "XK"};
    return !reserved.contains(code);
}

std::vector<QByteArray> countryCodes()
{
    std::vector<QByteArray> codes;
    for (const char* const* code = uloc_getISOCountries(); *code; ++code) {
        if (isIsoCountry(*code))
            codes.emplace_back(*code);
    }
    return codes;
}

} // namespace

std::vector<IsoCountry> isoCountries(const QString& languageCode)
{
    const icu::Locale language = localeOf(languageCode);
    std::vector<IsoCountry> countries;
    for (const QByteArray& code : countryCodes()) {
        // A region without a language is enough to ask for the country's name and its three-letter
        // code.
        const icu::Locale country("", code.constData());
        icu::UnicodeString name;
        country.getDisplayCountry(language, name);
        countries.push_back({QString::fromLatin1(code), QString::fromLatin1(country.getISO3Country()), fromIcu(name)});
    }
    return countries;
}

std::vector<IsoCurrency> isoCurrencies(const QString& languageCode)
{
    const QByteArray language = localeOf(languageCode).getName();
    QSet<QString> seen;
    std::vector<IsoCurrency> currencies;
    for (const QByteArray& country : countryCodes()) {
        UErrorCode status = U_ZERO_ERROR;
        UChar code[4] = {};
        // The language is left undetermined, since only the country matters: "und_GB" gives "GBP".
        // The buffer has room for three letters and the closing zero that ucurr_getName needs
        // below.
        const int32_t length = ucurr_forLocale(("und_" + country).constData(), code, 4, &status);
        const QString text = fromIcu(code, length);
        // XXX is "no currency", as for Antarctica.
        if (U_FAILURE(status) || length != 3 || text == "XXX" || seen.contains(text))
            continue;
        seen.insert(text);

        // Where ICU has no name it hands back the code with a mere warning, which U_FAILURE does
        // not count. A real failure gives the code as well.
        const auto nameOf = [&](UCurrNameStyle style) {
            UErrorCode nameStatus = U_ZERO_ERROR;
            UBool isChoiceFormat = false;
            int32_t nameLength = 0;
            const UChar* name =
                ucurr_getName(code, language.constData(), style, &isChoiceFormat, &nameLength, &nameStatus);
            return U_FAILURE(nameStatus) ? text : fromIcu(name, nameLength);
        };
        currencies.push_back({text, nameOf(UCURR_LONG_NAME), nameOf(UCURR_SYMBOL_NAME)});
    }
    // Until here the order is that of the countries: Andorra's EUR comes before the AED of the
    // Emirates.
    std::ranges::sort(currencies, {}, &IsoCurrency::code);
    return currencies;
}

} // namespace quenley
