#pragma once

#include <QString>

#include <vector>

// The countries and currencies that the standards list, as ICU knows them, named in a language of the user's.

namespace quenley {

struct IsoCountry
{
    QString code;  ///< two letters, "GB"
    QString code3; ///< three letters, "GBR"
    QString name;
};

struct IsoCurrency
{
    QString code; ///< "GBP"
    QString name;
    QString symbol; ///< as the language writes it, "£"; the code where it has none of its own
};

/// The countries of ISO 3166-1 by their codes, named in the language of that two-letter code, in either case.
std::vector<IsoCountry> isoCountries(const QString& languageCode);

/// The currencies of ISO 4217 that some country of ISO 3166-1 pays in today, by their codes.
std::vector<IsoCurrency> isoCurrencies(const QString& languageCode);

} // namespace quenley
