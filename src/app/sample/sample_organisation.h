#pragma once

#include "app/sample/sample_rows.h"

namespace quenley {

/// "BG" has fixed settlements and detailed addresses, "GB" neither.
struct SampleCountries
{
    qint64 sofiaRegion;
    qint64 sofiaMunicipality;
    qint64 sofia;
};

SampleCountries addSampleCountries(SampleDatabase& db);

/// The firm Harlow & Finch, with its countries.
struct SampleOrganisation
{
    SampleCountries countries;
    qint64 id;
    qint64 headOffice; ///< "Head office", in Leeds
    qint64 branch;     ///< "Sofia branch"
    qint64 partners;   ///< The root department, above the other two.
    qint64 assurance;
    qint64 tax;
};

SampleOrganisation addSampleOrganisation(SampleDatabase& db);

} // namespace quenley
